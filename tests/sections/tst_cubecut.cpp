/*
 * Tests the cut of a grid model into a mesh of hexahedra, from the per-cell marks against a plane
 * up to the child model that setCubesIntersection returns. Each case builds a fresh two-cell grid
 * from GridFixture, so no state passes between cases. setCubesIntersection is called in two modes:
 * with false it takes a point and a normal, and with true it takes the bounds array twice. A
 * return of 0 gives a result that is registered as the source's child. A return of -1 sets the
 * result pointer to null and adds no child.
 */
#include "tests/sections/gridfixture.h"
#include "tests/support/testsupport.h"

#include <QtTest>

// The cube cut: the grid cells on one side of a plane, or in a function range, as hexahedra.
class TestCubeCut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void classifyByPlane_data();
    void classifyByPlane();
    void cellFaces();
    void planeCut_data();
    void planeCut();
    void resultSetUp();
    void rangeCut_data();
    void rangeCut();
    void nothingToKeep_data();
    void nothingToKeep();
    void sharedCorners();
};

namespace {

using GridFixture::Named;

// 3 x 2 x 2 vertices over x in {0, 1, 2}, y and z in {0, 1}, with f = x + 10 and the cell
// function c = 100 x of the cell centre.
std::unique_ptr<ModelClass> twoCells()
{
    // The two cells span x 0..1 and 1..2. f runs from 10 to 12 over their corners, and the cell
    // function is 50 for the first cell and 150 for the second.
    const double lo[3] = {0, 0, 0};
    const double hi[3] = {2, 1, 1};
    return GridFixture::gridModel(3, 2, 2, lo, hi,
                                  {Named("f", [](double x, double, double) { return x + 10; })},
                                  {Named("c", [](double x, double, double) { return 100 * x; })});
}

double minX(const MeshClass &mesh)
{
    // Vertices are stored as x, y, z triples, so the x of vertex v sits at 3v. The mesh must hold
    // at least one vertex.
    double x = mesh.vertices[0];
    for (int v = 1; v < mesh.CountOfVertices; ++v)
        x = std::min(x, mesh.vertices[3 * size_t(v)]);
    return x;
}

} // namespace

void TestCubeCut::initTestCase()
{
    QVERIFY(TestSupport::makeCurrent());
}

void TestCubeCut::classifyByPlane_data()
{
    QTest::addColumn<double>("px");
    QTest::addColumn<bool>("keepPositive");
    QTest::addColumn<QVector<int>>("marks");
    // The plane is x = px, and the negative side is kept unless keepPositive is set. The rows give
    // a mark of 2 when all corners lie strictly on the kept side and 1 when they lie on the kept
    // side or in the plane. The mark is 0 when the cell reaches the discarded side and also the
    // plane or the kept side, and -1 when all corners lie strictly on the discarded side. In this
    // row, cell 0 touches the plane from the kept side and cell 1 from the other side.
    QTest::newRow("plane between the cells") << 1.0 << false << QVector<int>{1, 0};
    QTest::newRow("plane between, positive kept") << 1.0 << true << QVector<int>{0, 1};
    QTest::newRow("plane through both") << 0.5 << false << QVector<int>{0, -1};
    QTest::newRow("plane beyond") << 3.0 << false << QVector<int>{2, 2};
    QTest::newRow("plane in the outer face") << 0.0 << true << QVector<int>{1, 2};
    QTest::newRow("plane in the outer face, other side") << 0.0 << false << QVector<int>{0, -1};
}

void TestCubeCut::classifyByPlane()
{
    QFETCH(double, px);
    QFETCH(bool, keepPositive);
    QFETCH(QVector<int>, marks);
    auto model = twoCells();
    const double point[3] = {px, 0, 0};
    const double normal[3] = {1, 0, 0};
    HeapArray<int> got;
    const bool any = model->grids[0]->classifyCellsByPlane(point, normal, got, keepPositive);
    QCOMPARE(QVector<int>(got.begin(), got.end()), marks);
    // The return value reports whether any cell is marked 0 or more.
    QCOMPARE(any, marks[0] >= 0 || marks[1] >= 0);
}

