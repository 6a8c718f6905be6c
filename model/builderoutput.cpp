/*
 * Turns what the model builders collect into meshes. BuilderChunks splits a walk over slabs into
 * chunk ranges and runs them on worker threads, and each chunk fills a BuilderOutput of its own
 * through start and then the add methods. appendTo shrinks the parts and lays them out in part
 * order after the mesh's own vertices and cells. It copies the float records into new double
 * coordinate and function tables on one worker per part, and only then installs those tables and
 * the new counts in the mesh. addMeshTo does the same into a fresh mesh that takes the grid's
 * attributes.
 */
#include "model/builderoutput.h"

#include "model/celltype.h"
#include "model/modelclass.h"
#include "model/parallelwork.h"

#include <QDebug>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Shared by every walk in the process; 0 means the chunk count follows the work and the machine.
std::atomic<int> forcedChunks{0};

// Walks of fewer cells take one chunk: starting threads would cost more than they save.
constexpr size_t CHUNK_MIN_CELLS = size_t(1) << 15;

int threadCount()
{
    // run and countFor both take their thread count from this one call, so they agree on it.
    return processorThreads(16);
}

// Appends `count` values raised by `base` to a cell array that holds `used` values; an
// array that is still empty takes the collected buffer itself.
template <class T>
bool appendValues(HeapArray<T> &dst, size_t used, GrowBuffer<T> &src, T base)
{
    const size_t count = src.count();
    // Only when nothing is held yet and no offset applies can the collected buffer replace dst
    // outright. Example of the other path: used 6, count 3, base 10 resizes dst to 9 and writes
    // src[0..2] + 10 into dst[6..8].
    if (used == 0 && base == 0) {
        dst = src.take();
        return true;
    }
    if (!dst.resize(used + count))
        return false;
    for (size_t i = 0; i < count; ++i)
        dst[used + i] = src[i] + base;
    return true;
}

} // namespace

void BuilderChunks::force(int count)
{
    // A negative count becomes 0, which means automatic.
    forcedChunks = std::max(count, 0);
}

int BuilderChunks::countFor(int slabs, size_t cells)
{
    // The atomic is read once, so the test and the result below see the same value.
    const int forced = forcedChunks;
    // Example: forced 0, 8 slabs, 10000 cells gives 1. Forced 3 gives min(8, 3) = 3, and forced 20
    // gives 8.
    if (slabs <= 1 || (forced == 0 && cells < CHUNK_MIN_CELLS))
        return 1;
    // A few chunks per thread even out slabs of unequal work.
    return std::min(slabs, forced > 0 ? forced : 4 * threadCount());
}

bool BuilderChunks::run(int chunks, int slabs, const std::function<bool(int, int, int)> &work)
{
    // At least one chunk and at most one per slab, so with slabs ≥ 1 no chunk's range is empty.
    chunks = std::clamp(chunks, 1, std::max(slabs, 1));
    std::atomic<bool> ok{true};
    // No more threads than chunks are started.
    runEach(std::min(chunks, threadCount()), size_t(chunks), [&](size_t chunk) {
        // After a failure, chunks not yet started skip their work; those already running finish.
        if (!ok)
            return;
        const int c = int(chunk);
        // The product is taken in 64 bits so large slab counts cannot overflow. Example: 10 slabs
        // in 3 chunks gives [0,3), [3,6) and [6,10).
        const int from = int(static_cast<long long>(slabs) * c / chunks);
        const int to = int(static_cast<long long>(slabs) * (c + 1) / chunks);
        // An exception becomes a failed result instead of leaving the worker thread.
        try {
            if (!work(c, from, to))
                ok = false;
        } catch (...) {
            ok = false;
        }
    });
    return ok;
}

void gridVertexRecord(const GridClass &grid, int v, int n, float *record)
{
    // record needs room for 3 + n floats; the grid's values are narrowed to float.
    for (int a = 0; a < 3; ++a)
        record[a] = float(grid.vertices[3 * size_t(v) + a]);
    for (int f = 0; f < n; ++f)
        record[3 + f] = float(grid.vertFuncs[f][v]);
}

bool slabMarks(const GridClass &grid, const HeapArray<int> &marks, int from, int to,
               HeapArray<int> &slab)
{
    // J - 1 and K - 1 count cells, not vertices; a grid with fewer than two vertices along J or K
    // gives an empty slab.
    const size_t rows = size_t(std::max(grid.J - 1, 0));
    const size_t layers = size_t(std::max(grid.K - 1, 0));
    if (!slab.allocateUninitialised(size_t(std::max(to - from, 0)) * rows * layers))
        return false;
    // k varies fastest in the slab. Example: with rows 2 and layers 3, cell (from + 1, 1, 2) lands
    // at (1·2 + 1)·3 + 2 = 11.
    for (size_t k = 0; k < layers; ++k)
        for (size_t j = 0; j < rows; ++j)
            for (int i = from; i < to; ++i)
                slab[(size_t(i - from) * rows + j) * layers + k] =
                    marks[size_t(grid.cellIndex(i, int(j), int(k)))];
    return true;
}

