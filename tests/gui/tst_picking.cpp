#include "guifixture.h"

#include "panels/ijkcontrol.h"
#include "tests/support/blockfixtures.h"

#include <QAction>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// The pick fields of a model and the status-line text they give.
struct PickRecord {
    int kind, block, element, mode, prevKind, prevBlock, prevElement, prevMode;
    QString info;
    bool operator==(const PickRecord &o) const
    {
        return kind == o.kind && block == o.block && element == o.element && mode == o.mode
            && prevKind == o.prevKind && prevBlock == o.prevBlock
            && prevElement == o.prevElement && prevMode == o.prevMode && info == o.info;
    }
};

PickRecord recordOf(const ModelClass &m)
{
    return {m.pickKind, m.pickBlock, m.pickElement, m.pickMode, m.prevPickKind,
            m.prevPickBlock, m.prevPickElement, m.prevPickMode, m.pickedElementInfo()};
}

void setRecord(ModelClass &m, const PickRecord &r)
{
    m.pickKind = r.kind;
    m.pickBlock = r.block;
    m.pickElement = r.element;
    m.pickMode = r.mode;
    m.prevPickKind = r.prevKind;
    m.prevPickBlock = r.prevBlock;
    m.prevPickElement = r.prevElement;
    m.prevPickMode = r.prevMode;
}

QString describe(const PickRecord &r)
{
    return QStringLiteral("kind %1 block %2 element %3 mode %4, previous %5 %6 %7 %8, \"%9\"")
        .arg(r.kind).arg(r.block).arg(r.element).arg(r.mode).arg(r.prevKind).arg(r.prevBlock)
        .arg(r.prevElement).arg(r.prevMode).arg(r.info);
}

// The pick as the selection pass makes it with every candidate of the model drawn under its
// name, from the record `before`, without the ruler: the reference the program's pick must
// equal. The candidates' arrays are those the program's pick prepared.
PickRecord fullSelectionPick(ModelClass &m, int x, int y, int mode, const int viewport[4],
                             const PickRecord &before)
{
    const auto count = [mode](const BasicClass &b) {
        return mode == 1 ? b.viewPointCount : b.triangleVertexCount / 3;
    };
    std::vector<GLuint> buffer(65025);
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLint port[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    const double region = mode == 1 ? 15 : 1;
    gluPickMatrix(x, viewport[3] - y, region, region, port);
    const int w = viewport[2], h = viewport[3];
    const float ex = w < h ? 1.0f : float(w) / float(h), ey = w < h ? float(h) / float(w) : 1.0f;
    glOrtho(-ex, ex, -ey, ey, -float(m.orthoExtent), float(m.orthoExtent));
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m.transform->matrix);
    GLuint name = 1;
    m.forEachBlock([&](BasicClass &b) {
        // Corners a mesh let go after compiling are made for this pass alone, and let go
        // again.
        const bool kept = bool(b.triangleVertices);
        if (mode == 2)
            b.restoreTriangleVertices();
        const auto release = qScopeGuard([&] {
            if (!kept)
                b.releaseCompiledRenderData();
        });
        for (int n = 0; n < count(b); ++n) {
            glLoadName(name++);
            if (mode == 1) {
                const double *p = b.viewPoints.data() + 3 * size_t(n);
                glBegin(GL_POINTS);
                glVertex3f(float(p[0]), float(p[1]), float(p[2]));
            } else {
                const float *t = b.triangleVertices.data() + 9 * size_t(n);
                glBegin(GL_TRIANGLES);
                glVertex3fv(t);
                glVertex3fv(t + 3);
                glVertex3fv(t + 6);
            }
            glEnd();
        }
    });
    const int hits = glRenderMode(GL_RENDER);
    PickRecord r = before;
    if (hits <= 0) {
        r.kind = r.block = r.element = r.mode = -1;
    } else {
        GLuint chosen = buffer[3], depth = buffer[1];
        for (int i = 1; i < hits; ++i)
            if (buffer[4 * size_t(i) + 1] < depth) {
                depth = buffer[4 * size_t(i) + 1];
                chosen = buffer[4 * size_t(i) + 3];
            }
        std::vector<BasicClass *> blocks;
        m.forEachBlock([&](BasicClass &b) { blocks.push_back(&b); });
        r.prevKind = r.prevBlock = r.prevElement = r.prevMode = -1;
        r.mode = -1;
        long long first = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const int n = count(*blocks[i]);
            if (chosen <= first + n) {
                const bool grid = i >= m.meshes.size();
                const int element = int(chosen - first - 1);
                r.kind = grid ? 2 : 1;
                r.block = int(grid ? i - m.meshes.size() : i);
                r.element = mode == 1 ? blocks[i]->viewPointIds[size_t(element)] : element;
                r.mode = mode;
                break;
            }
            first += n;
        }
    }
    const PickRecord kept = recordOf(m);
    setRecord(m, r);
    r.info = m.pickedElementInfo();
    setRecord(m, kept);
    return r;
}

