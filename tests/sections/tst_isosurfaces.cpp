/*
 * Tests the isosurfaces that buildIsosurfaces draws from a grid model's vertex function, together
 * with the colours that isoColors gives them. The call sorts the requested values in place, builds
 * a mesh per value in a new child model and returns 0. When nothing is built, it returns -1 and
 * sets the result to null. The cases check the result's set-up and that vertices lie on the value.
 * They also check the area and orientation of the polygons, vertex numbering across two grids, and
 * a constant function.
 */
#include "tests/sections/gridfixture.h"
#include "tests/support/testsupport.h"

#include <QtTest>

// Isosurfaces of a vertex function of grids.
class TestIsosurfaces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void colours_data();
    void colours();
    void surfacesOfLinearFunction();
    void obliqueLinearFunction();
    void valuesSorted();
    void twoGrids();
    void constantFunction();
    void nothingBuilt();
};

namespace {

using GridFixture::Named;

std::unique_ptr<ModelClass> linearX(double y0 = 0)
{
    // The grid has 3 × 3 × 3 vertices over a 2 × 2 × 2 box, shifted by y0 in y, and f = x runs
    // from 0 to 2.
    const double lo[3] = {0, y0, 0};
    const double hi[3] = {2, y0 + 2, 2};
    return GridFixture::gridModel(3, 3, 3, lo, hi,
                                  {Named("f", [](double x, double, double) { return x; })});
}

QVector<float> rgb(const float *c)
{
    return {c[0], c[1], c[2]};
}

bool near(const QVector<float> &a, const QVector<float> &b)
{
    // Only the first a.size() entries are compared, so b must hold at least that many.
    for (int k = 0; k < a.size(); ++k)
        if (std::fabs(a[k] - b[k]) > 1e-5f)
            return false;
    return true;
}

} // namespace

void TestIsosurfaces::initTestCase()
{
    QVERIFY(TestSupport::makeCurrent());
}

void TestIsosurfaces::colours_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("value");
    QTest::addColumn<QVector<float>>("colour");
    // Hue falls from 240 at min, through 120 at the middle, to 0 at max. When min equals max, the
    // value takes the blue end.
    QTest::newRow("lowest: blue") << 0.0f << 2.0f << 0.0f << QVector<float>{0, 0, 1, 1};
    QTest::newRow("middle: green") << 0.0f << 2.0f << 1.0f << QVector<float>{0, 1, 0, 1};
    QTest::newRow("highest: red") << 0.0f << 2.0f << 2.0f << QVector<float>{1, 0, 0, 1};
    QTest::newRow("a single value: blue") << 3.0f << 3.0f << 3.0f << QVector<float>{0, 0, 1, 1};
}

void TestIsosurfaces::colours()
{
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, value);
    QFETCH(QVector<float>, colour);
    HeapArray<float> colours;
    // isoColors fills four floats per value, for red, green, blue and alpha, and returns 0.
    QCOMPARE(ModelClass::isoColors(min, max, &value, 1, colours), 0);
    QVERIFY(near(QVector<float>(colours.begin(), colours.end()), colour));
}

void TestIsosurfaces::surfacesOfLinearFunction()
{
    auto source = linearX();
    float values[3] = {1.5f, 0.5f, 1};
    ModelClass *result = nullptr;
    QCOMPARE(source->buildIsosurfaces(values, 3, &result, source.get(), 9), 0);
    QCOMPARE(result->getName(), QStringLiteral("Isosurface grid"));
    QCOMPARE(result->getFileName(), QStringLiteral("Isosurface grid.dat"));
    QVERIFY(result->isIsosurfaceModel);
    QCOMPARE(result->functionLocation, 0);
    QVERIFY(result->vertexFunctionNames.isEmpty());
    QCOMPARE(result->transform, source->transform);
    QCOMPARE(result->parent, source.get());
    QCOMPARE(result->getViewFaces(), 1);

    // Each surface is the plane x = value. One such plane across the 2 × 2 extent in y and z has
    // area 4.
    const float expected[3] = {0.5f, 1, 1.5f};
    // The hues follow the function's range 0..2, not the range of the values. 240 × (2 - v) / 2
    // gives 180, 120 and 60 for 0.5, 1 and 1.5.
    const QVector<float> hues[3] = {{0, 1, 1}, {0, 1, 0}, {1, 1, 0}}; // 180, 120, 60
    // The value 1 lies on the grid faces x = 1, which both neighbouring cells give whole.
    const double areas[3] = {4, 8, 4};
    const QString names[3] = {"Iso(f=0.5)", "Iso(f=1)", "Iso(f=1.5)"};
    QCOMPARE(int(result->meshes.size()), 3);
    for (int b = 0; b < 3; ++b) {
        const MeshClass &mesh = *result->meshes[size_t(b)];
        QCOMPARE(mesh.name, names[b]);
        // zoneNumber is the mesh's position after the values are sorted.
        QCOMPARE(mesh.zoneNumber, b);
        QCOMPARE(mesh.facesMode, 1);
        QVERIFY(near(rgb(mesh.overrideColor), hues[b]));
        QCOMPARE(mesh.overrideColor[3], 1.0f);
        QCOMPARE(mesh.CountOfFunctions, 0);
        QVERIFY(!mesh.vertFuncs);
        for (int v = 0; v < mesh.CountOfVertices; ++v)
            QVERIFY(qAbs(mesh.vertices[3 * v] - expected[b]) < 1e-6);
        QVERIFY(qAbs(GridFixture::surfaceArea(mesh) - areas[b]) < 1e-5);
        for (int type : {CELL_TRIANGLE, CELL_QUAD})
            for (int c = 0; c < mesh.cellCount[type]; ++c)
                QCOMPARE(mesh.cellMaterials[type][c], 0);
    }
}

