/*
 * Builds small meshes of typed cells with the helpers below, runs MeshClass's view building
 * (buildView, or its steps: visible faces, face buffers, pick table, view points), and checks
 * counts, arrays and their order against values the tests work out themselves. Faces are records
 * of corners followed by material, type and cell. Triangles, normals, edge lines and view points
 * are filled lazily, so several tests call the restore and build steps in a set order. Allocation
 * failures are forced through TestSupport and reset right after. OpenGL drawing tests are skipped
 * when no context can be made current.
 */
#include "model/meshclass.h"
#include "model/utils.h"
#include "model/volumefaces.h"
#include "tests/render/glfeedback.h"
#include "tests/support/failingallocation.h"
#include "tests/support/testsupport.h"

#include <QScopeGuard>
#include <QtTest>

#include <climits>
#include <limits>
#include <map>
#include <vector>

namespace {

// Meshes that build() makes; the data columns carry them as int, and the tests cast them back with
// Fixture(fixture).
enum Fixture {
    TwoTets,
    TwoTetsTwoMaterials,
    Hexahedron,
    HexWithPyramid,
    Pyramid,
    Prism,
    Pentagon,
    Hexagon,
    Segments,
    Polygon100,
    Roof,
};

// The count is xyz.size() / 3, rounded down, so xyz holds x, y, z triples. QVERIFY inside a helper
// returns only from the helper: the failure is recorded and the caller goes on.
void setVertices(MeshClass &m, const std::vector<double> &xyz)
{
    m.CountOfVertices = int(xyz.size() / 3);
    QVERIFY(m.vertices.assign(xyz.data(), xyz.size()));
}

// Stores the corners of all cells of one type. For polygons the type passed is the corner count
// itself (3, 4, 5, 6, 100). Materials are stored only when given, so meshes built without them
// leave cellMaterials unset.
void addCells(MeshClass &m, int type, const std::vector<int> &corners,
              const std::vector<int> &materials = {})
{
    // The per-type table is allocated once, on the first call, and later calls fill other slots of
    // it.
    if (!m.cellVertices)
        QVERIFY(m.cellVertices.allocate(CELL_TYPE_COUNT));
    QVERIFY(m.cellVertices[type].assign(corners.data(), corners.size()));
    // Integer division: corners that do not fill a whole cell are not counted.
    m.cellCount[type] = int(corners.size()) / nodesOf(type);
    if (!materials.empty()) {
        if (!m.cellMaterials)
            QVERIFY(m.cellMaterials.allocate(CELL_TYPE_COUNT));
        QVERIFY(m.cellMaterials[type].assign(materials.data(), materials.size()));
    }
}

// Vertices of the unit cube, bottom then top, counter-clockwise.
const std::vector<double> cube = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                                  0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};

// Vertex v of a polygon at (v, v * v, 0), so that coordinates tell the corners apart.
std::vector<double> polygonVertices(int n)
{
    // Corner v at (v, v*v, 0): for n = 5 x runs 0..4 and y is 0, 1, 4, 9, 16, all in the plane z =
    // 0. pentagonFan reads the corner back from x.
    std::vector<double> xyz;
    for (int v = 0; v < n; ++v)
        xyz.insert(xyz.end(), {double(v), double(v * v), 0.0});
    return xyz;
}

std::vector<int> firstIndices(int n)
{
    // The indices 0..n-1, so a single cell uses every vertex in order.
    std::vector<int> c(n);
    for (int i = 0; i < n; ++i)
        c[i] = i;
    return c;
}

void build(MeshClass &m, Fixture fixture)
{
    // Each case sets the vertices first and then the cells that index them.
    switch (fixture) {
    case TwoTets:
    case TwoTetsTwoMaterials:
        // Two tetrahedra on either side of the face (0, 1, 2).
        setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1});
        // Vertex 3 lies above the shared face and vertex 4 below it. In the two-material fixture
        // cell 0 gets material 0 and cell 1 material 1.
        addCells(m, CELL_TETRAHEDRON, {0, 1, 2, 3, 0, 1, 2, 4},
                 fixture == TwoTets ? std::vector<int>{} : std::vector<int>{0, 1});
        break;
    case Hexahedron:
        setVertices(m, cube);
        addCells(m, CELL_HEXAHEDRON, firstIndices(8));
        break;
    // Braces scope the local copy of the cube.
    case HexWithPyramid: {
        // A pyramid standing on the top face of the cube.
        std::vector<double> xyz = cube;
        // The apex becomes vertex 8 at height 2, above the top face 4..7 at z = 1, so the
        // hexahedron and the pyramid share that face.
        xyz.insert(xyz.end(), {0.5, 0.5, 2});
        setVertices(m, xyz);
        addCells(m, CELL_HEXAHEDRON, firstIndices(8));
        addCells(m, CELL_PYRAMID, {4, 5, 6, 7, 8});
        break;
    }
    case Pyramid:
        setVertices(m, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5, 0.5, 1});
        addCells(m, CELL_PYRAMID, firstIndices(5));
        break;
    case Prism:
        setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1});
        addCells(m, CELL_PRISM, firstIndices(6));
        break;
    case Pentagon:
    case Hexagon:
    case Polygon100: {
        // One polygon cell whose type is its corner count.
        const int n = fixture == Pentagon ? 5 : fixture == Hexagon ? 6 : 100;
        setVertices(m, polygonVertices(n));
        addCells(m, n, firstIndices(n));
        break;
    }
    case Segments:
        setVertices(m, {0, 0, 0, 1, 0, 0, 1, 1, 0});
        // Two segments, 0-1 and 1-2, meeting at vertex 1.
        addCells(m, CELL_SEGMENT, {0, 1, 1, 2});
        break;
    case Roof:
        // Two triangles folded along the edge (0, 1): normals +z and +y.
        setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
        addCells(m, CELL_TRIANGLE, {0, 1, 2, 0, 3, 1});
        break;
    }
}