void TestCubeCut::cellFaces()
{
    auto model = twoCells();
    const GridClass &grid = *model->grids[0];
    // corners holds six faces of four vertex indices each. centre holds x, y, z and f, and faces
    // holds one such quadruple per face.
    int corners[24];
    float centre[4];
    float faces[24];
    grid.getCellFaces(1, 0, 0, corners, centre, faces, 1);
    // Face 2 (i + 1) of cell (1, 0, 0): C(1,0,1), C(1,1,1), C(1,1,0), C(1,0,0).
    QCOMPARE(QVector<int>(corners + 8, corners + 12),
             QVector<int>({grid.vertexIndex(2, 0, 1), grid.vertexIndex(2, 1, 1),
                           grid.vertexIndex(2, 1, 0), grid.vertexIndex(2, 0, 0)}));
    // Cell (1,0,0) spans x 1..2, so its centre is (1.5, 0.5, 0.5) and f there is 1.5 + 10 = 11.5.
    QCOMPARE(QVector<float>(centre, centre + 4), QVector<float>({1.5f, 0.5f, 0.5f, 11.5f}));
    // Face 0 (k + 1) centre, then face 3 (i) centre.
    QCOMPARE(QVector<float>(faces, faces + 4), QVector<float>({1.5f, 0.5f, 1, 11.5f}));
    // Face 3 starts at float 12, after three faces of four floats. The face x = 1 has centre (1,
    // 0.5, 0.5) and f 11.
    QCOMPARE(QVector<float>(faces + 12, faces + 16), QVector<float>({1, 0.5f, 0.5f, 11}));
}

void TestCubeCut::planeCut_data()
{
    QTest::addColumn<bool>("include");
    QTest::addColumn<bool>("keepPositive");
    QTest::addColumn<int>("hexahedra");
    QTest::addColumn<int>("vertices");
    QTest::addColumn<double>("lowestX");
    // With the plane at x = 1, the first cell is marked 1 and kept. The second cell is marked 0
    // and joins only when include is true. The two cells share their x = 1 corners, so together
    // they need 12 vertices, not 16.
    QTest::newRow("negative side") << false << false << 1 << 8 << 0.0;
    QTest::newRow("negative side and the cut cell") << true << false << 2 << 12 << 0.0;
    QTest::newRow("positive side") << false << true << 1 << 8 << 1.0;
}

void TestCubeCut::planeCut()
{
    QFETCH(bool, include);
    QFETCH(bool, keepPositive);
    QFETCH(int, hexahedra);
    QFETCH(int, vertices);
    QFETCH(double, lowestX);
    auto source = twoCells();
    const double point[3] = {1, 0, 0};
    const double normal[3] = {1, 0, 0};
    ModelClass *result = nullptr;
    QCOMPARE(source->setCubesIntersection(false, point, normal, &result, source.get(), 7,
                                          include, keepPositive),
             0);
    QVERIFY(result);
    QCOMPARE(int(result->meshes.size()), 1);
    const MeshClass &mesh = *result->meshes[0];
    QCOMPARE(mesh.cellCount[CELL_HEXAHEDRON], hexahedra);
    QCOMPARE(mesh.CountOfVertices, vertices);
    QCOMPARE(minX(mesh), lowestX);
    // Functions follow their vertices and cells.
    QCOMPARE(mesh.CountOfFunctions, 1);
    QCOMPARE(mesh.countOfCF, 1);
    for (int v = 0; v < mesh.CountOfVertices; ++v)
        QCOMPARE(mesh.vertFuncs[0][v], mesh.vertices[3 * size_t(v)] + 10);
    const int *ids = mesh.cellVertices[CELL_HEXAHEDRON].data();
    for (int c = 0; c < hexahedra; ++c) {
        // The first corner is C(0,0,0) of its cell: the cell centre is half a step further.
        const double x0 = mesh.vertices[3 * size_t(ids[8 * c])];
        // The first cell has x0 = 0, which gives 100 × 0.5 = 50. The second has x0 = 1, which
        // gives 150.
        QCOMPARE(mesh.cellFuncs[CELL_HEXAHEDRON][c], 100 * (x0 + 0.5));
        QCOMPARE(mesh.cellMaterials[CELL_HEXAHEDRON][c], 0);
    }
}

void TestCubeCut::resultSetUp()
{
    auto source = twoCells();
    source->setViewFaces(5);
    const double point[3] = {1, 0, 0};
    const double normal[3] = {1, 0, 0};
    ModelClass *result = nullptr;
    QCOMPARE(source->setCubesIntersection(false, point, normal, &result, source.get(), 7, false,
                                          false),
             0);
    // The file name prints the point and the normal with two decimals, then the source's file
    // name. The model name puts Intersect before the source's name.
    QCOMPARE(result->getFileName(),
             QStringLiteral("Intersect p:(1.00,0.00,0.00) n:(1.00,0.00,0.00) grid.dat"));
    QCOMPARE(result->getName(), QStringLiteral("Intersect grid"));
    QCOMPARE(result->transform, source->transform);
    QVERIFY(result->transformShared);
    // The result is linked both ways: its parent is the source, and it is the source's only child.
    QCOMPARE(result->parent, source.get());
    QCOMPARE(source->children, QList<ModelClass *>{result});
    // The listBase argument, 7 here, reaches both the result and its mesh. The view-faces value 5
    // set on the source reaches both as well.
    QCOMPARE(result->listBase, 7);
    QCOMPARE(result->meshes[0]->listBase, 7);
    QCOMPARE(result->getViewFaces(), 5);
    QCOMPARE(result->meshes[0]->facesMode, 5);
    QCOMPARE(result->vertexFunctionNames, QStringList{"f"});
    QCOMPARE(result->cellFunctionNames, QStringList{"c"});
    QCOMPARE(result->functionLocation, 1);
    QVERIFY(result->rebuildColors);
    QCOMPARE(result->planeI, -1);
    QCOMPARE(QVector<float>(result->center, result->center + 3),
             QVector<float>(source->center, source->center + 3));
    QCOMPARE(result->radius, source->getFullRadius());
}