void TestIsosurfaces::obliqueLinearFunction()
{
    auto source = GridFixture::cube(4, 0, 2, {Named("g", [](double x, double y, double z) {
                                        return x + 2 * y + 3 * z;
                                    })});
    float values[2] = {2.2f, 7.5f};
    ModelClass *result = nullptr;
    QCOMPARE(source->buildIsosurfaces(values, 2, &result, source.get(), 9), 0);
    QCOMPARE(int(result->meshes.size()), 2);
    for (int b = 0; b < 2; ++b) {
        const MeshClass &mesh = *result->meshes[size_t(b)];
        for (int v = 0; v < mesh.CountOfVertices; ++v) {
            const double *p = mesh.vertices.data() + 3 * v;
            // g is linear, so every vertex is expected on the plane x + 2y + 3z = value, within
            // 1e-5.
            QVERIFY(qAbs(p[0] + 2 * p[1] + 3 * p[2] - values[b]) < 1e-5);
        }
        for (int type : {CELL_TRIANGLE, CELL_QUAD})
            for (int c = 0; c < mesh.cellCount[type]; ++c) {
                double normalZ;
                GridFixture::polygonArea(mesh, type, c, &normalZ);
                // The gradient (1, 2, 3) has a positive z, and every polygon normal is expected to
                // share that sign, so all polygons are wound the same way.
                QVERIFY(normalZ >= 0);
            }
    }
}

void TestIsosurfaces::valuesSorted()
{
    auto source = linearX();
    float values[3] = {0.3f, 0.1f, 0.2f};
    ModelClass *result = nullptr;
    QCOMPARE(source->buildIsosurfaces(values, 3, &result, source.get(), 9), 0);
    // The caller's array comes back sorted, and the mesh names follow the new order.
    QCOMPARE(QVector<float>(values, values + 3), QVector<float>({0.1f, 0.2f, 0.3f}));
    QCOMPARE(result->meshes[0]->name, QStringLiteral("Iso(f=0.1)"));
    QCOMPARE(result->meshes[2]->name, QStringLiteral("Iso(f=0.3)"));
}

void TestIsosurfaces::twoGrids()
{
    auto source = linearX();
    auto second = linearX(2);
    source->grids.push_back(std::move(second->grids[0]));
    // The second grid spans y 2..4, and the model is prepared again with both grids before the
    // build.
    QCOMPARE(source->prepareData(), 0);
    float value = 0.5f;
    ModelClass *result = nullptr;
    QCOMPARE(source->buildIsosurfaces(&value, 1, &result, source.get(), 9), 0);
    const MeshClass &mesh = *result->meshes[0];
    // checkIndices returns false here. The area 8 is made of two 2 × 2 pieces of x = 0.5, one per
    // grid.
    QVERIFY(!mesh.checkIndices());
    QVERIFY(qAbs(GridFixture::surfaceArea(mesh) - 8) < 1e-5);
    // Polygons of the second grid (y > 2) use only vertices after the first grid's.
    int lastOfFirst = -1;
    // Vertices at exactly y = 2 lie on the edge of both grids, so neither the y < 2 test nor the y
    // > 2 test counts them.
    for (int v = 0; v < mesh.CountOfVertices; ++v)
        if (mesh.vertices[3 * v + 1] < 2)
            lastOfFirst = std::max(lastOfFirst, v);
    for (int type : {CELL_TRIANGLE, CELL_QUAD})
        for (int c = 0; c < mesh.cellCount[type]; ++c) {
            // Each cell is read as a run of indices, with the type value used as the corner count.
            const int *ids = mesh.cellVertices[type].data() + size_t(c) * type;
            bool upper = false;
            for (int k = 0; k < type; ++k)
                upper = upper || mesh.vertices[3 * ids[k] + 1] > 2;
            if (upper)
                for (int k = 0; k < type; ++k)
                    QVERIFY(ids[k] > lastOfFirst);
        }
}

void TestIsosurfaces::constantFunction()
{
    auto source = GridFixture::cube(3, 0, 2, {Named("f", [](double, double, double) { return 5; })});
    float value = 5;
    ModelClass *result = nullptr;
    QCOMPARE(source->buildIsosurfaces(&value, 1, &result, source.get(), 9), 0);
    const MeshClass &mesh = *result->meshes[0];
    // When min equals max, as in the single-value colour row, the surface is blue.
    QVERIFY(near(rgb(mesh.overrideColor), {0, 0, 1}));
    // Every face of every cell lies at the value: 8 cells x 6 faces.
    QCOMPARE(mesh.cellCount[CELL_QUAD], 48);
    QCOMPARE(mesh.cellCount[CELL_TRIANGLE], 0);
}

void TestIsosurfaces::nothingBuilt()
{
    auto source = linearX();
    float values[2] = {5, -1};
    ModelClass other;
    ModelClass *result = &other;
    // Both 5 and -1 lie outside f's range 0..2, so no surface is built, the result becomes null
    // and no child is added.
    QCOMPARE(source->buildIsosurfaces(values, 2, &result, source.get(), 9), -1);
    QVERIFY(!result);
    QVERIFY(source->children.isEmpty());
    // A current function that is not a vertex function builds nothing either.
    source->currentFunction = 3;
    // result is set non-null again, so the second call is seen to clear it as well.
    result = &other;
    QCOMPARE(source->buildIsosurfaces(values, 2, &result, source.get(), 9), -1);
    QVERIFY(!result);
}

QTEST_MAIN(TestIsosurfaces)
#include "tst_isosurfaces.moc"
