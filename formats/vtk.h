#pragma once

// The legacy VTK cell type written for a mesh cell type: 1 point, 3 segment, 5 triangle,
// 9 quadrilateral, 7 any other polygon, 10 tetrahedron, 14 pyramid, 13 prism, 12 hexahedron;
// 0 for a code no mesh holds.
int vtkCellType(int cellType);
