// Picking by OpenGL selection: the vertex or drawn triangle of a model under the mouse, and
// the status-line description of a picked cell.
//
// The selection pass draws only the candidates that can reach the pick region: each one is
// first put through the pass's own matrices on the CPU, and those that surely lie outside
// the region, or outside the depth range, are left out. What the GL reports for the rest,
// and so the chosen hit, is what it would report with every candidate drawn, because a
// candidate left out has no hit record there either.

#include "model/modelclass.h"
#include "view/render/glbuffers.h"
#include "view/render/renderbuild.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Size of the selection buffer; a click whose hits do not fit counts as no hit.
constexpr int SELECT_BUFFER_SIZE = 65025;
// Each candidate has a name of its own, so each hit is one record of four ints: this many
// fit, and one more overflows the buffer.
constexpr int SELECT_RECORDS = SELECT_BUFFER_SIZE / 4;
// Side of the pick region in pixels: points are caught near the cursor, faces under it.
constexpr double POINT_REGION = 15;
constexpr double ELEMENT_REGION = 1;

// The view points a block is picked among for a point pick; arrays shorter than their
// counts give none.
int pointCandidates(const BasicClass &b)
{
    const size_t n = size_t(std::max(b.viewPointCount, 0));
    return b.viewPoints.size() >= 3 * n && b.viewPointIds.size() >= n ? int(n) : 0;
}

// What each block of a model is picked among, in the order of ModelClass::forEachBlock:
// its view points for a point pick; for an element pick, the corners of its drawn
// triangles, nine floats a triangle. A mesh lets its corners go once they are compiled:
// where its faces are drawn from a vertex buffer, the buffer is read in place (mapped)
// while the pick lasts; otherwise the corners are made again. Arrays shorter than their
// counts give no candidates.
class PickSources
{
public:
    PickSources(ModelClass &m, int mode)
    {
        m.forEachBlock([&](BasicClass &b) {
            const float *corners = nullptr;
            int count = 0;
            if (mode == 1) {
                count = pointCandidates(b);
            } else {
                const size_t n = size_t(std::max(b.triangleVertexCount, 0)) / 3;
                if (!b.triangleVertices)
                    corners = mapped(b.faceBuffer, b.triangleVertexCount);
                if (!corners) {
                    b.restoreTriangleVertices();
                    if (b.triangleVertices.size() >= 9 * n)
                        corners = b.triangleVertices.data();
                }
                count = corners ? int(n) : 0;
            }
            corners_.push_back(corners);
            counts.push_back(count);
        });
    }
    ~PickSources()
    {
        QOpenGLFunctions *gl = GLBuffers::functions();
        if (!gl)
            return;
        for (GLuint name : mappedBuffers) {
            gl->glBindBuffer(GL_ARRAY_BUFFER, name);
            GLBuffers::unmapArray();
        }
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    PickSources(const PickSources &) = delete;
    PickSources &operator=(const PickSources &) = delete;

    int count(size_t block) const { return block < counts.size() ? counts[block] : 0; }
    const float *corners(size_t block) const { return corners_[block]; }

private:
    // The corners at the start of the buffer, when it holds all the block's triangles and
    // the GL maps it; null otherwise.
    const float *mapped(const BasicClass::TriangleBuffer &buffer, int corners)
    {
        QOpenGLFunctions *gl = buffer.name != 0 && corners > 0 && buffer.vertexCount == corners
                                   ? GLBuffers::functions()
                                   : nullptr;
        if (!gl)
            return nullptr;
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.name);
        const void *at = GLBuffers::mapArray(12 * qint64(corners), GLBuffers::MAP_READ);
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (!at) {
            while (glGetError() != GL_NO_ERROR) {
            }
            return nullptr;
        }
        mappedBuffers.push_back(buffer.name);
        return static_cast<const float *>(at);
    }

    std::vector<const float *> corners_;
    std::vector<int> counts;
    std::vector<GLuint> mappedBuffers;
};

// What the candidates of the model that can be hit are: their names (counted from 1 over
// every candidate, meshes first) in ascending order; for points also the least depth (clip
// z) each can have, how many surely are hit and the largest depth the nearest of those can
// have.
struct Candidates
{
    std::vector<GLuint> names;
    std::vector<double> depths;
    long long inside = 0;
    double nearestInside = HUGE_VAL;

