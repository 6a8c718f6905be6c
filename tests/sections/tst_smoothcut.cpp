#include "tests/sections/gridfixture.h"
#include "tests/support/testsupport.h"

#include <QtTest>

// The exact cut of grids by a plane.
class TestSmoothCut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sectionOnly_data();
    void sectionOnly();
    void sectionAndSkin();
    void wholeGridKept();
    void nothingBuilt_data();
    void nothingBuilt();
};

namespace {

using GridFixture::Named;

// 3 x 3 x 3 vertices over [0, 2]^3 with f = x + 2y and the cell function c = 10 z + x of the
// cell centre.
std::unique_ptr<ModelClass> box()
{
    return GridFixture::cube(3, 0, 2, {Named("f", [](double x, double y, double) { return x + 2 * y; })},
                             {Named("c", [](double x, double, double z) { return 10 * z + x; })});
}

} // namespace

void TestSmoothCut::initTestCase()
{
    QVERIFY(TestSupport::makeCurrent());
}

void TestSmoothCut::sectionOnly_data()
{
    QTest::addColumn<double>("z");
    QTest::newRow("inside the first layer") << 0.5;
    QTest::newRow("inside the second layer") << 1.7;
    // The faces between the layers lie in the plane: the upper cells give them whole.
    QTest::newRow("along the grid faces") << 1.0;
}

void TestSmoothCut::sectionOnly()
{
    QFETCH(double, z);
    auto source = box();
    const double point[3] = {0.3, 1.1, z};
    const double normal[3] = {0, 0, 1};
    ModelClass *result = nullptr;
    QCOMPARE(source->setSmoothIntersection(point, normal, &result, source.get(), 5, true), 0);
    QCOMPARE(result->getName(), QStringLiteral("Sm. intersect grid"));
    QVERIFY(result->getFileName().isEmpty());
    QCOMPARE(result->transform, source->transform);
    QCOMPARE(result->parent, source.get());
    QCOMPARE(int(result->meshes.size()), 1);
    const MeshClass &mesh = *result->meshes[0];
    QVERIFY(mesh.cellCount[CELL_TRIANGLE] + mesh.cellCount[CELL_QUAD] > 0);
    QCOMPARE(mesh.CountOfFunctions, 1);
    QCOMPARE(mesh.countOfCF, 1);
    for (int v = 0; v < mesh.CountOfVertices; ++v) {
        const double *p = mesh.vertices.data() + 3 * v;
        QVERIFY(qAbs(p[2] - z) < 1e-6);
        QVERIFY(qAbs(mesh.vertFuncs[0][v] - (p[0] + 2 * p[1])) < 1e-5);
    }
    // The section covers the grid's 2 x 2 cross-section once, every polygon facing up and
    // carrying the value of its own cell.
    QVERIFY(qAbs(GridFixture::surfaceArea(mesh) - 4) < 1e-5);
    const double layer = z < 1 ? 0.5 : 1.5;
    if (z == 1.0)
        QCOMPARE(mesh.cellCount[CELL_QUAD], 4);
    for (int type : {CELL_TRIANGLE, CELL_QUAD})
        for (int c = 0; c < mesh.cellCount[type]; ++c) {
            double normalZ;
            GridFixture::polygonArea(mesh, type, c, &normalZ);
            QVERIFY(normalZ > 0);
            double x = 0;
            for (int k = 0; k < type; ++k)
                x += mesh.vertices[3 * size_t(mesh.cellVertices[type][size_t(c) * type + k])] / type;
            QCOMPARE(mesh.cellFuncs[type][c], 10 * layer + (x < 1 ? 0.5 : 1.5));
        }
}

void TestSmoothCut::sectionAndSkin()
{
    // Kept side below z = 0.5: the section, the bottom and the sides of the lower slab, and
    // the kept pieces of the inner faces of the cut cells, which all lie on the grid's
    // outer layer here.
    auto source = box();
    const double point[3] = {0, 0, 0.5};
    const double normal[3] = {0, 0, 1};
    ModelClass *result = nullptr;
    QCOMPARE(source->setSmoothIntersection(point, normal, &result, source.get(), 5, false), 0);
    const MeshClass &mesh = *result->meshes[0];
    for (int v = 0; v < mesh.CountOfVertices; ++v)
        QVERIFY(mesh.vertices[3 * v + 2] <= 0.5 + 1e-6);
    // Section 4, bottom 4, outer sides 8 x 0.5, inner faces 8 x 0.5 (each once per cell).
    QVERIFY2(qAbs(GridFixture::surfaceArea(mesh) - 16) < 1e-4,
             qPrintable(QString::number(GridFixture::surfaceArea(mesh))));
}

void TestSmoothCut::wholeGridKept()
{
    auto source = box();
    const double point[3] = {0, 0, 5};
    const double normal[3] = {0, 0, 1};
    ModelClass *result = nullptr;
    QCOMPARE(source->setSmoothIntersection(point, normal, &result, source.get(), 5, false), 0);
    const MeshClass &mesh = *result->meshes[0];
    QCOMPARE(mesh.cellCount[CELL_QUAD], 24);
    QCOMPARE(mesh.cellCount[CELL_TRIANGLE], 0);
    QCOMPARE(mesh.CountOfVertices, 96);
    QVERIFY(qAbs(GridFixture::surfaceArea(mesh) - 24) < 1e-5);
}

void TestSmoothCut::nothingBuilt_data()
{
    QTest::addColumn<QVector<double>>("point");
    QTest::addColumn<QVector<double>>("normal");
    QTest::addColumn<bool>("onlyPlane");
    QTest::newRow("grid on the positive side") << QVector<double>{0, 0, -1} << QVector<double>{0, 0, 1} << false;
    QTest::newRow("grid kept, only the plane") << QVector<double>{0, 0, 5} << QVector<double>{0, 0, 1} << true;
    QTest::newRow("zero normal") << QVector<double>{1, 1, 1} << QVector<double>{0, 0, 0} << false;
}

void TestSmoothCut::nothingBuilt()
{
    QFETCH(QVector<double>, point);
    QFETCH(QVector<double>, normal);
    QFETCH(bool, onlyPlane);
    auto source = box();
    ModelClass other;
    ModelClass *result = &other;
    QCOMPARE(source->setSmoothIntersection(point.constData(), normal.constData(), &result,
                                           source.get(), 5, onlyPlane),
             -1);
    QVERIFY(!result);
    QVERIFY(source->children.isEmpty());
}

QTEST_MAIN(TestSmoothCut)
#include "tst_smoothcut.moc"
