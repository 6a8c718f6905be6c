/*
 * Tests the main window's objects panel. Recreating it must leave exactly one dock panel and one
 * menu action, and closing it must clear the form, menu and dock area right away while deletion
 * waits for posted events. Its tree must mirror the model list, showing names, the current model,
 * visibility icons and colour labels. Clicks on its columns must change the current model and
 * visibility. A slot-spy hook counts how often the window's resizeSlot runs for one emitted dock
 * signal.
 */
#include "guifixture.h"

#include "panels/objectscontrol.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <QLabel>

// Qt's hook for observing slot invocations, the one its own signal dumper uses.
struct QSignalSpyCallbackSet {
    typedef void (*BeginCallback)(QObject *caller, int index, void **argv);
    typedef void (*EndCallback)(QObject *caller, int index);
    // The field order is the layout the registration call reads, so countSlot must stay in the
    // second place to be called at each slot start.
    BeginCallback signal_begin_callback, slot_begin_callback;
    EndCallback signal_end_callback, slot_end_callback;
};
void Q_CORE_EXPORT qt_register_signal_spy_callbacks(QSignalSpyCallbackSet *callback_set);

namespace {

// Shared with countSlot through globals, because a plain function-pointer callback cannot capture
// state.
QObject *watched = nullptr;
int watchedSlot = -1;
int slotCalls = 0;

void countSlot(QObject *receiver, int index, void **)
{
    // The spy fires for every slot of every object, so only the window's own resizeSlot is
    // counted.
    if (receiver == watched && index == watchedSlot)
        ++slotCalls;
}

// How many times resizeSlot() runs on the window when the signal is emitted once.
template <class Emit> int resizeSlotRuns(Vistrel *win, Emit emitSignal)
{
    // Static so the set stays valid while Qt holds its pointer after this function returns.
    static QSignalSpyCallbackSet set = {nullptr, countSlot, nullptr, nullptr};
    watched = win;
    // If the slot is missing this is -1, no call matches and the count stays 0.
    watchedSlot = win->metaObject()->indexOfSlot("resizeSlot()");
    slotCalls = 0;
    qt_register_signal_spy_callbacks(&set);
    emitSignal();
    // Registering an all-null set stops counting, so later emissions elsewhere are not seen.
    static QSignalSpyCallbackSet none = {nullptr, nullptr, nullptr, nullptr};
    qt_register_signal_spy_callbacks(&none);
    return slotCalls;
}

} // namespace

class TestPanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void createTwiceLeavesOnePanel();
    void closeMissingPanelChangesNothing();
    void panelClosedFromItsOwnSlot();
    void treeListsModels();
    void doubleClickMakesCurrent_data();
    void doubleClickMakesCurrent();
    void visibilityColumnSwitchesSceneAndAll();
};

void TestPanels::createTwiceLeavesOnePanel()
{
    auto win = showWindow();
    QVERIFY(win);
    QPointer<ObjectsControl> first = win->ui.objectsControl;
    QVERIFY(first);
    win->createObjectsControl();
    win->createObjectsControl();
    // Runs the pending deleteLater calls; only then does the QPointer to the replaced panel turn
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(win->findChildren<ObjectsControl *>().size(), 1);
    ObjectsControl *panel = win->ui.objectsControl;
    QCOMPARE(win->ui.menuPanels->actions(), QList<QAction *>{panel->toggleViewAction()});
    QCOMPARE(win->dockWidgetArea(panel), Qt::LeftDockWidgetArea);
    // Exactly 1 shows the visibility signal is connected once even after two creations; duplicated
    // connections would give 2.
    QCOMPARE(resizeSlotRuns(win.get(), [&] { emit panel->visibilityChanged(true); }), 1);
    QCOMPARE(resizeSlotRuns(win.get(), [&] { emit panel->dockLocationChanged(Qt::LeftDockWidgetArea); }), 1);
    // featuresChanged is not wired to resizeSlot, so no run is expected.
    QCOMPARE(resizeSlotRuns(win.get(), [&] { emit panel->featuresChanged(panel->features()); }), 0);
}

void TestPanels::closeMissingPanelChangesNothing()
{
    auto win = showWindow();
    QVERIFY(win);
    QPointer<ObjectsControl> panel = win->ui.objectsControl;
    win->closeObjectsControl();
    // Gone from the form, the menu and the dock area at once; deleted later.
    QVERIFY(!win->ui.objectsControl);
    QVERIFY(win->ui.menuPanels->actions().isEmpty());
    QVERIFY(panel && !panel->isVisible());
    // The central widget starting at x 0 shows the left dock area no longer takes space.
    QCOMPARE(win->ui.centralwidget->x(), 0);
    // A second close with no panel must leave the menu empty and not fail on the null panel.
    win->closeObjectsControl();
    QVERIFY(win->ui.menuPanels->actions().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel);
    // The models keep their items and labels valid for a new panel.
    addModel(win->ui.glWidget, QStringLiteral("m"));
    win->createObjectsControl();
    // A new panel rebuilds its tree from the existing models: one scene item holding the added
    // model.
    QCOMPARE(win->ui.objectsControl->ui->treeWidget_objects->topLevelItemCount(), 1);
}

