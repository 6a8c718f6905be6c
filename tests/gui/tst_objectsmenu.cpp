#include "guifixture.h"

#include "panels/intersectcontrol.h"
#include "panels/objectscontrol.h"
#include "panels/zonescontrol.h"

#include <QAction>
#include <QColorDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Three triangles of materials 0, 1 and 2 filling the box 0..2 x 0..1 but its upper right.
const QByteArray withMaterials = "OFF\n5 3 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 0 0\n"
                                 "3 0 1 2 0\n3 0 2 3 1\n3 1 4 2 2\n";
// A triangle without materials in the upper right of that box.
const QByteArray cornerTriangle = "OFF\n3 1 0\n1.6 0.9 0\n1.9 0.9 0\n1.9 0.6 0\n3 0 1 2\n";

const QStringList menuOrder = {"Set active", "Delete", "Join models", "Show/Hide", "Change color",
                               "Change name"};

QTreeWidget *treeOf(Vistrel *win)
{
    return win->ui.objectsControl->ui->treeWidget_objects;
}

// A point on the name of the item, in the tree's viewport.
QPoint nameOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    const QRect row = tree->visualItemRect(item);
    return QPoint(tree->header()->sectionViewportPosition(0) + tree->columnWidth(0) - 20,
                  row.center().y());
}

// A left click on the name of the item, with the keys held.
void click(Vistrel *win, ModelClass *model, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QTreeWidget *tree = treeOf(win);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, keys, nameOf(tree, model->treeItem));
}

// A right click on the name of the item through the window, as the windowing system
// delivers it: the press, the context menu, the release.
void rightClick(Vistrel *win, ModelClass *model)
{
    QTreeWidget *tree = treeOf(win);
    const QPoint at = tree->viewport()->mapTo(win, nameOf(tree, model->treeItem));
    QTest::mouseClick(win->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
}

// Appends a model as a child of another, as a cut appends its result, and makes it current.
ModelClass *addChild(GLWidget *view, ModelClass *parent, const QString &name)
{
    auto *m = new ModelClass;
    m->name = name;
    view->modelList.append(m, parent);
    view->modelList.setCurrent(view->modelList.count() - 1);
    return m;
}

// True when every model of the list is still in one piece: the list holds no entry of a
// destroyed model.
bool listIntact(GLWidget *view, const QList<QPointer<ModelClass>> &kept)
{
    for (const QPointer<ModelClass> &m : kept) {
        if (!m)
            return false;
    }
    for (int i = 0; i < view->modelList.count(); ++i) {
        if (!kept.contains(view->modelList.at(i)))
            return false;
    }
    return true;
}

// A click (or a double click) on one column of a model's row, through the tree's viewport.
void clickColumn(Vistrel *win, ModelClass *model, int column, bool twice = false)
{
    QTreeWidget *tree = treeOf(win);
    QVERIFY(model->treeItem);
    tree->scrollToItem(model->treeItem);
    const QRect row = tree->visualItemRect(model->treeItem);
    const QPoint at(tree->header()->sectionViewportPosition(column) + tree->columnWidth(column) / 2,
                    row.center().y());
    // A double click comes as the windowing system sends it: a click, then the second press
    // as a double click, and its release.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) {
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
}

int itemCount(QTreeWidgetItem *item)
{
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i)
        n += itemCount(item->child(i));
    return n;
}

// Every model of the list has one item in the tree, under its parent's item, carrying exactly
// one colour label in the model's colour; the tree holds no other item and no other label,
// live or waiting for deletion.
void checkTree(Vistrel *win)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTreeWidget *tree = treeOf(win);
    GLWidget *view = win->ui.glWidget;
    ModelListClass &list = view->modelList;
    int items = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        items += itemCount(tree->topLevelItem(i));
    QCOMPARE(items, list.count());
    QSet<QWidget *> labels;
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *m = list.at(i);
        QVERIFY(m->treeItem);
        QCOMPARE(m->treeItem->treeWidget(), tree);
        QCOMPARE(m->treeItem->data(0, Qt::UserRole).value<ModelClass *>(), m);
        if (m->parent)
            QCOMPARE(m->treeItem->parent(), m->parent->treeItem);
        auto *label = qobject_cast<QLabel *>(tree->itemWidget(m->treeItem, 2));
        QVERIFY(label);
        QCOMPARE(label, m->colorLabel.data());
        QVERIFY(label->styleSheet().contains(m->getColor().name()));
        labels.insert(label);
    }
    QCOMPARE(labels.size(), list.count());
    QCOMPARE(tree->viewport()->findChildren<QLabel *>().size(), list.count());
}

