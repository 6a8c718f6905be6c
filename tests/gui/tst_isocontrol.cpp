/*
 * GUI tests of the isosurface panel on a grid whose function f equals x over 0 to 4. Before each
 * test, init opens a fresh window and adds the grid, and cleanup drops the window afterwards, so
 * every test starts with the scene at index 0 and the grid at index 1. Builds are started from the
 * count spin box, from values typed into the line edit, or by calling ChangeView. Each successful
 * build adds one isosurface model with one mesh per value, and each mesh name carries its value.
 */
#include "guifixture.h"

#include "panels/isocontrol.h"
#include "tests/sections/gridfixture.h"
#include "tests/support/blockfixtures.h"
#include "tests/support/failingallocation.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>

#include <limits>

namespace {

// A 5 x 2 x 2 grid over x in 0..4 whose function f is x.
ModelClass *rampGrid()
{
    // Five vertices along x at spacing 1 give f the values 0, 1, 2, 3 and 4, so its range is [0,
    // 4].
    const double lo[3] = {0, 0, 0}, hi[3] = {4, 1, 1};
    auto m = GridFixture::gridModel(5, 2, 2, lo, hi,
                                    {{QStringLiteral("f"), [](double x, double, double) { return x; }}});
    // Released to a raw pointer, which init and the tests hand to addBuiltModel.
    return m.release();
}

QStringList meshNames(const ModelClass *m)
{
    QStringList names;
    for (const auto &mesh : m->meshes)
        names << mesh->name;
    return names;
}

QList<int> zoneNumbers(const ModelClass *m)
{
    QList<int> zones;
    for (const auto &mesh : m->meshes)
        zones << mesh->zoneNumber;
    return zones;
}

} // namespace

class TestIsoControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void init();
    void cleanup() { win.reset(); }
    void countBuildsEvenlySpacedSurfaces();
    void countOfOneBuildsTheMiddle();
    void buildDrawsOnce();
    void typedValuesBuildTheirSurfaces_data();
    void typedValuesBuildTheirSurfaces();
    void sceneBuildsForEveryModel();
    void valuesOutsideTheRangeWarn();
    void memoryFailureIsReported();
    void modelWithoutFunctionsDisablesTheCount();
    void onlyTheSceneBuildsNothing();

private:
    // Makes the grid current again, with its panel.
    IsoControl *backToGrid()
    {
        GLWidget *view = win->ui.glWidget;
        // A build makes the new isosurface model current, so this puts the grid back in order to
        // get its panel again.
        view->modelList.setCurrentModel(grid);
        view->updateInterface();
        return win->ui.isoControl;
    }
    // Types the values with the "Uniformity" box unchecked and presses Return.
    void typeValues(IsoControl *panel, const QString &text)
    {
        // Unchecking Uniformity swaps the spin box for the line edit; the click is skipped when
        // the box is already unchecked, since a second click would check it again.
        if (panel->ui->checkBox_uniformity->isChecked())
            QTest::mouseClick(panel->ui->checkBox_uniformity, Qt::LeftButton, Qt::NoModifier,
                              QPoint(5, panel->ui->checkBox_uniformity->height() / 2));
        QLineEdit *edit = panel->ui->lineEdit_count;
        // Cleared first so that the typed text replaces the earlier values instead of extending
        // them.
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    std::unique_ptr<Vistrel> win;
    ModelClass *grid = nullptr;
};

void TestIsoControl::init()
{
    win = showWindow();
    QVERIFY(win);
    grid = rampGrid();
    addBuiltModel(win->ui.glWidget, grid);
    QVERIFY(win->ui.isoControl);
    QVERIFY(win->ui.isoControl->ui->spinBox_count->isEnabled());
}

