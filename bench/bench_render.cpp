// Times the render-data builders on generated blocks and reports the memory each step
// takes: a surface of 1,000,000 triangles, a volume of tetrahedra, a 100 x 100 x 100 grid and
// the three slices through the middle of a 200 x 200 x 200 grid.
// The peak of a step is the highest resident size during it (the kernel's high-water mark,
// reset before the step) less the resident size at its start; "kept" is what the step left
// resident. Each block is built in a process of its own, so that memory freed by one does
// not hide what the next one takes.

#include "bench/benchmemory.h"
#include "model/gridclass.h"
#include "model/meshclass.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cmath>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QTextStream out(stdout);

void measure(const QString &what, const std::function<int()> &step)
{
    const long long before = statusKb("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const int code = step();
    const double ms = timer.nsecsElapsed() / 1e6;
    const long long peak = statusKb("VmHWM");
    const long long after = statusKb("VmRSS");
    out << QStringLiteral("  %1: %2 ms, peak +%3 MB, kept +%4 MB%5\n")
               .arg(what, -34)
               .arg(ms, 8, 'f', 1)
               .arg((peak - before) / 1024.0, 6, 'f', 1)
               .arg((after - before) / 1024.0, 6, 'f', 1)
               .arg(code ? QStringLiteral(" (code %1)").arg(code) : QString());
    out.flush();
}

// A wavy sheet of rows x cols squares, each cut into two triangles, with one vertex
// function (the height).
void makeSheet(MeshClass &m, int rows, int cols)
{
    const int nx = cols + 1, ny = rows + 1;
    m.CountOfVertices = nx * ny;
    m.vertices.allocate(size_t(3) * m.CountOfVertices);
    m.CountOfFunctions = 1;
    m.vertFuncs.allocate(1);
    m.vertFuncs[0].allocate(size_t(m.CountOfVertices));
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const int v = x + nx * y;
            double *p = m.vertices.data() + 3 * size_t(v);
            p[0] = x;
            p[1] = y;
            p[2] = std::sin(x * 0.05) * std::cos(y * 0.05) * 10;
            m.vertFuncs[0][v] = p[2];
        }
    m.cellVertices.allocate(CELL_TYPE_COUNT);
    HeapArray<int> &tri = m.cellVertices[CELL_TRIANGLE];
    tri.allocate(size_t(6) * rows * cols);
    int *c = tri.data();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const int a = x + nx * y, b = a + 1, d = a + nx, e = d + 1;
            *c++ = a, *c++ = b, *c++ = e;
            *c++ = a, *c++ = e, *c++ = d;
        }
    m.cellCount[CELL_TRIANGLE] = 2 * rows * cols;
}

// An n x n x n block of cubes, each cut into six tetrahedra around its diagonal.
void makeTetrahedra(MeshClass &m, int n)
{
    const int s = n + 1;
    m.CountOfVertices = s * s * s;
    m.vertices.allocate(size_t(3) * m.CountOfVertices);
    for (int k = 0; k < s; ++k)
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) {
                double *p = m.vertices.data() + 3 * (i + s * (j + s * size_t(k)));
                p[0] = i, p[1] = j, p[2] = k;
            }
    static const int cubeTets[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7},
                                       {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};
    m.cellVertices.allocate(CELL_TYPE_COUNT);
    HeapArray<int> &tets = m.cellVertices[CELL_TETRAHEDRON];
    tets.allocate(size_t(24) * n * n * n);
    int *c = tets.data();
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                int corner[8];
                for (int b = 0; b < 8; ++b)
                    corner[b] = (i + (b & 1)) + s * ((j + (b >> 1 & 1)) + s * (k + (b >> 2 & 1)));
                for (const auto &t : cubeTets)
                    for (int v : t)
                        *c++ = corner[v];
            }
    m.cellCount[CELL_TETRAHEDRON] = 6 * n * n * n;
}

