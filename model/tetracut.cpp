/*
 * Lists the points where a level cuts a tetrahedron, or bounds the part of face 0, 1, 2 it keeps,
 * as pairs of tetrahedron points, then orders them into a polygon; orderPolygon expects the xyz
 * rows in the same order as the pairs.
 */
#include "model/tetracut.h"

#include <utility>

namespace TetraCut {

namespace {

const int EDGES[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
const int FACE_EDGES[3][2] = {{0, 1}, {0, 2}, {1, 2}};

bool crosses(const int side[4], const int edge[2])
{
    // The product is negative only for ends strictly on opposite sides; an end lying on the level
    // is listed by itself instead.
    return side[edge[0]] * side[edge[1]] < 0;
}

// At most four points arise: pos * neg crossings plus the points on the level, out of four.
void addPair(int pairs[4][2], int &count, int a, int b)
{
    pairs[count][0] = a;
    pairs[count][1] = b;
    ++count;
}

bool sharePoint(const int a[2], const int b[2])
{
    return a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1];
}

} // namespace

int sectionPairs(const int side[4], int pairs[4][2])
{
    int count = 0;
    for (const auto &edge : EDGES)
        if (crosses(side, edge))
            addPair(pairs, count, edge[0], edge[1]);
    for (int i = 0; i < 4; ++i)
        if (side[i] == 0)
            addPair(pairs, count, i, i);
    return count;
}

int keptFacePairs(const int side[4], int pairs[4][2])
{
    int count = 0;
    for (const auto &edge : FACE_EDGES)
        if (crosses(side, edge))
            addPair(pairs, count, edge[0], edge[1]);
    for (int i = 0; i < 3; ++i)
        if (side[i] <= 0)
            addPair(pairs, count, i, i);
    return count;
}

void orderPolygon(int count, const int pairs[4][2], const float xyz[4][3], int order[4])
{
    for (int i = 0; i < 4; ++i)
        order[i] = i;
    if (count == 4) {
        // Neighbouring points of a quadrilateral share a tetrahedron point: sides -1, -1, 1 in
        // keptFacePairs give (0,2), (1,2), (0,0), (1,1), where pairs 1 and 2 share none, so order
        // becomes 0, 1, 3, 2.
        if (!sharePoint(pairs[0], pairs[1]))
            std::swap(order[1], order[2]);
        else if (!sharePoint(pairs[1], pairs[2]))
            std::swap(order[2], order[3]);
    }
    orientPolygon(count, xyz, order);
}

void orientPolygon(int count, const float xyz[4][3], int order[4])
{
    const float *p0 = xyz[order[0]];
    const float *p1 = xyz[order[1]];
    const float *p2 = xyz[order[2]];
    // Only the z component of the cross product is wanted, made in floats as the whole one.
    const float ax = p1[0] - p0[0], ay = p1[1] - p0[1];
    const float bx = p2[0] - p1[0], by = p2[1] - p1[1];
    // Swapping the second and last points reverses the direction and keeps point 0 first: 0, 1, 2,
    // 3 becomes 0, 3, 2, 1.
    if (ax * by - ay * bx < 0)
        std::swap(order[1], order[count == 4 ? 3 : 2]);
}

} // namespace TetraCut