// A shown window with two block-less models "a" and "b" under the Scene, "b" current.
struct TwoModels {
    std::unique_ptr<Vistrel> win = showWindow();
    GLWidget *view = win ? win->ui.glWidget : nullptr;
    ModelClass *scene = view ? view->modelList.first() : nullptr;
    ModelClass *a = view ? addModel(view, QStringLiteral("a")) : nullptr;
    ModelClass *b = view ? addModel(view, QStringLiteral("b")) : nullptr;
};

} // namespace

class TestObjectsMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuListsActionsAndSetsActive();
    void deleteTakesDescendants();
    void deleteParentWithChildSelected_data();
    void deleteParentWithChildSelected();
    void deleteOnlySceneRemovesNothing();
    void joinRefusedWithScene();
    void changeName_data();
    void changeName();
    void changeColor_data();
    void changeColor();
    void showHideOnScene();
    void joinCoversBothSources();
    void labelsSurviveDerivedModelsAndPanelToggles();
    void leavingTheTreeLeavesNothing_data();
    void leavingTheTreeLeavesNothing();

private:
    QTemporaryDir dir;
};

void TestObjectsMenu::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestObjectsMenu::menuListsActionsAndSetsActive()
{
    TwoModels t;
    QVERIFY(t.win);
    QCOMPARE(t.view->modelList.currentIndex(), 2);
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Set active"));
    click(t.win.get(), t.a);
    rightClick(t.win.get(), t.a);
    QVERIFY(answers.done());
    QCOMPARE(answers.menus, QList<QStringList>{menuOrder});
    QCOMPARE(t.view->modelList.currentIndex(), 1);
    QVERIFY(t.a->treeItem->font(0).bold());
}

// A model with a child and a grandchild (a chain of cuts) goes with both.
void TestObjectsMenu::deleteTakesDescendants()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QPointer<ModelClass> a = addModel(view, QStringLiteral("a"));
    QPointer<ModelClass> child = addChild(view, a, QStringLiteral("cut"));
    QPointer<ModelClass> grandchild = addChild(view, child, QStringLiteral("cut of cut"));
    QPointer<ModelClass> b = addModel(view, QStringLiteral("b"));
    QCOMPARE(view->modelList.count(), 5);
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Delete"));
    click(win.get(), a);
    rightClick(win.get(), a);
    QVERIFY(answers.done());
    QCOMPARE(view->modelList.count(), 2);
    QVERIFY(!a && !child && !grandchild);
    QVERIFY(listIntact(view, {view->modelList.first(), b}));
    QCOMPARE(view->modelList.currentIndex(), 0);
}

void TestObjectsMenu::deleteParentWithChildSelected_data()
{
    QTest::addColumn<bool>("childFirst");
    QTest::newRow("parent selected first") << false;
    QTest::newRow("child selected first") << true;
}

