/*
 * Drives the main window through opening, failing to open, the recent files, folder drops,
 * scripts, mesh removal and saving by filter. Each test makes its own window, and all of them
 * write their input files into one temporary folder. The list of models already holds the scene at
 * index 0, so the first opened model sits at index 1. Each model or mesh block takes five display
 * lists from the view's counter, which then names the next free list.
 */
#include "guifixture.h"

#include "panels/objectscontrol.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>

namespace {

// Small OFF meshes; the square is used where the painted centre of the view must be covered.
const QByteArray triangle = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
const QByteArray square = "OFF\n4 1 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n";
const QByteArray onePoint = "OFF\n1 0 0\n0 0 0\n"; // full radius 0

} // namespace

class TestOpenFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openedModelIsDrawn();
    void threeBlocksTakeFifteenLists();
    void failedOpens_data();
    void failedOpens();
    void unpreparedModelsFailToOpen_data();
    void unpreparedModelsFailToOpen();
    void recentFiles();
    void pointModelKeepsScale();
    void dropFolderOpensFilesByName();
    void scriptOpensListedSurfaces();
    void removeMeshDeletesSubtree();
    void saveChoosesWriterByFilter_data();
    void saveChoosesWriterByFilter();

private:
    // Writes the file into the shared temporary folder and returns its full path.
    QString write(const QString &name, const QByteArray &contents)
    {
        return TestSupport::writeFile(dir.path(), name, contents);
    }
    QTemporaryDir dir;
};

void TestOpenFiles::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestOpenFiles::openedModelIsDrawn()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(win->loadSettings(false), 0); // the file's default colours
    const QString path = write("tri.off", square);
    QCOMPARE(win->openFileByPath(path), 1);
    // Two entries: the scene at index 0 and the new model, which becomes current.
    QCOMPARE(view->modelList.count(), 2);
    QCOMPARE(view->modelList.currentIndex(), 1);
    // The title reads as the full path, then the model's name in parentheses, then the program
    // name and version.
    QCOMPARE(win->windowTitle(), path + " ( tri.off ) - Vistrel v1.1.259");
    QCOMPARE(win->LastFile, path);
    ModelClass *m = view->modelList.at(1);
    // The model takes lists 1 to 5, so the counter stands at 6.
    QCOMPARE(m->listBase, 1);
    QCOMPARE(view->displayListCounter, 6);
    QVERIFY(m->treeItem->isSelected());
    // Scaled to the view and centred: the face covers the middle of the view.
    QVERIFY(qFuzzyCompare(m->transform->scaleFactor, 3 / m->getFullRadius() * 1.0f) ||
            qFuzzyCompare(m->transform->scaleFactor, float(3.0 / m->getFullRadius())));
    // The face must be drawn over the background, and in a mainly blue colour.
    const QColor centre = paintedPixel(view, view->width() / 2, view->height() / 2);
    QVERIFY2(centre != QColor(83, 88, 112), qPrintable(centre.name()));
    QVERIFY2(centre.blue() > centre.red() && centre.blue() > centre.green(), qPrintable(centre.name()));
}

void TestOpenFiles::threeBlocksTakeFifteenLists()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(win->loadSettings(false), 0);
    // Three finite-element zones, each a square of two triangles: three mesh blocks.
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\"\n";
    // Zones at z = 0, 1 and 2, each with four nodes and two triangles given by 1-based node
    // numbers.
    for (int z = 0; z < 3; ++z)
        file += "ZONE N=4, E=2, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
                "-1 -1 " + QByteArray::number(z) + "\n1 -1 " + QByteArray::number(z) + "\n"
                "1 1 " + QByteArray::number(z) + "\n-1 1 " + QByteArray::number(z) + "\n"
                "1 2 3\n1 3 4\n";
    const QString path = write("three.dat", file);
    QCOMPARE(win->openFileByPath(path), 1);
    QCOMPARE(view->modelList.count(), 2);
    ModelClass *m = view->modelList.at(1);
    QCOMPARE(int(m->meshes.size()), 3);
    // Five lists per block: 1, 6 and 11, which leaves the counter at 1 + 3 × 5 = 16.
    QCOMPARE(m->meshes[0]->listBase, 1);
    QCOMPARE(m->meshes[1]->listBase, 6);
    QCOMPARE(m->meshes[2]->listBase, 11);
    QCOMPARE(view->displayListCounter, 16);
    QCOMPARE(win->windowTitle(), path + " ( " + m->displayName() + " ) - Vistrel v1.1.259");
    const QColor centre = paintedPixel(view, view->width() / 2, view->height() / 2);
    QVERIFY2(centre != QColor(83, 88, 112), qPrintable(centre.name()));
}

