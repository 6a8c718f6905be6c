#include "model/modelclass.h"
#include "model/volumefaces.h"
#include "tests/model/blockbuilders.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>

using namespace Blocks;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// The eight corners of the unit cube, numbered for a hexahedron (bottom 0-3, top 4-7),
// then a ninth vertex below the bottom face.
void cubeVertices(MeshClass &m)
{
    setVertices(m, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                    0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0.5, 0.5, -1});
}

// The faces of one type as sorted vertex sets, in stored order.
std::vector<std::vector<int>> faceSets(const MeshClass &m, int type)
{
    std::vector<std::vector<int>> faces;
    const std::vector<int> all = ids(m, type);
    for (size_t f = 0; f + type <= all.size(); f += type) {
        std::vector<int> face(all.begin() + f, all.begin() + f + type);
        std::sort(face.begin(), face.end());
        faces.push_back(face);
    }
    return faces;
}

// The digits after the point that a splice tolerance asks for.
int spliceDigits(double tolerance)
{
    int digits = 0;
    for (double t = tolerance; t < 1; t *= 10)
        ++digits;
    return digits;
}

// The new id of every vertex as the texts of its coordinates number them: vertices whose
// x, y and z print alike in exponent notation with `digits` digits share the id of the
// first of them.
std::vector<int> textNumbering(const std::vector<double> &xyz, int digits)
{
    QHash<QString, int> numbers;
    std::vector<int> ids;
    for (size_t v = 0; v + 2 < xyz.size(); v += 3) {
        const QString key = QString::number(xyz[v], 'e', digits)
                          + QString::number(xyz[v + 1], 'e', digits)
                          + QString::number(xyz[v + 2], 'e', digits);
        const int next = numbers.size();
        ids.push_back(numbers.insert(key, numbers.value(key, next)).value());
    }
    return ids;
}

// Splices a mesh of the given vertices, one segment from each vertex to vertex 0, and
// checks the numbering, the vertex count and the coordinates kept against textNumbering;
// `threads` > 0 sets the number of threads.
void checkSpliceAgainstText(const std::vector<double> &xyz, double tolerance, int threads = 0)
{
    ModelClass model;
    auto *m = new MeshClass;
    model.meshes.emplace_back(m);
    m->CountOfVertices = int(xyz.size() / 3);
    m->vertices.assign(xyz.data(), xyz.size());
    std::vector<int> segments;
    for (int v = 0; v < m->CountOfVertices; ++v)
        segments.insert(segments.end(), {v, 0});
    setCells(*m, CELL_SEGMENT, {});
    m->cellCount[CELL_SEGMENT] = m->CountOfVertices;
    m->cellVertices[CELL_SEGMENT].assign(segments.data(), segments.size());

    const std::vector<int> expected = textNumbering(xyz, spliceDigits(tolerance));
    model.splice(tolerance, threads);
    const int count = *std::max_element(expected.begin(), expected.end()) + 1;
    QCOMPARE(m->CountOfVertices, count);
    std::vector<int> expectedSegments;
    for (int id : expected)
        expectedSegments.insert(expectedSegments.end(), {id, expected[0]});
    QCOMPARE(ids(*m, CELL_SEGMENT), expectedSegments);
    // Each new vertex is the first old one of its id (NaN compared by its bits).
    for (size_t v = 0, next = 0; v < expected.size(); ++v) {
        if (size_t(expected[v]) != next)
            continue;
        QVERIFY(std::memcmp(m->vertices.data() + 3 * next, xyz.data() + 3 * v,
                            3 * sizeof(double)) == 0);
        ++next;
    }
}


