/*
 * Tests the isolines that a block draws across its triangles, from the colour-map coordinate of
 * each vertex. Each case puts the triangle (0,0,0), (1,0,0), (0,1,0) into a fresh block. It then
 * calls generateLines, either with a level count, a period, an alpha and a brightness, or with a
 * single value. The results are read from isolinePoints as x, y, z triples, two per segment, and
 * from isolineColors as four bytes per point. The last case checks that a model passes both calls
 * on to its meshes and grids.
 */
#include "model/modelclass.h"
#include "view/render/colormap.h"

#include <QtTest>

// Isolines across the coloured triangles of a block.
class TestIsolines : public QObject
{
    Q_OBJECT
private slots:
    void sortThreeByValue_data();
    void sortThreeByValue();
    void bandLines_data();
    void bandLines();
    void defaultMapSegments();
    void repeatingMapColor();
    void lineAtValue_data();
    void lineAtValue();
    void modelForwardsToBlocks();
};

namespace {

// Triangle (0,0,0), (1,0,0), (0,1,0) with the given colour-map coordinates.
void setTriangle(BasicClass &block, float t0, float t1, float t2)
{
    const float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float tex[3] = {t0, t1, t2};
    block.triangleVertices.assign(xyz, 9);
    block.texCoords.assign(tex, 3);
    block.triangleVertexCount = 3;
}

QVector<float> point(const BasicClass &block, int p)
{
    // Point p starts at float 3p, so segment s runs from point 2s to point 2s + 1.
    return {block.isolinePoints[3 * p], block.isolinePoints[3 * p + 1],
            block.isolinePoints[3 * p + 2]};
}

bool near(const QVector<float> &a, const QVector<float> &b)
{
    for (int k = 0; k < 3; ++k)
        if (std::fabs(a[k] - b[k]) > 1e-5f)
            return false;
    return true;
}

} // namespace

void TestIsolines::sortThreeByValue_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<int>>("order");
    QTest::newRow("ascending") << QVector<double>{1, 2, 3} << QVector<int>{0, 1, 2};
    QTest::newRow("descending") << QVector<double>{3, 2, 1} << QVector<int>{2, 1, 0};
    QTest::newRow("middle first") << QVector<double>{2, 3, 1} << QVector<int>{2, 0, 1};
    // out lists the indices by rising value. For ties, the rows fix the order: {2, 1, 2} gives 1,
    // 2, 0, so the later of the two tied maxima comes first.
    QTest::newRow("tie at the minimum") << QVector<double>{1, 1, 2} << QVector<int>{0, 1, 2};
    QTest::newRow("tie at the maximum") << QVector<double>{2, 1, 2} << QVector<int>{1, 2, 0};
    QTest::newRow("all equal") << QVector<double>{5, 5, 5} << QVector<int>{0, 1, 2};
}

void TestIsolines::sortThreeByValue()
{
    QFETCH(QVector<double>, values);
    QFETCH(QVector<int>, order);
    int out[3];
    BasicClass::sortThreeByValue(out, values.constData());
    QCOMPARE(QVector<int>(out, out + 3), order);
}

void TestIsolines::bandLines_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<float>>("tex");
    QTest::addColumn<int>("points");
    // The levels lie at L/count for L = 1..count. Values from 0 to 1 meet all nine levels, two
    // points each. In the next row, 0.12..0.2 lies between 1/9 and 2/9, so no level is met.
    QTest::newRow("across the map") << 9 << QVector<float>{0, 0.5f, 1} << 18;
    QTest::newRow("inside one band") << 9 << QVector<float>{0.12f, 0.15f, 0.2f} << 0;
    QTest::newRow("flat") << 9 << QVector<float>{0.5f, 0.5f, 0.5f} << 0;
    // Levels 2 and 3 only: level 1 passes through the lowest vertex.
    QTest::newRow("level through the lowest vertex") << 4 << QVector<float>{0.25f, 0.9f, 0.6f} << 4;
}

void TestIsolines::bandLines()
{
    QFETCH(int, count);
    QFETCH(QVector<float>, tex);
    QFETCH(int, points);
    MeshClass block;
    setTriangle(block, tex[0], tex[1], tex[2]);
    block.generateLines(count, count, 255, 0.8f);
    QCOMPARE(block.isolinePointCount, points);
    // The arrays exist even when no point is produced.
    QVERIFY(block.isolinePoints);
    QVERIFY(block.isolineColors);
}

