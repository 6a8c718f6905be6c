#include "model/modelclass.h"
#include "tests/model/blockbuilders.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Blocks;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// The eight corners of the unit cube, numbered for a hexahedron (bottom 0-3, top 4-7),
// then a ninth vertex below the bottom face.
void cubeVertices(MeshClass &m)
{
    setVertices(m, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                    0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0.5, 0.5, -1});
}

// The faces of one type as sorted vertex sets, in stored order.
std::vector<std::vector<int>> faceSets(const MeshClass &m, int type)
{
    std::vector<std::vector<int>> faces;
    const std::vector<int> all = ids(m, type);
    for (size_t f = 0; f + type <= all.size(); f += type) {
        std::vector<int> face(all.begin() + f, all.begin() + f + type);
        std::sort(face.begin(), face.end());
        faces.push_back(face);
    }
    return faces;
}

} // namespace

class TestSurfaces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestSupport::makeCurrent()); }

    void twoTetrahedraShareAFace()
    {
        MeshClass m;
        setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1});
        setCells(m, CELL_TETRAHEDRON, {0, 1, 2, 3, 0, 2, 1, 4});
        setVertexFunction(m, {1, 2, 3, 4, 5});
        m.countOfCF = 1;
        setTable(m.cellFuncs, CELL_TETRAHEDRON, {7.0, 8.0});
        std::unique_ptr<MeshClass> s(m.createSurface());
        QVERIFY(s);
        QCOMPARE(s->cellCount[CELL_TRIANGLE], 6);
        QVERIFY(!faceSets(*s, CELL_TRIANGLE).empty());
        for (const auto &face : faceSets(*s, CELL_TRIANGLE))
            QVERIFY(face != (std::vector<int>{0, 1, 2}));
        QCOMPARE(s->CountOfVertices, 5);
        QCOMPARE(s->CountOfFunctions, 0);
        QVERIFY(!s->vertFuncs);
        QCOMPARE(s->countOfCF, 0);
        QVERIFY(!s->cellFuncs);
        QVERIFY(!s->cellMaterials);
    }

    void hexahedronOnPyramid()
    {
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7});
        setCells(m, CELL_PYRAMID, {0, 1, 2, 3, 8});
        // A polygon of the mesh comes after the boundary faces of its size.
        setCells(m, CELL_TRIANGLE, {4, 5, 8});
        std::unique_ptr<MeshClass> s(m.createSurface());
        QCOMPARE(s->cellCount[CELL_QUAD], 5);
        QCOMPARE(s->cellCount[CELL_TRIANGLE], 4 + 1);
        QCOMPARE(faceSets(*s, CELL_TRIANGLE).back(), (std::vector<int>{4, 5, 8}));
        for (const auto &face : faceSets(*s, CELL_QUAD))
            QVERIFY(face != (std::vector<int>{0, 1, 2, 3}));
        QCOMPARE(s->cellCount[CELL_HEXAHEDRON], 0);
        QCOMPARE(s->cellCount[CELL_PYRAMID], 0);
    }

    // Corners 2 and 3 coincide: faces (0, 3, 2, 1) and (6, 2, 3, 7) become triangles.
    void collapsedHexahedronFaces()
    {
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_HEXAHEDRON, {0, 1, 2, 2, 4, 5, 6, 7});
        std::unique_ptr<MeshClass> s(m.createSurface());
        QCOMPARE(s->cellCount[CELL_QUAD], 4);
        QCOMPARE(ids(*s, CELL_TRIANGLE), (std::vector<int>{0, 2, 1, 6, 2, 7}));
    }

    // Without volume cells the surface is the polygons of 3 to 99 corners.
    void polygonsOnly()
    {
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_TRIANGLE, {0, 1, 2});
        setCells(m, 5, {0, 1, 2, 3, 4});
        setCells(m, CELL_SEGMENT, {5, 6});
        std::vector<int> hundred(100, 7);
        m.cellCount[CELL_MAX_POLYGON] = 1;
        m.cellVertices[CELL_MAX_POLYGON].assign(hundred.data(), hundred.size());
        std::unique_ptr<MeshClass> s(m.createSurface());
        QCOMPARE(s->CountOfVertices, 9);
        QCOMPARE(ids(*s, CELL_TRIANGLE), (std::vector<int>{0, 1, 2}));
        QCOMPARE(ids(*s, 5), (std::vector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(s->cellCount[CELL_SEGMENT], 0);
        QCOMPARE(s->cellCount[CELL_MAX_POLYGON], 0);
    }

    void collapsedHexahedraToTetrahedra()
    {
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_TETRAHEDRON, {0, 1, 2, 8});
        setCells(m, CELL_HEXAHEDRON, {0, 0, 0, 0, 4, 5, 6, 6,    // pattern A
                                      0, 1, 2, 2, 4, 4, 4, 4,    // pattern B
                                      0, 1, 2, 3, 4, 5, 6, 7,    // no pattern
                                      3, 3, 3, 3, 4, 4, 4, 4});  // both: B wins
        std::unique_ptr<MeshClass> out(m.makeTopologyMergeVertices());
        QCOMPARE(ids(*out, CELL_TETRAHEDRON),
                 (std::vector<int>{0, 1, 2, 8, 0, 4, 5, 6, 0, 1, 2, 4, 3, 3, 3, 4}));
        QCOMPARE(out->cellCount[CELL_TETRAHEDRON], 4);
        QCOMPARE(ids(*out, CELL_HEXAHEDRON), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(out->cellCount[CELL_HEXAHEDRON], 1);

        MeshClass single;
        cubeVertices(single);
        setCells(single, CELL_HEXAHEDRON, {0, 0, 0, 0, 4, 5, 6, 6});
        std::unique_ptr<MeshClass> tet(single.makeTopologyMergeVertices());
        QCOMPARE(tet->cellCount[CELL_HEXAHEDRON], 0);
        QVERIFY(!tet->cellVertices[CELL_HEXAHEDRON]);
        QCOMPARE(tet->cellCount[CELL_TETRAHEDRON], 1);
    }

    // The model operation places meshes first, then cloned grids, under the new base, and
    // puts the result beside its source.
    void surfaceModel()
    {
        ModelClass scene;
        auto *source = new ModelClass;
        source->setParentModel(&scene);
        source->materialsPresent = {3};
        source->meshes.emplace_back(new MeshClass);
        cubeVertices(*source->meshes[0]);
        setCells(*source->meshes[0], CELL_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7});
        auto *grid = new GridClass;
        makeGrid(*grid, 2, 2, 2);
        source->grids.emplace_back(grid);

        ModelClass *surface = source->createSurface(40);
        QCOMPARE(surface->parent, &scene);
        QVERIFY(scene.children.contains(surface));
        QCOMPARE(surface->materialsPresent, QList<int>{3});
        QCOMPARE(int(surface->meshes.size()), 1);
        QCOMPARE(surface->meshes[0]->cellCount[CELL_QUAD], 6);
        QCOMPARE(surface->meshes[0]->listBase, 40);
        QCOMPARE(int(surface->grids.size()), 1);
        QCOMPARE(surface->grids[0]->listBase, 45);
        QCOMPARE(surface->grids[0]->CountOfVertices, 8);
    }

    void splice_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<std::vector<int>>("cells");
        QTest::addColumn<std::vector<double>>("function");
        // Vertices: 1.0001, a far one, 1.0004, 1234.1, 1234.4 on the x axis.
        QTest::newRow("three digits: significant digits agree")
            << 0.001 << 3 << std::vector<int>{0, 1, 2, 0, 1, 2}
            << std::vector<double>{10, 11, 13};
        QTest::newRow("six digits: nothing merges")
            << 0.000001 << 5 << std::vector<int>{0, 1, 3, 2, 1, 4}
            << std::vector<double>{10, 11, 12, 13, 14};
        QTest::newRow("tolerance 1: no digit after the point")
            << 1.0 << 3 << std::vector<int>{0, 1, 2, 0, 1, 2}
            << std::vector<double>{10, 11, 13};
        QTest::newRow("tolerance 0 is refused")
            << 0.0 << 5 << std::vector<int>{0, 1, 3, 2, 1, 4}
            << std::vector<double>{10, 11, 12, 13, 14};
        QTest::newRow("negative tolerance is refused")
            << -0.5 << 5 << std::vector<int>{0, 1, 3, 2, 1, 4}
            << std::vector<double>{10, 11, 12, 13, 14};
    }
    void splice()
    {
        QFETCH(double, tolerance);
        QFETCH(int, vertices);
        QFETCH(std::vector<int>, cells);
        QFETCH(std::vector<double>, function);
        ModelClass model;
        auto *m = new MeshClass;
        model.meshes.emplace_back(m);
        setVertices(*m, {1.0001, 0, 0, 5, 5, 5, 1.0004, 0, 0, 1234.1, 0, 0, 1234.4, 0, 0});
        setCells(*m, CELL_TRIANGLE, {0, 1, 3, 2, 1, 4});
        setVertexFunction(*m, {10, 11, 12, 13, 14});
        m->vertexExtraCount = 2;
        m->vertexExtras.assign(std::initializer_list<float>{0, 10, 1, 11, 2, 12, 3, 13, 4, 14}.begin(), 10);
        int edges = 0;
        m->findBorderEdges(&edges, false);

        model.splice(tolerance);
        QCOMPARE(m->CountOfVertices, vertices);
        QCOMPARE(ids(*m, CELL_TRIANGLE), cells);
        QCOMPARE(std::vector<double>(m->vertFuncs[0].begin(), m->vertFuncs[0].begin() + vertices),
                 function);
        // The vertex function and the extra values follow their vertex.
        for (int v = 0; v < vertices; ++v) {
            QCOMPARE(m->vertices[3 * v + 1], m->vertFuncs[0][v] == 11 ? 5.0 : 0.0);
            QCOMPARE(double(m->vertexExtras[2 * v + 1]), m->vertFuncs[0][v]);
        }
        QCOMPARE(int(m->vertFuncFlags.size()), 1);
        for (int id : m->borderEdges)
            QVERIFY(id < vertices);
    }
};

QTEST_MAIN(TestSurfaces)
#include "tst_surfaces.moc"
