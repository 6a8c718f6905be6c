#include "model/gridclass.h"
#include "model/meshclass.h"
#include "model/modelclass.h"
#include "model/parallelwork.h"
#include "model/sharedfaces.h"
#include "model/utils.h"
#include "model/volumefaces.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Faces of the volume cells: their corner ids. Nothing else of the cell reaches the surface,
// and every face has material 0.
struct TriangleRecord {
    int v[3];
};
struct QuadRecord {
    int v[4];
};

// A new mesh with the block settings and a copy of the vertices of `source`, but without
// functions, extra values, materials or cells; null when memory ran out.
std::unique_ptr<MeshClass> bareCopy(const MeshClass &source)
{
    std::unique_ptr<MeshClass> mesh(new MeshClass);
    source.copySettingsTo(mesh.get());
    mesh->CountOfFunctions = 0;
    mesh->countOfCF = 0;
    mesh->vertFuncMin.clear();
    mesh->vertFuncMax.clear();
    mesh->cellFuncMin.clear();
    mesh->cellFuncMax.clear();
    mesh->CountOfVertices = source.CountOfVertices;
    if (!mesh->vertices.copyFrom(source.vertices) || !mesh->cellVertices.allocate(CELL_TYPE_COUNT))
        return nullptr;
    return mesh;
}

// The ids separated by blanks.
QString idsText(const int *ids, int count)
{
    QStringList texts;
    for (int n = 0; n < count; ++n)
        texts << QString::number(ids[n]);
    return texts.join(QLatin1Char(' '));
}

// A stretch of cells of one volume shape whose faces one thread collects, with the number
// of faces of each kind it gives and, once counted, where they go.
struct FaceChunk {
    const VolumeShape *shape;
    int first, end;
    size_t triangles, quads, quadTriangles;
};

constexpr int CELLS_PER_CHUNK = 1 << 14;

// Calls triangle(t) for the non-degenerate triangles of the cells of `chunk`, quad(q) for
// their non-degenerate quadrilaterals and quadTriangle(t) for the triangles that degenerate
// quadrilaterals turn into, each kind in the order of the cells and faces.
template <class Triangle, class Quad, class QuadTriangle>
void collectFaces(const FaceChunk &chunk, const int *cells, const Triangle &triangle,
                  const Quad &quad, const QuadTriangle &quadTriangle)
{
    const VolumeShape &faces = *chunk.shape;
    const int nodes = nodesOf(faces.type);
    for (int c = chunk.first; c < chunk.end; ++c) {
        const int *h = cells + size_t(c) * nodes;
        for (int f = 0; f < faces.triangleCount; ++f) {
            const int *p = faces.triangles[f];
            const TriangleRecord t = {{h[p[0]], h[p[1]], h[p[2]]}};
            // Degenerate triangles are dropped.
            if (t.v[0] != t.v[1] && t.v[1] != t.v[2] && t.v[2] != t.v[0])
                triangle(t);
        }
        for (int f = 0; f < faces.quadCount; ++f) {
            const int *p = faces.quads[f];
            const QuadRecord q = {{h[p[0]], h[p[1]], h[p[2]], h[p[3]]}};
            const int *v = q.v;
            int equalPairs = 0;
            for (int a = 0; a < 4; ++a)
                for (int b = a + 1; b < 4; ++b)
                    equalPairs += v[a] == v[b];
            if (equalPairs == 0) {
                quad(q);
                continue;
            }
            // A quadrilateral with one pair of equal neighbours becomes a triangle; one with
            // equal opposite corners or more than one equality is dropped.
            if (equalPairs != 1 || v[0] == v[2] || v[1] == v[3])
                continue;
            // The corner that repeats its predecessor (or c3 when c3 = c0) is left out.
            const int skip = v[0] == v[1] ? 1 : v[1] == v[2] ? 2 : v[2] == v[3] ? 3 : 0;
            TriangleRecord tri = {{0, 0, 0}};
            for (int n = 0, out = 0; n < 4; ++n)
                if (n != skip)
                    tri.v[out++] = v[n];
            quadTriangle(tri);
        }
    }
}

} // namespace

