// Render data of structured blocks, derived from the lattice itself: the points on the
// outer faces, the edge lines of the box or of every grid line on the outer faces, the
// triangles, normals and colour-map coordinates of the outer faces, the decoding of a drawn
// triangle back to its cell and the drawing of one picked cell.

#include "model/gridclass.h"
#include "model/utils.h"
#include "view/render/renderbuild.h"

#include <GL/gl.h>
#include <QDebug>

#include <algorithm>

using namespace RenderBuild;

namespace {

// The lattice index a plane holds fixed; the quad walks, the vertex counts and getCellOfTriangle
// all branch on it.
enum Axis { AxisI, AxisJ, AxisK };

// Visits the quads of the lattice plane `axis` = p in drawing order and calls
// f(A, B, C, D, ci, cj, ck) with the quad's corner vertex numbers and its cell.
template <class F>
void forEachPlaneQuad(const GridClass &g, Axis axis, int p, F &&f)
{
    const int I = g.I, J = g.J, K = g.K;
    switch (axis) {
    // With i fixed, k runs fastest inside j, so quad q of this plane is j = q / (K - 1), k = q %
    // (K - 1), the order the onI decoder of getCellOfTriangle reads back.
    case AxisI: {
        if (J < 2)
            return;
        // The last plane has no cells beyond it, so its quads belong to the layer below: with I =
        // 5, p = 4 gives ci = min(4, 3) = 3, while p = 2 stays 2.
        const int ci = GridClass::cellLayer(p, I);
        for (int j = 0; j + 1 < J; ++j)
            for (int k = 0; k + 1 < K; ++k)
                f(g.vertexIndex(p, j, k), g.vertexIndex(p, j, k + 1),
                  g.vertexIndex(p, j + 1, k + 1), g.vertexIndex(p, j + 1, k), ci, j, k);
        break;
    }
    case AxisJ: {
        // Fewer than two i vertices leave no quads, and K < 2 leaves the inner loop empty; both
        // match the zero quads trianglePlaneVertices counts for this plane.
        if (I < 2)
            return;
        const int cj = GridClass::cellLayer(p, J);
        for (int i = 0; i + 1 < I; ++i)
            for (int k = 0; k + 1 < K; ++k)
                f(g.vertexIndex(i, p, k), g.vertexIndex(i + 1, p, k),
                  g.vertexIndex(i + 1, p, k + 1), g.vertexIndex(i, p, k + 1), i, cj, k);
        break;
    }
    case AxisK: {
        if (I < 2)
            return;
        const int ck = GridClass::cellLayer(p, K);
        // i is outer and j inner, so quad q is i = q / (J - 1), j = q % (J - 1), as onK decodes
        // it.
        for (int i = 0; i + 1 < I; ++i)
            for (int j = 0; j + 1 < J; ++j)
                f(g.vertexIndex(i, j, p), g.vertexIndex(i + 1, j, p),
                  g.vertexIndex(i + 1, j + 1, p), g.vertexIndex(i, j + 1, p), i, j, ck);
        break;
    }
    }
}

// The six outer faces in drawing order: k = 0, k = K - 1, j = 0, j = J - 1, i = 0,
// i = I - 1, a face at the last index only when its axis has more than one vertex.
template <class F>
void forEachOuterPlane(const GridClass &g, F &&f)
{
    // getCellOfTriangle's faces table lists the faces in this same order and subtracts each face's
    // quads in turn, so changing the order changes which cell a picked triangle decodes to.
    f(AxisK, 0);
    if (g.K > 1)
        f(AxisK, g.K - 1);
    f(AxisJ, 0);
    if (g.J > 1)
        f(AxisJ, g.J - 1);
    f(AxisI, 0);
    if (g.I > 1)
        f(AxisI, g.I - 1);
}

// The planes the triangles of `planes` are made of, in drawing order: the outer faces, or
// the slices k, j, i (the order getCellOfTriangle decodes).
template <class F>
void forEachTrianglePlane(const GridClass &g, const GridClass::TrianglePlanes &planes, F &&f)
{
    if (!planes.slices) {
        forEachOuterPlane(g, f);
        return;
    }
    // Only planes that validPlane accepts are walked, in k, j, i order; getCellOfTriangle applies
    // the same checks in the same order.
    if (GridClass::validPlane(planes.k, g.K))
        f(AxisK, planes.k);
    if (GridClass::validPlane(planes.j, g.J))
        f(AxisJ, planes.j);
    if (GridClass::validPlane(planes.i, g.I))
        f(AxisI, planes.i);
}

// Six triangle vertices per quad of every plane that `planes` walks.
long long trianglePlaneVertices(const GridClass &g, const GridClass::TrianglePlanes &planes)
{
    long long count = 0;
    forEachTrianglePlane(g, planes, [&](Axis axis, int) {
        // Outer faces of I = 3, J = 4, K = 2: two k faces of 2 * 3 = 6 quads, two j faces of 2 *
        // 1, two i faces of 3 * 1, so 22 quads and 132 vertices; 1LL keeps the product in 64 bits.
        const long long quads = axis == AxisI ? (g.J - 1LL) * (g.K - 1)
                                : axis == AxisJ ? (g.I - 1LL) * (g.K - 1)
                                                : (g.I - 1LL) * (g.J - 1);
        count += 6 * quads;
    });
    return count;
}

// Appends the triangles of one plane to triangleVertices; index is a float offset, three floats
// per vertex, and is advanced so the next plane continues after this one.
void writePlaneTriangles(GridClass &g, size_t &index, Axis axis, int p)
{
    float *out = g.triangleVertices.data() + index;
    const double *xyz = g.vertices.data();
    // Each quad becomes triangles (a, b, c) and (a, c, d), six vertices, as trianglePlaneVertices
    // counts.
    forEachPlaneQuad(g, axis, p, [&](int a, int b, int c, int d, int, int, int) {
        for (int v : {a, b, c, a, c, d})
            out = putPoint(out, xyz, v);
    });
    index = size_t(out - g.triangleVertices.data());
}

// Colour-map coordinates of a plane's triangle vertices, from a vertex function or, with
// perCell, from the cell of each quad.
void writePlaneTexCoords(GridClass &g, size_t &index, Axis axis, int p, const double *values,
                         float fmin, float span, bool perCell)
{
    // Here index counts one float per triangle vertex, so the six coordinates of a quad line up
    // with its six triangle vertices.
    float *out = g.texCoords.data() + index;
    forEachPlaneQuad(g, axis, p, [&](int a, int b, int c, int d, int ci, int cj, int ck) {
        if (perCell) {
            // Every vertex of the quad gets the cell's value: value 5 with fmin 0 and span 10
            // gives t = 0.5 on all six.
            const float t = float((values[g.cellIndex(ci, cj, ck)] - fmin) / span);
            out = std::fill_n(out, 6, t);
        } else {
            for (int v : {a, b, c, a, c, d})
                *out++ = float((values[v] - fmin) / span);
        }
    });
    index = size_t(out - g.texCoords.data());
}

// Index values 0, s, 2s, ... below n with s = n - 1: both ends of an axis, or just 0.
template <class F>
void forEachAxisEnd(int n, F &&f)
{
    f(0);
    if (n > 1)
        f(n - 1);
}

// How many calls forEachAxisEnd makes for n, so the edge counts match the walks that write the
// segments.
int axisEnds(int n) { return n > 1 ? 2 : 1; }

// Runs an edge-line builder: sizes edgeLinePoints for `points` points and lets `fill`
// write the segments through `segment`.
template <class Fill>
int buildEdgeLines(GridClass &g, const char *function, long long points, Fill fill)
{
    // The old lines are dropped before anything can fail, so an error leaves a zero count and an
    // empty buffer.
    g.edgeLinePointCount = 0;
    g.edgeLinePoints.clear();
    const int code = catchErrors(function, [&] {
        if (points == 0)
            throw ERROR_NO_POINTS;
        const int count = checkedCount(points);
        // Three floats per point; `points` must equal twice the segments `fill` writes, because
        // the buffer is sized from it alone.
        allocateOrThrow(g.edgeLinePoints, size_t(count) * 3);
        float *out = g.edgeLinePoints.data();
        const double *xyz = g.vertices.data();
        fill([&](int i0, int j0, int k0, int i1, int j1, int k1) {
            out = putPoint(out, xyz, g.vertexIndex(i0, j0, k0));
            out = putPoint(out, xyz, g.vertexIndex(i1, j1, k1));
        });
        // The count is published only after every segment has been written.
        g.edgeLinePointCount = count;
        return NO_ERROR;
    });
    if (code != NO_ERROR)
        g.edgeLinePoints.clear();
    return code;
}

} // namespace

