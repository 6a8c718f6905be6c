/*
 * Checks GridClass's render-data builders on small lattices: view points, box-edge and
 * surface-edge segments, face triangles with normals, texture coordinates, triangle-to-cell
 * decoding, shape validation and GL polygon counts for one cell. makeGrid puts vertex (i, j, k) at
 * the point (i, j, k), so any coordinate the builders write can be turned back into lattice
 * indices and checked. Most slots are data-driven, with a _data slot supplying rows that QFETCH
 * reads. Texture coordinates need triangles first: constructTexCoords returns 7 until
 * constructTriangles has run.
 */
#include "model/gridclass.h"
#include "tests/render/glfeedback.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <cmath>

namespace {

// An I x J x K lattice with vertex (i, j, k) at the point (i, j, k).
void makeGrid(GridClass &g, int I, int J, int K)
{
    g.I = I;
    g.J = J;
    g.K = K;
    g.CountOfVertices = I * J * K;
    // The vertex array holds three doubles per vertex, for example 81 for a 3x3x3 lattice.
    QVERIFY(g.vertices.allocate(size_t(3) * I * J * K));
    for (int k = 0; k < K; ++k)
        for (int j = 0; j < J; ++j)
            for (int i = 0; i < I; ++i) {
                // Positions are written through vertexIndex, so the layout matches whatever order
                // GridClass uses to read them back.
                double *p = g.vertices.data() + 3 * g.vertexIndex(i, j, k);
                p[0] = i;
                p[1] = j;
                p[2] = k;
            }
}

// Exact float comparison holds because every lattice coordinate is a whole number. On a flat axis
// (size 1) both bounds are 0, so every point counts as outer.
bool onOuterFace(const GridClass &g, const float *p)
{
    return p[0] == 0 || p[0] == g.I - 1 || p[1] == 0 || p[1] == g.J - 1 || p[2] == 0
        || p[2] == g.K - 1;
}

// Writes the triangles of the slices the way they are drawn: plane k, then j, then i.
void triangulateSlices(GridClass &g, int pi, int pj, int pk)
{
    // A slice index outside 0..n-1 switches that plane off instead of failing. The "3x3x3 invalid
    // i" row depends on this.
    const bool vi = pi >= 0 && pi < g.I, vj = pj >= 0 && pj < g.J, vk = pk >= 0 && pk < g.K;
    g.triangleVertexCount = 6 * ((vi ? (g.K - 1) * (g.J - 1) : 0)
                                 + (vj ? (g.K - 1) * (g.I - 1) : 0)
                                 + (vk ? (g.J - 1) * (g.I - 1) : 0));
    QVERIFY(g.triangleVertices.allocate(size_t(3) * g.triangleVertexCount));
    size_t index = 0;
    // The planes are filled k, then j, then i, because getCellOfTriangle decodes triangle numbers
    // in that order.
    if (vk)
        g.triangulatePlaneK(index, pk);
    if (vj)
        g.triangulatePlaneJ(index, pj);
    if (vi)
        g.triangulatePlaneI(index, pi);
    // index counts floats, three per vertex, so after every plane it must reach exactly the size
    // allocated.
    QCOMPARE(index, size_t(3) * g.triangleVertexCount);
}

} // namespace

