// Render data of unstructured blocks: the visible faces of the shown cells, the triangle,
// edge-line and point arrays drawn from them, the faces of the selection and the drawing of
// one picked cell.

#include "model/meshclass.h"
#include "model/parallelwork.h"
#include "model/sharedfaces.h"
#include "model/volumefaces.h"
#include "model/utils.h"
#include "view/render/renderbuild.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace RenderBuild;

namespace {

const VolumeShape *volumeShape(int type)
{
    for (const VolumeShape &shape : volumeShapes)
        if (shape.type == type)
            return &shape;
    return nullptr;
}

// The array of one cell type in a per-type table, null when the table or the array is absent.
template <class T>
const T *typeArray(const HeapTable<T> &table, int type)
{
    if (!table || type < 0 || static_cast<size_t>(type) >= table.size() || !table[type])
        return nullptr;
    return table[type].data();
}

// Which cells of one type a face table is built from.
class CellsShown
{
public:
    CellsShown(const MeshClass &mesh, const QList<int> &materials)
        : mesh(mesh), wanted(materials.begin(), materials.end())
    {
        std::sort(wanted.begin(), wanted.end());
    }
    void setType(int type)
    {
        shown = mesh.typeShown[type];
        filter = typeArray(mesh.cellFilter, type);
        material = wanted.empty() ? nullptr : typeArray(mesh.cellMaterials, type);
    }
    bool operator()(int cell) const
    {
        return shown && (!filter || filter[cell])
            && (!material || std::binary_search(wanted.begin(), wanted.end(), material[cell]));
    }

private:
    const MeshClass &mesh;
    std::vector<int> wanted;
    bool shown = false;
    const unsigned char *filter = nullptr;
    const int *material = nullptr;
};

class CellsSelected
{
public:
    explicit CellsSelected(const MeshClass &mesh) : mesh(mesh) {}
    void setType(int type) { selected = typeArray(mesh.cellSelected, type); }
    bool operator()(int cell) const { return selected && selected[cell]; }

private:
    const MeshClass &mesh;
    const unsigned char *selected = nullptr;
};

// Rebuilds a face table (`lists`/`counts`, indexed by the number of corners) from the cells
// that `take` accepts: the faces of the volume cells, merged where cells share them, then
// every accepted polygon cell of codes firstCode..99 as it is. With WithCell a record is the
// corners followed by the material, the cell type and the cell index; otherwise the corners.
// The counts are stored only when the whole table is built.
template <bool WithCell, class Take>
void buildFaceTable(const MeshClass &mesh, Take take, bool keepShared, int firstCode,
                    HeapArray<int> *lists, int *counts)
{
    constexpr int extra = WithCell ? 3 : 0;
    constexpr int triangleWidth = 3 + extra, quadWidth = 4 + extra;
    // Stretches of volume cells with the first triangle and quadrilateral of their faces.
    struct Chunk {
        const VolumeShape *shape;
        int first, end;
        long long triangle, quad;
    };
    constexpr int CELLS_PER_CHUNK = 1 << 14;
    std::vector<Chunk> chunks;
    long long triangles = 0, quads = 0;
    for (const VolumeShape &shape : volumeShapes) {
        take.setType(shape.type);
        const int count = mesh.cellCount[shape.type];
        for (int first = 0, end = 0; first < count; first = end) {
            end = count - first > CELLS_PER_CHUNK ? first + CELLS_PER_CHUNK : count;
            long long cells = 0;
            for (int c = first; c < end; ++c)
                cells += take(c);
            chunks.push_back({&shape, first, end, triangles, quads});
            triangles += cells * shape.triangleCount;
            quads += cells * shape.quadCount;
        }
    }

    // Writes one record; `materials` is the cell type's material array, if any.
    const auto finish = [&](int *out, const int *corners, int n, int type, int cell,
                            const int *materials) {
        for (int i = 0; i < n; ++i)
            out[i] = corners[i];
        if (WithCell) {
            out[n] = materials ? materials[cell] : 0;
            out[n + 1] = type;
            out[n + 2] = cell;
        }
        return out + n + extra;
    };

    // The faces of the volume cells, before merging.
    HeapArray<int> volumeTriangles, volumeQuads;
    allocateOrThrow(volumeTriangles, size_t(checkedCount(triangles)) * triangleWidth);
    allocateOrThrow(volumeQuads, size_t(checkedCount(quads)) * quadWidth);
    // The chunks are written on threads of their own, each where the serial order puts it.
    runEach(threadsFor(chunks.size(), 2), chunks.size(), [&](size_t n) {
        const Chunk &chunk = chunks[n];
        const VolumeShape &shape = *chunk.shape;
        const int *cv = typeArray(mesh.cellVertices, shape.type);
        const int *materials = typeArray(mesh.cellMaterials, shape.type);
        const int nodes = nodesOf(shape.type);
        int *tri = volumeTriangles.data() + size_t(chunk.triangle) * triangleWidth;
        int *quad = volumeQuads.data() + size_t(chunk.quad) * quadWidth;
        Take mine = take;
        mine.setType(shape.type);
        for (int c = chunk.first; c < chunk.end; ++c) {
            if (!mine(c))
                continue;
            const int *cell = cv + size_t(c) * nodes;
            for (int f = 0; f < shape.triangleCount; ++f) {
                const int *t = shape.triangles[f];
                const int corners[3] = {cell[t[0]], cell[t[1]], cell[t[2]]};
                tri = finish(tri, corners, 3, shape.type, c, materials);
            }
            for (int f = 0; f < shape.quadCount; ++f) {
                const int *q = shape.quads[f];
                const int corners[4] = {cell[q[0]], cell[q[1]], cell[q[2]], cell[q[3]]};
                quad = finish(quad, corners, 4, shape.type, c, materials);
            }
        }
    });
    HeapArray<int> keptTriangles, keptQuads;
    long long total[FACE_TABLE_SIZE] = {};
    total[3] = mergeSharedFaces<3, triangleWidth>(volumeTriangles.data(), int(triangles),
                                                  mesh.CountOfVertices, keepShared,
                                                  keptTriangles);
    total[4] = mergeSharedFaces<4, quadWidth>(volumeQuads.data(), int(quads),
                                              mesh.CountOfVertices, keepShared, keptQuads);
    const long long merged[2] = {total[3], total[4]};
    // The polygon cells are counted and then written in chunks on threads of their own; a
    // chunk's records start where the accepted cells of the chunks before it end.
    std::vector<long long> starts[FACE_TABLE_SIZE];
    for (int n = firstCode; n < FACE_TABLE_SIZE; ++n) {
        const int count = mesh.cellCount[n];
        if (count <= 0)
            continue;
        const size_t parts = (size_t(count) + CELLS_PER_CHUNK - 1) / CELLS_PER_CHUNK;
        std::vector<long long> &start = starts[n];
        start.assign(parts + 1, 0);
        runEach(threadsFor(parts, 2), parts, [&](size_t part) {
            Take mine = take;
            mine.setType(n);
            const int first = int(part * CELLS_PER_CHUNK);
            const int end = std::min(count, first + CELLS_PER_CHUNK);
            long long accepted = 0;
            for (int c = first; c < end; ++c)
                accepted += mine(c);
            start[part + 1] = accepted;
        });
        for (size_t part = 0; part < parts; ++part)
            start[part + 1] += start[part];
        total[n] += start[parts];
    }

    for (int n = 1; n < FACE_TABLE_SIZE; ++n) {
        if (total[n] == 0)
            continue;
        const int width = n + extra;
        allocateOrThrow(lists[n], size_t(checkedCount(total[n])) * width);
        int *out = lists[n].data();
        if (n == 3 || n == 4) {
            const int *records = n == 3 ? volumeTriangles.data() : volumeQuads.data();
            const HeapArray<int> &kept = n == 3 ? keptTriangles : keptQuads;
            for (long long i = 0; i < merged[n - 3]; ++i, out += width) {
                const int *r = records + size_t(kept[size_t(i)]) * width;
                std::copy(r, r + width, out);
            }
        }
        const std::vector<long long> &start = starts[n];
        if (start.empty())
            continue;
        const int *cv = typeArray(mesh.cellVertices, n);
        const int *materials = typeArray(mesh.cellMaterials, n);
        const int count = mesh.cellCount[n];
        const size_t parts = start.size() - 1;
        runEach(threadsFor(parts, 2), parts, [&](size_t part) {
            Take mine = take;
            mine.setType(n);
            int *at = out + size_t(start[part]) * width;
            const int first = int(part * CELLS_PER_CHUNK);
            const int end = std::min(count, first + CELLS_PER_CHUNK);
            for (int c = first; c < end; ++c)
                if (mine(c))
                    at = finish(at, cv + size_t(c) * n, n, n, c, materials);
        });
    }
    for (int n = 1; n < FACE_TABLE_SIZE; ++n)
        counts[n] = int(total[n]);
}

void clearFaceTable(HeapArray<int> *lists, int *counts)
{
    for (int n = 1; n < FACE_TABLE_SIZE; ++n) {
        lists[n].clear();
        counts[n] = 0;
    }
}

// Number of fan triangles of the faces of 3..99 corners in a face table.
long long fanTriangleCount(const int *counts)
{
    long long t = 0;
    for (int n = 3; n < FACE_TABLE_SIZE; ++n)
        t += static_cast<long long>(counts[n]) * (n - 2);
    return t;
}

// Calls f(record, n, c0, c1, c2) for every triangle (c0, ci, ci+1) fanned from the first
// corner of each face of 3..99 corners; records are n corners and `extra` more ints.
template <class F>
void forEachFanTriangle(const HeapArray<int> *lists, const int *counts, int extra, F &&f)
{
    for (int n = 3; n < FACE_TABLE_SIZE; ++n) {
        const int *r = lists[n].data();
        for (int face = 0; face < counts[n]; ++face, r += n + extra)
            for (int q = 1; q + 1 < n; ++q)
                f(r, n, r[0], r[q], r[q + 1]);
    }
}

// Where triangle `triangle` of the fan order of a face table lies: the table of n corners,
// the face in it and the fan step q of its triangle (c0, cq, cq+1).
struct FanPosition {
    int n;
    int face;
    int q;
};

FanPosition fanPosition(const int *counts, long long triangle)
{
    for (int n = 3; n < FACE_TABLE_SIZE; ++n) {
        const long long here = static_cast<long long>(counts[n]) * (n - 2);
        if (triangle < here)
            return {n, int(triangle / (n - 2)), 1 + int(triangle % (n - 2))};
        triangle -= here;
    }
    return {FACE_TABLE_SIZE, 0, 1};
}

// As forEachFanTriangle, for the `count` triangles from position `at` on.
template <class F>
void forFanTriangles(const HeapArray<int> *lists, const int *counts, int extra, FanPosition at,
                     long long count, F &&f)
{
    for (int n = at.n; n < FACE_TABLE_SIZE && count > 0; ++n, at.face = 0) {
        const int *r = lists[n].data() + size_t(at.face) * size_t(n + extra);
        for (int face = at.face; face < counts[n] && count > 0; ++face, r += n + extra, at.q = 1)
            for (int q = at.q; q + 1 < n && count > 0; ++q, --count)
                f(r, n, r[0], r[q], r[q + 1]);
    }
}

} // namespace

