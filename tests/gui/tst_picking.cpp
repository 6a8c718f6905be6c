#include "guifixture.h"

#include "tests/support/blockfixtures.h"

#include <QAction>
#include <QStatusBar>

using namespace BlockFixtures;

namespace {

// `count` unit hexahedra in a row along x, from x = 0, without materials.
std::unique_ptr<MeshClass> hexahedronRow(int count)
{
    auto mesh = std::make_unique<MeshClass>();
    mesh->CountOfVertices = 4 * (count + 1);
    mesh->vertices.allocate(size_t(3 * mesh->CountOfVertices));
    // Vertex 4i + c: corner c of the square x = i (y, z in {0, 1}).
    for (int i = 0; i <= count; ++i) {
        const double yz[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int c = 0; c < 4; ++c) {
            double *p = mesh->vertices.data() + 3 * (4 * i + c);
            p[0] = i;
            p[1] = yz[c][0];
            p[2] = yz[c][1];
        }
    }
    mesh->cellVertices.allocate(CELL_TYPE_COUNT);
    mesh->cellVertices[CELL_HEXAHEDRON].allocate(size_t(8 * count));
    // Bottom face (z = 0) counter-clockwise, then the face above it.
    for (int i = 0; i < count; ++i) {
        const int a = 4 * i, b = 4 * (i + 1);
        const int ids[8] = {a, b, b + 1, a + 1, a + 3, b + 3, b + 2, a + 2};
        std::copy(ids, ids + 8, mesh->cellVertices[CELL_HEXAHEDRON].data() + 8 * i);
    }
    mesh->cellCount[CELL_HEXAHEDRON] = count;
    return mesh;
}

// One triangle with its first corner at `corner` and the others one unit off in x and y.
std::unique_ptr<MeshClass> triangleAt(double x, double y, double z)
{
    auto mesh = std::make_unique<MeshClass>();
    setVertices(*mesh, {x, y, z, x + 1, y, z, x, y + 1, z});
    setCells(*mesh, CELL_TRIANGLE, {0, 1, 2});
    return mesh;
}

int selectedCells(const MeshClass &mesh)
{
    int n = 0;
    if (!mesh.cellSelected)
        return 0;
    for (const auto &type : mesh.cellSelected)
        for (unsigned char c : type)
            n += c;
    return n;
}

} // namespace

class TestPicking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void hexahedronFace();
    void nearerPoint_data();
    void nearerPoint();
    void gridFace();
    void accumulatingPick();
    void emptySpaceKeepsPrevious();
    void hiddenZoneIsPicked();
    void elementInfo_data();
    void elementInfo();
    void modifiersAndMovement_data();
    void modifiersAndMovement();
};

// Ctrl-click on the front face of the sixth hexahedron; the status line names it.
void TestPicking::hexahedronFace()
{
    ModelWindow s = showModelWindow(modelOf({hexahedronRow(6).release()}));
    QVERIFY(s.win);
    auto &win = s.win;
    GLWidget *view = s.view;
    ModelClass *m = s.model;
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, screenPoint(m, 5.5, 0.5, 1));
    QCOMPARE(m->pickMode, 2);
    QCOMPARE(m->pickKind, 1);
    QCOMPARE(m->pickBlock, 0);
    QCOMPARE(m->pickedElementInfo(), QStringLiteral("; Hexahedron # 5"));
    QVERIFY(win->ui.statusbar->currentMessage().endsWith(QStringLiteral(" ; Hexahedron # 5")));
    QVERIFY(!win->ui.actionEditPoint->isEnabled());
}

void TestPicking::nearerPoint_data()
{
    QTest::addColumn<double>("firstZ");
    QTest::addColumn<double>("secondZ");
    QTest::addColumn<int>("block");
    QTest::newRow("second nearer") << 0.0 << 0.5 << 1;
    QTest::newRow("first nearer") << 0.5 << 0.0 << 0;
    QTest::newRow("equal depth: lower name") << 0.25 << 0.25 << 0;
}

