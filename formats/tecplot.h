#pragma once

// The ZONETYPE the Tecplot writer gives the cells of a mesh cell type: FETRIANGLE (also for
// polygons of 5 to 100 corners, written as fans), FEQUADRILATERAL, FETETRAHEDRON, FEBRICK
// (also for pyramids and prisms, written with repeated corners), and FEPOLYGON for points
// and segments.
const char *tecplotZoneType(int cellType);
