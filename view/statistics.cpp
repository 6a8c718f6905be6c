// The "Model Info" text of the current model: what its file held and measures of its cells.

#include "view/glwidget.h"

#include "model/celltype.h"
#include "model/gridclass.h"
#include "model/meshclass.h"
#include "model/modelclass.h"
#include "model/utils.h"

#include <algorithm>
#include <vector>

namespace {

// The smallest and largest of a series of measures; -1 until the first value.
struct MinMax {
    float lo = -1;
    float hi = -1;
    void add(float v)
    {
        if (v < lo || lo <= -1)
            lo = v;
        if (v > hi)
            hi = v;
    }
};

// The line counts of the file part: one per shape that the meshes hold.
struct ShapeLine {
    int type;
    const char *text;
};
const ShapeLine volumeLines[] = {
    {CELL_TETRAHEDRON, QT_TRANSLATE_NOOP("GLWidget", "Count of tetrahedrons = %1")},
    {CELL_PYRAMID, QT_TRANSLATE_NOOP("GLWidget", "Count of pyramids = %1")},
    {CELL_PRISM, QT_TRANSLATE_NOOP("GLWidget", "Count of prisms = %1")},
    {CELL_HEXAHEDRON, QT_TRANSLATE_NOOP("GLWidget", "Count of hexahedrons = %1")},
};

// The vertices of a mesh that no cell of a counted type uses (polygons of 100 corners are
// left out, as everywhere in the statistics).
int lostVertices(const MeshClass &mesh)
{
    // An empty or vertex-less mesh returns 0 here, before any flag array is allocated.
    if (mesh.CountOfVertices <= 0)
        return 0;
    // One flag per vertex, so a vertex shared by many cells or types is counted once in marked.
    std::vector<unsigned char> used(size_t(mesh.CountOfVertices), 0);
    int marked = 0;
    // Type 0 is never looked at, and type 100 is skipped by the rule above.
    for (int t = 1; t < CELL_TYPE_COUNT; ++t) {
        if (t == 100 || mesh.cellCount[t] <= 0 || !mesh.cellVertices || !mesh.cellVertices[t])
            continue;
        const int n = nodesOf(t);
        const HeapArray<int> &ids = mesh.cellVertices[t];
        // Reads no further than the array holds. For example, 10 triangles whose array has only 27
        // ids give 27 reads, not 30.
        const size_t total = std::min(ids.size(), size_t(mesh.cellCount[t]) * size_t(n));
        for (size_t i = 0; i < total; ++i) {
            const int v = ids[i];
            // Ids below 0 or past the vertex count are ignored rather than marked.
            if (v >= 0 && v < mesh.CountOfVertices && !used[size_t(v)]) {
                used[size_t(v)] = 1;
                ++marked;
            }
        }
    }
    // For example, 8 vertices of which cells use 6 distinct ones give 2 lost.
    return mesh.CountOfVertices - marked;
}

// Cells of the mesh whose polygons (3 to 99 corners) and tetrahedra widen the ranges.
void measureCells(const MeshClass &mesh, MinMax &areas, MinMax &volumes)
{
    if (!mesh.cellVertices || !mesh.vertices)
        return;
    const double *xyz = mesh.vertices.data();
    // The type index is used as the corner count, so cell c's corners start at c * n in that
    // type's id array.
    for (int n = 3; n < 100; ++n) {
        if (mesh.cellCount[n] <= 0 || !mesh.cellVertices[n])
            continue;
        const int *ids = mesh.cellVertices[n].data();
        for (int c = 0; c < mesh.cellCount[n]; ++c)
            areas.add(polygonArea(xyz, ids + size_t(c) * size_t(n), n));
    }
    // Tetrahedra are the only volume cells measured; other volume shapes leave the volume range
    // untouched.
    if (mesh.cellCount[CELL_TETRAHEDRON] > 0 && mesh.cellVertices[CELL_TETRAHEDRON]) {
        const int *ids = mesh.cellVertices[CELL_TETRAHEDRON].data();
        for (int c = 0; c < mesh.cellCount[CELL_TETRAHEDRON]; ++c) {
            const int *q = ids + size_t(c) * 4;
            volumes.add(tetrahedronVolume(xyz, q[0], q[1], q[2], q[3]));
        }
    }
}

// Lattice vertices on the six faces of an I x J x K grid: all of them less the ones strictly
// inside, of which a grid thinner than 3 in some direction has none.
long long gridOuterVertices(const GridClass &grid)
{
    // For example, 5 x 5 x 5 gives 125 - 27 = 98, and 4 x 3 x 2 gives 24 - 2*1*0 = 24.
    const auto inner = [](int n) { return (long long)std::max(n - 2, 0); };
    return (long long)grid.I * grid.J * grid.K - inner(grid.I) * inner(grid.J) * inner(grid.K);
}

} // namespace