// A block of nx x ny x nz hexahedra, some turned about their axis and all shuffled. With
// `collapse` some lose an edge or a whole face; with `mixed` some become a tetrahedron, a
// pyramid or a prism of their corners, and triangles, quadrilaterals and a pentagon of the
// mesh's own come with them.
void makeCellBlock(MeshClass &m, int nx, int ny, int nz, bool collapse, bool mixed)
{
    const int ni = nx + 1, nj = ny + 1;
    m.CountOfVertices = ni * nj * (nz + 1);
    m.vertices.allocate(3 * size_t(m.CountOfVertices));
    std::vector<std::array<int, 8>> hexes;
    std::vector<int> tets, pyramids, prisms;
    std::mt19937 random(11);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int v = i + ni * (j + nj * k), up = ni, far = ni * nj;
                std::array<int, 8> h = {v, v + 1, v + 1 + up, v + up,
                                        v + far, v + 1 + far, v + 1 + up + far, v + up + far};
                if ((i + j + k) % 2)
                    h = {h[1], h[2], h[3], h[0], h[5], h[6], h[7], h[4]};
                const int pick = int(random() % 13);
                if (collapse && pick == 0)
                    h[3] = h[2];
                else if (collapse && pick == 1)
                    h[1] = h[2] = h[3] = h[0];
                if (mixed && pick == 2)
                    tets.insert(tets.end(), {h[0], h[1], h[3], h[4]});
                else if (mixed && pick == 3)
                    pyramids.insert(pyramids.end(), {h[0], h[1], h[2], h[3], h[4]});
                else if (mixed && pick == 4)
                    prisms.insert(prisms.end(), {h[0], h[1], h[2], h[4], h[5], h[6]});
                else
                    hexes.push_back(h);
            }
    std::shuffle(hexes.begin(), hexes.end(), random);
    std::vector<int> cells;
    for (const auto &h : hexes)
        cells.insert(cells.end(), h.begin(), h.end());
    m.cellVertices.allocate(CELL_TYPE_COUNT);
    const auto put = [&m](int type, const std::vector<int> &ids) {
        m.cellCount[type] = int(ids.size()) / nodesOf(type);
        m.cellVertices[type].assign(ids.data(), ids.size());
    };
    put(CELL_HEXAHEDRON, cells);
    if (mixed) {
        put(CELL_TETRAHEDRON, tets);
        put(CELL_PYRAMID, pyramids);
        put(CELL_PRISM, prisms);
        put(CELL_TRIANGLE, {0, 1, ni, 2, 3, 2 + ni});
        put(CELL_QUAD, {0, 1, 1 + ni, ni});
        put(5, {0, 1, 2, 2 + ni, ni});
    }
}

// The surface as its definition gives it: of the volume cells' faces (a degenerate triangle
// dropped; a quadrilateral with one pair of equal neighbours a triangle without the repeated
// corner, with more equalities dropped) those that one cell alone has, as that cell gives
// them, in the order of their ascending corners; then the mesh's own polygons.
std::map<int, std::vector<int>> referenceSurface(const MeshClass &m)
{
    std::map<std::vector<int>, std::pair<int, std::vector<int>>> faces;
    const auto add = [&](std::vector<int> face) {
        std::vector<int> key = face;
        std::sort(key.begin(), key.end());
        auto &entry = faces[key];
        ++entry.first;
        entry.second = face;
    };
    for (const VolumeShape &shape : volumeShapes)
        for (int c = 0; c < m.cellCount[shape.type]; ++c) {
            const int *h = m.cellVertices[shape.type].data() + size_t(c) * nodesOf(shape.type);
            for (int f = 0; f < shape.triangleCount; ++f) {
                const int *p = shape.triangles[f];
                if (h[p[0]] != h[p[1]] && h[p[1]] != h[p[2]] && h[p[2]] != h[p[0]])
                    add({h[p[0]], h[p[1]], h[p[2]]});
            }
            for (int f = 0; f < shape.quadCount; ++f) {
                std::vector<int> q;
                for (int n : shape.quads[f])
                    q.push_back(h[n]);
                int equal = 0;
                for (int a = 0; a < 4; ++a)
                    for (int b = a + 1; b < 4; ++b)
                        equal += q[a] == q[b];
                if (equal > 1 || q[0] == q[2] || q[1] == q[3])
                    continue;
                for (int n = 0; equal == 1 && n < 4; ++n)
                    if (q[n] == q[(n + 3) % 4]) {
                        q.erase(q.begin() + n);
                        break;
                    }
                add(q);
            }
        }
    std::map<int, std::vector<int>> surface;
    for (const auto &[key, entry] : faces)
        if (entry.first == 1)
            surface[int(key.size())].insert(surface[int(key.size())].end(),
                                            entry.second.begin(), entry.second.end());
    for (int n = CELL_TRIANGLE; n < CELL_MAX_POLYGON; ++n)
        if (m.cellCount[n] > 0)
            surface[n].insert(surface[n].end(), m.cellVertices[n].begin(),
                              m.cellVertices[n].end());
    return surface;
}

} // namespace