// Two meshes whose first corners lie on one line of sight: the nearer is picked.
void TestPicking::nearerPoint()
{
    QFETCH(double, firstZ);
    QFETCH(double, secondZ);
    QFETCH(int, block);
    MeshClass *second = triangleAt(0, 0, secondZ).release();
    // Pulls the other corners of the second triangle away from the first one's.
    second->vertices[3] = -1;
    second->vertices[7] = -1;
    ModelWindow s = showModelWindow(modelOf({triangleAt(0, 0, firstZ).release(), second}));
    QVERIFY(s.win);
    auto &win = s.win;
    GLWidget *view = s.view;
    ModelClass *m = s.model;
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(m, 0, 0, 0));
    QCOMPARE(m->pickMode, 1);
    QCOMPARE(m->pickKind, 1);
    QCOMPARE(m->pickBlock, block);
    QCOMPARE(m->pickElement, 0);
    QCOMPARE(m->prevPickKind, -1);
    QVERIFY(win->ui.actionEditPoint->isEnabled());
    QVERIFY(win->ui.statusbar->currentMessage().contains(
        QStringLiteral("(Zone number=%1; Vertex number=0)").arg(block)));
}

// A grid of 3 x 2 x 2 cells seen from +z: the face under the cursor names its cell.
void TestPicking::gridFace()
{
    const double lo[3] = {0, 0, 0}, hi[3] = {3, 2, 2};
    auto *grid = new ModelClass;
    grid->grids.push_back(makeGrid(4, 3, 3, lo, hi));
    ModelWindow s = showModelWindow(grid);
    QVERIFY(s.win);
    GLWidget *view = s.view;
    ModelClass *m = s.model;
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, screenPoint(m, 2.5, 1.5, 2));
    QCOMPARE(m->pickKind, 2);
    QCOMPARE(m->pickMode, 2);
    QCOMPARE(m->pickedElementInfo(), QStringLiteral("; IJK=(2;1;1)"));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, screenPoint(m, 0.5, 0.5, 2));
    QCOMPARE(m->pickedElementInfo(), QStringLiteral("; IJK=(0;0;1)"));
}

// With selections accumulating, a Ctrl-click marks its cell in a new table, a right-button
// Ctrl-click unmarks it, and the pick itself is dropped.
void TestPicking::accumulatingPick()
{
    ModelWindow s = showModelWindow(modelOf({hexahedronRow(3).release()}));
    QVERIFY(s.win);
    auto &win = s.win;
    GLWidget *view = s.view;
    ModelClass *m = s.model;
    m->setMassSelect(true);
    MeshClass &mesh = *m->meshes[0];
    QVERIFY(!mesh.cellSelected);
    const QPoint face = screenPoint(m, 1.5, 0.5, 1);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, face);
    QVERIFY(mesh.cellSelected);
    QCOMPARE(mesh.cellSelected.size(), size_t(CELL_TYPE_COUNT));
    QCOMPARE(mesh.cellSelected[CELL_HEXAHEDRON].size(), size_t(3));
    QCOMPARE(selectedCells(mesh), 1);
    QCOMPARE(int(mesh.cellSelected[CELL_HEXAHEDRON][1]), 1);
    QCOMPARE(m->pickMode, -1);
    QCOMPARE(m->pickKind, -1);
    QVERIFY(mesh.selectedFaceVertexCount > 0);
    QVERIFY(win->ui.actionMassSelectClean->isEnabled());
    QVERIFY(win->ui.actionEditSelectMaterial->isEnabled());

    QTest::mouseClick(view, Qt::RightButton, Qt::ControlModifier, face);
    QCOMPARE(selectedCells(mesh), 0);
}

// A click on empty space clears the current pick and keeps the ruler's first end.
void TestPicking::emptySpaceKeepsPrevious()
{
    ModelWindow s = showModelWindow(modelOf({triangleAt(0, 0, 0).release()}));
    QVERIFY(s.win);
    auto &win = s.win;
    GLWidget *view = s.view;
    ModelClass *m = s.model;
    win->ui.actionRuler->trigger();
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(m, 0, 0, 0));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(m, 1, 0, 0));
    QCOMPARE(m->prevPickElement, 0);
    QCOMPARE(m->pickElement, 1);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    QCOMPARE(m->pickKind, -1);
    QCOMPARE(m->pickMode, -1);
    QCOMPARE(m->prevPickElement, 0);
    QCOMPARE(m->prevPickMode, 1);
}

