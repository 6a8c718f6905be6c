/*
 * Converts each grid block of a model into an unstructured mesh. A solid lattice becomes
 * hexahedra; a lattice with fewer than two vertices along some axis becomes quads of its planes.
 * Vertices and vertex functions are copied as they are. Cell functions are carried over through
 * the grid cell that each new cell came from. The mesh then builds its render data and display
 * lists with this model's display settings.
 */
#include "model/gridclass.h"
#include "model/meshclass.h"
#include "model/modelclass.h"

#include <algorithm>
#include <memory>

MeshClass *ModelClass::gridToMesh(GridClass *grid, int base)
{
    std::unique_ptr<MeshClass> mesh(new MeshClass);
    mesh->name = grid->name;
    mesh->CountOfVertices = grid->CountOfVertices;
    if (!mesh->vertices.copyFrom(grid->vertices) || !mesh->cellVertices.allocate(CELL_TYPE_COUNT))
        return nullptr;

    // Negative sizes of an unset grid count as zero, so every cell range below is empty.
    const int I = std::max(grid->I, 0), J = std::max(grid->J, 0), K = std::max(grid->K, 0);
    const bool flat = I < 2 || J < 2 || K < 2;
    const int type = flat ? CELL_QUAD : CELL_HEXAHEDRON;
    const int nodes = nodesOf(type);
    // Corner C(a, b, c) of the cell or square at (i, j, k) is vertex (i + a, j + b, k + c).
    // One lattice direction: the cell range per axis and the corners as (a, b, c) offsets.
    struct Lattice {
        int endI, endJ, endK;
        int corners[8][3];
    };
    // Only the directions whose ranges are all positive give cells. For I = 5, J = 4, K = 1, the
    // first gives 4 * 3 * 1 = 12 quads, and the other two have K - 1 = 0 layers.
    const Lattice flatDirections[3] = {
        {I - 1, J - 1, K, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {I - 1, J, K - 1, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
        {I, J - 1, K - 1, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
    };
    // The first four corners lie on vertex plane j and the last four on plane j + 1, in the same
    // order.
    const Lattice hexahedra = {I - 1, J - 1, K - 1,
                               {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0},
                                {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}};
    const Lattice *lattices = flat ? flatDirections : &hexahedra;
    const int latticeCount = flat ? 3 : 1;

    size_t cells = 0;
    for (int l = 0; l < latticeCount; ++l) {
        const Lattice &d = lattices[l];
        cells += size_t(std::max(d.endI, 0)) * std::max(d.endJ, 0) * std::max(d.endK, 0);
    }
    HeapArray<int> &ids = mesh->cellVertices[type];
    HeapArray<int> sourceCell;   // the grid cell each new cell comes from
    // ids and sourceCell are filled by the same loop in the same order, so mesh cell c takes its
    // cell-function values from grid cell sourceCell[c].
    if (!ids.allocate(cells * nodes) || !sourceCell.allocate(cells))
        return nullptr;
    const int cellsI = std::max(I - 1, 1), cellsJ = std::max(J - 1, 1);
    size_t out = 0;
    for (int l = 0; l < latticeCount; ++l) {
        const Lattice &d = lattices[l];
        for (int i = 0; i < d.endI; ++i)
            for (int j = 0; j < d.endJ; ++j)
                for (int k = 0; k < d.endK; ++k) {
                    for (int n = 0; n < nodes; ++n) {
                        const int *c = d.corners[n];
                        ids[out * nodes + n] = grid->vertexIndex(i + c[0], j + c[1], k + c[2]);
                    }
                    // Uses the same strides as cellIndex. For I = 5, J = 4, K = 1 (cellsI = 4,
                    // cellsJ = 3), the quad at (2, 1, 0) comes from grid cell 2 + 4 * (1 + 3 * 0)
                    // = 6.
                    sourceCell[out++] = i + cellsI * (j + cellsJ * k);
                }
    }
    mesh->cellCount[type] = int(cells);

    const int cf = grid->countOfCF;
    const size_t gridCells = size_t(cellsI) * cellsJ * std::max(K - 1, 1);
    // Cell functions are copied only when the table holds all countOfCF arrays and each of them
    // covers every grid cell that sourceCell can name. Otherwise the mesh gets none.
    bool withCellFuncs = cf > 0 && grid->cellFuncs && grid->cellFuncs.size() >= size_t(cf);
    for (int f = 0; withCellFuncs && f < cf; ++f)
        withCellFuncs = grid->cellFuncs[f].size() >= gridCells;
    if (withCellFuncs) {
        mesh->countOfCF = cf;
        if (!mesh->cellFuncs.allocate(CELL_TYPE_COUNT)
            || !mesh->cellFuncs[type].allocate(cells * cf))
            return nullptr;
        // The mesh stores cell functions interleaved per cell: function f of cell c sits at c * cf
        // + f.
        for (size_t c = 0; c < cells; ++c)
            for (int f = 0; f < cf; ++f)
                mesh->cellFuncs[type][c * cf + f] = grid->cellFuncs[f][sourceCell[c]];
    }
    if (grid->CountOfFunctions > 0 && grid->vertFuncs) {
        mesh->CountOfFunctions = grid->CountOfFunctions;
        if (!copyTable(mesh->vertFuncs, grid->vertFuncs)
            || !mesh->vertFuncFlags.allocate(grid->CountOfFunctions))
            return nullptr;
    }

    mesh->listBase = base;
    mesh->prepareData();
    // The grid's display settings are this model's: every setter writes both.
    copyDisplaySettingsTo(*mesh);
    // drawAllPoints decides whether the lists are compiled over every vertex or only over the
    // mesh's view points.
    if (drawAllPoints)
        mesh->compileLists(currentFunction, mesh->vertices.data(), mesh->CountOfVertices,
                           func_isolines);
    else
        mesh->compileLists(currentFunction, mesh->viewPoints.data(), mesh->viewPointCount,
                           func_isolines);
    return mesh.release();
}

ModelClass *ModelClass::convertGridToMesh(int base)
{
    ModelClass *out = derivedModel(base);
    for (auto &grid : grids) {
        // Each mesh takes list base `base` plus five for every mesh already in the result. A grid
        // whose conversion fails for lack of memory is left out rather than stopping the others.
        if (MeshClass *mesh = gridToMesh(grid.get(), base + 5 * int(out->meshes.size())))
            out->meshes.emplace_back(mesh);
    }
    placeBeside(out);
    return out;
}
