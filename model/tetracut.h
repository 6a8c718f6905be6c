#pragma once

// The exact cut of a tetrahedron at a level (a plane, or a value of a function), shared by
// the smooth intersection and the isosurfaces. A tetrahedron has points 0..3; each lies
// below (-1), on (0) or above (1) the level. A point of the section polygon is identified
// by the pair of tetrahedron points it lies between, or by (i, i) for point i itself.
namespace TetraCut {

// Side of a value relative to the level at 0.
inline int sideOf(double value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// The section polygon's points: one per tetrahedron edge whose ends lie strictly on opposite
// sides, edges visited as (0,1), (0,2), (0,3), (1,2), (1,3), (2,3), then every point lying on
// the level. Returns their number (at most four).
int sectionPairs(const int side[4], int pairs[4][2]);

// The part of the face triangle 0, 1, 2 on or below the level: the crossing points of its
// edges (0,1), (0,2), (1,2), then its points on or below the level. Returns their number.
int keptFacePairs(const int side[4], int pairs[4][2]);

// The order in which 3 or 4 section points make a polygon: a quadrilateral is made cyclic by
// the pairs its points came from, then the polygon is turned so that the z component of
// (p1 - p0) x (p2 - p1) is not negative. `xyz` holds the points' coordinates.
void orderPolygon(int count, const int pairs[4][2], const float xyz[4][3], int order[4]);

// Turns a polygon of 3 or 4 points given in cyclic `order` so that the z component of
// (p1 - p0) x (p2 - p1) is not negative: exchanges its second and last points otherwise.
void orientPolygon(int count, const float xyz[4][3], int order[4]);

} // namespace TetraCut