int MeshClass::buildVisibleFaces(const QList<int> &materials)
{
    clearFaceTable(faceList, faceCount);
    const int code = catchErrors("buildVisibleFaces", [&] {
        buildFaceTable<true>(*this, CellsShown(*this, materials), showInnerEdges, 3, faceList,
                             faceCount);
        return NO_ERROR;
    });
    if (code != NO_ERROR) {
        clearFaceTable(faceList, faceCount);
        return code;
    }
    return buildSelectedFaces();
}

int MeshClass::buildSelectedFaces()
{
    clearFaceTable(selFaceList, selFaceCount);
    if (!cellSelected)
        return NO_ERROR;
    const int code = catchErrors("buildSelectedFaces", [&] {
        buildFaceTable<false>(*this, CellsSelected(*this), true, 1, selFaceList, selFaceCount);
        return NO_ERROR;
    });
    if (code != NO_ERROR)
        clearFaceTable(selFaceList, selFaceCount);
    return code;
}

int MeshClass::buildFaceBuffers(int function, float fmin, float fmax, bool smooth,
                                int functionKind)
{
    const auto clearTriangles = [this] { clearTriangleArrays(); };
    const auto buildTriangles = [&] {
        clearTriangles();
        const long long triangles = fanTriangleCount(faceCount);
        if (triangles == 0)
            return;
        const int count = checkedCount(3 * triangles);
        const bool byMaterial = cellMaterials && facesMode == 4;
        // A function that the block does not hold colours nothing.
        const double *vertexValues = functionKind == 1 && function >= 0
                && function < CountOfFunctions && vertFuncs && size_t(function) < vertFuncs.size()
            ? vertFuncs[function].data() : nullptr;
        const bool byCellFunction = functionKind == 2 && function >= 0 && function < countOfCF
            && cellFuncs;
        const bool byFunction = facesMode == 5 && (vertexValues || byCellFunction);
        const float span = fmax - fmin <= 1e-8f ? 1.0f : fmax - fmin;

        if (byMaterial)
            allocateOrThrow(vertexColors, size_t(count) * 4);
        if (byFunction)
            allocateOrThrow(texCoords, size_t(count));

        unsigned char *pc = vertexColors.data();
        float *pt = texCoords.data();
        int lastMaterial = 0;
        unsigned char rgba[4] = {0, 0, 0, 0};
        bool haveColor = false;
        // Faces neither coloured nor textured have nothing to walk them for.
        const auto walk = [&](auto &&f) {
            if (byMaterial || byFunction)
                forEachFanTriangle(faceList, faceCount, 3, f);
        };
        walk([&](const int *r, int n, int c0, int c1, int c2) {
            const int material = r[n], type = r[n + 1], cell = r[n + 2];
            if (byMaterial) {
                if (!haveColor || material != lastMaterial) {
                    indexColor(material + 1, float(opacity), rgba);
                    lastMaterial = material;
                    haveColor = true;
                }
                for (int i = 0; i < 3; ++i, pc += 4)
                    std::copy(rgba, rgba + 4, pc);
            }
            if (vertexValues && byFunction) {
                for (int c : {c0, c1, c2})
                    *pt++ = float((vertexValues[c] - fmin) / span);
            } else if (byFunction) {
                const double *values = typeArray(cellFuncs, type);
                const float t = values
                    ? float((values[size_t(cell) * countOfCF + function] - fmin) / span) : 0.0f;
                for (int i = 0; i < 3; ++i)
                    *pt++ = t;
            }
        });
        triangleVertexCount = count;
        smoothNormals = smooth;
        if (pickTableWanted)
            fillPickTable();
    };

    // A step that fails leaves its own buffers empty.
    auto buildOrClear = [](auto build, auto clear) {
        try {
            build();
        } catch (...) {
            clear();
            throw;
        }
    };
    const int code = catchErrors("buildFaceBuffers", [&] {
        buildOrClear(buildTriangles, clearTriangles);
        return NO_ERROR;
    });
    // Edge lines and view points wait until something draws or picks them; after a failure
    // there is nothing to build them from.
    clearEdgeLines();
    clearViewPoints();
    edgeLinesDeferred = viewPointsDeferred = code == NO_ERROR;
    return code != NO_ERROR ? code : buildDeferredRenderData();
}

