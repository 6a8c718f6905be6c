#include "model/gridclass.h"
#include "tests/support/failingallocation.h"

#include <QtTest>

#include <cmath>
#include <limits>


namespace {

// An I x J x K lattice with vertex (i, j, k) at the point (i, j, k), a vertex function
// 10 i + j and a cell function 100 k + 10 j + i of the cell (i, j, k).
void makeGrid(GridClass &g, int I, int J, int K)
{
    g.I = I;
    g.J = J;
    g.K = K;
    g.CountOfVertices = I * J * K;
    QVERIFY(g.vertices.allocate(size_t(3) * I * J * K));
    g.CountOfFunctions = 1;
    QVERIFY(g.vertFuncs.allocate(1));
    QVERIFY(g.vertFuncs[0].allocate(size_t(I) * J * K));
    for (int k = 0; k < K; ++k)
        for (int j = 0; j < J; ++j)
            for (int i = 0; i < I; ++i) {
                const int v = g.vertexIndex(i, j, k);
                double *p = g.vertices.data() + 3 * size_t(v);
                p[0] = i;
                p[1] = j;
                p[2] = k;
                g.vertFuncs[0][v] = 10 * i + j;
            }
    g.countOfCF = 1;
    QVERIFY(g.cellFuncs.allocate(1));
    QVERIFY(g.cellFuncs[0].allocate(size_t(g.cellCountTotal())));
    for (int k = 0; k < std::max(K - 1, 1); ++k)
        for (int j = 0; j < std::max(J - 1, 1); ++j)
            for (int i = 0; i < std::max(I - 1, 1); ++i)
                g.cellFuncs[0][g.cellIndex(i, j, k)] = 100 * k + 10 * j + i;
}

} // namespace

class TestIJKSlices : public QObject
{
    Q_OBJECT
private slots:
    void slices_data();
    void slices();
    void planeValidPerGrid();
    void vertexTexCoordsFollowTheSlices();
    void cellTexCoordsTakeTheCellLayer();
    void texCoordsNeedTheDrawnSlices();
    void texCoordsOnlyForTheTrianglesDrawn_data();
    void texCoordsOnlyForTheTrianglesDrawn();
    void cutLinesStartWhereAsked();
    void outOfMemoryLeavesCountsAtTheArrays();
};

void TestIJKSlices::slices_data()
{
    QTest::addColumn<int>("I");
    QTest::addColumn<int>("J");
    QTest::addColumn<int>("K");
    QTest::addColumn<int>("pi");
    QTest::addColumn<int>("pj");
    QTest::addColumn<int>("pk");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("triangleVertices");
    QTest::addColumn<int>("viewPoints");
    QTest::addColumn<int>("cutPoints");
    QTest::newRow("3x3x3 at 1, 1, 1") << 3 << 3 << 3 << 1 << 1 << 1 << 0 << 72 << 27 << 72;
    QTest::newRow("4x3x2 k = 0 only") << 4 << 3 << 2 << -1 << -1 << 0 << 0 << 36 << 12 << 34;
    QTest::newRow("4x3x2 last planes") << 4 << 3 << 2 << 3 << 2 << 1 << 0 << 66 << 26 << 68;
    QTest::newRow("5x5x5 i = 5 is outside") << 5 << 5 << 5 << 5 << -1 << -1 << 7 << 0 << 0 << 0;
    QTest::newRow("all planes -1") << 3 << 3 << 3 << -1 << -1 << -1 << 7 << 0 << 0 << 0;
    QTest::newRow("flat 4x3x1 k = 0") << 4 << 3 << 1 << -1 << -1 << 0 << 0 << 36 << 12 << 34;
    // A plane across a flat grid is a line: points and lines, no triangles.
    QTest::newRow("flat 4x3x1 i = 2") << 4 << 3 << 1 << 2 << -1 << -1 << 7 << 0 << 0 << 4;
}

