/*
 * Drives the main window's own commands as a user would. Each test opens a window, usually on the
 * two-triangle OFF text written into the temporary folder `dir`. It triggers a menu action,
 * answers the dialogs that action raises through DialogAnswerer, then checks the recorded titles
 * and texts, the files on disk and the window state. A saved file is checked by loading it into a
 * fresh ModelClass and comparing block and cell counts with the window's model. HOME points at a
 * temporary folder, except in the child run that saveIntoUnwritableFolder starts as root, where
 * the parent chooses HOME itself.
 */
#include "guifixture.h"

#include <QAction>
#include <QDataStream>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>

#include "panels/objectscontrol.h"

#include <unistd.h>

namespace {

// Two triangles sharing an edge, with a vertex function.
const QByteArray twoTriangles =
    "OFF\n4 2 0\n0 0 0 0.0\n1 0 0 0.5\n1 1 0 1.0\n0 1 0 0.25\n3 0 1 2\n3 0 2 3\n";

// Compares a model with what a saved file reads back as. The -1 cells that reread returns for an
// unreadable file can never equal a real count.
struct Counts {
    int blocks = 0;
    int cells = 0;
};

Counts countsOf(const ModelClass &model)
{
    Counts c;
    c.blocks = model.blockCount();
    // Cells are summed over each mesh's per-type counts and each grid's total. A model therefore
    // counts the same whether its cells sit in meshes or in grids, and twoTriangles gives 2.
    for (const auto &mesh : model.meshes) {
        for (int type = 0; type < CELL_TYPE_COUNT; ++type)
            c.cells += mesh->cellCount[type];
    }
    for (const auto &grid : model.grids)
        c.cells += grid->cellCountTotal();
    return c;
}

// The file as the program reads it back; -1 cells when it cannot.
Counts reread(const QString &path)
{
    // A fresh model and settings keep anything loaded in the window from affecting what the file
    // reads back as.
    ModelClass model;
    ViewSettings settings;
    // A nonzero result from loadFile is taken as a failed load.
    if (model.loadFile(path, &settings) != 0)
        return Counts{0, -1};
    return countsOf(model);
}

// Child runs of this test under an unprivileged user carry the folder in this variable.
const char childFolderVariable[] = "VISTREL_UNWRITABLE_FOLDER";

} // namespace

// The main window's own commands: saving in every format, the about box, full screen,
// closing models and the recent-files menu.
class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveEveryFormat_data();
    void saveEveryFormat();
    void cancelledSaveWritesNothing();
    void failedSaveWarns();
    void saveIntoUnwritableFolder();
    void aboutBox_data();
    void aboutBox();
    void fullScreenAndBack();
    void closeFileRemovesSelectedModel();
    void recentFilesSeparator();

private:
    std::unique_ptr<Vistrel> windowWith(const QByteArray &contents, const QString &name);
    // Becomes HOME for this process, so settings the window reads or writes stay out of the real
    // home folder.
    QTemporaryDir home;
    // Holds the source files and every saved output, and serves as the window's last folder.
    QTemporaryDir dir;
};

void TestCommands::initTestCase()
{
    initGuiTest();
    QVERIFY(home.isValid() && dir.isValid());
    // In a child run the parent has already set HOME to a folder the unprivileged user owns, so it
    // is left alone.
    if (qEnvironmentVariableIsEmpty(childFolderVariable))
        qputenv("HOME", home.path().toLocal8Bit());
}

std::unique_ptr<Vistrel> TestCommands::windowWith(const QByteArray &contents, const QString &name)
{
    auto win = showWindowWithFile(dir.path(), name, contents);
    if (!win)
        return nullptr;
    // Save dialogs open in LastFolder, so setting it to `dir` lets saveEveryFormat check the
    // starting folder.
    win->LastFolder = dir.path();
    return win;
}