namespace {

// Writes the normals of one triangle's three corners (x, y, z floats at `corners`): the
// triangle's own, or with `sums` the normalised sums of its vertices c0, c1 and c2.
float *putCornerNormals(float *out, const float *corners, const float *sums, int c0, int c1,
                        int c2)
{
    if (sums) {
        for (int c : {c0, c1, c2})
            out = std::copy(sums + 3 * size_t(c), sums + 3 * size_t(c) + 3, out);
        return out;
    }
    float normal[3];
    triangleNormal(corners, corners + 3, corners + 6, normal);
    for (int i = 0; i < 3; ++i)
        out = std::copy(normal, normal + 3, out);
    return out;
}

} // namespace

// One normal per triangle corner: the triangle's own, or with smoothNormals the normalised
// sum of the normals of the triangles around the corner's vertex.
void MeshClass::fillTriangleNormals()
{
    allocateOrThrow(triangleNormals, size_t(triangleVertexCount) * 3);
    const float *pv = triangleVertices.data();
    float *pn = triangleNormals.data();
    // Smoothing walks the faces the triangles were fanned from; faces changed since then
    // leave the normals flat.
    if (smoothNormals && fansTriangles()) {
        HeapArray<float> sums;
        vertexNormalSums(sums);
        forEachFanTriangle(faceList, faceCount, 3, [&](const int *, int, int c0, int c1, int c2) {
            pn = putCornerNormals(pn, pv, sums.data(), c0, c1, c2);
            pv += 9;
        });
        return;
    }
    for (int t = 0; t < triangleVertexCount / 3; ++t, pv += 9)
        pn = putCornerNormals(pn, pv, nullptr, 0, 0, 0);
}