void makeGrid(GridClass &g, int n)
{
    g.I = g.J = g.K = n;
    g.CountOfVertices = n * n * n;
    g.vertices.allocate(size_t(3) * g.CountOfVertices);
    g.CountOfFunctions = 1;
    g.vertFuncs.allocate(1);
    g.vertFuncs[0].allocate(size_t(g.CountOfVertices));
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int v = g.vertexIndex(i, j, k);
                double *p = g.vertices.data() + 3 * size_t(v);
                p[0] = i, p[1] = j, p[2] = k;
                g.vertFuncs[0][v] = i + j + k;
            }
}

void benchMesh(MeshClass &m, bool withFunction)
{
    measure(QStringLiteral("prepareData"), [&] { return m.prepareData(); });
    measure(QStringLiteral("buildVisibleFaces"), [&] { return m.buildVisibleFaces({}); });
    measure(QStringLiteral("buildFaceBuffers, flat"),
            [&] { return m.buildFaceBuffers(0, 0, 0, false, 0); });
    if (withFunction) {
        m.facesMode = 5;
        measure(QStringLiteral("buildFaceBuffers, smooth, function"), [&] {
            return m.buildFaceBuffers(0, m.vertFuncMin[0], m.vertFuncMax[0], true, 1);
        });
    }
    out << QStringLiteral("  -> %1 triangle vertices, %2 edge-line points, %3 view points\n")
               .arg(m.triangleVertexCount).arg(m.edgeLinePointCount).arg(m.viewPointCount);
}

} // namespace

// Runs one case in a child process.
void runApart(const std::function<void()> &bench)
{
    out.flush();
    const pid_t child = fork();
    if (child == 0) {
        bench();
        out.flush();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

int main()
{
    runApart([] {
        MeshClass m;
        makeSheet(m, 1000, 500);
        out << QStringLiteral("Surface mesh: %1 triangles, %2 vertices\n")
                   .arg(m.cellCount[CELL_TRIANGLE]).arg(m.CountOfVertices);
        benchMesh(m, true);
    });
    runApart([] {
        MeshClass m;
        makeTetrahedra(m, 55);
        out << QStringLiteral("Volume mesh: %1 tetrahedra (%2 faces before merging), %3 vertices\n")
                   .arg(m.cellCount[CELL_TETRAHEDRON]).arg(4 * m.cellCount[CELL_TETRAHEDRON])
                   .arg(m.CountOfVertices);
        benchMesh(m, false);
    });
    runApart([] {
        GridClass g;
        makeGrid(g, 100);
        g.edgesMode = 2;
        out << QStringLiteral("Grid: 100 x 100 x 100 vertices, surface edges\n");
        measure(QStringLiteral("prepareData"), [&] { return g.prepareData(); });
        measure(QStringLiteral("constructTexCoords"), [&] {
            return g.constructTexCoords(0, g.vertFuncMin[0], g.vertFuncMax[0], 1);
        });
        out << QStringLiteral("  -> %1 triangle vertices, %2 edge-line points, %3 view points\n")
                   .arg(g.triangleVertexCount).arg(g.edgeLinePointCount).arg(g.viewPointCount);
    });
    runApart([] {
        GridClass g;
        makeGrid(g, 200);
        out << QStringLiteral("Grid: 200 x 200 x 200 vertices, slices i = j = k = 100\n");
        measure(QStringLiteral("intersectIJK"), [&] { return g.intersectIJK(100, 100, 100); });
        measure(QStringLiteral("constructIntersectEdges"),
                [&] { return g.constructIntersectEdges(100, 100, 100, 0); });
        measure(QStringLiteral("intersectIJKTexCoords"), [&] {
            return g.intersectIJKTexCoords(0, 0, 3 * 199, 100, 100, 100, 1);
        });
        out << QStringLiteral("  -> %1 triangle vertices, %2 edge-line points, %3 view points\n")
                   .arg(g.triangleVertexCount).arg(g.edgeLinePointCount).arg(g.viewPointCount);
    });
    return 0;
}
