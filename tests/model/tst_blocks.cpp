/*
 * Unit tests for the block classes MeshClass and GridClass, built directly in memory without
 * files. They cover the bounding box, centroid, radius and size from vertices; vertex and cell
 * function ranges; hex colour parsing; and colour names chosen by file name. They also cover
 * alpha, release, display-list deletion, copying and cloning, index checks, used materials and
 * grid cell indexing. The local helpers fill the vertex array and per-type tables, but leave
 * cellCount to the caller.
 */
#include "model/gridclass.h"
#include "model/meshclass.h"
#include "model/viewsettings.h"
#include "tests/support/testsupport.h"

#include <QGLWidget>
#include <QtTest>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

// The count is xyz.size() / 3 rounded down; coordinates of an incomplete last vertex are still
// copied but not counted.
void setVertices(BasicClass &b, std::initializer_list<double> xyz)
{
    b.CountOfVertices = int(xyz.size() / 3);
    b.vertices.assign(xyz.begin(), xyz.size());
}

// Allocates the table of CELL_TYPE_COUNT rows on first use and replaces one type's row; it never
// sets cellCount, which callers set themselves.
template <class T>
void setCells(HeapTable<T> &table, int type, std::initializer_list<T> values)
{
    if (!table)
        table.allocate(CELL_TYPE_COUNT);
    table[type].assign(values.begin(), values.size());
}

// Four vertices of a unit square with one triangle (0, 1, 2) and one quadrilateral.
void makeTriangleAndQuad(MeshClass &m)
{
    // The corners are (0,0,0), (1,0,0), (1,1,0) and (0,1,0); rows 3 and 4 hold the triangle and
    // the quadrilateral.
    setVertices(m, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    m.cellCount[3] = 1;
    m.cellCount[4] = 1;
    setCells(m.cellVertices, 3, {0, 1, 2});
    setCells(m.cellVertices, 4, {0, 1, 2, 3});
}

// Compiles the five display lists of a block so that their deletion can be seen.
void compileLists(BasicClass &b)
{
    // Needs a current OpenGL context. Each of the five ids gets an empty compiled list, so
    // glIsList reports it until it is deleted.
    b.listBase = int(glGenLists(5));
    for (int i = 0; i < 5; ++i) {
        glNewList(GLuint(b.listBase + i), GL_COMPILE);
        glEndList();
    }
}

} // namespace

class TestBlocks : public QObject
{
    Q_OBJECT
private slots:
    // The cube spans x 9 to 11 and y, z -1 to 1. The centroid (10, 0, 0) lies 10 from the origin
    // and the radius to a corner is √3. The expected size is 10 plus twice that, 10 + √12.
    void sizeOfCube()
    {
        MeshClass m;
        setVertices(m, {9, -1, -1, 11, -1, -1, 9, 1, -1, 11, 1, -1,
                        9, -1, 1, 11, -1, 1, 9, 1, 1, 11, 1, 1});
        // computeSize returns 0 on success in every test here.
        QCOMPARE(m.computeSize(), 0);
        for (int a = 0; a < 3; ++a)
            QCOMPARE(m.halfExtent[a], 1.0f);
        QCOMPARE(m.centroid[0], 10.0f);
        QCOMPARE(m.bboxMin[0], 9.0f);
        QCOMPARE(m.bboxMax[2], 1.0f);
        QVERIFY(qFuzzyCompare(m.size, float(10 + std::sqrt(12.0))));
        QVERIFY(qFuzzyCompare(m.radius, float(std::sqrt(3.0))));
    }