void MeshClass::vertexNormalSums(HeapArray<float> &sums) const
{
    allocateOrThrow(sums, size_t(CountOfVertices) * 3);
    const double *xyz = vertices.data();
    forEachFanTriangle(faceList, faceCount, 3, [&](const int *, int, int c0, int c1, int c2) {
        float corners[9], normal[3];
        putPoint(putPoint(putPoint(corners, xyz, c0), xyz, c1), xyz, c2);
        triangleNormal(corners, corners + 3, corners + 6, normal);
        for (int c : {c0, c1, c2})
            for (int a = 0; a < 3; ++a)
                sums[3 * size_t(c) + a] += normal[a];
    });
    for (int v = 0; v < CountOfVertices; ++v)
        vec3Normalize(sums.data() + 3 * size_t(v));
}

void MeshClass::clearTriangleArrays()
{
    triangleVertexCount = 0;
    triangleVertices.clear();
    triangleNormals.clear();
    vertexColors.clear();
    texCoords.clear();
    pickTable.clear();
}

void MeshClass::clearEdgeLines()
{
    edgeLinePointCount = 0;
    edgeLinePoints.clear();
}

void MeshClass::clearViewPoints()
{
    viewPointCount = 0;
    viewPoints.clear();
    viewPointIds.clear();
}

