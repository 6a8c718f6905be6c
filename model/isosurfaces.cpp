/*
 * Builds isosurface models of the current vertex function over a model's grids. The requested
 * values are sorted and given colours. For each value, every grid marks its cells against it, and
 * the cells it cuts are split into tetrahedra and sectioned in parallel chunks of i-slabs. The
 * pieces are joined into one mesh per value. These meshes share the source's bounding box and are
 * named after the function and value; they form a new result model.
 */
#include "model/builderoutput.h"
#include "model/modelclass.h"
#include "model/tetracut.h"
#include "model/utils.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Appends a polygon of the points xyz (3 or 4) in the given order; false when memory ran out.
bool addIsoPolygon(BuilderOutput &out, const float xyz[4][3], const int order[4], int count)
{
    // Builds the table of record pointers that addPolygon takes from the rows of xyz.
    const float *records[4] = {xyz[0], xyz[1], xyz[2], xyz[3]};
    return out.addPolygon(records, order, count, nullptr);
}

// The section at value A of the tetrahedron of the grid vertices a and b, a face centre and
// the cell centre, with values y, when the values lie on both sides of A; false when memory
// ran out.
bool cutIsoTetrahedron(BuilderOutput &out, const double *a, const double *b, const float *face,
                       const float *centre, const double y[4], double A)
{
    int side[4];
    int above = 0, below = 0;
    for (int q = 0; q < 4; ++q) {
        side[q] = TetraCut::sideOf(y[q] - A);
        above += side[q] > 0;
        below += side[q] < 0;
    }
    // side[q] > 0 counts as above A and < 0 as below. Without a corner on each side the
    // tetrahedron has no section, so corners exactly at A alone add nothing.
    if (above == 0 || below == 0)
        return true;
    int pairs[4][2];
    const int count = TetraCut::sectionPairs(side, pairs);
    // Fewer than three crossing points make no polygon.
    if (count < 3)
        return true;
    double p[4][3];
    for (int c = 0; c < 3; ++c) {
        p[0][c] = a[c];
        p[1][c] = b[c];
        p[2][c] = face[c];
        p[3][c] = centre[c];
    }
    float xyz[4][3];
    for (int q = 0; q < count; ++q) {
        const int u = pairs[q][0];
        const int v = pairs[q][1];
        // t places the point on edge u-v where the linear value equals A: y[u] = 1, y[v] = 3, A =
        // 2 gives t = 0.5. When the value difference is tiny compared with A - y[u], the division
        // is skipped and the point stays at corner u. A pair with u == v is a corner lying on the
        // surface itself.
        const double t = 1e-4 * (A - y[u]) < std::fabs(y[v] - y[u]) ? (A - y[u]) / (y[v] - y[u]) : 0;
        for (int c = 0; c < 3; ++c)
            xyz[q][c] = float(u == v ? p[u][c] : p[u][c] + t * (p[v][c] - p[u][c]));
    }
    int order[4];
    // Puts the crossing points in the order in which they are joined into the polygon.
    TetraCut::orderPolygon(count, pairs, xyz, order);
    return addIsoPolygon(out, xyz, order, count);
}

// The isosurface at `value` of the cells i = from .. to - 1 of the grid (those marked 0), in
// the order of i, j, k; false when memory ran out.
bool isoCellsOfSlabs(int function, float value, const HeapArray<int> &marks,
                     const GridClass &grid, int from, int to, BuilderOutput &out)
{
    const double A = value;
    const HeapArray<double> &f = grid.vertFuncs[function];
    HeapArray<int> slab;
    if (!out.start(0, 0, {CELL_TRIANGLE, CELL_QUAD}, 1500, 1500, 0)
        || !slabMarks(grid, marks, from, to, slab))
        return false;
    // slab holds the marks of these slabs' cells in the loop order i, j, k, so the pointer
    // advances once per cell, skipped cells included.
    const int *mark = slab.data();
    int corners[24];
    float centre[4];
    float faces[6 * 4];
    for (int i = from; i < to; ++i)
        for (int j = 0; j + 1 < grid.J; ++j)
            for (int k = 0; k + 1 < grid.K; ++k) {
                if (*mark++ != 0)
                    continue;
                // Fills the coordinates of the cell centre and face centres. The value slot of
                // each record is then overwritten with the current function below.
                grid.getCellFaces(i, j, k, corners, centre, faces, 1);
                // The value slots hold the current function: faces 0 and 1 have all 8 corners.
                double sum = 0;
                for (int c = 0; c < 8; ++c)
                    sum += f[corners[c]];
                centre[3] = float(0.125 * sum);
                for (int fc = 0; fc < 6; ++fc) {
                    const int *ids = corners + 4 * fc;
                    faces[4 * fc + 3] = float(0.25 * (f[ids[0]] + f[ids[1]] + f[ids[2]] + f[ids[3]]));
                }
                for (int fc = 0; fc < 6; ++fc) {
                    const int *ids = corners + 4 * fc;
                    // A face lying wholly at A (its centre value is then A too) is added once as a
                    // flat quad instead of being cut into tetrahedra.
                    if (A == f[ids[0]] && A == f[ids[1]] && A == f[ids[2]] && A == f[ids[3]]) {
                        float xyz[4][3];
                        for (int c = 0; c < 4; ++c)
                            for (int a = 0; a < 3; ++a)
                                xyz[c][a] = float(grid.vertices[3 * size_t(ids[c]) + a]);
                        int order[4] = {0, 1, 2, 3};
                        TetraCut::orientPolygon(4, xyz, order);
                        if (!addIsoPolygon(out, xyz, order, 4))
                            return false;
                        continue;
                    }
                    const float *fcentre = faces + 4 * fc;
                    // Each face gives four tetrahedra, one per edge (a, b), each closed by the
                    // face centre and the cell centre, so a cell is sectioned as 24 tetrahedra.
                    for (int e = 0; e < 4; ++e) {
                        const int a = ids[e], b = ids[(e + 1) % 4];
                        const double y[4] = {f[a], f[b], fcentre[3], centre[3]};
                        if (!cutIsoTetrahedron(out, grid.vertices.data() + 3 * size_t(a),
                                               grid.vertices.data() + 3 * size_t(b), fcentre,
                                               centre, y, A))
                            return false;
                    }
                }
            }
    return true;
}

} // namespace