MeshClass *MeshClass::createSurface() const
{
    return createSurface(0);
}

MeshClass *MeshClass::createSurface(int threads) const
{
    // The faces of the volume cells, chunk by chunk: first the triangles the cells have,
    // then those of their degenerate quadrilaterals; the quadrilaterals apart.
    std::vector<FaceChunk> chunks;
    for (const VolumeShape &faces : volumeShapes) {
        const int t = faces.type;
        if (cellCount[t] <= 0 || !cellVertices || !cellVertices[t])
            continue;
        for (int c = 0; c < cellCount[t]; c = chunks.back().end) {
            const int end = cellCount[t] - c > CELLS_PER_CHUNK ? c + CELLS_PER_CHUNK : cellCount[t];
            chunks.push_back({&faces, c, end, 0, 0, 0});
        }
    }
    const int workers = threadsFor(chunks.size(), 2, threads);
    const auto eachChunk = [&](const auto &work) {
        runEach(workers, chunks.size(), [&](size_t n) { work(chunks[n]); });
    };
    const auto cellsOf = [this](const FaceChunk &chunk) {
        return cellVertices[chunk.shape->type].data();
    };
    eachChunk([&](FaceChunk &chunk) {
        collectFaces(chunk, cellsOf(chunk), [&](const TriangleRecord &) { ++chunk.triangles; },
                     [&](const QuadRecord &) { ++chunk.quads; },
                     [&](const TriangleRecord &) { ++chunk.quadTriangles; });
    });
    size_t triangleCount = 0, quadCount = 0, quadTriangleCount = 0;
    for (FaceChunk &chunk : chunks) {
        triangleCount += std::exchange(chunk.triangles, triangleCount);
        quadCount += std::exchange(chunk.quads, quadCount);
        quadTriangleCount += std::exchange(chunk.quadTriangles, quadTriangleCount);
    }
    HeapArray<TriangleRecord> triangles;
    HeapArray<QuadRecord> quads;
    if (!triangles.allocateUninitialised(triangleCount + quadTriangleCount)
        || !quads.allocateUninitialised(quadCount))
        return nullptr;
    eachChunk([&](const FaceChunk &chunk) {
        TriangleRecord *tri = triangles.data() + chunk.triangles;
        TriangleRecord *quadTri = triangles.data() + triangleCount + chunk.quadTriangles;
        QuadRecord *quad = quads.data() + chunk.quads;
        collectFaces(chunk, cellsOf(chunk), [&](const TriangleRecord &t) { *tri++ = t; },
                     [&](const QuadRecord &q) { *quad++ = q; },
                     [&](const TriangleRecord &t) { *quadTri++ = t; });
    });
    triangleCount += quadTriangleCount;

    // The faces that one cell alone has, in the order of their ascending corners.
    HeapArray<int> keptTriangleIds, keptQuadIds;
    if (triangleCount > size_t(INT_MAX) || quadCount > size_t(INT_MAX))
        return nullptr;
    try {
        triangleCount = size_t(mergeSharedFaces<3, 3>(
            reinterpret_cast<const int *>(triangles.data()), int(triangleCount), CountOfVertices,
            false, keptTriangleIds, threads));
        quadCount = size_t(mergeSharedFaces<4, 4>(reinterpret_cast<const int *>(quads.data()),
                                                 int(quadCount), CountOfVertices, false,
                                                 keptQuadIds, threads));
    } catch (...) {
        return nullptr;
    }

    std::unique_ptr<MeshClass> mesh = bareCopy(*this);
    if (!mesh)
        return nullptr;
    // Boundary faces first, then the mesh's own polygons of the same size.
    for (int n = CELL_TRIANGLE; n < CELL_MAX_POLYGON; ++n) {
        const size_t faces = n == 3 ? triangleCount : n == 4 ? quadCount : 0;
        const size_t own = cellVertices && cellVertices[n] ? std::max(cellCount[n], 0) : 0;
        if (faces + own == 0)
            continue;
        HeapArray<int> &ids = mesh->cellVertices[n];
        if (!ids.allocate((faces + own) * n))
            return nullptr;
        for (size_t f = 0; f < faces; ++f)
            std::copy_n(n == 3 ? triangles[keptTriangleIds[f]].v : quads[keptQuadIds[f]].v, n,
                        ids.data() + f * n);
        if (own)
            std::copy_n(cellVertices[n].data(), own * n, ids.data() + faces * n);
        mesh->cellCount[n] = int(faces + own);
    }
    mesh->prepareData();
    return mesh.release();
}

