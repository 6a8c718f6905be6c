#include "guifixture.h"

#include "panels/neighbourscontrol.h"
#include "panels/panelform.h"
#include "tests/support/blockfixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace BlockFixtures;

namespace {

// A strip of five unit squares in z = 0, two triangles each: bottom vertex s is (s, 0, 0),
// top vertex 6 + s is (s, 1, 0); triangle 2s is (s, s+1, 7+s), triangle 2s+1 is (s, 7+s, 6+s).
// Apart from it, two hexahedra in a row over x 0..2, y 2..3, z 0..1.
std::unique_ptr<MeshClass> stripAndBricks()
{
    auto mesh = std::make_unique<MeshClass>();
    QVector<double> xyz;
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= 5; ++s)
            xyz << s << row << 0;
    const double yz[4][2] = {{2, 0}, {3, 0}, {3, 1}, {2, 1}};
    for (int i = 0; i <= 2; ++i)
        for (const auto &c : yz)
            xyz << i << c[0] << c[1];
    mesh->CountOfVertices = xyz.size() / 3;
    mesh->vertices.assign(xyz.constData(), size_t(xyz.size()));
    setCells(*mesh, CELL_TRIANGLE,
             {0, 1, 7, 0, 7, 6, 1, 2, 8, 1, 8, 7, 2, 3, 9, 2, 9, 8,
              3, 4, 10, 3, 10, 9, 4, 5, 11, 4, 11, 10});
    setCells(*mesh, CELL_HEXAHEDRON,
             {12, 16, 17, 13, 15, 19, 18, 14, 16, 20, 21, 17, 19, 23, 22, 18});
    return mesh;
}

// The centre of a strip triangle.
QPointF centreOf(int triangle)
{
    const int s = triangle / 2;
    return triangle % 2 == 0 ? QPointF(s + 2.0 / 3, 1.0 / 3) : QPointF(s + 1.0 / 3, 2.0 / 3);
}

std::unique_ptr<GridClass> cube(int n, double lo)
{
    const double a[3] = {lo, lo, lo}, b[3] = {lo + 1, lo + 1, lo + 1};
    return makeGrid(n, n, n, a, b);
}

QList<int> selectedOf(const MeshClass &mesh, int type)
{
    QList<int> cells;
    if (!mesh.cellSelected || !mesh.cellSelected[size_t(type)])
        return cells;
    for (int c = 0; c < mesh.cellCount[type]; ++c) {
        if (mesh.cellSelected[size_t(type)][size_t(c)])
            cells << c;
    }
    return cells;
}

// Types a value into a spin box as a user does: everything selected, the digits, Return.
void typeInto(QSpinBox *box, int value, bool finish = true)
{
    box->setFocus();
    box->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(box, QString::number(value));
    if (finish)
        QTest::keyClick(box, Qt::Key_Return);
}

bool shown(const QWidget *w)
{
    return w->isVisibleTo(w->window());
}

} // namespace

class TestNeighbours : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void panelFollowsTheCurrentModel();
    void modeChoosesGroups_data();
    void modeChoosesGroups();
    void meshTypesAndCellNumbers();
    void ringAroundACell();
    void gridZoneLowersIndices();
    void levelWaitsForEditing_data();
    void levelWaitsForEditing();
    void vertexByNumberStaysInTheChosenBlock();
    void currentSelectionSeedsFromThePickOnce();
    void selectedVertexGrows();
    void emptyTypeListSelectsNothing();

private:
    // A window showing the model, with the neighbours panel opened from the Panels menu.
    NeighboursControl *open(Vistrel *win, ModelClass *m)
    {
        if (win->loadSettings(false) != 0)
            return nullptr;
        showModel(win->ui.glWidget, m);
        NeighboursControl *panel = win->ui.neighboursControl;
        if (!panel)
            return nullptr;
        panel->toggleViewAction()->trigger();
        if (!QTest::qWaitForWindowExposed(win))
            return nullptr;
        // The dock narrows the view: draw once more so that points map to the new place.
        QCoreApplication::processEvents();
        win->ui.glWidget->updateGL();
        return panel;
    }
    ModelClass *meshModel()
    {
        auto *m = new ModelClass;
        m->meshes.push_back(stripAndBricks());
        return m;
    }
    ModelClass *twoGrids()
    {
        auto *m = new ModelClass;
        m->grids.push_back(cube(10, 0));
        m->grids.push_back(cube(5, 2));
        return m;
    }
    QTemporaryDir home;
};

void TestNeighbours::initTestCase()
{
    initGuiTest();
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
}