void TestPanels::panelClosedFromItsOwnSlot()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = addModel(view, QStringLiteral("m"));
    view->modelList.setCurrent(0);
    ObjectsControl *panel = win->ui.objectsControl;
    QPointer<ObjectsControl> guard = panel;
    // The panel's double click makes the model current; the list change closes the panel
    // while the panel's slot is still running.
    connect(&view->modelList, &ModelListClass::updateList, win.get(), &Vistrel::closeObjectsControl);
    // The slot is called directly, so closeObjectsControl runs inside it; the panel must survive
    // until deferred deletion.
    panel->itemDoubleClicked(m->treeItem, 0);
    // Index 0 is the scene, so the double-clicked model m is at 1.
    QCOMPARE(view->modelList.currentIndex(), 1);
    QVERIFY(!win->ui.objectsControl);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestPanels::treeListsModels()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *a = addModel(view, QStringLiteral("a"));
    ModelClass *b = addModel(view, QStringLiteral("b"));
    b->setColor(10, 200, 30);
    QTreeWidget *tree = win->ui.objectsControl->ui->treeWidget_objects;
    QCOMPARE(tree->columnCount(), 3);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *scene = tree->topLevelItem(0);
    // The scene is the list's first entry and the tree's only top-level item; models are its
    // children.
    QCOMPARE(scene, view->modelList.first()->treeItem);
    QCOMPARE(scene->childCount(), 2);
    QCOMPARE(scene->child(0)->text(0), QStringLiteral("a"));
    QCOMPARE(scene->child(1)->text(0), QStringLiteral("b"));
    QVERIFY(scene->isExpanded());
    QVERIFY(b->treeItem->font(0).bold());
    QVERIFY(!a->treeItem->font(0).bold());
    QVERIFY(b->treeItem->isSelected());
    QCOMPARE(b->treeItem->data(1, Qt::UserRole).toInt(), 2);
    QVERIFY(!b->treeItem->icon(1).isNull());
    view->modelList.setCurrent(2);
    QCOMPARE(tree->itemWidget(b->treeItem, 2), b->colorLabel);
    // The background is the colour set above in hex: 10, 200, 30 give 0a, c8, 1e.
    QCOMPARE(b->colorLabel->styleSheet(),
             QStringLiteral("QLabel { margin:1px;background:#0ac81e;border:#000000;}"));
    QCOMPARE(a->colorLabel->styleSheet(),
             QStringLiteral("QLabel { margin:1px;background:#0000ff;border:#000000;}"));
    QCOMPARE(a->colorLabel->size(), QSize(18, 18));
}

void TestPanels::doubleClickMakesCurrent_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("current");
    // Only the name column makes a (index 1) current; other columns leave b, added last and
    // current at 2.
    QTest::newRow("name") << 0 << 1;
    QTest::newRow("visibility") << 1 << 2;
    QTest::newRow("colour") << 2 << 2;
}

void TestPanels::doubleClickMakesCurrent()
{
    QFETCH(int, column);
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *a = addModel(view, QStringLiteral("a"));
    addModel(view, QStringLiteral("b"));
    win->ui.objectsControl->itemDoubleClicked(a->treeItem, column);
    QTEST(view->modelList.currentIndex(), "current");
}

void TestPanels::visibilityColumnSwitchesSceneAndAll()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *a = addModel(view, QStringLiteral("a"));
    ModelClass *b = addModel(view, QStringLiteral("b"));
    ModelClass *scene = view->modelList.first();
    QTreeWidget *tree = win->ui.objectsControl->ui->treeWidget_objects;
    tree->clearSelection();
    scene->treeItem->setSelected(true);
    // Clicking the scene's visibility column hides the scene and every model under it.
    win->ui.objectsControl->itemClicked(scene->treeItem, 1);
    QVERIFY(!scene->isVisible() && !a->isVisible() && !b->isVisible());
    tree->clearSelection();
    a->treeItem->setSelected(true);
    // The same column on a model switches that model alone, leaving b hidden.
    win->ui.objectsControl->itemClicked(a->treeItem, 1);
    QVERIFY(a->isVisible());
    QVERIFY(!b->isVisible());
    // Clicking the name column does nothing.
    win->ui.objectsControl->itemClicked(a->treeItem, 0);
    QVERIFY(a->isVisible());
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