int MeshClass::buildDeferredRenderData()
{
    // Triangles that cannot be fanned from the faces are drawn from their arrays, normals
    // made for them when missing.
    const int normals = fansTriangles() ? NO_ERROR : restoreTriangleNormals();
    const int edges = edgesMode != 0 ? buildEdgeLines() : NO_ERROR;
    const int points = showPoints ? buildViewPoints() : NO_ERROR;
    return normals != NO_ERROR ? normals : edges != NO_ERROR ? edges : points;
}

void MeshClass::releaseCompiledRenderData()
{
    // The triangles can be fanned again from the faces only while those are the ones they
    // came from.
    if (fansTriangles()) {
        triangleNormals.clear();
        triangleVertices.clear();
    }
}

bool MeshClass::fansTriangles() const
{
    return triangleVertexCount > 0 && vertices
        && 3 * fanTriangleCount(faceCount) == triangleVertexCount;
}

int MeshClass::triangleBatchSize = 1 << 16;

namespace {

// Runs walk(from, to, triangles) for the parts of MeshClass::fanPartTriangles triangles of
// the `count` fan triangles from triangle `first` on, which several threads take in turn:
// `from` and `to` count from `first`, and triangles(f) calls f as forEachFanTriangle does
// for the part's triangles.
template <class Walk>
void inFanParts(const MeshClass &mesh, long long first, long long count, const Walk &walk)
{
    const long long part = std::max(MeshClass::fanPartTriangles, 1);
    const int parts = int((count + part - 1) / part);
    runParts(parts, workerThreads(), [&](int p) {
        const long long from = p * part, to = std::min(count, from + part);
        const FanPosition at = fanPosition(mesh.faceCount, first + from);
        walk(from, to, [&](auto &&f) {
            forFanTriangles(mesh.faceList, mesh.faceCount, 3, at, to - from, f);
        });
    });
}

// Writes the corners and normals of the `count` fan triangles from triangle `first` on to
// `corners` and `normals` (or the corners alone when it is null), in parts; `smooth` holds
// the normalised normal sums of the vertices, or is null for flat normals.
void fanInParts(const MeshClass &mesh, long long first, long long count, float *corners,
                float *normals, const float *smooth)
{
    const double *xyz = mesh.vertices.data();
    inFanParts(mesh, first, count, [&](long long from, long long, const auto &triangles) {
        float *pv = corners + 9 * from;
        float *pn = normals ? normals + 9 * from : nullptr;
        triangles([&](const int *, int, int c0, int c1, int c2) {
            putPoint(putPoint(putPoint(pv, xyz, c0), xyz, c1), xyz, c2);
            if (pn)
                pn = putCornerNormals(pn, pv, smooth, c0, c1, c2);
            pv += 9;
        });
    });
}

} // namespace

int MeshClass::fanPartTriangles = 1 << 12;

