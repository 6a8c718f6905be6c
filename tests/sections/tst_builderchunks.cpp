/*
 * Checks that the chunked grid builders give the same results as a single walk. For each test row,
 * a fresh fixture grid is built once with a forced chunk count of 1, and that result is the
 * reference. The same build is then repeated for every count in CHUNKS and compared with the
 * reference. Cell marks are compared as int arrays. Isosurfaces and smooth cuts are compared as
 * whole models, first the return code and then each mesh's counts and arrays byte for byte. The
 * forced count goes back to 0 after each build and after each test function.
 */
#include "model/builderoutput.h"
#include "tests/sections/gridfixture.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <cstring>

// The grid builders walk their cells in chunks on several threads: whatever the number of
// chunks, they build what one walk over all the cells builds, vertex for vertex and cell for
// cell in the same order.
class TestBuilderChunks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    // Each `_data` slot supplies the rows for the test slot of the same name, which reads them
    // with QFETCH.
    void cellMarks_data();
    void cellMarks();
    void isosurfaces_data();
    void isosurfaces();
    void smoothCut_data();
    void smoothCut();
};

namespace {

using GridFixture::Named;

// Chunk counts compared with the whole walk: uneven splits, and more chunks than slabs.
const int CHUNKS[] = {2, 3, 5, 100};

// 9 x 7 x 6 vertices over [0, 8] x [0, 6] x [0, 5], one unit apart, so that whole numbers of
// the sum and of x fall on vertices and on whole grid faces; a curved function, and a cell
// function for the cut's cell values.
std::unique_ptr<ModelClass> grid()
{
    // With 9, 7 and 6 vertices, each axis has a spacing of (hi - lo) / (count - 1), which is 1
    // here (8/8, 6/6 and 5/5). The sum therefore runs from 0 to 19 over the vertices.
    const double lo[3] = {0, 0, 0};
    const double hi[3] = {8, 6, 5};
    return GridFixture::gridModel(
        9, 7, 6, lo, hi,
        {Named("sum", [](double x, double y, double z) { return x + y + z; }),
         Named("x", [](double x, double, double) { return x; }),
         Named("r2", [](double x, double y, double z) {
             // The minimum, at (3.7, 2.9, 2.2), lies between vertices, so the level sets are
             // curved and do not pass through grid points.
             return (x - 3.7) * (x - 3.7) + (y - 2.9) * (y - 2.9) + 0.5 * (z - 2.2) * (z - 2.2);
         })},
        {Named("c", [](double x, double y, double z) { return 100 * z + 10 * y + x; })});
}

template <class T>
bool sameArray(const HeapArray<T> &a, const HeapArray<T> &b)
{
    // Arrays must match in size and in whether they are allocated. memcmp runs only when there are
    // elements, so empty arrays are never dereferenced. The comparison is bitwise, so floats must
    // be identical, not just close.
    return a.size() == b.size() && bool(a) == bool(b)
        && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The first difference between two built models, empty when they hold the same meshes.
QString difference(const ModelClass *a, const ModelClass *b)
{
    // Two missing models count as equal, since both builds then produced nothing.
    if (!a || !b)
        return a == b ? QString() : QStringLiteral("one model missing");
    if (a->meshes.size() != b->meshes.size())
        return QStringLiteral("mesh count");
    for (size_t i = 0; i < a->meshes.size(); ++i) {
        const MeshClass &x = *a->meshes[i];
        const MeshClass &y = *b->meshes[i];
        const QString at = QStringLiteral("mesh %1: ").arg(i);
        if (x.name != y.name || x.CountOfVertices != y.CountOfVertices
            || x.CountOfFunctions != y.CountOfFunctions || x.countOfCF != y.countOfCF)
            return at + QStringLiteral("name or counts");
        if (!sameArray(x.vertices, y.vertices))
            return at + QStringLiteral("vertices");
        for (int f = 0; f < x.CountOfFunctions; ++f)
            if (!sameArray(x.vertFuncs[f], y.vertFuncs[f]))
                return at + QStringLiteral("vertex function %1").arg(f);
        for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
            if (x.cellCount[t] != y.cellCount[t])
                return at + QStringLiteral("cells of type %1").arg(t);
            // Arrays of cell types that have no cells are not compared.
            if (x.cellCount[t] == 0)
                continue;
            if (!sameArray(x.cellVertices[t], y.cellVertices[t]))
                return at + QStringLiteral("corners of type %1").arg(t);
            if (!sameArray(x.cellMaterials[t], y.cellMaterials[t]))
                return at + QStringLiteral("materials of type %1").arg(t);
            // Cell values exist only when the mesh carries cell functions.
            if (x.countOfCF > 0 && !sameArray(x.cellFuncs[t], y.cellFuncs[t]))
                return at + QStringLiteral("cell values of type %1").arg(t);
        }
    }
    return QString();
}

struct Built {
    int code = 0;
    std::unique_ptr<ModelClass> model;
};

// What `build` makes from a fresh grid with the walks in `chunks` chunks.
template <class Build>
Built buildIn(int chunks, Build build)
{
    // The count applies only while this build runs.
    BuilderChunks::force(chunks);
    auto source = grid();
    ModelClass *result = nullptr;
    Built built;
    built.code = build(*source, &result);
    // The source's child list is emptied before the source is destroyed when this function
    // returns. The result is then owned by `built.model`.
    source->children.clear();
    built.model.reset(result);
    // Resetting to 0 keeps a forced count from reaching the next build or test.
    BuilderChunks::force(0);
    return built;
}

template <class Build>
void compareChunked(Build build)
{
    // The one-chunk build is the reference that every chunked build must reproduce exactly.
    const Built whole = buildIn(1, build);
    for (int chunks : CHUNKS) {
        const Built split = buildIn(chunks, build);
        const QByteArray where = QByteArray::number(chunks) + " chunks";
        QVERIFY2(split.code == whole.code, where);
        const QString diff = difference(whole.model.get(), split.model.get());
        // The failure message names the chunk count and the first part that differs.
        QVERIFY2(diff.isEmpty(), where + ": " + diff.toUtf8());
    }
}

} // namespace

