#pragma once

// Small blocks built in place for the model tests.

#include "model/gridclass.h"
#include "model/meshclass.h"

#include <initializer_list>
#include <vector>

namespace Blocks {

inline void setVertices(BasicClass &b, std::initializer_list<double> xyz)
{
    b.CountOfVertices = int(xyz.size() / 3);
    b.vertices.assign(xyz.begin(), xyz.size());
}

// Cells of one type: their vertex ids, cell after cell.
inline void setCells(MeshClass &m, int type, std::initializer_list<int> ids)
{
    if (!m.cellVertices)
        m.cellVertices.allocate(CELL_TYPE_COUNT);
    m.cellCount[type] = int(ids.size()) / nodesOf(type);
    m.cellVertices[type].assign(ids.begin(), ids.size());
}

template <class T>
void setTable(HeapTable<T> &table, int type, std::initializer_list<T> values)
{
    if (!table)
        table.allocate(CELL_TYPE_COUNT);
    table[type].assign(values.begin(), values.size());
}

// One vertex function with the given values.
inline void setVertexFunction(BasicClass &b, std::initializer_list<double> values)
{
    b.CountOfFunctions = 1;
    b.vertFuncs.allocate(1);
    b.vertFuncs[0].assign(values.begin(), values.size());
    b.vertFuncFlags.allocate(1);
}

// An I x J x K grid of unit spacing; vertex (i, j, k) lies at (i, j, k).
inline void makeGrid(GridClass &g, int I, int J, int K)
{
    g.I = I;
    g.J = J;
    g.K = K;
    g.CountOfVertices = I * J * K;
    g.vertices.allocate(3 * size_t(g.CountOfVertices));
    for (int k = 0; k < K; ++k)
        for (int j = 0; j < J; ++j)
            for (int i = 0; i < I; ++i) {
                double *p = g.vertices.data() + 3 * size_t(g.vertexIndex(i, j, k));
                p[0] = i;
                p[1] = j;
                p[2] = k;
            }
}

// The selected cells of one type, as a bit mask (bit c for cell c); -1 without a table.
inline int selectionMask(const MeshClass &m, int type)
{
    if (!m.cellSelected)
        return -1;
    int mask = 0;
    for (size_t c = 0; c < m.cellSelected[type].size(); ++c)
        mask |= m.cellSelected[type][c] ? 1 << c : 0;
    return mask;
}

inline std::vector<int> ids(const MeshClass &m, int type)
{
    const HeapArray<int> &a = m.cellVertices[type];
    return std::vector<int>(a.begin(), a.end());
}

} // namespace Blocks