bool GridClass::hasLatticeShape() const
{
    // 64-bit products avoid overflow: a 2 by 3 by 4 lattice needs exactly 24 vertices.
    return I >= 1 && J >= 1 && K >= 1 && qint64(I) * qint64(J) * qint64(K) == qint64(CountOfVertices);
}

int GridClass::cellLayer(int p, int n)
{
    // With n = 1, max(1, 2) - 2 = 0, so a single-vertex axis maps every plane to layer 0.
    return std::min(p, std::max(n, 2) - 2);
}

int GridClass::prepareData()
{
    // The later builders index vertices by (i, j, k) and need I * J * K vertices, so any other
    // shape stops here.
    if (!hasLatticeShape())
        return ERROR_UNKNOWN;
    // Each step runs only if every earlier one succeeded, and the first failing code is returned.
    int code = computeSize();
    if (code == NO_ERROR)
        code = computeCellsFuncs();
    if (code == NO_ERROR)
        code = constructViewPoints();
    if (code == NO_ERROR)
        code = constructEdges();
    if (code == NO_ERROR)
        code = constructTriangles();
    return code;
}

int GridClass::constructViewPoints()
{
    long long count;
    // All surface points: for I = J = K = 3 this gives 2 * (1 + 3 * 4) = 26, every vertex but the
    // centre one; flat lattices take the whole plane instead.
    if (I > 1 && J > 1 && K > 1)
        count = 2LL * ((I - 2LL) * (J - 2) + K * (I + J - 2LL));
    else if (I < 2)
        count = (long long)J * K;
    else if (J < 2)
        count = (long long)I * K;
    else
        count = (long long)I * J;
    // Zero or below only when a dimension is zero or negative.
    if (count <= 0)
        return ERROR_NO_POINTS;

    // Cleared first so a failing fillViewPoints, which rethrows, leaves no stale points.
    viewPointCount = 0;
    viewPointIds.clear();
    viewPoints.clear();
    return catchErrors("constructViewPoints", [&] {
        fillViewPoints(count, [&](const std::function<void(int, int, int)> &take) {
            for (int i = 0; i < I; ++i)
                for (int j = 0; j < J; ++j) {
                    // Columns on the side faces take every k; inner columns take only k = 0 and k
                    // = K - 1, the top and bottom faces.
                    if (i == 0 || i == I - 1 || j == 0 || j == J - 1)
                        for (int k = 0; k < K; ++k)
                            take(i, j, k);
                    else
                        forEachAxisEnd(K, [&](int k) { take(i, j, k); });
                }
        });
        return NO_ERROR;
    });
}