void TestBuilderChunks::initTestCase()
{
    // The test case stops if this setup step fails.
    QVERIFY(TestSupport::makeCurrent());
}

void TestBuilderChunks::cleanup()
{
    // A failed QVERIFY inside cellMarks returns before its last force call, so the count is reset
    // here after every test function.
    BuilderChunks::force(0);
}

void TestBuilderChunks::cellMarks_data()
{
    QTest::addColumn<QString>("by");
    QTest::addColumn<QVector<double>>("point");
    QTest::addColumn<QVector<double>>("normal");
    QTest::addColumn<bool>("keepPositive");
    const QVector<double> none{0, 0, 0};
    QTest::newRow("oblique plane") << "plane" << QVector<double>{3.3, 2.1, 1.7}
                                   << QVector<double>{0.3, -0.2, 1} << false;
    // On this grid, z = 2 is a layer of whole grid faces, so cells exactly on the plane test how
    // ties are split between chunks.
    QTest::newRow("plane along grid faces, kept above") << "plane" << QVector<double>{0, 0, 2}
                                                        << QVector<double>{0, 0, 1} << true;
    // z = 9 is above the grid's top at z = 5.
    QTest::newRow("plane past the grid") << "plane" << QVector<double>{0, 0, 9}
                                         << QVector<double>{0, 0, 1} << false;
    // The level 7 of the sum falls on the vertices where x + y + z = 7.
    QTest::newRow("value through vertices") << "value" << QVector<double>{7, 0, 0} << none << false;
    // 40 is above the largest value of the sum on the grid, which is 19.
    QTest::newRow("value above every vertex") << "value" << QVector<double>{40, 0, 0} << none << false;
    QTest::newRow("range") << "range" << QVector<double>{3, 11, 0} << none << false;
}