    void append(const Candidates &part)
    {
        names.insert(names.end(), part.names.begin(), part.names.end());
        depths.insert(depths.end(), part.depths.begin(), part.depths.end());
        inside += part.inside;
        nearestInside = std::min(nearestInside, part.nearestInside);
    }
};

// Runs scan(from, to, found) over 0..count-1, on several threads when there are many, and
// joins what the parts found in order. Throws std::bad_alloc when a part ran out of memory.
template <class Scan>
void scanInParts(int count, Candidates &found, Scan scan)
{
    constexpr int PART_MIN = 1 << 17;
    const int parts = std::min(RenderBuild::workerThreads(), std::max(1, count / PART_MIN));
    const auto from = [&](int part) { return int(static_cast<long long>(count) * part / parts); };
    std::vector<Candidates> pieces(static_cast<size_t>(parts));
    std::vector<char> failed(static_cast<size_t>(parts), 0);
    runEach(parts, size_t(parts), [&](size_t part) {
        try {
            scan(from(int(part)), from(int(part) + 1), pieces[part]);
        } catch (const std::bad_alloc &) {
            failed[part] = 1;
        }
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        throw std::bad_alloc();
    for (const Candidates &part : pieces)
        found.append(part);
}

// The selection pass's clip volume seen from object coordinates: the projection as the GL
// holds it (pick region and orthographic box) times the model's transform, in doubles. A
// candidate is ruled out only when it lies beyond a clip plane by more than the GL's float
// rounding could move it and more than half the width of a drawn point or line; it counts
// as surely inside only when it is within all of them by as much.
class PickVolume
{
public:
    PickVolume(const double projection[16], const float modelview[16], double regionWidth,
               double regionHeight, double drawnWidth)
    {
        // Column-major like the GL: element (row r, column c) is at [c * 4 + r]. Beside the
        // product, the products of the magnitudes: the size of the terms the GL adds up.
        double absolute[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = 0, bound = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += projection[k * 4 + r] * double(modelview[c * 4 + k]);
                    bound += std::fabs(projection[k * 4 + r]) * std::fabs(double(modelview[c * 4 + k]));
                }
                m[c * 4 + r] = sum;
                absolute[c * 4 + r] = bound;
            }
        affine = m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1;
        // The GL works in floats: a clip coordinate may be off by some units in the last
        // place of the largest terms that make it, which this bounds generously, for the axis
        // and for w; coordinates held as doubles and drawn as floats are within that too.
        constexpr double rounding = 1e-6;
        double perSize[4], fixed[4];
        for (int r = 0; r < 4; ++r) {
            perSize[r] = rounding * (absolute[r] + absolute[4 + r] + absolute[8 + r]);
            fixed[r] = rounding * absolute[12 + r];
        }
        // One clip unit is half the region; a point or line may reach out by half its width,
        // and one pixel more is kept for the rasterisation rules.
        const double reach = drawnWidth / 2 + 1;
        const double margin[3] = {regionWidth > 0 ? 2 * reach / regionWidth : 1,
                                  regionHeight > 0 ? 2 * reach / regionHeight : 1, 1e-6};
        for (int axis = 0; axis < 3; ++axis) {
            fixedSlack[axis] = margin[axis] + fixed[axis] + fixed[3];
            sizeSlack[axis] = perSize[axis] + perSize[3];
        }
    }

    bool isAffine() const { return affine; }

    // The view points of a block: three doubles a point, drawn as floats.
    void collectPoints(const double *p, int count, GLuint first, Candidates &found) const
    {
        scanInParts(count, found, [&](int from, int to, Candidates &part) {
            for (int n = from; n < to; ++n) {
                const double *v = p + 3 * size_t(n);
                const double size = magnitude(v);
                // With w 1 the planes are at ±1, and most points are ruled out by x alone.
                // Comparisons that a NaN fails keep the candidate.
                double c[4] = {row(0, v), 0, 0, 1};
                if (affine && std::fabs(c[0]) > 1 + slackOf(0, size))
                    continue;
                for (int r = 1; r < 4; ++r)
                    c[r] = row(r, v);
                bool inside = c[3] > 0, outside = false;
                double slack[3];
                for (int axis = 0; axis < 3; ++axis) {
                    slack[axis] = slackOf(axis, size);
                    outside = outside || c[axis] - c[3] > slack[axis] || c[axis] + c[3] < -slack[axis];
                    inside = inside && c[axis] - c[3] < -slack[axis] && c[axis] + c[3] > slack[axis];
                }
                if (outside)
                    continue;
                part.names.push_back(first + GLuint(n));
                part.depths.push_back(c[2] - slack[2]);
                if (inside) {
                    ++part.inside;
                    part.nearestInside = std::min(part.nearestInside, c[2] + slack[2]);
                }
            }
        });
    }

    // The drawn triangles of a block: nine floats a triangle. One is ruled out when all
    // three corners lie beyond one plane; none counts as surely inside, since the GL may
    // cull it.
    void collectTriangles(const float *t, int count, GLuint first, Candidates &found) const
    {
        scanInParts(count, found, [&](int from, int to, Candidates &part) {
            for (int n = from; n < to; ++n) {
                const float *v = t + 9 * size_t(n);
                const double size = std::max({magnitude(v), magnitude(v + 3), magnitude(v + 6)});
                if (affine) {
                    const double lo = -1 - slackOf(0, size), hi = 1 + slackOf(0, size);
                    const double x0 = row(0, v), x1 = row(0, v + 3), x2 = row(0, v + 6);
                    if ((x0 > hi && x1 > hi && x2 > hi) || (x0 < lo && x1 < lo && x2 < lo))
                        continue;
                }
                if (!beyondOnePlane(v, size))
                    part.names.push_back(first + GLuint(n));
            }
        });
    }

private:
    template <class T>
    double row(int r, const T *v) const
    {
        return m[r] * double(v[0]) + m[4 + r] * double(v[1]) + m[8 + r] * double(v[2]) + m[12 + r];
    }

    // The largest magnitude of a point's coordinates (a NaN gives no slack; the comparisons
    // with it keep the candidate anyway).
    template <class T>
    static double magnitude(const T *v)
    {
        const double x = std::fabs(double(v[0])), y = std::fabs(double(v[1])), z = std::fabs(double(v[2]));
        const double xy = x > y ? x : y;
        return xy > z ? xy : z;
    }

    bool beyondOnePlane(const float *t, double size) const
    {
        const double w[3] = {row(3, t), row(3, t + 3), row(3, t + 6)};
        for (int axis = 0; axis < 3; ++axis) {
            const double slack = slackOf(axis, size);
            const double c[3] = {row(axis, t), row(axis, t + 3), row(axis, t + 6)};
            bool above = true, below = true;
            for (int k = 0; k < 3; ++k) {
                above = above && c[k] - w[k] > slack;
                below = below && c[k] + w[k] < -slack;
            }
            if (above || below)
                return true;
        }
        return false;
    }

    // How far beyond the planes of an axis a candidate whose coordinates are at most size in
    // magnitude may lie and still be hit.
    double slackOf(int axis, double size) const { return fixedSlack[axis] + sizeSlack[axis] * size; }

    double m[16];
    bool affine = false;
    double fixedSlack[3], sizeSlack[3];
};

void collectCandidates(const BasicClass &b, const float *corners, int count, int mode,
                       const PickVolume &volume, GLuint first, Candidates &found)
{
    if (count <= 0)
        return;
    if (mode == 1)
        volume.collectPoints(b.viewPoints.data(), count, first, found);
    else
        volume.collectTriangles(corners, count, first, found);
}

// Leaves out the points that cannot be the nearest hit: the hit chosen is the first of
// those of least depth, so a point surely deeper than one surely hit changes nothing, as
// long as every hit fits the buffer either way. depthRange is the GL's: clip depths apart
// by the separation here are apart by far more than a float's rounding in the window.
void keepNearestPoints(Candidates &found, const PickVolume &volume, const double depthRange[2])
{
    const double span = depthRange[1] - depthRange[0];
    if (!volume.isAffine() || !(span > 0) || found.inside == 0
        || found.names.size() > size_t(SELECT_RECORDS))
        return;
    const double deepest = found.nearestInside + 4e-6 / span;
    size_t kept = 0;
    for (size_t i = 0; i < found.names.size(); ++i)
        if (!(found.depths[i] > deepest))
            found.names[kept++] = found.names[i];
    found.names.resize(kept);
}

// How wide, in pixels, the GL draws a candidate: a point as a point, a triangle filled or
// as its outline or corners, as the polygon mode says.
double drawnWidth(int mode)
{
    GLfloat pointSize = 1, lineWidth = 1;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    if (mode == 1)
        return pointSize;
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    double width = 0;
    for (GLint m : polygonMode)
        width = std::max(width, m == GL_LINE ? double(lineWidth) : m == GL_POINT ? double(pointSize) : 0.0);
    return width;
}

// Draws the candidate of a block with the given index, under its name; `corners` are the
// block's triangles' for an element pick.
void drawCandidate(const BasicClass &b, const float *corners, int mode, int index, GLuint name)
{
    glLoadName(name);
    if (mode == 1) {
        const double *p = b.viewPoints.data() + 3 * size_t(index);
        glBegin(GL_POINTS);
        glVertex3f(float(p[0]), float(p[1]), float(p[2]));
        glEnd();
        return;
    }
    const float *t = corners + 9 * size_t(index);
    glBegin(GL_TRIANGLES);
    glVertex3fv(t);
    glVertex3fv(t + 3);
    glVertex3fv(t + 6);
    glEnd();
}

// The name of the nearest hit: the first record, replaced only by a strictly smaller
// minimum depth. 0 when the buffer holds no complete record.
GLuint nearestHit(const GLuint *buffer, int hits)
{
    GLuint best = 0, bestDepth = 0;
    bool found = false;
    size_t at = 0;
    for (int h = 0; h < hits; ++h) {
        if (at + 3 > size_t(SELECT_BUFFER_SIZE))
            break;
        const GLuint names = buffer[at];
        const GLuint depth = buffer[at + 1];
        if (names < 1 || at + 3 + names > size_t(SELECT_BUFFER_SIZE))
            break;
        const GLuint name = buffer[at + 3 + names - 1];
        if (!found || depth < bestDepth) {
            best = name;
            bestDepth = depth;
            found = true;
        }
        at += 3 + names;
    }
    return best;
}

} // namespace

