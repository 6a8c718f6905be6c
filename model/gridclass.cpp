/*
 * Handles the life cycle of a structured grid block: setting up, resetting and releasing its
 * lattice and cell functions, deep-copying it, and finding the value range of each cell function
 * over the grid's cells.
 */
#include "model/gridclass.h"

#include "model/utils.h"

#include <algorithm>
#include <memory>

GridClass::GridClass()
{
    resetBase();
}

GridClass::~GridClass()
{
    GridClass::release();
}

// Only the common part: the lattice size and the cell functions stay.
void GridClass::reset()
{
    resetBase();
    drawnPlanes = TrianglePlanes();
}

void GridClass::release()
{
    releaseBase();
    releaseGrid();
    reset();
}

void GridClass::releaseGrid()
{
    I = J = K = -1;
    cellFuncs.clear();
    countOfCF = 0;
}

GridClass *GridClass::clone() const
{
    std::unique_ptr<GridClass> out(new GridClass);
    bool ok = copyDataTo(out.get());
    out->I = I;
    out->J = J;
    out->K = K;
    out->drawnPlanes = drawnPlanes;
    ok &= copyTable(out->cellFuncs, cellFuncs);
    return ok ? out.release() : nullptr;
}

int GridClass::cellCountTotal() const
{
    // An axis of a single vertex still counts as one layer of cells: I = 1, J = 3, K = 4 gives 1 *
    // 2 * 3 = 6 cells.
    return std::max(I - 1, 1) * std::max(J - 1, 1) * std::max(K - 1, 1);
}

int GridClass::computeCellsFuncs()
{
    if (!cellFuncs)
        return NO_ERROR;
    return catchErrors("computeCellsFuncs", [this] {
        const size_t nf = allocateCellFuncRanges();
        const size_t cells = size_t(cellCountTotal());
        for (size_t f = 0; f < nf && f < cellFuncs.size(); ++f) {
            bool empty = true;
            // Only the first min(cells, size) values of each function widen its range, so a
            // function array shorter than the cell count is never read past its end.
            widenRange(cellFuncs[f].data(), std::min(cells, cellFuncs[f].size()), 1,
                       cellFuncMin[f], cellFuncMax[f], empty);
        }
        return int(NO_ERROR);
    });
}