int MeshClass::fanTriangleBatches(const TriangleBatch &draw)
{
    if (!fansTriangles())
        return NO_ERROR;
    const int code = catchErrors("fanTriangleBatches", [&] {
        HeapArray<float> sums, corners, normals; // sums stay null without smoothing
        if (smoothNormals)
            vertexNormalSums(sums);
        const long long batch = std::max(triangleBatchSize, 1);
        allocateOrThrow(corners, size_t(batch) * 9);
        allocateOrThrow(normals, size_t(batch) * 9);
        const long long total = fanTriangleCount(faceCount);
        for (long long first = 0; first < total; first += batch) {
            const long long count = std::min(batch, total - first);
            fanInParts(*this, first, count, corners.data(), normals.data(), sums.data());
            draw(corners.data(), normals.data(), int(3 * first), int(3 * count));
        }
        return NO_ERROR;
    });
    // Without memory for a batch no triangle is left, rather than a count nothing draws.
    if (code != NO_ERROR)
        clearTriangleArrays();
    return code;
}

int MeshClass::fanTrianglesInto(float *corners, float *normals)
{
    if (!fansTriangles())
        return NO_ERROR;
    const int code = catchErrors("fanTrianglesInto", [&] {
        HeapArray<float> sums;
        if (smoothNormals)
            vertexNormalSums(sums);
        fanInParts(*this, 0, fanTriangleCount(faceCount), corners, normals, sums.data());
        return NO_ERROR;
    });
    if (code != NO_ERROR)
        clearTriangleArrays();
    return code;
}

int MeshClass::buildPickTable()
{
    pickTableWanted = true;
    if (pickTable || !fansTriangles())
        return NO_ERROR;
    return catchErrors("buildPickTable", [this] {
        fillPickTable();
        return NO_ERROR;
    });
}

// One pair (cell type, cell index) per fan triangle, in the order the triangles are drawn.
void MeshClass::fillPickTable()
{
    pickTable.clear();
    allocateOrThrow(pickTable, size_t(triangleVertexCount / 3) * 2);
    inFanParts(*this, 0, triangleVertexCount / 3,
               [&](long long from, long long, const auto &triangles) {
                   int *pick = pickTable.data() + 2 * from;
                   triangles([&](const int *r, int n, int, int, int) {
                       *pick++ = r[n + 1];
                       *pick++ = r[n + 2];
                   });
               });
}

int MeshClass::restoreTriangleNormals()
{
    int code = restoreTriangleVertices();
    if (code == NO_ERROR && triangleVertexCount > 0 && !triangleNormals
        && triangleVertices.size() >= size_t(triangleVertexCount) * 3)
        code = catchErrors("fillTriangleNormals", [this] {
            fillTriangleNormals();
            return NO_ERROR;
        });
    return code;
}

int MeshClass::restoreTriangleVertices()
{
    if (triangleVertices || triangleVertexCount <= 0)
        return NO_ERROR;
    const int code = catchErrors("restoreTriangleVertices", [this] {
        if (3 * fanTriangleCount(faceCount) != triangleVertexCount)
            throw ERROR_NO_MEMORY; // nothing left to make them from
        allocateOrThrow(triangleVertices, size_t(triangleVertexCount) * 3);
        fanInParts(*this, 0, triangleVertexCount / 3, triangleVertices.data(), nullptr, nullptr);
        return NO_ERROR;
    });
    // Without its coordinates no triangle is left.
    if (code != NO_ERROR)
        clearTriangleArrays();
    return code;
}

