/*
 * Keeps a clipping plane as a point and a normal with a transform of its own. fitToBox cuts the
 * plane with a box enlarged by a tenth of its size on every side. It finds the box corners on the
 * plane and the edges it crosses, then orders those hits into an outline by the box faces they
 * share. draw draws that outline as lines and fills it as a triangle fan.
 */
#include "model/clipplaneclass.h"

#include <qopengl.h>

#include <algorithm>
#include <cmath>

namespace {

// Corners of the box (0 low, 1 high per axis) and the three faces each lies on.
// Faces: 0 z = lo, 1 y = lo, 2 x = lo, 3 z = hi, 4 y = hi, 5 x = hi.
struct Corner {
    int x, y, z;
    int faces[3];
};

// Example: corner 0 at x lo, y hi, z hi lies on faces 3, 4 and 2.
const Corner corners[8] = {
    {0, 1, 1, {3, 4, 2}}, {1, 1, 1, {3, 4, 5}}, {1, 0, 1, {3, 1, 5}}, {0, 0, 1, {3, 1, 2}},
    {0, 1, 0, {0, 4, 2}}, {1, 1, 0, {0, 4, 5}}, {1, 0, 0, {0, 1, 5}}, {0, 0, 0, {0, 1, 2}},
};

// The twelve edges as (start, end) corners.
const int edges[12][2] = {
    {1, 0}, {2, 1}, {3, 2}, {0, 3}, {5, 4}, {6, 5}, {7, 6}, {4, 7},
    {4, 0}, {5, 1}, {6, 2}, {7, 3},
};

// A plane can touch at most all 8 corners and 12 edges, which bounds the hits.
constexpr int MAX_POINTS = 8 + 12;

struct Hit {
    double p[3];
    // -1 marks an unused face slot.
    int faces[3];
};

bool hasFace(const Hit &h, int face)
{
    // -1 never matches, so unused slots never join two hits.
    return face >= 0 && std::find(h.faces, h.faces + 3, face) != h.faces + 3;
}

bool shareFace(const Hit &a, const Hit &b)
{
    return std::any_of(a.faces, a.faces + 3, [&](int f) { return hasFace(b, f); });
}

} // namespace

ClipPlaneClass::ClipPlaneClass()
    : count(1), point{0, 0, 0}, normal{1, 0, 0}, transform(new TransformClass)
{
}

ClipPlaneClass::~ClipPlaneClass() = default;

ClipPlaneClass *ClipPlaneClass::clone() const
{
    ClipPlaneClass *out = new ClipPlaneClass;
    out->count = count;
    // At most count points are copied; a plane without an outline stays without one.
    if (polygon)
        out->polygon.assign(polygon.data(), std::min(polygon.size(), size_t(std::max(count, 0)) * 3));
    out->flag = flag;
    std::copy(point, point + 3, out->point);
    std::copy(normal, normal + 3, out->normal);
    out->transform.reset(transform->clone());
    return out;
}

void ClipPlaneClass::copyTransform(const TransformClass &t)
{
    *transform = t;
}