void TestOpenFiles::failedOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // A file that does not exist, an extension no reader handles, and an OFF file cut short.
    QTest::newRow("missing") << "missing.off" << "Error opening file.";
    QTest::newRow("unsupported") << "notes.xyz" << "Error filetype.";
    QTest::newRow("truncated") << "cut.off" << "Error: the file is unexpectedly ended.";
}

void TestOpenFiles::failedOpens()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    // A good model is opened first, so the test can show that a failed open leaves it untouched.
    QVERIFY(win->openFileByPath(write("ok.off", triangle)) == 1);
    write("notes.xyz", "x");
    // The first 20 bytes of the triangle: the header and only part of the vertices.
    write("cut.off", triangle.left(20));
    const QString path = dir.filePath(name);
    BoxCatcher boxes;
    // A failed open returns 0 and shows exactly one box, with an empty title and the text "path:
    // message".
    QCOMPARE(win->openFileByPath(path), 0);
    QCOMPARE(boxes.texts, QStringList{path + ": " + message});
    QCOMPARE(boxes.titles, QStringList{QString()});
    // The title falls back to the bare program name, yet the model list, the list counter and the
    // last file all stay as they were.
    QCOMPARE(win->windowTitle(), QStringLiteral("Vistrel v1.1.259"));
    QCOMPARE(view->modelList.count(), 2);
    QCOMPARE(view->displayListCounter, 6);
    QCOMPARE(win->LastFile, dir.filePath("ok.off"));
}

// A file that reads but whose model cannot be prepared for drawing (a cell naming a vertex
// the block does not have, a grid with nothing to draw) fails to open as an unreadable file
// does: its message, no model, and no place among the recent files.
void TestOpenFiles::unpreparedModelsFailToOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("companion"); // the ".cel" of a StarCD file
    QTest::addColumn<QString>("message");
    // StarCD numbers its vertices from 1.
    QTest::newRow("StarCD cell naming vertex 0")
        << "cells.vrt"
        << QByteArray("1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n")
        << QByteArray("1 0 1 2 3 4 5 6 7 1 1\n") << "Unknown error open file.";
    // Its header is read, but the grid it describes leaves nothing to draw.
    QTest::newRow("128x1x1 structured points")
        << "line.vtk"
        << QByteArray("# vtk DataFile Version 3.0\nline\nASCII\nDATASET STRUCTURED_POINTS\n"
                      "DIMENSIONS 128 1 1\nORIGIN 0 0 0\nSPACING 1 1 1\n")
        << QByteArray() << "Error: there is no points in file.";
}

void TestOpenFiles::unpreparedModelsFailToOpen()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, companion);
    QFETCH(QString, message);
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(win->loadSettings(false), 0); // the file's default colours
    const QString ok = write("ok.off", square);
    QCOMPARE(win->openFileByPath(ok), 1);
    const QString path = write(name, contents);
    // The companion takes the main file's base name with a ".cel" extension.
    if (!companion.isEmpty())
        write(QFileInfo(name).completeBaseName() + ".cel", companion);
    // As the command line, a drop or a recent entry opens it: it does not become the last
    // file, so it never joins the recent files.
    {
        // The braces end this catcher before the dialog answerer is made for the Open command.
        BoxCatcher boxes;
        QCOMPARE(win->openFileByPath(path), 0);
        QCOMPARE(boxes.texts, QStringList{path + ": " + message});
    }
    QCOMPARE(win->LastFile, ok);
    // Through the Open command: the file dialog, then the message box.
    DialogAnswerer dialogs;
    // The answerer picks the path in the file dialog and then presses Ok in the message box.
    dialogs.file(path).button(QMessageBox::Ok);
    win->ui.actionOpen->trigger();
    QTRY_VERIFY(dialogs.done());
    // The file dialog shows no text, so the first entry is empty and the message box's text comes
    // second.
    QCOMPARE(dialogs.texts, (QStringList{QString(), path + ": " + message}));
    QCOMPARE(win->windowTitle(), QStringLiteral("Vistrel v1.1.259"));
    QCOMPARE(view->modelList.count(), 2);
    QCOMPARE(view->displayListCounter, 6);
    // The next file opens as usual.
    QCOMPARE(win->openFileByPath(write("next.off", square)), 1);
    QCOMPARE(view->modelList.count(), 3);
    // The failed opens used no lists: the next model still starts at 6.
    QCOMPARE(view->modelList.at(2)->listBase, 6);
    const QColor centre = paintedPixel(view, view->width() / 2, view->height() / 2);
    QVERIFY2(centre != QColor(83, 88, 112), qPrintable(centre.name()));
}