// The number of the mesh vertex at a triangle vertex's coordinates.
int vertexAt(const MeshClass &m, const float *p)
{
    // Linear search comparing the float-cast mesh coordinates with the float triangle coordinates;
    // returns the lowest vertex whose coordinates match, or -1.
    for (int v = 0; v < m.CountOfVertices; ++v)
        if (float(m.vertices[3 * v]) == p[0] && float(m.vertices[3 * v + 1]) == p[1]
            && float(m.vertices[3 * v + 2]) == p[2])
            return v;
    return -1;
}

// Marks every cell of the type as selected, one byte per cell.
void selectAll(MeshClass &m, int type)
{
    if (!m.cellSelected)
        QVERIFY(m.cellSelected.allocate(CELL_TYPE_COUNT));
    QVERIFY(m.cellSelected[type].allocate(size_t(m.cellCount[type])));
    std::fill(m.cellSelected[type].begin(), m.cellSelected[type].end(), 1);
}

// A block of nx x ny x nz hexahedra of three materials, every fifth cell split off as a
// tetrahedron of its corners, every seventh filtered out.
void buildCellBlock(MeshClass &m, int nx, int ny, int nz)
{
    // ni and nj are vertex counts per row and per layer. Every coordinate is zero because only the
    // corner indices take part in the face comparisons.
    const int ni = nx + 1, nj = ny + 1;
    setVertices(m, std::vector<double>(3 * size_t(ni * nj * (nz + 1)), 0.0));
    std::vector<int> hexes, tets, hexMaterials, tetMaterials;
    std::vector<unsigned char> hexShown, tetShown;
    int cell = 0;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i, ++cell) {
                // v is corner (i, j, k); up steps j by one and far steps k by one. For nx = 32, ny
                // = 30: ni = 33, nj = 31, far = 1023.
                const int v = i + ni * (j + nj * k), up = ni, far = ni * nj;
                const std::vector<int> h = {v, v + 1, v + 1 + up, v + up,
                                            v + far, v + 1 + far, v + 1 + up + far, v + up + far};
                // A split cell keeps the first four of the hexahedron's eight corners. cell 0 is
                // both split and filtered out, since 0 % 5 and 0 % 7 are both zero.
                const bool tet = cell % 5 == 0;
                (tet ? tets : hexes).insert((tet ? tets : hexes).end(), h.begin(),
                                            h.begin() + (tet ? 4 : 8));
                (tet ? tetMaterials : hexMaterials).push_back(cell % 3);
                (tet ? tetShown : hexShown).push_back(cell % 7 != 0);
            }
    // The filter arrays are pushed in the same per-type order as the cells, so entry c belongs to
    // cell c of its type.
    addCells(m, CELL_HEXAHEDRON, hexes, hexMaterials);
    addCells(m, CELL_TETRAHEDRON, tets, tetMaterials);
    QVERIFY(m.cellFilter.allocate(CELL_TYPE_COUNT));
    m.cellFilter[CELL_HEXAHEDRON].assign(hexShown.data(), hexShown.size());
    m.cellFilter[CELL_TETRAHEDRON].assign(tetShown.data(), tetShown.size());
}

// The visible faces as their definition gives them: the faces of the shown volume cells as
// records of corners, material, type and cell, in the order of the cells; of equal faces
// (corners in any order, material) the first when shared ones are kept, otherwise only
// those met once; in the order of their ascending corners and material.
std::vector<std::vector<int>> referenceVisibleFaces(const MeshClass &m, int corners,
                                                    bool keepShared)
{
    // Key: sorted corners plus material; value: times met and the first record. std::map iterates
    // keys in ascending order, which gives the expected order of the result.
    std::map<std::vector<int>, std::pair<int, std::vector<int>>> faces;
    for (const VolumeShape &shape : volumeShapes)
        for (int c = 0; c < m.cellCount[shape.type]; ++c) {
            // Filtered-out cells add no faces, so a face next to one counts once and stays
            // visible.
            if (!m.cellFilter[shape.type][c])
                continue;
            const int *h = m.cellVertices[shape.type].data() + size_t(c) * nodesOf(shape.type);
            // corners picks the shape's triangular faces (3) or its quadrilaterals (4).
            const int count = corners == 3 ? shape.triangleCount : shape.quadCount;
            for (int f = 0; f < count; ++f) {
                std::vector<int> record;
                for (int n = 0; n < corners; ++n)
                    record.push_back(h[corners == 3 ? shape.triangles[f][n] : shape.quads[f][n]]);
                std::vector<int> key = record;
                std::sort(key.begin(), key.end());
                // The material belongs to the key, so a face between cells of two materials counts
                // as two faces and both are kept.
                key.push_back(m.cellMaterials[shape.type][c]);
                // Record layout: corners in the shape's order, then material, type and cell index:
                // corners + 3 ints, the stride of faceList.
                record.insert(record.end(), {m.cellMaterials[shape.type][c], shape.type, c});
                auto &entry = faces[key];
                // Every meeting counts, but only the first stores its record.
                if (entry.first++ == 0)
                    entry.second = record;
            }
        }
    std::vector<std::vector<int>> kept;
    // Without keepShared only keys met exactly once remain, which drops faces shared by two shown
    // cells of one material.
    for (const auto &entry : faces)
        if (keepShared || entry.second.first == 1)
            kept.push_back(entry.second.second);
    return kept;
}

} // namespace