// The mesh of every cell type: a triangle, a quadrilateral, a pentagon, a tetrahedron, a
// pyramid, a prism and a hexahedron side by side at different depths, with materials.
std::unique_ptr<MeshClass> everyCellType()
{
    auto mesh = std::make_unique<MeshClass>();
    std::vector<double> xyz;
    const auto add = [&](double x, double y, double z) {
        xyz.insert(xyz.end(), {x, y, z});
        return int(xyz.size() / 3 - 1);
    };
    std::vector<int> cells[CELL_TYPE_COUNT];
    const auto polygon = [&](int type, double x0, double z, int corners) {
        for (int c = 0; c < corners; ++c)
            cells[type].push_back(add(x0 + 0.5 + 0.5 * std::cos(2 * M_PI * c / corners),
                                      0.5 + 0.5 * std::sin(2 * M_PI * c / corners), z));
    };
    polygon(CELL_TRIANGLE, 0, 0, 3);
    polygon(CELL_QUAD, 1.2, 0.3, 4);
    polygon(5, 2.4, -0.2, 5);
    const auto box = [&](int type, double x0, double z0, std::initializer_list<int> corners) {
        // The corners of a unit box numbered bottom 0-3 counter-clockwise, top 4-7.
        const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (int c : corners)
            cells[type].push_back(add(x0 + p[c][0], p[c][1] - 1.5, z0 + p[c][2]));
    };
    box(CELL_TETRAHEDRON, 0, 0, {0, 1, 3, 4});
    box(CELL_PYRAMID, 1.2, -0.5, {0, 1, 2, 3, 6});
    box(CELL_PRISM, 2.4, 0.2, {0, 1, 3, 4, 5, 7});
    box(CELL_HEXAHEDRON, 3.6, -0.3, {0, 1, 2, 3, 4, 5, 6, 7});
    mesh->CountOfVertices = int(xyz.size() / 3);
    mesh->vertices.assign(xyz.data(), xyz.size());
    mesh->cellVertices.allocate(CELL_TYPE_COUNT);
    mesh->cellMaterials.allocate(CELL_TYPE_COUNT);
    for (int type = 0; type < CELL_TYPE_COUNT; ++type) {
        if (cells[type].empty())
            continue;
        mesh->cellVertices[type].assign(cells[type].data(), cells[type].size());
        mesh->cellCount[type] = int(cells[type].size()) / nodesOf(type);
        mesh->cellMaterials[type].allocate(size_t(mesh->cellCount[type]));
        mesh->cellMaterials[type][0] = type;
    }
    return mesh;
}

// `count` triangles crowded into a square of side `side` at the origin, each with corners of
// its own.
std::unique_ptr<MeshClass> crowd(int count, double side)
{
    auto mesh = std::make_unique<MeshClass>();
    mesh->CountOfVertices = 3 * count;
    mesh->vertices.allocate(size_t(9) * count);
    mesh->cellVertices.allocate(CELL_TYPE_COUNT);
    mesh->cellVertices[CELL_TRIANGLE].allocate(size_t(3) * count);
    for (int v = 0; v < 3 * count; ++v) {
        double *p = mesh->vertices.data() + 3 * size_t(v);
        p[0] = side * ((v * 7919) % 1000) / 1000.0;
        p[1] = side * ((v * 104729) % 997) / 997.0;
        p[2] = side * ((v * 31) % 101) / 101.0;
        mesh->cellVertices[CELL_TRIANGLE][size_t(v)] = v;
    }
    mesh->cellCount[CELL_TRIANGLE] = count;
    return mesh;
}

