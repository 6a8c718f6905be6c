/*
 * GUI tests for the materials panel, which opens when faces are drawn in material colours. init
 * writes a three-square OFF model into a temporary home folder, opens it and triggers the material
 * face mode, and cleanup destroys the window, so each test starts with the panel listing materials
 * 1, 3 and 5, all selected. Tests drive the panel's buttons and list with simulated clicks, answer
 * its input dialogs in order through DialogAnswerer, and check three results: the list rows, the
 * materials stored in the mesh cells, and the colours painted at each square's centre.
 */
#include "guifixture.h"

#include "panels/intersectcontrol.h"
#include "panels/materialscontrol.h"
#include "panels/zonescontrol.h"
#include "tests/support/blockfixtures.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Three squares side by side, of the materials 1, 3 and 5 from left to right; two vertices far
// above and below make the model small enough in the view.
const QByteArray threeMaterials = "OFF\n10 3 0\n"
                                  "-3 -1 0\n-1 -1 0\n1 -1 0\n3 -1 0\n"
                                  "-3 1 0\n-1 1 0\n1 1 0\n3 1 0\n0 -12 0\n0 12 0\n"
                                  "4 0 1 5 4 1\n4 1 2 6 5 3\n4 2 3 7 6 5\n";

// The centres of the three squares, left to right.
const double centreX[3] = {-2, 0, 2};

// The colour a view clears to; a square centre that reads it is not drawn.
const QColor background(83, 88, 112);

// Lists every row in list order, selected or not; an empty list gives an empty result.
QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Rows come in list order, not in the order they were selected, so tests compare against sorted
// texts.
QStringList selectedTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    }
    return texts;
}

// The materials of the model's quadrilaterals, in cell order.
QList<int> quadMaterials(const ModelClass *m)
{
    // Only the first mesh is read, and front() requires the model to hold at least one.
    const MeshClass &mesh = *m->meshes.front();
    QList<int> materials;
    for (int c = 0; c < mesh.cellCount[4]; ++c)
        materials << mesh.cellMaterials[4][c];
    return materials;
}

// Ctrl-clicks the rows with these texts, adding them to the selection.
void ctrlClickRows(QListWidget *list, const QStringList &texts)
{
    for (const QString &text : texts) {
        // value(0) yields null when no row matches, so the check fails instead of dereferencing; a
        // failed QVERIFY here returns only from this helper, though Qt Test still records the
        // failure.
        QListWidgetItem *item = list->findItems(text, Qt::MatchExactly).value(0);
        QVERIFY(item);
        // The click goes to the viewport, which receives the list's mouse events, at the centre of
        // the row's visual rectangle.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(item).center());
    }
}

} // namespace

class TestMaterials : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // The window is destroyed after each test so the next init builds a new one; the temporary
    // folder lives for the whole run.
    void cleanup() { win.reset(); }
    void materialFacesListTheMaterials();
    void applyDrawsTheSelectedMaterials();
    void changeAsksOldAndNewNumber();
    void missingOldMaterialIsRefused();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void changeRenumbersTheSelectedRows();
    void otherFaceModesClosePanel();
    void zonesPanelRefreshesTheList();
    void undoingPlaneCutListsEveryMaterial();
    void editedSelectionMaterialIsListed();

private:
    // The centre pixels of the three squares as drawn now.
    QList<QColor> squareColours() const
    {
        GLWidget *view = win->ui.glWidget;
        QList<QColor> colours;
        for (double x : centreX) {
            // screenPoint maps the model point to view pixels through the current projection, so
            // the view must already be drawn at its final size.
            const QPoint p = screenPoint(view, model, x, 0, 0);
            // Nothing to compare when a square lies outside the view.
            if (!view->rect().contains(p))
                return {};
            colours << paintedPixel(view, p.x(), p.y());
        }
        return colours;
    }

    QTemporaryDir dir;
    std::unique_ptr<Vistrel> win;
    // Both pointers point into objects owned by the window and are valid only until cleanup resets
    // it.
    ModelClass *model = nullptr;
    MaterialsControl *panel = nullptr;
};

void TestMaterials::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    // HOME is set before any window exists, so every window built later sees the temporary folder
    // as home.
    qputenv("HOME", dir.path().toLocal8Bit());
}