void ModelClass::pickElements(int x, int y, int mode, const int viewport[4], bool ruler,
                              bool deselect)
{
    // Points are picked among the view points, which meshes build only once asked, and
    // elements among the drawn triangles, whose coordinates go once compiled and whose
    // cells the pick table, built on the first element pick, names.
    for (auto &mesh : meshes) {
        if (mode == 1)
            mesh->buildViewPoints();
        else
            mesh->buildPickTable();
    }
    const PickSources sources(*this, mode);
    std::vector<GLuint> buffer(SELECT_BUFFER_SIZE);
    glSelectBuffer(SELECT_BUFFER_SIZE, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLint port[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    const double region = mode == 1 ? POINT_REGION : ELEMENT_REGION;
    gluPickMatrix(x, viewport[3] - y, region, region, port);
    const int w = viewport[2], h = viewport[3];
    float ex = 1, ey = 1;
    if (w < h)
        ey = h > 0 && w > 0 ? float(h) / float(w) : 1.0f;
    else
        ex = h > 0 ? float(w) / float(h) : 1.0f;
    const float t = float(orthoExtent);
    glOrtho(-ex, ex, -ey, ey, -t, t);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLoadMatrixf(transform->matrix);

    // Names count from 1 over every candidate, meshes first; zones not shown are picked too.
    // Only the candidates that can reach the region are drawn, under the names they would
    // have among all of them.
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const PickVolume volume(projection, transform->matrix, region, region, drawnWidth(mode));
    struct Drawn { const BasicClass *block; GLuint first; };
    std::vector<Drawn> drawn;
    Candidates candidates;
    bool listed = true;
    try {
        GLuint name = 1;
        forEachBlock([&](BasicClass &block) {
            const size_t i = drawn.size();
            drawn.push_back({&block, name});
            collectCandidates(block, sources.corners(i), sources.count(i), mode, volume, name,
                              candidates);
            name += GLuint(sources.count(i));
        });
        if (mode == 1) {
            double depthRange[2] = {0, 1};
            glGetDoublev(GL_DEPTH_RANGE, depthRange);
            keepNearestPoints(candidates, volume, depthRange);
        }
    } catch (const std::bad_alloc &) {
        // Without memory for the list, every candidate is drawn.
        listed = false;
        candidates = Candidates();
    }
    int hits = -1;
    if (!listed) {
        GLuint name = 1;
        size_t i = 0;
        forEachBlock([&](BasicClass &block) {
            for (int n = 0; n < sources.count(i); ++n)
                drawCandidate(block, sources.corners(i), mode, n, name++);
            ++i;
        });
        hits = glRenderMode(GL_RENDER);
    } else if (candidates.inside <= SELECT_RECORDS) {
        // The names rise, and so do the blocks they belong to.
        size_t b = 0;
        for (GLuint n : candidates.names) {
            while (b + 1 < drawn.size() && n >= drawn[b + 1].first)
                ++b;
            drawCandidate(*drawn[b].block, sources.corners(b), mode, int(n - drawn[b].first), n);
        }
        hits = glRenderMode(GL_RENDER);
    } else {
        // More hits than the buffer holds, whatever the rest do: the pass would overflow.
        glRenderMode(GL_RENDER);
    }

    if (hits <= 0) {
        pickKind = pickBlock = pickElement = pickMode = -1;
        return;
    }
    const long long chosen = nearestHit(buffer.data(), hits);

    // The block that holds the name, and the index within it.
    int kind = -1, block = -1;
    long long before = 0;
    for (size_t i = 0; i < meshes.size() && kind < 0; ++i) {
        const int n = sources.count(i);
        if (chosen <= before + n) {
            kind = 1;
            block = int(i);
        } else {
            before += n;
        }
    }
    for (size_t i = 0; i < grids.size() && kind < 0; ++i) {
        const int n = sources.count(meshes.size() + i);
        if (chosen <= before + n) {
            kind = 2;
            block = int(i);
        } else {
            before += n;
        }
    }
    const int element = int(chosen - before - 1);

    if (mode == 1) {
        // Only a point pick can become the ruler's first end: an element pick names a
        // triangle, not a vertex.
        if (ruler && pickMode == 1 && pickKind > 0) {
            prevPickKind = pickKind;
            prevPickBlock = pickBlock;
            prevPickElement = pickElement;
            prevPickMode = 1;
        } else {
            prevPickKind = prevPickBlock = prevPickElement = prevPickMode = -1;
        }
        if (kind < 0 || element < 0)
            return;
        const BasicClass &b = kind == 1 ? static_cast<const BasicClass &>(*meshes[block])
                                        : *grids[block];
        pickKind = kind;
        pickBlock = block;
        pickElement = b.viewPointIds[size_t(element)];
        pickMode = 1;
        return;
    }

    prevPickKind = prevPickBlock = prevPickElement = prevPickMode = -1;
    pickMode = -1;
    if (kind < 0 || element < 0)
        return;
    pickKind = kind;
    pickBlock = block;
    pickElement = element;
    pickMode = 2;
    if (kind != 1)
        return;
    MeshClass &mesh = *meshes[block];
    if (!mesh.accumulateSelection)
        return;
    if (!mesh.cellSelected) {
        if (!mesh.cellSelected.allocate(CELL_TYPE_COUNT))
            return;
        for (int type = CELL_TRIANGLE; type < CELL_TYPE_COUNT; ++type) {
            if (mesh.cellCount[type] > 0 && !mesh.cellSelected[type].allocate(mesh.cellCount[type])) {
                mesh.cellSelected.clear();
                return;
            }
        }
    }
    if (size_t(2 * element + 1) >= mesh.pickTable.size())
        return;
    const int type = mesh.pickTable[2 * size_t(element)];
    const int cell = mesh.pickTable[2 * size_t(element) + 1];
    if (type < 0 || type >= CELL_TYPE_COUNT || cell < 0 || cell >= mesh.cellCount[type])
        return;
    HeapArray<unsigned char> &selected = mesh.cellSelected[type];
    if (!selected && !selected.allocate(mesh.cellCount[type]))
        return;
    selected[size_t(cell)] = deselect ? 0 : 1;
}

QString ModelClass::pickedElementInfo() const
{
    QString text;
    if (pickMode != 2)
        return text;
    const bool cellFunctionShown = functionLocation == 2 && facesMode == 5 && currentFunction >= 0
        && currentFunction < cellFunctionNames.size();
    if (pickKind == 1 && pickBlock >= 0 && pickBlock < int(meshes.size())) {
        const MeshClass &mesh = *meshes[size_t(pickBlock)];
        if (meshes.size() > 1)
            text = tr("; Mesh #%1").arg(pickBlock);
        if (pickElement < 0 || size_t(2 * pickElement + 1) >= mesh.pickTable.size())
            return text;
        const int type = mesh.pickTable[2 * size_t(pickElement)];
        const int cell = mesh.pickTable[2 * size_t(pickElement) + 1];
        struct Name { int type; const char *text; };
        static const Name volumeNames[] = {
            {CELL_TETRAHEDRON, QT_TRANSLATE_NOOP("ModelClass", "; Tetrahedron")},
            {CELL_PYRAMID, QT_TRANSLATE_NOOP("ModelClass", "; Pyramid")},
            {CELL_PRISM, QT_TRANSLATE_NOOP("ModelClass", "; Triangleprizm")},
            {CELL_HEXAHEDRON, QT_TRANSLATE_NOOP("ModelClass", "; Hexahedron")},
        };
        bool numbered = true;
        if (type <= 100) {
            text += tr("; %1-gon").arg(type);
        } else {
            const Name *found = nullptr;
            for (const Name &n : volumeNames)
                if (n.type == type)
                    found = &n;
            if (found) {
                text += tr(found->text);
            } else {
                text += tr("; pt=%1").arg(type) + tr(" pn=%1").arg(cell);
                numbered = false;
            }
        }
        if (numbered)
            text += tr(" # %1").arg(cell);
        const bool known = type >= 0 && type < CELL_TYPE_COUNT && cell >= 0
            && cell < mesh.cellCount[type];
        if (known && mesh.cellMaterials && size_t(type) < mesh.cellMaterials.size()
            && size_t(cell) < mesh.cellMaterials[type].size())
            text += tr("; Material # %1").arg(mesh.cellMaterials[type][size_t(cell)]);
        if (known && cellFunctionShown && mesh.cellFuncs && size_t(type) < mesh.cellFuncs.size()) {
            const size_t at = size_t(cell) * size_t(cellFunctionNames.size()) + size_t(currentFunction);
            if (at < mesh.cellFuncs[type].size())
                text += tr("; %1 = %2").arg(cellFunctionNames[currentFunction],
                                            QString::number(mesh.cellFuncs[type][at], 'g', 6));
        }
    } else if (pickKind == 2 && pickBlock >= 0 && pickBlock < int(grids.size())) {
        const GridClass &grid = *grids[size_t(pickBlock)];
        if (grids.size() > 1)
            text = tr("; Grid #%1").arg(pickBlock);
        int i = 0, j = 0, k = 0;
        grid.getCellOfTriangle(i, j, k, pickElement, planeI, planeJ, planeK);
        text += tr("; IJK=(%1;%2;%3)").arg(i).arg(j).arg(k);
        if (cellFunctionShown && grid.cellFuncs && size_t(currentFunction) < grid.cellFuncs.size()) {
            const long long at = i + (grid.I - 1LL) * (j + (grid.J - 1LL) * k);
            if (at >= 0 && size_t(at) < grid.cellFuncs[currentFunction].size())
                text += tr("; %1 = %2").arg(cellFunctionNames[currentFunction],
                                            QString::number(grid.cellFuncs[currentFunction][size_t(at)], 'g', 6));
        }
    }
    return text;
}

const double *ModelClass::vertexOf(int kind, int block, int element) const
{
    const BasicClass *b = nullptr;
    if (kind == 1 && block >= 0 && block < int(meshes.size()))
        b = meshes[size_t(block)].get();
    else if (kind == 2 && block >= 0 && block < int(grids.size()))
        b = grids[size_t(block)].get();
    if (!b || element < 0 || element >= b->CountOfVertices
        || b->vertices.size() < 3 * size_t(b->CountOfVertices))
        return nullptr;
    return b->vertices.data() + 3 * size_t(element);
}

double *ModelClass::pickedPoint()
{
    // The model is not const here, so neither are its vertices.
    return pickMode == 1 ? const_cast<double *>(vertexOf(pickKind, pickBlock, pickElement)) : nullptr;
}
