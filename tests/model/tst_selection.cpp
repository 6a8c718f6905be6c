/*
 * Tests the selection code of mesh and grid blocks and of ModelClass. Grids select the outer faces
 * of the box of cells within a number of layers of a seed cell or vertex; meshes select triangles
 * layer by layer through shared vertices, grow a selection, and mark vertices inside a selection
 * frustum, then turn the marks into cell selections under visibility, accumulate and deselect
 * options. ModelClass resolves a pick into a material and selects grid neighbours from the pick
 * state. Selection masks carry bit n for triangle Tn.
 */
#include "model/modelclass.h"
#include "model/selectionfrustum.h"
#include "tests/model/blockbuilders.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <memory>

using namespace Blocks;

namespace {

// A strip of four triangles, each sharing an edge with the next, and a segment on the
// strip's first vertices that is never selected:
// T0 (0, 1, 2), T1 (1, 3, 2), T2 (2, 3, 4), T3 (3, 5, 4).
void makeStrip(MeshClass &m)
{
    // Six vertices in two columns, x 0 and 1, at y 0, 1 and 2; T0 and T3 share no vertex, so T3 is
    // reached from T0 only at the third layer.
    setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0, 1, 2, 0});
    setCells(m, CELL_TRIANGLE, {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4});
    // The segment lets each test check that triangle selection leaves other cell types alone.
    setCells(m, CELL_SEGMENT, {0, 1});
}