// Sizes viewPoints and viewPointIds for `count` points and lets `walk` feed (i, j, k) triples
// through take, which copies each vertex and records its number.
void GridClass::fillViewPoints(
    long long count, const std::function<void(const std::function<void(int, int, int)> &)> &walk)
{
    try {
        const int expected = checkedCount(count);
        allocateOrThrow(viewPoints, size_t(expected) * 3);
        allocateOrThrow(viewPointIds, size_t(expected));
        double *out = viewPoints.data();
        int written = 0;
        walk([&](int i, int j, int k) {
            // Triples beyond the counted number are ignored, so the walk can never write past the
            // buffers.
            if (written == expected)
                return;
            const int v = vertexIndex(i, j, k);
            const double *p = vertices.data() + 3 * size_t(v);
            out = std::copy(p, p + 3, out);
            // viewPointIds[n] is the vertex number of the nth stored point, three doubles at
            // viewPoints[3n].
            viewPointIds[written++] = v;
        });
        // A walk that gave fewer points than counted leaves the buffers cut to what was written,
        // so viewPointCount always matches them.
        if (written != expected) {
            qDebug() << "points????";
            shrinkOrThrow(viewPoints, size_t(written) * 3);
            shrinkOrThrow(viewPointIds, size_t(written));
        }
        viewPointCount = written;
    } catch (...) {
        viewPointCount = 0;
        viewPointIds.clear();
        viewPoints.clear();
        throw;
    }
}

