/*
 * Runs each of three section builders on a small cube grid while array allocations of at least a
 * given size fail. Each run must either fail with code 1 and leave nothing behind, or succeed with
 * code 0 and attach a new model holding meshes to the source. The limit rises from 1024 bytes and
 * is finally lifted entirely. It is reset straight after each build so that the checks and cleanup
 * allocate normally.
 */
#include "tests/sections/gridfixture.h"
#include "tests/support/failingallocation.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <limits>

// Builders that run out of memory give up their half-built model.
class TestOutOfMemory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void builder_data();
    void builder();
};

namespace {

// Any name other than the first two selects the isosurfaces at levels 2.5 and 3.1; both plane
// builders share the same point and normal.
int build(const QString &builder, ModelClass &source, ModelClass **result)
{
    const double point[3] = {1.05, 0.3, 0.55};
    const double normal[3] = {0.2, 0.1, 1};
    if (builder == "cube cut")
        return source.setCubesIntersection(false, point, normal, result, &source, 1, true, false);
    if (builder == "smooth intersection")
        return source.setSmoothIntersection(point, normal, result, &source, 1, false);
    float values[2] = {2.5f, 3.1f};
    return source.buildIsosurfaces(values, 2, result, &source, 1);
}

} // namespace

void TestOutOfMemory::initTestCase()
{
    QVERIFY(TestSupport::makeCurrent());
}

void TestOutOfMemory::builder_data()
{
    QTest::addColumn<QString>("builder");
    for (const char *b : {"cube cut", "smooth intersection", "isosurfaces"})
        QTest::newRow(b) << QString(b);
}

void TestOutOfMemory::builder()
{
    QFETCH(QString, builder);
    auto source = GridFixture::cube(12, 0, 1.1, {GridFixture::Named("f", [](double x, double y, double z) {
                                        return x + 2 * y + 3 * z;
                                    })});
    // Limits from the cell marks through the first buffers and their doubling to the
    // result's own data; the smallest ones always fail, no limit always succeeds.
    QList<size_t> limits;
    // Gives 1024, 1280, 1600 and so on, each 1.25 times the last, stopping below 4e6.
    for (double limit = 1024; limit < 4e6; limit *= 1.25)
        limits << size_t(limit);
    limits << std::numeric_limits<size_t>::max();
    for (size_t limit : limits) {
        // result starts at a local model, so the checks can tell that a failing builder nulls it
        // and a succeeding one replaces it.
        ModelClass other;
        ModelClass *result = &other;
        TestSupport::failAllocationsFrom(limit);
        const int code = build(builder, *source, &result);
        TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
        const QByteArray where = QByteArray::number(qulonglong(limit));
        if (code == 1) {
            QVERIFY2(limit != std::numeric_limits<size_t>::max(), where);
            QVERIFY2(!result, where);
            QVERIFY2(source->children.isEmpty(), where);
            continue;
        }
        // A success is accepted only when the limit exceeded 16384 bytes, so the smallest limits
        // must fail.
        QVERIFY2(limit > (1 << 14), where);
        QCOMPARE(code, 0);
        QVERIFY2(result && result != &other, where);
        QCOMPARE(source->children, QList<ModelClass *>{result});
        QVERIFY(!result->meshes.empty());
        // Back to the source alone for the next limit.
        source->children.clear();
        delete result;
    }
}

QTEST_MAIN(TestOutOfMemory)
#include "tst_outofmemory.moc"
