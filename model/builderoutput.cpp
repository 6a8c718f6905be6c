#include "model/builderoutput.h"

#include "model/celltype.h"
#include "model/modelclass.h"

#include <QDebug>

#include <memory>

namespace {

// Appends `count` values raised by `base` to a cell array that holds `used` values; an
// array that is still empty takes the collected buffer itself.
template <class T>
bool appendValues(HeapArray<T> &dst, size_t used, GrowBuffer<T> &src, T base)
{
    const size_t count = src.count();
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

void gridVertexRecord(const GridClass &grid, int v, int n, float *record)
{
    for (int a = 0; a < 3; ++a)
        record[a] = float(grid.vertices[3 * size_t(v) + a]);
    for (int f = 0; f < n; ++f)
        record[3 + f] = float(grid.vertFuncs[f][v]);
}

bool BuilderOutput::start(int functions, int cellFunctions, std::initializer_list<int> types,
                          size_t vertexCapacity, size_t idCapacity, size_t cellCapacity)
{
    n = functions;
    m = cellFunctions;
    stride = size_t(3 + n);
    typeCount = 0;
    if (!vertices.start(vertexCapacity * stride))
        return false;
    for (int type : types) {
        Cells &c = cells[typeCount++];
        c.type = type;
        if (!c.ids.start(idCapacity) || !c.values.start(cellCapacity * size_t(m)))
            return false;
    }
    return true;
}

BuilderOutput::Cells *BuilderOutput::cellsOf(int type)
{
    for (int i = 0; i < typeCount; ++i)
        if (cells[i].type == type)
            return &cells[i];
    return nullptr;
}

int BuilderOutput::addVertex(const float *record)
{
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
    int ids[4];
    for (int i = 0; i < count; ++i) {
        ids[i] = addVertex(records[order[i]]);
        if (ids[i] < 0)
            return false;
    }
    return addCell(count, ids, cellValues);
}

bool BuilderOutput::appendTo(MeshClass &mesh, const unsigned char *flags)
{
    if (!vertices.shrink())
        return false;
    for (int i = 0; i < typeCount; ++i)
        if (!cells[i].ids.shrink() || !cells[i].values.shrink())
            return false;

    const size_t base = size_t(mesh.CountOfVertices);
    const size_t added = size_t(vertexCount());
    const size_t total = base + added;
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
    for (int f = 0; f < n; ++f) {
        if (!funcs[f].allocate(total))
            return false;
        if (f < mesh.CountOfFunctions && mesh.vertFuncs && mesh.vertFuncs[f])
            for (size_t v = 0; v < base; ++v)
                funcs[f][v] = mesh.vertFuncs[f][v];
    }
    for (size_t v = 0; v < added; ++v) {
        const float *r = vertices.data() + v * stride;
        for (int a = 0; a < 3; ++a)
            coords[(base + v) * 3 + a] = r[a];
        for (int f = 0; f < n; ++f)
            funcs[f][base + v] = r[3 + f];
    }
    HeapArray<unsigned char> funcFlags;
    if (n > 0 && !(flags ? funcFlags.assign(flags, size_t(n)) : funcFlags.allocate(size_t(n))))
        return false;

    for (int i = 0; i < typeCount; ++i) {
        Cells &c = cells[i];
        const int t = c.type;
        const size_t oldCells = size_t(mesh.cellCount[t]);
        const size_t newCells = c.ids.count() / size_t(nodesOf(t));
        if (!appendValues(mesh.cellVertices[t], oldCells * size_t(nodesOf(t)), c.ids, int(base))
            || !mesh.cellMaterials[t].resize(oldCells + newCells)
            || (m > 0 && !appendValues(mesh.cellFuncs[t], oldCells * size_t(m), c.values, 0.0)))
            return false;
        mesh.cellCount[t] = int(oldCells + newCells);
    }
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
    qDebug() << "curr_point = " << vertexCount();
    if (vertexCount() == 0)
        return true;
    auto mesh = std::make_unique<MeshClass>();
    ModelClass::copyMeshAttributes(mesh.get(), &grid);
    const unsigned char *flags =
        grid.vertFuncFlags.size() >= size_t(n) ? grid.vertFuncFlags.data() : nullptr;
    if (!appendTo(*mesh, flags))
        return false;
    qDebug() << "countOfCF = " << mesh->countOfCF << "CountOfFunctions = " << mesh->CountOfFunctions;
    result.meshes.push_back(std::move(mesh));
    return true;
}