int GridClass::constructEdges()
{
    // Mode 0 drops the lines, 1 builds the box edges, 2 the grid lines of the outer faces; any
    // other value leaves the current lines untouched.
    switch (edgesMode) {
    case 0:
        edgeLinePointCount = 0;
        edgeLinePoints.clear();
        return NO_ERROR;
    case 1:
        return constructBoundEdges();
    case 2:
        return constructSurfEdges();
    default:
        // The cut lines of the slices stay as they are.
        return NO_ERROR;
    }
}

// Points written by constructBoundEdges: along each axis of n > 1 vertices, the n - 1
// segments of each box edge through the ends of the other two axes.
long long GridClass::countBoundEdgePoints() const
{
    long long points = 0;
    // For I = J = K = 3: each axis gives 2 * 2 * 2 * 2 = 16 points, 48 in all, the 12 box edges of
    // two segments each.
    if (I > 1)
        points += 2LL * (I - 1) * axisEnds(J) * axisEnds(K);
    if (J > 1)
        points += 2LL * (J - 1) * axisEnds(I) * axisEnds(K);
    if (K > 1)
        points += 2LL * (K - 1) * axisEnds(I) * axisEnds(J);
    return points;
}

// Points written by constructSurfEdges: the grid lines of each pair of outer faces that
// spans two axes of more than one vertex.
long long GridClass::countSurfEdgePoints() const
{
    // For I = J = K = 3 each face pair has 3 * 2 + 2 * 3 = 12 segments per face, two faces, so 3 *
    // 24 = 72 segments and 144 points.
    long long segments = 0;
    if (I > 1 && J > 1)
        segments += ((long long)I * (J - 1) + (long long)(I - 1) * J) * axisEnds(K);
    if (I > 1 && K > 1)
        segments += ((long long)I * (K - 1) + (long long)(I - 1) * K) * axisEnds(J);
    if (J > 1 && K > 1)
        segments += ((long long)J * (K - 1) + (long long)(J - 1) * K) * axisEnds(I);
    return 2 * segments;
}

int GridClass::constructBoundEdges()
{
    return buildEdgeLines(*this, "constructBoundEdges", countBoundEdgePoints(), [&](auto seg) {
        // The i segments run along the four box edges at the j and k ends, then the j and the k
        // segments in the same way.
        if (I >= 2)
            for (int i = 0; i + 1 < I; ++i)
                forEachAxisEnd(J, [&](int j) {
                    forEachAxisEnd(K, [&](int k) { seg(i, j, k, i + 1, j, k); });
                });
        if (J > 1)
            forEachAxisEnd(I, [&](int i) {
                for (int j = 0; j + 1 < J; ++j)
                    forEachAxisEnd(K, [&](int k) { seg(i, j, k, i, j + 1, k); });
            });
        if (K >= 2)
            forEachAxisEnd(I, [&](int i) {
                forEachAxisEnd(J, [&](int j) {
                    for (int k = 0; k + 1 < K; ++k)
                        seg(i, j, k, i, j, k + 1);
                });
            });
    });
}

int GridClass::constructSurfEdges()
{
    return buildEdgeLines(*this, "constructSurfEdges", countSurfEdgePoints(), [&](auto seg) {
        // Lines of the two k faces: first the j-direction segments for every i, then the
        // i-direction segments for every j; the other face pairs follow this same pattern.
        if (I >= 2 && J >= 2) {
            for (int i = 0; i < I; ++i)
                for (int j = 0; j + 1 < J; ++j)
                    forEachAxisEnd(K, [&](int k) { seg(i, j, k, i, j + 1, k); });
            for (int i = 0; i + 1 < I; ++i)
                for (int j = 0; j < J; ++j)
                    forEachAxisEnd(K, [&](int k) { seg(i, j, k, i + 1, j, k); });
        }
        if (I > 1 && K > 1) {
            for (int i = 0; i < I; ++i)
                forEachAxisEnd(J, [&](int j) {
                    for (int k = 0; k + 1 < K; ++k)
                        seg(i, j, k, i, j, k + 1);
                });
            for (int i = 0; i + 1 < I; ++i)
                forEachAxisEnd(J, [&](int j) {
                    for (int k = 0; k < K; ++k)
                        seg(i, j, k, i + 1, j, k);
                });
        }
        if (J >= 2 && K >= 2) {
            forEachAxisEnd(I, [&](int i) {
                for (int j = 0; j < J; ++j)
                    for (int k = 0; k + 1 < K; ++k)
                        seg(i, j, k, i, j, k + 1);
            });
            forEachAxisEnd(I, [&](int i) {
                for (int j = 0; j + 1 < J; ++j)
                    for (int k = 0; k < K; ++k)
                        seg(i, j, k, i, j + 1, k);
            });
        }
    });
}

