/*
 * Keeps the state that every block of a model shares, together with the operations on it that need
 * no block type: defaults, emptying, freeing, copying and measuring. The constructor empties the
 * block through resetBase and then sets its default colours. release frees the display lists and
 * arrays through releaseBase and then empties the block through the virtual reset, so a derived
 * block's reset also runs. copySettingsTo and copyDataTo fill another block from this one, and
 * computeSize derives the box, centroid, radius, size and vertex function ranges from the
 * vertices.
 */
#include "model/basicclass.h"

#include "model/parallelwork.h"
#include "model/utils.h"
#include "model/viewsettings.h"

#include <qopengl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void setColor(float c[4], float r, float g, float b, float a)
{
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

void copy3(float *dst, const float *src)
{
    std::copy(src, src + 3, dst);
}

void copy4(float *dst, const float *src)
{
    std::copy(src, src + 4, dst);
}

// Returns -1 for a character that is not a hexadecimal digit; both letter cases are accepted.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The two hexadecimal digits at `pos`, or 0 when they are missing or not hexadecimal.
int hexPair(const QString &text, int pos)
{
    // Both digits must be present; a text too short for this pair gives 0.
    if (text.size() < pos + 2)
        return 0;
    const int hi = hexDigit(text.at(pos));
    const int lo = hexDigit(text.at(pos + 1));
    return hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
}

} // namespace

void colorFromText(const QString &text, float rgb[3])
{
    // Reads the pairs at positions 1, 3 and 5 and never checks the first character: "#FF8000"
    // gives 1, 128/255 ≈ 0.502 and 0. Only three entries are written, so a colour's alpha stays as
    // it was.
    for (int i = 0; i < 3; ++i)
        rgb[i] = hexPair(text, 1 + 2 * i) / 255.0f;
}

BasicClass::BasicClass()
{
    // resetBase leaves the colours alone, so they are set here after it.
    resetBase();
    setColor(pointsColor, 0.125f, 0.125f, 0.125f, 1);
    setColor(edgesColor, 0.125f, 0.125f, 0.125f, 1);
    setColor(frontFacesColor, 0.125f, 0.125f, 0.75f, 1);
    setColor(backFacesColor, 0.125f, 0.75f, 0.125f, 1);
    setColor(singleColor, 1, 1, 1, 1);
    setColor(overrideColor, 0, 0, 0, 1);
    setColor(boundaryEdgesColor, 1, 0, 0, 1);
    setColor(selectionColor, 1, 0, 0, 1);
    setColor(isolinesColor, 1, 1, 1, 1);
    // listBase 0 stands for no display lists, so releaseBase deletes none until lists are made.
    modelColor[0] = modelColor[1] = modelColor[2] = -1;
    listBase = 0;
}

BasicClass::~BasicClass()
{
    releaseBase();
}

void BasicClass::reset()
{
    resetBase();
}

void BasicClass::release()
{
    // Frees first and then calls the virtual reset, so a derived block also empties its own parts.
    releaseBase();
    reset();
}

// Empties the block; colours, modelColor and listBase stay.
void BasicClass::resetBase()
{
    name.clear();
    CountOfVertices = 0;
    countOfCF = 0;
    CountOfFunctions = 0;
    vertexExtraCount = 0;
    edgeLinePointCount = 0;
    borderEdgeCount = 0;
    triangleVertexCount = 0;
    selectedFaceVertexCount = 0;
    isolinePointCount = 0;
    viewPointCount = 0;
    radius = 0;
    size = 0;
    zoneNumber = 0;
    accumulateSelection = 0;
    for (int i = 0; i < 3; ++i)
        bboxMin[i] = bboxMax[i] = halfExtent[i] = centroid[i] = 0;

    // These float arrays are emptied in one loop; the arrays of other element types follow one by
    // one.
    for (HeapArray<float> *a : {&vertFuncMin, &vertFuncMax, &cellFuncMin, &cellFuncMax,
                                &vertexExtras, &edgeLinePoints, &triangleVertices,
                                &triangleNormals, &selectedFaceVertices, &selectedFaceNormals,
                                &texCoords, &isolinePoints})
        a->clear();
    vertFuncFlags.clear();
    vertexColors.clear();
    isolineColors.clear();
    vertices.clear();
    viewPoints.clear();
    vertFuncs.clear();
    borderEdges.clear();
    viewPointIds.clear();

    showPoints = false;
    edgesMode = 0;
    facesMode = 0;
    transparent = false;
    opacity = 1.0;
    colorLines = false;
    intersectionState = 0;
    showAxes = false;
    showIn3D = false;
    // The four ijk values start at -1.
    ijkI = ijkJ = ijkK = ijkZone = -1;
    showBBox = false;
    showInnerEdges = false;
}