bool BuilderOutput::start(int functions, int cellFunctions, std::initializer_list<int> types,
                          size_t vertexCapacity, size_t idCapacity, size_t cellCapacity)
{
    n = functions;
    m = cellFunctions;
    // Each vertex record takes stride floats: x, y, z, then n function values.
    stride = size_t(3 + n);
    typeCount = 0;
    if (!vertices.start(vertexCapacity * stride))
        return false;
    for (int type : types) {
        Cells &c = cells[typeCount++];
        c.type = type;
        // Returns false at the first buffer that cannot start, leaving the earlier ones started.
        if (!c.ids.start(idCapacity) || !c.values.start(cellCapacity * size_t(m)))
            return false;
    }
    return true;
}

BuilderOutput::Cells *BuilderOutput::cellsOf(int type)
{
    // A type that start did not name gives null, so addCell fails for it.
    for (int i = 0; i < typeCount; ++i)
        if (cells[i].type == type)
            return &cells[i];
    return nullptr;
}

int BuilderOutput::addVertex(const float *record)
{
    // The id is the record's index, taken before the append.
    const int id = vertexCount();
    return vertices.append(record, stride) ? id : -1;
}

bool BuilderOutput::addCell(int type, const int *ids, const double *cellValues)
{
    Cells *c = cellsOf(type);
    return c && c->ids.append(ids, size_t(nodesOf(type)))
        && c->values.append(cellValues, size_t(m));
}

bool BuilderOutput::addPolygon(const float *const records[], const int order[], int count,
                               const double *cellValues)
{
    const int first = vertexCount();
    float *r = vertices.append(size_t(count) * stride);
    if (!r)
        return false;
    // ids holds at most four, so count is a triangle's or a quad's corners. Example: first 10,
    // count 3, order {2, 0, 1}: vertex 10 is records[2], and the cell gets ids 10, 11, 12.
    int ids[4];
    for (int i = 0; i < count; ++i) {
        std::copy(records[order[i]], records[order[i]] + stride, r + size_t(i) * stride);
        ids[i] = first + i;
    }
    return addCell(count, ids, cellValues);
}

bool BuilderOutput::shrink()
{
    if (!vertices.shrink())
        return false;
    for (int i = 0; i < typeCount; ++i)
        if (!cells[i].ids.shrink() || !cells[i].values.shrink())
            return false;
    return true;
}

int BuilderOutput::vertexTotal(const std::vector<BuilderOutput> &parts)
{
    int total = 0;
    for (const BuilderOutput &part : parts)
        total += part.vertexCount();
    return total;
}

bool BuilderOutput::appendTo(MeshClass &mesh, const unsigned char *flags)
{
    // The one output moves into a vector and back, so both overloads share one path; it moves back
    // even on failure.
    std::vector<BuilderOutput> parts(1);
    parts[0] = std::move(*this);
    const bool ok = appendTo(parts, mesh, flags);
    *this = std::move(parts[0]);
    return ok;
}