void TestCommands::saveEveryFormat_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    // One row per Save As entry, with the only name filter its dialog may offer and a distinct
    // output name.
    QTest::newRow("mesh") << "actionSaveAsMESH" << "MESH(*.mesh)" << "out.mesh";
    QTest::newRow("off") << "actionSaveAsOFF" << "OFF(*.off)" << "out.off";
    QTest::newRow("vtk") << "actionSaveAsVTK" << "VTK(*.vtk)" << "out.vtk";
    QTest::newRow("obj") << "actionSaveAsOBJ" << "OBJ(*.obj)" << "out.obj";
    QTest::newRow("ply") << "actionSaveAsPLY" << "PLY(*.ply)" << "out.ply";
    QTest::newRow("dat") << "actionSaveAsDAT" << "DAT(*.dat)" << "out.dat";
    QTest::newRow("starcd") << "actionSaveAsStarCD" << "StarCD(*.vrt)" << "out.vrt";
    // Both STL rows share one filter. The test body tells them apart by the action name's suffix.
    QTest::newRow("binary stl") << "actionSaveAsBinarySTL" << "STL(*.stl)" << "binary.stl";
    QTest::newRow("text stl") << "actionSaveAsTextSTL" << "STL(*.stl)" << "text.stl";
}

// Each save entry of the menu asks in "Save file As..." with its one filter, starting in the
// last folder, and writes a file the program reads back to the same blocks and cells.
void TestCommands::saveEveryFormat()
{
    QFETCH(QString, action);
    QFETCH(QString, filter);
    QFETCH(QString, file);
    auto win = windowWith(twoTriangles, "source.off");
    QVERIFY(win);
    const Counts before = countsOf(*win->ui.glWidget->modelList.current());
    // twoTriangles declares 2 faces, so the window's model must hold 2 cells before anything is
    // saved.
    QCOMPARE(before.cells, 2);

    const QString path = dir.filePath(file);
    // Removing the target first ensures that reread sees this save's output and not an older file.
    QFile::remove(path);
    QStringList filters;
    QString folder;
    DialogAnswerer answers;
    // Runs on the file dialog when it appears. It records what the dialog offers before accepting
    // `path`, because the dialog is gone once the action returns.
    answers.then([&](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        QVERIFY(d);
        filters = d->nameFilters();
        folder = d->directory().absolutePath();
        DialogAnswerer::acceptFile(d, path);
    });
    QAction *entry = win->findChild<QAction *>(action);
    // The action must belong to the Save As menu, not merely exist somewhere under that object
    // name.
    QVERIFY(entry && win->ui.menuSaveAs->actions().contains(entry));
    entry->trigger();
    QVERIFY(answers.done());
    QCOMPARE(answers.titles, QStringList{"Save file As..."});
    QCOMPARE(filters, QStringList{filter});
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    // An empty status bar shows the save left no error message behind.
    QVERIFY(win->ui.statusbar->currentMessage().isEmpty());

    const Counts after = reread(path);
    QCOMPARE(after.blocks, before.blocks);
    QCOMPARE(after.cells, before.cells);
    const QByteArray bytes = TestSupport::readFile(path);
    if (action.endsWith("BinarySTL")) {
        // Binary STL is an 80-byte header, a 4-byte facet count and 50 bytes per facet (twelve
        // floats and a 2-byte attribute). Two triangles therefore give 80 + 4 + 100 = 184 bytes.
        QCOMPARE(bytes.size(), 80 + 4 + 2 * 50);
        // The facet count is the little-endian 32-bit integer right after the header.
        QDataStream in(bytes.mid(80, 4));
        in.setByteOrder(QDataStream::LittleEndian);
        quint32 facets = 0;
        in >> facets;
        QCOMPARE(facets, quint32(2));
    } else if (action.endsWith("TextSTL")) {
        // Text STL opens with the keyword "solid".
        QVERIFY(bytes.startsWith("solid"));
    }
}

