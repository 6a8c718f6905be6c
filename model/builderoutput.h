#pragma once

#include "model/growbuffer.h"

#include <functional>
#include <initializer_list>
#include <vector>

class GridClass;
class MeshClass;
class ModelClass;

// True for the zero vector, with which no plane is defined.
inline bool isZeroVector(const double v[3])
{
    return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

// The record of grid vertex v: x, y, z and its first n vertex-function values, as floats.
void gridVertexRecord(const GridClass &grid, int v, int n, float *record);

// The marks of the grid's cells i = from .. to - 1 in the order of i, j, k in which the
// builders walk them, read in the order of the memory; false when memory ran out.
bool slabMarks(const GridClass &grid, const HeapArray<int> &marks, int from, int to,
               HeapArray<int> &slab);

// The builders' walks over the cells of a grid run in chunks of consecutive slabs, on several
// threads for big grids, each chunk into an output of its own; the outputs taken in chunk
// order hold what one walk in slab order would give.
namespace BuilderChunks {

// Makes every walk use `count` chunks (at most one per slab); 0, the start value, lets the
// number follow the work and the machine. For comparing a split walk with a whole one.
void force(int count);
// The chunks of a walk over `slabs` slabs of `cells` cells in all: one when the work is small.
int countFor(int slabs, size_t cells);
// Runs work(chunk, from, to) for every chunk of [0, slabs), chunk c holding the slabs from
// slabs * c / chunks up to the next one's, on up to one thread per processor; all threads are
// joined before it returns. False when some chunk's work returned false.
bool run(int chunks, int slabs, const std::function<bool(int chunk, int from, int to)> &work);

} // namespace BuilderChunks

// What a model builder collects from one grid before it becomes (part of) a mesh: vertex
// records of x, y, z and n vertex-function values, and cells of one or two types, each cell
// with its vertex ids and m cell-function values. The buffers grow by doubling.
class BuilderOutput
{
public:
    // Room for `vertexCapacity` vertices and, per cell type, `idCapacity` ids and the values
    // of `cellCapacity` cells. False when memory ran out.
    bool start(int n, int m, std::initializer_list<int> types, size_t vertexCapacity,
               size_t idCapacity, size_t cellCapacity);

    // Appends a vertex record (x, y, z, then n values); its id, or -1 when memory ran out.
    int addVertex(const float *record);
    // Appends a cell of the given type: its vertex ids and its m cell-function values.
    bool addCell(int type, const int *ids, const double *cellValues);
    // Appends `count` new vertices from the records in the given order and the polygon of
    // them (the cell type is the number of corners).
    bool addPolygon(const float *const records[], const int order[], int count,
                    const double *cellValues);

    int vertexCount() const { return int(vertices.count() / stride); }
    // The vertices of a walk's chunk outputs together.
    static int vertexTotal(const std::vector<BuilderOutput> &parts);

    // Shrinks the buffers and moves their vertices and cells into the mesh after those it
    // already has (ids raised by its vertex count), with zero materials. The mesh's vertex
    // functions become the n collected ones, flagged by `flags` (the source's, may be null);
    // with m > 0 the collected cell values become its cell functions. False when memory ran out.
    bool appendTo(MeshClass &mesh, const unsigned char *flags);
    // When the grid gave vertices: a new mesh of them with the grid's attributes and its
    // vertex-function flags, appended to the result's meshes. False when memory ran out.
    bool addMeshTo(ModelClass &result, const GridClass &grid);
    // The same for the outputs of a walk's chunks (all started alike), taken in order as one.
    static bool appendTo(std::vector<BuilderOutput> &parts, MeshClass &mesh,
                         const unsigned char *flags);
    static bool addMeshTo(std::vector<BuilderOutput> &parts, ModelClass &result,
                          const GridClass &grid);

private:
    struct Cells {
        int type = 0;
        GrowBuffer<int> ids;
        GrowBuffer<double> values;
    };
    Cells *cellsOf(int type);
    bool shrink();

    int n = 0;
    int m = 0;
    size_t stride = 3;
    GrowBuffer<float> vertices;
    Cells cells[2];
    int typeCount = 0;
};