    // A block of many vertices, whose box and farthest point are taken by several threads,
    // has the very floats one pass in vertex order gives, the extremes in any range.
    void sizeOfManyVertices()
    {
        const int n = 700001;
        std::vector<double> xyz(3 * size_t(n));
        for (int i = 0; i < n; ++i) {
            xyz[3 * size_t(i)] = std::sin(i * 0.001) * 1e3 + i * 1e-4;
            xyz[3 * size_t(i) + 1] = std::cos(i * 0.0007) - (i == n / 3 ? 50 : 0);
            xyz[3 * size_t(i) + 2] = (i % 997) * 0.125 + (i == n - 1 ? 400 : 0);
        }
        MeshClass m;
        m.CountOfVertices = n;
        QVERIFY(m.vertices.assign(xyz.data(), xyz.size()));
        QCOMPARE(m.computeSize(), 0);
        // The reference is summed in float in vertex order, so the exact equality of the centroid
        // requires computeSize to give the same float result.
        float lo[3], hi[3], sum[3] = {0, 0, 0};
        for (int a = 0; a < 3; ++a)
            lo[a] = hi[a] = float(xyz[size_t(a)]);
        for (int i = 0; i < n; ++i)
            for (int a = 0; a < 3; ++a) {
                const float c = float(xyz[3 * size_t(i) + a]);
                lo[a] = std::min(lo[a], c);
                hi[a] = std::max(hi[a], c);
                sum[a] += c;
            }
        // Squared distances are taken from the float centroid sum / n, matching the centroid
        // compared above.
        float far2 = 0;
        for (int i = 0; i < n; ++i) {
            float d2 = 0;
            for (int a = 0; a < 3; ++a) {
                const float d = float(xyz[3 * size_t(i) + a]) - sum[a] / n;
                d2 += d * d;
            }
            far2 = std::max(far2, d2);
        }
        for (int a = 0; a < 3; ++a) {
            QCOMPARE(m.bboxMin[a], lo[a]);
            QCOMPARE(m.bboxMax[a], hi[a]);
            QCOMPARE(m.centroid[a], sum[a] / n);
        }
        QCOMPARE(m.bboxMin[1], float(xyz[3 * size_t(n / 3) + 1]));
        QCOMPARE(m.bboxMax[2], float(xyz[3 * size_t(n - 1) + 2]));
        QCOMPARE(m.radius, std::sqrt(far2));
    }

    void sizeOfOneVertex()
    {
        GridClass g;
        setVertices(g, {3, 4, 0});
        // A single vertex has zero radius and zero half extent; its size, 5, is the distance of
        // (3, 4, 0) from the origin.
        QCOMPARE(g.computeSize(), 0);
        QCOMPARE(g.radius, 0.0f);
        QCOMPARE(g.size, 5.0f);
        QCOMPARE(g.bboxMin[0], 3.0f);
        QCOMPARE(g.bboxMax[1], 4.0f);
        QCOMPARE(g.halfExtent[0], 0.0f);
    }

    // Extraction can leave a block without vertices: an empty box at the origin.
    void sizeWithoutVertices()
    {
        MeshClass m;
        // These stale values must be overwritten with zeros when there are no vertices.
        m.bboxMin[0] = 7;
        m.size = 3;
        QCOMPARE(m.computeSize(), 0);
        for (int a = 0; a < 3; ++a) {
            QCOMPARE(m.bboxMin[a], 0.0f);
            QCOMPARE(m.bboxMax[a], 0.0f);
            QCOMPARE(m.centroid[a], 0.0f);
        }
        QCOMPARE(m.radius, 0.0f);
        QCOMPARE(m.size, 0.0f);
    }

    void vertexFunctionRanges()
    {
        MeshClass m;
        setVertices(m, {0, 0, 0, 1, 0, 0, 2, 0, 0});
        m.CountOfFunctions = 2;
        m.vertFuncs.allocate(2);
        const double f0[] = {5, -2, 3};
        const double f1[] = {7, 7, 7};
        m.vertFuncs[0].assign(f0, 3);
        m.vertFuncs[1].assign(f1, 3);
        // Each function gets its own range: {5, -2, 3} gives -2 to 5, and the constant {7, 7, 7}
        // gives min equal to max, 7.
        QCOMPARE(m.computeSize(), 0);
        QCOMPARE(m.vertFuncMin[0], -2.0f);
        QCOMPARE(m.vertFuncMax[0], 5.0f);
        QCOMPARE(m.vertFuncMin[1], 7.0f);
        QCOMPARE(m.vertFuncMax[1], 7.0f);
    }