void TestCubeCut::rangeCut_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("upper");
    QTest::addColumn<int>("hexahedra");
    // The corner values of f are 10 and 11 for the first cell and 11 and 12 for the second. The
    // rows keep a cell only when all its corners lie in [lower, upper]. So 10..11 keeps the first
    // cell, and 10.5..12 keeps only the second.
    QTest::newRow("vertex function, first cell") << 1 << 10.0f << 11.0f << 1;
    QTest::newRow("vertex function, both cells") << 1 << 10.0f << 12.0f << 2;
    QTest::newRow("vertex function, corners partly out") << 1 << 10.5f << 12.0f << 1;
    // With location 2, the cell values 50 and 150 decide, and the bounds count as inside. So
    // 100..200 keeps only the second cell, and 0..150 keeps both.
    QTest::newRow("cell function, second cell") << 2 << 100.0f << 200.0f << 1;
    QTest::newRow("cell function, both cells") << 2 << 0.0f << 150.0f << 2;
    QTest::newRow("lower above upper") << 1 << 12.0f << 10.0f << 0;
}

void TestCubeCut::rangeCut()
{
    QFETCH(int, location);
    QFETCH(float, lower);
    QFETCH(float, upper);
    QFETCH(int, hexahedra);
    auto source = twoCells();
    source->functionLocation = location;
    // The bounds serve as both the point and the normal. The third entry, 0, shows up as 0.00 in
    // the file name.
    const double bounds[3] = {lower, upper, 0};
    ModelClass other;
    // result starts non-null, so the -1 row shows that the call resets it to null.
    ModelClass *result = &other;
    const int code = source->setCubesIntersection(true, bounds, bounds, &result, source.get(), 7,
                                                  false, false);
    if (hexahedra == 0) {
        QCOMPARE(code, -1);
        QVERIFY(!result);
        QVERIFY(source->children.isEmpty());
        return;
    }
    QCOMPARE(code, 0);
    QCOMPARE(result->meshes[0]->cellCount[CELL_HEXAHEDRON], hexahedra);
    // QString::number with 'f' and 2 gives the same two-decimal form as the file name, for example
    // 10.50 and 12.00.
    const QString b = QString::number(lower, 'f', 2) + "," + QString::number(upper, 'f', 2) + ",0.00";
    QCOMPARE(result->getFileName(), "Intersect p:(" + b + ") n:(" + b + ") grid.dat");
}

void TestCubeCut::nothingToKeep_data()
{
    QTest::addColumn<QVector<double>>("normal");
    QTest::addColumn<double>("px");
    QTest::newRow("zero normal") << QVector<double>{0, 0, 0} << 1.0;
    // With the plane at x = -1 and the negative side kept, both cells lie wholly on the discarded
    // side. With a zero normal nothing is kept either, even though include is true.
    QTest::newRow("grid on the other side") << QVector<double>{1, 0, 0} << -1.0;
}

void TestCubeCut::nothingToKeep()
{
    QFETCH(QVector<double>, normal);
    QFETCH(double, px);
    auto source = twoCells();
    const double point[3] = {px, 0, 0};
    ModelClass other;
    ModelClass *result = &other;
    QCOMPARE(source->setCubesIntersection(false, point, normal.constData(), &result, source.get(),
                                          7, true, false),
             -1);
    QVERIFY(!result);
    QVERIFY(source->children.isEmpty());
}

void TestCubeCut::sharedCorners()
{
    auto source = GridFixture::cube(3, 0, 2, {Named("f", [](double x, double, double) { return x; })});
    // The plane at x = 5 lies beyond the whole cube, so all 8 cells are kept.
    const double point[3] = {5, 0, 0};
    const double normal[3] = {1, 0, 0};
    ModelClass *result = nullptr;
    QCOMPARE(source->setCubesIntersection(false, point, normal, &result, source.get(), 1, false,
                                          false),
             0);
    QCOMPARE(result->meshes[0]->cellCount[CELL_HEXAHEDRON], 8);
    // 8 hexahedra list 64 corners, but corners shared by neighbouring cells are stored once, which
    // leaves 27 vertices.
    QCOMPARE(result->meshes[0]->CountOfVertices, 27);
}

QTEST_MAIN(TestCubeCut)
#include "tst_cubecut.moc"