namespace {

// Calls use(forEachEdge) where forEachEdge(f) calls f(lo, hi) for every distinct side of the
// faces once, in ascending order: the sides are bucketed by their smaller end and each bucket
// is sorted. Throws code 4 without memory.
template <class Use>
void withDistinctEdges(const MeshClass &mesh, Use use)
{
    long long sides = 0;
    for (int n = 3; n < FACE_TABLE_SIZE; ++n)
        sides += static_cast<long long>(mesh.faceCount[n]) * n;
    if (sides == 0) {
        use([](auto &&) {});
        return;
    }
    const int sideCount = checkedCount(sides);
    const int vertexCount = mesh.CountOfVertices;
    HeapArray<int> start, bucket;
    allocateOrThrow(start, size_t(vertexCount) + 1);
    allocateOrThrow(bucket, size_t(sideCount));
    const auto forEachSide = [&mesh](auto &&f) {
        for (int n = 3; n < FACE_TABLE_SIZE; ++n) {
            const int *r = mesh.faceList[n].data();
            for (int face = 0; face < mesh.faceCount[n]; ++face, r += n + 3)
                for (int i = 0; i < n; ++i) {
                    const int a = r[i], b = r[i + 1 < n ? i + 1 : 0];
                    f(std::min(a, b), std::max(a, b));
                }
        }
    };
    forEachSide([&](int lo, int) { ++start[lo]; });
    for (int v = 1; v < vertexCount; ++v)
        start[v] += start[v - 1];
    start[vertexCount] = sideCount;
    forEachSide([&](int lo, int hi) { bucket[--start[lo]] = hi; });
    for (int v = 0; v < vertexCount; ++v)
        std::sort(bucket.data() + start[v], bucket.data() + start[v + 1]);
    use([&](auto &&f) {
        for (int v = 0; v < vertexCount; ++v) {
            const int *b = bucket.data() + start[v], *e = bucket.data() + start[v + 1];
            for (const int *h = b; h < e; ++h)
                if (h == b || *h != h[-1])
                    f(v, *h);
        }
    });
}

// Builds render data that waited for its first use, once: it is cleared, built and, when
// building fails, left cleared. Gives the code.
template <class Clear, class Build>
int buildDeferred(bool &deferred, const char *function, Clear clear, Build build)
{
    if (!deferred)
        return NO_ERROR;
    deferred = false;
    clear();
    const int code = catchErrors(function, [&] {
        build();
        return NO_ERROR;
    });
    if (code != NO_ERROR)
        clear();
    return code;
}

} // namespace

int MeshClass::buildEdgeLines()
{
    const auto clear = [this] { clearEdgeLines(); };
    return buildDeferred(edgeLinesDeferred, "buildEdgeLines", clear, [this] {
        withDistinctEdges(*this, [&](auto forEachEdge) {
            long long edges = 0;
            forEachEdge([&](int, int) { ++edges; });
            if (edges == 0)
                return;
            const int count = checkedCount(2 * edges);
            allocateOrThrow(edgeLinePoints, size_t(count) * 3);
            float *out = edgeLinePoints.data();
            const double *xyz = vertices.data();
            forEachEdge([&](int lo, int hi) { out = putPoint(putPoint(out, xyz, lo), xyz, hi); });
            edgeLinePointCount = count;
        });
    });
}

long long MeshClass::edgeCount() const
{
    if (!edgeLinesDeferred)
        return edgeLinePointCount / 2;
    long long edges = -1;
    catchErrors("edgeCount", [&] {
        withDistinctEdges(*this, [&](auto forEachEdge) {
            edges = 0;
            forEachEdge([&](int, int) { ++edges; });
        });
        return NO_ERROR;
    });
    return edges;
}

// View points: the corners of all faces, each once, in ascending order.
int MeshClass::buildViewPoints()
{
    const auto clear = [this] { clearViewPoints(); };
    return buildDeferred(viewPointsDeferred, "buildViewPoints", clear, [this] {
        if (fanTriangleCount(faceCount) == 0)
            return;
        // The fan triangles' corners are the faces' vertices. Threads may mark one vertex
        // together: the marks are relaxed atomic stores of the same value.
        HeapArray<unsigned char> used;
        allocateOrThrow(used, size_t(CountOfVertices));
        unsigned char *mark = used.data();
        inFanParts(*this, 0, fanTriangleCount(faceCount),
                   [&](long long, long long, const auto &triangles) {
                       triangles([&](const int *, int, int c0, int c1, int c2) {
                           for (int c : {c0, c1, c2})
                               __atomic_store_n(mark + c, 1, __ATOMIC_RELAXED);
                       });
                   });
        // The marked vertices in order, counted and then copied by ranges of at least as
        // many vertices as a part has triangles.
        const int ranges = std::clamp(CountOfVertices / std::max(fanPartTriangles, 1), 1,
                                      workerThreads());
        std::vector<int> before(size_t(ranges) + 1, 0);
        const auto rangeStart = [&](int r) { return int(chunkStart(size_t(CountOfVertices), ranges, r)); };
        runParts(ranges, ranges, [&](int r) {
            before[size_t(r) + 1] = int(std::count(mark + rangeStart(r), mark + rangeStart(r + 1), 1));
        });
        for (int r = 0; r < ranges; ++r)
            before[size_t(r) + 1] += before[size_t(r)];
        const int count = before.back();
        allocateOrThrow(viewPointIds, size_t(count));
        allocateOrThrow(viewPoints, size_t(count) * 3);
        runParts(ranges, ranges, [&](int r) {
            int *id = viewPointIds.data() + before[size_t(r)];
            double *out = viewPoints.data() + 3 * size_t(before[size_t(r)]);
            for (int v = rangeStart(r); v < rangeStart(r + 1); ++v) {
                if (mark[v]) {
                    *id++ = v;
                    out = std::copy_n(vertices.data() + 3 * size_t(v), 3, out);
                }
            }
        });
        viewPointCount = count;
    });
}