void TestIJKSlices::slices()
{
    QFETCH(int, I);
    QFETCH(int, J);
    QFETCH(int, K);
    QFETCH(int, pi);
    QFETCH(int, pj);
    QFETCH(int, pk);
    QFETCH(int, triangleVertices);
    QFETCH(int, viewPoints);
    QFETCH(int, cutPoints);
    GridClass g;
    makeGrid(g, I, J, K);
    g.edgesMode = 1;
    QCOMPARE(g.prepareData(), 0);
    QVERIFY(g.triangleVertexCount > 0);

    QTEST(g.intersectIJK(pi, pj, pk), "code");
    QCOMPARE(g.triangleVertexCount, triangleVertices);
    QCOMPARE(bool(g.triangleVertices), triangleVertices > 0);
    QCOMPARE(bool(g.triangleNormals), triangleVertices > 0);
    QVERIFY(!g.texCoords);
    // Triangles run plane k, then j, then i: the slice of each vertex never goes back.
    const int planes[3] = {pi, pj, pk};
    const int triangleOrder[3] = {2, 1, 0};
    int lastRank = 0;
    for (int t = 0; t < triangleVertices / 3; ++t) {
        int common = -1;
        for (int axis : triangleOrder) {
            bool all = true;
            for (int v = 0; v < 3; ++v)
                all = all && g.triangleVertices[size_t(9 * t + 3 * v + axis)] == planes[axis];
            if (all) {
                common = axis;
                break;
            }
        }
        QVERIFY2(common >= 0, qPrintable(QString::number(t)));
        const int rank = 2 - common;
        QVERIFY(rank >= lastRank);
        lastRank = rank;
        const float *n = g.triangleNormals.data() + 9 * t;
        QCOMPARE(std::fabs(n[common]), 1.0f);
    }

    QCOMPARE(g.viewPointCount, viewPoints);
    lastRank = 0;
    for (int p = 0; p < viewPoints; ++p) {
        const double *xyz = g.viewPoints.data() + 3 * p;
        QCOMPARE(g.viewPointIds[p], g.vertexIndex(int(xyz[0]), int(xyz[1]), int(xyz[2])));
        // Points run plane i, then j, then k; a crossing vertex is written once per slice.
        int rank = lastRank;
        while (rank < 3 && !(planes[rank] >= 0 && xyz[rank] == planes[rank]))
            ++rank;
        QVERIFY2(rank < 3, qPrintable(QString::number(p)));
        lastRank = rank;
    }

    // Cut lines go after the box edges, which stay in front.
    const int boundPoints = g.edgeLinePointCount;
    QVERIFY(boundPoints > 0);
    const QVector<float> bound(g.edgeLinePoints.begin(), g.edgeLinePoints.end());
    QCOMPARE(g.constructIntersectEdges(pi, pj, pk, 3 * boundPoints), 0);
    QCOMPARE(g.edgeLinePointCount, boundPoints + cutPoints);
    QCOMPARE(size_t(3) * g.edgeLinePointCount, g.edgeLinePoints.size());
    QCOMPARE(QVector<float>(g.edgeLinePoints.begin(), g.edgeLinePoints.begin() + 3 * boundPoints),
             bound);
    lastRank = 0;
    for (int s = 0; s < cutPoints / 2; ++s) {
        const float *a = g.edgeLinePoints.data() + 3 * boundPoints + 6 * s;
        QCOMPARE(std::fabs(a[3] - a[0]) + std::fabs(a[4] - a[1]) + std::fabs(a[5] - a[2]), 1.0f);
        const double both[3] = {a[0] == a[3] ? a[0] : -9, a[1] == a[4] ? a[1] : -9,
                                a[2] == a[5] ? a[2] : -9};
        int rank = lastRank;
        while (rank < 3 && !(planes[rank] >= 0 && both[rank] == planes[rank]))
            ++rank;
        QVERIFY2(rank < 3, qPrintable(QString::number(s)));
        lastRank = rank;
    }
}

// One index is a plane of the grid that has it and nothing on the grid that lacks it.
void TestIJKSlices::planeValidPerGrid()
{
    GridClass small, large;
    makeGrid(small, 5, 3, 3);
    makeGrid(large, 8, 3, 3);
    QCOMPARE(small.prepareData(), 0);
    QCOMPARE(large.prepareData(), 0);
    QCOMPARE(small.intersectIJK(5, -1, -1), 7);
    QCOMPARE(large.intersectIJK(5, -1, -1), 0);
    QCOMPARE(small.triangleVertexCount, 0);
    QCOMPARE(small.viewPointCount, 0);
    QCOMPARE(large.triangleVertexCount, 6 * 2 * 2);
    QCOMPARE(large.viewPointCount, 9);
    for (int v = 0; v < large.triangleVertexCount; ++v)
        QCOMPARE(large.triangleVertices[size_t(3 * v)], 5.0f);
    QCOMPARE(small.constructIntersectEdges(5, -1, -1, 0), 0);
    QCOMPARE(small.edgeLinePointCount, 0);
    QCOMPARE(large.constructIntersectEdges(5, -1, -1, 0), 0);
    QCOMPARE(large.edgeLinePointCount, 24);
    QCOMPARE(small.intersectIJKTexCoords(0, 0, 10, 5, -1, -1, 1), 7);
}