// Where the picks of a table row are made: over the view in steps, and around the given
// model points, on them and at the edge of the point pick's region.
QVector<QPoint> pickPlaces(const ModelClass &m, const std::vector<std::array<double, 3>> &aims,
                           int step)
{
    QVector<QPoint> places;
    for (int y = step / 2; y < m.viewport[3]; y += step)
        for (int x = step / 2; x < m.viewport[2]; x += step)
            places.push_back(QPoint(x, y));
    const QPoint offsets[] = {{0, 0}, {7, 0}, {-8, 0}, {0, 7}, {1, 1}};
    for (const auto &a : aims)
        for (const QPoint &o : offsets)
            places.push_back(screenPoint(&m, a[0], a[1], a[2]) + o);
    return places;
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
    void pointPicksAsFullSelection_data();
    void pointPicksAsFullSelection();
    void cellPicksAsFullSelection_data();
    void cellPicksAsFullSelection();

private:
    void compareWithFullSelection(int mode);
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

namespace {

// The scenes and states of the table, for one pick mode.
void fullSelectionRows(int mode)
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("state");
    const auto row = [&](const char *scene, const char *state) {
        QTest::addRow("%s, %s", scene, state) << scene << state;
    };
    row("cell types", "plain");
    row("cell types", "turned");
    row("cell types", "points and edges shown");
    row("cell types", "wide points and outlines");
    row("cell types", mode == 1 ? "shallow depth range" : "culled faces");
    if (mode == 2)
        row("cell types", "shallow depth range");
    row("grid slices", "turned");
    // Faces drawn from vertex buffers, as a big block's are: an element pick reads the
    // corners from the buffer.
    row("cell types", "faces in vertex buffers");
    row("far from the origin", "turned");
    row("crowd over the buffer", "plain");
    row("crowd within the buffer", "plain");
}

} // namespace

void TestPicking::pointPicksAsFullSelection_data() { fullSelectionRows(1); }
void TestPicking::pointPicksAsFullSelection() { compareWithFullSelection(1); }
void TestPicking::cellPicksAsFullSelection_data() { fullSelectionRows(2); }
void TestPicking::cellPicksAsFullSelection() { compareWithFullSelection(2); }