void TestIsoControl::countBuildsEvenlySpacedSurfaces()
{
    GLWidget *view = win->ui.glWidget;
    IsoControl *panel = win->ui.isoControl;
    QCOMPARE(panel->windowTitle(), QStringLiteral("Isosurfaces control"));
    QCOMPARE(win->dockWidgetArea(panel), Qt::RightDockWidgetArea);
    QCOMPARE(panel->ui->spinBox_count->value(), 3);
    QVERIFY(panel->ui->spinBox_count->isVisible() && !panel->ui->lineEdit_count->isVisible());
    const int lists = view->displayListCounter;
    // Builds with the count of 3 shown in the spin box.
    win->ui.actionViewIsoIntersect->trigger();
    QCOMPARE(view->modelList.count(), 3);
    ModelClass *iso = view->modelList.at(2);
    QCOMPARE(view->modelList.current(), iso);
    // Three evenly spaced values split the range [0, 4] into four equal steps of 1, which gives 1,
    // 2 and 3.
    QCOMPARE(meshNames(iso), (QStringList{"Iso(f=1)", "Iso(f=2)", "Iso(f=3)"}));
    QCOMPARE(zoneNumbers(iso), (QList<int>{0, 1, 2}));
    QCOMPARE(iso->parent, grid);
    QVERIFY(!grid->isVisible());
    // The counter grows by 15, that is five lists for each of the three meshes.
    QCOMPARE(view->displayListCounter, lists + 15);
    QCOMPARE(iso->func_isolines, view->settings.func_isolines);
}

// A build from the panel hides the grid and shows the surfaces in a frame drawn when control
// returns to the event loop: hiding the source inside the build draws nothing of its own.
void TestIsoControl::buildDrawsOnce()
{
    GLWidget *view = win->ui.glWidget;
    QSpinBox *spin = win->ui.isoControl->ui->spinBox_count;
    spin->setFocus();
    // The short wait lets frames that are already queued be drawn before the count is taken.
    QTest::qWait(50);
    const int before = view->framesDrawn;
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(view->modelList.count(), 3);
    QVERIFY(!grid->isVisible());
    QCOMPARE(view->framesDrawn, before);
    QTRY_VERIFY(view->framesDrawn > before);
}

void TestIsoControl::countOfOneBuildsTheMiddle()
{
    IsoControl *panel = win->ui.isoControl;
    panel->ui->spinBox_count->setValue(2); // builds at 4/3 and 8/3
    panel = backToGrid();
    QVERIFY(panel);
    QSpinBox *spin = panel->ui->spinBox_count;
    spin->setFocus();
    // Down from 2 gives a count of 1, which builds the single value in the middle of [0, 4], f =
    // 2.
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(spin->value(), 1);
    GLWidget *view = win->ui.glWidget;
    // There are four entries: the scene, the grid and one isosurface model for each of the two
    // builds.
    QCOMPARE(view->modelList.count(), 4);
    QCOMPARE(meshNames(view->modelList.at(2)), (QStringList{"Iso(f=1.33333)", "Iso(f=2.66667)"}));
    QCOMPARE(meshNames(view->modelList.at(3)), QStringList{"Iso(f=2)"});
}

void TestIsoControl::typedValuesBuildTheirSurfaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Empty pieces between and after separators are dropped, which leaves two values.
    QTest::newRow("empty pieces dropped") << "0.5;;1.5;" << QStringList{"Iso(f=0.5)", "Iso(f=1.5)"};
    // Surfaces come out in ascending order of value, whatever order the values are typed in.
    QTest::newRow("unsorted") << "3;1" << QStringList{"Iso(f=1)", "Iso(f=3)"};
    // A piece that is not a number stands for 0, the lowest value, which touches the grid's
    // first layer of vertices.
    QTest::newRow("not a number") << "abc" << QStringList{"Iso(f=0)"};
}

void TestIsoControl::typedValuesBuildTheirSurfaces()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    IsoControl *panel = win->ui.isoControl;
    GLWidget *view = win->ui.glWidget;
    typeValues(panel, text);
    QVERIFY(!panel->ui->lineEdit_count->isHidden() && panel->ui->spinBox_count->isHidden());
    QVERIFY(!panel->ui->label_count2->isHidden() && panel->ui->label_count->isHidden());
    QCOMPARE(view->modelList.count(), 3);
    // The isosurfaces have no grids of their own: the panel hides until a grid is current.
    QVERIFY(panel->isHidden());
    QCOMPARE(meshNames(view->modelList.at(2)), names);
}