// The panel is made hidden for a model and listed in the Panels menu; with the scene
// current it is gone.
void TestNeighbours::panelFollowsTheCurrentModel()
{
    auto win = showWindow();
    QVERIFY(win);
    showModel(win->ui.glWidget, meshModel());
    NeighboursControl *panel = win->ui.neighboursControl;
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    QVERIFY(win->ui.menuPanels->actions().contains(panel->toggleViewAction()));
    QCOMPARE(panel->windowTitle(), QStringLiteral("Cells neighbours"));
    QCOMPARE(win->dockWidgetArea(panel), Qt::LeftDockWidgetArea);
    QCOMPARE(panel->size(), PanelForm::scaled(QSize(160, 275)));
    QVERIFY(!shown(panel->ui->groupBox_Vertex));

    win->ui.glWidget->modelList.setCurrent(0);
    win->ui.glWidget->updateInterface();
    QVERIFY(!win->ui.neighboursControl);
    QVERIFY(!win->ui.menuPanels->actions().contains(panel->toggleViewAction()));
}

void TestNeighbours::modeChoosesGroups_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("cell");
    QTest::addColumn<bool>("vertex");
    QTest::addColumn<bool>("level");
    QTest::newRow("cell by number") << "rbCellByNum" << true << false << true;
    QTest::newRow("selected vertex") << "rbSelByCurrVert" << false << false << true;
    QTest::newRow("current selection") << "rbCurSel" << false << false << true;
    QTest::newRow("vertex by number") << "rbSelVertex" << false << true << false;
}

void TestNeighbours::modeChoosesGroups()
{
    QFETCH(QString, button);
    QFETCH(bool, cell);
    QFETCH(bool, vertex);
    QFETCH(bool, level);
    auto win = showWindow();
    QVERIFY(win);
    NeighboursControl *panel = open(win.get(), meshModel());
    QVERIFY(panel);
    // Start from another mode, so that every row toggles its button.
    QTest::mouseClick(button == "rbCurSel" ? panel->ui->rbSelVertex : panel->ui->rbCurSel,
                      Qt::LeftButton);
    auto *radio = panel->findChild<QRadioButton *>(button);
    QVERIFY(radio);
    QTest::mouseClick(radio, Qt::LeftButton);
    QVERIFY(radio->isChecked());
    QCOMPARE(shown(panel->ui->groupBox_3), cell);
    QCOMPARE(shown(panel->ui->groupBox_Vertex), vertex);
    QCOMPARE(shown(panel->ui->groupBoxLvl), level);
}

void TestNeighbours::meshTypesAndCellNumbers()
{
    auto win = showWindow();
    QVERIFY(win);
    NeighboursControl *panel = open(win.get(), meshModel());
    QVERIFY(panel);
    QComboBox *types = panel->ui->comboBox_type;
    QCOMPARE(types->count(), 2);
    QCOMPARE(types->itemText(0), QStringLiteral("3"));
    QCOMPARE(types->itemText(1), QStringLiteral("Hexahedron"));
    QCOMPARE(types->currentText(), QStringLiteral("3"));
    QCOMPARE(panel->ui->spinBox_j->maximum(), 9);
    QCOMPARE(panel->ui->label_j->text(), QStringLiteral("Cell num (10)"));
    QVERIFY(shown(types));
    QVERIFY(!shown(panel->ui->spinBox_i) && !shown(panel->ui->spinBox_k));
    // One mesh: no zone choice.
    QVERIFY(!shown(panel->ui->spinBox_zone));

    typeInto(panel->ui->spinBox_j, 7);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentText(), QStringLiteral("Hexahedron"));
    QCOMPARE(panel->ui->spinBox_j->maximum(), 1);
    QCOMPARE(panel->ui->spinBox_j->value(), 0);
    QCOMPARE(panel->ui->label_j->text(), QStringLiteral("Cell num (2)"));
    typeInto(panel->ui->spinBox_j, 5);
    QVERIFY(panel->ui->spinBox_j->value() <= 1);
}

