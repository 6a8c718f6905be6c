/*
 * Table-driven tests of the free helpers in model/utils.h. They cover qsort comparators for face,
 * edge and vertex records, HSV and RGB colour conversion, indexed colours, integer powers, index
 * wrapping, polygon area, tetrahedron volume, normalisation, triangle normals and planes. Each
 * _data slot adds named columns and rows, and the slot of the same name fetches one row at a time
 * by column name. Calls to the helpers are qualified with :: where a slot has the same name as the
 * function it tests.
 */
#include "model/utils.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <cstring>

// Registers QVector<int> as a metatype so it can serve as a QTest data column type.
Q_DECLARE_METATYPE(QVector<int>)

namespace {

// The signature std::qsort expects, which lets the six comparators sit in one array indexed by the
// row's which column.
typedef int (*Comparator)(const void *, const void *);

bool close3(float r, float g, float b, float er, float eg, float eb)
{
    const float eps = 1e-5f;
    return std::fabs(r - er) < eps && std::fabs(g - eg) < eps && std::fabs(b - eb) < eps;
}

} // namespace

class TestUtils : public QObject
{
    Q_OBJECT
private slots:
    void comparators_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QVector<int>>("a");
        QTest::addColumn<QVector<int>>("b");
        QTest::addColumn<int>("expected");
        // 0 int, 1 triangle faces, 2 quad faces, 3 edges, 4 triangle vertices, 5 quad vertices
        QTest::newRow("int less") << 0 << QVector<int>{3} << QVector<int>{7} << -1;
        QTest::newRow("int equal") << 0 << QVector<int>{7} << QVector<int>{7} << 0;
        // A triangle record is three corners and a material; a cyclic rotation of the corners with
        // the same material compares equal.
        QTest::newRow("triangle rotated") << 1 << QVector<int>{3, 1, 2, 4} << QVector<int>{2, 3, 1, 4} << 0;
        QTest::newRow("triangle material") << 1 << QVector<int>{3, 1, 2, 4} << QVector<int>{2, 3, 1, 5} << -1;
        // Corners are compared as sorted sets before the material: {1, 2, 9} against {1, 3, 4} is
        // decided by 2 < 3, not by 9 > 4.
        QTest::newRow("triangle corners first") << 1 << QVector<int>{1, 2, 9, 0} << QVector<int>{1, 3, 4, 0} << -1;
        QTest::newRow("triangle vertices ignore material") << 4 << QVector<int>{3, 1, 2, 4} << QVector<int>{2, 3, 1, 5} << 0;
        // Sorted, {1, 3, 7} against {1, 2, 3} is decided by 3 > 2, giving 1.
        QTest::newRow("triangle vertices differ") << 4 << QVector<int>{3, 1, 7} << QVector<int>{2, 3, 1} << 1;
        QTest::newRow("quad reversed") << 2 << QVector<int>{1, 2, 3, 4, 0} << QVector<int>{4, 3, 2, 1, 0} << 0;
        // Same corners in reverse order, so only the materials 2 and 1 decide, giving 1.
        QTest::newRow("quad material") << 2 << QVector<int>{1, 2, 3, 4, 2} << QVector<int>{4, 3, 2, 1, 1} << 1;
        QTest::newRow("quad vertices") << 5 << QVector<int>{1, 2, 3, 4, 2} << QVector<int>{4, 3, 2, 1, 1} << 0;
        QTest::newRow("edge reversed") << 3 << QVector<int>{5, 9} << QVector<int>{9, 5} << 0;
        // Edges compare their sorted ends: {5, 9} against {5, 10} is decided by 9 < 10.
        QTest::newRow("edge larger end") << 3 << QVector<int>{9, 5} << QVector<int>{5, 10} << -1;
    }
    void comparators()
    {
        QFETCH(int, which);
        QFETCH(QVector<int>, a);
        QFETCH(QVector<int>, b);
        QFETCH(int, expected);
        const Comparator cmp[] = {compareInt, compareTriangleFaces, compareQuadFaces,
                                  compareEdges, compareTriangleVertices, compareQuadVertices};
        QCOMPARE(cmp[which](a.constData(), b.constData()), expected);
        // Swapping the arguments must negate the result, so each row also checks the comparator is
        // antisymmetric.
        QCOMPARE(cmp[which](b.constData(), a.constData()), -expected);
    }

    // Sorting face records brings the two sides of a shared face together.
    void qsortGroupsSharedFaces()
    {
        // Rows 1 and 3 hold the same triangle with rotated corners; as sorted sets {1, 2, 3} comes
        // first, so both land at indices 0 and 1, ahead of {4, 5, 6} and {7, 8, 9}.
        int faces[4][4] = {{4, 5, 6, 0}, {1, 2, 3, 0}, {7, 8, 9, 0}, {3, 1, 2, 0}};
        std::qsort(faces, 4, sizeof(faces[0]), compareTriangleFaces);
        QCOMPARE(compareTriangleFaces(faces[0], faces[1]), 0);
        QCOMPARE(faces[2][0], 4);
        QCOMPARE(faces[3][0], 7);
    }

    void hsvToRgb_data()
    {
        QTest::addColumn<float>("hue");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("saturation");
        QTest::addColumn<float>("r");
        QTest::addColumn<float>("g");
        QTest::addColumn<float>("b");
        QTest::newRow("red") << 0.f << 1.f << 1.f << 1.f << 0.f << 0.f;
        QTest::newRow("blue") << 240.f << 1.f << 1.f << 0.f << 0.f << 1.f;
        // A hue of -20 wraps to 340, which lies in the last sector: r = 1, g = 0, b = (360 - 340)
        // / 60 = 1/3.
        QTest::newRow("negative hue wraps") << -20.f << 1.f << 1.f << 1.f << 0.f << 1.f / 3;
        // Hue 90 lies in the 60 to 120 sector, where r falls as 1 - (90 - 60) / 60 = 0.5 while g
        // stays 1.
        QTest::newRow("sector 1") << 90.f << 1.f << 1.f << 0.5f << 1.f << 0.f;
        QTest::newRow("sector 3") << 210.f << 1.f << 1.f << 0.f << 0.5f << 1.f;
        QTest::newRow("full turn") << 360.f << 1.f << 1.f << 1.f << 0.f << 0.f;
        // The argument order is hue, value, saturation: value 0.5 with saturation 0 gives grey at
        // 0.5.
        QTest::newRow("value then saturation") << 0.f << 0.5f << 0.f << 0.5f << 0.5f << 0.5f;
    }
    void hsvToRgb()
    {
        QFETCH(float, hue);
        QFETCH(float, value);
        QFETCH(float, saturation);
        QFETCH(float, r);
        QFETCH(float, g);
        QFETCH(float, b);
        float rr, gg, bb;
        ::hsvToRgb(hue, value, saturation, rr, gg, bb);
        QVERIFY2(close3(rr, gg, bb, r, g, b),
                 qPrintable(QString("%1 %2 %3").arg(rr).arg(gg).arg(bb)));
    }

    void rgbToHue_data()
    {
        QTest::addColumn<float>("r");
        QTest::addColumn<float>("g");
        QTest::addColumn<float>("b");
        QTest::addColumn<float>("hue");
        QTest::newRow("red") << 1.f << 0.f << 0.f << 0.f;
        QTest::newRow("green") << 0.f << 1.f << 0.f << 120.f;
        QTest::newRow("magenta") << 1.f << 0.f << 1.f << 300.f;
        QTest::newRow("blue") << 0.f << 0.f << 1.f << 240.f;
        // Equal channels have no defined hue; the row pins the result at 0.
        QTest::newRow("grey") << 0.5f << 0.5f << 0.5f << 0.f;
    }
    void rgbToHue()
    {
        QFETCH(float, r);
        QFETCH(float, g);
        QFETCH(float, b);
        QFETCH(float, hue);
        QCOMPARE(::rgbToHue(r, g, b), hue);
    }

    void indexColor_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<float>("alpha");
        QTest::addColumn<QVector<int>>("rgba");
        QTest::newRow("1 red") << 1 << 1.f << QVector<int>{255, 0, 0, 255};
        QTest::newRow("0 red") << 0 << 1.f << QVector<int>{255, 0, 0, 255};
        // Alpha 0.5 gives the byte 127, not 128, so 127.5 is truncated rather than rounded.
        QTest::newRow("2 hue 80") << 2 << 0.5f << QVector<int>{169, 255, 0, 127};
        QTest::newRow("3 hue 160") << 3 << 1.f << QVector<int>{0, 255, 170, 255};
        // With value 0.75, red is 0.75 * 255 = 191.25, stored as 191, and green at hue 10 is 10 /
        // 60 * 0.75 * 255 = 31.875, stored as 31.
        QTest::newRow("13 hue 10 value 0.75") << 13 << 1.f << QVector<int>{191, 31, 0, 255};
        QTest::newRow("25 hue 5 value 2/3") << 25 << 1.f << QVector<int>{170, 14, 0, 255};
    }
    void indexColor()
    {
        QFETCH(int, n);
        QFETCH(float, alpha);
        QFETCH(QVector<int>, rgba);
        unsigned char out[4];
        ::indexColor(n, alpha, out);
        // Converting the bytes to a QVector<int> compares all four at once and prints them as
        // numbers on failure.
        QCOMPARE((QVector<int>{out[0], out[1], out[2], out[3]}), rgba);
    }

    // Hues below zero wrap round like negative angles.
    void indexColorNegativeHues()
    {
        // Indices 4 to 6 are expected to have these negative hues, and each is checked against
        // hsvToRgb of the same hue, truncated to bytes as in the rows above.
        const float hues[] = {-100, -60, -20};
        for (int n = 4; n <= 6; ++n) {
            unsigned char out[4];
            ::indexColor(n, 1, out);
            float r, g, b;
            ::hsvToRgb(hues[n - 4], 1, 1, r, g, b);
            QCOMPARE(int(out[0]), int(r * 255));
            QCOMPARE(int(out[1]), int(g * 255));
            QCOMPARE(int(out[2]), int(b * 255));
        }
    }

    void powInt_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("expected");
        QTest::newRow("n 0") << 5.0 << 0 << 1.0;
        QTest::newRow("n 1") << 5.0 << 1 << 5.0;
        QTest::newRow("square") << -3.0 << 2 << 9.0;
        // An odd exponent of 7 and an even one of 4 take both parity paths. Both 128 and 5.0625
        // are exact in binary, so exact comparison holds.
        QTest::newRow("odd") << 2.0 << 7 << 128.0;
        QTest::newRow("even") << 1.5 << 4 << 5.0625;
    }
    void powInt()
    {
        QFETCH(double, x);
        QFETCH(int, n);
        QFETCH(double, expected);
        QCOMPARE(::powInt(x, n), expected);
        // The float overload must give the same results as the double one.
        QCOMPARE(::powInt(float(x), n), float(expected));
    }

    void wrapIndex_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expected");
        QTest::newRow("-1") << -1 << 5 << 4;
        QTest::newRow("n") << 5 << 5 << 0;
        QTest::newRow("inside") << 3 << 5 << 3;
        // -11 wraps past zero more than once to 4, where the built-in % operator would give -1.
        QTest::newRow("far below") << -11 << 5 << 4;
    }
    void wrapIndex()
    {
        QFETCH(int, i);
        QFETCH(int, n);
        QFETCH(int, expected);
        QCOMPARE(::wrapIndex(i, n), expected);
    }

    void polygonArea()
    {
        // Seven points: the unit square's corners 0 to 3 at z = 0, and points 4 to 6 at x = 2, 0.3
        // and 0.7, all on the x axis.
        const double v[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0, 0.3, 0, 0, 0.7, 0, 0};
        const int square[] = {0, 1, 2, 3};
        QVERIFY(qFuzzyCompare(::polygonArea(v, square, 4), 1.0f));
        // Only the first three corners are used, which gives half the square.
        QVERIFY(qFuzzyCompare(::polygonArea(v, square, 3), 0.5f));
        QCOMPARE(::polygonArea(v, square, 2), 0.0f);
        // Flat triangles: rounding must not turn the area into NaN.
        const int flat[][3] = {{0, 5, 6}, {0, 4, 5}, {5, 6, 4}, {0, 6, 4}};
        for (const auto &tri : flat) {
            const float a = ::polygonArea(v, tri, 3);
            // a >= 0 is false for NaN, so this condition also rejects a NaN area.
            QVERIFY2(a >= 0 && a < 1e-3f, qPrintable(QString::number(a)));
        }
    }

    void tetrahedronVolume()
    {
        const double v[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
        QVERIFY(qFuzzyCompare(::tetrahedronVolume(v, 0, 1, 2, 3), 1.0f / 6));
        // Swapping two corners still gives +1/6, so the volume is not signed.
        QVERIFY(qFuzzyCompare(::tetrahedronVolume(v, 0, 2, 1, 3), 1.0f / 6));
    }

    void vectors()
    {
        float tiny[3] = {0, 0, 1e-12f};
        vec3Normalize(tiny);
        // A vector of length 1e-12 is left as it is instead of being divided by its tiny length.
        QCOMPARE(tiny[2], 1e-12f);
        float v[3] = {3, 0, 4};
        vec3Normalize(v);
        QVERIFY(close3(v[0], v[1], v[2], 0.6f, 0, 0.8f));

        const float p0[3] = {1, 1, 1}, p1[3] = {3, 1, 1}, p2[3] = {1, 4, 1};
        float n[3];
        // The sides from p0 are (2, 0, 0) and (0, 3, 0), whose cross product (0, 0, 6) normalises
        // to (0, 0, 1).
        triangleNormal(p0, p1, p2, n);
        QVERIFY(close3(n[0], n[1], n[2], 0, 0, 1));
        const double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 2}, d2[3] = {0, 2, 0};
        // The sides (0, 0, 2) and (0, 2, 0) cross to (-4, 0, 0), giving (-1, 0, 0); the argument
        // order sets the sign.
        triangleNormalD(d0, d1, d2, n);
        QVERIFY(close3(n[0], n[1], n[2], -1, 0, 0));
        const double same[3] = {1, 1, 1};
        // Three equal points give the zero vector rather than NaN.
        triangleNormalD(same, same, same, n);
        QVERIFY(close3(n[0], n[1], n[2], 0, 0, 0));
    }

    // A triangle's normal is the cross product of its sides from the first corner, each step
    // rounded to float, scaled by the float reciprocal of its length, or left unscaled below
    // a length of 1e-10: bit for bit, on triangles of every size down to degenerate ones.
    void triangleNormalRoundsEveryStep_data()
    {
        QTest::addColumn<float>("scale");
        QTest::newRow("unit") << 1.0f;
        QTest::newRow("large") << 1e4f;
        QTest::newRow("small") << 1e-4f;
        QTest::newRow("near degenerate") << 1e-9f;
    }
    void triangleNormalRoundsEveryStep()
    {
        QFETCH(float, scale);
        // The fixed seed of this linear congruential generator makes the 1000 triangles the same
        // on every run.
        unsigned seed = 12345;
        const auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits of the seed divided by 2^24 lie in [0, 1), so each coordinate falls
            // in [-scale/2, scale/2).
            return (float(seed >> 8) / float(1 << 24) - 0.5f) * scale;
        };
        for (int t = 0; t < 1000; ++t) {
            float p[9];
            for (float &c : p)
                c = next() + 1.0f * (t % 3);
            // volatile forces each intermediate to be stored as a float, so no wider precision or
            // fused multiply-add changes the expected bits.
            volatile float a[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
            volatile float b[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
            volatile float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                   a[0] * b[1] - a[1] * b[0]};
            volatile float squares = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
            const float len = std::sqrt(float(squares));
            float expected[3] = {c[0], c[1], c[2]};
            if (!(len < 1e-10f)) {
                // The components are multiplied by the reciprocal, which can round differently
                // from dividing by len.
                const float k = 1.0f / len;
                for (float &e : expected)
                    e *= k;
            }
            float n[3];
            triangleNormal(p, p + 3, p + 6, n);
            // memcmp demands bitwise equality; the failure message gives the triangle number t.
            QVERIFY2(std::memcmp(n, expected, sizeof n) == 0, qPrintable(QString::number(t)));
        }
    }

    void plane()
    {
        const double p1[3] = {0, 0, 2}, p2[3] = {1, 0, 2}, p3[3] = {0, 1, 2};
        PlaneCoefficients pl;
        // The three points span the plane z = 2, so the coefficients are (0, 0, 1, -2).
        planeThroughPoints(p1, p2, p3, pl);
        QCOMPARE(pl.a, 0.0);
        QCOMPARE(pl.b, 0.0);
        QCOMPARE(pl.c, 1.0);
        QCOMPARE(pl.d, -2.0);
        const double above[3] = {5, 5, 3}, below[3] = {5, -5, 0};
        // planeValue gives a*x + b*y + c*z + d: 3 - 2 = 1 above the plane and 0 - 2 = -2 below it.
        QCOMPARE(planeValue(above, pl), 1.0f);
        QCOMPARE(planeValue(below, pl), -2.0f);
    }
};

QTEST_APPLESS_MAIN(TestUtils)
#include "tst_utils.moc"