// Opens the three squares and shows them in material colours, which opens the panel.
void TestMaterials::init()
{
    win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->loadSettings(false), 0);
    const QString path = TestSupport::writeFile(dir.path(), "materials.off", threeMaterials);
    // The opened model becomes current, which is why the next line reads current().
    QCOMPARE(win->openFileByPath(path), 1);
    model = win->ui.glWidget->modelList.current();
    // The panel must not exist until the material face mode is chosen.
    QVERIFY(!win->ui.materialsControl);
    win->ui.actionViewFacesMaterial->trigger();
    panel = win->ui.materialsControl;
    QVERIFY(panel);
}

void TestMaterials::materialFacesListTheMaterials()
{
    QListWidget *list = panel->ui->listWidget_material;
    QCOMPARE(rowTexts(list), (QStringList{"1", "3", "5"}));
    QCOMPARE(selectedTexts(list), (QStringList{"1", "3", "5"}));
    QCOMPARE(model->shownMaterials.size(), 3);
    QCOMPARE(panel->windowTitle(), QStringLiteral("Materials"));
    QCOMPARE(win->dockWidgetArea(panel), Qt::RightDockWidgetArea);

    // Apply is enabled only while at least one row is selected; deselecting all disables it and
    // selecting all enables it again.
    QVERIFY(panel->ui->pushButton_apply->isEnabled());
    QTest::mouseClick(panel->ui->pushButton_deselectAll, Qt::LeftButton);
    QVERIFY(!panel->ui->pushButton_apply->isEnabled());
    QTest::mouseClick(panel->ui->pushButton_selectAll, Qt::LeftButton);
    QVERIFY(panel->ui->pushButton_apply->isEnabled());
    QCOMPARE(selectedTexts(list).size(), 3);
}

void TestMaterials::applyDrawsTheSelectedMaterials()
{
    const QList<QColor> all = squareColours();
    QCOMPARE(all.size(), 3);
    for (const QColor &c : all)
        QVERIFY2(c != background, qPrintable(c.name()));
    // Only neighbouring squares are compared, which is enough to tell the materials apart.
    QVERIFY(all[0] != all[1] && all[1] != all[2]);

    QListWidget *list = panel->ui->listWidget_material;
    QTest::mouseClick(panel->ui->pushButton_deselectAll, Qt::LeftButton);
    // Only material 3 stays selected, so apply draws the middle square and the outer two read the
    // background.
    ctrlClickRows(list, {"3"});
    QTest::mouseClick(panel->ui->pushButton_apply, Qt::LeftButton);
    QCOMPARE(model->shownMaterials, QList<int>{3});
    QCOMPARE(squareColours(), (QList<QColor>{background, all[1], background}));
}

void TestMaterials::changeAsksOldAndNewNumber()
{
    const QList<QColor> before = squareColours();
    QTest::mouseClick(panel->ui->pushButton_deselectAll, Qt::LeftButton);
    // Answers are queued before the click because the dialogs block inside it; they are consumed
    // in order, 3 for the old number and 5 for the new.
    DialogAnswerer answers;
    answers.input(3).input(5);
    QTest::mouseClick(panel->ui->pushButton_change, Qt::LeftButton);
    QVERIFY(answers.done());
    QCOMPARE(answers.titles, (QStringList{"Change Materil Number", "Change Materil Number"}));
    QCOMPARE(answers.texts,
             (QStringList{"Input old material number:", "Input new material number:"}));

    QListWidget *list = panel->ui->listWidget_material;
    // Renumbering 3 to 5 merges the middle square into material 5, so row 3 disappears and the
    // remaining rows stay selected.
    QCOMPARE(rowTexts(list), (QStringList{"1", "5"}));
    QCOMPARE(selectedTexts(list), (QStringList{"1", "5"}));
    QCOMPARE(quadMaterials(model), (QList<int>{1, 5, 5}));
    // The middle square now takes the colour of material 5.
    QCOMPARE(squareColours(), (QList<QColor>{before[0], before[2], before[2]}));
}

void TestMaterials::missingOldMaterialIsRefused()
{
    QTest::mouseClick(panel->ui->pushButton_deselectAll, Qt::LeftButton);
    DialogAnswerer answers;
    // Material 4 exists in no cell, so after both numbers an error box appears and is answered Ok;
    // nothing in the mesh or the list changes.
    answers.input(4).input(7).button(QMessageBox::Ok);
    QTest::mouseClick(panel->ui->pushButton_change, Qt::LeftButton);
    QVERIFY(answers.done());
    QCOMPARE(answers.titles.size(), 3);
    QCOMPARE(answers.titles.last(), QStringLiteral("Error"));
    QCOMPARE(answers.texts.last(), QStringLiteral("Old material does not exist in original model!"));
    QCOMPARE(quadMaterials(model), (QList<int>{1, 3, 5}));
    QCOMPARE(rowTexts(panel->ui->listWidget_material), (QStringList{"1", "3", "5"}));
}