int GridClass::constructTriangles()
{
    // The same default TrianglePlanes that constructTexCoords passes, so samePlanes will match the
    // two.
    return buildTriangles(TrianglePlanes(), "constructTriangles");
}

bool GridClass::samePlanes(const TrianglePlanes &a, const TrianglePlanes &b) const
{
    if (a.slices != b.slices)
        return false;
    // Any plane validPlane rejects counts as -1, so two different rejected values still compare
    // equal.
    const auto plane = [](int p, int n) { return validPlane(p, n) ? p : -1; };
    return plane(a.i, I) == plane(b.i, I) && plane(a.j, J) == plane(b.j, J)
           && plane(a.k, K) == plane(b.k, K);
}

int GridClass::buildTriangles(const TrianglePlanes &planes, const char *function)
{
    triangleVertexCount = 0;
    triangleVertices.clear();
    triangleNormals.clear();
    texCoords.clear();
    // Recorded before building, so buildTexCoords can check its planes against the ones these
    // triangles were made of.
    drawnPlanes = planes;
    const int code = catchErrors(function, [&] {
        // Slices address vertices by (i, j, k), which needs the lattice shape.
        if (planes.slices && !hasLatticeShape())
            throw ERROR_UNKNOWN;
        const long long vertices = trianglePlaneVertices(*this, planes);
        if (vertices <= 0)
            throw ERROR_NO_POINTS;
        const int count = checkedCount(vertices);
        // Three floats per vertex, filled plane by plane in forEachTrianglePlane order.
        allocateOrThrow(triangleVertices, size_t(count) * 3);
        size_t index = 0;
        forEachTrianglePlane(*this, planes, [&](Axis axis, int p) {
            writePlaneTriangles(*this, index, axis, p);
        });
        triangleVertexCount = count;
        return NO_ERROR;
    });
    // The count was never set on failure, so clearing the buffer leaves the empty state.
    if (code != NO_ERROR) {
        triangleVertices.clear();
        return code;
    }
    // Normals are built only for a successful set of triangles; their code is not returned.
    constructNormals();
    return NO_ERROR;
}

int GridClass::constructNormals()
{
    triangleNormals.clear();
    if (triangleVertexCount == 0)
        return NO_ERROR;
    return catchErrors("constructNormals", [&] {
        allocateOrThrow(triangleNormals, size_t(triangleVertexCount) * 3);
        const float *p = triangleVertices.data();
        float *out = triangleNormals.data();
        // triangleVertexCount / 3 triangles, each nine floats; the triangle's one normal is copied
        // to all three vertices, so the faces are flat shaded.
        for (int t = 0; t < triangleVertexCount / 3; ++t, p += 9) {
            float normal[3];
            triangleNormal(p, p + 3, p + 6, normal);
            for (int v = 0; v < 3; ++v)
                out = std::copy(normal, normal + 3, out);
        }
        return NO_ERROR;
    });
}

int GridClass::constructTexCoords(int function, float fmin, float fmax, int functionKind)
{
    return catchErrors("constructTexCoords", [&] {
        // A failing code is rethrown so that catchErrors, given this function's name, handles it
        // like the other builders' failures.
        const int code = buildTexCoords(TrianglePlanes(), function, fmin, fmax, functionKind);
        if (code != NO_ERROR)
            throw errors(code);
        return NO_ERROR;
    });
}