class TestGridRender : public QObject
{
    Q_OBJECT
private slots:
    void counts_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("viewPoints");
        QTest::addColumn<int>("boundPoints");
        QTest::addColumn<int>("surfPoints");
        QTest::addColumn<int>("triangleVertices");
        // For 3x3x3: 26 view points are the 27 vertices minus the one inner vertex. 48 box-edge
        // points are 12 edges of 2 segments each, at 2 points per segment. 144 surface points are
        // 6 faces of 12 segments. 144 triangle vertices are 6 faces of 4 quads of 6 vertices.
        QTest::newRow("3x3x3") << 3 << 3 << 3 << 26 << 48 << 144 << 144;
        // A flat 4x3 lattice has one face drawn once: 10 perimeter segments give 20 points, 17
        // grid segments give 34, and 6 quads give 36 triangle vertices.
        QTest::newRow("4x3x1") << 4 << 3 << 1 << 12 << 20 << 34 << 36;
        QTest::newRow("2x2x2") << 2 << 2 << 2 << 8 << 24 << 48 << 36;
        QTest::newRow("1x3x4") << 1 << 3 << 4 << 12 << 20 << 34 << 36;
        QTest::newRow("3x1x4") << 3 << 1 << 4 << 12 << 20 << 34 << 36;
        // For triangles, 2*(3*4 + 3*5 + 4*5) = 94 quads, times 6 vertices, gives 564.
        QTest::newRow("4x5x6") << 4 << 5 << 6 << 96 << 96 << 472 << 564;
        // Lines of vertices: the box edges are the line itself, there are no faces.
        QTest::newRow("line 5x1x1") << 5 << 1 << 1 << 5 << 8 << 0 << 0;
        QTest::newRow("line 1x4x1") << 1 << 4 << 1 << 4 << 6 << 0 << 0;
        QTest::newRow("line 1x1x3") << 1 << 1 << 3 << 3 << 4 << 0 << 0;
        // A single vertex has no segments at all, so the builders below are expected to report
        // code 7 for this row.
        QTest::newRow("one vertex") << 1 << 1 << 1 << 1 << 0 << 0 << 0;
    }
    void counts()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(int, viewPoints);
        QFETCH(int, boundPoints);
        QFETCH(int, surfPoints);
        QFETCH(int, triangleVertices);
        GridClass g;
        makeGrid(g, I, J, K);

        QCOMPARE(g.constructViewPoints(), 0);
        QCOMPARE(g.viewPointCount, viewPoints);
        for (int p = 0; p < viewPoints; ++p) {
            const double *xyz = g.viewPoints.data() + 3 * p;
            // Because positions equal indices, each stored view-point id must equal the index
            // recomputed from its own coordinates.
            QCOMPARE(g.viewPointIds[p], g.vertexIndex(int(xyz[0]), int(xyz[1]), int(xyz[2])));
            const float f[3] = {float(xyz[0]), float(xyz[1]), float(xyz[2])};
            QVERIFY(onOuterFace(g, f));
            // Only neighbouring ids are compared, which catches a vertex written twice in a row.
            if (p > 0)
                QVERIFY(g.viewPointIds[p] != g.viewPointIds[p - 1]);
        }

        // Every segment written joins two lattice neighbours, so the count holds only
        // points that were written.
        const auto checkSegments = [&g] {
            for (int s = 0; s < g.edgeLinePointCount / 2; ++s) {
                const float *a = g.edgeLinePoints.data() + 6 * s;
                // A Manhattan length of exactly 1 means the two ends differ by one step along a
                // single axis.
                const float d = std::fabs(a[3] - a[0]) + std::fabs(a[4] - a[1]) + std::fabs(a[5] - a[2]);
                QCOMPARE(d, 1.0f);
                QVERIFY(onOuterFace(g, a) && onOuterFace(g, a + 3));
            }
        };
        QCOMPARE(g.countBoundEdgePoints(), (long long)boundPoints);
        QCOMPARE(g.constructBoundEdges(), boundPoints ? 0 : 7);
        QCOMPARE(g.edgeLinePointCount, boundPoints);
        QCOMPARE(bool(g.edgeLinePoints), boundPoints > 0);
        checkSegments();
        // The surface build reuses edgeLinePoints and edgeLinePointCount, replacing the box-edge
        // data checked just above.
        QCOMPARE(g.countSurfEdgePoints(), (long long)surfPoints);
        QCOMPARE(g.constructSurfEdges(), surfPoints ? 0 : 7);
        QCOMPARE(g.edgeLinePointCount, surfPoints);
        QCOMPARE(bool(g.edgeLinePoints), surfPoints > 0);
        checkSegments();

        QCOMPARE(g.constructTriangles(), triangleVertices ? 0 : 7);
        QCOMPARE(g.triangleVertexCount, triangleVertices);
        QCOMPARE(bool(g.triangleNormals), triangleVertices > 0);
        for (int v = 0; v < triangleVertices; ++v)
            QVERIFY(onOuterFace(g, g.triangleVertices.data() + 3 * v));
        for (int t = 0; t < triangleVertices / 3; ++t) {
            // The layout is nine floats per triangle, and the first three floats are checked. An
            // axis-aligned unit normal gives absolute components that sum to 1.
            const float *n = g.triangleNormals.data() + 9 * t;
            QCOMPARE(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0f);
        }
    }

    void edgeModes()
    {
        GridClass g;
        makeGrid(g, 3, 3, 3);
        g.edgesMode = 2;
        // Modes 2 and 3 both give the 144 surface points and mode 1 gives the 48 box-edge points.
        // Mode 0 leaves no count and no array.
        QCOMPARE(g.constructEdges(), 0);
        QCOMPARE(g.edgeLinePointCount, 144);
        g.edgesMode = 3;
        QCOMPARE(g.constructEdges(), 0);
        QCOMPARE(g.edgeLinePointCount, 144);
        QVERIFY(g.edgeLinePoints);
        g.edgesMode = 1;
        QCOMPARE(g.constructEdges(), 0);
        QCOMPARE(g.edgeLinePointCount, 48);
        g.edgesMode = 0;
        QCOMPARE(g.constructEdges(), 0);
        QCOMPARE(g.edgeLinePointCount, 0);
        QVERIFY(!g.edgeLinePoints);
    }

    void prepareData()
    {
        GridClass g;
        makeGrid(g, 3, 3, 3);
        g.edgesMode = 2;
        QCOMPARE(g.prepareData(), 0);
        QCOMPARE(g.viewPointCount, 26);
        QCOMPARE(g.edgeLinePointCount, 144);
        QCOMPARE(g.triangleVertexCount, 144);
        QVERIFY(g.triangleNormals);
        // The box maximum on x is I - 1 = 2, because vertex coordinates run from 0.
        QCOMPARE(g.bboxMax[0], 2.0f);
    }

    // A lattice whose sizes do not describe its vertices is refused before any render data
    // are built (the walks over I, J and K would run past the arrays).
    void prepareDataRefusesBadShape_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("vertexCount");
        QTest::newRow("I = 0") << 0 << 3 << 27;
        QTest::newRow("K = -1") << 3 << -1 << 27;
        QTest::newRow("vertex count not I*J*K") << 3 << 3 << 28;
    }
    void prepareDataRefusesBadShape()
    {
        QFETCH(int, I);
        QFETCH(int, K);
        QFETCH(int, vertexCount);
        GridClass g;
        // A valid 3x3x3 grid is built first and then its sizes are overwritten. Only the shape
        // check can then stop prepareData.
        makeGrid(g, 3, 3, 3);
        g.I = I;
        g.K = K;
        g.CountOfVertices = vertexCount;
        g.edgesMode = 2;
        // Code 1 must come before any allocation, so all four arrays stay null and both counts
        // stay 0.
        QCOMPARE(g.prepareData(), 1);
        QVERIFY(!g.viewPoints);
        QVERIFY(!g.edgeLinePoints);
        QVERIFY(!g.triangleVertices);
        QVERIFY(!g.triangleNormals);
        QCOMPARE(g.viewPointCount, 0);
        QCOMPARE(g.triangleVertexCount, 0);
    }

    void cellLayer_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("layer");
        QTest::newRow("first") << 0 << 3 << 0;
        QTest::newRow("inner") << 1 << 3 << 1;
        // Vertex plane n - 1 has no cell beyond it, so it maps to the last cell layer, n - 2. Here
        // 2 of 3 gives 1, and an axis with one vertex gives 0.
        QTest::newRow("last plane") << 2 << 3 << 1;
        QTest::newRow("axis of one vertex") << 0 << 1 << 0;
    }
    void cellLayer()
    {
        QFETCH(int, p);
        QFETCH(int, n);
        QFETCH(int, layer);
        QCOMPARE(GridClass::cellLayer(p, n), layer);
    }

    void cellOfTriangle_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("triangle");
        QTest::addColumn<int>("planeK");
        QTest::addColumn<int>("ci");
        QTest::addColumn<int>("cj");
        QTest::addColumn<int>("ck");
        // A 3x3x3 outer surface has 48 triangles, numbered 0 to 47. Triangle 5 decodes to cell (1,
        // 0, 0).
        QTest::newRow("3x3x3, triangle 5") << 3 << 3 << 3 << 5 << -1 << 1 << 0 << 0;
        QTest::newRow("3x3x3, last triangle") << 3 << 3 << 3 << 47 << -1 << 1 << 1 << 1;
        QTest::newRow("2x2x2, first") << 2 << 2 << 2 << 0 << -1 << 0 << 0 << 0;
        QTest::newRow("2x2x2, last") << 2 << 2 << 2 << 11 << -1 << 0 << 0 << 0;
        // The k = 2 slice holds 2x2 quads, or 8 triangles. Triangle 7 is quad (1, 1), and plane 2
        // of 3 is cell layer 1.
        QTest::newRow("slice k = 2") << 3 << 3 << 3 << 7 << 2 << 1 << 1 << 1;
        QTest::newRow("flat slice k = 0") << 3 << 3 << 1 << 7 << 0 << 1 << 1 << 0;
        // Triangle numbers out of range, -1 or 48, are expected to give cell (0, 0, 0).
        QTest::newRow("negative triangle") << 3 << 3 << 3 << -1 << -1 << 0 << 0 << 0;
        QTest::newRow("past the faces") << 3 << 3 << 3 << 48 << -1 << 0 << 0 << 0;
    }
    void cellOfTriangle()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(int, triangle);
        QFETCH(int, planeK);
        QFETCH(int, ci);
        QFETCH(int, cj);
        QFETCH(int, ck);
        GridClass g;
        g.I = I;
        g.J = J;
        g.K = K;
        // The -5 start values prove that getCellOfTriangle writes all three outputs, even for
        // out-of-range triangles.
        int i = -5, j = -5, k = -5;
        g.getCellOfTriangle(i, j, k, triangle, -1, -1, planeK);
        QCOMPARE(i, ci);
        QCOMPARE(j, cj);
        QCOMPARE(k, ck);
    }

    // Every drawn triangle decodes to the cell it lies on.
    void decodeMatchesTriangles_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("pi");
        QTest::addColumn<int>("pj");
        QTest::addColumn<int>("pk");
        QTest::newRow("3x4x5 outer") << 3 << 4 << 5 << -1 << -1 << -1;
        QTest::newRow("4x3x1 outer") << 4 << 3 << 1 << -1 << -1 << -1;
        QTest::newRow("1x3x4 outer") << 1 << 3 << 4 << -1 << -1 << -1;
        QTest::newRow("3x1x4 outer") << 3 << 1 << 4 << -1 << -1 << -1;
        QTest::newRow("3x4x5 slices") << 3 << 4 << 5 << 2 << 1 << 4;
        QTest::newRow("3x4x5 slices i, k") << 3 << 4 << 5 << 0 << -1 << 3;
        QTest::newRow("3x3x1 slice k") << 3 << 3 << 1 << -1 << -1 << 0;
        // pi = 3 is outside 0..2, so only the j slice is drawn, and the same pi is passed to
        // decoding.
        QTest::newRow("3x3x3 invalid i") << 3 << 3 << 3 << 3 << 1 << -1;
    }
    void decodeMatchesTriangles()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(int, pi);
        QFETCH(int, pj);
        QFETCH(int, pk);
        GridClass g;
        makeGrid(g, I, J, K);
        if (pi < 0 && pj < 0 && pk < 0)
            QCOMPARE(g.constructTriangles(), 0);
        else
            triangulateSlices(g, pi, pj, pk);
        QVERIFY(g.triangleVertexCount > 0);
        for (int t = 0; t < g.triangleVertexCount / 3; ++t) {
            int c[3];
            g.getCellOfTriangle(c[0], c[1], c[2], t, pi, pj, pk);
            const int n[3] = {I, J, K};
            for (int a = 0; a < 3; ++a) {
                const float *p = g.triangleVertices.data() + 9 * t;
                const float centre = (p[a] + p[3 + a] + p[6 + a]) / 3;
                // The min covers a flat axis, where the cell index is 0 and the triangle lies on
                // the plane itself. The centre must lie within the decoded cell on every axis.
                QVERIFY2(centre >= c[a] && centre <= std::min(c[a] + 1, n[a] - 1),
                         qPrintable(QStringLiteral("triangle %1 axis %2").arg(t).arg(a)));
            }
        }
    }

    void texCoords_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("constant");
        QTest::newRow("vertex function") << 3 << 4 << 5 << 1 << false;
        QTest::newRow("cell function") << 3 << 4 << 5 << 2 << false;
        QTest::newRow("flat cell function") << 4 << 3 << 1 << 2 << false;
        QTest::newRow("constant vertex function") << 3 << 4 << 5 << 1 << true;
    }
    void texCoords()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(int, kind);
        QFETCH(bool, constant);
        GridClass g;
        makeGrid(g, I, J, K);
        // A flat axis still counts as one cell layer, so 4x3x1 has 3*2*1 = 6 cells.
        const int cells = std::max(I - 1, 1) * std::max(J - 1, 1) * std::max(K - 1, 1);
        // Vertex values x + 10 y + 100 z, cell values the cell number; or 5 everywhere.
        HeapTable<double> &table = kind == 1 ? g.vertFuncs : g.cellFuncs;
        const int values = kind == 1 ? g.CountOfVertices : cells;
        QVERIFY(table.allocate(1));
        QVERIFY(table[0].allocate(size_t(values)));
        for (int v = 0; v < values; ++v) {
            const double *p = g.vertices.data() + 3 * v;
            // The highest vertex value is 2 + 30 + 400 = 432 for 3x4x5, which stays within fmax.
            // Cell values are just 0 to cells - 1.
            table[0][v] = constant ? 5 : kind == 1 ? p[0] + 10 * p[1] + 100 * p[2] : v;
        }
        (kind == 1 ? g.CountOfFunctions : g.countOfCF) = 1;
        const float fmin = constant ? 5 : 0, fmax = constant ? 5 : 1000;
        // The constant case uses a span of 1 to avoid dividing by zero, so every coordinate is (5
        // - 5) / 1 = 0.
        const float span = constant ? 1 : 1000;

        // Code 7 here means there are no triangles yet to attach coordinates to.
        QCOMPARE(g.constructTexCoords(0, fmin, fmax, kind), 7);
        QCOMPARE(g.constructTriangles(), 0);
        QCOMPARE(g.constructTexCoords(0, fmin, fmax, kind), 0);
        QCOMPARE(g.texCoords.size(), size_t(g.triangleVertexCount));
        for (int t = 0; t < g.triangleVertexCount / 3; ++t) {
            int i, j, k;
            g.getCellOfTriangle(i, j, k, t, -1, -1, -1);
            for (int v = 0; v < 3; ++v) {
                const float *p = g.triangleVertices.data() + 9 * t + 3 * v;
                // Vertex functions are sampled at the triangle corner itself. Cell functions are
                // sampled at the decoded cell, so all three corners share one value. Vertex (2, 3,
                // 4), for example, expects 432 / 1000.
                const double value = constant ? 5
                    : kind == 1 ? table[0][g.vertexIndex(int(p[0]), int(p[1]), int(p[2]))]
                                : table[0][g.cellIndex(i, j, k)];
                QCOMPARE(g.texCoords[3 * t + v], float((value - fmin) / span));
            }
        }
        // A function the grid does not hold leaves no coordinates.
        QCOMPARE(g.constructTexCoords(1, fmin, fmax, kind), 1);
        QVERIFY(!g.texCoords);
    }

    // Counts never outlive their arrays: a lattice too large to hold gives code 4 and
    // empties what it replaced.
    void countsFollowArrays()
    {
        GridClass g;
        makeGrid(g, 3, 3, 3);
        QCOMPARE(g.constructViewPoints(), 0);
        QCOMPARE(g.constructSurfEdges(), 0);
        QCOMPARE(g.constructTriangles(), 0);
        // A 50000 x 50000 x 2 lattice needs 5e9 vertices, which is more than an int can count.
        // Each builder must report code 4 and clear its old arrays and counts.
        g.I = g.J = 50000;
        g.K = 2;
        QCOMPARE(g.constructViewPoints(), 4);
        QCOMPARE(g.viewPointCount, 0);
        QVERIFY(!g.viewPoints && !g.viewPointIds);
        QCOMPARE(g.constructSurfEdges(), 4);
        QCOMPARE(g.edgeLinePointCount, 0);
        QVERIFY(!g.edgeLinePoints);
        QCOMPARE(g.constructTriangles(), 4);
        QCOMPARE(g.triangleVertexCount, 0);
        QVERIFY(!g.triangleVertices && !g.triangleNormals && !g.texCoords);
        // The sizes are set back so they again describe the 27 vertices that are held.
        g.I = g.J = g.K = 3;
    }

    void drawCell_data()
    {
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("polygons");
        // An inner cell draws 12 polygons and a flat-grid cell draws 4. The last vertex plane (i =
        // 2) maps to the last cell, as in cellLayer, and also draws 4.
        QTest::newRow("inner cell") << 3 << 1 << 1 << 1 << 12;
        QTest::newRow("cell of a flat grid") << 1 << 0 << 1 << 0 << 4;
        QTest::newRow("last vertex plane") << 3 << 2 << 0 << 0 << 4;
        // Cells with a negative index or an index past the last vertex draw nothing.
        QTest::newRow("outside") << 3 << 0 << 0 << -1 << 0;
        QTest::newRow("past the end") << 3 << 3 << 0 << 0 << 0;
    }
    void drawCell()
    {
        QFETCH(int, K);
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(int, k);
        QFETCH(int, polygons);
        // Polygon counting goes through GL feedback, so the row is skipped when no OpenGL context
        // can be made current.
        if (!TestSupport::makeCurrent())
            QSKIP("no OpenGL");
        GridClass g;
        makeGrid(g, 3, 3, K);
        QCOMPARE(countDrawnPolygons([&] { g.drawCell(i, j, k); }), polygons);
    }
};

QTEST_MAIN(TestGridRender)
#include "tst_gridrender.moc"