// Lets QList<int> be used as a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<int>)

class TestMeshRender : public QObject
{
    Q_OBJECT
private slots:
    void counts_data()
    {
        // An empty materials list shows every material; {7} matches no cell, so nothing is shown.
        QTest::addColumn<int>("fixture");
        QTest::addColumn<bool>("innerEdges");
        QTest::addColumn<QList<int>>("materials");
        QTest::addColumn<int>("triangleVertices");
        QTest::addColumn<int>("edgePoints");
        QTest::addColumn<int>("viewPoints");
        const QList<int> all;
        // Two tetrahedra have 8 faces; the shared one is hidden, leaving 6 triangles (18
        // vertices). With inner edges it is drawn once (7 triangles, 21). The 9 distinct edges
        // give 18 points.
        QTest::newRow("two tetrahedra") << int(TwoTets) << false << all << 18 << 18 << 5;
        QTest::newRow("two tetrahedra, inner edges") << int(TwoTets) << true << all << 21 << 18 << 5;
        // With different materials the shared face is kept on both sides: 8 triangles, 24
        // vertices; one material shown gives one tetrahedron's 4 triangles.
        QTest::newRow("two materials") << int(TwoTetsTwoMaterials) << false << all << 24 << 18 << 5;
        QTest::newRow("one material shown")
            << int(TwoTetsTwoMaterials) << false << QList<int>{1} << 12 << 12 << 4;
        QTest::newRow("no material shown")
            << int(TwoTetsTwoMaterials) << false << QList<int>{7} << 0 << 0 << 0;
        // Hexahedron: 6 quads as 12 triangles, 12 edges, 8 corners. With the pyramid the shared
        // top is hidden: 10 + 4 triangles = 42 vertices, 12 + 4 edges = 32 points.
        QTest::newRow("hexahedron") << int(Hexahedron) << false << all << 36 << 24 << 8;
        QTest::newRow("hexahedron and pyramid") << int(HexWithPyramid) << false << all << 42 << 32 << 9;
        // Pyramid: 4 triangles plus a quad as 2 gives 18, 8 edges. Prism: 2 + 3 * 2 = 8 triangles,
        // 9 edges. Pentagon: a fan of 3 triangles and 5 edges.
        QTest::newRow("pyramid") << int(Pyramid) << false << all << 18 << 16 << 5;
        QTest::newRow("prism") << int(Prism) << false << all << 24 << 18 << 6;
        QTest::newRow("pentagon") << int(Pentagon) << false << all << 9 << 10 << 5;
        QTest::newRow("segments") << int(Segments) << false << all << 0 << 0 << 0;
        QTest::newRow("polygon of 100 corners") << int(Polygon100) << false << all << 0 << 0 << 0;
    }
    void counts()
    {
        QFETCH(int, fixture);
        QFETCH(bool, innerEdges);
        QFETCH(QList<int>, materials);
        QFETCH(int, triangleVertices);
        QFETCH(int, edgePoints);
        QFETCH(int, viewPoints);
        MeshClass m;
        build(m, Fixture(fixture));
        m.showInnerEdges = innerEdges;
        m.edgesMode = 1;
        m.showPoints = true;
        // buildView returns false on success.
        QVERIFY(!m.buildView(materials, 0, 0, 0, false, 0));
        QCOMPARE(m.triangleVertexCount, triangleVertices);
        QCOMPARE(m.edgeLinePointCount, edgePoints);
        QCOMPARE(m.viewPointCount, viewPoints);
        // The coordinates, normals and pick table wait until something asks for them, and
        // then fill the count; the pick table is rebuilt with the triangles from then on.
        QVERIFY(!m.triangleVertices && !m.triangleNormals && !m.pickTable);
        // Two ints per triangle: 36 triangle vertices give 12 triangles and 24 entries.
        QCOMPARE(m.buildPickTable(), 0);
        QCOMPARE(m.pickTable.size(), size_t(2 * triangleVertices / 3));
        // Rebuilding the view keeps the pick table at the same size, since it is rebuilt with the
        // triangles.
        QVERIFY(!m.buildView(materials, 0, 0, 0, false, 0));
        QCOMPARE(m.pickTable.size(), size_t(2 * triangleVertices / 3));
        QCOMPARE(m.fansTriangles(), triangleVertices > 0);
        // Restoring the normals also brings back the coordinates, 3 floats per vertex each.
        QCOMPARE(m.restoreTriangleNormals(), 0);
        QCOMPARE(m.triangleVertices.size(), size_t(3 * triangleVertices));
        QCOMPARE(m.triangleNormals.size(), size_t(3 * triangleVertices));
        QCOMPARE(bool(m.edgeLinePoints), edgePoints > 0);
        QCOMPARE(bool(m.viewPoints), viewPoints > 0);
        QVERIFY(!m.vertexColors);
        QVERIFY(!m.texCoords);
        // Every edge line joins two different corners, each edge once.
        for (int e = 0; e < edgePoints / 2; ++e) {
            const float *p = m.edgeLinePoints.data() + 6 * e;
            // Each edge line takes 6 floats, its two endpoints, which must differ.
            QVERIFY(p[0] != p[3] || p[1] != p[4] || p[2] != p[5]);
            for (int f = 0; f < e; ++f)
                QVERIFY(!std::equal(p, p + 6, m.edgeLinePoints.data() + 6 * f));
        }
        // Strictly ascending ids: each vertex appears once, in vertex order.
        for (int i = 1; i < viewPoints; ++i)
            QVERIFY(m.viewPointIds[i - 1] < m.viewPointIds[i]);
    }

