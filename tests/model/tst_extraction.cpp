/*
 * Tests how blocks are taken out of meshes and models, and how models are cloned and changed.
 * MeshClass::extract and ModelClass::extractCells build new blocks from the selected or filtered
 * cells, and append each element's old index as an extra function. clone copies blocks onto new
 * display-list bases. The material methods rewrite per-cell materials.
 * convert6CellFuncsTo2VertFuncs turns six cell functions of triangle meshes into two vertex
 * functions. Every case runs with a current GL context, made once in initTestCase.
 */
#include "model/modelclass.h"
#include "tests/model/blockbuilders.h"
#include "tests/support/testsupport.h"

#include <GL/gl.h>
#include <QtTest>

#include <memory>

using namespace Blocks;

// The declaration lets std::vector<int> serve as a data column in changeMaterial_data.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Ten vertices on the x axis (vertex v at x = v), a vertex function 10·v with its flag set,
// triangles T0 (0, 1, 2), T1 (4, 7, 9), T2 (3, 5, 6) with materials 1, 2, 3 and one cell
// function 100 + cell, and a point at vertex 8.
void makeTenVertexMesh(MeshClass &m)
{
    // Vertex v sits at x = v, so the extracted coordinates show which old vertices were kept.
    setVertices(m, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0,
                    5, 0, 0, 6, 0, 0, 7, 0, 0, 8, 0, 0, 9, 0, 0});
    setVertexFunction(m, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    // Setting the flag of function 0 lets extraction be checked to copy it, while the added
    // function gets 0.
    m.vertFuncFlags[0] = 1;
    setCells(m, CELL_TRIANGLE, {0, 1, 2, 4, 7, 9, 3, 5, 6});
    setCells(m, CELL_POINT, {8});
    setTable(m.cellMaterials, CELL_TRIANGLE, {1, 2, 3});
    setTable(m.cellMaterials, CELL_POINT, {4});
    m.countOfCF = 1;
    setTable(m.cellFuncs, CELL_TRIANGLE, {100.0, 101.0, 102.0});
    setTable(m.cellFuncs, CELL_POINT, {200.0});
}

// Copies an array into a vector so that QCOMPARE can show both sides when they differ.
std::vector<double> values(const HeapArray<double> &a)
{
    return std::vector<double>(a.begin(), a.end());
}

// Two triangles sharing the edge 1-2, with the vertex function 10·v and `count` cell
// functions: cell c's function f is 10·c + f.
void makeCornerMesh(MeshClass &m, int count)
{
    // The corners are (0,0), (1,0), (0,1) and (1,1). The two triangles share vertices 1 and 2.
    setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    setVertexFunction(m, {0, 10, 20, 30});
    setCells(m, CELL_TRIANGLE, {0, 1, 2, 2, 1, 3});
    m.countOfCF = count;
    m.cellFuncs.allocate(CELL_TYPE_COUNT);
    // The cell functions are interleaved: cell c's function f is at c·count + f. With count 7,
    // cell 1's values lie at 7..13.
    m.cellFuncs[CELL_TRIANGLE].allocate(2 * size_t(count));
    for (int c = 0; c < 2; ++c)
        for (int f = 0; f < count; ++f)
            m.cellFuncs[CELL_TRIANGLE][c * count + f] = 10 * c + f;
}

} // namespace

class TestExtraction : public QObject
{
    Q_OBJECT
private slots:
    // List bases are compiled and glGenLists is called below, which needs a current context.
    void initTestCase() { QVERIFY(TestSupport::makeCurrent()); }

    void extractSelectedTriangle()
    {
        MeshClass m;
        makeTenVertexMesh(m);
        // These arguments select T1 alone, which is the only triangle the part below receives.
        m.selectAroundCell(CELL_TRIANGLE, 1, 1, false);
        std::unique_ptr<MeshClass> part(m.extract(m.cellSelected));
        QCOMPARE(part->CountOfVertices, 3);
        // Old vertices 4, 7 and 9 become 0, 1 and 2 in their old order.
        QCOMPARE(values(part->vertices), (std::vector<double>{4, 0, 0, 7, 0, 0, 9, 0, 0}));
        // Extraction adds a function holding each vertex's old index, here 4, 7 and 9.
        QCOMPARE(part->CountOfFunctions, 2);
        QCOMPARE(values(part->vertFuncs[0]), (std::vector<double>{40, 70, 90}));
        QCOMPARE(values(part->vertFuncs[1]), (std::vector<double>{4, 7, 9}));
        QCOMPARE(int(part->vertFuncFlags.size()), 2);
        QCOMPARE(int(part->vertFuncFlags[0]), 1);
        QCOMPARE(int(part->vertFuncFlags[1]), 0);
        QCOMPARE(part->cellCount[CELL_TRIANGLE], 1);
        QCOMPARE(ids(*part, CELL_TRIANGLE), (std::vector<int>{0, 1, 2}));
        QCOMPARE(part->cellMaterials[CELL_TRIANGLE][0], 2);
        QCOMPARE(part->countOfCF, 2);
        // Each cell keeps its function, 101 for T1, and gains its old cell index, 1.
        QCOMPARE(values(part->cellFuncs[CELL_TRIANGLE]), (std::vector<double>{101, 1}));
        // Points have no selection array and are never taken from the selection.
        QCOMPARE(part->cellCount[CELL_POINT], 0);
    }