// qsort comparator for floats that compares instead of subtracting. An unordered pair, such as one
// involving NaN, compares equal.
int compareFloats(const void *a, const void *b)
{
    const float x = *static_cast<const float *>(a);
    const float y = *static_cast<const float *>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

int ModelClass::isoColors(float min, float max, const float *values, int count,
                          HeapArray<float> &colours)
{
    // Four floats (RGBA) per value; a negative count gives an empty array. The result is 1 only
    // when memory ran out.
    if (!colours.allocate(size_t(count > 0 ? count : 0) * 4))
        return 1;
    const float range = std::fabs(max - min);
    for (int v = 0; v < count; ++v) {
        // A function of a single value has no scale: its surfaces take the lowest colour.
        const float hue = range > 0 ? (1 - (values[v] - min) / range) * 240 : 240;
        float *c = colours.data() + 4 * v;
        hsvToRgb(hue, 1, 1, c[0], c[1], c[2]);
        c[3] = 1;
    }
    return 0;
}

int ModelClass::triangulateIsoCells(int function, float value, const HeapArray<int> &marks,
                                    const GridClass *grid, MeshClass *mesh)
{
    const int slabs = std::max(grid->I - 1, 0);
    std::vector<BuilderOutput> parts(size_t(BuilderChunks::countFor(slabs, marks.size())));
    // Each chunk writes only its own BuilderOutput, so the chunks share no output while they run,
    // and their parts are appended to the mesh afterwards.
    const bool built = BuilderChunks::run(int(parts.size()), slabs, [&](int chunk, int from, int to) {
        return isoCellsOfSlabs(function, value, marks, *grid, from, to, parts[size_t(chunk)]);
    });
    if (!built)
        return 1;
    // appendTo runs only when some chunk produced vertices.
    if (BuilderOutput::vertexTotal(parts) > 0 && !BuilderOutput::appendTo(parts, *mesh, nullptr))
        return 1;
    return 0;
}

int ModelClass::buildIsosurfaces(float *values, int count, ModelClass **result, ModelClass *source,
                                 int listCounter)
{
    *result = nullptr;
    const int function = currentFunction;
    // -1 reports unusable input, unlike 1, which reports running out of memory.
    if (!values || count <= 0 || function < 0 || function >= vertexFunctionNames.size()
        || size_t(function) >= vertFuncMin.size() || size_t(function) >= vertFuncMax.size())
        return -1;
    // Sorts the caller's array in place, so mesh b and colour b follow the values in ascending
    // order.
    std::qsort(values, size_t(count), sizeof(float), compareFloats);
    HeapArray<float> colours;
    if (isoColors(vertFuncMin[function], vertFuncMax[function], values, count, colours) != 0)
        return 1;
    auto built = std::make_unique<ModelClass>();

    for (int b = 0; b < count; ++b) {
        auto mesh = std::make_unique<MeshClass>();
        qDebug();
        for (size_t g = 0; g < grids.size(); ++g) {
            const GridClass *grid = grids[g].get();
            if (function >= grid->CountOfFunctions)
                continue;
            HeapArray<int> marks;
            const bool any = grid->classifyCellsByValue(function, values[b], marks);
            // Null marks mean memory ran out. A grid with marks but no cell at the value skips
            // triangulation.
            if (!marks)
                return 1;
            qDebug() << "isosurf num =" << b << "( func =" << values[b] << "), zone num =" << g;
            if (any && triangulateIsoCells(function, values[b], marks, grid, mesh.get()) != 0)
                return 1;
        }
        // A value that no grid reaches gives no mesh. zoneNumber still keeps the value's index b.
        if (mesh->CountOfVertices == 0)
            continue;
        // Reached only after some grid added vertices, so grids is not empty here.
        copyMeshAttributes(mesh.get(), grids.front().get());
        mesh->name = tr("Iso(") + vertexFunctionNames[function] + tr("=")
            + QString::number(double(values[b]), 'g', 6) + tr(")");
        mesh->zoneNumber = b;
        for (int a = 0; a < 3; ++a) {
            mesh->bboxMin[a] = bboxMin[a];
            mesh->bboxMax[a] = bboxMax[a];
            mesh->centroid[a] = center[a];
            mesh->overrideColor[a] = colours[4 * size_t(b) + a];
        }
        mesh->overrideColor[3] = 1;
        built->meshes.push_back(std::move(mesh));
    }
    // Also -1 when no value cut any grid.
    if (built->meshes.empty())
        return -1;

    built->fileName = tr("Isosurface ") + source->fileName;
    if (initResultModel(built.get(), source, listCounter, 6) != 0)
        return 1;
    built->name = tr("Isosurface ") + source->name;
    built->isIsosurfaceModel = true;
    built->functionLocation = 0;
    built->setViewFaces(1);
    *result = built.release();
    return 0;
}
