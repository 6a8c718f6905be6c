/*
 * Support routines: qsort-style comparators that treat a record's leading ints as an unordered
 * corner set, HSV colour conversion and colours picked by index, integer powers, running value
 * ranges, index wrapping, and geometric measures over xyz triples of doubles.
 */
#include "model/utils.h"

#include <algorithm>
#include <cmath>

namespace {

int sign(int a, int b)
{
    // Comparing instead of subtracting keeps extreme ints from overflowing.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares the first n ints of two records after sorting each ascending (n <= 4).
int compareSortedCorners(const int *a, const int *b, int n)
{
    int x[4];
    int y[4];
    std::copy(a, a + n, x);
    std::copy(b, b + n, y);
    // Sorting the copies makes records compare as sets: corners 3, 1, 2 equal 1, 2, 3.
    std::sort(x, x + n);
    std::sort(y, y + n);
    for (int i = 0; i < n; ++i)
        if (x[i] != y[i])
            return sign(x[i], y[i]);
    return 0;
}

// Corners first, then the int that follows them (the material).
int compareFaces(const void *a, const void *b, int n)
{
    const int *fa = static_cast<const int *>(a);
    const int *fb = static_cast<const int *>(b);
    const int r = compareSortedCorners(fa, fb, n);
    // Equal corner sets are told apart by material, so a quad face record spans five ints.
    return r ? r : sign(fa[n], fb[n]);
}

float length3(float x, float y, float z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// x to the power n >= 0 by squaring, every intermediate in T.
template <class T>
T powIntOf(T x, int n)
{
    if (n <= 0)
        return 1;
    if (n == 1)
        return x;
    const T h = powIntOf(x, n / 2);
    return n % 2 ? x * h * h : h * h;
}

} // namespace

int compareInt(const void *a, const void *b)
{
    return sign(*static_cast<const int *>(a), *static_cast<const int *>(b));
}

int compareTriangleFaces(const void *a, const void *b)
{
    return compareFaces(a, b, 3);
}

int compareQuadFaces(const void *a, const void *b)
{
    return compareFaces(a, b, 4);
}

int compareEdges(const void *a, const void *b)
{
    return compareSortedCorners(static_cast<const int *>(a), static_cast<const int *>(b), 2);
}

int compareTriangleVertices(const void *a, const void *b)
{
    return compareSortedCorners(static_cast<const int *>(a), static_cast<const int *>(b), 3);
}

int compareQuadVertices(const void *a, const void *b)
{
    return compareSortedCorners(static_cast<const int *>(a), static_cast<const int *>(b), 4);
}

void hsvToRgb(float hue, float value, float saturation, float &r, float &g, float &b)
{
    // Hue is in degrees, with six sectors of 60, and value comes before saturation; negative hues
    // wrap, so -30 gives sector 5 with f = 0.5.
    const float h = hue / 60.0f;
    const float fl = std::floor(h);
    int sector = int(fl) % 6;
    if (sector < 0)
        sector += 6;
    const float f = h - fl;
    const float v = value;
    const float s = saturation;
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
}

float rgbToHue(float r, float g, float b)
{
    const float mx = std::max(r, std::max(g, b));
    const float mn = std::min(r, std::min(g, b));
    if (mx == mn)
        return 0;
    const float d = mx - mn;
    // With red as maximum the raw hue can be negative; adding 360 keeps it in 0..360, e.g. r = 1,
    // g = 0, b = 0.5 gives 330.
    if (mx == r)
        return 60 * (g - b) / d + (g < b ? 360 : 0);
    if (mx == g)
        return 60 * (b - r) / d + 120;
    return 60 * (r - g) / d + 240;
}

void indexColor(int n, float alpha, unsigned char rgba[4])
{
    float hue = 0;
    float value = 1;
    if (n <= 3) {
        hue = n <= 1 ? 0.0f : (n - 1) * 80.0f;
    } else {
        // For n above 3, b ends as 6 or the largest of 12, 24, 48, ... below n, and g counts the
        // doublings; hue steps by 240 / b from a half-step offset, and value shrinks as g grows.
        // For n = 13 this gives b = 12, g = 2, hue 10 and value 0.75; n = 4 gives hue -100, which
        // hsvToRgb wraps to 260.
        int b = 6;
        int g = 1;
        // 12 * 2^(g-1) without overflowing for huge n.
        for (long long step = 12; step < n; step *= 2) {
            b = int(step);
            ++g;
        }
        hue = (n - b - 1) * (240.0f / b) + 240.0f / (2.0f * b);
        value = 0.5f / g + 0.5f;
    }
    float r, gr, bl;
    hsvToRgb(hue, value, 1.0f, r, gr, bl);
    rgba[0] = static_cast<unsigned char>(r * 255);
    rgba[1] = static_cast<unsigned char>(gr * 255);
    rgba[2] = static_cast<unsigned char>(bl * 255);
    rgba[3] = static_cast<unsigned char>(alpha * 255);
}

float powInt(float x, int n)
{
    return powIntOf(x, n);
}

double powInt(double x, int n)
{
    return powIntOf(x, n);
}

void widenRange(const double *values, size_t count, size_t stride, float &lo, float &hi,
                bool &empty)
{
    if (count == 0)
        return;
    // Kept in locals: through the references the compiler would store every step.
    float l = empty ? float(values[0]) : lo;
    // While empty is set, lo and hi are ignored and the range starts at the first value; values
    // are read every stride doubles.
    float h = empty ? float(values[0]) : hi;
    for (size_t i = 0; i < count; ++i) {
        const float v = float(values[i * stride]);
        l = std::min(l, v);
        h = std::max(h, v);
    }
    lo = l;
    hi = h;
    empty = false;
}

int wrapIndex(int i, int n)
{
    // A non-positive n leaves i as given; otherwise the result lies in 0..n-1, e.g. -1 with n = 5
    // gives 4.
    if (n <= 0)
        return i;
    while (i < 0)
        i += n;
    while (i >= n)
        i -= n;
    return i;
}

float polygonArea(const double *vertices, const int *indices, int n)
{
    if (n < 3)
        return 0;
    // Each index picks an xyz triple; the polygon is split into a fan of triangles from its first
    // point, and their unsigned Heron areas are summed in floats.
    const double *c0 = vertices + 3 * indices[0];
    float area = 0;
    for (int i = 1; i + 1 < n; ++i) {
        const double *c1 = vertices + 3 * indices[i];
        const double *c2 = vertices + 3 * indices[i + 1];
        const float a = length3(float(c1[0] - c0[0]), float(c1[1] - c0[1]), float(c1[2] - c0[2]));
        const float b = length3(float(c2[0] - c1[0]), float(c2[1] - c1[1]), float(c2[2] - c1[2]));
        const float c = length3(float(c0[0] - c2[0]), float(c0[1] - c2[1]), float(c0[2] - c2[2]));
        const float s = (a + b + c) / 2;
        // Rounding can make the product of a flat triangle slightly negative.
        const float h = s * (s - a) * (s - b) * (s - c);
        area += h > 0 ? std::sqrt(h) : 0.0f;
    }
    return area;
}

float tetrahedronVolume(const double *vertices, int i0, int i1, int i2, int i3)
{
    const double *p0 = vertices + 3 * i0;
    const double *p1 = vertices + 3 * i1;
    const double *p2 = vertices + 3 * i2;
    const double *p3 = vertices + 3 * i3;
    const double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    const double c[3] = {p3[0] - p0[0], p3[1] - p0[1], p3[2] - p0[2]};
    // This is the scalar triple product; its absolute value over 6 gives the volume whatever the
    // point order, e.g. 1/6 for the unit corner tetrahedron.
    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                     + a[2] * (b[0] * c[1] - b[1] * c[0]);
    return float(std::fabs(det) / 6.0);
}

void triangleNormalD(const double p0[3], const double p1[3], const double p2[3], float out[3])
{
    const float a[3] = {float(p0[0]), float(p0[1]), float(p0[2])};
    const float b[3] = {float(p1[0]), float(p1[1]), float(p1[2])};
    const float c[3] = {float(p2[0]), float(p2[1]), float(p2[2])};
    triangleNormal(a, b, c, out);
}

void planeThroughPoints(const double p1[3], const double p2[3], const double p3[3],
                        PlaneCoefficients &out)
{
    const double u[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double v[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    // The normal (p2 - p1) x (p3 - p1) is not normalised, and d makes p1 give zero: points 0, x
    // unit and y unit give 0, 0, 1, 0, the plane z = 0.
    out.a = u[1] * v[2] - u[2] * v[1];
    out.b = u[2] * v[0] - u[0] * v[2];
    out.c = u[0] * v[1] - u[1] * v[0];
    out.d = -(out.a * p1[0] + out.b * p1[1] + out.c * p1[2]);
}

float planeValue(const double p[3], const PlaneCoefficients &plane)
{
    // The value is signed and scaled by the normal's length; it is positive on the normal's side,
    // e.g. (0, 0, 2) gives 2 for z = 0.
    return float(plane.a * p[0] + plane.b * p[1] + plane.c * p[2] + plane.d);
}