QString GLWidget::getModelInfo(QString &title)
{
    ModelClass *m = modelList.current();
    // The title is set before the early return, so it is filled even when no model is selected.
    title = tr("Model: %1").arg(m ? m->displayName() : QString());
    if (modelList.count() < 2 || modelList.currentIndex() == 0 || !m)
        return tr("There is no selected model.");

    QString text = tr("File info:") + "\n";
    text += tr("Count of zones = %1").arg(m->blockCount());
    const auto line = [&text](const QString &s) { text += "\n" + s; };

    // Vertices of meshes and grids are summed in a long long, so large totals do not wrap an int.
    long long points = 0;
    for (const auto &mesh : m->meshes)
        points += mesh->CountOfVertices;
    for (const auto &grid : m->grids)
        points += grid->CountOfVertices;
    if (points != 0)
        line(tr("Count of points = %1").arg(points));

    // Only meshes carry cells; grids add nothing to these counts.
    const auto cellsOf = [m](int type) {
        long long sum = 0;
        for (const auto &mesh : m->meshes)
            sum += mesh->cellCount[type];
        return sum;
    };
    // A line is written only for a nonzero count, so absent shapes leave no line.
    for (int n = 3; n < 100; ++n) {
        if (const long long c = cellsOf(n))
            line(tr("Count of %1 -gons = %2").arg(n).arg(c));
    }
    for (const ShapeLine &shape : volumeLines) {
        if (const long long c = cellsOf(shape.type))
            line(tr(shape.text).arg(c));
    }
    if (m->blockCount() > 0) {
        // The function count is taken from the first mesh, or from the first grid when there are
        // no meshes.
        const int functions = !m->meshes.empty() ? m->meshes.front()->CountOfFunctions
                                                 : m->grids.front()->CountOfFunctions;
        if (functions != 0)
            line(tr("Count of functions = %1").arg(functions));
    }

    text += "\n\n" + tr("Model info:");
    MinMax areas, volumes;
    // Starts true only for a model without grids, and any cell of type 5 or above clears it.
    bool onlySurfaceCells = m->grids.empty();
    long long euler = 0, lost = 0, outer = 0, boundaryEdges = 0, boundaryVertices = 0;
    for (const auto &mesh : m->meshes) {
        measureCells(*mesh, areas, volumes);
        // Builds V - E + C per mesh, with a negative edge count taken as 0. For example, a
        // tetrahedron surface of 4 triangles gives 4 - 6 + 4 = 2.
        euler += mesh->CountOfVertices - std::max(mesh->edgeCount(), 0LL);
        for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
            euler += mesh->cellCount[t];
            if (t >= 5 && mesh->cellCount[t] > 0)
                onlySurfaceCells = false;
        }
        lost += lostVertices(*mesh);
        // viewPointCount is read right after this call, so the call must come first.
        mesh->buildViewPoints();
        outer += mesh->viewPointCount;
        int vertexCount = 0;
        // Returns the number of border edges and writes the number of their vertices into
        // vertexCount.
        boundaryEdges += mesh->findBorderEdges(&vertexCount, true);
        boundaryVertices += vertexCount;
    }
    for (const auto &grid : m->grids)
        outer += gridOuterVertices(*grid);

    // Prints up to 6 significant digits.
    const auto number = [](float v) { return QString::number(double(v), 'g', 6); };
    // A bound still at -1 means no polygon or tetrahedron was measured, so no line is written.
    if (areas.lo > -1)
        line(tr("Min area of N-gon = %1").arg(number(areas.lo)));
    if (areas.hi > -1)
        line(tr("Max area of N-gon = %1").arg(number(areas.hi)));
    if (volumes.lo > -1)
        line(tr("Min volume of tetrahedron = %1").arg(number(volumes.lo)));
    if (volumes.hi > -1)
        line(tr("Max volume of tetrahedron = %1").arg(number(volumes.hi)));
    if (onlySurfaceCells)
        line(tr("Euler characteristic = %1").arg(euler));
    if (m->grids.empty())
        line(tr("Count of lost vertices = %1").arg(lost));
    line(tr("Count of outer vertices = %1").arg(outer));
    // Every point that is not outer is counted as inner, grids included.
    line(tr("Count of inner vertices = %1").arg(points - outer));
    line(tr("Count of boundary edges = %1").arg(boundaryEdges));
    line(tr("Count of boundary vertices = %1").arg(boundaryVertices));
    return text;
}