// Level 2 with "Just selected level" around triangle 4 selects the cells that share a vertex
// with it, and not the triangle itself.
void TestNeighbours::ringAroundACell()
{
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = meshModel();
    NeighboursControl *panel = open(win.get(), m);
    QVERIFY(panel);
    GLWidget *view = win->ui.glWidget;
    const MeshClass &mesh = *m->meshes.front();
    auto pixel = [&](int triangle) {
        const QPointF c = centreOf(triangle);
        const QPoint p = screenPoint(m, c.x(), c.y(), 0);
        return paintedPixel(view, p.x(), p.y());
    };
    const int probes[] = {0, 4, 5, 6, 9};
    QMap<int, QColor> before;
    for (int t : probes)
        before[t] = pixel(t);

    typeInto(panel->ui->spinBox_level_num, 2);
    QTest::mouseClick(panel->ui->checkBox_one_level, Qt::LeftButton);
    QVERIFY(panel->ui->checkBox_one_level->isChecked());
    typeInto(panel->ui->spinBox_j, 4);
    QCOMPARE(selectedOf(mesh, CELL_TRIANGLE), (QList<int>{2, 5, 6, 7}));
    QVERIFY(selectedOf(mesh, CELL_HEXAHEDRON).isEmpty());
    QVERIFY(m->getMassSelect());

    QCOMPARE(pixel(4), before[4]);
    QCOMPARE(pixel(0), before[0]);
    QCOMPARE(pixel(9), before[9]);
    QVERIFY2(pixel(5) != before[5], qPrintable(pixel(5).name()));
    QVERIFY2(pixel(6) != before[6], qPrintable(pixel(6).name()));

    // Without "Just selected level" the seed stays in.
    QTest::mouseClick(panel->ui->checkBox_one_level, Qt::LeftButton);
    QCOMPARE(selectedOf(mesh, CELL_TRIANGLE), (QList<int>{2, 4, 5, 6, 7}));
    QVERIFY(pixel(4) != before[4]);
}

// Zone 1 of a 10³ and a 5³ grid lowers an I index of 7 to 3 and limits I, J, K to 0..3.
void TestNeighbours::gridZoneLowersIndices()
{
    auto win = showWindow();
    QVERIFY(win);
    NeighboursControl *panel = open(win.get(), twoGrids());
    QVERIFY(panel);
    Ui::NeighboursControl &ui = *panel->ui;
    QCOMPARE(ui.label_i->text(), QStringLiteral("I (0..8)"));
    QCOMPARE(ui.label_zone->text(), QStringLiteral("Zone (1)"));
    QVERIFY(shown(ui.spinBox_zone) && shown(ui.spinBox_i) && !shown(ui.comboBox_type));
    QCOMPARE(ui.spinBox_i->maximum(), 8);
    typeInto(ui.spinBox_i, 7);
    QCOMPARE(ui.spinBox_i->value(), 7);
    typeInto(ui.spinBox_zone, 1);
    QCOMPARE(ui.spinBox_zone->value(), 1);
    QCOMPARE(ui.spinBox_i->value(), 3);
    QCOMPARE(ui.spinBox_i->maximum(), 3);
    QCOMPARE(ui.spinBox_j->maximum(), 3);
    QCOMPARE(ui.spinBox_k->maximum(), 3);
}

void TestNeighbours::levelWaitsForEditing_data()
{
    QTest::addColumn<bool>("onFly");
    QTest::newRow("on editing finished") << false;
    QTest::newRow("on the fly") << true;
}

void TestNeighbours::levelWaitsForEditing()
{
    QFETCH(bool, onFly);
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = twoGrids();
    NeighboursControl *panel = open(win.get(), m);
    QVERIFY(panel);
    win->ui.glWidget->settings.neighOnFly = onFly;
    const GridClass &grid = *m->grids.front();
    QCOMPARE(grid.selectedFaceVertexCount, 0); // refilling the panel selects nothing
    QSpinBox *level = panel->ui->spinBox_level_num;
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Up);
    QCOMPARE(level->value(), 2);
    QCOMPARE(grid.selectedFaceVertexCount > 0, onFly);
    QTest::keyClick(level, Qt::Key_Return);
    // Around cell (0, 0, 0) with 2 levels: the box of vertices 0..2 on each axis.
    QCOMPARE(grid.selectedFaceVertexCount, 12 * (4 + 4 + 4));
}