    void colorFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("r");
        QTest::addColumn<float>("g");
        QTest::addColumn<float>("b");
        // Characters 1-2, 3-4 and 5-6 are read as hex pairs. A pair that fails to parse gives 0
        // for that channel while the other channels are still read, and channels beyond a short
        // text become 0.
        QTest::newRow("orange") << "#FF8000" << 1.f << 128 / 255.f << 0.f;
        QTest::newRow("lower case") << "#00ff40" << 0.f << 1.f << 64 / 255.f;
        QTest::newRow("bad first pair") << "#G08000" << 0.f << 128 / 255.f << 0.f;
        QTest::newRow("first character not examined") << "x0000FF" << 0.f << 0.f << 1.f;
        QTest::newRow("short") << "#FF" << 1.f << 0.f << 0.f;
        QTest::newRow("sign is not a digit") << "#+F0000" << 0.f << 0.f << 0.f;
        QTest::newRow("empty") << "" << 0.f << 0.f << 0.f;
    }
    void colorFromText()
    {
        QFETCH(QString, text);
        QFETCH(float, r);
        QFETCH(float, g);
        QFETCH(float, b);
        // Starting every channel at 9 shows that each channel is written, even when the text
        // yields 0.
        float rgb[3] = {9, 9, 9};
        ::colorFromText(text, rgb);
        QCOMPARE(rgb[0], r);
        QCOMPARE(rgb[1], g);
        QCOMPARE(rgb[2], b);
    }

    void applyColorNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("facesChange");
        // The rows expect the face colours to stay at their defaults whenever the name contains
        // "surf" in either case, even away from the suffix, as in a.surface.dat.
        QTest::newRow("off") << "/data/part.off" << true;
        QTest::newRow("surf") << "/data/part.surf" << false;
        QTest::newRow("upper-case SURF") << "/data/PART.SURF" << false;
        QTest::newRow("surf inside the name") << "/data/a.surface.dat" << false;
    }
    void applyColorNames()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, facesChange);
        MeshClass m;
        ColorNames names;
        names.frontFaces = "#FF0000";
        names.backFaces = "#00FF00";
        names.edges = "#0000FF";
        names.points = "#FFFFFF";
        names.boundaryEdges = "#000000";
        names.selection = "#FFFF00";
        names.isolines = "#00FFFF";
        // The names carry only RGB, so the edge colour's alpha of 0.5 must survive the call.
        m.edgesColor[3] = 0.5f;
        m.applyColorNames(names, fileName);
        QCOMPARE(m.frontFacesColor[0], facesChange ? 1.0f : 0.125f);
        QCOMPARE(m.backFacesColor[1], facesChange ? 1.0f : 0.75f);
        QCOMPARE(m.backFacesColor[0], facesChange ? 0.0f : 0.125f);
        QCOMPARE(m.edgesColor[2], 1.0f);
        QCOMPARE(m.edgesColor[3], 0.5f);
        QCOMPARE(m.pointsColor[0], 1.0f);
        QCOMPARE(m.boundaryEdgesColor[0], 0.0f);
        QCOMPARE(m.selectionColor[1], 1.0f);
        QCOMPARE(m.isolinesColor[0], 0.0f);
    }

    void setAlpha()
    {
        GridClass g;
        // Sets alpha on the face, single and override colours; the edge colour keeps alpha 1.
        g.setAlpha(0.25);
        QCOMPARE(g.frontFacesColor[3], 0.25f);
        QCOMPARE(g.backFacesColor[3], 0.25f);
        QCOMPARE(g.singleColor[3], 0.25f);
        QCOMPARE(g.overrideColor[3], 0.25f);
        QCOMPARE(g.edgesColor[3], 1.0f);
    }

    // Emptying a block keeps its colours, model colour and display-list base.
    void resetKeepsColours()
    {
        MeshClass m;
        makeTriangleAndQuad(m);
        m.name = "zone";
        m.opacity = 0.3;
        m.edgesMode = 2;
        m.modelColor[0] = 10;
        m.listBase = 0;
        m.pointsColor[0] = 0.5f;
        m.typeShown[3] = false;
        // release clears the geometry and name and resets opacity, edge mode, ijkZone and
        // typeShown. The model colour and the point colour are expected to keep the values set
        // above.
        m.release();
        QVERIFY(m.name.isEmpty());
        QCOMPARE(m.CountOfVertices, 0);
        QVERIFY(!m.vertices);
        QVERIFY(!m.cellVertices);
        QCOMPARE(m.cellCount[4], 0);
        QCOMPARE(m.opacity, 1.0);
        QCOMPARE(m.edgesMode, 0);
        QCOMPARE(m.ijkZone, -1);
        QVERIFY(m.typeShown[3]);
        QCOMPARE(m.modelColor[0], 10);
        QCOMPARE(m.pointsColor[0], 0.5f);
    }

    void releaseDeletesDisplayLists()
    {
        if (!TestSupport::makeCurrent())
            QSKIP("no OpenGL");
        MeshClass m;
        makeTriangleAndQuad(m);
        compileLists(m);
        const int base = m.listBase;
        // clearSelectedFaces deletes only list base + 3; list base + 2 must still exist
        // afterwards.
        m.clearSelectedFaces();
        QVERIFY(glIsList(GLuint(base + 2)));
        QVERIFY(!glIsList(GLuint(base + 3)));
        // release deletes all five lists but keeps listBase itself.
        m.release();
        QCOMPARE(m.listBase, base);
        for (int i = 0; i < 5; ++i)
            QVERIFY(!glIsList(GLuint(base + i)));

        std::unique_ptr<GridClass> g(new GridClass);
        compileLists(*g);
        const int gridBase = g->listBase;
        // Destroying a GridClass deletes its display lists as well.
        g.reset();
        QVERIFY(!glIsList(GLuint(gridBase)));
    }

    void copyDataWithoutFunctions()
    {
        MeshClass m;
        makeTriangleAndQuad(m);
        m.name = "copy me";
        m.zoneNumber = 4;
        m.listBase = 0;
        m.modelColor[1] = 200;
        m.frontFacesColor[2] = 0.5f;
        MeshClass out;
        // The copy gets its own vertex storage, name, zone number and face colours, but no vertex
        // functions. Its modelColor is expected to be -1, not the source's 200.
        QVERIFY(m.copyDataTo(&out));
        QVERIFY(!out.vertFuncs);
        QCOMPARE(out.CountOfFunctions, 0);
        QCOMPARE(out.CountOfVertices, 4);
        QCOMPARE(out.vertices[3], 1.0);
        QVERIFY(out.vertices.data() != m.vertices.data());
        QCOMPARE(out.name, QString("copy me"));
        QCOMPARE(out.zoneNumber, 4);
        QCOMPARE(out.frontFacesColor[2], 0.5f);
        QCOMPARE(out.modelColor[1], -1);
    }

    void checkIndices_data()
    {
        QTest::addColumn<int>("third");
        QTest::addColumn<bool>("fault");
        QTest::newRow("inside") << 3 << false;
        QTest::newRow("equal to the vertex count") << 4 << true;
        QTest::newRow("negative") << -1 << true;
    }
    void checkIndices()
    {
        QFETCH(int, third);
        QFETCH(bool, fault);
        MeshClass m;
        makeTriangleAndQuad(m);
        // Vertex ids must lie in 0 to CountOfVertices - 1, so 4 and -1 both fault. checkIndices
        // returns true on a fault, and prepareData then returns 1.
        m.cellVertices[3][2] = third;
        QCOMPARE(m.checkIndices(), fault);
        QCOMPARE(m.prepareData(), fault ? 1 : 0);
    }

    // A count without its array is a fault too, not a read out of bounds.
    void checkIndicesMissingArray()
    {
        MeshClass m;
        makeTriangleAndQuad(m);
        // Type 101 has a count but no row in cellVertices; checkIndices must report this as a
        // fault.
        m.cellCount[101] = 2;
        QVERIFY(m.checkIndices());
    }

    void cellFunctionRanges()
    {
        MeshClass m;
        makeTriangleAndQuad(m);
        m.countOfCF = 2;
        // Each cell stores its countOfCF values consecutively. The triangle holds f0 = 1, f1 = 10
        // and the quadrilateral f0 = -4, f1 = 30, giving f0 from -4 to 1 and f1 from 10 to 30.
        setCells(m.cellFuncs, 3, {1.0, 10.0});
        setCells(m.cellFuncs, 4, {-4.0, 30.0});
        QCOMPARE(m.prepareData(), 0);
        QCOMPARE(m.cellFuncMin[0], -4.0f);
        QCOMPARE(m.cellFuncMax[0], 1.0f);
        QCOMPARE(m.cellFuncMin[1], 10.0f);
        QCOMPARE(m.cellFuncMax[1], 30.0f);

        MeshClass tets;
        setVertices(tets, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1});
        tets.cellCount[101] = 2;
        setCells(tets.cellVertices, 101, {0, 1, 2, 3, 1, 2, 3, 4});
        tets.countOfCF = 1;
        // Two tetrahedra with one function each, so the row is one value per cell: the range is
        // -0.5 to 2.5.
        setCells(tets.cellFuncs, 101, {2.5, -0.5});
        QCOMPARE(tets.prepareData(), 0);
        QCOMPARE(tets.cellFuncMin[0], -0.5f);
        QCOMPARE(tets.cellFuncMax[0], 2.5f);
    }

    void cellFunctionsAbsent()
    {
        MeshClass m;
        makeTriangleAndQuad(m);
        m.cellFuncMin.allocate(1);
        m.cellFuncMin[0] = 42;
        // With countOfCF 0 the call succeeds and leaves the previously stored minimum of 42
        // untouched.
        QCOMPARE(m.computeCellsFuncs(), 0);
        QCOMPARE(m.cellFuncMin[0], 42.0f);
    }

    void usedMaterials()
    {
        MeshClass m;
        makeTriangleAndQuad(m);
        QVERIFY(m.usedMaterials().isEmpty());
        // The triangle row now holds three cells, matching the three materials below.
        m.cellCount[3] = 3;
        setCells(m.cellVertices, 3, {0, 1, 2, 0, 2, 3, 1, 2, 3});
        setCells(m.cellMaterials, 3, {7, -2, 7});
        setCells(m.cellMaterials, 4, {3});
        m.typeShown[4] = false;
        // Materials are listed in first-seen order. The quadrilateral's 3 is listed even though
        // its type is hidden.
        QCOMPARE(m.usedMaterials(), (QList<int>{7, -2, 3}));
        setCells<unsigned char>(m.cellFilter, 3, {0, 1, 1});
        // A filter value of 0 drops a cell: skipping triangle 0 makes -2 the first material seen.
        // Quadrilaterals have no filter row yet, so 3 still counts.
        QCOMPARE(m.usedMaterials(), (QList<int>{-2, 7, 3}));
        setCells<unsigned char>(m.cellFilter, 3, {0, 0, 0});
        setCells<unsigned char>(m.cellFilter, 4, {0});
        QVERIFY(m.usedMaterials().isEmpty());
    }

    void meshClone()
    {
        MeshClass m;
        makeTriangleAndQuad(m);
        setCells(m.cellMaterials, 3, {1});
        setCells(m.cellMaterials, 4, {2});
        m.triangleVertexCount = 3;
        m.triangleVertices.allocate(9);
        // The pickTable and the face lists are copied by the clone; the selected-face lists and
        // vertices set below must come out empty.
        m.pickTable.assign(std::initializer_list<int>{3, 0}.begin(), 2);
        m.faceCount[3] = 1;
        m.faceList[3].assign(std::initializer_list<int>{0, 1, 2, 1, 3, 0}.begin(), 6);
        m.selFaceCount[3] = 1;
        m.selFaceList[3].assign(std::initializer_list<int>{0, 1, 2}.begin(), 3);
        m.selectedFaceVertexCount = 3;
        m.selectedFaceVertices.allocate(9);
        m.typeShown[4] = false;

        std::unique_ptr<MeshClass> c(m.clone());
        QVERIFY(c);
        QCOMPARE(c->cellCount[4], 1);
        QCOMPARE(c->cellVertices[4][3], 3);
        QCOMPARE(c->cellMaterials[4][0], 2);
        QVERIFY(!c->typeShown[4]);
        QCOMPARE(c->pickTable[0], 3);
        QCOMPARE(c->faceCount[3], 1);
        QCOMPARE(c->faceList[3][4], 3);
        QCOMPARE(c->triangleVertexCount, 3);
        QCOMPARE(c->selFaceCount[3], 0);
        QVERIFY(!c->selFaceList[3]);
        QVERIFY(!c->selectedFaceVertices);
        // Changing the clone's ids leaves the original's, proving the cell arrays are separate.
        c->cellVertices[4][0] = 2;
        QCOMPARE(m.cellVertices[4][0], 0);
    }

    void gridIndexing()
    {
        GridClass g;
        g.I = 3;
        g.J = 3;
        g.K = 1;
        QCOMPARE(g.I * g.J * g.K, 9);
        // Cells are one fewer than vertices along each axis: a 3x3x1 grid has 2x2 = 4 cells.
        // Vertex (2,1,0) is 2 + 3*1 = 5 and cell (1,1,0) is 1 + 2*1 = 3.
        QCOMPARE(g.cellCountTotal(), 4);
        QCOMPARE(g.vertexIndex(2, 1, 0), 5);
        QCOMPARE(g.cellIndex(1, 1, 0), 3);
        g.I = 2;
        g.J = 2;
        g.K = 2;
        QCOMPARE(g.cellCountTotal(), 1);
        g.I = 4;
        g.J = 1;
        g.K = 1;
        // An axis of length 1 adds no cell factor, so 4x1x1 gives 3 cells.
        QCOMPARE(g.cellCountTotal(), 3);
        // A grid one vertex thick along I keeps its cells apart.
        g.I = 1;
        g.J = 3;
        g.K = 3;
        QCOMPARE(g.cellCountTotal(), 4);
        QCOMPARE(g.cellIndex(0, 1, 0), 1);
        // With I = 1 the cells run over j and k as j + 2*k: (0,1,0) is 1 and (0,1,1) is 3.
        QCOMPARE(g.cellIndex(0, 1, 1), 3);
    }

    void gridCellFunctions()
    {
        GridClass g;
        g.I = g.J = g.K = 2;
        g.countOfCF = 1;
        g.cellFuncs.allocate(1);
        g.cellFuncs[0].assign(std::initializer_list<double>{6.5}.begin(), 1);
        QCOMPARE(g.computeCellsFuncs(), 0);
        // One cell with one value gives a range of exactly that value.
        QCOMPARE(g.cellFuncMin[0], 6.5f);
        QCOMPARE(g.cellFuncMax[0], 6.5f);
    }

    void gridCloneAndRelease()
    {
        GridClass g;
        g.I = 3;
        g.J = 2;
        g.K = 1;
        setVertices(g, {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0});
        g.countOfCF = 1;
        g.cellFuncs.allocate(1);
        g.cellFuncs[0].assign(std::initializer_list<double>{-1, 4}.begin(), 2);
        std::unique_ptr<GridClass> c(g.clone());
        QVERIFY(c);
        QCOMPARE(c->I, 3);
        QCOMPARE(c->J, 2);
        QCOMPARE(c->K, 1);
        QCOMPARE(c->countOfCF, 1);
        QCOMPARE(c->cellFuncs[0][0], -1.0);
        QCOMPARE(c->cellFuncs[0][1], 4.0);
        // Index 15 is the x coordinate of vertex 5, (2, 1, 0).
        QCOMPARE(c->vertices[15], 2.0);

        g.release();
        // release marks the grid dimensions with -1 and drops the cell functions and vertices.
        QCOMPARE(g.I, -1);
        QCOMPARE(g.J, -1);
        QCOMPARE(g.K, -1);
        QCOMPARE(g.countOfCF, 0);
        QVERIFY(!g.cellFuncs);
        QVERIFY(!g.vertices);
        // The clone's cell functions outlive the original's release, so the clone owns separate
        // copies.
        QCOMPARE(c->cellFuncs[0][1], 4.0);
    }
};

QTEST_MAIN(TestBlocks)
#include "tst_blocks.moc"