int GridClass::buildTexCoords(const TrianglePlanes &planes, int function, float fmin,
                              float fmax, int functionKind)
{
    if (triangleVertexCount == 0)
        return ERROR_NO_POINTS;
    texCoords.clear();
    // functionKind 2 reads cell functions, 1 vertex functions; any other kind is refused below.
    const bool perCell = functionKind == 2;
    const HeapTable<double> &table = perCell ? cellFuncs : vertFuncs;
    const int functions = perCell ? countOfCF : CountOfFunctions;
    // A function the grid does not hold is not read, and coordinates are written only for
    // the planes the triangles are made of, by the same walk that made them.
    if ((functionKind != 1 && !perCell) || function < 0 || function >= functions || !table
        || size_t(function) >= table.size() || !table[function] || !samePlanes(planes, drawnPlanes)
        || trianglePlaneVertices(*this, planes) != triangleVertexCount)
        return ERROR_UNKNOWN;
    // One float per triangle vertex; texCoords was cleared before the checks, so a refused call
    // leaves no coordinates.
    if (!texCoords.allocate(size_t(triangleVertexCount)))
        return ERROR_NO_MEMORY;
    // A zero range would divide by zero; with span 1, fmin = fmax = 3 maps the value 3 to 0.
    float span = fmax - fmin;
    if (span == 0.0f)
        span = 1.0f;
    // Vertex functions are indexed by vertex number, cell functions by cellIndex, as
    // writePlaneTexCoords reads them.
    const double *values = table[function].data();
    size_t index = 0;
    forEachTrianglePlane(*this, planes, [&](Axis axis, int p) {
        writePlaneTexCoords(*this, index, axis, p, values, fmin, span, perCell);
    });
    return NO_ERROR;
}

// Single-plane triangle writers for the other render code; each appends at index and advances it.
void GridClass::triangulatePlaneI(size_t &index, int p) { writePlaneTriangles(*this, index, AxisI, p); }
void GridClass::triangulatePlaneJ(size_t &index, int p) { writePlaneTriangles(*this, index, AxisJ, p); }
void GridClass::triangulatePlaneK(size_t &index, int p) { writePlaneTriangles(*this, index, AxisK, p); }

// Coordinates from a vertex function; the cellTexCoords versions below take one cell value per
// quad instead.
void GridClass::texCoordsPlaneI(size_t &index, int p, const double *values, float fmin, float span)
{
    writePlaneTexCoords(*this, index, AxisI, p, values, fmin, span, false);
}

void GridClass::texCoordsPlaneJ(size_t &index, int p, const double *values, float fmin, float span)
{
    writePlaneTexCoords(*this, index, AxisJ, p, values, fmin, span, false);
}

void GridClass::texCoordsPlaneK(size_t &index, int p, const double *values, float fmin, float span)
{
    writePlaneTexCoords(*this, index, AxisK, p, values, fmin, span, false);
}

void GridClass::cellTexCoordsPlaneI(size_t &index, int p, const double *values, float fmin,
                                    float span)
{
    writePlaneTexCoords(*this, index, AxisI, p, values, fmin, span, true);
}

void GridClass::cellTexCoordsPlaneJ(size_t &index, int p, const double *values, float fmin,
                                    float span)
{
    writePlaneTexCoords(*this, index, AxisJ, p, values, fmin, span, true);
}

void GridClass::cellTexCoordsPlaneK(size_t &index, int p, const double *values, float fmin,
                                    float span)
{
    writePlaneTexCoords(*this, index, AxisK, p, values, fmin, span, true);
}