void TestIsolines::defaultMapSegments()
{
    // Values 0, 0.5, 1 at the vertices (0,0,0), (1,0,0), (0,1,0): level L/9 crosses the lo-hi
    // edge x = 0 at y = L/9, and the lo-mid edge (y = 0) or the mid-hi edge (x + y = 1).
    MeshClass block;
    setTriangle(block, 0, 0.5f, 1);
    block.generateLines(9, 9, 255, 0.8f);
    QCOMPARE(block.isolinePointCount, 18);
    for (int L = 1; L <= 9; ++L) {
        const float C = L / 9.0f;
        const int s = L - 1;
        QVERIFY(near(point(block, 2 * s), {0, C, 0}));
        // For L = 2, C = 2/9 and the end is (4/9, 0, 0), where the edge value x/2 equals 2/9. For
        // L = 5, C = 5/9 is past the middle value 0.5, so the end moves to the mid-hi edge at
        // (8/9, 1/9, 0).
        const QVector<float> end = point(block, 2 * s + 1);
        if (L <= 4)
            QVERIFY2(near(end, {2 * C, 0, 0}), qPrintable(QString::number(L)));
        else
            QVERIFY2(near(end, {2 - 2 * C, 2 * C - 1, 0}), qPrintable(QString::number(L)));
    }
    // Level 1 lies between the bands of hue 240 and 210; level 9 (K = 0) takes the wrapped
    // hue -30 as its second, at brightness 0.8; alpha is the colour map's.
    const unsigned char *c = block.isolineColors.data();
    // Hue 240 is (0, 0, 1) and hue 210 is (0, 0.5, 1). Their mean, (0, 0.25, 1), times 0.8 gives
    // 0, 51, 204. Both points of a segment carry the same colour.
    QCOMPARE(QVector<int>({c[0], c[1], c[2], c[3]}), QVector<int>({0, 51, 204, 255}));
    QCOMPARE(QVector<int>({c[4], c[5], c[6], c[7]}), QVector<int>({0, 51, 204, 255}));
    // Level 9 is segment 8, whose first point is point 16, at byte 4 × 16.
    const unsigned char *last = block.isolineColors.data() + 4 * 16;
    // Hue 0 is (1, 0, 0) and hue -30 is (1, 0, 0.5). Their mean, (1, 0, 0.25), times 0.8 gives
    // 204, 0, 51.
    QCOMPARE(QVector<int>({last[0], last[1], last[2], last[3]}), QVector<int>({204, 0, 51, 255}));
    // Level 9 equals the value 1 only at vertex (0,1,0), so its segment shrinks to that single
    // point.
    QVERIFY(near(point(block, 16), point(block, 17)));
}

void TestIsolines::repeatingMapColor()
{
    // Twelve bands of period 4: level 3 has K = 9 - 8 = 1, between hues 80 and 0.
    MeshClass block;
    setTriangle(block, 0, 0.5f, 1);
    block.generateLines(12, 4, 128, 1);
    // Twelve levels give two points each.
    QCOMPARE(block.isolinePointCount, 24);
    // Byte 16 starts level 3, after two levels of two points of four bytes each. The channels drop
    // rather than round up: 5/6 × 255 = 212.5 gives 212, and 127.5 gives 127. The alpha is the 128
    // passed in.
    const unsigned char *c = block.isolineColors.data() + 4 * 2 * 2;
    // hue 80: (2/3, 1, 0), hue 0: (1, 0, 0) -> mean (5/6, 1/2, 0)
    QCOMPARE(QVector<int>({c[0], c[1], c[2], c[3]}), QVector<int>({212, 127, 0, 128}));
}

void TestIsolines::lineAtValue_data()
{
    QTest::addColumn<QVector<float>>("tex");
    QTest::addColumn<double>("t");
    QTest::addColumn<QVector<float>>("segment"); // first and second point, empty for none

    QTest::newRow("flat at the value: first to third vertex")
        << QVector<float>{0.5f, 0.5f, 0.5f} << 0.5 << QVector<float>{0, 0, 0, 0, 1, 0};
    QTest::newRow("through a vertex")
        << QVector<float>{0, 0.5f, 1} << 0.5 << QVector<float>{1, 0, 0, 0, 0.5f, 0};
    QTest::newRow("across two edges")
        << QVector<float>{0, 1, 1} << 0.25 << QVector<float>{0.25f, 0, 0, 0, 0.25f, 0};
    QTest::newRow("reversed to keep the low side")
        << QVector<float>{1, 0, 0} << 0.25 << QVector<float>{0, 0.75f, 0, 0.75f, 0, 0};
    QTest::newRow("value outside") << QVector<float>{0, 0.2f, 0.4f} << 0.5 << QVector<float>{};
}

void TestIsolines::lineAtValue()
{
    QFETCH(QVector<float>, tex);
    QFETCH(double, t);
    QFETCH(QVector<float>, segment);
    MeshClass block;
    setTriangle(block, tex[0], tex[1], tex[2]);
    block.generateLines(t);
    QCOMPARE(block.isolinePointCount, segment.isEmpty() ? 0 : 2);
    if (segment.isEmpty())
        return;
    QVERIFY(near(point(block, 0), segment.mid(0, 3)));
    QVERIFY(near(point(block, 1), segment.mid(3, 3)));
    const unsigned char *c = block.isolineColors.data();
    // A single-value line is black, with alpha byte 1 at both ends.
    QCOMPARE(QVector<int>({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}),
             QVector<int>({0, 0, 0, 1, 0, 0, 0, 1}));
}

void TestIsolines::modelForwardsToBlocks()
{
    ModelClass model;
    model.meshes.push_back(std::make_unique<MeshClass>());
    model.grids.push_back(std::make_unique<GridClass>());
    setTriangle(*model.meshes[0], 0, 0.5f, 1);
    setTriangle(*model.grids[0], 0, 0.5f, 1);
    ColorMapClass colorMap;
    // A default ColorMapClass yields the same 18 points as the nine levels in defaultMapSegments.
    model.generateLines(colorMap);
    QCOMPARE(model.meshes[0]->isolinePointCount, 18);
    QCOMPARE(model.grids[0]->isolinePointCount, 18);
    // The value line replaces the band lines in each block: the count drops from 18 to 2.
    model.generateLinesAtValue(0.5);
    QCOMPARE(model.meshes[0]->isolinePointCount, 2);
    QCOMPARE(model.grids[0]->isolinePointCount, 2);
}

QTEST_MAIN(TestIsolines)
#include "tst_isolines.moc"