void TestMaterials::cancelChangesNothing_data()
{
    QTest::addColumn<QStringList>("selected");
    // With no rows selected the change asks old then new number; with rows selected it asks only
    // the new number.
    QTest::addColumn<int>("answered"); // dialogs answered before the cancel
    // Row "old number" cancels the first dialog; "new number" answers 3 then cancels; "new number
    // for rows" has row 1 selected, so its only dialog is cancelled.
    QTest::newRow("old number") << QStringList() << 0;
    QTest::newRow("new number") << QStringList() << 1;
    QTest::newRow("new number for rows") << QStringList{"1"} << 0;
}

void TestMaterials::cancelChangesNothing()
{
    QFETCH(QStringList, selected);
    QFETCH(int, answered);
    QListWidget *list = panel->ui->listWidget_material;
    QTest::mouseClick(panel->ui->pushButton_deselectAll, Qt::LeftButton);
    ctrlClickRows(list, selected);
    DialogAnswerer answers;
    // Each queued 3 answers one dialog before the cancel, and the cancelled dialog also counts,
    // hence answered + 1 titles.
    for (int i = 0; i < answered; ++i)
        answers.input(3);
    answers.cancel();
    QTest::mouseClick(panel->ui->pushButton_change, Qt::LeftButton);
    QVERIFY(answers.done());
    QCOMPARE(answers.titles.size(), answered + 1);
    QCOMPARE(quadMaterials(model), (QList<int>{1, 3, 5}));
    QCOMPARE(rowTexts(list), (QStringList{"1", "3", "5"}));
    QCOMPARE(selectedTexts(list), selected);
}

void TestMaterials::changeRenumbersTheSelectedRows()
{
    QListWidget *list = panel->ui->listWidget_material;
    QTest::mouseClick(panel->ui->pushButton_deselectAll, Qt::LeftButton);
    // With rows selected there is no old-number question: every selected material, here 1 and 3,
    // becomes 7.
    ctrlClickRows(list, {"1", "3"});
    DialogAnswerer answers;
    answers.input(7);
    QTest::mouseClick(panel->ui->pushButton_change, Qt::LeftButton);
    QVERIFY(answers.done());
    QCOMPARE(answers.texts, QStringList{"Input new material number:"});
    QCOMPARE(quadMaterials(model), (QList<int>{7, 7, 5}));
    // The rows come out in ascending number order, 5 before 7, and stay selected.
    QCOMPARE(rowTexts(list), (QStringList{"5", "7"}));
    QCOMPARE(selectedTexts(list), (QStringList{"5", "7"}));
    const QList<QColor> after = squareColours();
    QCOMPARE(after[0], after[1]);
    QVERIFY(after[1] != after[2]);
}

void TestMaterials::otherFaceModesClosePanel()
{
    // Another face mode removes the panel, so the pointer in ui becomes null.
    win->ui.actionViewFacesNormal->trigger();
    QVERIFY(!win->ui.materialsControl);
    // Material colours were chosen, so the panel comes back with the model's interface.
    win->ui.actionViewFacesMaterial->trigger();
    QVERIFY(win->ui.materialsControl);
    // Since the model is still in material mode, updateInterface keeps the panel and refills the
    // same three rows.
    win->ui.glWidget->updateInterface();
    QVERIFY(win->ui.materialsControl);
    QCOMPARE(rowTexts(win->ui.materialsControl->ui->listWidget_material),
             (QStringList{"1", "3", "5"}));
}

