// Render data of the coordinate surfaces (slices) i = pi, j = pj, k = pk of a structured
// block, shown in place of its outer faces: their triangles, normals and colour-map
// coordinates (planes k, j, i in this order, the order getCellOfTriangle decodes), the
// vertices shown on them and their grid lines appended to the edge lines (planes i, j, k).
// A plane index outside 0 .. n - 1 of its axis means no plane on that axis for this grid.

#include "model/gridclass.h"
#include "view/render/renderbuild.h"

#include <QDebug>

using namespace RenderBuild;

int GridClass::intersectIJK(int pi, int pj, int pk)
{
    const int code = buildTriangles({true, pi, pj, pk}, "intersectIJK");
    if (code != NO_ERROR) {
        // A grid without a slice of its own shows none of its outer vertices either.
        viewPointCount = 0;
        viewPointIds.clear();
        viewPoints.clear();
        return code;
    }
    constructViewPointsIJK(pi, pj, pk);
    return NO_ERROR;
}

int GridClass::constructViewPointsIJK(int pi, int pj, int pk)
{
    viewPointCount = 0;
    viewPointIds.clear();
    viewPoints.clear();
    return catchErrors("constructViewPointsIJK", [&] {
        if (!hasLatticeShape())
            throw ERROR_UNKNOWN;
        long long points = 0;
        if (validPlane(pi, I))
            points += (long long)J * K;
        if (validPlane(pj, J))
            points += (long long)I * K;
        if (validPlane(pk, K))
            points += (long long)I * J;
        if (points <= 0)
            throw ERROR_NO_POINTS;
        fillViewPoints(points, [&](const std::function<void(int, int, int)> &take) {
            if (validPlane(pi, I))
                for (int j = 0; j < J; ++j)
                    for (int k = 0; k < K; ++k)
                        take(pi, j, k);
            if (validPlane(pj, J))
                for (int i = 0; i < I; ++i)
                    for (int k = 0; k < K; ++k)
                        take(i, pj, k);
            if (validPlane(pk, K))
                for (int i = 0; i < I; ++i)
                    for (int j = 0; j < J; ++j)
                        take(i, j, pk);
        });
        return NO_ERROR;
    });
}

int GridClass::constructIntersectEdges(int pi, int pj, int pk, int start)
{
    return catchErrors("constructIntersectEdges", [&] {
        // The cut lines follow the edge lines before `start`; writing beyond those would
        // leave unwritten points inside the count.
        if (!hasLatticeShape() || start < 0 || start % 3 != 0 || start / 3 > edgeLinePointCount
            || size_t(start) > edgeLinePoints.size())
            throw ERROR_UNKNOWN;
        size_t w = size_t(start);
        const double *xyz = vertices.data();
        // Grows the edge lines by `points` points; the count follows only what was written.
        const auto grow = [&](long long points) {
            const int count = checkedCount(w / 3 + points);
            if (!edgeLinePoints.resize(size_t(count) * 3))
                throw ERROR_NO_MEMORY;
        };
        const auto segment = [&](int i0, int j0, int k0, int i1, int j1, int k1) {
            float *out = edgeLinePoints.data() + w;
            out = putPoint(out, xyz, vertexIndex(i0, j0, k0));
            putPoint(out, xyz, vertexIndex(i1, j1, k1));
            w += 6;
            edgeLinePointCount = int(w / 3);
        };
        edgeLinePointCount = start / 3;
        if (validPlane(pi, I)) {
            grow(2LL * ((J - 1LL) * K + J * (K - 1LL)));
            for (int j = 0; j + 1 < J; ++j)
                for (int k = 0; k < K; ++k)
                    segment(pi, j, k, pi, j + 1, k);
            for (int j = 0; j < J; ++j)
                for (int k = 0; k + 1 < K; ++k)
                    segment(pi, j, k, pi, j, k + 1);
        }
        if (validPlane(pj, J)) {
            grow(2LL * ((I - 1LL) * K + I * (K - 1LL)));
            for (int i = 0; i + 1 < I; ++i)
                for (int k = 0; k < K; ++k)
                    segment(i, pj, k, i + 1, pj, k);
            for (int i = 0; i < I; ++i)
                for (int k = 0; k + 1 < K; ++k)
                    segment(i, pj, k, i, pj, k + 1);
        }
        if (validPlane(pk, K)) {
            grow(2LL * ((I - 1LL) * J + I * (J - 1LL)));
            for (int i = 0; i + 1 < I; ++i)
                for (int j = 0; j < J; ++j)
                    segment(i, j, pk, i + 1, j, pk);
            for (int i = 0; i < I; ++i)
                for (int j = 0; j + 1 < J; ++j)
                    segment(i, j, pk, i, j + 1, pk);
        }
        return NO_ERROR;
    });
}

int GridClass::intersectIJKTexCoords(int function, float fmin, float fmax, int pi, int pj,
                                     int pk, int functionKind)
{
    return buildTexCoords({true, pi, pj, pk}, function, fmin, fmax, functionKind);
}
