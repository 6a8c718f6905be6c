#pragma once

#include "model/basicclass.h"

// A structured I x J x K block; vertex (i, j, k) is number i + I*(j + J*k). Cell functions
// are stored per function over the max(I-1,1)*max(J-1,1)*max(K-1,1) cells.
class GridClass : public BasicClass
{
public:
    GridClass();
    ~GridClass();

    void reset() override;
    void release() override;

    // A deep copy owned by the caller; null when memory runs out.
    GridClass *clone() const;
    int computeCellsFuncs();

    // Number of cells (an axis of one vertex counts as one layer).
    int cellCountTotal() const;
    int vertexIndex(int i, int j, int k) const { return i + I * (j + J * k); }
    int cellIndex(int i, int j, int k) const
    {
        return i + (I - 1) * (j + (J - 1) * k);
    }

    // --- render data ---
    int prepareData();
    int constructEdges();
    int constructTexCoords(int function, float fmin, float fmax, int kind);
    // The cell (i, j, k) that drawn triangle `triangle` belongs to, given the slice planes.
    void getCellOfTriangle(int &i, int &j, int &k, int triangle, int pi, int pj, int pk) const;
    void drawCell(int i, int j, int k) const;

    // --- IJK slices ---

    // --- selection ---

    // --- cuts, isosurfaces ---

    // --- writers ---
    // Six triangle corners per quad face of every cell, inner faces included.
    int countFaceVertices();

    int I = -1;
    int J = -1;
    int K = -1;
    HeapTable<double> cellFuncs;   // countOfCF arrays, one value per cell

private:
    void releaseGrid();
};
