#pragma once

// The ZONETYPE the Tecplot writer gives the cells of a mesh cell type: FETRIANGLE,
// FEQUADRILATERAL, FETETRAHEDRON, FEBRICK, and FEPOLYGON for every other type.
const char *tecplotZoneType(int cellType);