bool BuilderOutput::appendTo(std::vector<BuilderOutput> &parts, MeshClass &mesh,
                             const unsigned char *flags)
{
    if (parts.empty())
        return true;
    // Shrinking first makes each part's buffers exactly the size of their contents.
    for (BuilderOutput &part : parts)
        if (!part.shrink())
            return false;
    // The layout is read from the first part, so all parts must have been started with the same n,
    // m and types.
    const BuilderOutput &first = parts.front();
    const int n = first.n;
    const int m = first.m;
    const size_t stride = first.stride;
    const int typeCount = first.typeCount;

    const size_t base = size_t(mesh.CountOfVertices);
    const size_t added = size_t(vertexTotal(parts));
    const size_t total = base + added;
    // The per-type tables are created on first use with an entry for every cell-type code; cell
    // functions are created only when m > 0.
    if ((!mesh.cellVertices && !mesh.cellVertices.allocate(CELL_TYPE_COUNT))
        || (!mesh.cellMaterials && !mesh.cellMaterials.allocate(CELL_TYPE_COUNT))
        || (m > 0 && !mesh.cellFuncs && !mesh.cellFuncs.allocate(CELL_TYPE_COUNT)))
        return false;

    HeapArray<double> coords;
    if (!coords.allocate(total * 3))
        return false;
    for (size_t i = 0; i < base * 3; ++i)
        coords[i] = mesh.vertices[i];
    HeapTable<double> funcs;
    if (n > 0 && !funcs.allocate(size_t(n)))
        return false;
    // For the mesh's existing vertices only functions it already had are carried over.
    for (int f = 0; f < n; ++f) {
        if (!funcs[f].allocate(total))
            return false;
        if (f < mesh.CountOfFunctions && mesh.vertFuncs && mesh.vertFuncs[f])
            for (size_t v = 0; v < base; ++v)
                funcs[f][v] = mesh.vertFuncs[f][v];
    }
    HeapArray<unsigned char> funcFlags;
    // n flags are copied from the source when it has them; otherwise a fresh array is allocated.
    if (n > 0 && !(flags ? funcFlags.assign(flags, size_t(n)) : funcFlags.allocate(size_t(n))))
        return false;

    // Where each part's vertices, ids and cell values go: after the mesh's own and those of
    // the parts before it.
    const size_t count = parts.size();
    std::vector<size_t> firstVertex(count), firstCell(count * size_t(typeCount));
    size_t vertexAt = base;
    for (size_t p = 0; p < count; ++p) {
        firstVertex[p] = vertexAt;
        vertexAt += size_t(parts[p].vertexCount());
    }
    // Only a single part going into a mesh with no vertices can hand its buffers over, because its
    // ids need no offset.
    const bool whole = count == 1 && base == 0;
    size_t cellTotal[2] = {0, 0};
    for (int i = 0; i < typeCount; ++i) {
        const int t = first.cells[i].type;
        const size_t nodes = size_t(nodesOf(t));
        // Example: a mesh with 5 triangles and parts with 3 and 4 give firstCell 5 and 8, and 12
        // cells in all.
        size_t cellAt = size_t(mesh.cellCount[t]);
        const size_t oldCells = cellAt;
        for (size_t p = 0; p < count; ++p) {
            firstCell[p * size_t(typeCount) + size_t(i)] = cellAt;
            cellAt += parts[p].cells[i].ids.count() / nodes;
        }
        if (whole) {
            // One part into an empty mesh hands its buffers over as they are.
            Cells &c = parts[0].cells[i];
            if (!appendValues(mesh.cellVertices[t], oldCells * nodes, c.ids, int(base))
                || (m > 0 && !appendValues(mesh.cellFuncs[t], oldCells * size_t(m), c.values, 0.0)))
                return false;
        } else if (!mesh.cellVertices[t].resize(cellAt * nodes)
                   || (m > 0 && !mesh.cellFuncs[t].resize(cellAt * size_t(m)))) {
            return false;
        }
        if (!mesh.cellMaterials[t].resize(cellAt))
            return false;
        cellTotal[i] = cellAt;
    }

    // One chunk per part: each part writes disjoint ranges of coords, funcs and the cell arrays,
    // so no locking is needed. The work always returns true, so run's result is not checked.
    const int chunks = int(count);
    BuilderChunks::run(chunks, chunks, [&](int, int from, int to) {
        for (int p = from; p < to; ++p) {
            const BuilderOutput &part = parts[size_t(p)];
            const size_t at = firstVertex[size_t(p)];
            const size_t vertexCount = size_t(part.vertexCount());
            for (size_t v = 0; v < vertexCount; ++v) {
                const float *r = part.vertices.data() + v * stride;
                for (int a = 0; a < 3; ++a)
                    coords[(at + v) * 3 + a] = r[a];
                for (int f = 0; f < n; ++f)
                    funcs[f][at + v] = r[3 + f];
            }
            // In the whole case the ids and values were already handed over, so only vertices are
            // copied.
            if (whole)
                continue;
            for (int i = 0; i < typeCount; ++i) {
                const Cells &c = part.cells[i];
                const size_t nodes = size_t(nodesOf(c.type));
                const size_t cell = firstCell[size_t(p) * size_t(typeCount) + size_t(i)];
                int *ids = mesh.cellVertices[c.type].data() + cell * nodes;
                for (size_t k = 0; k < c.ids.count(); ++k)
                    ids[k] = c.ids[k] + int(at);
                if (m > 0)
                    std::copy(c.values.data(), c.values.data() + c.values.count(),
                              mesh.cellFuncs[c.type].data() + cell * size_t(m));
            }
        }
        return true;
    });

    // The cell counts and vertex tables change only after all copying is done.
    for (int i = 0; i < typeCount; ++i)
        mesh.cellCount[first.cells[i].type] = int(cellTotal[i]);
    mesh.vertices = std::move(coords);
    mesh.CountOfVertices = int(total);
    mesh.countOfCF = m;
    mesh.CountOfFunctions = n;
    mesh.vertFuncs = std::move(funcs);
    mesh.vertFuncFlags = std::move(funcFlags);
    return true;
}

bool BuilderOutput::addMeshTo(ModelClass &result, const GridClass &grid)
{
    std::vector<BuilderOutput> parts(1);
    parts[0] = std::move(*this);
    const bool ok = addMeshTo(parts, result, grid);
    *this = std::move(parts[0]);
    return ok;
}

bool BuilderOutput::addMeshTo(std::vector<BuilderOutput> &parts, ModelClass &result,
                              const GridClass &grid)
{
    qDebug() << "curr_point = " << vertexTotal(parts);
    if (vertexTotal(parts) == 0)
        return true;
    auto mesh = std::make_unique<MeshClass>();
    ModelClass::copyMeshAttributes(mesh.get(), &grid);
    const size_t n = size_t(parts.front().n);
    // The grid's flags are used only when it has at least n of them; otherwise null makes appendTo
    // allocate fresh ones.
    const unsigned char *flags = grid.vertFuncFlags.size() >= n ? grid.vertFuncFlags.data() : nullptr;
    if (!appendTo(parts, *mesh, flags))
        return false;
    qDebug() << "countOfCF = " << mesh->countOfCF << "CountOfFunctions = " << mesh->CountOfFunctions;
    result.meshes.push_back(std::move(mesh));
    return true;
}