void TestBuilderChunks::cellMarks()
{
    QFETCH(QString, by);
    QFETCH(QVector<double>, point);
    QFETCH(QVector<double>, normal);
    QFETCH(bool, keepPositive);
    auto source = grid();
    const GridClass &g = *source->grids[0];
    // Builds the marks with the given chunk count and returns the classifier's result, so each
    // chunk count is checked for both the marks and the boolean.
    const auto marks = [&](int chunks, HeapArray<int> &out) {
        BuilderChunks::force(chunks);
        if (by == "plane")
            return g.classifyCellsByPlane(point.constData(), normal.constData(), out, keepPositive);
        if (by == "value")
            return g.classifyCellsByValue(0, float(point[0]), out);
        return g.classifyCellsByRange(0, float(point[0]), float(point[1]), out, 1);
    };
    HeapArray<int> whole;
    const bool anyWhole = marks(1, whole);
    // The reference marks must be allocated; otherwise the comparisons below would pass on two
    // empty arrays.
    QVERIFY(whole);
    for (int chunks : CHUNKS) {
        HeapArray<int> split;
        QCOMPARE(marks(chunks, split), anyWhole);
        QVERIFY2(sameArray(whole, split), QByteArray::number(chunks));
    }
}

void TestBuilderChunks::isosurfaces_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<QVector<float>>("values");
    QTest::newRow("levels through vertices") << 0 << QVector<float>{3, 7, 12};
    QTest::newRow("levels between vertices") << 0 << QVector<float>{1.5f, 6.25f, 15.7f};
    // Function 1 is x, so levels 0 and 8 lie on the grid's boundary faces and levels 2 and 5 lie
    // on inner layers of faces.
    QTest::newRow("levels along whole grid faces") << 1 << QVector<float>{0, 2, 5, 8};
    QTest::newRow("curved levels") << 2 << QVector<float>{0.8f, 4, 9.5f, 30};
    // Both levels are outside the sum's range of 0 to 19, so the builds produce no surface. The
    // return codes and models must still agree.
    QTest::newRow("levels outside the values") << 0 << QVector<float>{-1, 40};
}

void TestBuilderChunks::isosurfaces()
{
    QFETCH(int, function);
    QFETCH(QVector<float>, values);
    compareChunked([&](ModelClass &source, ModelClass **result) {
        source.currentFunction = function;
        // The levels are copied because buildIsosurfaces takes a non-const pointer.
        QVector<float> levels = values;
        return source.buildIsosurfaces(levels.data(), levels.size(), result, &source, 9);
    });
}

void TestBuilderChunks::smoothCut_data()
{
    QTest::addColumn<QVector<double>>("point");
    QTest::addColumn<QVector<double>>("normal");
    QTest::addColumn<bool>("onlyPlane");
    const QVector<double> up{0, 0, 1};
    QTest::newRow("oblique, section") << QVector<double>{3.3, 2.1, 1.7}
                                      << QVector<double>{0.3, -0.2, 1} << true;
    QTest::newRow("oblique, section and skin") << QVector<double>{3.3, 2.1, 1.7}
                                               << QVector<double>{0.3, -0.2, 1} << false;
    // A normal that is mostly along x gives a plane that crosses many chunks.
    QTest::newRow("across the slabs") << QVector<double>{4.4, 3, 2} << QVector<double>{1, 0.1, 0}
                                      << false;
    QTest::newRow("through vertices") << QVector<double>{2, 2, 2} << QVector<double>{1, 1, 1}
                                      << false;
    QTest::newRow("along grid faces") << QVector<double>{0, 0, 2} << up << false;
    // z = -3 is below the grid's bottom at z = 0.
    QTest::newRow("through no cell") << QVector<double>{0, 0, -3} << up << false;
    QTest::newRow("all cells kept") << QVector<double>{0, 0, 9} << up << false;
    QTest::newRow("all cells kept, only the plane") << QVector<double>{0, 0, 9} << up << true;
}

void TestBuilderChunks::smoothCut()
{
    QFETCH(QVector<double>, point);
    QFETCH(QVector<double>, normal);
    QFETCH(bool, onlyPlane);
    compareChunked([&](ModelClass &source, ModelClass **result) {
        return source.setSmoothIntersection(point.constData(), normal.constData(), result,
                                            &source, 9, onlyPlane);
    });
}

// Generates the main function that runs every private slot of TestBuilderChunks.
QTEST_MAIN(TestBuilderChunks)
#include "tst_builderchunks.moc"
