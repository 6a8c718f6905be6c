#include "tests/sections/gridfixture.h"
#include "tests/support/testsupport.h"

#include <QtTest>

// Filtering mesh cells by a plane or a function range.
class TestMeshCut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void planeFilter_data();
    void planeFilter();
    void zeroNormal();
    void rangeFilter_data();
    void rangeFilter();
    void functionRangeResult();
};

namespace {

// Cells, in the order of filterText: triangle A in the plane z = 0, triangle B above it,
// triangle C crossing it, a point below and a segment crossing it. The vertex function is z,
// the cell function 5, 6, 7 (triangles), 8 (point), 9 (segment).
std::unique_ptr<MeshClass> cells()
{
    auto mesh = std::make_unique<MeshClass>();
    const double v[] = {0, 0, 0,  1, 0, 0,  0, 1, 0,    // A
                        0, 0, 1,  1, 0, 1,  0, 1, 1,    // B
                        0, 0, -1,                       // bottom of C, the point, the segment
                        0, 0, 2};                       // top of the segment
    mesh->CountOfVertices = 8;
    mesh->vertices.assign(v, 24);
    mesh->cellVertices.allocate(CELL_TYPE_COUNT);
    mesh->cellFuncs.allocate(CELL_TYPE_COUNT);
    const int triangles[] = {0, 1, 2, 3, 4, 5, 6, 4, 5};
    const int point[] = {6};
    const int segment[] = {6, 7};
    mesh->cellVertices[CELL_TRIANGLE].assign(triangles, 9);
    mesh->cellVertices[CELL_POINT].assign(point, 1);
    mesh->cellVertices[CELL_SEGMENT].assign(segment, 2);
    mesh->cellCount[CELL_TRIANGLE] = 3;
    mesh->cellCount[CELL_POINT] = 1;
    mesh->cellCount[CELL_SEGMENT] = 1;
    const double triangleValues[] = {5, 6, 7};
    const double pointValue[] = {8};
    const double segmentValue[] = {9};
    mesh->countOfCF = 1;
    mesh->cellFuncs[CELL_TRIANGLE].assign(triangleValues, 3);
    mesh->cellFuncs[CELL_POINT].assign(pointValue, 1);
    mesh->cellFuncs[CELL_SEGMENT].assign(segmentValue, 1);
    mesh->CountOfFunctions = 1;
    mesh->vertFuncs.allocate(1);
    mesh->vertFuncs[0].allocate(8);
    for (int i = 0; i < 8; ++i)
        mesh->vertFuncs[0][i] = v[3 * i + 2];
    return mesh;
}

// The filter bytes of A, B, C, the point and the segment.
QString filterText(const MeshClass &mesh)
{
    QString s;
    for (int c = 0; c < 3; ++c)
        s += QString::number(mesh.cellFilter[CELL_TRIANGLE][c]);
    s += QString::number(mesh.cellFilter[CELL_POINT][0]);
    s += QString::number(mesh.cellFilter[CELL_SEGMENT][0]);
    return s;
}

} // namespace

void TestMeshCut::initTestCase()
{
    QVERIFY(TestSupport::makeCurrent());
}

void TestMeshCut::planeFilter_data()
{
    QTest::addColumn<bool>("include");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QString>("passed"); // A B C point segment
    QTest::newRow("wholly above") << false << false << "11000";
    QTest::newRow("above, crossing included") << true << false << "11101";
    QTest::newRow("wholly below") << false << true << "10010";
    QTest::newRow("below, crossing included") << true << true << "10111";
}

void TestMeshCut::planeFilter()
{
    QFETCH(bool, include);
    QFETCH(bool, invert);
    QFETCH(QString, passed);
    auto mesh = cells();
    const double point[3] = {3, -2, 0};
    const double normal[3] = {0, 0, 2};
    QCOMPARE(mesh->setPlaneIntersection(point, normal, include, invert), 0);
    QCOMPARE(filterText(*mesh), passed);
    // Every slot has its array, empty ones included.
    QVERIFY(mesh->cellFilter[CELL_QUAD]);
    QCOMPARE(mesh->cellFilter[CELL_QUAD].size(), size_t(0));
}