void TestOpenFiles::recentFiles()
{
    auto win = showWindow();
    QVERIFY(win);
    const QString a = write("a.off", triangle), b = write("b.off", triangle);
    // As the command line does it: each file joins the list when the next one opens.
    win->openFileByPath(a);
    win->openFileByPath(b);
    QCOMPARE(win->LastFile, b);
    QCOMPARE(win->RecentFiles, QStringList{a});
    QVERIFY(win->ui.menuRecentFiles->isEnabled());
    QVERIFY(win->ui.recentFileActs[0]->isVisible());
    QCOMPARE(win->ui.recentFileActs[0]->data().toString(), a);
    // Only one recent entry exists, so only the first action is shown.
    QVERIFY(!win->ui.recentFileActs[1]->isVisible());

    // Eleven entries: ten actions; a vanished file leaves the list.
    QStringList many;
    for (int i = 0; i < 11; ++i)
        many << write(QString("r%1.off").arg(i), triangle);
    // A missing file at index 3 makes twelve entries, and updating drops it to leave 11. Action 3
    // then shows many[4], and only ten actions exist, the tenth of them shown.
    many.insert(3, dir.filePath("gone.off"));
    win->RecentFiles = many;
    win->updateRecentFileActions();
    QCOMPARE(win->RecentFiles.size(), 11);
    QCOMPARE(win->ui.recentFileActs[3]->text(), many[4]);
    QVERIFY(win->ui.recentFileActs[9]->isVisible());

    // A recent entry opens its file.
    const int before = win->ui.glWidget->modelList.count();
    // The first action opens many[0], which adds one model and becomes the last file.
    win->ui.recentFileActs[0]->trigger();
    QCOMPARE(win->ui.glWidget->modelList.count(), before + 1);
    QCOMPARE(win->LastFile, many[0]);

    // Clearing empties the list, disables the menu and hides the actions.
    win->ui.actionClearRecentFiles->trigger();
    QVERIFY(win->RecentFiles.isEmpty());
    QVERIFY(!win->ui.menuRecentFiles->isEnabled());
    QVERIFY(!win->ui.recentFileActs[0]->isVisible());
}

void TestOpenFiles::pointModelKeepsScale()
{
    auto win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->openFileByPath(write("point.off", onePoint)), 1);
    ModelClass *m = win->ui.glWidget->modelList.at(1);
    QCOMPARE(m->getFullRadius(), 0.0f);
    // With a radius of 0 the scale stays 1 instead of coming from a division by zero, and every
    // matrix entry stays finite.
    QCOMPARE(m->transform->scaleFactor, 1.0f);
    for (float v : m->transform->matrix)
        QVERIFY(std::isfinite(v));
    win->ui.glWidget->rescaleModel();
    // Rescaling later keeps the same guard.
    QCOMPARE(m->transform->scaleFactor, 1.0f);
}

void TestOpenFiles::dropFolderOpensFilesByName()
{
    auto win = showWindow();
    QVERIFY(win);
    QTemporaryDir folder;
    TestSupport::writeFile(folder.path(), "b.off", triangle);
    TestSupport::writeFile(folder.path(), "a.off", triangle);
    QDir(folder.path()).mkdir("sub");
    TestSupport::writeFile(folder.path() + "/sub", "c.off", triangle);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder.path())});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(win->ui.glWidget, &enter);
    QVERIFY(enter.isAccepted());
    // The drop opens only the files directly in the folder, sorted by name (a before b). The file
    // in the subfolder is not opened, so the count is the scene plus two.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(win->ui.glWidget, &drop);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(view->modelList.count(), 3);
    QCOMPARE(view->modelList.at(1)->name, QStringLiteral("a.off"));
    QCOMPARE(view->modelList.at(2)->name, QStringLiteral("b.off"));
    // The dropped folder becomes the last folder, as an absolute path.
    QCOMPARE(win->LastFolder, QFileInfo(folder.path()).absoluteFilePath());

    QMimeData text;
    text.setText("plain");
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &refused);
    // A drag carrying only text is refused.
    QVERIFY(!refused.isAccepted());
}