// With the scene current every model with vertex functions gets its own isosurfaces.
void TestIsoControl::sceneBuildsForEveryModel()
{
    GLWidget *view = win->ui.glWidget;
    ModelClass *second = rampGrid();
    addBuiltModel(view, second);
    view->modelList.setCurrent(0);
    view->updateInterface();
    IsoControl *panel = win->ui.isoControl;
    QVERIFY(panel);
    // The scene has no grids: the panel is hidden, and the Panels menu shows it again.
    QVERIFY(!panel->isVisible());
    panel->toggleViewAction()->trigger();
    QVERIFY(panel->isVisible());
    QSpinBox *spin = panel->ui->spinBox_count;
    spin->setFocus();
    // Up from 3 gives a count of 4, so each grid gets four surfaces, at 0.8, 1.6, 2.4 and 3.2.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(view->modelList.count(), 5);
    // The scene stays current after a build started from the scene.
    QCOMPARE(view->modelList.currentIndex(), 0);
    QCOMPARE(view->modelList.at(3)->parent, grid);
    QCOMPARE(view->modelList.at(4)->parent, second);
    QCOMPARE(view->modelList.at(3)->meshes.size(), size_t(4));
}

void TestIsoControl::valuesOutsideTheRangeWarn()
{
    IsoControl *panel = win->ui.isoControl;
    GLWidget *view = win->ui.glWidget;
    QStatusBar *bar = win->ui.statusbar;
    bar->showMessage(QStringLiteral("before"));
    DialogAnswerer answers;
    // 7 and -2 both lie outside the range [0, 4], so no surface can be built.
    typeValues(panel, QStringLiteral("7;-2"));
    QVERIFY(answers.done());
    QCOMPARE(answers.titles, QStringList{"Warning"});
    QCOMPARE(answers.texts, QStringList{"There is no points"});
    QCOMPARE(view->modelList.count(), 2);
    QCOMPARE(view->modelList.current(), grid);
    QCOMPARE(bar->currentMessage(), QStringLiteral("before"));
}

void TestIsoControl::memoryFailureIsReported()
{
    IsoControl *panel = win->ui.isoControl;
    GLWidget *view = win->ui.glWidget;
    QStatusBar *bar = win->ui.statusbar;
    bar->showMessage(QStringLiteral("before"));
    DialogAnswerer answers;
    // Allocations fail from the first one on, so the build cannot get memory.
    TestSupport::failAllocationsFrom(1);
    typeValues(panel, QStringLiteral("2"));
    TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
    QCOMPARE(answers.titles, QStringList{"Warning"});
    QCOMPARE(answers.texts, QStringList{"Error: there is no memory."});
    QCOMPARE(view->modelList.count(), 2);
    // Unlike after a successful build, the grid stays visible.
    QVERIFY(grid->isVisible());
    QCOMPARE(bar->currentMessage(), QStringLiteral("before"));
}

void TestIsoControl::modelWithoutFunctionsDisablesTheCount()
{
    GLWidget *view = win->ui.glWidget;
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    // A model that has a grid but no vertex functions.
    auto *plain = new ModelClass;
    plain->grids.push_back(BlockFixtures::makeGrid(2, 2, 2, lo, hi));
    addBuiltModel(view, plain);
    win->createIsoControl();
    IsoControl *panel = win->ui.isoControl;
    QVERIFY(!panel->ui->spinBox_count->isEnabled());
    QVERIFY(!panel->ui->lineEdit_count->isEnabled());
    DialogAnswerer answers;
    // ChangeView still runs with both inputs disabled; it ends in the same warning as values out
    // of range and adds no model.
    panel->ChangeView();
    QCOMPARE(answers.texts, QStringList{"There is no points"});
    QCOMPARE(view->modelList.count(), 3);
}

void TestIsoControl::onlyTheSceneBuildsNothing()
{
    GLWidget *view = win->ui.glWidget;
    // Removing index 1 drops the grid, which leaves only the scene.
    view->modelList.remove(1);
    view->modelList.setCurrent(0);
    win->createIsoControl();
    QStatusBar *bar = win->ui.statusbar;
    bar->showMessage(QStringLiteral("before"));
    win->ui.isoControl->ChangeView();
    // Nothing is added, and the status text is left as it was.
    QCOMPARE(view->modelList.count(), 1);
    QCOMPARE(bar->currentMessage(), QStringLiteral("before"));
}

QTEST_MAIN(TestIsoControl)
#include "tst_isocontrol.moc"