    void extractNothing()
    {
        MeshClass m;
        makeTenVertexMesh(m);
        // Nothing is selected, so the part is empty, but it still counts the added functions.
        std::unique_ptr<MeshClass> part(m.extract(m.cellSelected));
        QCOMPARE(part->CountOfVertices, 0);
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(part->cellCount[t], 0);
        QCOMPARE(part->CountOfFunctions, 2);
        QCOMPARE(part->countOfCF, 2);
    }

    void extractCellsIntoModel()
    {
        ModelClass source;
        source.vertexFunctionNames = QStringList{"V"};
        source.cellFunctionNames = QStringList{"C"};
        source.functionLocation = 2;
        source.shownMaterials = {1, 2};
        source.meshes.emplace_back(new MeshClass);
        source.meshes.emplace_back(new MeshClass);
        makeTenVertexMesh(*source.meshes[0]);
        makeTenVertexMesh(*source.meshes[1]);
        source.meshes[0]->selectAroundCell(CELL_TRIANGLE, 1, 1, false);
        // The filter of mesh 1 lets triangles 0 and 2 through. Mesh 0 has no filter.
        setTable<unsigned char>(source.meshes[1]->cellFilter, CELL_TRIANGLE, {1, 0, 1});

        // With false, extractCells takes the selection. Its first argument is the list base of the
        // first new mesh, and each following mesh starts five names later: 20, then 25.
        std::unique_ptr<ModelClass> selected(source.extractCells(20, false));
        QCOMPARE(selected->parent, &source);
        // The new model points to its source as parent but is not entered in the source's
        // children.
        QVERIFY(source.children.isEmpty());
        QVERIFY(!selected->transformShared);
        QCOMPARE(selected->vertexFunctionNames, (QStringList{"V", "OldVrtIndx"}));
        QCOMPARE(selected->cellFunctionNames, (QStringList{"C", "OldCllIndx"}));
        QCOMPARE(selected->functionLocation, 2);
        QCOMPARE(selected->shownMaterials, (QList<int>{1, 2}));
        QVERIFY(selected->grids.empty());
        QCOMPARE(int(selected->meshes.size()), 2);
        QCOMPARE(selected->meshes[0]->listBase, 20);
        QCOMPARE(selected->meshes[1]->listBase, 25);
        QCOMPARE(selected->meshes[0]->cellCount[CELL_TRIANGLE], 1);
        QCOMPARE(selected->meshes[1]->cellCount[CELL_TRIANGLE], 0);

        // With true, extractCells takes the cells that pass the filter rather than the selection.
        // Mesh 0, which has no filter, gives no triangles.
        std::unique_ptr<ModelClass> visible(source.extractCells(30, true));
        QCOMPARE(visible->meshes[0]->cellCount[CELL_TRIANGLE], 0);
        QCOMPARE(visible->meshes[1]->cellCount[CELL_TRIANGLE], 2);
        QCOMPARE(values(visible->meshes[1]->cellFuncs[CELL_TRIANGLE]),
                 (std::vector<double>{100, 0, 102, 2}));
        // T0 brings vertices 0, 1 and 2 and T2 brings 3, 5 and 6, six in all.
        QCOMPARE(visible->meshes[1]->CountOfVertices, 6);
    }