// Removing the parent takes the selected child and its item with it; the child's turn then
// finds it gone.
void TestObjectsMenu::deleteParentWithChildSelected()
{
    QFETCH(bool, childFirst);
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QPointer<ModelClass> b = addModel(view, QStringLiteral("b"));
    QPointer<ModelClass> a = addModel(view, QStringLiteral("a"));
    QPointer<ModelClass> child = addChild(view, a, QStringLiteral("cut"));
    click(win.get(), childFirst ? child : a);
    click(win.get(), childFirst ? a : child, Qt::ControlModifier);
    QCOMPARE(treeOf(win.get())->selectedItems().size(), 2);
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Delete"));
    rightClick(win.get(), child);
    QVERIFY(answers.done());
    QVERIFY(!a && !child);
    QCOMPARE(view->modelList.count(), 2);
    QVERIFY(listIntact(view, {view->modelList.first(), b}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    paintedPixel(view, 10, 10);
}

void TestObjectsMenu::deleteOnlySceneRemovesNothing()
{
    TwoModels t;
    QVERIFY(t.win);
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Delete"));
    click(t.win.get(), t.scene);
    rightClick(t.win.get(), t.scene);
    QVERIFY(answers.done());
    QCOMPARE(t.view->modelList.count(), 3);
    QCOMPARE(t.view->modelList.currentIndex(), 2);
}

// With the Scene among the selected entries the join does nothing at all.
void TestObjectsMenu::joinRefusedWithScene()
{
    TwoModels t;
    QVERIFY(t.win);
    const int counter = t.view->displayListCounter;
    click(t.win.get(), t.scene);
    click(t.win.get(), t.a, Qt::ControlModifier);
    click(t.win.get(), t.b, Qt::ControlModifier);
    QCOMPARE(treeOf(t.win.get())->selectedItems().size(), 3);
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Join models"));
    rightClick(t.win.get(), t.a);
    QVERIFY(answers.done());
    QCOMPARE(t.view->modelList.count(), 3);
    QVERIFY(t.scene->isVisible() && t.a->isVisible() && t.b->isVisible());
    QCOMPARE(t.view->displayListCounter, counter);
}

void TestObjectsMenu::changeName_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("accepted") << true << "renamed" << "renamed";
    QTest::newRow("empty text") << true << "" << "b";
    QTest::newRow("cancelled") << false << "renamed" << "b";
}

// The current model is renamed, whichever entry is selected.
void TestObjectsMenu::changeName()
{
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    TwoModels t;
    QVERIFY(t.win);
    click(t.win.get(), t.a);
    QCOMPARE(treeOf(t.win.get())->selectedItems(), QList<QTreeWidgetItem *>{t.a->treeItem});
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Change name"));
    if (accept)
        answers.input(typed);
    else
        answers.cancel();
    rightClick(t.win.get(), t.a);
    QVERIFY(answers.done());
    QCOMPARE(answers.titles.last(), QStringLiteral("Rename object"));
    QCOMPARE(answers.texts.last(), QStringLiteral("Enter new name"));
    QTEST(t.b->getName(), "name");
    QTEST(t.b->treeItem->text(0), "name");
    QCOMPARE(t.a->getName(), QStringLiteral("a"));
    QCOMPARE(t.view->modelList.current(), t.b);
}

void TestObjectsMenu::changeColor_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("colour");
    QTest::newRow("chosen") << true << "#0ac81e";
    QTest::newRow("cancelled") << false << "#0000ff";
}

// "Change color" from the menu recolours the current model and its swatch.
void TestObjectsMenu::changeColor()
{
    QFETCH(bool, accept);
    TwoModels t;
    QVERIFY(t.win);
    click(t.win.get(), t.a);
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Change color"));
    if (accept) {
        answers.then([](QWidget *w) {
            auto *dialog = qobject_cast<QColorDialog *>(w);
            QVERIFY(dialog);
            dialog->setCurrentColor(QColor(10, 200, 30));
            dialog->accept();
        });
    } else {
        answers.cancel();
    }
    rightClick(t.win.get(), t.a);
    QVERIFY(answers.done());
    QTEST(t.b->getColor().name(), "colour");
    QTEST(t.b->colorLabel->styleSheet().mid(31, 7), "colour");
    QCOMPARE(t.a->getColor().name(), QStringLiteral("#0000ff"));
}

// "Show/Hide" on the Scene brings every model to the Scene's new state, hidden ones too.
void TestObjectsMenu::showHideOnScene()
{
    TwoModels t;
    QVERIFY(t.win);
    t.b->setVisible(false);
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Show/Hide")).menu(QStringLiteral("Show/Hide"));
    click(t.win.get(), t.scene);
    rightClick(t.win.get(), t.scene);
    QVERIFY(!t.scene->isVisible() && !t.a->isVisible() && !t.b->isVisible());
    // The tree selects the current model again after the change.
    click(t.win.get(), t.scene);
    rightClick(t.win.get(), t.scene);
    QVERIFY(answers.done());
    QVERIFY(t.scene->isVisible() && t.a->isVisible() && t.b->isVisible());
}