void TestMeshCut::zeroNormal()
{
    auto mesh = cells();
    const double point[3] = {0, 0, 0};
    const double zero[3] = {0, 0, 0};
    QCOMPARE(mesh->setPlaneIntersection(point, zero, true, false), -1);
    QVERIFY(!mesh->cellFilter);

    ModelClass model;
    model.meshes.push_back(cells());
    const double normal[3] = {0, 0, 1};
    QCOMPARE(model.setPlaneIntersection(point, normal, false, false), 0);
    QCOMPARE(filterText(*model.meshes[0]), QStringLiteral("11000"));
    // The cut of a zero normal leaves the last filter as it was.
    QCOMPARE(model.setPlaneIntersection(point, zero, true, true), -1);
    QCOMPARE(filterText(*model.meshes[0]), QStringLiteral("11000"));
}

void TestMeshCut::rangeFilter_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("upper");
    QTest::addColumn<QString>("passed");
    QTest::newRow("vertex function 0..1") << 1 << 0.0f << 1.0f << "11000";
    QTest::newRow("vertex function -1..0") << 1 << -1.0f << 0.0f << "10010";
    QTest::newRow("vertex function, lower above upper") << 1 << 1.0f << 0.0f << "00000";
    QTest::newRow("cell function 6..8") << 2 << 6.0f << 8.0f << "01110";
    QTest::newRow("cell function, lower above upper") << 2 << 8.0f << 6.0f << "00000";
}

void TestMeshCut::rangeFilter()
{
    QFETCH(int, location);
    QFETCH(float, lower);
    QFETCH(float, upper);
    QFETCH(QString, passed);
    auto mesh = cells();
    // A plane filter that rejects everything first: the range filter replaces it.
    const double point[3] = {0, 0, 5};
    const double normal[3] = {0, 0, 1};
    mesh->setPlaneIntersection(point, normal, false, false);
    QCOMPARE(filterText(*mesh), QStringLiteral("00000"));
    mesh->set_func_intersect(upper, lower, 0, location);
    QCOMPARE(filterText(*mesh), passed);
}

void TestMeshCut::functionRangeResult()
{
    // Meshes only: the model itself. Neither meshes nor grids: the slot untouched.
    ModelClass meshes;
    meshes.meshes.push_back(cells());
    meshes.vertexFunctionNames << "z";
    meshes.functionLocation = 1;
    meshes.setListBase(1);
    QCOMPARE(meshes.prepareData(), 0);
    ModelClass *result = nullptr;
    QCOMPARE(meshes.applyFunctionRange(1, 0, 0, &result, &meshes, 10, nullptr), 0);
    QCOMPARE(result, &meshes);
    QCOMPARE(filterText(*meshes.meshes[0]), QStringLiteral("11000"));

    ModelClass empty;
    ModelClass *untouched = &meshes;
    QCOMPARE(empty.applyFunctionRange(1, 0, 0, &untouched, &empty, 10, nullptr), 0);
    QCOMPARE(untouched, &meshes);

    // With a grid the grid cells in range make a new model, upper bound first.
    auto model = GridFixture::cube(3, 0, 2, {GridFixture::Named("z", [](double, double, double z) {
                                        return z;
                                    })});
    model->meshes.push_back(cells());
    QCOMPARE(model->prepareData(), 0);
    QCOMPARE(model->applyFunctionRange(1, 0, 0, &result, model.get(), 10, nullptr), 0);
    QVERIFY(result && result != model.get());
    QCOMPARE(result->meshes[0]->cellCount[CELL_HEXAHEDRON], 4);
    QCOMPARE(model->applyFunctionRange(0, 1, 0, &result, model.get(), 20, nullptr), -1);
    QVERIFY(!result);
}

QTEST_MAIN(TestMeshCut)
#include "tst_meshcut.moc"