void TestCommands::cancelledSaveWritesNothing()
{
    auto win = windowWith(twoTriangles, "source.off");
    QVERIFY(win);
    // The folder listing is taken before the trigger so the test can prove that cancelling created
    // no file.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    DialogAnswerer answers;
    answers.cancel();
    win->ui.actionSaveAsOFF->trigger();
    QVERIFY(answers.done());
    // A cancelled save must raise no second box after the file dialog.
    QCOMPARE(answers.titles.size(), 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    QVERIFY(win->ui.statusbar->currentMessage().isEmpty());
}

// A writer that fails is reported with the file name and the code's message. The writer
// puts the format's extension on the chosen name, and here a folder stands at that path.
void TestCommands::failedSaveWarns()
{
    auto win = windowWith(twoTriangles, "source.off");
    QVERIFY(win);
    // A directory named taken.off cannot be opened as a file, so the OFF writer's open fails.
    QVERIFY(QDir(dir.path()).mkpath("taken.off"));
    const QString chosen = dir.filePath("taken.obj");
    DialogAnswerer answers;
    // Answers the file dialog with `chosen`, then presses Ok on the warning that follows.
    answers.file(chosen).button(QMessageBox::Ok);
    win->ui.actionSaveAsOFF->trigger();
    QVERIFY(answers.done());
    QCOMPARE(answers.titles, QStringList({"Save file As...", "Warning"}));
    // The warning names the path picked in the dialog, not the .off path the writer tried.
    QCOMPARE(answers.texts.last(), chosen + ": Error opening file.");
    // The blocking folder survives, and nothing appears under the chosen name either.
    QVERIFY(QFileInfo(dir.filePath("taken.off")).isDir());
    QVERIFY(!QFileInfo::exists(chosen));
}

// Saving into a folder the user may not write to. Root writes anywhere, so under root the
// test runs itself again as the user "nobody" on a root-owned folder.
void TestCommands::saveIntoUnwritableFolder()
{
    // Only the root branch spawns the child; the child and non-root runs fall through to the
    // actual save.
    if (geteuid() == 0) {
        // The folder is made under the system temp folder so the unprivileged user can reach it
        // once permissions allow.
        QTemporaryDir shared(QDir::tempPath() + "/vistrel-nobody-XXXXXX");
        QVERIFY(shared.isValid());
        const QString folder = shared.path() + "/locked";
        const QString userHome = shared.path() + "/home";
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(userHome));
        const QString old = TestSupport::writeFile(folder, "old.off", twoTriangles);
        // The shared and locked folders get rwx for root and r-x for others. The child can enter
        // and read them but cannot create or delete files there.
        QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                 | QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther);
        // old.off is readable but not writable by others, so an overwrite attempt by the child
        // must fail.
        QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // The child's HOME must be writable by that user, so it is handed over with chown.
        QVERIFY(QProcess::execute("chown", {"nobody", userHome}) == 0);

        // The X server's cookie, readable by the child.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The X authority file may be unreadable to another user, so a copy readable by others
        // replaces it in the child's environment.
        const QString cookie = env.value("XAUTHORITY");
        if (!cookie.isEmpty()) {
            const QString copy = shared.path() + "/Xauthority";
            QVERIFY(QFile::copy(cookie, copy));
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
            env.insert("XAUTHORITY", copy);
        }
        // Tells the child to test `folder`, and keeps it from overriding the HOME set below.
        env.insert(childFolderVariable, folder);
        // The session bus library leaks once for a user without a session; leaks of this
        // program's own code are looked for in the runs as root.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        env.insert("HOME", userHome);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // setpriv sets real and effective user to nobody and group to nogroup, drops supplementary
        // groups, then runs this binary with only this test function.
        child.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                                QCoreApplication::applicationFilePath(), "saveIntoUnwritableFolder"});
        // If the process cannot start, setpriv is missing, and the test is skipped rather than
        // failed.
        if (!child.waitForStarted())
            QSKIP("setpriv is not available");
        // The child gets up to 120000 ms, two minutes, to start a window and finish.
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        // A child that cannot open the display says nothing about permissions, so this case is a
        // skip.
        if (output.contains("cannot open display") || output.contains("could not connect to display"))
            QSKIP("the unprivileged user cannot reach the display");
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // An exit code of 0 alone could also come from a skipped run. The PASS line proves the
        // child actually ran this function and passed.
        QVERIFY2(output.contains("PASS   : TestCommands::saveIntoUnwritableFolder"), output.constData());
        // Checked again from root's side: the file the child tried to overwrite is byte for byte
        // the original.
        QCOMPARE(TestSupport::readFile(old), twoTriangles);
        return;
    }

    // Set only in the child run. When empty, the test makes its own read-only folder.
    QString folder = qEnvironmentVariable(childFolderVariable);
    // Declared outside the branch so the folder lives until the end of the test.
    QTemporaryDir own;
    if (folder.isEmpty()) {
        // Not root: a folder of one's own, made read-only, does the same.
        QVERIFY(own.isValid());
        folder = own.path();
        TestSupport::writeFile(folder, "old.off", twoTriangles);
        // Owner read and execute only: the folder stays listable but takes no new files.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QString old = folder + "/old.off";
    // Precondition: without an unwritable folder the test would prove nothing.
    QVERIFY(!QFileInfo(folder).isWritable());
    auto win = windowWith(twoTriangles, "source.off");
    QVERIFY(win);
    DialogAnswerer answers;
    // Picks old.off in the file dialog, answers Yes to the overwrite question, and Ok to the
    // warning.
    answers.file(old).button(QMessageBox::Yes).button(QMessageBox::Ok);
    win->ui.actionSaveAsOFF->trigger();
    QVERIFY(answers.done());
    QCOMPARE(answers.titles.last(), QStringLiteral("Warning"));
    QCOMPARE(answers.texts.last(), old + ": Error opening file.");
    QCOMPARE(TestSupport::readFile(old), twoTriangles);
    // Nothing else, such as a temporary or backup file, was left beside old.off.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"old.off"});
    if (!own.path().isEmpty())
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestCommands::aboutBox_data()
{
    // `russian` selects translation index 1 instead of 0 through installTranslations.
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("title");
    QTest::newRow("english") << false << "About Vistrel v 1.1.259";
    QTest::newRow("russian") << true << "О программе Vistrel v 1.1.259";
}

// Help > About names the version, the build number, the commit of the built tree and the
// compile time before the compile date; the commit line has no translation.
void TestCommands::aboutBox()
{
    QFETCH(bool, russian);
    QTranslator qt, own;
    installTranslations(russian ? 1 : 0, qt, own);
    auto win = showWindow();
    QVERIFY(win);
    QVERIFY(win->ui.menuHelp->actions().contains(win->ui.actionAbout));
    DialogAnswerer answers;
    win->ui.actionAbout->trigger();
    // Exactly one box is raised by About.
    QCOMPARE(answers.titles.size(), 1);
    QTEST(answers.titles.first(), "title");
    const QString text = answers.texts.first();
    QVERIFY2(text.contains(russian ? "Сборка #259" : "Build #259"), qPrintable(text));
    QVERIFY(text.contains("1.1.259"));
    // The commit id is 40 lowercase hex digits, or the word "unknown", followed by the commit
    // time.
    const QRegularExpression commit("Commit #([0-9a-f]{40}|unknown), commit time ");
    const QRegularExpressionMatch m = commit.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    // The id is the built tree's own commit, or "unknown" when the sources are no git tree.
    QProcess git;
    git.start("git", {"-C", VISTREL_SOURCE_DIR, "rev-parse", "--show-toplevel"});
    // The sources count as a git tree only if git's top level, made canonical, is the source
    // folder itself. Sources merely nested inside some other repository therefore expect
    // "unknown".
    const bool gitTree = git.waitForFinished() && git.exitCode() == 0
        && QFileInfo(QString::fromLocal8Bit(git.readAllStandardOutput()).trimmed()).canonicalFilePath()
               == QFileInfo(VISTREL_SOURCE_DIR).canonicalFilePath();
    if (!gitTree) {
        QCOMPARE(m.captured(1), QStringLiteral("unknown"));
    } else {
        // `cat-file -e` with the ^{commit} suffix exits 0 only when the id names a commit object
        // in that repository.
        git.start("git", {"-C", VISTREL_SOURCE_DIR, "cat-file", "-e", m.captured(1) + "^{commit}"});
        QVERIFY(git.waitForFinished());
        QVERIFY2(git.exitCode() == 0, qPrintable("not a commit of the tree: " + m.captured(1)));
    }
    // The text must end in a time as hh:mm:ss, then a date as a three-letter month, a day padded
    // with a space, and a four-digit year, then a period. The time coming first is what the test
    // checks.
    const QRegularExpression compiled(" \\d\\d:\\d\\d:\\d\\d [A-Z][a-z][a-z] [ \\d]\\d \\d{4}\\.$");
    QVERIFY2(compiled.match(text).hasMatch(), qPrintable(text));
}

void TestCommands::fullScreenAndBack()
{
    auto win = showWindow();
    QVERIFY(win);
    // Starting from a window that is not maximized shows that the maximized state later comes from
    // leaving full screen.
    QVERIFY(!win->isMaximized());
    QAction *full = win->ui.actionShowFullScreen;
    full->trigger();
    QVERIFY(full->isChecked());
    // The window system applies state changes asynchronously, so the state is polled, while the
    // check mark changes at once.
    QTRY_VERIFY(win->windowState() & Qt::WindowFullScreen);
    full->trigger();
    QVERIFY(!full->isChecked());
    // Leaving full screen maximises, whatever the size before.
    QTRY_VERIFY(win->windowState() & Qt::WindowMaximized);
    QVERIFY(!(win->windowState() & Qt::WindowFullScreen));
}

void TestCommands::closeFileRemovesSelectedModel()
{
    auto win = windowWith(twoTriangles, "first.off");
    QVERIFY(win);
    // openFileByPath returns 1 when the file opened.
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "second.off", twoTriangles)), 1);
    ModelListClass &models = win->ui.glWidget->modelList;
    // Two files give three entries. Index 0 holds something other than the opened files, so the
    // first file sits at index 1.
    QCOMPARE(models.count(), 3);
    ModelClass *first = models.at(1);
    QTreeWidget *tree = win->ui.objectsControl->ui->treeWidget_objects;
    // Remove acts on the models selected in the objects tree, so only the first file's item is
    // selected.
    tree->clearSelection();
    first->treeItem->setSelected(true);
    win->ui.actionRemove->trigger();
    QCOMPARE(models.count(), 2);
    // After the removal the second file moves up to index 1.
    QCOMPARE(models.at(1)->name, QStringLiteral("second.off"));
    // With nothing selected, nothing goes.
    tree->clearSelection();
    win->ui.actionRemove->trigger();
    QCOMPARE(models.count(), 2);
}