    // The visible faces of more cells than one thread collects at a time are those their
    // definition gives, with inner faces or without.
    void visibleFacesOfManyCells_data()
    {
        QTest::addColumn<bool>("innerEdges");
        QTest::newRow("outer faces") << false;
        QTest::newRow("with inner faces") << true;
    }
    void visibleFacesOfManyCells()
    {
        QFETCH(bool, innerEdges);
        MeshClass m;
        // 32 * 30 * 24 = 23040 cells.
        buildCellBlock(m, 32, 30, 24);
        m.showInnerEdges = innerEdges;
        // An empty list takes every material.
        QCOMPARE(m.buildVisibleFaces(QList<int>()), 0);
        for (int corners : {3, 4}) {
            const std::vector<std::vector<int>> expected
                = referenceVisibleFaces(m, corners, innerEdges);
            // faceCount and faceList are indexed by corner count.
            QCOMPARE(m.faceCount[corners], int(expected.size()));
            std::vector<std::vector<int>> faces;
            for (int f = 0; f < m.faceCount[corners]; ++f) {
                const int *r = m.faceList[corners].data() + size_t(f) * (corners + 3);
                faces.emplace_back(r, r + corners + 3);
            }
            // Compared in order, so the built list must follow the reference's ascending key
            // order.
            QCOMPARE(faces, expected);
        }
    }

    void polygonCellsOfManyChunks_data()
    {
        QTest::addColumn<QList<int>>("materials");
        QTest::newRow("every material") << QList<int>();
        QTest::newRow("materials 0 and 2") << QList<int>{0, 2};
    }
    // Triangles and quadrilaterals over several chunks of cells, some filtered out, some
    // selected: the visible and the selected faces are the accepted cells in their order.
    void polygonCellsOfManyChunks()
    {
        QFETCH(QList<int>, materials);
        MeshClass m;
        // 49275 triangles and 20007 quadrilaterals.
        const int counts[2] = {3 * 16384 + 123, 20007};
        setVertices(m, std::vector<double>(3 * 400, 0.0));
        QVERIFY(m.cellFilter.allocate(CELL_TYPE_COUNT));
        QVERIFY(m.cellSelected.allocate(CELL_TYPE_COUNT));
        for (int corners : {3, 4}) {
            const int count = counts[corners - 3];
            std::vector<int> ids, cellMaterials;
            std::vector<unsigned char> shown, selected;
            for (int c = 0; c < count; ++c) {
                for (int i = 0; i < corners; ++i)
                    ids.push_back((c * 7 + i * 13) % 400);
                // Material c % 4, filtered out when c % 6 == 0, selected when c % 5 == 1.
                cellMaterials.push_back(c % 4);
                shown.push_back(c % 6 != 0);
                selected.push_back(c % 5 == 1);
            }
            addCells(m, corners, ids, cellMaterials);
            m.cellFilter[corners].assign(shown.data(), shown.size());
            m.cellSelected[corners].assign(selected.data(), selected.size());
        }
        QCOMPARE(m.buildVisibleFaces(materials), 0);
        for (int corners : {3, 4}) {
            std::vector<int> visible, chosen;
            for (int c = 0; c < counts[corners - 3]; ++c) {
                const int *cell = m.cellVertices[corners].data() + size_t(c) * corners;
                const int material = m.cellMaterials[corners][c];
                // A visible face needs the filter and an accepted material; the selection below
                // ignores both.
                if (m.cellFilter[corners][c] && (materials.isEmpty() || materials.contains(material))) {
                    visible.insert(visible.end(), cell, cell + corners);
                    visible.insert(visible.end(), {material, corners, c});
                }
                if (m.cellSelected[corners][c])
                    chosen.insert(chosen.end(), cell, cell + corners);
            }
            QCOMPARE(m.faceCount[corners], int(visible.size()) / (corners + 3));
            // The whole list is compared, so its order must be the order of the cells.
            QCOMPARE(std::vector<int>(m.faceList[corners].begin(), m.faceList[corners].end()), visible);
            QCOMPARE(m.selFaceCount[corners], int(chosen.size()) / corners);
            QCOMPARE(std::vector<int>(m.selFaceList[corners].begin(), m.selFaceList[corners].end()), chosen);
        }
    }