MeshClass *MeshClass::makeTopologyMergeVertices() const
{
    std::unique_ptr<MeshClass> mesh = bareCopy(*this);
    if (!mesh)
        return nullptr;
    if (cellVertices) {
        for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
            mesh->cellCount[t] = cellCount[t];
            if (!mesh->cellVertices[t].copyFrom(cellVertices[t]))
                return nullptr;
        }
    }

    const int hexCount = cellVertices && cellVertices[CELL_HEXAHEDRON]
                           ? cellCount[CELL_HEXAHEDRON] : 0;
    qDebug() << hexCount;
    const int *hexes = hexCount > 0 ? cellVertices[CELL_HEXAHEDRON].data() : nullptr;
    HeapArray<int> merged;   // four ids per collapsed hexahedron
    HeapArray<int> kept;     // eight ids per remaining hexahedron
    if (!merged.allocate(4 * size_t(hexCount)) || !kept.allocate(8 * size_t(hexCount)))
        return nullptr;
    int mergedCount = 0, keptCount = 0;
    for (int c = 0; c < hexCount; ++c) {
        const int *h = hexes + 8 * size_t(c);
        const bool patternA = h[0] == h[1] && h[1] == h[2] && h[2] == h[3] && h[6] == h[7];
        const bool patternB = h[2] == h[3] && h[4] == h[5] && h[5] == h[6] && h[6] == h[7];
        int *tet = merged.data() + 4 * size_t(mergedCount);
        if (patternB) {
            tet[0] = h[0], tet[1] = h[1], tet[2] = h[2], tet[3] = h[4];
            ++mergedCount;
        } else if (patternA) {
            tet[0] = h[0], tet[1] = h[4], tet[2] = h[5], tet[3] = h[6];
            ++mergedCount;
        } else {
            // Compiled out with the rest of the debug output in a release build.
            qDebug().noquote() << idsText(h, 8);
            std::copy_n(h, 8, kept.data() + 8 * size_t(keptCount++));
        }
    }
    qDebug() << mergedCount << hexCount;

    if (mergedCount > 0) {
        const int tetCount = std::max(cellCount[CELL_TETRAHEDRON], 0);
        HeapArray<int> &tets = mesh->cellVertices[CELL_TETRAHEDRON];
        if (!tets.resize(4 * size_t(tetCount + mergedCount)))
            return nullptr;
        std::copy_n(merged.data(), 4 * size_t(mergedCount), tets.data() + 4 * size_t(tetCount));
        mesh->cellCount[CELL_TETRAHEDRON] = tetCount + mergedCount;
        HeapArray<int> &hexOut = mesh->cellVertices[CELL_HEXAHEDRON];
        if (keptCount > 0) {
            if (!hexOut.assign(kept.data(), 8 * size_t(keptCount)))
                return nullptr;
        } else {
            hexOut.clear();
        }
        mesh->cellCount[CELL_HEXAHEDRON] = keptCount;
    }
    mesh->prepareData();
    return mesh.release();
}

ModelClass *ModelClass::createSurface(int listBase)
{
    qDebug() << "ModelClass::createSurface";
    return deriveFromMeshes(listBase, &MeshClass::createSurface, true);
}

ModelClass *ModelClass::makeTopologyMergeVertices(int listBase)
{
    qDebug() << "ModelClass::makeTopologyMergeVertices";
    return deriveFromMeshes(listBase, &MeshClass::makeTopologyMergeVertices, true);
}

