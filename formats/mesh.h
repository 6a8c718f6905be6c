#pragma once

// MESH: a keyword-sectioned text format of unstructured meshes ("Vertices" with a reference
// number per vertex, then "Edges", "Triangles", "Quadrilaterals", "Tetrahedra" and
// "Hexahedra" sections with a reference number per element, closed by "End"), with function
// values in a ".bb" companion beside it. ModelClass::loadMESH reads both into one new mesh,
// ModelClass::saveMESH writes a whole model and, when it has vertex functions, its ".bb".

#include "model/modelclass.h"
