/*
 * Exercises the primitives panel, which lists the cell types found in the current model's meshes
 * and, on Apply, sets each type's shown flag to match the selected rows. The fixtures build models
 * in memory and hand them to the view through addBuiltModel. The tests drive Select all, Deselect
 * all, control-clicks and Apply, then check the typeShown flags, painted pixels, translated row
 * names and whether the panel exists for the current model.
 */
#include "guifixture.h"

#include "panels/primitivescontrol.h"
#include "tests/support/blockfixtures.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

namespace {

using namespace BlockFixtures;

// A pixel painted in this colour means nothing of the model was drawn there.
const QColor background(83, 88, 112);

// A triangle on the left, a square in the middle and a cube on the right, with a point far
// below them and a segment far above, which make the model small enough in the view.
ModelClass *shapes()
{
    auto mesh = std::make_unique<MeshClass>();
    setVertices(*mesh, {-3, -1, 0, -2, -1, 0, -3, 1, 0,                        // triangle
                        -1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0,                // square
                        2, -1, -1, 3, -1, -1, 3, 1, -1, 2, 1, -1,              // cube, back
                        2, -1, 1, 3, -1, 1, 3, 1, 1, 2, 1, 1,                  // cube, front
                        0, -5, 0, 0, 5, 0, 1, 5, 0});                          // point, segment
    // Cell lists follow the vertex numbering above: 0 to 2 for the triangle, 3 to 6 for the square
    // and 7 to 14 for the cube.
    setCells(*mesh, 3, {0, 1, 2});
    setCells(*mesh, 4, {3, 4, 5, 6});
    setCells(*mesh, CELL_HEXAHEDRON, {7, 8, 9, 10, 11, 12, 13, 14});
    // Types 1 and 2 take the far point 15 and the segment 16 to 17; the panel shows no row for
    // them, which applyShowsOnlyListedTypes relies on.
    setCells(*mesh, 1, {15});
    setCells(*mesh, 2, {16, 17});
    auto *m = new ModelClass;
    m->name = QStringLiteral("shapes");
    m->meshes.push_back(std::move(mesh));
    return m;
}

// One cell of each volume type, apart along x.
ModelClass *volumes()
{
    auto mesh = std::make_unique<MeshClass>();
    QVector<double> xyz;
    // Vertex i sits at (i % 2, (i / 2) % 2, i / 4), the corners of a unit cube: i = 3 gives (1, 1,
    // 0) and i = 6 gives (0, 1, 1).
    for (int i = 0; i < 8; ++i)
        xyz << i % 2 << (i / 2) % 2 << i / 4;
    auto *m = new ModelClass;
    // The count and the flat array are set directly here, so they must agree: eight vertices,
    // twenty-four doubles.
    mesh->CountOfVertices = 8;
    mesh->vertices.assign(xyz.constData(), size_t(xyz.size()));
    setCells(*mesh, CELL_TETRAHEDRON, {0, 1, 2, 4});
    setCells(*mesh, CELL_PYRAMID, {0, 1, 3, 2, 4});
    setCells(*mesh, CELL_PRISM, {0, 1, 2, 4, 5, 6});
    // The order 0, 1, 3, 2 walks the bottom face around, since vertices 2 and 3 are swapped
    // against the face's perimeter order.
    setCells(*mesh, CELL_HEXAHEDRON, {0, 1, 3, 2, 4, 5, 7, 6});
    m->name = QStringLiteral("volumes");
    m->meshes.push_back(std::move(mesh));
    return m;
}

QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QList<int> shownTypes(const MeshClass &mesh)
{
    QList<int> types;
    for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
        if (mesh.typeShown[t])
            types << t;
    }
    return types;
}

} // namespace

class TestPrimitives : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void listsThePresentTypes();
    void applyShowsOnlyListedTypes();
    void deselectedTypeLeavesThePicture();
    void volumeRowsFollowTheLanguage_data();
    void volumeRowsFollowTheLanguage();
    void panelFollowsTheCurrentModel();
};

void TestPrimitives::listsThePresentTypes()
{
    auto win = showWindow();
    QVERIFY(win);
    addBuiltModel(win->ui.glWidget, shapes());
    PrimitivesControl *panel = win->ui.primitivesControl;
    QVERIFY(panel);
    // Docked hidden: the user shows it from the Panels menu.
    QVERIFY(!panel->isVisible());
    QVERIFY(win->ui.menuPanels->actions().contains(panel->toggleViewAction()));
    QVERIFY(!panel->toggleViewAction()->isChecked());
    panel->toggleViewAction()->trigger();
    QVERIFY(panel->isVisible());
    QCOMPARE(win->dockWidgetArea(panel), Qt::RightDockWidgetArea);

    QListWidget *list = panel->ui->listWidget_primitives;
    // Only the types present get rows, named by their number or by a word; all rows start
    // selected.
    QCOMPARE(rowTexts(list), (QStringList{"3", "4", "Hexahedron"}));
    QCOMPARE(list->selectedItems().size(), 3);
    QVERIFY(panel->ui->pushButton_apply->isEnabled());
    QTest::mouseClick(panel->ui->pushButton_deselectAll, Qt::LeftButton);
    // Apply is enabled only while at least one row is selected.
    QVERIFY(!panel->ui->pushButton_apply->isEnabled());
    QVERIFY(list->selectedItems().isEmpty());
    QTest::mouseClick(panel->ui->pushButton_selectAll, Qt::LeftButton);
    QVERIFY(panel->ui->pushButton_apply->isEnabled());
    QCOMPARE(list->selectedItems().size(), 3);
}