    void pickDataOfManyParts_data()
    {
        QTest::addColumn<int>("part");
        // 1 << 30 exceeds any triangle count here, so the work is one part.
        QTest::newRow("one part") << (1 << 30);
        QTest::newRow("parts of 7 triangles") << 7;
        QTest::newRow("a triangle a part") << 1;
    }
    // What picking reads, built by several threads in parts of triangles: the triangles'
    // corners and cells in drawing order, across triangles and quadrilaterals, and the view
    // points, gathered by ranges of as many vertices: the faces' vertices in vertex order,
    // those no face uses left out.
    void pickDataOfManyParts()
    {
        QFETCH(int, part);
        // Restores the static part size when the test leaves, even through a failing QCOMPARE that
        // returns early, so later tests see the old value.
        const auto restore = qScopeGuard([p = MeshClass::fanPartTriangles] {
            MeshClass::fanPartTriangles = p;
        });
        MeshClass::fanPartTriangles = part;
        MeshClass m;
        const int vertices = 300;
        std::vector<double> xyz;
        // Vertex v at (v, 2v, 3v), so coordinates name their vertex.
        for (int v = 0; v < vertices; ++v)
            xyz.insert(xyz.end(), {double(v), 2.0 * v, 3.0 * v});
        setVertices(m, xyz);
        // Every vertex that is a multiple of 3 stays unused.
        const auto vertex = [](int k) { return 3 * (k / 2) + 1 + k % 2; };
        std::vector<int> corners3, corners4;
        for (int c = 0; c < 41; ++c)
            for (int i = 0; i < 3; ++i)
                corners3.push_back(vertex((c * 5 + i * 11) % 200));
        for (int c = 0; c < 23; ++c)
            for (int i = 0; i < 4; ++i)
                corners4.push_back(vertex((c * 7 + i * 13) % 200));
        addCells(m, 3, corners3);
        addCells(m, 4, corners4);
        // Triangles, then the pick table, then the view points.
        QCOMPARE(m.buildView({}, 0, 0, 0, false, 0), false);
        QCOMPARE(m.restoreTriangleVertices(), 0);
        QCOMPARE(m.buildPickTable(), 0);
        QCOMPARE(m.buildViewPoints(), 0);

        std::vector<float> expectedCorners;
        std::vector<int> expectedPicks;
        std::vector<int> used;
        for (int n : {3, 4}) {
            for (int f = 0; f < m.faceCount[n]; ++f) {
                const int *r = m.faceList[n].data() + size_t(f) * (n + 3);
                // A fan from the first corner: n - 2 triangles; a quad (a, b, c, d) gives (a, b,
                // c) and (a, c, d).
                for (int q = 1; q + 1 < n; ++q) {
                    for (int c : {r[0], r[q], r[q + 1]})
                        expectedCorners.insert(expectedCorners.end(),
                                               {float(c), float(2.0 * c), float(3.0 * c)});
                    // Per triangle the pick table holds the record's type and cell index.
                    expectedPicks.insert(expectedPicks.end(), {r[n + 1], r[n + 2]});
                }
                used.insert(used.end(), r, r + n);
            }
        }
        QCOMPARE(m.triangleVertexCount, int(expectedCorners.size()) / 3);
        QCOMPARE(std::vector<float>(m.triangleVertices.begin(), m.triangleVertices.end()),
                 expectedCorners);
        QCOMPARE(std::vector<int>(m.pickTable.begin(), m.pickTable.end()), expectedPicks);
        // The used vertices, sorted and without duplicates, are the expected view point ids.
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        QCOMPARE(m.viewPointCount, int(used.size()));
        QCOMPARE(std::vector<int>(m.viewPointIds.begin(), m.viewPointIds.end()), used);
        for (size_t i = 0; i < used.size(); ++i)
            QCOMPARE(m.viewPoints[3 * i + 2], 3.0 * used[i]);
    }