void TestIJKSlices::vertexTexCoordsFollowTheSlices()
{
    GridClass g;
    makeGrid(g, 3, 3, 3);
    QCOMPARE(g.intersectIJK(1, -1, 2), 0);
    QCOMPARE(g.intersectIJKTexCoords(0, 0, 22, 1, -1, 2, 1), 0);
    QCOMPARE(g.texCoords.size(), size_t(g.triangleVertexCount));
    for (int v = 0; v < g.triangleVertexCount; ++v) {
        const float *p = g.triangleVertices.data() + 3 * v;
        QCOMPARE(g.texCoords[size_t(v)], float((10.0 * p[0] + p[1]) / 22.0));
    }
    // A constant function spans 1.
    QCOMPARE(g.intersectIJKTexCoords(0, 4, 4, 1, -1, 2, 1), 0);
    QCOMPARE(g.texCoords[0], float((10.0 * g.triangleVertices[0] + g.triangleVertices[1] - 4)));
}

void TestIJKSlices::cellTexCoordsTakeTheCellLayer()
{
    GridClass g;
    makeGrid(g, 3, 3, 3);
    QCOMPARE(g.intersectIJK(-1, -1, 2), 0);
    QCOMPARE(g.intersectIJKTexCoords(0, 0, 1, -1, -1, 2, 2), 0);
    for (int t = 0; t < g.triangleVertexCount / 3; ++t) {
        int i, j, k;
        g.getCellOfTriangle(i, j, k, t, -1, -1, 2);
        QCOMPARE(k, 1);
        for (int v = 0; v < 3; ++v)
            QCOMPARE(g.texCoords[size_t(3 * t + v)], float(100 * k + 10 * j + i));
    }
}

// Coordinates asked for other planes than the drawn slices, or for a function the grid does
// not hold, are not written.
void TestIJKSlices::texCoordsNeedTheDrawnSlices()
{
    GridClass g;
    makeGrid(g, 3, 3, 3);
    QCOMPARE(g.intersectIJK(1, -1, -1), 0);
    QVERIFY(g.intersectIJKTexCoords(0, 0, 1, 1, 1, 1, 1) != 0);
    QVERIFY(!g.texCoords);
    QVERIFY(g.intersectIJKTexCoords(1, 0, 1, 1, -1, -1, 1) != 0);
    QVERIFY(g.intersectIJKTexCoords(0, 0, 1, 1, -1, -1, 3) != 0);
    QVERIFY(!g.texCoords);
    QCOMPARE(g.intersectIJKTexCoords(0, 0, 1, 1, -1, -1, 1), 0);
    // The outer faces drawn again drop the slice coordinates with the slice triangles.
    QCOMPARE(g.prepareData(), 0);
    QVERIFY(!g.texCoords);
}

void TestIJKSlices::texCoordsOnlyForTheTrianglesDrawn_data()
{
    // The triangles drawn (slices i, j, k, or the outer faces when `outer`), then the planes
    // the coordinates are asked for, and whether they are written.
    QTest::addColumn<bool>("outer");
    QTest::addColumn<QVector<int>>("drawn");
    QTest::addColumn<bool>("askOuter");
    QTest::addColumn<QVector<int>>("asked");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("written");
    const QVector<int> none{-1, -1, -1}, i3{3, -1, -1};
    QTest::newRow("outer faces on a slice") << false << i3 << true << none << 1 << false;
    QTest::newRow("outer cells on a slice") << false << i3 << true << none << 2 << false;
    QTest::newRow("a slice on the outer faces") << true << none << false << i3 << 1 << false;
    QTest::newRow("another slice of the same size")
        << false << i3 << false << QVector<int>{5, -1, -1} << 1 << false;
    QTest::newRow("a plane more") << false << i3 << false << QVector<int>{3, 2, -1} << 1 << false;
    QTest::newRow("a plane outside the grid ignored")
        << false << QVector<int>{3, 9, -1} << false << QVector<int>{3, 7, -1} << 2 << true;
    QTest::newRow("the slice drawn") << false << i3 << false << i3 << 2 << true;
    QTest::newRow("the outer faces drawn") << true << none << true << none << 1 << true;
}

