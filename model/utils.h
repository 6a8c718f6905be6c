#pragma once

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

void vec3Subtract(float a[3], const float b[3]);
void vec3Cross(float a[3], const float b[3]);
void vec3Normalize(float v[3]);
void triangleNormal(const float p0[3], const float p1[3], const float p2[3], float out[3]);
void triangleNormalD(const double p0[3], const double p1[3], const double p2[3], float out[3]);
void planeThroughPoints(const double p1[3], const double p2[3], const double p3[3],
                        PlaneCoefficients &out);
float planeValue(const double p[3], const PlaneCoefficients &plane);