    void pentagonFan()
    {
        MeshClass m;
        build(m, Pentagon);
        QCOMPARE(m.buildView({}, 0, 0, 0, false, 0), false);
        QCOMPARE(m.faceCount[5], 1);
        QCOMPARE(m.restoreTriangleVertices(), 0);
        QCOMPARE(m.buildPickTable(), 0);
        // Corner v lies at x = v.
        const int fan[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
        for (int t = 0; t < 3; ++t) {
            for (int c = 0; c < 3; ++c)
                QCOMPARE(m.triangleVertices[9 * t + 3 * c], float(fan[t][c]));
            // Type 5 is the pentagon's corner count; its only cell is number 0.
            QCOMPARE(m.pickTable[2 * t], 5);
            QCOMPARE(m.pickTable[2 * t + 1], 0);
        }
    }

    void materialColors()
    {
        MeshClass m;
        build(m, TwoTetsTwoMaterials);
        // facesMode 4 fills per-vertex colours of 4 bytes: all 8 faces stay drawn, as the
        // materials differ, giving 24 vertices.
        m.facesMode = 4;
        m.opacity = 0.5;
        QCOMPARE(m.buildView({}, 0, 0, 0, false, 0), false);
        QCOMPARE(m.buildPickTable(), 0);
        QCOMPARE(m.vertexColors.size(), size_t(4 * 24));
        for (int t = 0; t < 8; ++t) {
            unsigned char expected[4];
            // The colour index comes from the triangle's cell number plus one; here cell c has
            // material c.
            indexColor(m.pickTable[2 * t + 1] + 1, 0.5f, expected);
            for (int v = 0; v < 3; ++v)
                QVERIFY(std::equal(expected, expected + 4, m.vertexColors.data() + 12 * t + 4 * v));
        }
        // Without materials the colours are dropped.
        m.facesMode = 3;
        // buildFaceBuffers returns an int code, 0 on success.
        QCOMPARE(m.buildFaceBuffers(0, 0, 0, false, 0), 0);
        QVERIFY(!m.vertexColors);
    }

    void functionCoordinates_data()
    {
        // facesMode 5 writes function coordinates; kind 1 reads the vertex function, kind 2 the
        // cell function, 0 neither. Functions 3 and cell function 1 lie past the single function
        // of each kind.
        QTest::addColumn<int>("facesMode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("function");
        QTest::addColumn<float>("fmin");
        QTest::addColumn<float>("fmax");
        QTest::addColumn<bool>("present");
        QTest::newRow("vertex function") << 5 << 1 << 0 << 0.0f << 8.0f << true;
        QTest::newRow("cell function") << 5 << 2 << 0 << 0.0f << 8.0f << true;
        QTest::newRow("constant range") << 5 << 1 << 0 << 2.0f << 2.0f << true;
        QTest::newRow("not function mode") << 3 << 1 << 0 << 0.0f << 8.0f << false;
        QTest::newRow("no function kind") << 5 << 0 << 0 << 0.0f << 8.0f << false;
        QTest::newRow("function the block lacks") << 5 << 1 << 3 << 0.0f << 8.0f << false;
        QTest::newRow("cell function the block lacks") << 5 << 2 << 1 << 0.0f << 8.0f << false;
    }
    void functionCoordinates()
    {
        QFETCH(int, facesMode);
        QFETCH(int, kind);
        QFETCH(int, function);
        QFETCH(float, fmin);
        QFETCH(float, fmax);
        QFETCH(bool, present);
        MeshClass m;
        build(m, TwoTetsTwoMaterials);
        m.facesMode = facesMode;
        // Vertex function: twice the vertex number; cell function 3 and 7.
        m.CountOfFunctions = 1;
        QVERIFY(m.vertFuncs.allocate(1));
        // Value of vertex v is 2v.
        const double values[5] = {0, 2, 4, 6, 8};
        QVERIFY(m.vertFuncs[0].assign(values, 5));
        m.countOfCF = 1;
        QVERIFY(m.cellFuncs.allocate(CELL_TYPE_COUNT));
        const double cellValues[2] = {3, 7};
        // Only the tetrahedra get cell values: cell 0 is 3, cell 1 is 7.
        QVERIFY(m.cellFuncs[CELL_TETRAHEDRON].assign(cellValues, 2));
        QCOMPARE(m.buildView({}, function, fmin, fmax, false, kind), false);
        QCOMPARE(bool(m.texCoords), present);
        if (!present)
            return;
        // An empty range counts as a span of 1: with 2..2, vertex value 4 gives 2.
        const float span = fmax - fmin <= 1e-8f ? 1.0f : fmax - fmin;
        QCOMPARE(m.restoreTriangleVertices(), 0);
        QCOMPARE(m.buildPickTable(), 0);
        for (int t = 0; t < m.triangleVertexCount / 3; ++t)
            for (int v = 0; v < 3; ++v) {
                const int number = vertexAt(m, m.triangleVertices.data() + 9 * t + 3 * v);
                // Cell values follow the triangle's cell number in the pick table.
                const double value = kind == 1 ? values[number] : cellValues[m.pickTable[2 * t + 1]];
                // Vertex 3 with range 0..8: (6 - 0) / 8 = 0.75.
                QCOMPARE(m.texCoords[3 * t + v], float((value - fmin) / span));
            }
    }

    void normals_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::newRow("flat") << false;
        QTest::newRow("smooth") << true;
    }
    void normals()
    {
        QFETCH(bool, smooth);
        MeshClass m;
        build(m, Roof);
        QCOMPARE(m.buildView({}, 0, 0, 0, smooth, 0), false);
        // Two triangles, six vertices.
        QCOMPARE(m.triangleVertexCount, 6);
        QCOMPARE(m.restoreTriangleNormals(), 0);
        // The averaged +z and +y normal, normalised, is (0, h, h).
        const float h = float(1 / std::sqrt(2.0));
        // Triangle (0, 1, 2) faces +z, triangle (0, 3, 1) faces +y; smoothing averages
        // the shared corners 0 and 1.
        const std::vector<float> flat = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0};
        const std::vector<float> smoothed = {0, h, h, 0, h, h, 0, 0, 1, 0, h, h, 0, 1, 0, 0, h, h};
        const std::vector<float> &expected = smooth ? smoothed : flat;
        for (int i = 0; i < 18; ++i)
            QVERIFY2(qAbs(m.triangleNormals[i] - expected[i]) < 1e-6f, qPrintable(QString::number(i)));
    }

