/*
 * Tests ModelClass::gridToMesh and convertGridToMesh. gridToMesh turns an I×J×K grid into a mesh.
 * The mesh keeps the grid's vertices and gets hexahedra, or quadrilaterals when one dimension is
 * 1. The grid's per-function cell arrays are rewritten as interleaved per-cell values.
 * convertGridToMesh builds a model of such meshes under the same parent, with display lists
 * compiled at new bases, so a current GL context is made first.
 */
#include "model/modelclass.h"
#include "tests/model/blockbuilders.h"
#include "tests/support/testsupport.h"

#include <GL/gl.h>
#include <QtTest>

#include <memory>

using namespace Blocks;

// The declaration lets std::vector<int> serve as a data column of the rows.
Q_DECLARE_METATYPE(std::vector<int>)

class TestGridToMesh : public QObject
{
    Q_OBJECT
private slots:
    // convertGridToMesh compiles display lists, so a context has to be current.
    void initTestCase() { QVERIFY(TestSupport::makeCurrent()); }

    void cells_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("type");
        QTest::addColumn<std::vector<int>>("cells");
        // One cell of 2×2×2 nodes becomes one hexahedron whose eight ids come in this order.
        QTest::newRow("2x2x2: one hexahedron") << 2 << 2 << 2 << int(CELL_HEXAHEDRON)
                                              << std::vector<int>{4, 5, 1, 0, 6, 7, 3, 2};
        // A dimension of 1 gives quadrilaterals in the other two: 3×2 nodes make two quads.
        QTest::newRow("3x2x1: flat in k") << 3 << 2 << 1 << int(CELL_QUAD)
                                         << std::vector<int>{0, 1, 4, 3, 1, 2, 5, 4};
        QTest::newRow("3x1x2: flat in j") << 3 << 1 << 2 << int(CELL_QUAD)
                                         << std::vector<int>{0, 1, 4, 3, 1, 2, 5, 4};
        QTest::newRow("1x2x2: flat in i") << 1 << 2 << 2 << int(CELL_QUAD)
                                         << std::vector<int>{0, 2, 3, 1};
        // With two dimensions of 1 there is no area, so there are no cells, and no type gets any
        // cell.
        QTest::newRow("5x1x1: no cell") << 5 << 1 << 1 << int(CELL_QUAD) << std::vector<int>{};
    }
    void cells()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(int, type);
        QFETCH(std::vector<int>, cells);
        ModelClass model;
        GridClass grid;
        makeGrid(grid, I, J, K);
        grid.name = QStringLiteral("zone");
        std::unique_ptr<MeshClass> mesh(model.gridToMesh(&grid, 0));
        QCOMPARE(mesh->name, QStringLiteral("zone"));
        // The vertices are copied unchanged, I·J·K of them.
        QCOMPARE(mesh->CountOfVertices, I * J * K);
        QCOMPARE(std::vector<double>(mesh->vertices.begin(), mesh->vertices.end()),
                 std::vector<double>(grid.vertices.begin(), grid.vertices.end()));
        // The number of cells is the number of ids over the nodes per cell: 8 / 4 gives 2 quads.
        QCOMPARE(mesh->cellCount[type], int(cells.size()) / nodesOf(type));
        QCOMPARE(ids(*mesh, type), cells);
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            if (t != type)
                QCOMPARE(mesh->cellCount[t], 0);
        QVERIFY(!mesh->cellMaterials);
    }

    // Each new cell carries the values of the grid cell it comes from.
    void functions_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<std::vector<int>>("cellValues");
        // 3×3×2 nodes give 2×2 cells. Mesh cell 1 carries grid cell 2, so the mesh takes cells in
        // a different order from the grid's numbering.
        QTest::newRow("3x3x2: cells emitted i, then j") << 3 << 3 << 2 << std::vector<int>{0, 2, 1, 3};
        QTest::newRow("3x1x3: flat in j") << 3 << 1 << 3 << std::vector<int>{0, 2, 1, 3};
    }
    void functions()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(std::vector<int>, cellValues);
        ModelClass model;
        GridClass grid;
        makeGrid(grid, I, J, K);
        const int cells = grid.cellCountTotal();
        grid.countOfCF = 2;
        grid.cellFuncs.allocate(2);
        for (int f = 0; f < 2; ++f) {
            // The grid keeps one array per function. Cell c's function f is c + 100·f.
            grid.cellFuncs[f].allocate(cells);
            for (int c = 0; c < cells; ++c)
                grid.cellFuncs[f][c] = c + 100 * f;
        }
        grid.CountOfFunctions = 1;
        grid.vertFuncs.allocate(1);
        grid.vertFuncs[0].allocate(grid.CountOfVertices);
        grid.vertFuncs[0][1] = 42;
        grid.vertFuncFlags.allocate(1);
        // The grid's flag is 1, but the mesh's flag is expected to come out as 0 below.
        grid.vertFuncFlags[0] = 1;

        std::unique_ptr<MeshClass> mesh(model.gridToMesh(&grid, 0));
        QCOMPARE(mesh->countOfCF, 2);
        // Hexahedra come only when J and K both exceed 1. Otherwise the cells are quads.
        const int type = K > 1 && J > 1 ? CELL_HEXAHEDRON : CELL_QUAD;
        QCOMPARE(mesh->cellCount[type], int(cellValues.size()));
        for (size_t c = 0; c < cellValues.size(); ++c) {
            // The mesh interleaves values per cell: cell c's two functions sit at 2c and 2c + 1.
            QCOMPARE(mesh->cellFuncs[type][2 * c], double(cellValues[c]));
            QCOMPARE(mesh->cellFuncs[type][2 * c + 1], double(cellValues[c] + 100));
        }
        QCOMPARE(mesh->CountOfFunctions, 1);
        QCOMPARE(mesh->vertFuncs[0][1], 42.0);
        QCOMPARE(int(mesh->vertFuncFlags[0]), 0);
    }

    // The new meshes take bases of their own, and their lists are compiled there, leaving
    // the source grids' lists alone.
    void convertModel()
    {
        ModelClass scene;
        auto *source = new ModelClass;
        source->setParentModel(&scene);
        source->shownZones = {0, 1};
        source->showPoints = true;
        source->meshes.emplace_back(new MeshClass);
        for (int n = 0; n < 2; ++n) {
            source->grids.emplace_back(new GridClass);
            makeGrid(*source->grids.back(), 2, 2, 2 + n);
            source->grids.back()->showPoints = true;
        }
        source->drawAllPoints = true;
        // Names that hold no list yet: the new model's and, after them, the source's.
        const int base = int(glGenLists(25));
        glDeleteLists(GLuint(base), 25);
        const int gridBase = base + 10;
        source->setListBase(gridBase);
        // Grid 0 gets a base of its own, so the test can check that no list is compiled there.
        source->grids[0]->listBase = gridBase + 5;

        // Only the two grids are converted, to meshes at base and base + 5. The source's own mesh
        // is not carried over.
        ModelClass *converted = source->convertGridToMesh(base);
        QCOMPARE(converted->parent, &scene);
        QVERIFY(scene.children.contains(converted));
        QCOMPARE(converted->shownZones, (QList<int>{0, 1}));
        QVERIFY(converted->grids.empty());
        QCOMPARE(int(converted->meshes.size()), 2);
        QCOMPARE(converted->meshes[0]->listBase, base);
        QCOMPARE(converted->meshes[1]->listBase, base + 5);
        // The second grid has 2×2×3 nodes, so it becomes two hexahedra.
        QCOMPARE(converted->meshes[1]->cellCount[CELL_HEXAHEDRON], 2);
        QVERIFY(converted->meshes[0]->showPoints);
        QVERIFY(glIsList(GLuint(base)));
        QVERIFY(glIsList(GLuint(base + 5)));
        // The lists are compiled at the new bases, and the source grid's base stays without a
        // list.
        QVERIFY(!glIsList(GLuint(gridBase + 5)));

        // A model of meshes only converts to a model without blocks.
        auto *meshesOnly = new ModelClass;
        meshesOnly->setParentModel(&scene);
        meshesOnly->meshes.emplace_back(new MeshClass);
        // A model with no grids converts to a model with no blocks.
        QCOMPARE(meshesOnly->convertGridToMesh(base + 25)->blockCount(), 0);
    }
};

QTEST_MAIN(TestGridToMesh)
#include "tst_gridtomesh.moc"