// An 8 x 6 x 4 grid drawing its slice i = 3 (90 triangle vertices) or its outer faces (852):
// coordinates asked for other triangles than those drawn are not written, not even when the
// counts agree.
void TestIJKSlices::texCoordsOnlyForTheTrianglesDrawn()
{
    QFETCH(bool, outer);
    QFETCH(QVector<int>, drawn);
    QFETCH(bool, askOuter);
    QFETCH(QVector<int>, asked);
    QFETCH(int, kind);
    QFETCH(bool, written);
    GridClass g;
    makeGrid(g, 8, 6, 4);
    QCOMPARE(outer ? g.constructTriangles() : g.intersectIJK(drawn[0], drawn[1], drawn[2]), 0);
    const int code = askOuter ? g.constructTexCoords(0, 0, 100, kind)
                              : g.intersectIJKTexCoords(0, 0, 100, asked[0], asked[1], asked[2],
                                                        kind);
    QCOMPARE(code == 0, written);
    QCOMPARE(bool(g.texCoords), written);
    if (written)
        QCOMPARE(g.texCoords.size(), size_t(g.triangleVertexCount));
}

void TestIJKSlices::cutLinesStartWhereAsked()
{
    GridClass g;
    makeGrid(g, 3, 3, 3);
    g.edgesMode = 1;
    QCOMPARE(g.prepareData(), 0);
    const int bound = g.edgeLinePointCount;
    // Beyond the present lines, or between points: refused, nothing changes.
    QCOMPARE(g.constructIntersectEdges(1, -1, -1, 3 * bound + 3), 1);
    QCOMPARE(g.constructIntersectEdges(1, -1, -1, 4), 1);
    QCOMPARE(g.edgeLinePointCount, bound);
    // From the start the cut lines replace what was there.
    QCOMPARE(g.constructIntersectEdges(1, -1, -1, 0), 0);
    QCOMPARE(g.edgeLinePointCount, 24);
    for (int p = 0; p < g.edgeLinePointCount; ++p)
        QCOMPARE(g.edgeLinePoints[size_t(3 * p)], 1.0f);
}

// Whatever allocation fails, every count names only the points its array holds.
void TestIJKSlices::outOfMemoryLeavesCountsAtTheArrays()
{
    GridClass g;
    makeGrid(g, 20, 20, 20);
    g.edgesMode = 2;
    QCOMPARE(g.prepareData(), 0);
    bool failed = false;
    for (size_t limit = 64; limit < 200000; limit = limit * 3 / 2) {
        QCOMPARE(g.prepareData(), 0);
        TestSupport::failAllocationsFrom(limit);
        const int slices = g.intersectIJK(3, 4, 5);
        const int edges = g.constructIntersectEdges(3, 4, 5, 3 * g.edgeLinePointCount);
        TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
        failed = failed || slices != 0 || edges != 0;
        QVERIFY(slices == 0 || slices == 4);
        QVERIFY(edges == 0 || edges == 4);
        QVERIFY(size_t(3) * g.triangleVertexCount <= g.triangleVertices.size());
        QVERIFY(size_t(3) * g.viewPointCount <= g.viewPoints.size());
        QVERIFY(size_t(g.viewPointCount) <= g.viewPointIds.size());
        QVERIFY(size_t(3) * g.edgeLinePointCount <= g.edgeLinePoints.size());
        if (slices == 0) {
            QCOMPARE(g.triangleVertexCount, 6 * 3 * 19 * 19);
            QCOMPARE(g.viewPointCount, 3 * 400);
        } else {
            QCOMPARE(g.triangleVertexCount, 0);
        }
    }
    QVERIFY(failed);
}

QTEST_APPLESS_MAIN(TestIJKSlices)
#include "tst_ijkslices.moc"
