#pragma once

// Cell-type codes of mesh cells, which are also the indices of a mesh's per-type tables.
// 1 point, 2 segment, 3..100 polygon with that many corners, and four volume cells.
enum CellType {
    CELL_POINT = 1,
    CELL_SEGMENT = 2,
    CELL_TRIANGLE = 3,
    CELL_QUAD = 4,
    CELL_MAX_POLYGON = 100,
    CELL_TETRAHEDRON = 101,
    CELL_PYRAMID = 103,
    CELL_PRISM = 104,
    CELL_HEXAHEDRON = 108
};

// Entries of every per-cell-type table of a mesh (codes 0..109).
constexpr int CELL_TYPE_COUNT = 110;
// Entries of the visible-face and selected-face tables (indexed by the number of corners).
constexpr int FACE_TABLE_SIZE = 100;

// Number of vertices of a cell of type `code`.
constexpr int nodesOf(int code)
{
    return code == CELL_TETRAHEDRON ? 4
         : code == CELL_PYRAMID     ? 5
         : code == CELL_PRISM       ? 6
         : code == CELL_HEXAHEDRON  ? 8
                                    : code;
}

// True for the codes a mesh may hold cells of.
constexpr bool isValidCellType(int code)
{
    return (code >= 1 && code <= 100) || code == CELL_TETRAHEDRON || code == CELL_PYRAMID
        || code == CELL_PRISM || code == CELL_HEXAHEDRON;
}

constexpr bool isVolumeCellType(int code) { return code > 100; }
