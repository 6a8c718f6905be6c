/*
 * Builds isoline segments on the coloured triangles of each block by cutting every triangle where
 * its per-corner texture coordinates cross a level. One generateLines draws every level L / count
 * of the colour map, coloured from its bands; the other draws the single level t. Both start from
 * clearIsolines, count their segments in a first pass, allocate isolinePoints (3 floats per point)
 * and isolineColors (4 bytes per point), and write two points per segment in a second pass.
 * ModelClass forwards either mode to all its meshes and grids.
 */
#include "view/render/isolines.h"

#include "model/modelclass.h"
#include "model/utils.h"
#include "view/render/colormap.h"

#include <QDebug>

#include <cmath>

namespace {

// The point where the level c lies between a (value ta) and b (value tb); a when the two
// values are equal.
void levelPoint(const float *a, const float *b, double ta, double tb, double c, float *out)
{
    // Linear interpolation written with the distances to the level: with ta = 0, tb = 1 and c =
    // 0.25, da = 0.25 and db = -0.75, giving 0.75 a + 0.25 b.
    const double da = c - ta;
    const double db = c - tb;
    for (int k = 0; k < 3; ++k)
        out[k] = da == db ? a[k] : float((db * a[k] - da * b[k]) / (db - da));
}

// Colour of the isoline at level L: the mean of the two bands it separates, at brightness v.
void levelColor(int n, int p, int L, float alpha, float brightness, unsigned char *rgba)
{
    // The band index counts down from n and is wrapped into 0 .. p - 1; with n = 10, p = 4 and L =
    // 3, K goes 7 then 3, so the hues are 240 and 160.
    int K = n - L;
    while (K >= p)
        K -= p;
    float c1[3], c2[3];
    hsvToRgb(float(K) * 240 / float(p - 1), brightness, 1, c1[0], c1[1], c1[2]);
    hsvToRgb(float(K - 1) * 240 / float(p - 1), brightness, 1, c2[0], c2[1], c2[2]);
    for (int k = 0; k < 3; ++k)
        rgba[k] = static_cast<unsigned char>((c1[k] + c2[k]) / 2 * 255);
    // Only the low byte of the truncated alpha is kept.
    rgba[3] = static_cast<unsigned char>(int(alpha) & 0xff);
}

// Frees the block's isolines before they are generated again; the number of its coloured
// triangles, or -1 when there is nothing to cut (without triangles, the isolines stay).
int clearIsolines(BasicClass &block)
{
    // Vertices are restored first, since released triangle coordinates may still be rebuilt from
    // the faces; returning before the clear keeps the previous isolines.
    block.restoreTriangleVertices();
    if (!block.triangleVertices)
        return -1;
    block.isolinePoints.clear();
    block.isolineColors.clear();
    block.isolinePointCount = 0;
    const int triangles = block.triangleVertexCount / 3;
    // Three texture coordinates are needed per triangle; otherwise the block is left with no
    // isolines.
    if (!block.texCoords || block.texCoords.size() < size_t(triangles) * 3)
        return -1;
    return triangles;
}

} // namespace

double minOfValues(const double *values, int n)
{
    // Reads values[0] unconditionally, so n must be at least 1.
    double v = values[0];
    for (int i = 1; i < n; ++i)
        if (values[i] < v)
            v = values[i];
    return v;
}

double maxOfValues(const double *values, int n)
{
    double v = values[0];
    for (int i = 1; i < n; ++i)
        if (values[i] > v)
            v = values[i];
    return v;
}

void BasicClass::sortThreeByValue(int out[3], const double values[3])
{
    // lo and hi are the first smallest and first largest index; when all three values are equal
    // they coincide and the identity order is used.
    int lo = 0, hi = 0;
    for (int k = 1; k < 3; ++k) {
        if (values[k] < values[lo])
            lo = k;
        if (values[k] > values[hi])
            hi = k;
    }
    if (lo == hi) {
        out[0] = 0;
        out[1] = 1;
        out[2] = 2;
        return;
    }
    out[0] = lo;
    // The indices sum to 3, so this is the one left; values {2, 5, 1} give lo 2, mid 0, hi 1.
    out[1] = 3 - lo - hi;
    out[2] = hi;
}