// A block whose zone is not shown is not drawn, yet its faces can be picked.
void TestPicking::hiddenZoneIsPicked()
{
    MeshClass *second = triangleAt(3, 0, 0).release();
    second->zoneNumber = 1;
    ModelWindow s = showModelWindow(modelOf({triangleAt(0, 0, 0).release(), second}));
    QVERIFY(s.win);
    GLWidget *view = s.view;
    ModelClass *m = s.model;
    m->shownZones = QList<int>{0};
    QVERIFY(!m->isBlockShown(*m->meshes[1]));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, screenPoint(m, 3.25, 0.25, 0));
    QCOMPARE(m->pickKind, 1);
    QCOMPARE(m->pickBlock, 1);
    QCOMPARE(m->pickedElementInfo(), QStringLiteral("; Mesh #1; 3-gon # 0"));
}

void TestPicking::elementInfo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("twoMeshes");
    QTest::addColumn<bool>("materials");
    QTest::addColumn<bool>("cellFunction");
    QTest::addColumn<QString>("info");
    QTest::newRow("quadrilateral") << int(CELL_QUAD) << false << false << false
                                   << "; 4-gon # 1";
    QTest::newRow("tetrahedron, several meshes, material")
        << int(CELL_TETRAHEDRON) << true << true << false << "; Mesh #1; Tetrahedron # 1; Material # 3";
    QTest::newRow("pyramid") << int(CELL_PYRAMID) << false << false << false << "; Pyramid # 1";
    QTest::newRow("prism with its cell function")
        << int(CELL_PRISM) << false << false << true << "; Triangleprizm # 1; heat = 2.5";
    QTest::newRow("unknown volume type") << 107 << false << false << false << "; pt=107 pn=1";
}

// The readout of a picked drawn triangle, decoded through the mesh's triangle table.
void TestPicking::elementInfo()
{
    QFETCH(int, type);
    QFETCH(bool, twoMeshes);
    QFETCH(bool, materials);
    QFETCH(bool, cellFunction);
    ModelClass m;
    if (twoMeshes)
        m.meshes.push_back(std::make_unique<MeshClass>());
    auto mesh = std::make_unique<MeshClass>();
    mesh->cellCount[type] = 2;
    // Two triangles, both of cell 1.
    mesh->pickTable.allocate(4);
    const int table[4] = {type, 1, type, 1};
    std::copy(table, table + 4, mesh->pickTable.data());
    if (materials)
        setMaterials(*mesh, type, {0, 3});
    if (cellFunction) {
        mesh->cellFuncs.allocate(CELL_TYPE_COUNT);
        const double values[4] = {0, 9, 2.5, 9};
        mesh->cellFuncs[size_t(type)].assign(values, 4);
        m.cellFunctionNames = QStringList{"heat", "other"};
        m.functionLocation = 2;
        m.facesMode = 5;
    }
    m.meshes.push_back(std::move(mesh));
    m.pickKind = 1;
    m.pickBlock = twoMeshes ? 1 : 0;
    m.pickElement = 1;
    m.pickMode = 2;
    QTEST(m.pickedElementInfo(), "info");
    // A point pick, or a triangle past the table, has no cell to name.
    m.pickMode = 1;
    QCOMPARE(m.pickedElementInfo(), QString());
    m.pickMode = 2;
    m.pickElement = 2;
    QCOMPARE(m.pickedElementInfo(), twoMeshes ? QStringLiteral("; Mesh #1") : QString());
}

void TestPicking::modifiersAndMovement_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("drag");
    QTest::newRow("Ctrl and Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Alt") << int(Qt::AltModifier) << false;
    QTest::newRow("no key") << int(Qt::NoModifier) << false;
    QTest::newRow("Shift after a drag") << int(Qt::ShiftModifier) << true;
}

void TestPicking::modifiersAndMovement()
{
    QFETCH(int, modifiers);
    QFETCH(bool, drag);
    ModelWindow s = showModelWindow(modelOf({triangleAt(0, 0, 0).release()}));
    QVERIFY(s.win);
    GLWidget *view = s.view;
    ModelClass *m = s.model;
    const QPoint corner = screenPoint(m, 0, 0, 0);
    const auto keys = Qt::KeyboardModifiers(modifiers);
    QTest::mousePress(view, Qt::LeftButton, keys, corner + QPoint(drag ? 30 : 0, 0));
    if (drag) {
        QMouseEvent move(QEvent::MouseMove, corner, Qt::NoButton, Qt::LeftButton, keys);
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, keys, corner);
    QCOMPARE(m->pickMode, -1);
    QCOMPARE(m->pickKind, -1);
}

QTEST_MAIN(TestPicking)
#include "tst_picking.moc"