void TestOpenFiles::scriptOpensListedSurfaces()
{
    auto win = showWindow();
    QVERIFY(win);
    QTemporaryDir folder;
    // The surface file has no points, and lung.surf is never written, so both loads in the script
    // fail.
    TestSupport::writeFile(folder.path(), "heart.surf", "no vertices here\n");
    const QString script = TestSupport::writeFile(
        folder.path(), "scene.hx",
        "[ load ${SCRIPTDIR}/heart.surf ] setLabel heart\n[ load ${SCRIPTDIR}/lung.surf ] x\n");
    BoxCatcher boxes;
    // Both failures are reported in the script's order, with ${SCRIPTDIR} replaced by the script's
    // folder, and the open returns 0. Even so, the script itself becomes the last file.
    QCOMPARE(win->openFileByPath(script), 0);
    QCOMPARE(boxes.texts, QStringList({folder.path() + "/heart.surf: Error: there is no points in file.",
                                       folder.path() + "/lung.surf: Error opening file."}));
    QCOMPARE(win->LastFile, script);
}

void TestOpenFiles::removeMeshDeletesSubtree()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    // The tree is a → child → grandchild plus b; with the scene that makes five models.
    ModelClass *a = addModel(view, "a");
    auto *child = new ModelClass;
    view->modelList.append(child, a);
    auto *grandchild = new ModelClass;
    view->modelList.append(grandchild, child);
    ModelClass *b = addModel(view, "b");
    QCOMPARE(view->modelList.count(), 5);
    QTreeWidget *tree = win->ui.objectsControl->ui->treeWidget_objects;
    tree->clearSelection();
    a->treeItem->setSelected(true);
    // The scene is selected as well, to show that removal passes it over.
    view->modelList.first()->treeItem->setSelected(true); // the scene is never deleted
    // Removing a takes its whole subtree of three models, leaving the scene and b. The current
    // index then goes back to the scene, and the tree's top item keeps only b.
    view->removeMesh();
    QCOMPARE(view->modelList.count(), 2);
    QCOMPARE(view->modelList.at(1), b);
    QCOMPARE(view->modelList.currentIndex(), 0);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
}

void TestOpenFiles::saveChoosesWriterByFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    // The filter alone picks the writer: the file gets the filter's extension in place of ".any",
    // a lower-case "obj" filter still finds its writer, and a filter with no writer writes
    // nothing.
    QTest::newRow("off") << "OFF(*.off)" << false << "out.off" << QByteArray("OFF");
    QTest::newRow("obj lower case") << "obj(*.obj)" << false << "out.obj" << QByteArray();
    QTest::newRow("text stl") << "STL(*.stl)" << false << "out.stl" << QByteArray("solid");
    QTest::newRow("binary stl") << "STL(*.stl)" << true << "out.stl" << QByteArray();
    QTest::newRow("no writer") << "XYZ(*.xyz)" << false << "" << QByteArray();
}

void TestOpenFiles::saveChoosesWriterByFilter()
{
    QFETCH(QString, filter);
    QFETCH(bool, binary);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    auto win = showWindow();
    QVERIFY(win);
    QVERIFY(win->openFileByPath(write("tri.off", triangle)) == 1);
    QTemporaryDir out;
    // Every row, even the one with no writer, returns 0.
    QCOMPARE(win->ui.glWidget->saveModel(filter, out.filePath("out.any"), binary), 0);
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (written.isEmpty())
        return;
    QFile f(out.filePath(written));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith(start));
    // A text STL begins with "solid", and a binary one must not.
    if (written == "out.stl")
        QCOMPARE(bytes.startsWith("solid"), !binary);
}

QTEST_MAIN(TestOpenFiles)
#include "tst_openfiles.moc"
