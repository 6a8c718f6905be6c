/*
 * Tests for finding border edges: edges used by exactly one polygon of a mesh. A search with the
 * count flag off stores the edges in borderEdges, smaller id first and in ascending order. A
 * search with the flag on only returns the number of edges, writes the number of border vertices,
 * and keeps no array. Further tests cover edges limited to one material and ModelClass switching
 * the border edges of all its meshes on and off.
 */
#include "model/modelclass.h"
#include "tests/model/blockbuilders.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>

using namespace Blocks;

// Lets std::vector<int> serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The closed surface of a tetrahedron: four triangles, every edge used twice.
void makeClosedTetrahedron(MeshClass &m)
{
    setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    setCells(m, CELL_TRIANGLE, {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2});
}

} // namespace

class TestBorderEdges : public QObject
{
    Q_OBJECT
private slots:
    // Every test here needs a current OpenGL context and fails at once without one.
    void initTestCase() { QVERIFY(TestSupport::makeCurrent()); }

    void borderEdges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<std::vector<int>>("cells");
        QTest::addColumn<std::vector<int>>("edges");
        QTest::addColumn<int>("vertices");
        // The triangle is stored as {2, 0, 1}, yet its edges come back as 0-1, 0-2, 1-2. In the
        // fin row, edge 0-1 is used three times and is no border.
        QTest::newRow("one triangle") << 3 << std::vector<int>{2, 0, 1}
                                      << std::vector<int>{0, 1, 0, 2, 1, 2} << 3;
        QTest::newRow("shared edge stored in opposite orders")
            << 3 << std::vector<int>{0, 1, 2, 2, 1, 3}
            << std::vector<int>{0, 1, 0, 2, 1, 3, 2, 3} << 4;
        QTest::newRow("fin: an edge of three triangles")
            << 3 << std::vector<int>{0, 1, 2, 1, 0, 3, 0, 1, 4}
            << std::vector<int>{0, 2, 0, 3, 0, 4, 1, 2, 1, 3, 1, 4} << 5;
        QTest::newRow("quadrilateral") << 4 << std::vector<int>{0, 1, 2, 3}
                                       << std::vector<int>{0, 1, 0, 3, 1, 2, 2, 3} << 4;
    }
    void borderEdges()
    {
        QFETCH(int, type);
        QFETCH(std::vector<int>, cells);
        QFETCH(std::vector<int>, edges);
        QFETCH(int, vertices);
        MeshClass m;
        setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 2, 0});
        m.cellVertices.allocate(CELL_TYPE_COUNT);
        // Types 3 and 4 are the triangle and quadrilateral rows, so dividing by the type gives the
        // cell count.
        m.cellCount[type] = int(cells.size()) / type;
        m.cellVertices[type].assign(cells.data(), cells.size());

        int counted = -1;
        // The result counts edges, while borderEdgeCount counts stored ids: one triangle returns 3
        // with borderEdgeCount 6.
        QCOMPARE(m.findBorderEdges(&counted, false), int(edges.size() / 2));
        QCOMPARE(counted, -1);   // left alone by a search
        QCOMPARE(m.borderEdgeCount, int(edges.size()));
        QCOMPARE(std::vector<int>(m.borderEdges.begin(), m.borderEdges.end()), edges);

        // Counting gives the border vertices and leaves no border edges.
        QCOMPARE(m.findBorderEdges(&counted, true), int(edges.size() / 2));
        QCOMPARE(counted, vertices);
        QVERIFY(!m.borderEdges);
        QCOMPARE(m.borderEdgeCount, 0);
    }

    // A larger surface, its polygons in no particular order, against the edges counted one by
    // one: the border edges come smaller id first, in ascending order, however the polygons
    // were stored; ids outside the vertex range are ordered as well.
    void borderEdgesInAscendingOrder_data()
    {
        QTest::addColumn<int>("outside");
        QTest::newRow("ids of the vertices") << 0;
        QTest::newRow("ids outside the vertices") << 1;
    }
    void borderEdgesInAscendingOrder()
    {
        QFETCH(int, outside);
        // A sheet of 6 x 4 squares, every third one missing (holes), cut into triangles
        // or kept as quadrilaterals, plus a fin on one edge; stored shuffled.
        const int nx = 7;
        std::vector<std::vector<int>> polygons;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const int a = x + nx * y, b = a + 1, d = a + nx, e = d + 1;
                if ((x + 2 * y) % 3 == 2)
                    continue;
                if ((x + y) % 2)
                    polygons.push_back({a, b, e, d});
                else {
                    polygons.push_back({b, e, a});
                    polygons.push_back({d, a, e});
                }
            }
        polygons.push_back({1, 0, 40});
        if (outside)
            polygons.push_back({-5, 3, 1000});
        // A fixed seed gives the same shuffled order on every run.
        std::mt19937 random(7);
        std::shuffle(polygons.begin(), polygons.end(), random);

        // Keys are (smaller, larger) id pairs. The map iterates them in ascending order, which is
        // the order the expected list needs.
        std::map<std::pair<int, int>, int> uses;
        std::vector<int> triangles, quads;
        for (const auto &p : polygons) {
            (p.size() == 3 ? triangles : quads).insert((p.size() == 3 ? triangles : quads).end(),
                                                      p.begin(), p.end());
            for (size_t i = 0; i < p.size(); ++i) {
                const int a = p[i], b = p[(i + 1) % p.size()];
                ++uses[{std::min(a, b), std::max(a, b)}];
            }
        }
        std::vector<int> expected;
        std::set<int> corners;
        for (const auto &[edge, count] : uses)
            if (count == 1) {
                expected.insert(expected.end(), {edge.first, edge.second});
                corners.insert({edge.first, edge.second});
            }

        MeshClass m;
        m.CountOfVertices = 41;
        m.vertices.allocate(3 * 41);
        m.cellVertices.allocate(CELL_TYPE_COUNT);
        m.cellCount[CELL_TRIANGLE] = int(triangles.size() / 3);
        m.cellVertices[CELL_TRIANGLE].assign(triangles.data(), triangles.size());
        m.cellCount[CELL_QUAD] = int(quads.size() / 4);
        m.cellVertices[CELL_QUAD].assign(quads.data(), quads.size());
        int counted = -1;
        QCOMPARE(m.findBorderEdges(&counted, false), int(expected.size() / 2));
        QCOMPARE(std::vector<int>(m.borderEdges.begin(), m.borderEdges.end()), expected);
        QCOMPARE(m.findBorderEdges(&counted, true), int(expected.size() / 2));
        QCOMPARE(counted, int(corners.size()));
    }

    void closedSurfaceKeepsAnEmptyArray()
    {
        MeshClass m;
        makeClosedTetrahedron(m);
        int counted = -1;
        QCOMPARE(m.findBorderEdges(&counted, false), 0);
        // A closed surface still leaves an allocated array of zero edges after a search; counting
        // then frees it.
        QVERIFY(m.borderEdges);
        QCOMPARE(m.borderEdgeCount, 0);
        QCOMPARE(counted, -1);
        QCOMPARE(m.findBorderEdges(&counted, true), 0);
        QCOMPARE(counted, 0);
        QVERIFY(!m.borderEdges);
    }

    // Points, segments, volume cells and polygons of 100 corners add no edges.
    void cellsWithoutEdges()
    {
        MeshClass m;
        setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
        setCells(m, CELL_POINT, {0});
        setCells(m, CELL_SEGMENT, {0, 1});
        setCells(m, CELL_TETRAHEDRON, {0, 1, 2, 3});
        std::vector<int> hundred(100);
        std::iota(hundred.begin(), hundred.end(), 0);
        m.cellCount[CELL_MAX_POLYGON] = 1;
        // The 100-corner polygon is written into its own row directly, since setCells has already
        // allocated the table.
        m.cellVertices[CELL_MAX_POLYGON].assign(hundred.data(), hundred.size());
        int counted = -1;
        QCOMPARE(m.findBorderEdges(&counted, false), 0);
        // Unlike a search that finds polygon edges, a mesh with no polygon edges at all sets
        // counted to 0 even with the count flag off.
        QCOMPARE(counted, 0);
        QVERIFY(!m.borderEdges);
    }

    void materialBorderEdges()
    {
        MeshClass m;
        setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
        setCells(m, CELL_TRIANGLE, {0, 1, 2, 2, 1, 3});
        setTable(m.cellMaterials, CELL_TRIANGLE, {1, 2});
        // Only cells of material 1 take part, so the shared edge 1-2 is a border of that one
        // triangle: all three of its edges.
        QCOMPARE(m.findMaterialBorderEdges(1), 3);
        QCOMPARE(std::vector<int>(m.borderEdges.begin(), m.borderEdges.end()),
                 (std::vector<int>{0, 1, 0, 2, 1, 2}));
        QCOMPARE(m.findMaterialBorderEdges(2), 3);
        // No cell has material 7: the result is 0 and no array is kept.
        QCOMPARE(m.findMaterialBorderEdges(7), 0);
        QVERIFY(!m.borderEdges);
        int counted = 0;
        QCOMPARE(m.findBorderEdges(&counted, false), 4);

        ModelClass model;
        model.meshes.emplace_back(new MeshClass);
        makeClosedTetrahedron(*model.meshes[0]);
        setTable(model.meshes[0]->cellMaterials, CELL_TRIANGLE, {5, 5, 6, 6});
        // The two faces of material 5 share edge 0-1, so their outline has four edges, stored as 8
        // ids.
        model.findMaterialBorderEdges(5);
        QCOMPARE(model.meshes[0]->borderEdgeCount, 2 * 4);
    }

    // A surface that is closed and a mesh of volume cells only: two switches restore the
    // start, and the switch alternates even where the search keeps nothing.
    void modelSwitch()
    {
        ModelClass model;
        model.meshes.emplace_back(new MeshClass);
        model.meshes.emplace_back(new MeshClass);
        model.meshes.emplace_back(new MeshClass);
        makeClosedTetrahedron(*model.meshes[0]);
        MeshClass &volume = *model.meshes[1];
        setVertices(volume, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
        setCells(volume, CELL_TETRAHEDRON, {0, 1, 2, 3});
        MeshClass &open = *model.meshes[2];
        setVertices(open, {0, 0, 0, 1, 0, 0, 0, 1, 0});
        setCells(open, CELL_TRIANGLE, {0, 1, 2});

        // Turning the edges on leaves the closed tetrahedron an empty array, gives the volume mesh
        // none, and gives the open triangle 3 edges (6 ids). The next switch clears them all.
        model.switchBorderEdges();
        QVERIFY(model.meshes[0]->borderEdges);
        QCOMPARE(model.meshes[0]->borderEdgeCount, 0);
        QVERIFY(!volume.borderEdges);
        QCOMPARE(open.borderEdgeCount, 6);
        model.switchBorderEdges();
        QVERIFY(!model.meshes[0]->borderEdges);
        QVERIFY(!volume.borderEdges);
        QVERIFY(!open.borderEdges);
        QCOMPARE(open.borderEdgeCount, 0);
        model.switchBorderEdges();
        QVERIFY(model.meshes[0]->borderEdges);
        QCOMPARE(open.borderEdgeCount, 6);
    }
};

QTEST_MAIN(TestBorderEdges)
#include "tst_borderedges.moc"