// A model of two blocks: the materials list follows the zones shown in the zones panel.
void TestMaterials::zonesPanelRefreshesTheList()
{
    using namespace BlockFixtures;
    GLWidget *view = win->ui.glWidget;
    auto *m = new ModelClass;
    m->name = QStringLiteral("zoned");
    for (int z = 0; z < 2; ++z) {
        auto mesh = std::make_unique<MeshClass>();
        setVertices(*mesh, {0, 0, double(z), 1, 0, 0, 0, 1, 0});
        setCells(*mesh, 3, {0, 1, 2});
        // Zone 0 uses material 2 and zone 1 material 8, so the materials list can follow the zone
        // choice.
        setMaterials(*mesh, 3, {z == 0 ? 2 : 8});
        mesh->zoneNumber = z;
        m->meshes.push_back(std::move(mesh));
    }
    addBuiltModel(view, m);
    // On this model the material face mode opens both the zones panel and the materials panel.
    win->ui.actionViewFacesMaterial->trigger();
    ZonesControl *zones = win->ui.zonesControl;
    QVERIFY(zones && win->ui.materialsControl);
    QListWidget *materials = win->ui.materialsControl->ui->listWidget_material;
    QCOMPARE(rowTexts(materials), (QStringList{"2", "8"}));

    QListWidget *zoneList = zones->ui->listWidget_zones;
    // Deselect all, click the second zone's row and apply: only zone 1 stays shown, and both the
    // materials list and shownMaterials shrink to 8.
    QTest::mouseClick(zones->ui->pushButton_deselectAll, Qt::LeftButton);
    QTest::mouseClick(zoneList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      zoneList->visualItemRect(zoneList->item(1)).center());
    QTest::mouseClick(zones->ui->pushButton_apply, Qt::LeftButton);
    QCOMPARE(m->shownZones, QList<int>{1});
    QCOMPARE(rowTexts(materials), QStringList{"8"});
    QCOMPARE(m->shownMaterials, QList<int>{8});
}

// An in-place plane cut keeps the left square alone; taking it back lists every material again.
void TestMaterials::undoingPlaneCutListsEveryMaterial()
{
    IntersectControl *cut = win->ui.intersectControl;
    QVERIFY(cut);
    // The point is set directly, while the normal is typed and confirmed with Return so the panel
    // receives a finished edit and applies the cut.
    cut->ui->lineEdit_point->setText(QStringLiteral("-0.5;0;0"));
    QLineEdit *normal = cut->ui->lineEdit_normal;
    normal->selectAll();
    QTest::keyClicks(normal, QStringLiteral("-1;0;0"));
    QTest::keyClick(normal, Qt::Key_Return);
    // With the plane at x = -0.5 and its normal along -x, intersectionState becomes 2 and only
    // material 1 stays listed.
    QCOMPARE(model->intersectionState, 2);
    QVERIFY(win->ui.materialsControl);
    QCOMPARE(rowTexts(win->ui.materialsControl->ui->listWidget_material), QStringList{"1"});

    QVERIFY(win->ui.actionViewCubeIntersect->isChecked());
    // The cube-intersect action is checked while the cut is active; triggering it undoes the cut
    // and brings state 0.
    win->ui.actionViewCubeIntersect->trigger();
    QCOMPARE(model->intersectionState, 0);
    QVERIFY(win->ui.materialsControl);
    QListWidget *list = win->ui.materialsControl->ui->listWidget_material;
    QCOMPARE(rowTexts(list), (QStringList{"1", "3", "5"}));
    QCOMPARE(selectedTexts(list), (QStringList{"1", "3", "5"}));
    // Every square is drawn again, each in its own colour.
    const QList<QColor> colours = squareColours();
    QCOMPARE(colours.size(), 3);
    for (const QColor &c : colours)
        QVERIFY(c != background);
}

// A rubber band around the middle square and a new material number for it: the open panel
// lists the new number at once.
void TestMaterials::editedSelectionMaterialIsListed()
{
    GLWidget *view = win->ui.glWidget;
    win->ui.actionMassSelect->trigger();
    // The band corners at ±1.2 enclose the middle square, which spans -1..1.
    const QPoint from = screenPoint(view, model, -1.2, 1.2, 0);
    const QPoint to = screenPoint(view, model, 1.2, -1.2, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    // The press and release alone carry no drag, so a move event with the left button held is sent
    // between them.
    QMouseEvent move(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(win->ui.actionEditSelectMaterial->isEnabled());

    DialogAnswerer answers;
    answers.input(9);
    // The selection supplies the cells, so only the new-number dialog appears and the middle
    // square becomes 9.
    win->ui.actionEditSelectMaterial->trigger();
    QCOMPARE(answers.titles, QStringList{"Change Materil Number"});
    QCOMPARE(quadMaterials(model), (QList<int>{1, 9, 5}));
    QVERIFY(win->ui.materialsControl);
    // Material 9 is added to the list at once while 3 stays listed even though no cell uses it any
    // longer.
    QCOMPARE(rowTexts(win->ui.materialsControl->ui->listWidget_material),
             (QStringList{"1", "3", "5", "9"}));
}

QTEST_MAIN(TestMaterials)
#include "tst_materials.moc"