// Two opened models joined from the menu: the joint model, alone on screen, covers every
// pixel the two covered, and has the materials renumbered.
void TestObjectsMenu::joinCoversBothSources()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(win->loadSettings(false), 0);
    view->settings.join = 1;
    view->settings.scaleToScreen = false;
    QCOMPARE(view->loadModel(TestSupport::writeFile(dir.path(), "a.off", withMaterials)), 0);
    // The second model and the joint one take the first one's place on screen.
    view->settings.tmatrix = true;
    QCOMPARE(view->loadModel(TestSupport::writeFile(dir.path(), "b.off", cornerTriangle)), 0);
    ModelClass *a = view->modelList.at(1);
    ModelClass *b = view->modelList.at(2);
    a->setVisible(false);
    const QBitArray ofB = coveredPixels(view, paintedFrame(view));
    a->setVisible(true);
    const QBitArray before = coveredPixels(view, paintedFrame(view));
    QVERIFY(ofB.count(true) > 0);
    QVERIFY(before.count(true) > ofB.count(true));
    const int counter = view->displayListCounter;

    click(win.get(), a);
    click(win.get(), b, Qt::ControlModifier);
    DialogAnswerer answers;
    answers.menu(QStringLiteral("Join models"));
    rightClick(win.get(), b);
    QVERIFY(answers.done());
    QCOMPARE(view->modelList.count(), 4);
    ModelClass *joint = view->modelList.current();
    QCOMPARE(joint->getName(), QStringLiteral("Joint model"));
    QCOMPARE(joint->listBase, counter);
    QCOMPARE(view->displayListCounter, counter + 5);
    QVERIFY(joint->treeItem->isSelected());
    QVERIFY(!a->isVisible() && !b->isVisible());
    QCOMPARE(joint->meshes[0]->CountOfVertices, 8);
    QCOMPARE(joint->meshes[0]->cellMaterials[CELL_TRIANGLE][3], 3);
    QCOMPARE(joint->materialsPresent, (QList<int>{0, 1, 2, 3}));

    const QBitArray after = coveredPixels(view, paintedFrame(view));
    QCOMPARE((before & ~after).count(true), 0);
}

// A mesh and a grid, a cut and an isosurface of the grid, a clone, clicks on every column
// with the colour dialog cancelled, the panel switched off and on, Show/Hide from the menu:
// through all of it every model keeps its one label, and no widget is touched after it went.
void TestObjectsMenu::labelsSurviveDerivedModelsAndPanelToggles()
{
    auto win = showWindowWithFile(dir.path(), "cells.mesh", mixedCellsMesh());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "grid.dat", twoGridsWithFunctions())), 1);
    ModelListClass &list = view->modelList;
    QCOMPARE(list.count(), 3);
    ModelClass *grid = list.at(2);
    QVERIFY(!grid->grids.empty());

    // A plane cut of the grid through the intersection panel.
    QVERIFY(win->ui.intersectControl);
    QTest::mouseClick(win->ui.intersectControl->ui->pushButton_OK, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.current()->parent, grid);
    // An isosurface of the grid.
    list.setCurrentModel(grid);
    QVERIFY(win->ui.actionViewIsoIntersect->isEnabled());
    win->ui.actionViewIsoIntersect->trigger();
    QCOMPARE(list.count(), 5);
    QCOMPARE(list.current()->parent, grid);
    // A full clone and the surface of the mesh.
    list.setCurrent(1);
    win->ui.actionCloneFullModel->trigger();
    list.setCurrent(1);
    win->ui.actionCreateSurface->trigger();
    QCOMPARE(list.count(), 7);
    checkTree(win.get());

    // Clicks and double clicks on every column of every row; the answerer cancels every
    // colour dialog they open.
    DialogAnswerer answers;
    for (int i = 0; i < list.count(); ++i) {
        for (int column = 0; column < 3; ++column) {
            clickColumn(win.get(), list.at(i), column);
            QTest::qWait(20);
            clickColumn(win.get(), list.at(i), column, true);
            QTest::qWait(20);
            checkTree(win.get());
        }
    }
    QVERIFY(answers.titles.contains(QStringLiteral("Select Color")));

    // The zones panel's buttons.
    clickColumn(win.get(), grid, 0, true);
    QVERIFY(win->ui.zonesControl);
    QTest::mouseClick(win->ui.zonesControl->ui->pushButton_selectAll, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(win->ui.zonesControl);
    QTest::mouseClick(win->ui.zonesControl->ui->pushButton_deselectAll, Qt::LeftButton, Qt::NoModifier);

    // Panels > Objects off and on.
    QAction *toggle = win->ui.objectsControl->toggleViewAction();
    QVERIFY(win->ui.menuPanels->actions().contains(toggle));
    toggle->trigger();
    QVERIFY(!win->ui.objectsControl->isVisible());
    toggle->trigger();
    QVERIFY(win->ui.objectsControl->isVisible());

    // Show/Hide from the menu, then the delayed layout runs.
    answers.menu(QStringLiteral("Show/Hide"));
    clickColumn(win.get(), grid, 0);
    rightClick(win.get(), grid);
    QVERIFY(answers.done());
    QTest::qWait(50);
    checkTree(win.get());

    // More clicks, and a refresh from a change of the current model.
    clickColumn(win.get(), list.at(4), 1);
    clickColumn(win.get(), list.at(3), 0, true);
    QCOMPARE(list.currentIndex(), 3);
    QVERIFY(list.at(3)->treeItem->font(0).bold());
    view->updateInterface();
    QTest::qWait(50);
    checkTree(win.get());
    // Each swatch is drawn in its model's colour.
    const QImage shot = treeOf(win.get())->viewport()->grab().toImage();
    for (int i = 0; i < list.count(); ++i) {
        QLabel *label = list.at(i)->colorLabel;
        if (!label->isVisible())
            continue;
        const QPoint centre = label->geometry().center();
        QCOMPARE(shot.pixelColor(centre * shot.devicePixelRatio()).name(), list.at(i)->getColor().name());
    }
}