// Deletes the five display lists and frees the geometry, functions and render data.
void BasicClass::releaseBase()
{
    // At 0 no lists are deleted; otherwise the five consecutive names from listBase are deleted
    // together.
    if (listBase > 0)
        glDeleteLists(GLuint(listBase), 5);
    releaseFaceBuffers();
    vertices.clear();
    vertexExtras.clear();
    vertFuncs.clear();
    vertFuncFlags.clear();
    vertFuncMax.clear();
    vertFuncMin.clear();
    edgeLinePoints.clear();
    triangleVertices.clear();
    texCoords.clear();
    vertexColors.clear();
    viewPoints.clear();
    viewPointIds.clear();
    triangleNormals.clear();
    isolinePoints.clear();
    isolineColors.clear();
}

void BasicClass::copySettingsTo(BasicClass *out) const
{
    // Loops over pointers to member arrays so each colour takes the same four-float copy, alpha
    // included.
    for (auto m : {&BasicClass::pointsColor, &BasicClass::edgesColor, &BasicClass::frontFacesColor,
                   &BasicClass::backFacesColor, &BasicClass::singleColor, &BasicClass::overrideColor,
                   &BasicClass::boundaryEdgesColor, &BasicClass::selectionColor,
                   &BasicClass::isolinesColor})
        copy4(out->*m, this->*m);
    for (auto m : {&BasicClass::bboxMin, &BasicClass::bboxMax, &BasicClass::halfExtent,
                   &BasicClass::centroid})
        copy3(out->*m, this->*m);
    out->radius = radius;
    out->size = size;
    out->CountOfFunctions = CountOfFunctions;
    out->countOfCF = countOfCF;
    // Ranges are copied only when functions exist; otherwise out keeps whatever ranges it had.
    if (CountOfFunctions > 0) {
        out->vertFuncMin.copyFrom(vertFuncMin);
        out->vertFuncMax.copyFrom(vertFuncMax);
    }
    if (countOfCF > 0) {
        out->cellFuncMin.copyFrom(cellFuncMin);
        out->cellFuncMax.copyFrom(cellFuncMax);
    }
    out->accumulateSelection = accumulateSelection;
    out->zoneNumber = zoneNumber;
    out->showPoints = showPoints;
    out->edgesMode = edgesMode;
    out->facesMode = facesMode;
    out->transparent = transparent;
    out->opacity = opacity;
    out->colorLines = colorLines;
    out->intersectionState = intersectionState;
    out->showAxes = showAxes;
    out->showIn3D = showIn3D;
    out->ijkI = ijkI;
    out->ijkJ = ijkJ;
    out->ijkK = ijkK;
    out->ijkZone = ijkZone;
    out->showBBox = showBBox;
    out->showInnerEdges = showInnerEdges;
    out->name = name;
}