bool MeshClass::buildView(const QList<int> &materials, int function, float fmin, float fmax,
                          bool smooth, int functionKind)
{
    const int faces = buildVisibleFaces(materials);
    const int buffers = buildFaceBuffers(function, fmin, fmax, smooth, functionKind);
    return faces != NO_ERROR || buffers != NO_ERROR;
}

int MeshClass::buildSelectedFaceBuffers()
{
    const auto clear = [this] {
        selectedFaceVertexCount = 0;
        selectedFaceVertices.clear();
        selectedFaceNormals.clear();
    };
    clear();
    if (!cellSelected)
        return NO_ERROR;
    const int code = catchErrors("buildSelectedFaceBuffers", [&] {
        const long long triangles = fanTriangleCount(selFaceCount);
        if (triangles == 0)
            return NO_ERROR;
        const int count = checkedCount(3 * triangles);
        allocateOrThrow(selectedFaceVertices, size_t(count) * 3);
        allocateOrThrow(selectedFaceNormals, size_t(count) * 3);
        float *pv = selectedFaceVertices.data();
        float *pn = selectedFaceNormals.data();
        const double *xyz = vertices.data();
        forEachFanTriangle(selFaceList, selFaceCount, 0, [&](const int *, int, int c0, int c1,
                                                             int c2) {
            pv = putPoint(putPoint(putPoint(pv, xyz, c0), xyz, c1), xyz, c2);
            float normal[3];
            triangleNormalD(xyz + 3 * size_t(c0), xyz + 3 * size_t(c1), xyz + 3 * size_t(c2),
                            normal);
            for (int i = 0; i < 3; ++i, pn += 3)
                std::copy(normal, normal + 3, pn);
        });
        selectedFaceVertexCount = count;
        return NO_ERROR;
    });
    if (code != NO_ERROR)
        clear();
    return code;
}

void MeshClass::drawPickedCell(int triangle)
{
    buildPickTable();
    // A pick made before the triangles were last rebuilt may point past them.
    if (triangle < 0 || size_t(triangle) >= pickTable.size() / 2)
        return;
    const int type = pickTable[2 * size_t(triangle)];
    const int cell = pickTable[2 * size_t(triangle) + 1];
    if (type < 0 || type >= CELL_TYPE_COUNT || cell < 0 || cell >= cellCount[type])
        return;
    const int *cv = typeArray(cellVertices, type);
    if (!cv)
        return;
    const int nodes = nodesOf(type);
    const int *corners = cv + size_t(cell) * nodes;

    GLuint indices[3 * (CELL_MAX_POLYGON - 2)];
    int count = 0;
    const auto add = [&](int a, int b, int c) {
        indices[count++] = GLuint(corners[a]);
        indices[count++] = GLuint(corners[b]);
        indices[count++] = GLuint(corners[c]);
    };
    if (const VolumeShape *shape = volumeShape(type)) {
        for (int f = 0; f < shape->triangleCount; ++f)
            add(shape->triangles[f][0], shape->triangles[f][1], shape->triangles[f][2]);
        for (int f = 0; f < shape->quadCount; ++f) {
            const int *q = shape->quads[f];
            add(q[0], q[1], q[2]);
            add(q[0], q[2], q[3]);
        }
    } else {
        for (int q = 1; q + 1 < nodes; ++q)
            add(0, q, q + 1);
    }
    if (count == 0)
        return;

    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, selectionColor);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, vertices.data());
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
    glDisableClientState(GL_VERTEX_ARRAY);
}