void BasicClass::generateLines(int count, int period, float alpha, float brightness)
{
    const int triangles = clearIsolines(*this);
    if (triangles < 0)
        return;

    // Per triangle: its lo, mid and hi vertex (as triangle-vertex indices) and the numbers of
    // segments c1 and, of those, c2 that end on the mid-hi edge.
    HeapArray<int> work;
    // Five ints per triangle, filled in the counting pass and read back in the writing pass.
    if (!work.allocate(size_t(triangles) * 5))
        return;
    size_t points = 0;
    for (int t = 0; t < triangles; ++t) {
        double w[3];
        for (int k = 0; k < 3; ++k)
            w[k] = double(float(count) * texCoords[3 * size_t(t) + k]);
        int order[3];
        sortThreeByValue(order, w);
        int *rec = work.data() + 5 * size_t(t);
        for (int k = 0; k < 3; ++k)
            rec[k] = 3 * t + order[k];
        const double fLo = std::floor(w[order[0]]);
        const double fMid = std::floor(w[order[1]]);
        const double fHi = std::floor(w[order[2]]);
        // Values out of any sensible range (not finite, or beyond the map) give no segment.
        const bool usable = std::isfinite(fLo) && std::isfinite(fHi) && fHi - fLo <= count;
        // c1 counts the integer levels crossed between lo and hi, c2 those above the mid floor;
        // scaled values 1.2, 3.5, 5.8 give floors 1, 3, 5, so c1 = 4 and c2 = 2.
        rec[3] = usable && fHi > fLo ? int(fHi - fLo) : 0;
        rec[4] = usable && fHi > fMid ? int(fHi - fMid) : 0;
        points += 2 * size_t(rec[3]);
    }
    qDebug() << "generateLines, width =" << count << points;
    // On a failed allocation both arrays are cleared and the count stays 0.
    if (!isolinePoints.allocate(points * 3) || !isolineColors.allocate(points * 4)) {
        isolinePoints.clear();
        isolineColors.clear();
        return;
    }
    isolinePointCount = int(points);

    size_t at = 0;
    for (int t = 0; t < triangles; ++t) {
        const int *rec = work.data() + 5 * size_t(t);
        const int lo = rec[0], mid = rec[1], hi = rec[2];
        const int c1 = rec[3], c2 = rec[4];
        const double m = std::trunc(texCoords[size_t(lo)] * float(count));
        // The first level lies just above the lo value: with tLo = 0.12 and count 10, m = 1 and
        // levels 2 .. 5 are drawn, which is c1.
        const int first = m < 0 ? 0 : m + 1 <= count ? int(m) + 1 : 0;
        const float *pLo = triangleVertices.data() + 3 * size_t(lo);
        const float *pMid = triangleVertices.data() + 3 * size_t(mid);
        const float *pHi = triangleVertices.data() + 3 * size_t(hi);
        const double tLo = texCoords[size_t(lo)];
        const double tMid = texCoords[size_t(mid)];
        const double tHi = texCoords[size_t(hi)];
        for (int s = 0; s < c1; ++s) {
            const int L = first + s;
            const double C = double(L) / count;
            float *p = isolinePoints.data() + 3 * at;
            levelPoint(pLo, pHi, tLo, tHi, C, p);
            // The lower c1 - c2 levels (2 and 3 in the example, below the mid value 0.35) end on
            // the lo-mid edge; the rest end on the mid-hi edge.
            if (s < c1 - c2)
                levelPoint(pLo, pMid, tLo, tMid, C, p + 3);
            else
                levelPoint(pMid, pHi, tMid, tHi, C, p + 3);
            unsigned char *rgba = isolineColors.data() + 4 * at;
            levelColor(count, period, L, alpha, brightness, rgba);
            // Both ends of a segment carry the same colour.
            for (int k = 0; k < 4; ++k)
                rgba[4 + k] = rgba[k];
            at += 2;
        }
    }
}