void GridClass::getCellOfTriangle(int &i, int &j, int &k, int triangle, int planeI,
                                  int planeJ, int planeK) const
{
    // A negative triangle, or one past all walked quads, leaves the cell at 0, 0, 0.
    i = j = k = 0;
    if (triangle < 0)
        return;
    // Each quad was drawn as two triangles, so triangles 2q and 2q + 1 are quad q.
    long long q = triangle / 2;
    const long long quadsK = (I - 1LL) * (J - 1), quadsJ = (I - 1LL) * (K - 1),
                    quadsI = (J - 1LL) * (K - 1);
    // Each decoder places quad q of a plane of the given axis at cell layer `layer`.
    const auto onK = [&](int layer) { i = int(q / (J - 1)); j = int(q % (J - 1)); k = layer; };
    // AxisJ walks i outer, k inner, so q splits by K - 1; onI splits it the same way into j and k.
    const auto onJ = [&](int layer) { i = int(q / (K - 1)); k = int(q % (K - 1)); j = layer; };
    const auto onI = [&](int layer) { j = int(q / (K - 1)); k = int(q % (K - 1)); i = layer; };

    // All planes negative means the outer faces; a face missing because its axis has one vertex
    // has zero quads here, so skipping it costs nothing.
    if (planeI < 0 && planeJ < 0 && planeK < 0) {
        struct Face { long long quads; int axis; int layer; };
        // K - 2 is cellLayer(K - 1, K), the layer of the last face, matching forEachPlaneQuad.
        const Face faces[] = {{quadsK, AxisK, 0}, {quadsK, AxisK, K - 2},
                              {quadsJ, AxisJ, 0}, {quadsJ, AxisJ, J - 2},
                              {quadsI, AxisI, 0}, {quadsI, AxisI, I - 2}};
        for (const Face &face : faces) {
            if (q < face.quads) {
                if (face.axis == AxisK)
                    onK(face.layer);
                else if (face.axis == AxisJ)
                    onJ(face.layer);
                else
                    onI(face.layer);
                return;
            }
            // q not in this face: skip its quads and try the next face. With I = 3, J = 4, K = 2,
            // triangle 14 is q = 7, past the 6 quads of k = 0, so it decodes as q = 1 on k = K -
            // 1: i = 0, j = 1, k = 0.
            q -= face.quads;
        }
        return;
    }
    // Slices are decoded in the k, j, i order forEachTrianglePlane drew them.
    if (validPlane(planeK, K)) {
        if (q < quadsK)
            return onK(cellLayer(planeK, K));
        q -= quadsK;
    }
    if (validPlane(planeJ, J)) {
        if (q < quadsJ)
            return onJ(cellLayer(planeJ, J));
        q -= quadsJ;
    }
    if (validPlane(planeI, I) && q < quadsI)
        onI(cellLayer(planeI, I));
}

void GridClass::drawCell(int i, int j, int k) const
{
    // A pick decoded from triangles that have since changed may lie outside the lattice.
    if (i < 0 || i >= I || j < 0 || j >= J || k < 0 || k >= K)
        return;
    // On the last layer the far side clamps onto the near one, so its loops over that axis are
    // empty and only the flat sides remain.
    const int i1 = std::min(i + 1, I - 1), j1 = std::min(j + 1, J - 1),
              k1 = std::min(k + 1, K - 1);
    // At most six sides of two triangles of three points, three floats each.
    float points[6 * 6 * 3];
    float normals[6 * 6 * 3];
    int count = 0;
    const double *xyz = vertices.data();
    // Adds one triangle with a normal computed from the double coordinates, copied to its three
    // points.
    const auto triangle = [&](int a, int b, int c) {
        float *p = points + 3 * count;
        putPoint(putPoint(putPoint(p, xyz, a), xyz, b), xyz, c);
        float normal[3];
        triangleNormalD(xyz + 3 * size_t(a), xyz + 3 * size_t(b), xyz + 3 * size_t(c), normal);
        for (int v = 0; v < 3; ++v)
            std::copy(normal, normal + 3, normals + 3 * (count + v));
        count += 3;
    };
    const auto side = [&](int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    };
    // The two i sides, then the j sides, then the k sides of the cell, with the same corner order
    // as forEachPlaneQuad.
    for (int si : {i, i1})
        for (int y = j; y < j1; ++y)
            for (int z = k; z < k1; ++z)
                side(vertexIndex(si, y, z), vertexIndex(si, y, z + 1),
                     vertexIndex(si, y + 1, z + 1), vertexIndex(si, y + 1, z));
    for (int sj : {j, j1})
        for (int x = i; x < i1; ++x)
            for (int z = k; z < k1; ++z)
                side(vertexIndex(x, sj, z), vertexIndex(x + 1, sj, z),
                     vertexIndex(x + 1, sj, z + 1), vertexIndex(x, sj, z + 1));
    for (int sk : {k, k1})
        for (int x = i; x < i1; ++x)
            for (int y = j; y < j1; ++y)
                side(vertexIndex(x, y, sk), vertexIndex(x + 1, y, sk),
                     vertexIndex(x + 1, y + 1, sk), vertexIndex(x, y + 1, sk));
    // A cell with no drawn side, which needs at least two axes flattened, draws nothing.
    if (count == 0)
        return;

    // Client arrays point at the local buffers; glDrawArrays reads them during the call, before
    // they go out of scope.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, selectionColor);
    glVertexPointer(3, GL_FLOAT, 0, points);
    glNormalPointer(GL_FLOAT, 0, normals);
    glDrawArrays(GL_TRIANGLES, 0, count);
    // Disabled again so later drawing does not pick up these arrays.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}
