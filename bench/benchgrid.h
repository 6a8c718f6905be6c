#pragma once
// The structured grid of the builder benchmarks: n^3 vertices over [-1, 1]^3 with the vertex
// function x^2 + y^2 + z^2, whose level sets are spheres about the centre.
#include "model/gridclass.h"

#include <algorithm>

inline GridClass *radiusGrid(int n)
{
    auto *grid = new GridClass;
    grid->I = grid->J = grid->K = n;
    grid->CountOfVertices = n * n * n;
    grid->vertices.allocate(size_t(3) * grid->CountOfVertices);
    grid->CountOfFunctions = 1;
    grid->vertFuncs.allocate(1);
    grid->vertFuncs[0].allocate(size_t(grid->CountOfVertices));
    grid->vertFuncFlags.allocate(1);
    const auto at = [n](int i) { return -1 + 2.0 * i / (n - 1); };
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const size_t v = size_t(grid->vertexIndex(i, j, k));
                const double p[3] = {at(i), at(j), at(k)};
                std::copy(p, p + 3, grid->vertices.data() + 3 * v);
                grid->vertFuncs[0][v] = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
            }
    return grid;
}