void BasicClass::generateLines(double t)
{
    const int triangles = clearIsolines(*this);
    if (triangles < 0)
        return;

    auto values = [&](int tri, double v[3]) {
        for (int k = 0; k < 3; ++k)
            v[k] = texCoords[3 * size_t(tri) + k];
    };
    // Only triangles whose value range contains t get a segment, so this count sizes the arrays
    // exactly.
    int marked = 0;
    for (int tri = 0; tri < triangles; ++tri) {
        double v[3];
        values(tri, v);
        if (minOfValues(v, 3) <= t && t <= maxOfValues(v, 3))
            ++marked;
    }
    qDebug() << "generateLines, func =" << t << ", count =" << marked;
    const size_t points = 2 * size_t(marked);
    if (!isolinePoints.allocate(points * 3) || !isolineColors.allocate(points * 4)) {
        isolinePoints.clear();
        isolineColors.clear();
        return;
    }
    isolinePointCount = int(points);
    // Only the fourth byte of each colour is set here.
    for (size_t p = 0; p < points; ++p)
        isolineColors[4 * p + 3] = 1;

    size_t at = 0;
    for (int tri = 0; tri < triangles; ++tri) {
        double v[3];
        values(tri, v);
        if (!(minOfValues(v, 3) <= t && t <= maxOfValues(v, 3)))
            continue;
        const double h = v[0], o = v[1], s = v[2];
        const float *V[3];
        for (int k = 0; k < 3; ++k)
            V[k] = triangleVertices.data() + 9 * size_t(tri) + 3 * k;
        double P[3][3];
        int edge[3];
        int found = 0;
        // Point from + lambda (to - from) on the edge whose ends have values vFrom and vTo.
        auto add = [&](int e, const float *from, const float *to, double vFrom, double vTo) {
            const double lambda = vFrom == vTo ? 0 : (t - vFrom) / (vTo - vFrom);
            for (int k = 0; k < 3; ++k)
                P[found][k] = from[k] + lambda * (double(to[k]) - from[k]);
            edge[found++] = e;
        };
        // An edge is cut where its end values lie on opposite sides of t or touch it, so a corner
        // equal to t is found on both edges that meet there.
        if ((o - t) * (h - t) <= 0)
            add(0, V[0], V[1], h, o);
        if ((o - t) * (s - t) <= 0)
            add(1, V[2], V[1], s, o);
        if ((h - t) * (s - t) <= 0)
            add(2, V[0], V[2], h, s);
        auto dist2 = [&](int a, int b) {
            double d = 0;
            for (int k = 0; k < 3; ++k)
                d += (P[a][k] - P[b][k]) * (P[a][k] - P[b][k]);
            return d;
        };
        // With three hits, two of them coincide at a corner; the pair kept is the one farther
        // apart, so the segment does not collapse to a point.
        if (found == 3 && dist2(0, 1) < dist2(2, 1)) {
            for (int k = 0; k < 3; ++k)
                P[1][k] = P[2][k];
            edge[1] = edge[2];
        }
        const double low = minOfValues(v, 3);
        // Index of the lowest corner, the first one on ties.
        const int k0 = v[0] == low ? 0 : v[1] == low ? 1 : 2;
        const int D = edge[0], F = edge[1];
        const bool forward = (D == k0 && (F == (k0 + 2) % 3 || F == (k0 + 1) % 3))
            || (D == (k0 + 1) % 3 && F == (k0 + 2) % 3);
        // The cut edges D and F relative to the lowest corner choose which point of the pair is
        // written first.
        const int firstOut = forward ? 0 : 1;
        float *out = isolinePoints.data() + 3 * at;
        for (int k = 0; k < 3; ++k) {
            out[k] = float(P[firstOut][k]);
            out[3 + k] = float(P[1 - firstOut][k]);
        }
        at += 2;
    }
}

void ModelClass::generateLines(const ColorMapClass &colorMap)
{
    // Meshes are done before grids, each with the same colour-map settings.
    for (auto &mesh : meshes)
        mesh->generateLines(colorMap.count, colorMap.period, float(colorMap.alpha),
                            float(colorMap.isolineBrightness));
    for (auto &grid : grids)
        grid->generateLines(colorMap.count, colorMap.period, float(colorMap.alpha),
                            float(colorMap.isolineBrightness));
}

void ModelClass::generateLinesAtValue(double t)
{
    for (auto &mesh : meshes)
        mesh->generateLines(t);
    for (auto &grid : grids)
        grid->generateLines(t);
}
