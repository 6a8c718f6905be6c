/*
 * Cuts each grid of the model by a plane and gathers what lies on the negative side into a new
 * model. setSmoothIntersection classifies each grid's cells by the plane. cutGrid then splits the
 * grid's slabs of i into chunks, and each chunk is walked by its own SmoothCut writing into its
 * own BuilderOutput; the outputs are merged into one mesh afterwards. Cells with a positive mark
 * give their outer faces whole, and cells with a zero mark are split into 24 tetrahedra. Those
 * tetrahedra give section polygons and, on the outer layer, kept face pieces, with every vertex
 * function interpolated.
 */
#include "model/builderoutput.h"
#include "model/modelclass.h"
#include "model/tetracut.h"

#include <QDebug>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The faces a kept cell shows when it borders the outside of the kept region: the axis and
// end (0 low, 1 high) of each face and its corner offsets (a, b, c).
struct SkinFace {
    // Index of the axis among i, j, k that the face is normal to.
    int axis;
    int high;
    int corners[4][3];
};
// The offsets of each face are added to the cell's i, j, k to get its four grid vertices, in the
// order the quad is emitted.
const SkinFace SKIN_FACES[6] = {
    {0, 0, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
    {1, 0, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {2, 0, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
    {0, 1, {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}},
    {1, 1, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
    {2, 1, {{0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}},
};
// Polygon order for points that already go round in turn.
const int IDENTITY[4] = {0, 1, 2, 3};

// The exact cut of one grid by a plane, kept side negative: the section polygons of the
// cut cells and, unless only the plane is wanted, the outer skin of the kept part, collected
// into `out` for the slabs of cells walked.
class SmoothCut
{
public:
    // A record is stride = 3 + n floats: x, y, z, then the n vertex function values.
    SmoothCut(const GridClass &grid, const HeapArray<int> &marks, const double point[3],
              const double normal[3], int n, int m, bool onlyPlane, BuilderOutput &out)
        : grid(grid), marks(marks), P(point), N(normal), n(n), m(m), stride(3 + n),
          onlyPlane(onlyPlane), out(out)
    {
        for (int a = 0; a < 3; ++a)
            Nf[a] = float(normal[a]);
        // A float copy of the plane, Nf·x + Df = 0 with Df = -N·P, used only to find crossing
        // parameters in emitPieces.
        Df = -(Nf[0] * float(point[0]) + Nf[1] * float(point[1]) + Nf[2] * float(point[2]));
    }

    // The cells i = from .. to - 1 in the order of i, j, k; false when memory ran out.
    bool walk(int from, int to);

private:
    int markAt(int i, int j, int k) const { return marks[size_t(grid.cellIndex(i, j, k))]; }
    bool emitSkin(const int ijk[3]);
    bool cutCell(const int ijk[3]);
    bool cutTetrahedron(const float *const p[4], const int side[4], bool outerLayer);
    bool emitPieces(const float *const p[4], const int pairs[4][2], int count, float &t);
    // Side of the plane of a record's point, as its tetrahedra take it.
    int sideOf(const float *r) const
    {
        return TetraCut::sideOf(
            float((r[0] - P[0]) * N[0] + (r[1] - P[1]) * N[1] + (r[2] - P[2]) * N[2]));
    }
    // The same signed distance as sideOf, computed in double on the grid's own vertex coordinates.
    double planeValue(int v) const
    {
        const double *x = grid.vertices.data() + 3 * size_t(v);
        return (x[0] - P[0]) * N[0] + (x[1] - P[1]) * N[1] + (x[2] - P[2]) * N[2];
    }

    const GridClass &grid;
    const HeapArray<int> &marks;
    const double *P;
    const double *N;
    float Nf[3];
    float Df;
    int n, m;
    size_t stride;
    bool onlyPlane;
    BuilderOutput &out;
    HeapArray<double> cellValues;
    HeapArray<float> centre, faceCentres, corner, section; // records of `stride` floats
};

bool SmoothCut::walk(int from, int to)
{
    // The scratch buffers are sized once per walk and reused by every cell.
    if (!out.start(n, m, {CELL_TRIANGLE, CELL_QUAD}, 1000, 1000, 1000)
        || !cellValues.allocate(size_t(m)) || !centre.allocate(stride)
        || !faceCentres.allocate(6 * stride) || !corner.allocate(4 * stride)
        || !section.allocate(4 * stride))
        return false;
    HeapArray<int> slab;
    if (!slabMarks(grid, marks, from, to, slab))
        return false;
    // The slab marks come in the same i, j, k order as these loops, and next moves on once per
    // cell, so the loop order must not change.
    const int *next = slab.data();
    for (int i = from; i < to; ++i)
        for (int j = 0; j + 1 < grid.J; ++j)
            for (int k = 0; k + 1 < grid.K; ++k) {
                const int ijk[3] = {i, j, k};
                const int mark = *next++;
                // Cells with a negative mark give nothing; with onlyPlane, cells with a positive
                // mark give nothing either, since they have no section.
                if (mark < 0 || (mark > 0 && onlyPlane))
                    continue;
                const int cell = grid.cellIndex(i, j, k);
                // Every polygon of this cell carries these cell function values.
                for (int f = 0; f < m; ++f)
                    cellValues[f] = grid.cellFuncs[f][cell];
                if (!(mark > 0 ? emitSkin(ijk) : cutCell(ijk)))
                    return false;
            }
    return true;
}

// The smooth cut of one grid as a new mesh of the result; false when memory ran out.
bool cutGrid(const GridClass &grid, const HeapArray<int> &marks, const double point[3],
             const double normal[3], int n, int m, bool onlyPlane, ModelClass &result)
{
    const int slabs = std::max(grid.I - 1, 0);
    std::vector<BuilderOutput> parts(size_t(BuilderChunks::countFor(slabs, marks.size())));
    // Each chunk has its own SmoothCut, so no scratch buffer is shared between threads.
    const bool built = BuilderChunks::run(int(parts.size()), slabs, [&](int chunk, int from, int to) {
        return SmoothCut(grid, marks, point, normal, n, m, onlyPlane, parts[size_t(chunk)])
            .walk(from, to);
    });
    qDebug() << "cicle finished";
    // The parts are merged only when every chunk succeeded.
    return built && BuilderOutput::addMeshTo(parts, result, grid);
}

bool SmoothCut::emitSkin(const int ijk[3])
{
    const int dims[3] = {grid.I, grid.J, grid.K};
    for (const SkinFace &face : SKIN_FACES) {
        int next[3] = {ijk[0], ijk[1], ijk[2]};
        next[face.axis] += face.high ? 1 : -1;
        // Cells run from 0 to dims - 2 on each axis; the border test comes first, so markAt is
        // never asked for a cell outside the grid.
        const bool border = face.high ? ijk[face.axis] == dims[face.axis] - 2 : ijk[face.axis] == 0;
        // A face shared with another positively marked cell lies inside the kept part and is not
        // shown.
        if (!border && markAt(next[0], next[1], next[2]) > 0)
            continue;
        const float *records[4];
        for (int c = 0; c < 4; ++c) {
            const int *o = face.corners[c];
            gridVertexRecord(grid, grid.vertexIndex(ijk[0] + o[0], ijk[1] + o[1], ijk[2] + o[2]),
                             n, corner.data() + c * stride);
            records[c] = corner.data() + c * stride;
        }
        if (!out.addPolygon(records, IDENTITY, 4, cellValues.data()))
            return false;
    }
    return true;
}

bool SmoothCut::cutCell(const int ijk[3])
{
    int corners[24];
    grid.getCellFaces(ijk[0], ijk[1], ijk[2], corners, centre.data(), faceCentres.data(), n);
    // The outer layer is any cell touching the grid's boundary on some axis.
    const bool outerLayer = ijk[0] == 0 || ijk[1] == 0 || ijk[2] == 0 || ijk[0] == grid.I - 2
        || ijk[1] == grid.J - 2 || ijk[2] == grid.K - 2;
    const int centreSide = sideOf(centre.data());
    for (int f = 0; f < 6; ++f) {
        const int *ids = corners + 4 * f;
        const float *records[4];
        int sides[4];
        for (int c = 0; c < 4; ++c) {
            gridVertexRecord(grid, ids[c], n, corner.data() + c * stride);
            records[c] = corner.data() + c * stride;
            sides[c] = sideOf(records[c]);
        }
        // When all four corners lie exactly on the plane, the face goes out whole as a quad
        // instead of being split.
        if (planeValue(ids[0]) == 0 && planeValue(ids[1]) == 0 && planeValue(ids[2]) == 0
            && planeValue(ids[3]) == 0) {
            if (!out.addPolygon(records, IDENTITY, 4, cellValues.data()))
                return false;
            continue;
        }
        const float *faceCentre = faceCentres.data() + f * stride;
        const int faceSide = sideOf(faceCentre);
        // Each face edge, the face centre and the cell centre make one tetrahedron, four per face
        // and 24 per cell.
        for (int e = 0; e < 4; ++e) {
            const float *p[4] = {records[e], records[(e + 1) % 4], faceCentre, centre.data()};
            const int side[4] = {sides[e], sides[(e + 1) % 4], faceSide, centreSide};
            if (!cutTetrahedron(p, side, outerLayer))
                return false;
        }
    }
    return true;
}

bool SmoothCut::cutTetrahedron(const float *const p[4], const int side[4], bool outerLayer)
{
    int positive = 0, negative = 0;
    for (int q = 0; q < 4; ++q) {
        positive += side[q] > 0;
        negative += side[q] < 0;
    }
    // With no negative corner, no part of the tetrahedron is kept.
    if (negative == 0)
        return true;
    int pairs[4][2];
    float t = 0;
    if (!emitPieces(p, pairs, TetraCut::sectionPairs(side, pairs), t))
        return false;
    // The kept pieces of face triangles are added only for cells of the outer layer, and never
    // when only the plane is wanted.
    if (onlyPlane || !outerLayer)
        return true;
    // The kept part of the face triangle 0, 1, 2, which is all of it when nothing is positive.
    if (positive > 0 && side[0] >= 0 && side[1] >= 0 && side[2] >= 0)
        return true;
    return emitPieces(p, pairs, TetraCut::keptFacePairs(side, pairs), t);
}

// Interpolates the points of the pairs and appends their polygon; t is the last crossing
// parameter, kept when an edge gives none.
bool SmoothCut::emitPieces(const float *const p[4], const int pairs[4][2], int count, float &t)
{
    // Fewer than three points make no polygon.
    if (count < 3)
        return true;
    const float *records[4];
    float xyz[4][3];
    for (int q = 0; q < count; ++q) {
        const float *a = p[pairs[q][0]];
        const float *b = p[pairs[q][1]];
        float *r = section.data() + q * stride;
        // A pair naming one point twice is a corner that is kept as it is.
        if (a == b) {
            for (size_t v = 0; v < stride; ++v)
                r[v] = a[v];
        } else {
            const float nd = Nf[0] * (b[0] - a[0]) + Nf[1] * (b[1] - a[1]) + Nf[2] * (b[2] - a[2]);
            // Example: a plane value of -1 at a and 3 at b gives t = 0.25. An edge parallel to the
            // plane leaves t as it was.
            if (nd != 0)
                t = -(Df + Nf[0] * a[0] + Nf[1] * a[1] + Nf[2] * a[2]) / nd;
            // Coordinates and functions alike are interpolated linearly.
            for (size_t v = 0; v < stride; ++v)
                r[v] = a[v] + t * (b[v] - a[v]);
        }
        records[q] = r;
        for (int c = 0; c < 3; ++c)
            xyz[q][c] = r[c];
    }
    int order[4];
    // The order is chosen from the xyz positions alone.
    TetraCut::orderPolygon(count, pairs, xyz, order);
    return out.addPolygon(records, order, count, cellValues.data());
}

} // namespace

int ModelClass::setSmoothIntersection(const double point[3], const double normal[3],
                                      ModelClass **result, ModelClass *source, int listCounter,
                                      bool onlyIntersectPlane)
{
    qDebug() << "--setCubesIntersection";
    *result = nullptr;
    // -1 means nothing could be cut, and 1 means a failure; *result stays null in both cases.
    if (isZeroVector(normal))
        return -1;
    const int n = vertexFunctionNames.size();
    const int m = cellFunctionNames.size();
    auto built = std::make_unique<ModelClass>();
    for (auto &grid : grids) {
        HeapArray<int> marks;
        // The final false argument is passed through unchanged; marks receives one value per cell.
        const bool any = grid->classifyCellsByPlane(point, normal, marks, false);
        if (!marks)
            return 1;
        // Grids with nothing to cut are skipped.
        if (any && !cutGrid(*grid, marks, point, normal, n, m, onlyIntersectPlane, *built))
            return 1;
    }
    if (built->meshes.empty())
        return -1;
    // The new model stays owned by the unique_ptr until every step has succeeded.
    if (initResultModel(built.get(), source, listCounter, source->facesMode) != 0)
        return 1;
    built->name = QStringLiteral("Sm. intersect ") + source->name;
    qDebug() << "end";
    *result = built.release();
    return 0;
}