    void cloneBases()
    {
        ModelClass scene;
        auto *source = new ModelClass;
        // setParentModel enters source in scene.children. The clone is added after it.
        source->setParentModel(&scene);
        source->materialsPresent = {7};
        for (int n = 0; n < 2; ++n) {
            source->meshes.emplace_back(new MeshClass);
            makeTenVertexMesh(*source->meshes.back());
        }
        source->grids.emplace_back(new GridClass);
        makeGrid(*source->grids[0], 2, 2, 2);

        // The clone's bases run five names apart from 11, first the meshes (11, 16) and then the
        // grid (21).
        ModelClass *copy = source->clone(11);
        QCOMPARE(copy->parent, &scene);
        QCOMPARE(scene.children, (QList<ModelClass *>{source, copy}));
        QCOMPARE(copy->meshes[0]->listBase, 11);
        QCOMPARE(copy->meshes[1]->listBase, 16);
        QCOMPARE(copy->grids[0]->listBase, 21);
        QCOMPARE(copy->materialsPresent, QList<int>{7});
        QCOMPARE(copy->meshes[1]->CountOfVertices, 10);
        // The meshes are new objects, not shared with the source.
        QVERIFY(copy->meshes[0].get() != source->meshes[0].get());
    }

    void changeMaterial_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withMaterials");
        QTest::addColumn<int>("oldMaterial");
        QTest::addColumn<std::vector<int>>("after");
        // Materials 5, 5, 3, 5 with cells 0 and 2 selected; the new material is 7.
        QTest::newRow("renumber") << 1 << true << 5 << std::vector<int>{7, 7, 3, 7};
        // Only the selected cells that hold material 5 change: cell 0 does, cell 2 with material 3
        // does not.
        QTest::newRow("renumber selected") << 2 << true << 5 << std::vector<int>{7, 5, 3, 5};
        // Setting the selected material ignores the old material and changes cells 0 and 2
        // whatever they hold.
        QTest::newRow("set selected") << 3 << true << 0 << std::vector<int>{7, 5, 7, 5};
        // Mode 4 goes through changeMaterial and leaves every material as it was.
        QTest::newRow("unknown mode") << 4 << true << 5 << std::vector<int>{5, 5, 3, 5};
        // Without a table, renumbering everything creates none. Both selected-cell methods create
        // a table with 7 at cells 0 and 2 and 0 elsewhere.
        QTest::newRow("renumber, no table") << 1 << false << 0 << std::vector<int>{};
        QTest::newRow("renumber selected, no table")
            << 2 << false << 0 << std::vector<int>{7, 0, 7, 0};
        QTest::newRow("set selected, no table") << 3 << false << 0 << std::vector<int>{7, 0, 7, 0};
    }
    void changeMaterial()
    {
        QFETCH(int, mode);
        QFETCH(bool, withMaterials);
        QFETCH(int, oldMaterial);
        QFETCH(std::vector<int>, after);
        ModelClass model;
        // Five fresh list names serve as the model's base.
        model.setListBase(int(glGenLists(5)));
        // planeI starts at 2 so that its reset to -1 can be seen.
        model.planeI = 2;
        auto *m = new MeshClass;
        model.meshes.emplace_back(m);
        setVertices(*m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
        setCells(*m, CELL_TRIANGLE, {0, 1, 2, 2, 1, 3, 0, 2, 3, 0, 1, 3});
        if (withMaterials)
            setTable(m->cellMaterials, CELL_TRIANGLE, {5, 5, 3, 5});
        setTable<unsigned char>(m->cellSelected, CELL_TRIANGLE, {1, 0, 1, 0});

        if (mode == 1)
            model.renumberMaterial(oldMaterial, 7);
        else if (mode == 2)
            model.renumberSelectedMaterial(oldMaterial, 7);
        else if (mode == 3)
            model.setSelectedMaterial(7);
        else
            model.changeMaterial(mode, oldMaterial, 7);
        // A table must exist exactly when the row expects materials.
        QCOMPARE(bool(m->cellMaterials), !after.empty());
        std::vector<int> materials;
        if (m->cellMaterials)
            materials.assign(m->cellMaterials[CELL_TRIANGLE].begin(),
                             m->cellMaterials[CELL_TRIANGLE].end());
        QCOMPARE(materials, after);
        // Every mode, the unknown one included, flags the colours for rebuilding and resets
        // planeI.
        QVERIFY(model.rebuildColors);
        QCOMPARE(model.planeI, -1);
    }

    void cellToVertexFunctions_data()
    {
        QTest::addColumn<int>("cellFunctions");
        QTest::addColumn<int>("cellFunctionsLeft");
        // Six cell functions become two vertex functions. With seven, function 6 stays as the only
        // cell function. With six, none stays and the table is freed.
        QTest::newRow("seven") << 7 << 1;
        QTest::newRow("exactly six") << 6 << 0;
    }
    void cellToVertexFunctions()
    {
        QFETCH(int, cellFunctions);
        QFETCH(int, cellFunctionsLeft);
        ModelClass model;
        model.vertexFunctionNames = QStringList{"V"};
        for (int f = 0; f < cellFunctions; ++f)
            model.cellFunctionNames << QStringLiteral("C%1").arg(f);
        // currentFunction starts at 2 so that its reset to 0 can be checked.
        model.currentFunction = 2;
        auto *m = new MeshClass;
        model.meshes.emplace_back(m);
        makeCornerMesh(*m, cellFunctions);
        m->vertexExtraCount = 1;
        // There is one extra value per vertex, 0 to 3, so its copying to the new vertices can be
        // traced.
        m->vertexExtras.assign(std::initializer_list<float>{0, 1, 2, 3}.begin(), 4);

        // The triangles stop sharing vertices. T0 gets old vertices 0, 1 and 2 as new 0..2, and T1
        // gets 2, 1 and 3 as new 3..5. Vertices, function 0 and the extras are copied along.
        model.convert6CellFuncsTo2VertFuncs();
        QCOMPARE(m->CountOfVertices, 6);
        QCOMPARE(ids(*m, CELL_TRIANGLE), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(values(m->vertices),
                 (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0}));
        QCOMPARE(m->CountOfFunctions, 3);
        QCOMPARE(values(m->vertFuncs[0]), (std::vector<double>{0, 10, 20, 20, 10, 30}));
        // Corner k of cell c takes cell functions 2k and 2k + 1. For cell 1, corner 2 takes
        // functions 4 and 5, which hold 14 and 15.
        QCOMPARE(values(m->vertFuncs[1]), (std::vector<double>{0, 2, 4, 10, 12, 14}));
        QCOMPARE(values(m->vertFuncs[2]), (std::vector<double>{1, 3, 5, 11, 13, 15}));
        QCOMPARE(int(m->vertFuncFlags.size()), 3);
        QCOMPARE(std::vector<float>(m->vertexExtras.begin(), m->vertexExtras.end()),
                 (std::vector<float>{0, 1, 2, 2, 1, 3}));
        QCOMPARE(m->countOfCF, cellFunctionsLeft);
        if (cellFunctionsLeft)
            QCOMPARE(values(m->cellFuncs[CELL_TRIANGLE]), (std::vector<double>{6, 16}));
        else
            QVERIFY(!m->cellFuncs);
        // Two vertex function names are added, and the functions are now located on vertices (1).
        QCOMPARE(model.vertexFunctionNames, (QStringList{"V", "CellFunc0", "CellFunc1"}));
        QCOMPARE(model.cellFunctionNames.size(), cellFunctionsLeft);
        QCOMPARE(model.functionLocation, 1);
        QCOMPARE(model.currentFunction, 0);
    }

    // Only meshes of triangles with at least six cell functions are converted, and then
    // only when every mesh of the model is such a mesh.
    void cellToVertexFunctionsRefused_data()
    {
        // Each row breaks one condition while the others hold.
        QTest::addColumn<int>("cellFunctions");
        QTest::addColumn<bool>("withQuad");
        QTest::addColumn<bool>("secondMeshFive");
        QTest::newRow("five cell functions") << 5 << false << false;
        QTest::newRow("a quadrilateral") << 6 << true << false;
        QTest::newRow("another mesh with five") << 6 << false << true;
    }
    void cellToVertexFunctionsRefused()
    {
        QFETCH(int, cellFunctions);
        QFETCH(bool, withQuad);
        QFETCH(bool, secondMeshFive);
        ModelClass model;
        model.cellFunctionNames = QStringList{"a", "b", "c", "d", "e", "f"};
        model.meshes.emplace_back(new MeshClass);
        makeCornerMesh(*model.meshes[0], cellFunctions);
        // A quadrilateral over the corners makes the mesh hold a cell that is not a triangle.
        if (withQuad)
            setCells(*model.meshes[0], CELL_QUAD, {0, 1, 3, 2});
        if (secondMeshFive) {
            model.meshes.emplace_back(new MeshClass);
            // The second mesh has only five cell functions, which is enough to refuse the
            // conversion for the first mesh too.
            makeCornerMesh(*model.meshes[1], 5);
        }
        model.convert6CellFuncsTo2VertFuncs();
        // A refused conversion leaves every mesh, name list and function location as it was.
        QCOMPARE(model.meshes[0]->CountOfVertices, 4);
        QCOMPARE(model.meshes[0]->CountOfFunctions, 1);
        QCOMPARE(model.meshes[0]->countOfCF, cellFunctions);
        QCOMPARE(model.cellFunctionNames.size(), 6);
        QVERIFY(model.vertexFunctionNames.isEmpty());
        QCOMPARE(model.functionLocation, 0);
    }
};

QTEST_MAIN(TestExtraction)
#include "tst_extraction.moc"