void TestCommands::recentFilesSeparator()
{
    auto win = showWindow();
    QVERIFY(win);
    QMenu *menu = win->ui.menuRecentFiles;
    // The recent-files menu is disabled while the list is empty.
    QVERIFY(!menu->isEnabled());
    const QString a = TestSupport::writeFile(dir.path(), "recent.off", twoTriangles);
    win->RecentFiles = QStringList{a};
    // RecentFiles is set directly; updateRecentFileActions is what rebuilds the menu and enables
    // it.
    win->updateRecentFileActions();
    QVERIFY(menu->isEnabled());
    const QList<QAction *> entries = menu->actions();
    const int clear = entries.indexOf(win->ui.actionClearRecentFiles);
    // The menu must end with the last recent-file action, a separator, and then Clear.
    QCOMPARE(clear, entries.size() - 1);
    QVERIFY(entries.at(clear - 1)->isSeparator());
    QCOMPARE(entries.at(clear - 2), win->ui.recentFileActs.last());
    QVERIFY(win->ui.recentFileActs.first()->isVisible());
    // The first entry shows the file's full path.
    QCOMPARE(win->ui.recentFileActs.first()->text(), a);
    win->ui.actionClearRecentFiles->trigger();
    // Clearing the list disables the menu again.
    QVERIFY(!menu->isEnabled());
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