bool BasicClass::copyDataTo(BasicClass *out) const
{
    copySettingsTo(out);
    // Failures are combined with &=, so every later copy is still tried after one fails, and the
    // result is false if any failed.
    bool ok = true;
    out->CountOfVertices = CountOfVertices;
    ok &= out->vertices.copyFrom(vertices);
    if (CountOfFunctions > 0) {
        ok &= copyTable(out->vertFuncs, vertFuncs);
        ok &= out->vertFuncFlags.copyFrom(vertFuncFlags);
    }
    // Optional arrays are copied, with their counts, only when present. When absent, out's own
    // array and count are left unchanged.
    if (vertexExtras) {
        ok &= out->vertexExtras.copyFrom(vertexExtras);
        out->vertexExtraCount = vertexExtraCount;
    }
    ok &= out->edgeLinePoints.copyFrom(edgeLinePoints);
    out->edgeLinePointCount = edgeLinePointCount;
    if (borderEdges) {
        ok &= out->borderEdges.copyFrom(borderEdges);
        out->borderEdgeCount = borderEdgeCount;
    }
    ok &= out->triangleVertices.copyFrom(triangleVertices);
    ok &= out->triangleNormals.copyFrom(triangleNormals);
    ok &= out->texCoords.copyFrom(texCoords);
    ok &= out->vertexColors.copyFrom(vertexColors);
    out->triangleVertexCount = triangleVertexCount;
    if (isolinePoints) {
        ok &= out->isolinePoints.copyFrom(isolinePoints);
        ok &= out->isolineColors.copyFrom(isolineColors);
        out->isolinePointCount = isolinePointCount;
    }
    if (viewPoints) {
        ok &= out->viewPoints.copyFrom(viewPoints);
        ok &= out->viewPointIds.copyFrom(viewPointIds);
        out->viewPointCount = viewPointCount;
    }
    return ok;
}

int BasicClass::computeSize()
{
    return catchErrors("computeSize", [this] {
        // A negative count is treated as no vertices.
        const int n = std::max(CountOfVertices, 0);
        const double *v = vertices.data();
        // The box and the farthest distance from the centroid are taken by ranges of
        // vertices on several threads (a minimum, a maximum: the same in any order); the
        // centroid's sums add each axis in vertex order.
        const int parts = threadsFor(size_t(n), size_t(1) << 17);
        struct Range {
            float lo[3], hi[3];
            float far2 = 0;
        };
        std::vector<Range> ranges(static_cast<size_t>(parts));
        const auto rangeOf = [&](int t, int &from, int &to) {
            from = int(chunkStart(size_t(n), parts, t));
            to = int(chunkStart(size_t(n), parts, t + 1));
        };
        float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0}, sum[3] = {0, 0, 0};
        // Every range starts from the first vertex's coordinates, a point inside the box, so a
        // range with no vertices cannot pull the box towards the origin. With no vertices the box
        // stays at 0.
        if (n > 0)
            for (int a = 0; a < 3; ++a)
                lo[a] = hi[a] = float(v[a]);
        runThreads(parts, [&](int t) {
            int from, to;
            rangeOf(t, from, to);
            Range &r = ranges[size_t(t)];
            std::copy(lo, lo + 3, r.lo);
            std::copy(hi, hi + 3, r.hi);
            for (int i = from; i < to; ++i)
                for (int a = 0; a < 3; ++a) {
                    const float c = float(v[3 * i + a]);
                    r.lo[a] = std::min(r.lo[a], c);
                    r.hi[a] = std::max(r.hi[a], c);
                }
        });
        for (const Range &r : ranges)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], r.lo[a]);
                hi[a] = std::max(hi[a], r.hi[a]);
            }
        for (int i = 0; i < n; ++i)
            for (int a = 0; a < 3; ++a)
                sum[a] += float(v[3 * i + a]);
        for (int a = 0; a < 3; ++a) {
            bboxMin[a] = lo[a];
            bboxMax[a] = hi[a];
            centroid[a] = n > 0 ? sum[a] / n : 0;
            halfExtent[a] = (bboxMax[a] - bboxMin[a]) * 0.5f;
        }
        // This pass measures distances from the centroid, so it must run after the sums above.
        runThreads(parts, [&](int t) {
            int from, to;
            rangeOf(t, from, to);
            float far2 = 0;
            for (int i = from; i < to; ++i) {
                float d2 = 0;
                for (int a = 0; a < 3; ++a) {
                    const float d = float(v[3 * i + a]) - centroid[a];
                    d2 += d * d;
                }
                far2 = std::max(far2, d2);
            }
            ranges[size_t(t)].far2 = far2;
        });
        float far2 = 0;
        for (const Range &r : ranges)
            far2 = std::max(far2, r.far2);
        // For vertices (0,0,0) and (2,0,0): box 0..2 in x, centroid (1,0,0), half extent 1 in x,
        // radius 1.
        radius = std::sqrt(far2);

        if (CountOfFunctions > 0 && vertFuncs) {
            if (!vertFuncMin.allocate(size_t(CountOfFunctions))
                || !vertFuncMax.allocate(size_t(CountOfFunctions)))
                throw ERROR_NO_MEMORY;
            // Each function's range covers at most CountOfVertices values, and fewer when its
            // array is shorter.
            for (size_t f = 0; f < size_t(CountOfFunctions) && f < vertFuncs.size(); ++f) {
                bool empty = true;
                widenRange(vertFuncs[f].data(), std::min(vertFuncs[f].size(), size_t(n)), 1,
                           vertFuncMin[f], vertFuncMax[f], empty);
            }
        }

        float centre2 = 0;
        float diagonal2 = 0;
        for (int a = 0; a < 3; ++a) {
            const float c = (bboxMin[a] + bboxMax[a]) / 2;
            const float d = bboxMax[a] - bboxMin[a];
            centre2 += c * c;
            diagonal2 += d * d;
        }
        // Adds the box centre's distance from the origin to the box diagonal: for a box spanning
        // 0..2 in x only, 1 + 2 = 3.
        size = std::sqrt(centre2) + std::sqrt(diagonal2);
        return int(NO_ERROR);
    });
}