namespace {

// A coordinate as its text in exponent notation with `digits` digits after the point shows
// it: the signed mantissa as the integer of its digits and the exponent. Zero (of either
// sign) has mantissa and exponent 0; infinities and NaN an exponent no number has.
struct CoordinateKey {
    qint64 mantissa;
    int exponent;
    bool operator==(const CoordinateKey &o) const
    {
        return mantissa == o.mantissa && exponent == o.exponent;
    }
};

struct VertexKey {
    CoordinateKey c[3];
    bool operator==(const VertexKey &o) const
    {
        return c[0] == o.c[0] && c[1] == o.c[1] && c[2] == o.c[2];
    }
};

constexpr int NOT_A_NUMBER_EXPONENT = INT_MAX;
// With 18 or more significant digits every double has a text of its own.
constexpr int EXACT_DIGITS = 17;

// 10^k in extended precision for k from -POWER_RANGE to POWER_RANGE.
constexpr int POWER_RANGE = 400;
const long double *powersOfTen()
{
    static const std::vector<long double> powers = [] {
        std::vector<long double> p(2 * POWER_RANGE + 1);
        for (int k = -POWER_RANGE; k <= POWER_RANGE; ++k)
            p[size_t(k + POWER_RANGE)] = std::pow(10.0L, k);
        return p;
    }();
    return powers.data() + POWER_RANGE;
}

// The key read back from Qt's own text of the number: "[-]d[.ddd]e[+-]xx".
CoordinateKey keyFromText(double x, int digits)
{
    const QString text = QString::number(x, 'e', digits);
    CoordinateKey key{0, 0};
    bool negative = false;
    int at = 0;
    if (at < text.size() && text[at] == QLatin1Char('-')) {
        negative = true;
        ++at;
    }
    for (; at < text.size() && text[at] != QLatin1Char('e'); ++at)
        if (text[at].isDigit())
            key.mantissa = 10 * key.mantissa + text[at].digitValue();
    key.exponent = text.mid(at + 1).toInt();
    if (negative)
        key.mantissa = -key.mantissa;
    return key;
}

// The key of x; agrees with the text of QString::number(x, 'e', digits) for digits below
// EXACT_DIGITS: two numbers have the same key exactly when they have the same text. The
// mantissa is rounded in extended precision; where that lies too close to a rounding
// boundary to be sure of, the text itself decides.
CoordinateKey coordinateKey(double x, int digits)
{
    CoordinateKey key{0, 0};
    if (x == 0)
        return key;
    if (std::isnan(x)) {
        key.exponent = NOT_A_NUMBER_EXPONENT;
        return key;
    }
    if (std::isinf(x)) {
        key.mantissa = x > 0 ? 1 : -1;
        key.exponent = NOT_A_NUMBER_EXPONENT;
        return key;
    }
    const long double *ten = powersOfTen();
    const long double ax = std::fabs((long double)x);
    const long double low = ten[digits], high = ten[digits + 1];
    // The decimal exponent from the binary one, at most one too small.
    int exponent = int(std::floor(std::ilogb(x) * 0.30102999566398120));
    long double m = ax * ten[digits - exponent];
    if (m < low) {
        --exponent;
        m = ax * ten[digits - exponent];
    } else if (m >= high) {
        ++exponent;
        m = ax * ten[digits - exponent];
    }
    // The product is off by a few units in the last place of the extended mantissa.
    const long double tolerance = m * 1e-17L;
    // The nearest integer in the current rounding mode (no switch of the x87 control word).
    qint64 mantissa = std::llrint(m);
    const long double rest = m - (long double)mantissa;
    if (m - low <= tolerance || high - m <= tolerance || m < low || m >= high
        || std::fabs(std::fabs(rest) - 0.5L) <= tolerance)
        return keyFromText(x, digits);
    if (mantissa == qint64(high)) {
        mantissa = qint64(low);
        ++exponent;
    }
    key.mantissa = x < 0 ? -mantissa : mantissa;
    key.exponent = exponent;
    return key;
}

// With 18 or more significant digits the text tells every double apart but not the two
// zeros, nor one NaN from another.
CoordinateKey exactKey(double x)
{
    CoordinateKey key{0, 0};
    if (std::isnan(x))
        key.exponent = NOT_A_NUMBER_EXPONENT;
    else if (x != 0)
        std::memcpy(&key.mantissa, &x, sizeof x);
    return key;
}

size_t hashOf(const VertexKey &key)
{
    // Mantissas end in zero bits often: every input is stirred in, and the end mixes all
    // bits into the low ones that pick the slot.
    quint64 h = 0x9e3779b97f4a7c15ULL;
    for (const CoordinateKey &c : key.c) {
        h = (h ^ quint64(c.mantissa)) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
        h = (h ^ quint64(quint32(c.exponent))) * 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 29;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return size_t(h);
}

// Distinct vertex keys numbered in the order they are added, with a table of those numbers
// + 1 (0 = empty) at most three quarters full.
class KeyNumbers
{
public:
    explicit KeyNumbers(size_t most)
    {
        size_t capacity = 16;
        while (capacity < most + most / 3 + 1)
            capacity *= 2;
        table.assign(capacity, 0);
    }
    // The number of `key`, whose hash is `hash`; a new key gets the next one.
    int number(const VertexKey &key, size_t hash, bool &added)
    {
        const size_t mask = table.size() - 1;
        size_t slot = hash & mask;
        while (table[slot] > 0 && !(keys[size_t(table[slot] - 1)] == key))
            slot = (slot + 1) & mask;
        added = table[slot] == 0;
        if (added) {
            keys.push_back(key);
            hashes.push_back(hash);
            table[slot] = int(keys.size());
        }
        return table[slot] - 1;
    }
    std::vector<VertexKey> keys;
    std::vector<size_t> hashes;

private:
    std::vector<int> table;
};

// Vertices per thread below which more threads do not pay.
constexpr size_t VERTICES_PER_THREAD = size_t(1) << 15;

// Numbers the vertices by their keys in order of first appearance: newId[v] is the number of
// vertex v's key, firstOld[n] the first vertex with key n. Returns the number of keys, or -1
// when memory ran out. Every chunk of vertices numbers its own keys on a thread of its own;
// the chunks' keys are then numbered in chunk order, which is their order of first
// appearance, and the vertices take those numbers.
int numberByKeys(const double *xyz, int count, int digits, HeapArray<int> &newId,
                 HeapArray<int> &firstOld, int threads)
{
    const int chunks = threadsFor(size_t(count), VERTICES_PER_THREAD, threads);
    const auto begin = [&](int t) { return int(chunkStart(size_t(count), chunks, t)); };
    const size_t chunkCount = size_t(chunks);
    std::vector<std::unique_ptr<KeyNumbers>> local(chunkCount);
    std::vector<std::vector<int>> firstIn(chunkCount), global(chunkCount);
    try {
        runThreads(chunks, [&](int t) {
            local[size_t(t)].reset(new KeyNumbers(size_t(begin(t + 1) - begin(t))));
            KeyNumbers &numbers = *local[size_t(t)];
            for (int v = begin(t); v < begin(t + 1); ++v) {
                VertexKey key;
                for (int a = 0; a < 3; ++a) {
                    const double x = xyz[3 * size_t(v) + a];
                    key.c[a] = digits < EXACT_DIGITS ? coordinateKey(x, digits) : exactKey(x);
                }
                bool added = false;
                newId[v] = numbers.number(key, hashOf(key), added);
                if (added)
                    firstIn[size_t(t)].push_back(v);
            }
        });
        size_t distinct = 0;
        for (const auto &numbers : local)
            distinct += numbers->keys.size();
        KeyNumbers all(distinct);
        for (int t = 0; t < chunks; ++t) {
            const KeyNumbers &numbers = *local[size_t(t)];
            global[size_t(t)].resize(numbers.keys.size());
            for (size_t n = 0; n < numbers.keys.size(); ++n) {
                bool added = false;
                const int id = all.number(numbers.keys[n], numbers.hashes[n], added);
                if (added)
                    firstOld[id] = firstIn[size_t(t)][n];
                global[size_t(t)][n] = id;
            }
        }
        runThreads(chunks, [&](int t) {
            const std::vector<int> &ids = global[size_t(t)];
            for (int v = begin(t); v < begin(t + 1); ++v)
                newId[v] = ids[size_t(newId[v])];
        });
        return int(all.keys.size());
    } catch (...) {
        return -1;
    }
}

} // namespace

// Merges the vertices of one mesh whose keys agree; cells, vertex functions, extra values
// and border edges follow the new numbering. A mesh whose arrays cannot be allocated is
// left as it was.
static void spliceMesh(MeshClass &mesh, int digits, int threads)
{
    const int count = mesh.CountOfVertices;
    HeapArray<int> newId, firstOld;
    if (count <= 0 || !mesh.vertices || mesh.vertices.size() < 3 * size_t(count)
        || !newId.allocate(count) || !firstOld.allocate(count))
        return;
    const int merged = numberByKeys(mesh.vertices.data(), count, digits, newId, firstOld,
                                    threads);
    if (merged < 0)
        return;
    if (merged == count)
        return;

    // Every new array is built before the mesh is changed.
    HeapArray<double> vertices;
    HeapTable<double> funcs;
    HeapArray<float> extras;
    if (!vertices.allocate(3 * size_t(merged)))
        return;
    for (int n = 0; n < merged; ++n)
        std::copy_n(mesh.vertices.data() + 3 * size_t(firstOld[n]), 3, vertices.data() + 3 * size_t(n));
    if (mesh.vertFuncs) {
        if (!funcs.allocate(mesh.vertFuncs.size()))
            return;
        for (size_t f = 0; f < funcs.size(); ++f) {
            const HeapArray<double> &old = mesh.vertFuncs[f];
            if (old.size() < size_t(count))
                continue;
            if (!funcs[f].allocate(merged))
                return;
            for (int n = 0; n < merged; ++n)
                funcs[f][n] = old[firstOld[n]];
        }
    }
    const size_t extraCount = std::max(mesh.vertexExtraCount, 0);
    const bool remapExtras = mesh.vertexExtras && mesh.vertexExtras.size() >= extraCount * count;
    if (remapExtras) {
        if (!extras.allocate(extraCount * merged))
            return;
        for (int n = 0; n < merged; ++n)
            std::copy_n(mesh.vertexExtras.data() + extraCount * firstOld[n], extraCount,
                        extras.data() + extraCount * n);
    }

    auto renumber = [&](int &id) {
        if (id >= 0 && id < count)
            id = newId[id];
    };
    if (mesh.cellVertices)
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            for (int &id : mesh.cellVertices[t])
                renumber(id);
    for (int &id : mesh.borderEdges)
        renumber(id);
    mesh.vertices = std::move(vertices);
    if (mesh.vertFuncs)
        for (size_t f = 0; f < funcs.size(); ++f)
            if (funcs[f])
                mesh.vertFuncs[f] = std::move(funcs[f]);
    if (remapExtras)
        mesh.vertexExtras = std::move(extras);
    mesh.vertexMarks.clear();
    mesh.CountOfVertices = merged;
}

void ModelClass::splice(double tolerance, int threads)
{
    // Multiplying a tolerance of 0 or less by 10 never reaches 1.
    if (!(tolerance > 0))
        return;
    int digits = 0;
    for (double t = tolerance; t < 1; t *= 10)
        ++digits;
    if (!meshes.empty())
        qDebug() << "before splice: Mesh_one->CountOfVertices =" << meshes[0]->CountOfVertices;
    for (auto &mesh : meshes)
        spliceMesh(*mesh, digits, threads);
    if (!meshes.empty())
        qDebug() << "after splice: Mesh_one->CountOfVertices =" << meshes[0]->CountOfVertices;
}
