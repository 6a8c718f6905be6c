#pragma once

// The rubber band of the 3D view unprojected into eight points, each stored z, y, x.
// With the band's corners A, B, C, D in window coordinates the points are, in order:
// A near, A far, B near, B far, C near, C far, D near, D far (near: window depth -1,
// far: +1).
struct SelectionFrustum {
    double points[8][3];
};
