#pragma once

#include "model/celltype.h"

// The faces of a volume cell as local corners, in the order they are collected.
struct VolumeShape
{
    int type;
    int triangleCount;
    int triangles[4][3];
    int quadCount;
    int quads[6][4];
};

// Volume cells in the order their faces are collected: tetrahedra, hexahedra, pyramids,
// prisms.
inline constexpr VolumeShape volumeShapes[] = {
    {CELL_TETRAHEDRON, 4, {{1, 2, 3}, {0, 2, 1}, {0, 1, 3}, {0, 3, 2}}, 0, {}},
    {CELL_HEXAHEDRON, 0, {},
     6, {{0, 1, 5, 4}, {0, 3, 2, 1}, {0, 4, 7, 3}, {6, 7, 4, 5}, {6, 2, 3, 7}, {6, 5, 1, 2}}},
    {CELL_PYRAMID, 4, {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}, 1, {{0, 3, 2, 1}}},
    {CELL_PRISM, 2, {{0, 1, 2}, {5, 4, 3}}, 3, {{0, 2, 5, 3}, {2, 1, 4, 5}, {1, 0, 3, 4}}},
};