// On a model with grids the number is a grid vertex number of the block chosen in the
// vertex zone, never at or past that block's vertex count; nothing gets selected.
void TestNeighbours::vertexByNumberStaysInTheChosenBlock()
{
    auto win = showWindow();
    QVERIFY(win);
    auto *m = new ModelClass;
    m->meshes.push_back(stripAndBricks());
    m->grids.push_back(cube(3, 4));
    const double lo[3] = {0, -2, 0}, hi[3] = {4, -2, 0};
    m->grids.push_back(makeGrid(5, 1, 1, lo, hi));
    NeighboursControl *panel = open(win.get(), m);
    QVERIFY(panel);
    Ui::NeighboursControl &ui = *panel->ui;
    QTest::mouseClick(ui.rbSelVertex, Qt::LeftButton);
    QVERIFY(shown(ui.groupBox_Vertex) && shown(ui.spinBox_zone_vert));
    QCOMPARE(ui.spinBox_VertNum->maximum(), 26);
    typeInto(ui.spinBox_VertNum, 20);
    QCOMPARE(m->pickKind, 2);
    QCOMPARE(m->pickBlock, 0);
    QCOMPARE(m->pickElement, 20);
    QCOMPARE(m->pickMode, 1);

    typeInto(ui.spinBox_zone_vert, 1);
    QCOMPARE(ui.spinBox_VertNum->maximum(), 4);
    QVERIFY(ui.spinBox_VertNum->value() <= 4);
    typeInto(ui.spinBox_VertNum, 9);
    QVERIFY(m->pickElement < 5);
    typeInto(ui.spinBox_VertNum, 4);
    QCOMPARE(m->pickBlock, 1);
    QCOMPARE(m->pickElement, 4);
    QCOMPARE(m->pickKind, 2);
    QVERIFY(!m->meshes.front()->cellSelected);
    for (const auto &grid : m->grids)
        QCOMPARE(grid->selectedFaceVertexCount, 0);
    // The picked vertex is drawn and "Selected vertex" grows around it, both reading only
    // inside the small block (the sanitizers stop a read past it).
    paintedPixel(win->ui.glWidget, 0, 0);
    QTest::mouseClick(ui.rbSelByCurrVert, Qt::LeftButton);
    QTest::keyClick(ui.spinBox_level_num, Qt::Key_Return);
    QCOMPARE(m->pickElement, 4);
}

// A Ctrl-picked triangle becomes the selection once; each further apply grows it.
void TestNeighbours::currentSelectionSeedsFromThePickOnce()
{
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = meshModel();
    NeighboursControl *panel = open(win.get(), m);
    QVERIFY(panel);
    GLWidget *view = win->ui.glWidget;
    const QPointF c = centreOf(4);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, screenPoint(m, c.x(), c.y(), 0));
    QCOMPARE(m->pickMode, 2);
    QCOMPARE(m->pickKind, 1);
    QTest::mouseClick(panel->ui->rbCurSel, Qt::LeftButton);
    QSpinBox *level = panel->ui->spinBox_level_num;
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Return);
    const MeshClass &mesh = *m->meshes.front();
    QCOMPARE(selectedOf(mesh, CELL_TRIANGLE), (QList<int>{2, 4, 5, 6, 7}));
    QVERIFY(m->getMassSelect());
    QTest::keyClick(level, Qt::Key_Return);
    QCOMPARE(selectedOf(mesh, CELL_TRIANGLE), (QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9}));
    QVERIFY(selectedOf(mesh, CELL_HEXAHEDRON).isEmpty());
}

// A Shift-picked vertex of the strip: one level selects the cells around it.
void TestNeighbours::selectedVertexGrows()
{
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = meshModel();
    NeighboursControl *panel = open(win.get(), m);
    QVERIFY(panel);
    GLWidget *view = win->ui.glWidget;
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(m, 3, 0, 0));
    QCOMPARE(m->pickMode, 1);
    QCOMPARE(m->pickElement, 3);
    QTest::mouseClick(panel->ui->rbSelByCurrVert, Qt::LeftButton);
    typeInto(panel->ui->spinBox_level_num, 1);
    // Vertex 3 = (3, 0, 0) is a corner of triangles 4, 6 and 7.
    QCOMPARE(selectedOf(*m->meshes.front(), CELL_TRIANGLE), (QList<int>{4, 6, 7}));
}

// A mesh of segments only lists no type, and "Cell by number" then selects nothing.
void TestNeighbours::emptyTypeListSelectsNothing()
{
    auto win = showWindow();
    QVERIFY(win);
    auto *m = new ModelClass;
    auto mesh = std::make_unique<MeshClass>();
    setVertices(*mesh, {0, 0, 0, 1, 0, 0, 1, 1, 0});
    setCells(*mesh, CELL_SEGMENT, {0, 1, 1, 2});
    m->meshes.push_back(std::move(mesh));
    NeighboursControl *panel = open(win.get(), m);
    QVERIFY(panel);
    QCOMPARE(panel->ui->comboBox_type->count(), 0);
    QCOMPARE(panel->ui->spinBox_j->maximum(), 0);
    typeInto(panel->ui->spinBox_j, 0);
    QTest::mouseClick(panel->ui->checkBox_one_level, Qt::LeftButton);
    QVERIFY(!m->meshes.front()->cellSelected);
    QVERIFY(!m->getMassSelect());
}

QTEST_MAIN(TestNeighbours)
#include "tst_neighbours.moc"