    void selectedFaces_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<int>("triangleVertices");
        QTest::addColumn<int>("segments");
        // Selected cells show the shared face once: 7 triangles for the two tetrahedra. Two
        // segments of two corners appear only in selFaceCount[2].
        QTest::newRow("two tetrahedra") << int(TwoTets) << 21 << 0;
        QTest::newRow("hexahedron") << int(Hexahedron) << 36 << 0;
        QTest::newRow("segments") << int(Segments) << 0 << 2;
        QTest::newRow("pentagon") << int(Pentagon) << 9 << 0;
    }
    void selectedFaces()
    {
        QFETCH(int, fixture);
        QFETCH(int, triangleVertices);
        QFETCH(int, segments);
        MeshClass m;
        build(m, Fixture(fixture));
        // Selects every cell of every type the fixture holds.
        for (int type = 1; type < CELL_TYPE_COUNT; ++type)
            if (m.cellCount[type])
                selectAll(m, type);
        // The visible faces rebuild the selection's faces too.
        QCOMPARE(m.buildVisibleFaces({}), 0);
        QCOMPARE(m.selFaceCount[2], segments);
        QCOMPARE(m.buildSelectedFaceBuffers(), 0);
        QCOMPARE(m.selectedFaceVertexCount, triangleVertices);
        QCOMPARE(bool(m.selectedFaceVertices), triangleVertices > 0);
        QCOMPARE(bool(m.selectedFaceNormals), triangleVertices > 0);

        // With no selection the rebuild must empty every selected array and count.
        m.cellSelected.clear();
        QCOMPARE(m.buildSelectedFaces(), 0);
        QCOMPARE(m.buildSelectedFaceBuffers(), 0);
        QCOMPARE(m.selectedFaceVertexCount, 0);
        QVERIFY(!m.selectedFaceVertices);
        QVERIFY(!m.selectedFaceNormals);
        for (int n = 1; n < FACE_TABLE_SIZE; ++n)
            QVERIFY(!m.selFaceList[n] && m.selFaceCount[n] == 0);
    }

    // Edge lines and view points that nothing draws are not built; they are built, the same as
    // when drawn from the start, once edges or points are switched on, and rebuilt after the
    // faces change. Point picking builds the view points alone.
    void edgesAndPointsWaitUntilDrawn()
    {
        // eager draws edges and points from the start; lazy has neither switched on.
        MeshClass eager, lazy;
        build(eager, HexWithPyramid);
        build(lazy, HexWithPyramid);
        eager.edgesMode = 1;
        eager.showPoints = true;
        QCOMPARE(eager.buildView({}, 0, 0, 0, false, 0), false);
        QCOMPARE(lazy.buildView({}, 0, 0, 0, false, 0), false);
        QVERIFY(lazy.triangleVertexCount > 0);
        QVERIFY(!lazy.edgeLinePoints && lazy.edgeLinePointCount == 0);
        QVERIFY(!lazy.viewPoints && !lazy.viewPointIds && lazy.viewPointCount == 0);

        // View points alone: the count matches eager's and the edge lines stay unbuilt.
        QCOMPARE(lazy.buildViewPoints(), 0);
        QCOMPARE(lazy.viewPointCount, eager.viewPointCount);
        QVERIFY(!lazy.edgeLinePoints);

        // Edge mode 2 built later yields the same lines and ids as eager's mode 1.
        lazy.edgesMode = 2;
        QCOMPARE(lazy.buildDeferredRenderData(), 0);
        QCOMPARE(lazy.edgeLinePointCount, eager.edgeLinePointCount);
        QVERIFY(std::equal(lazy.edgeLinePoints.begin(), lazy.edgeLinePoints.end(),
                           eager.edgeLinePoints.begin(), eager.edgeLinePoints.end()));
        QVERIFY(std::equal(lazy.viewPointIds.begin(), lazy.viewPointIds.end(),
                           eager.viewPointIds.begin(), eager.viewPointIds.end()));

        // Fewer faces: the edges follow them at once, as they are drawn.
        lazy.typeShown[CELL_PYRAMID] = false;
        QCOMPARE(lazy.buildView({}, 0, 0, 0, false, 0), false);
        QCOMPARE(lazy.edgeLinePointCount, 24);
        QVERIFY(!lazy.viewPoints);
        lazy.showPoints = true;
        QCOMPARE(lazy.buildDeferredRenderData(), 0);
        QCOMPARE(lazy.viewPointCount, 8);

        // Coordinates made for picking are dropped after compiling and come back the same;
        // without memory for them no triangle is left, rather than a count without its array.
        QCOMPARE(lazy.restoreTriangleVertices(), 0);
        const std::vector<float> corners(lazy.triangleVertices.begin(), lazy.triangleVertices.end());
        lazy.releaseCompiledRenderData();
        QVERIFY(!lazy.triangleVertices && !lazy.triangleNormals);
        QCOMPARE(lazy.restoreTriangleVertices(), 0);
        QVERIFY(std::equal(corners.begin(), corners.end(), lazy.triangleVertices.begin(),
                           lazy.triangleVertices.end()));
        lazy.releaseCompiledRenderData();
        // Every allocation fails from here, so the restore returns 4 and empties the triangles
        // instead of keeping the count.
        TestSupport::failAllocationsFrom(1);
        const int code = lazy.restoreTriangleVertices();
        TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
        QCOMPARE(code, 4);
        QCOMPARE(lazy.triangleVertexCount, 0);
        QVERIFY(!lazy.triangleVertices && !lazy.pickTable);
    }

    // Counts never outlive their arrays: faces that vanish empty every array, and a count
    // too large to hold gives code 4 with the triangle arrays freed.
    void countsFollowArrays()
    {
        MeshClass m;
        build(m, HexWithPyramid);
        m.edgesMode = 1;
        m.showPoints = true;
        QCOMPARE(m.buildView({}, 0, 0, 0, true, 0), false);
        QVERIFY(m.triangleVertexCount > 0 && m.edgeLinePointCount > 0 && m.viewPointCount > 0);

        // With both types hidden every count drops to zero and every array is freed.
        m.typeShown[CELL_HEXAHEDRON] = m.typeShown[CELL_PYRAMID] = false;
        QCOMPARE(m.buildView({}, 0, 0, 0, true, 0), false);
        QCOMPARE(m.triangleVertexCount, 0);
        QCOMPARE(m.edgeLinePointCount, 0);
        QCOMPARE(m.viewPointCount, 0);
        QVERIFY(!m.triangleVertices && !m.triangleNormals && !m.pickTable);
        QVERIFY(!m.edgeLinePoints && !m.viewPoints && !m.viewPointIds);
        for (int n = 1; n < FACE_TABLE_SIZE; ++n)
            QVERIFY(!m.faceList[n] && m.faceCount[n] == 0);

        m.typeShown[CELL_HEXAHEDRON] = true;
        // The cube alone: 12 triangles, 36 vertices.
        QCOMPARE(m.buildView({}, 0, 0, 0, false, 0), false);
        QCOMPARE(m.triangleVertexCount, 36);
        // An INT_MAX face count makes the triangle total too large to hold; it is reset before
        // anything else reads it.
        m.faceCount[99] = INT_MAX;
        QCOMPARE(m.buildFaceBuffers(0, 0, 0, false, 0), 4);
        m.faceCount[99] = 0;
        QCOMPARE(m.triangleVertexCount, 0);
        QVERIFY(!m.triangleVertices && !m.triangleNormals && !m.pickTable);
    }

    void drawPickedCell_data()
    {
        // Polygons counted while drawing the picked triangle's cell: a tetrahedron's 4, the
        // hexahedron's 12 from either end, 6 for the pyramid, 8 for the prism, 4 fan triangles for
        // the hexagon; triangle 12 is past the cube's 12 and -1 is negative, so both draw nothing.
        QTest::addColumn<int>("fixture");
        QTest::addColumn<int>("triangle");
        QTest::addColumn<int>("polygons");
        QTest::newRow("tetrahedron") << int(TwoTets) << 0 << 4;
        QTest::newRow("hexahedron, first") << int(Hexahedron) << 0 << 12;
        QTest::newRow("hexahedron, last") << int(Hexahedron) << 11 << 12;
        QTest::newRow("pyramid") << int(Pyramid) << 3 << 6;
        QTest::newRow("prism") << int(Prism) << 7 << 8;
        QTest::newRow("hexagon") << int(Hexagon) << 2 << 4;
        QTest::newRow("past the triangles") << int(Hexahedron) << 12 << 0;
        QTest::newRow("negative") << int(Hexahedron) << -1 << 0;
    }
    void drawPickedCell()
    {
        QFETCH(int, fixture);
        QFETCH(int, triangle);
        QFETCH(int, polygons);
        // Drawing needs a current OpenGL context.
        if (!TestSupport::makeCurrent())
            QSKIP("no OpenGL");
        MeshClass m;
        build(m, Fixture(fixture));
        QCOMPARE(m.buildView({}, 0, 0, 0, false, 0), false);
        QCOMPARE(countDrawnPolygons([&] { m.drawPickedCell(triangle); }), polygons);
    }

    // A pick kept from before a rebuild that dropped its triangles draws nothing.
    void stalePick()
    {
        if (!TestSupport::makeCurrent())
            QSKIP("no OpenGL");
        MeshClass m;
        build(m, TwoTets);
        m.showInnerEdges = true;
        QCOMPARE(m.buildView({}, 0, 0, 0, false, 0), false);
        // With inner edges there are 7 triangles, so triangle 6 exists; without them only 6 remain
        // and index 6 draws nothing.
        QCOMPARE(countDrawnPolygons([&] { m.drawPickedCell(6); }), 4);
        m.showInnerEdges = false;
        QCOMPARE(m.buildView({}, 0, 0, 0, false, 0), false);
        QCOMPARE(countDrawnPolygons([&] { m.drawPickedCell(6); }), 0);
    }
};

// QTEST_MAIN, unlike the appless form used elsewhere, creates an application object before running
// the slots.
QTEST_MAIN(TestMeshRender)
#include "tst_meshrender.moc"