// Picks all over the view, on the model's vertices and at the edge of the point pick's
// region give the same pick record and status text as the selection pass with every
// candidate drawn: meshes of every cell type (a second one shifted on the first one's
// planes, a third one an exact copy in a hidden zone, so depths tie), a grid's IJK slices,
// shown points and edges, wide points and outlined faces, culled faces, a depth range that
// cuts the model, coordinates far from the origin, and crowds of points too many and just
// few enough for the selection buffer.
void TestPicking::compareWithFullSelection(int mode)
{
    QFETCH(QString, scene);
    QFETCH(QString, state);
    const bool buffered = state == QLatin1String("faces in vertex buffers");
    const auto restore = qScopeGuard([corners = BasicClass::faceBufferCorners] {
        BasicClass::faceBufferCorners = corners;
    });
    if (buffered)
        BasicClass::faceBufferCorners = 3;
    ModelWindow s;
    QTemporaryDir dir;
    if (scene == QLatin1String("grid slices")) {
        QVERIFY(dir.isValid());
        s.win = showWindowWithFile(dir.path(), QStringLiteral("picks-grid.vtk"),
                                   gridWithFunctionFile());
        QVERIFY(s.win);
        s.view = s.win->ui.glWidget;
        s.model = s.view->modelList.current();
        QVERIFY(s.model && s.model->grids.size() == 1);
        s.win->ui.actionViewFacesFunction->trigger();
        const int whole = s.model->grids[0]->triangleVertexCount;
        QVERIFY(s.win->ui.ijkControl);
        s.win->ui.ijkControl->ui->set_i->setValue(1);
        s.win->ui.ijkControl->ui->set_k->setValue(1);
        QVERIFY(s.model->planeI == 1 && s.model->planeK == 1);
        QVERIFY(s.model->grids[0]->triangleVertexCount != whole);
    } else if (scene.startsWith(QLatin1String("crowd"))) {
        const int count = scene.contains(QLatin1String("over")) ? 6000 : 4000;
        s = showModelWindow(modelOf({everyCellType().release(), crowd(count, 1e-3).release()}));
    } else {
        auto shifted = everyCellType(), copy = everyCellType(), first = everyCellType();
        for (int v = 0; v < shifted->CountOfVertices; ++v)
            shifted->vertices[3 * size_t(v)] += 0.5;
        copy->zoneNumber = 1;
        if (scene == QLatin1String("far from the origin"))
            for (auto *mesh : {first.get(), shifted.get(), copy.get()})
                for (int v = 0; v < mesh->CountOfVertices; ++v) {
                    mesh->vertices[3 * size_t(v)] += 1e5;
                    mesh->vertices[3 * size_t(v) + 1] -= 2e5;
                }
        s = showModelWindow(modelOf({first.release(), shifted.release(), copy.release()}));
        QVERIFY(s.model);
        s.model->shownZones = QList<int>{0};
    }
    QVERIFY(s.win);
    GLWidget *view = s.view;
    ModelClass &m = *s.model;
    if (buffered)
        QVERIFY(std::any_of(m.meshes.begin(), m.meshes.end(),
                            [](const auto &mesh) { return mesh->faceBuffer.name != 0; }));
    if (state != QLatin1String("plain")) {
        m.transform->rotateX(0.6f);
        m.transform->rotateY(0.9f);
    }
    if (state == QLatin1String("points and edges shown")) {
        m.setViewPoint(true);
        m.setViewEdges(1);
        m.buildDisplayLists();
    }
    view->updateGL();
    view->makeCurrent();
    if (state == QLatin1String("wide points and outlines")) {
        glPointSize(9);
        glLineWidth(5);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    } else if (state == QLatin1String("culled faces")) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else if (state == QLatin1String("shallow depth range")) {
        m.orthoExtent *= 0.15;
    }

    // Aimed at the first vertices of each block; a crowd, whose every pick draws thousands of
    // candidates in the full pass, only at a few places.
    const bool crowded = scene.startsWith(QLatin1String("crowd"));
    std::vector<std::array<double, 3>> aims;
    m.forEachBlock([&](BasicClass &b) {
        for (int v = 0; v < b.CountOfVertices && v < (crowded ? 3 : 10); ++v)
            aims.push_back({b.vertices[3 * size_t(v)], b.vertices[3 * size_t(v) + 1],
                            b.vertices[3 * size_t(v) + 2]});
    });
    const QVector<QPoint> places = pickPlaces(m, aims, crowded ? 160 : 48);
    int hits = 0;
    for (const QPoint &at : places) {
        const PickRecord before = recordOf(m);
        m.pickElements(at.x(), at.y(), mode, view->viewport, false, false);
        const PickRecord got = recordOf(m);
        const PickRecord expected = fullSelectionPick(m, at.x(), at.y(), mode, view->viewport, before);
        if (!(got == expected))
            QFAIL(qPrintable(QStringLiteral("at (%1, %2): %3, the full pass gives %4")
                                 .arg(at.x()).arg(at.y()).arg(describe(got), describe(expected))));
        hits += got.kind > 0;
        // The buffers were read in place: no mesh made its corners again.
        if (buffered && mode == 2)
            for (const auto &mesh : m.meshes)
                QVERIFY(mesh->faceBuffer.name == 0 || !mesh->triangleVertices);
    }
    // The table is only as good as its hits.
    QVERIFY2(hits >= places.size() / 20, qPrintable(QString::number(hits)));
    if (scene == QLatin1String("crowd over the buffer") && mode == 1) {
        // More points in the region than the buffer holds: no hit at all.
        const QPoint at = screenPoint(&m, 5e-4, 5e-4, 5e-4);
        m.pickElements(at.x(), at.y(), mode, view->viewport, false, false);
        QCOMPARE(m.pickKind, -1);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
}

QTEST_MAIN(TestPicking)
#include "tst_picking.moc"
