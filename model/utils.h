#pragma once

#include <cmath>
#include <cstddef>

// Small geometry, sorting and colour helpers shared by the model, its builders and the view.

typedef double _DREAL;
struct _DREAL3 {
    double x, y, z;
};

// One face of a cell: n corner vertex indices, then the material (0 without materials),
// the cell type code and the cell's index within its type (n + 3 ints in all).
// Arrays of these are plain int arrays sorted with qsort, so this is only a layout note.
struct FaceRecord {
    int v[1];
};

// Two vertex indices of an edge, in any order.
struct EdgeRecord {
    int a, b;
};

// The plane a·x + b·y + c·z + d = 0.
struct PlaneCoefficients {
    double a, b, c, d;
};

// qsort comparators (-1, 0, 1).
int compareInt(const void *a, const void *b);
int compareTriangleFaces(const void *a, const void *b);
int compareQuadFaces(const void *a, const void *b);
int compareEdges(const void *a, const void *b);
int compareTriangleVertices(const void *a, const void *b);
int compareQuadVertices(const void *a, const void *b);

// Colours. Note the argument order of hsvToRgb: hue, value, saturation.
void hsvToRgb(float hue, float value, float saturation, float &r, float &g, float &b);
float rgbToHue(float r, float g, float b);
void indexColor(int n, float alpha, unsigned char rgba[4]);

// Widens lo..hi (as floats) over `count` values taken every `stride` doubles. `empty` says
// that the range has no value yet; the first value then sets both ends and clears it.
void widenRange(const double *values, size_t count, size_t stride, float &lo, float &hi,
                bool &empty);

float powInt(float x, int n);
double powInt(double x, int n);
int wrapIndex(int i, int n);
float polygonArea(const double *vertices, const int *indices, int n);
float tetrahedronVolume(const double *vertices, int i0, int i1, int i2, int i3);

// Inline: the builders call them for every triangle of a big block.
inline void vec3Subtract(float a[3], const float b[3])
{
    a[0] -= b[0];
    a[1] -= b[1];
    a[2] -= b[2];
}

inline void vec3Cross(float a[3], const float b[3])
{
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    a[0] = x;
    a[1] = y;
    a[2] = z;
}

inline void vec3Normalize(float v[3])
{
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len < 1e-10f)
        return;
    const float k = 1.0f / len;
    v[0] *= k;
    v[1] *= k;
    v[2] *= k;
}

inline void triangleNormal(const float p0[3], const float p1[3], const float p2[3], float out[3])
{
    float e[3] = {p2[0], p2[1], p2[2]};
    vec3Subtract(e, p0);
    out[0] = p1[0];
    out[1] = p1[1];
    out[2] = p1[2];
    vec3Subtract(out, p0);
    vec3Cross(out, e);
    vec3Normalize(out);
}

void triangleNormalD(const double p0[3], const double p1[3], const double p2[3], float out[3]);
void planeThroughPoints(const double p1[3], const double p2[3], const double p3[3],
                        PlaneCoefficients &out);
float planeValue(const double p[3], const PlaneCoefficients &plane);