class TestSurfaces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestSupport::makeCurrent()); }

    void twoTetrahedraShareAFace()
    {
        MeshClass m;
        setVertices(m, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1});
        setCells(m, CELL_TETRAHEDRON, {0, 1, 2, 3, 0, 2, 1, 4});
        setVertexFunction(m, {1, 2, 3, 4, 5});
        m.countOfCF = 1;
        setTable(m.cellFuncs, CELL_TETRAHEDRON, {7.0, 8.0});
        std::unique_ptr<MeshClass> s(m.createSurface());
        QVERIFY(s);
        QCOMPARE(s->cellCount[CELL_TRIANGLE], 6);
        QVERIFY(!faceSets(*s, CELL_TRIANGLE).empty());
        for (const auto &face : faceSets(*s, CELL_TRIANGLE))
            QVERIFY(face != (std::vector<int>{0, 1, 2}));
        QCOMPARE(s->CountOfVertices, 5);
        QCOMPARE(s->CountOfFunctions, 0);
        QVERIFY(!s->vertFuncs);
        QCOMPARE(s->countOfCF, 0);
        QVERIFY(!s->cellFuncs);
        QVERIFY(!s->cellMaterials);
    }

    void hexahedronOnPyramid()
    {
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7});
        setCells(m, CELL_PYRAMID, {0, 1, 2, 3, 8});
        // A polygon of the mesh comes after the boundary faces of its size.
        setCells(m, CELL_TRIANGLE, {4, 5, 8});
        std::unique_ptr<MeshClass> s(m.createSurface());
        QCOMPARE(s->cellCount[CELL_QUAD], 5);
        QCOMPARE(s->cellCount[CELL_TRIANGLE], 4 + 1);
        QCOMPARE(faceSets(*s, CELL_TRIANGLE).back(), (std::vector<int>{4, 5, 8}));
        for (const auto &face : faceSets(*s, CELL_QUAD))
            QVERIFY(face != (std::vector<int>{0, 1, 2, 3}));
        QCOMPARE(s->cellCount[CELL_HEXAHEDRON], 0);
        QCOMPARE(s->cellCount[CELL_PYRAMID], 0);
    }

    // Corners 2 and 3 coincide: faces (0, 3, 2, 1) and (6, 2, 3, 7) become triangles.
    void collapsedHexahedronFaces()
    {
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_HEXAHEDRON, {0, 1, 2, 2, 4, 5, 6, 7});
        std::unique_ptr<MeshClass> s(m.createSurface());
        QCOMPARE(s->cellCount[CELL_QUAD], 4);
        QCOMPARE(ids(*s, CELL_TRIANGLE), (std::vector<int>{0, 2, 1, 6, 2, 7}));
    }

    // Without volume cells the surface is the polygons of 3 to 99 corners.
    void polygonsOnly()
    {
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_TRIANGLE, {0, 1, 2});
        setCells(m, 5, {0, 1, 2, 3, 4});
        setCells(m, CELL_SEGMENT, {5, 6});
        std::vector<int> hundred(100, 7);
        m.cellCount[CELL_MAX_POLYGON] = 1;
        m.cellVertices[CELL_MAX_POLYGON].assign(hundred.data(), hundred.size());
        std::unique_ptr<MeshClass> s(m.createSurface());
        QCOMPARE(s->CountOfVertices, 9);
        QCOMPARE(ids(*s, CELL_TRIANGLE), (std::vector<int>{0, 1, 2}));
        QCOMPARE(ids(*s, 5), (std::vector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(s->cellCount[CELL_SEGMENT], 0);
        QCOMPARE(s->cellCount[CELL_MAX_POLYGON], 0);
    }

    void collapsedHexahedraToTetrahedra()
    {
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_TETRAHEDRON, {0, 1, 2, 8});
        setCells(m, CELL_HEXAHEDRON, {0, 0, 0, 0, 4, 5, 6, 6,    // pattern A
                                      0, 1, 2, 2, 4, 4, 4, 4,    // pattern B
                                      0, 1, 2, 3, 4, 5, 6, 7,    // no pattern
                                      3, 3, 3, 3, 4, 4, 4, 4});  // both: B wins
        std::unique_ptr<MeshClass> out(m.makeTopologyMergeVertices());
        QCOMPARE(ids(*out, CELL_TETRAHEDRON),
                 (std::vector<int>{0, 1, 2, 8, 0, 4, 5, 6, 0, 1, 2, 4, 3, 3, 3, 4}));
        QCOMPARE(out->cellCount[CELL_TETRAHEDRON], 4);
        QCOMPARE(ids(*out, CELL_HEXAHEDRON), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(out->cellCount[CELL_HEXAHEDRON], 1);

        MeshClass single;
        cubeVertices(single);
        setCells(single, CELL_HEXAHEDRON, {0, 0, 0, 0, 4, 5, 6, 6});
        std::unique_ptr<MeshClass> tet(single.makeTopologyMergeVertices());
        QCOMPARE(tet->cellCount[CELL_HEXAHEDRON], 0);
        QVERIFY(!tet->cellVertices[CELL_HEXAHEDRON]);
        QCOMPARE(tet->cellCount[CELL_TETRAHEDRON], 1);
    }

    // The model operation places meshes first, then cloned grids, under the new base, and
    // puts the result beside its source.
    void surfaceModel()
    {
        ModelClass scene;
        auto *source = new ModelClass;
        source->setParentModel(&scene);
        source->materialsPresent = {3};
        source->meshes.emplace_back(new MeshClass);
        cubeVertices(*source->meshes[0]);
        setCells(*source->meshes[0], CELL_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7});
        auto *grid = new GridClass;
        makeGrid(*grid, 2, 2, 2);
        source->grids.emplace_back(grid);

        ModelClass *surface = source->createSurface(40);
        QCOMPARE(surface->parent, &scene);
        QVERIFY(scene.children.contains(surface));
        QCOMPARE(surface->materialsPresent, QList<int>{3});
        QCOMPARE(int(surface->meshes.size()), 1);
        QCOMPARE(surface->meshes[0]->cellCount[CELL_QUAD], 6);
        QCOMPARE(surface->meshes[0]->listBase, 40);
        QCOMPARE(int(surface->grids.size()), 1);
        QCOMPARE(surface->grids[0]->listBase, 45);
        QCOMPARE(surface->grids[0]->CountOfVertices, 8);
    }

    void splice_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<std::vector<int>>("cells");
        QTest::addColumn<std::vector<double>>("function");
        // Vertices: 1.0001, a far one, 1.0004, 1234.1, 1234.4 on the x axis.
        QTest::newRow("three digits: significant digits agree")
            << 0.001 << 3 << std::vector<int>{0, 1, 2, 0, 1, 2}
            << std::vector<double>{10, 11, 13};
        QTest::newRow("six digits: nothing merges")
            << 0.000001 << 5 << std::vector<int>{0, 1, 3, 2, 1, 4}
            << std::vector<double>{10, 11, 12, 13, 14};
        QTest::newRow("tolerance 1: no digit after the point")
            << 1.0 << 3 << std::vector<int>{0, 1, 2, 0, 1, 2}
            << std::vector<double>{10, 11, 13};
        QTest::newRow("tolerance 0 is refused")
            << 0.0 << 5 << std::vector<int>{0, 1, 3, 2, 1, 4}
            << std::vector<double>{10, 11, 12, 13, 14};
        QTest::newRow("negative tolerance is refused")
            << -0.5 << 5 << std::vector<int>{0, 1, 3, 2, 1, 4}
            << std::vector<double>{10, 11, 12, 13, 14};
    }
    void splice()
    {
        QFETCH(double, tolerance);
        QFETCH(int, vertices);
        QFETCH(std::vector<int>, cells);
        QFETCH(std::vector<double>, function);
        ModelClass model;
        auto *m = new MeshClass;
        model.meshes.emplace_back(m);
        setVertices(*m, {1.0001, 0, 0, 5, 5, 5, 1.0004, 0, 0, 1234.1, 0, 0, 1234.4, 0, 0});
        setCells(*m, CELL_TRIANGLE, {0, 1, 3, 2, 1, 4});
        setVertexFunction(*m, {10, 11, 12, 13, 14});
        m->vertexExtraCount = 2;
        m->vertexExtras.assign(std::initializer_list<float>{0, 10, 1, 11, 2, 12, 3, 13, 4, 14}.begin(), 10);
        int edges = 0;
        m->findBorderEdges(&edges, false);

        model.splice(tolerance);
        QCOMPARE(m->CountOfVertices, vertices);
        QCOMPARE(ids(*m, CELL_TRIANGLE), cells);
        QCOMPARE(std::vector<double>(m->vertFuncs[0].begin(), m->vertFuncs[0].begin() + vertices),
                 function);
        // The vertex function and the extra values follow their vertex.
        for (int v = 0; v < vertices; ++v) {
            QCOMPARE(m->vertices[3 * v + 1], m->vertFuncs[0][v] == 11 ? 5.0 : 0.0);
            QCOMPARE(double(m->vertexExtras[2 * v + 1]), m->vertFuncs[0][v]);
        }
        QCOMPARE(int(m->vertFuncFlags.size()), 1);
        for (int id : m->borderEdges)
            QVERIFY(id < vertices);
    }
    // Vertices merge exactly when the texts of their coordinates agree: rounding ties (away
    // from zero in the text), mantissas that carry into the exponent, powers of ten, zeros of
    // both signs, infinities, NaN, subnormal numbers and every number of digits.
    void spliceKeysAgreeWithText_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<std::vector<double>>("values");
        QTest::newRow("ties, one digit")
            << 0.1 << std::vector<double>{0.125, 0.13, 0.12, -0.125, -0.13, 2.5, 2.45, 2.55, 0.375};
        QTest::newRow("ties, no digit")
            << 1.0 << std::vector<double>{2.5, 3, 2, 1.5, 0.5, 0.49, 9.5, 10, 95, 100, -2.5};
        QTest::newRow("carry into the exponent")
            << 0.001 << std::vector<double>{9.9995, 9.99951, 10, 9.999, 0.00099995, 0.001, 99995};
        QTest::newRow("powers of ten")
            << 0.001 << std::vector<double>{1, 1.0000001, 0.9999999, 1000, 999.99, 1e-300,
                                            1e300, 1e-5, 0.99999e-5};
        QTest::newRow("zeros, infinities, NaN, subnormals")
            << 0.01 << std::vector<double>{0.0, -0.0, inf, -inf, nan, -nan, 1e-320, 1.00001e-320,
                                           5e-324, 1.5e-323, 2.5e-323};
        QTest::newRow("twelve digits")
            << 1e-12 << std::vector<double>{1.0 / 3, 0.333333333333, 0.3333333333333, 2.0 / 3,
                                            0.666666666667, 0.1 + 0.2, 0.3};
        QTest::newRow("sixteen digits")
            << 1e-16 << std::vector<double>{0.1, 0.1 + 0.2, 0.3, std::nextafter(0.3, 1.0), 1.0,
                                            std::nextafter(1.0, 2.0), 9007199254740993.0};
        QTest::newRow("seventeen digits")
            << 1e-17 << std::vector<double>{0.1, std::nextafter(0.1, 1.0), 1.0,
                                            std::nextafter(1.0, 2.0), 0.0, -0.0, nan, -nan};
        QTest::newRow("twenty digits")
            << 1e-20 << std::vector<double>{1e-20, std::nextafter(1e-20, 1.0), 5e-324, -5e-324};
    }
    void spliceKeysAgreeWithText()
    {
        QFETCH(double, tolerance);
        QFETCH(std::vector<double>, values);
        // Every value in every coordinate, beside a steady 1 and 7 in the other two.
        std::vector<double> xyz;
        for (int axis = 0; axis < 3; ++axis)
            for (double v : values) {
                double p[3] = {1, 7, 1};
                p[axis] = v;
                xyz.insert(xyz.end(), p, p + 3);
                p[axis] = -v;
                xyz.insert(xyz.end(), p, p + 3);
            }
        checkSpliceAgainstText(xyz, tolerance);
    }

    // Random points on a coarse lattice with small offsets, at tolerances from 1 down to
    // 1e-15: the same vertices merge as by their texts, on one thread or several.
    void spliceOfRandomPointsAgreesWithText_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("threads");
        for (double t : {1.0, 0.5, 0.1, 0.01, 1e-3, 1e-4, 1e-6, 1e-9, 1e-13, 1e-15}) {
            QTest::newRow(qPrintable(QString::number(t))) << t << 0;
            for (int threads : {1, 5})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 threads").arg(t).arg(threads)))
                    << t << threads;
        }
    }
    void spliceOfRandomPointsAgreesWithText()
    {
        QFETCH(double, tolerance);
        QFETCH(int, threads);
        std::mt19937_64 random(11);
        std::uniform_int_distribution<int> lattice(-40, 40);
        std::uniform_int_distribution<int> offset(-3, 3);
        std::vector<double> xyz;
        for (int v = 0; v < 4000; ++v)
            for (int a = 0; a < 3; ++a)
                xyz.push_back(lattice(random) * 0.125 * std::pow(10.0, v % 5 - 2)
                              + offset(random) * 1e-4);
        checkSpliceAgainstText(xyz, tolerance, threads);
    }

    // The faces one cell alone has come in ascending order of their corners, each with its
    // corners as the cell gave them, however the cells are stored; ids outside the vertices
    // are ordered as well.
    void surfaceFacesInAscendingOrder_data()
    {
        QTest::addColumn<bool>("collapse");
        QTest::addColumn<bool>("outside");
        QTest::newRow("block of hexahedra") << false << false;
        QTest::newRow("with a collapsed hexahedron") << true << false;
        QTest::newRow("with ids outside the vertices") << false << true;
    }
    void surfaceFacesInAscendingOrder()
    {
        QFETCH(bool, collapse);
        QFETCH(bool, outside);
        // A 3 x 2 x 2 block of hexahedra, stored shuffled, some turned about their axis.
        const int n = 4, nj = 3;
        std::vector<std::array<int, 8>> hexes;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 3; ++i) {
                    const int v = i + n * (j + nj * k), up = n, far = n * nj;
                    std::array<int, 8> h = {v, v + 1, v + 1 + up, v + up,
                                            v + far, v + 1 + far, v + 1 + up + far, v + up + far};
                    if ((i + j + k) % 2)
                        h = {h[1], h[2], h[3], h[0], h[5], h[6], h[7], h[4]};
                    hexes.push_back(h);
                }
        if (collapse)
            hexes[4][3] = hexes[4][2];
        if (outside)
            hexes.push_back({-7, 100, 101, 102, 103, 104, 105, -1});
        std::mt19937 random(3);
        std::shuffle(hexes.begin(), hexes.end(), random);

        // Every face as the table gives it; degenerate quadrilaterals become triangles.
        std::map<std::vector<int>, std::pair<int, std::vector<int>>> faces;
        const int table[6][4] = {{0, 1, 5, 4}, {0, 3, 2, 1}, {0, 4, 7, 3},
                                 {6, 7, 4, 5}, {6, 2, 3, 7}, {6, 5, 1, 2}};
        std::vector<int> cells;
        for (const auto &h : hexes) {
            cells.insert(cells.end(), h.begin(), h.end());
            for (const auto &f : table) {
                std::vector<int> face;
                for (int c : f)
                    if (face.empty() || h[c] != face.back())
                        face.push_back(h[c]);
                if (face.size() == 4 && face[3] == face[0])
                    face.erase(face.begin());
                std::vector<int> key = face;
                std::sort(key.begin(), key.end());
                auto &entry = faces[key];
                ++entry.first;
                entry.second = face;
            }
        }
        std::vector<int> triangles, quads;
        for (const auto &[key, entry] : faces)
            if (entry.first == 1)
                (key.size() == 3 ? triangles : quads)
                    .insert((key.size() == 3 ? triangles : quads).end(), entry.second.begin(),
                            entry.second.end());

        MeshClass m;
        m.CountOfVertices = n * nj * 3;
        m.vertices.allocate(3 * size_t(m.CountOfVertices));
        m.cellVertices.allocate(CELL_TYPE_COUNT);
        m.cellCount[CELL_HEXAHEDRON] = int(hexes.size());
        m.cellVertices[CELL_HEXAHEDRON].assign(cells.data(), cells.size());
        std::unique_ptr<MeshClass> s(m.createSurface());
        QVERIFY(s);
        QCOMPARE(ids(*s, CELL_QUAD), quads);
        QCOMPARE(ids(*s, CELL_TRIANGLE), triangles);
        QCOMPARE(s->cellCount[CELL_QUAD], int(quads.size() / 4));
    }

    // The surface of a block of more cells than one thread collects at a time is the one its
    // definition gives, on one thread or several.
    void surfaceAgreesWithDefinition_data()
    {
        QTest::addColumn<bool>("collapse");
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<int>("threads");
        for (int threads : {1, 4}) {
            const QByteArray tail = ", " + QByteArray::number(threads) + " threads";
            QTest::newRow(("hexahedra" + tail).constData()) << false << false << threads;
            QTest::newRow(("collapsed hexahedra" + tail).constData()) << true << false << threads;
            QTest::newRow(("mixed cells and polygons" + tail).constData())
                << true << true << threads;
        }
    }
    void surfaceAgreesWithDefinition()
    {
        QFETCH(bool, collapse);
        QFETCH(bool, mixed);
        QFETCH(int, threads);
        MeshClass m;
        makeCellBlock(m, 28, 26, 24, collapse, mixed);
        std::unique_ptr<MeshClass> s(m.createSurface(threads));
        QVERIFY(s);
        const std::map<int, std::vector<int>> expected = referenceSurface(m);
        for (int n = CELL_TRIANGLE; n < CELL_MAX_POLYGON; ++n) {
            const auto e = expected.find(n);
            const std::vector<int> faces = e == expected.end() ? std::vector<int>() : e->second;
            QCOMPARE(std::max(s->cellCount[n], 0), int(faces.size()) / n);
            QCOMPARE(s->cellVertices[n] ? ids(*s, n) : std::vector<int>(), faces);
        }
    }

    // The debug build writes the counts and each hexahedron that keeps its shape; no other
    // build writes debug lines at all.
    void collapsedHexahedraDebugLines()
    {
#if defined(QT_NO_DEBUG) && !defined(QT_NO_DEBUG_OUTPUT)
        QFAIL("a build without debugging writes debug output");
#endif
#ifdef QT_NO_DEBUG_OUTPUT
        QSKIP("this build writes no debug output");
#else
        MeshClass m;
        cubeVertices(m);
        setCells(m, CELL_HEXAHEDRON, {0, 0, 0, 0, 4, 5, 6, 6, 0, 1, 2, 3, 4, 5, 6, 7});
        QTest::ignoreMessage(QtDebugMsg, "2");
        QTest::ignoreMessage(QtDebugMsg, "0 1 2 3 4 5 6 7");
        QTest::ignoreMessage(QtDebugMsg, "1 2");
        std::unique_ptr<MeshClass> out(m.makeTopologyMergeVertices());
        QCOMPARE(out->cellCount[CELL_TETRAHEDRON], 1);
#endif
    }
};

QTEST_MAIN(TestSurfaces)
#include "tst_surfaces.moc"
