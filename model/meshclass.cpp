/*
 * Handles the lifetime and data checks of an unstructured mesh block. Construction and reset empty
 * its per-type tables; release frees them and then resets, and clone makes a deep copy.
 * prepareData runs three steps in order: the index check, the base class's size computation and
 * the cell-function ranges, stopping at the first failure. usedMaterials lists the materials of
 * the cells that pass the filter.
 */
#include "model/meshclass.h"

#include "model/utils.h"

#include <QSet>

#include <algorithm>

MeshClass::MeshClass()
{
    resetMesh();
}

MeshClass::~MeshClass()
{
    // Qualified so the mesh's own release runs: it frees the base and mesh tables and then resets
    // the counts and flags.
    MeshClass::release();
}

void MeshClass::reset()
{
    resetBase();
    resetMesh();
}

void MeshClass::release()
{
    releaseBase();
    releaseMesh();
    // reset comes after the release so the cell counts go back to zero and each type is shown
    // again.
    reset();
}

void MeshClass::resetMesh()
{
    // Unlike releaseMesh, this also zeroes the counts, shows each cell type again and clears the
    // deferred, smooth-normal and pick-table flags.
    std::fill(cellCount, cellCount + CELL_TYPE_COUNT, 0);
    cellVertices.clear();
    cellFuncs.clear();
    cellMaterials.clear();
    cellFilter.clear();
    cellSelected.clear();
    vertexMarks.clear();
    borderEdges.clear();
    pickTable.clear();
    std::fill(faceCount, faceCount + FACE_TABLE_SIZE, 0);
    std::fill(selFaceCount, selFaceCount + FACE_TABLE_SIZE, 0);
    for (int n = 0; n < FACE_TABLE_SIZE; ++n) {
        faceList[n].clear();
        selFaceList[n].clear();
    }
    std::fill(typeShown, typeShown + CELL_TYPE_COUNT, true);
    edgeLinesDeferred = viewPointsDeferred = smoothNormals = pickTableWanted = false;
}

void MeshClass::releaseMesh()
{
    cellVertices.clear();
    cellMaterials.clear();
    cellFuncs.clear();
    cellFilter.clear();
    cellSelected.clear();
    vertexMarks.clear();
    borderEdges.clear();
    for (int n = 0; n < FACE_TABLE_SIZE; ++n) {
        faceList[n].clear();
        selFaceList[n].clear();
    }
    pickTable.clear();
}

MeshClass *MeshClass::clone() const
{
    // The unique_ptr deletes the half-built copy. ok gathers each copy's result with &=, so one
    // failed copy makes the clone null.
    std::unique_ptr<MeshClass> out(new MeshClass);
    bool ok = copyDataTo(out.get());
    std::copy(cellCount, cellCount + CELL_TYPE_COUNT, out->cellCount);
    ok &= copyTable(out->cellVertices, cellVertices);
    ok &= copyTable(out->cellMaterials, cellMaterials);
    ok &= copyTable(out->cellFuncs, cellFuncs);
    std::copy(typeShown, typeShown + CELL_TYPE_COUNT, out->typeShown);
    ok &= copyTable(out->cellFilter, cellFilter);
    ok &= copyTable(out->cellSelected, cellSelected);
    ok &= out->vertexMarks.copyFrom(vertexMarks);
    ok &= out->pickTable.copyFrom(pickTable);
    std::copy(faceCount, faceCount + FACE_TABLE_SIZE, out->faceCount);
    for (int n = 0; n < FACE_TABLE_SIZE; ++n)
        ok &= out->faceList[n].copyFrom(faceList[n]);
    out->edgeLinesDeferred = edgeLinesDeferred;
    out->viewPointsDeferred = viewPointsDeferred;
    out->smoothNormals = smoothNormals;
    out->pickTableWanted = pickTableWanted;
    return ok ? out.release() : nullptr;
}

bool MeshClass::checkIndices() const
{
    for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
        if (cellCount[t] <= 0)
            continue;
        // Example: a type of 4 nodes with 10 cells needs 40 indices, and a shorter array counts as
        // bad data.
        const size_t count = size_t(nodesOf(t)) * size_t(cellCount[t]);
        if (!cellVertices || cellVertices[t].size() < count)
            return true;
        // Negative indices turn into huge unsigned ones, so one maximum over the whole
        // array (a loop without exits, which vectorises) answers for both bounds.
        const int *ids = cellVertices[t].data();
        unsigned largest = 0;
        for (size_t i = 0; i < count; ++i)
            largest = std::max(largest, unsigned(ids[i]));
        // With 100 vertices, an index of 100 fails here and so does -1. A block with no vertices
        // fails for any type that has cells.
        if (CountOfVertices <= 0 || largest >= unsigned(CountOfVertices))
            return true;
    }
    return false;
}

int MeshClass::computeCellsFuncs()
{
    // Without cell functions there is no range to compute, and that is not an error.
    if (!cellFuncs)
        return NO_ERROR;
    return catchErrors("computeCellsFuncs", [this] {
        // nf is the stride of cellFuncs: function f of cell c sits at c * nf + f. With nf zero the
        // loop never runs, so nothing divides by it.
        const size_t nf = allocateCellFuncRanges();
        for (size_t f = 0; f < nf; ++f) {
            // empty is set once per function and shared by the cell types, so the range of f spans
            // the whole block.
            bool empty = true;
            for (int t = 0; t < CELL_TYPE_COUNT && size_t(t) < cellFuncs.size(); ++t) {
                const HeapArray<double> &values = cellFuncs[t];
                if (!values)
                    continue;
                // Caps the cells at what the array holds. With nf 3, 30 values and a count of 12,
                // only 10 cells are read.
                const size_t cells = std::min(size_t(std::max(cellCount[t], 0)), values.size() / nf);
                widenRange(values.data() + f, cells, nf, cellFuncMin[f], cellFuncMax[f], empty);
            }
        }
        return int(NO_ERROR);
    });
}

int MeshClass::prepareData()
{
    // Bad indices stop the preparation before the size and the ranges are computed.
    if (checkIndices())
        return ERROR_UNKNOWN;
    const int code = computeSize();
    if (code != NO_ERROR)
        return code;
    return computeCellsFuncs();
}

QList<int> MeshClass::usedMaterials() const
{
    QList<int> used;
    if (!cellMaterials)
        return used;
    QSet<int> seen;
    for (int t = 0; t < CELL_TYPE_COUNT && size_t(t) < cellMaterials.size(); ++t) {
        const HeapArray<int> &mats = cellMaterials[t];
        // A type with no filter array passes all its cells. With one, a cell passes only when its
        // byte is set, and cells past the array's end are skipped.
        const bool filtered = cellFilter && size_t(t) < cellFilter.size() && cellFilter[t];
        const size_t cells = std::min(size_t(std::max(cellCount[t], 0)), mats.size());
        for (size_t c = 0; c < cells; ++c) {
            if (filtered && (c >= cellFilter[t].size() || !cellFilter[t][c]))
                continue;
            // seen drops duplicates while used keeps the order of first appearance, type by type.
            if (!seen.contains(mats[c])) {
                seen.insert(mats[c]);
                used.append(mats[c]);
            }
        }
    }
    return used;
}