void ClipPlaneClass::fitToBox(const float lo[3], const float hi[3])
{
    float box[2][3];
    for (int a = 0; a < 3; ++a) {
        // Example: lo 0, hi 10 on an axis gives a box from -1 to 11 there.
        const float e = std::fabs(hi[a] - lo[a]);
        box[0][a] = float(lo[a] - 0.1 * e);
        box[1][a] = float(hi[a] + 0.1 * e);
    }
    double pos[8][3];
    double dist[8];
    for (int c = 0; c < 8; ++c) {
        pos[c][0] = box[corners[c].x][0];
        pos[c][1] = box[corners[c].y][1];
        pos[c][2] = box[corners[c].z][2];
        dist[c] = 0;
        for (int a = 0; a < 3; ++a)
            dist[c] += (pos[c][a] - point[a]) * normal[a];
    }

    Hit hits[MAX_POINTS];
    int found = 0;
    for (int c = 0; c < 8; ++c) {
        if (std::fabs(dist[c]) < 1e-7) {
            std::copy(pos[c], pos[c] + 3, hits[found].p);
            std::copy(corners[c].faces, corners[c].faces + 3, hits[found].faces);
            ++found;
        }
    }
    for (const auto &edge : edges) {
        const int s = edge[0];
        const int e = edge[1];
        // Only a strict sign change counts; an edge ending on the plane is skipped, since that
        // corner was already taken.
        if (!(dist[s] * dist[e] < 0))
            continue;
        // a is the axis the edge runs along. The hit solves normal · (p - point) = 0 for that
        // coordinate. normal[a] cannot be 0 here, because the two ends then would have the same
        // distance.
        const int a = pos[s][0] == pos[e][0] ? (pos[s][1] == pos[e][1] ? 2 : 1) : 0;
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        Hit &h = hits[found++];
        std::copy(pos[e], pos[e] + 3, h.p);
        h.p[a] = point[a] - ((pos[e][b] - point[b]) * normal[b]
                             + (pos[e][c] - point[c]) * normal[c]) / normal[a];
        int k = 0;
        std::fill(h.faces, h.faces + 3, -1);
        // The two faces both ends lie on become the hit's faces; the third slot stays -1.
        for (int f : corners[e].faces)
            if (std::find(corners[s].faces, corners[s].faces + 3, f) != corners[s].faces + 3)
                h.faces[k++] = f;
    }

    // Four points that share a face of the box: the plane lies in that face.
    if (found == 4) {
        // The face is struck from all four, so they join only along edges and never across the
        // face's diagonal.
        for (int f : hits[0].faces) {
            if (f < 0 || !hasFace(hits[1], f) || !hasFace(hits[2], f) || !hasFace(hits[3], f))
                continue;
            for (int i = 0; i < 4; ++i)
                std::replace(hits[i].faces, hits[i].faces + 3, f, -1);
        }
    }

    int order[MAX_POINTS];
    bool used[MAX_POINTS] = {};
    int ordered = 0;
    if (found > 0) {
        order[ordered++] = 0;
        used[0] = true;
    }
    int current = 0;
    bool appended = true;
    // Greedy chain from hit 0: each hit sharing a face with the current one is appended and
    // becomes current. It stops when a pass adds nothing.
    while (ordered < found && appended) {
        appended = false;
        for (int i = 1; i < found; ++i) {
            if (used[i] || !shareFace(hits[current], hits[i]))
                continue;
            order[ordered++] = i;
            used[i] = true;
            current = i;
            appended = true;
        }
    }

    polygon.allocate(size_t(ordered) * 3);
    for (int i = 0; i < ordered && polygon; ++i)
        for (int a = 0; a < 3; ++a)
            polygon[size_t(i) * 3 + a] = float(hits[order[i]].p[a]);
    // Points that could not be joined to the outline are left out rather than drawn unset.
    count = polygon ? ordered : 0;
}

void ClipPlaneClass::draw() const
{
    if (count == 0 || !polygon)
        return;
    const int n = std::min(count, int(polygon.size() / 3));
    if (n == 0)
        return;
    const float *p = polygon.data();
    glBegin(GL_LINES);
    // The modulo closes the outline from the last point back to the first.
    for (int i = 0; i < n; ++i) {
        glVertex3fv(p + 3 * i);
        glVertex3fv(p + 3 * ((i + 1) % n));
    }
    glEnd();
    glBegin(GL_TRIANGLES);
    // A plane's cut through a box is convex, so a fan from the first point fills it; fewer than
    // three points give no triangles.
    for (int k = 1; k + 1 < n; ++k) {
        glVertex3fv(p);
        glVertex3fv(p + 3 * k);
        glVertex3fv(p + 3 * (k + 1));
    }
    glEnd();
}
