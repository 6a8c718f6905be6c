/*
 * Tests for the zones panel. Each test writes a Tecplot file of square zones to a temporary
 * directory and opens it in a shown window. It then compares the panel's zone numbers, labels and
 * list selection with the grids and meshes of the model that loads. Applying a selection sets the
 * model's shownZones, and the test confirms this by reading the centre pixel of the GL view
 * against the background colour. The last test switches between a one-zone model, the scene and a
 * several-zone model. It checks that the panel and its Panels menu entry exist only for a model of
 * more than one block, and that only one panel remains.
 */
#include "guifixture.h"

#include "panels/zonescontrol.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// A Tecplot file of one square zone (two triangles over [-1, 1]²) per title; an empty title
// leaves the zone unnamed. A title is read only from a line of its own; the header line
// after it starts with a word, or the reader takes it for the first data line.
QByteArray squareZones(const QStringList &titles)
{
    // The header names three variables, so each data line of a zone is one X Y Z point: four
    // corners, then two triangles whose vertex ids 1 to 4 refer to those four points.
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\"\n";
    for (const QString &title : titles) {
        file += "ZONE ";
        if (!title.isEmpty())
            file += "T=\"" + title.toUtf8() + "\"\n ";
        file += "DATAPACKING=POINT, N=4, E=2, ZONETYPE=FETRIANGLE\n"
                "-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n1 2 3\n1 3 4\n";
    }
    return file;
}

// Grids come before meshes, and the tests compare both the panel's zoneNumbers and the model's
// shownZones against this order.
QList<int> zoneNumbersOf(const ModelClass *m)
{
    QList<int> numbers;
    for (const auto &grid : m->grids)
        numbers << grid->zoneNumber;
    for (const auto &mesh : m->meshes)
        numbers << mesh->zoneNumber;
    return numbers;
}

// Compares the whole action text exactly, so a label that differs in any character does not count
// as present.
bool menuHolds(const QMenu *menu, const QString &text)
{
    for (const QAction *a : menu->actions()) {
        if (a->text() == text)
            return true;
    }
    return false;
}

// The colour a pixel of the view has where no zone is drawn; painted pixels are compared against
// it.
const QColor background(83, 88, 112);

} // namespace

class TestZones : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void severalBlocksAreListedAndShown();
    void appliedSelectionChoosesZones();
    void equalNamesStandForTheFirst();
    void panelFollowsTheCurrentModel();

private:
    // Opens the zones file in the window and returns its model.
    ModelClass *open(Vistrel *win, const QStringList &titles)
    {
        // Every call writes the same file name in the same directory, so a later call replaces the
        // earlier file.
        const QString path = TestSupport::writeFile(dir.path(), "zones.dat", squareZones(titles));
        // Any result other than 1 gives nullptr, which the calling test rejects with QVERIFY.
        if (win->openFileByPath(path) != 1)
            return nullptr;
        return win->ui.glWidget->modelList.current();
    }
    // Lives as long as the test object and also serves as HOME, so every file the window writes
    // goes into it.
    QTemporaryDir dir;
};

void TestZones::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    // Points the home directory at the temporary directory, so no test reads or changes the user's
    // own settings.
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestZones::severalBlocksAreListedAndShown()
{
    auto win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->loadSettings(false), 0);
    ModelClass *m = open(win.get(), {"left", "", "right"});
    QVERIFY(m);
    QCOMPARE(m->blockCount(), 3);
    ZonesControl *panel = win->ui.zonesControl;
    QVERIFY(panel);
    QVERIFY(menuHolds(win->ui.menuPanels, QStringLiteral("Zones")));
    const QList<int> numbers = zoneNumbersOf(m);
    QCOMPARE(panel->zoneNumbers, numbers);
    // An unnamed block is listed under its zone number.
    QCOMPARE(panel->zoneLabels,
             (QStringList{"left", QString::number(numbers[1]), "right"}));
    QListWidget *list = panel->ui->listWidget_zones;
    QCOMPARE(list->count(), 3);
    // A freshly opened file starts with every zone selected in the list and every zone shown.
    QCOMPARE(list->selectedItems().size(), 3);
    QCOMPARE(m->shownZones, numbers);
    // Every square covers the middle of the view, so any zone that is shown paints the centre
    // pixel.
    const QColor centre = paintedPixel(win->ui.glWidget, win->ui.glWidget->width() / 2,
                                       win->ui.glWidget->height() / 2);
    QVERIFY2(centre != background, qPrintable(centre.name()));
}

void TestZones::appliedSelectionChoosesZones()
{
    auto win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->loadSettings(false), 0);
    ModelClass *m = open(win.get(), {"a", "b", "c"});
    QVERIFY(m);
    GLWidget *view = win->ui.glWidget;
    ZonesControl *panel = win->ui.zonesControl;
    QVERIFY(panel);
    const QList<int> numbers = zoneNumbersOf(m);

    panel->ui->pushButton_deselectAll->click();
    QCOMPARE(m->shownZones, numbers); // nothing changes before Apply
    panel->ui->pushButton_apply->click();
    QVERIFY(m->shownZones.isEmpty());
    QCOMPARE(paintedPixel(view, view->width() / 2, view->height() / 2), background);

    // Deselect All has cleared the list, so only the second zone is selected when Apply is
    // clicked.
    panel->ui->listWidget_zones->item(1)->setSelected(true);
    panel->ui->pushButton_apply->click();
    QCOMPARE(m->shownZones, QList<int>{numbers[1]});
    QVERIFY(paintedPixel(view, view->width() / 2, view->height() / 2) != background);

    panel->ui->pushButton_selectAll->click();
    panel->ui->pushButton_apply->click();
    QCOMPARE(m->shownZones.size(), 3);
}

void TestZones::equalNamesStandForTheFirst()
{
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = open(win.get(), {"same", "same"});
    QVERIFY(m);
    ZonesControl *panel = win->ui.zonesControl;
    QVERIFY(panel);
    const QList<int> numbers = zoneNumbersOf(m);
    panel->ui->listWidget_zones->clearSelection();
    panel->ui->listWidget_zones->item(1)->setSelected(true);
    // Called directly rather than through Apply. Both items carry the label "same", and the test
    // expects choosing the second one to show the first zone's number.
    panel->ChangeView();
    QCOMPARE(m->shownZones, QList<int>{numbers[0]});
}

void TestZones::panelFollowsTheCurrentModel()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QVERIFY(open(win.get(), {"a", "b"}));
    QVERIFY(win->ui.zonesControl);
    const QString single = TestSupport::writeFile(dir.path(), "one.dat", squareZones({"only"}));
    // The one-zone file becomes the current model; with a single block, its panel and menu entry
    // are removed.
    QCOMPARE(win->openFileByPath(single), 1);
    QVERIFY(!win->ui.zonesControl);
    QVERIFY(!menuHolds(win->ui.menuPanels, QStringLiteral("Zones")));
    // The scene is no block of its own: no panel either.
    view->modelList.setCurrent(0);
    view->updateInterface();
    QVERIFY(!win->ui.zonesControl);
    // Index 1 is the first file's model, next to the scene at index 0, so its two-zone panel must
    // come back.
    view->modelList.setCurrent(1);
    view->updateInterface();
    QVERIFY(win->ui.zonesControl);
    QCOMPARE(win->ui.zonesControl->zoneLabels, (QStringList{"a", "b"}));
    // Flushes pending deleteLater calls, so findChildren counts only live panels; exactly one
    // shows that the earlier panels were disposed of.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(win->findChildren<ZonesControl *>().size(), 1);
}

QTEST_MAIN(TestZones)
#include "tst_zones.moc"