size_t BasicClass::allocateCellFuncRanges()
{
    // A negative countOfCF gives empty ranges.
    const size_t count = size_t(std::max(countOfCF, 0));
    if (!cellFuncMin.allocate(count) || !cellFuncMax.allocate(count))
        throw ERROR_NO_MEMORY;
    return count;
}

void BasicClass::applyColorNames(const ColorNames &names, const QString &fileName)
{
    // A file name containing ".surf" anywhere, in any case, keeps its face colours. The other
    // colours are set for every file.
    if (!fileName.contains(QLatin1String(".surf"), Qt::CaseInsensitive)) {
        colorFromText(names.backFaces, backFacesColor);
        colorFromText(names.frontFaces, frontFacesColor);
    }
    colorFromText(names.boundaryEdges, boundaryEdgesColor);
    colorFromText(names.edges, edgesColor);
    colorFromText(names.points, pointsColor);
    colorFromText(names.selection, selectionColor);
    colorFromText(names.isolines, isolinesColor);
}

void BasicClass::setAlpha(double a)
{
    // Only the four face colours take the alpha; points, edges, boundary edges, selection and
    // isoline colours keep theirs.
    frontFacesColor[3] = backFacesColor[3] = singleColor[3] = overrideColor[3] = float(a);
}

int BasicClass::fanTrianglesInto(float *corners, float *normals)
{
    // Each batch lands at its first corner's offset, 3 floats per corner, so both buffers must
    // hold 3 floats for every corner of all the batches.
    return fanTriangleBatches([&](const float *v, const float *n, int first, int count) {
        std::copy_n(v, 3 * size_t(count), corners + 3 * size_t(first));
        std::copy_n(n, 3 * size_t(count), normals + 3 * size_t(first));
    });
}

void BasicClass::clearSelectedFaces()
{
    // Only list +3, the selected faces' list, is deleted; the other four lists stay.
    if (listBase > 0)
        glDeleteLists(GLuint(listBase + 3), 1);
    deleteTriangleBuffer(selectedFaceBuffer);
    selectedFaceVertices.clear();
    selectedFaceNormals.clear();
    selectedFaceVertexCount = 0;
}
