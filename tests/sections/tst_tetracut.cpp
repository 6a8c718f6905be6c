#include "model/tetracut.h"

#include <QtTest>

#include <algorithm>

// The section points of a tetrahedron and their polygon order, shared by the smooth
// intersection and the isosurfaces.
class TestTetraCut : public QObject
{
    Q_OBJECT
private slots:
    void polygon_data();
    void polygon();
};

namespace {

// A tetrahedron in general position, so that every polygon has a clear orientation.
const float POINTS[4][3] = {{0, 0, 0}, {1, 0.2f, 0.1f}, {0.3f, 1, 0.2f}, {0.2f, 0.3f, 1}};

QString pairText(const int pair[2])
{
    return QString::number(pair[0]) + QString::number(pair[1]);
}

// Two section points lie on a common face of the tetrahedron when their pairs span at most
// three of its points.
bool onCommonFace(const int a[2], const int b[2])
{
    QSet<int> points{a[0], a[1], b[0], b[1]};
    return points.size() <= 3;
}

} // namespace

void TestTetraCut::polygon_data()
{
    QTest::addColumn<bool>("keptFace");
    QTest::addColumn<QVector<int>>("sides");
    QTest::addColumn<QString>("expected"); // the points' pairs, sorted

    QTest::newRow("one point above") << false << QVector<int>{1, -1, -1, -1} << "01 02 03";
    QTest::newRow("one point below") << false << QVector<int>{1, 1, -1, 1} << "02 12 23";
    QTest::newRow("two above: 0, 1") << false << QVector<int>{1, 1, -1, -1} << "02 03 12 13";
    QTest::newRow("two above: 0, 2") << false << QVector<int>{1, -1, 1, -1} << "01 03 12 23";
    QTest::newRow("two above: 0, 3") << false << QVector<int>{1, -1, -1, 1} << "01 02 13 23";
    QTest::newRow("two above: 1, 2") << false << QVector<int>{-1, 1, 1, -1} << "01 02 13 23";
    QTest::newRow("point on the level") << false << QVector<int>{1, 0, -1, -1} << "02 03 11";
    QTest::newRow("edge on the level") << false << QVector<int>{1, 0, 0, -1} << "03 11 22";
    QTest::newRow("face on the level") << false << QVector<int>{0, 0, 0, -1} << "00 11 22";
    QTest::newRow("touching at a point") << false << QVector<int>{0, 1, 1, 1} << "00";
    QTest::newRow("all below") << false << QVector<int>{-1, -1, -1, -1} << "";
    QTest::newRow("face: corner 0 above") << true << QVector<int>{1, -1, -1, 1} << "01 02 11 22";
    QTest::newRow("face: corner 1 above") << true << QVector<int>{-1, 1, -1, 1} << "00 01 12 22";
    QTest::newRow("face: corners 0, 1 above") << true << QVector<int>{1, 1, -1, 1} << "02 12 22";
    QTest::newRow("face: corner 0 on") << true << QVector<int>{0, 1, -1, 1} << "00 12 22";
    QTest::newRow("face: all kept") << true << QVector<int>{-1, -1, 0, -1} << "00 11 22";
}

void TestTetraCut::polygon()
{
    QFETCH(bool, keptFace);
    QFETCH(QVector<int>, sides);
    QFETCH(QString, expected);

    int pairs[4][2];
    const int count = keptFace ? TetraCut::keptFacePairs(sides.constData(), pairs)
                               : TetraCut::sectionPairs(sides.constData(), pairs);
    QStringList got;
    for (int q = 0; q < count; ++q)
        got << pairText(pairs[q]);
    got.sort();
    QCOMPARE(got.join(' '), expected);
    if (count < 3)
        return;

    // Points at the middle of their pairs, put in polygon order.
    float xyz[4][3];
    for (int q = 0; q < count; ++q)
        for (int c = 0; c < 3; ++c)
            xyz[q][c] = (POINTS[pairs[q][0]][c] + POINTS[pairs[q][1]][c]) / 2;
    int order[4];
    TetraCut::orderPolygon(count, pairs, xyz, order);
    QVector<int> sorted(order, order + count);
    std::sort(sorted.begin(), sorted.end());
    for (int q = 0; q < count; ++q)
        QCOMPARE(sorted[q], q);
    // Consecutive points lie on a common face of the tetrahedron: the polygon is cyclic.
    for (int q = 0; q < count; ++q)
        QVERIFY2(onCommonFace(pairs[order[q]], pairs[order[(q + 1) % count]]),
                 qPrintable(pairText(pairs[order[q]]) + "-" + pairText(pairs[order[(q + 1) % count]])));
    const float *p0 = xyz[order[0]], *p1 = xyz[order[1]], *p2 = xyz[order[2]];
    const float ux = p1[0] - p0[0], uy = p1[1] - p0[1];
    const float wx = p2[0] - p1[0], wy = p2[1] - p1[1];
    QVERIFY(ux * wy - uy * wx >= 0);
}

QTEST_APPLESS_MAIN(TestTetraCut)
#include "tst_tetracut.moc"