// The unit square 0..1 in x and y as a rubber band, from depth -1 to +1.
SelectionFrustum unitBand()
{
    const double corners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};   // A, B, C, D
    SelectionFrustum f;
    for (int c = 0; c < 4; ++c)
        for (int depth = 0; depth < 2; ++depth) {
            // Frustum point 2c + depth is corner c at the near (-1) or far (+1) depth.
            double *p = f.points[2 * c + depth];
            // Coordinates are stored z, y, x, the reverse of the order the mesh vertices use.
            p[0] = depth ? 1 : -1;   // z
            p[1] = corners[c][1];    // y
            p[2] = corners[c][0];    // x
        }
    return f;
}

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestSupport::makeCurrent()); }

    void gridAroundCell_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("layers");
        QTest::addColumn<int>("triangles");
        QTest::addColumn<float>("maxCoordinate");
        // The vertices of makeGrid(4, 4, 4) lie at 0..3 on each axis, three cells per axis; L
        // layers cover the cells within L - 1 of the seed, and the outer surface of that box is
        // selected. From (0, 0, 0) with two layers the box is 0..2: 6 faces × 4 squares × 2
        // triangles = 48.
        QTest::newRow("corner, two layers: box 0..2") << 0 << 0 << 0 << 2 << 48 << 2.0f;
        // One layer is the cell alone, 1..2: 6 × 2 = 12 triangles.
        QTest::newRow("inner cell, one layer") << 1 << 1 << 1 << 1 << 12 << 2.0f;
        // Five layers from (2, 2, 2) reach past every side and are cut to the whole grid 0..3: 6 ×
        // 9 × 2 = 108.
        QTest::newRow("clipped to the grid") << 2 << 2 << 2 << 5 << 108 << 3.0f;
        // Zero layers select nothing, and the maximum stays 0.
        QTest::newRow("no layer") << 1 << 1 << 1 << 0 << 0 << 0.0f;
    }
    void gridAroundCell()
    {
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(int, k);
        QFETCH(int, layers);
        QFETCH(int, triangles);
        QFETCH(float, maxCoordinate);
        GridClass g;
        makeGrid(g, 4, 4, 4);
        QCOMPARE(g.selectAroundCell(i, j, k, layers), triangles);
        QCOMPARE(g.selectedFaceVertexCount, 3 * triangles);
        float top = 0;
        // Three floats per selected vertex: x, y and z.
        for (int n = 0; n < 3 * g.selectedFaceVertexCount; ++n)
            top = std::max(top, g.selectedFaceVertices[n]);
        QCOMPARE(top, maxCoordinate);
    }

    // Around a vertex of a grid one vertex thick: only the two coinciding k faces.
    void gridAroundVertexOfFlatGrid()
    {
        GridClass g;
        makeGrid(g, 4, 4, 1);
        // Vertex (1, 1) touches a 2 x 2 patch of cells; with no thickness its top and bottom faces
        // coincide, 8 triangles each, 16 in all.
        QCOMPARE(g.selectAroundVertex(g.vertexIndex(1, 1, 0), 1), 16);
        for (int n = 0; n < g.selectedFaceVertexCount; ++n) {
            QCOMPARE(g.selectedFaceVertices[3 * n + 2], 0.0f);
            // Normals have no x or y part, so they point along z.
            QCOMPARE(g.selectedFaceNormals[3 * n], 0.0f);
            QCOMPARE(g.selectedFaceNormals[3 * n + 1], 0.0f);
        }
        // A vertex beyond the grid selects nothing.
        QCOMPARE(g.selectAroundVertex(g.CountOfVertices, 1), 0);
        // Besides returning 0, the call discards the previous 16-triangle selection and frees its
        // array.
        QCOMPARE(g.selectedFaceVertexCount, 0);
        QVERIFY(!g.selectedFaceVertices);
    }

    // Around triangle T0, or around vertex 2 (a corner of T0, T1 and T2).
    void meshAround_data()
    {
        QTest::addColumn<bool>("aroundVertex");
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("layers");
        QTest::addColumn<bool>("lastOnly");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::newRow("cell, one layer: the cell alone") << false << 0 << 1 << false << 1 << 0b0001;
        QTest::newRow("cell, one layer, last only") << false << 0 << 1 << true << 1 << 0b0001;
        // Cells neighbour through shared vertices, so T0's second layer is T0, T1 and T2 (T2
        // touches vertex 2). Without last only the count adds every layer, seed included: 1 + 3 =
        // 4; with it only the newly reached ring is counted and stays selected.
        QTest::newRow("cell, two layers: seed counted again") << false << 0 << 2 << false << 4 << 0b0111;
        QTest::newRow("cell, two layers, last only: the ring") << false << 0 << 2 << true << 2 << 0b0110;
        // The third layer reaches T3 through vertex 3, and last only keeps it alone.
        QTest::newRow("cell, three layers, last only") << false << 0 << 3 << true << 1 << 0b1000;
        // Seed 4 is past the four triangles, as vertex 6 is past the six vertices; both select
        // nothing.
        QTest::newRow("cell beyond its type") << false << 4 << 2 << false << 0 << 0;
        // Vertex 2 touches T0, T1 and T2; the second layer touches all four, so the count is 3 + 4
        // = 7.
        QTest::newRow("vertex, one layer") << true << 2 << 1 << false << 3 << 0b0111;
        QTest::newRow("vertex, two layers") << true << 2 << 2 << false << 7 << 0b1111;
        QTest::newRow("vertex, two layers, last only") << true << 2 << 2 << true << 1 << 0b1000;
        QTest::newRow("vertex beyond the mesh") << true << 6 << 2 << false << 0 << 0;
    }
    void meshAround()
    {
        QFETCH(bool, aroundVertex);
        QFETCH(int, seed);
        QFETCH(int, layers);
        QFETCH(bool, lastOnly);
        QFETCH(int, count);
        QFETCH(int, selected);
        MeshClass m;
        makeStrip(m);
        const int result = aroundVertex ? m.selectAroundVertex(seed, layers, lastOnly)
                                        : m.selectAroundCell(CELL_TRIANGLE, seed, layers, lastOnly);
        QCOMPARE(result, count);
        QCOMPARE(selectionMask(m, CELL_TRIANGLE), selected);
        // Segments stay unselected and the temporary vertex marks are freed.
        QVERIFY(!m.cellSelected[CELL_SEGMENT]);
        QVERIFY(!m.vertexMarks);
    }

    void growSelection()
    {
        MeshClass m;
        makeStrip(m);
        // With nothing selected, growing returns 0 and allocates neither the selection nor the
        // marks.
        QCOMPARE(m.growSelection(2, false), 0);
        QVERIFY(!m.cellSelected);
        QVERIFY(!m.vertexMarks);

        m.selectAroundCell(CELL_TRIANGLE, 3, 1, false);
        // From T3 alone, one layer with last only reaches T1 and T2 through vertices 3 and 4 and
        // drops T3.
        QCOMPARE(m.growSelection(1, true), 2);
        QCOMPARE(selectionMask(m, CELL_TRIANGLE), 0b0110);
        // Zero layers change nothing.
        QCOMPARE(m.growSelection(0, false), 0);
        QCOMPARE(selectionMask(m, CELL_TRIANGLE), 0b0110);
        // One more layer from T1 and T2 touches all four triangles; the count includes the two
        // already selected.
        QCOMPARE(m.growSelection(1, false), 4);
        QCOMPARE(selectionMask(m, CELL_TRIANGLE), 0b1111);

        m.clearSelection();
        QVERIFY(!m.cellSelected);
        QCOMPARE(m.selectedFaceVertexCount, 0);
    }

    void markInFrustum()
    {
        MeshClass m;
        // Inside, on the side plane x = 1, beyond it, behind the far face, on a corner edge.
        setVertices(m, {0.5, 0.5, 0, 1, 0.5, 0, 1.5, 0.5, 0, 0.5, 0.5, 3, 0, 0, 1});
        // Boundary points count as inside: vertex 1 on x = 1 and vertex 4 on a corner edge are
        // marked along with vertex 0, giving 3.
        QCOMPARE(m.markVerticesInFrustum(unitBand()), 3);
        const unsigned char expected[] = {1, 1, 0, 0, 1};
        for (int v = 0; v < 5; ++v)
            QCOMPARE(int(m.vertexMarks[v]), int(expected[v]));
    }

    // Three triangles: T0 inside the band, T1 partly, T2 outside.
    void cellsFromMarks_data()
    {
        QTest::addColumn<bool>("allVertices");
        QTest::addColumn<bool>("onlyVisible");
        QTest::addColumn<bool>("hideFirst");
        QTest::addColumn<bool>("accumulate");
        QTest::addColumn<bool>("deselect");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("after");
        QTest::newRow("any vertex") << false << false << false << false << false << -1 << 2 << 0b011;
        QTest::newRow("all vertices") << true << false << false << false << false << -1 << 1 << 0b001;
        // With visible only and T0 hidden by the filter, T0 is still counted but not selected.
        QTest::newRow("visible only, hidden cell counted")
            << false << true << true << false << false << -1 << 2 << 0b010;
        QTest::newRow("filter ignored without visible only")
            << false << false << true << false << false << -1 << 2 << 0b011;
        // Without accumulate the old selection (T2) is replaced, and deselect has no effect.
        QTest::newRow("replace ignores deselect")
            << false << false << false << false << true << 0b100 << 2 << 0b011;
        QTest::newRow("accumulate adds") << false << false << false << true << false << 0b100 << 2 << 0b111;
        // Accumulating with no selection table behaves like replacing.
        QTest::newRow("accumulate without table") << false << false << false << true << false << -1 << 2 << 0b011;
        // Deselecting from T0..T2 clears T1 only: hidden T0 is kept, and T2 was never marked.
        QTest::newRow("deselect keeps hidden cells")
            << false << true << true << true << true << 0b111 << 2 << 0b101;
    }
    void cellsFromMarks()
    {
        QFETCH(bool, allVertices);
        QFETCH(bool, onlyVisible);
        QFETCH(bool, hideFirst);
        QFETCH(bool, accumulate);
        QFETCH(bool, deselect);
        QFETCH(int, before);
        QFETCH(int, count);
        QFETCH(int, after);
        MeshClass m;
        // Vertices 0..2 lie inside the band and 3..5 outside, so T0 has all its vertices marked,
        // T1 two and T2 none.
        setVertices(m, {0.5, 0.5, 0, 0.8, 0.2, 0, 0.2, 0.8, 0, 2, 0.5, 0, 2, 2, 0, 3, 0, 0});
        setCells(m, CELL_TRIANGLE, {0, 1, 2, 1, 3, 2, 3, 4, 5});
        if (hideFirst)
            setTable<unsigned char>(m.cellFilter, CELL_TRIANGLE, {0, 1, 1});
        if (before >= 0) {
            // Called only to allocate the selection table, whose bits are then set from before.
            m.selectAroundCell(CELL_TRIANGLE, 0, 1, false);
            for (int c = 0; c < 3; ++c)
                m.cellSelected[CELL_TRIANGLE][c] = (before >> c) & 1;
        }
        m.accumulateSelection = accumulate;
        QCOMPARE(m.markVerticesInFrustum(unitBand()), 3);
        QCOMPARE(m.selectCellsByMarkedVertices(allVertices, onlyVisible, deselect), count);
        QCOMPARE(selectionMask(m, CELL_TRIANGLE), after);
        // The marks are freed once cells are selected.
        QVERIFY(!m.vertexMarks);
    }

    void pickedMaterial()
    {
        ModelClass model;
        auto *mesh = new MeshClass;
        makeStrip(*mesh);
        model.meshes.emplace_back(mesh);
        QCOMPARE(model.pickedMaterial(), -1);

        // Drawn triangle 1 is cell 2 of the triangles.
        mesh->pickTable.assign(std::initializer_list<int>{3, 0, 3, 2}.begin(), 4);
        // Kind 1 is a mesh pick and mode 2 an element pick, as opposed to mode 1 for a point.
        model.pickKind = 1;
        model.pickBlock = 0;
        model.pickMode = 2;
        model.pickElement = 1;
        QCOMPARE(model.pickedMaterial(), 0);   // no material table
        setTable(mesh->cellMaterials, CELL_TRIANGLE, {4, 5, 6, 7});
        // Cell 2 has material 6, the third entry of the table.
        QCOMPARE(model.pickedMaterial(), 6);
        model.pickElement = 2;                 // beyond the pick table
        QCOMPARE(model.pickedMaterial(), -1);
        model.pickElement = 1;
        model.pickMode = 1;                    // a point pick
        QCOMPARE(model.pickedMaterial(), -1);
    }

    void gridNeighboursNeedGridPick_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("triangles");
        // Only a grid (kind 2) element (mode 2) pick of an existing grid selects; one layer around
        // cell (0, 0, 0) is that cell's 6 faces × 2 = 12 triangles.
        QTest::newRow("grid element pick") << 2 << 2 << 0 << 12;
        QTest::newRow("no pick") << -1 << -1 << -1 << 0;
        QTest::newRow("mesh pick") << 1 << 2 << 0 << 0;
        QTest::newRow("point pick") << 2 << 1 << 0 << 0;
        // Block 1 does not exist, since the model holds one grid.
        QTest::newRow("block beyond the grids") << 2 << 2 << 1 << 0;
    }
    void gridNeighboursNeedGridPick()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(int, block);
        QFETCH(int, triangles);
        ModelClass model;
        auto *grid = new GridClass;
        makeGrid(*grid, 3, 3, 3);
        model.grids.emplace_back(grid);
        model.pickKind = kind;
        model.pickMode = mode;
        model.pickBlock = block;
        model.pickElement = 0;   // the first outer triangle, of cell (0, 0, 0)
        model.selectGridNeighbours(1);
        QCOMPARE(grid->selectedFaceVertexCount, 3 * triangles);
    }
};

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