void TestObjectsMenu::leavingTheTreeLeavesNothing_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"delete", "join", "scene current", "panel reopened", "window closed"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// However a model or its row leaves the tree, the tree keeps no item or label of it.
void TestObjectsMenu::leavingTheTreeLeavesNothing()
{
    QFETCH(QString, way);
    auto win = showWindowWithFile(dir.path(), "cells.mesh", mixedCellsMesh());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelListClass &list = view->modelList;
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "grid.dat", twoGridsWithFunctions())), 1);
    QTest::mouseClick(win->ui.intersectControl->ui->pushButton_OK, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(list.count(), 4);
    QPointer<QLabel> cutLabel = list.at(3)->colorLabel;
    QPointer<QLabel> gridLabel = list.at(2)->colorLabel;
    QVERIFY(cutLabel && gridLabel);
    DialogAnswerer answers;
    if (way == "delete") {
        answers.menu(QStringLiteral("Delete"));
        clickColumn(win.get(), list.at(2), 0);
        rightClick(win.get(), list.at(2));
        QCOMPARE(list.count(), 2);
    } else if (way == "join") {
        answers.menu(QStringLiteral("Join models"));
        clickColumn(win.get(), list.at(1), 0);
        click(win.get(), list.at(3), Qt::ControlModifier);
        rightClick(win.get(), list.at(3));
        QCOMPARE(list.count(), 5);
    } else if (way == "scene current") {
        clickColumn(win.get(), list.first(), 0, true);
        QCOMPARE(list.currentIndex(), 0);
    } else if (way == "panel reopened") {
        win->closeObjectsControl();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cutLabel && !gridLabel);
        for (int i = 0; i < list.count(); ++i)
            QVERIFY(!list.at(i)->treeItem && !list.at(i)->colorLabel);
        win->createObjectsControl();
    } else {
        win->close();
        win.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cutLabel && !gridLabel);
        return;
    }
    QVERIFY(answers.done());
    QTest::qWait(50);
    checkTree(win.get());
    if (way == "delete")
        QVERIFY(!cutLabel && !gridLabel);
    win->close();
    QTest::qWait(20);
    win->showFullScreen();
    QTest::qWait(50);
    checkTree(win.get());
}

QTEST_MAIN(TestObjectsMenu)
#include "tst_objectsmenu.moc"