void TestPrimitives::applyShowsOnlyListedTypes()
{
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = shapes();
    addBuiltModel(win->ui.glWidget, m);
    const MeshClass &mesh = *m->meshes.front();
    QVERIFY(mesh.typeShown[1] && mesh.typeShown[2]);
    PrimitivesControl *panel = win->ui.primitivesControl;
    panel->show();
    QTest::mouseClick(panel->ui->pushButton_apply, Qt::LeftButton);
    // Points and segments have no row, so Apply switches them off.
    QCOMPARE(shownTypes(mesh), (QList<int>{3, 4, CELL_HEXAHEDRON}));
}

void TestPrimitives::deselectedTypeLeavesThePicture()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = shapes();
    addBuiltModel(view, m);
    PrimitivesControl *panel = win->ui.primitivesControl;
    panel->show();
    // The sample points lie inside the triangle, at the square's centre and on the cube's face at
    // z = 1, and each must first be inside the view and painted.
    const QPoint triangle = screenPoint(view, m, -2.7, -0.4, 0);
    const QPoint square = screenPoint(view, m, 0, 0, 0);
    const QPoint cube = screenPoint(view, m, 2.5, 0, 1);
    for (const QPoint &p : {triangle, square, cube}) {
        QVERIFY(view->rect().contains(p));
        QVERIFY(paintedPixel(view, p.x(), p.y()) != background);
    }

    QListWidget *list = panel->ui->listWidget_primitives;
    QListWidgetItem *quads = list->findItems("4", Qt::MatchExactly).value(0);
    QVERIFY(quads);
    // Control-click toggles only the row named 4, leaving the other two selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(quads).center());
    QVERIFY(!quads->isSelected());
    QTest::mouseClick(panel->ui->pushButton_apply, Qt::LeftButton);
    QCOMPARE(shownTypes(*m->meshes.front()), (QList<int>{3, CELL_HEXAHEDRON}));
    // Only the square's pixel returns to the background; the other two shapes stay drawn.
    QCOMPARE(paintedPixel(view, square.x(), square.y()), background);
    QVERIFY(paintedPixel(view, triangle.x(), triangle.y()) != background);
    QVERIFY(paintedPixel(view, cube.x(), cube.y()) != background);
}

void TestPrimitives::volumeRowsFollowTheLanguage_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("english") << false
                             << QStringList{"Piramid", "Triangle prism", "Tetrahedron", "Hexahedron"};
    QTest::newRow("russian") << true
                             << QStringList{"Пирамида", "Треугольная призма", "Тетраэдр", "Гексаэдр"};
}

void TestPrimitives::volumeRowsFollowTheLanguage()
{
    QFETCH(bool, russian);
    QFETCH(QStringList, rows);
    // The translator is installed before the window is shown so the panel's rows are built from
    // the translated texts.
    QTranslator catalogue;
    if (russian) {
        QVERIFY(catalogue.load(QStringLiteral(":/ru_translate")));
        QCoreApplication::installTranslator(&catalogue);
    }
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = volumes();
    addBuiltModel(win->ui.glWidget, m);
    PrimitivesControl *panel = win->ui.primitivesControl;
    panel->show();
    QListWidget *list = panel->ui->listWidget_primitives;
    QCOMPARE(rowTexts(list), rows);
    // Each translated row still stands for its own type.
    const int types[] = {CELL_PYRAMID, CELL_PRISM, CELL_TETRAHEDRON, CELL_HEXAHEDRON};
    for (int row = 0; row < 4; ++row) {
        // A plain click selects that row alone, so each Apply leaves exactly the type at the
        // matching index of types shown.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
        QTest::mouseClick(panel->ui->pushButton_apply, Qt::LeftButton);
        QCOMPARE(shownTypes(*m->meshes.front()), QList<int>{types[row]});
    }
    // Removed before the translator goes out of scope so later rows build their texts
    // untranslated.
    QCoreApplication::removeTranslator(&catalogue);
}

void TestPrimitives::panelFollowsTheCurrentModel()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    addBuiltModel(view, shapes());
    QVERIFY(win->ui.primitivesControl);
    addBuiltModel(view, volumes());
    PrimitivesControl *panel = win->ui.primitivesControl;
    QVERIFY(panel);
    // The current model is now the volumes one: four rows, a prism present and no type 3.
    QCOMPARE(panel->ui->listWidget_primitives->count(), 4);
    QVERIFY(panel->typePresent[CELL_PRISM] && !panel->typePresent[3]);
    // The scene has no cells of its own.
    view->modelList.setCurrent(0);
    view->updateInterface();
    // Model 0 has no cells, so the panel pointer is cleared rather than left with empty rows.
    QVERIFY(!win->ui.primitivesControl);
    view->modelList.setCurrent(1);
    view->updateInterface();
    QVERIFY(win->ui.primitivesControl);
    QCOMPARE(rowTexts(win->ui.primitivesControl->ui->listWidget_primitives),
             (QStringList{"3", "4", "Hexahedron"}));
    // A model of grids only has no mesh cells to choose.
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    auto *grid = new ModelClass;
    // makeGrid spans the unit cube with 2 x 2 x 2 points; a model of grids alone leaves the panel
    // gone as well.
    grid->grids.push_back(makeGrid(2, 2, 2, lo, hi));
    addBuiltModel(view, grid);
    QVERIFY(!win->ui.primitivesControl);
}

QTEST_MAIN(TestPrimitives)
#include "tst_primitives.moc"
