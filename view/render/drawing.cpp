#include "model/modelclass.h"
#include "model/viewsettings.h"
#include "view/render/colormap.h"
#include "view/render/glbuffers.h"

#include <QFont>
#include <QGLWidget>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// True when the array holds at least `count` entries of `stride` values each.
template <class T>
bool holds(const HeapArray<T> &array, int count, int stride)
{
    return count > 0 && array && size_t(count) * size_t(stride) <= array.size();
}

void setMaterial(const float rgba[4])
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
}

// A non-black override colour replaces every other face colouring of the block.
bool hasOverrideColor(const BasicClass &b)
{
    return b.overrideColor[0] != 0 || b.overrideColor[1] != 0 || b.overrideColor[2] != 0;
}

// Whether the faces are drawn with the colour map: mode 5, a function and its coordinates.
bool facesUseColorMap(const BasicClass &b, int funcIndex)
{
    return !hasOverrideColor(b) && b.facesMode == 5 && funcIndex >= 0
           && holds(b.texCoords, b.triangleVertexCount, 1);
}

bool facesUseVertexColors(const BasicClass &b)
{
    return !hasOverrideColor(b) && b.facesMode == 4
           && holds(b.vertexColors, b.triangleVertexCount, 4);
}

} // namespace

namespace {

// Receives the triangles' corners (and normals) batch by batch, as the faces' list does.
using CornerBatch = BasicClass::TriangleBatch;

// Writes all the corners, and the normals when they are kept (else null), in place.
using CornerWriter = std::function<bool(float *corners, float *normals)>;

// Fills the vertex buffer with `count` corners handed over by `fill`, with normals when
// `normals`, and the texture coordinates and colours given (null when not drawn). Where the
// GL maps the buffer, `write` (when given) writes the corners and normals straight into it
// instead. The buffer's storage is kept when it holds the arrays and is not more than twice
// their size, so that a rebuild of the same faces takes no fresh memory. False, with no
// buffer left, when the GL has no room for it or `fill` or `write` fails.
template <class Fill>
bool uploadTriangles(QOpenGLFunctions *gl, BasicClass::TriangleBuffer &buffer, int count,
                     bool normals, const float *texCoords, const unsigned char *colors, Fill fill,
                     const CornerWriter *write = nullptr)
{
    const long long n = count;
    BasicClass::TriangleBuffer layout;
    long long size = 12 * n;
    if (normals) {
        layout.normals = size;
        size += 12 * n;
    }
    if (texCoords) {
        layout.texCoords = size;
        size += 4 * n;
    }
    if (colors) {
        layout.colors = size;
        size += 4 * n;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    const bool reuse = buffer.name != 0 && buffer.bytes >= size && buffer.bytes <= 2 * size;
    if (!reuse)
        BasicClass::deleteTriangleBuffer(buffer);
    GLuint name = buffer.name;
    layout.bytes = reuse ? buffer.bytes : size;
    buffer = layout;
    if (!reuse)
        gl->glGenBuffers(1, &name);
    gl->glBindBuffer(GL_ARRAY_BUFFER, name);
    if (!reuse)
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), nullptr, GL_STATIC_DRAW);
    bool ok = glGetError() == GL_NO_ERROR;
    float *mapped = ok && write ? static_cast<float *>(GLBuffers::mapArray(
                                      normals ? 24 * n : 12 * n, GLBuffers::MAP_WRITE))
                                : nullptr;
    // A mapping the GL refused leaves the batches to fill the buffer, not an error.
    while (ok && !mapped && glGetError() != GL_NO_ERROR) {
    }
    if (mapped) {
        ok = (*write)(mapped, normals ? mapped + 3 * n : nullptr);
        ok = GLBuffers::unmapArray() && ok;
    }
    if (ok) {
        ok = mapped || fill([&](const float *corners, const float *cornerNormals, int first,
                                int corners3) {
            gl->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(12 * qint64(first)),
                                GLsizeiptr(12 * qint64(corners3)), corners);
            if (normals && cornerNormals)
                gl->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(buffer.normals + 12 * qint64(first)),
                                    GLsizeiptr(12 * qint64(corners3)), cornerNormals);
        });
        if (texCoords)
            gl->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(buffer.texCoords), GLsizeiptr(4 * n),
                                texCoords);
        if (colors)
            gl->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(buffer.colors), GLsizeiptr(4 * n),
                                colors);
        ok = ok && glGetError() == GL_NO_ERROR;
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!ok) {
        gl->glDeleteBuffers(1, &name);
        buffer = BasicClass::TriangleBuffer();
        return false;
    }
    buffer.name = name;
    buffer.vertexCount = count;
    return true;
}

const void *bufferOffset(long long at)
{
    return reinterpret_cast<const void *>(static_cast<quintptr>(at));
}

// Draws the triangles of a filled buffer with the arrays it holds.
void drawTriangleBuffer(QOpenGLFunctions *gl, const BasicClass::TriangleBuffer &buffer)
{
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.name);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, bufferOffset(0));
    if (buffer.normals >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, bufferOffset(buffer.normals));
    }
    if (buffer.texCoords >= 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(1, GL_FLOAT, 0, bufferOffset(buffer.texCoords));
    }
    if (buffer.colors >= 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, bufferOffset(buffer.colors));
    }
    glDrawArrays(GL_TRIANGLES, 0, buffer.vertexCount);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The buffer functions when `corners` triangle corners go to a vertex buffer, else null.
QOpenGLFunctions *bufferFunctionsFor(int corners)
{
    return corners >= BasicClass::faceBufferCorners ? GLBuffers::functions() : nullptr;
}

// List +4 of the block (its name free), as compileLists compiles it; the vertex array is on.
void compileIsolines(BasicClass &b, bool coloredIsolines)
{
    const bool colored = coloredIsolines && holds(b.isolineColors, b.isolinePointCount, 4);
    if (colored)
        glEnableClientState(GL_COLOR_ARRAY);
    glNewList(b.listBase + 4, GL_COMPILE);
    if (holds(b.isolinePoints, b.isolinePointCount, 3)) {
        glVertexPointer(3, GL_FLOAT, 0, b.isolinePoints.data());
        if (colored)
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, b.isolineColors.data());
        glDrawArrays(GL_LINES, 0, b.isolinePointCount);
    }
    glEndList();
    glDisableClientState(GL_COLOR_ARRAY);
}

// The selected faces as list +3 (its name free), or in a vertex buffer when they are many;
// the vertex array is on. True when they went into the list.
bool compileSelectedFaces(BasicClass &b)
{
    if (!holds(b.selectedFaceVertices, b.selectedFaceVertexCount, 3)) {
        BasicClass::deleteTriangleBuffer(b.selectedFaceBuffer);
        return false;
    }
    const bool normals = holds(b.selectedFaceNormals, b.selectedFaceVertexCount, 3);
    if (QOpenGLFunctions *gl = bufferFunctionsFor(b.selectedFaceVertexCount)) {
        const auto fill = [&](const CornerBatch &put) {
            put(b.selectedFaceVertices.data(), normals ? b.selectedFaceNormals.data() : nullptr,
                0, b.selectedFaceVertexCount);
            return true;
        };
        if (uploadTriangles(gl, b.selectedFaceBuffer, b.selectedFaceVertexCount, normals,
                            nullptr, nullptr, fill))
            return false;
    }
    BasicClass::deleteTriangleBuffer(b.selectedFaceBuffer);
    if (normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, b.selectedFaceNormals.data());
    }
    glNewList(b.listBase + 3, GL_COMPILE);
    glVertexPointer(3, GL_FLOAT, 0, b.selectedFaceVertices.data());
    glDrawArrays(GL_TRIANGLES, 0, b.selectedFaceVertexCount);
    glEndList();
    glDisableClientState(GL_NORMAL_ARRAY);
    return true;
}

} // namespace

int BasicClass::faceBufferCorners = 3 * (1 << 16);

void BasicClass::deleteTriangleBuffer(TriangleBuffer &buffer)
{
    if (buffer.name != 0) {
        if (QOpenGLFunctions *gl = GLBuffers::functions()) {
            GLuint name = buffer.name;
            gl->glDeleteBuffers(1, &name);
        }
    }
    buffer = TriangleBuffer();
}

void BasicClass::releaseFaceBuffers()
{
    deleteTriangleBuffer(faceBuffer);
    deleteTriangleBuffer(selectedFaceBuffer);
}

void BasicClass::compileLists(int funcIndex, const double *points, int pointCount,
                              bool coloredIsolines)
{
    // A block without list names yet has nothing to compile into.
    if (listBase <= 0)
        return;
    // View points built just now replace the none the caller had to give.
    const bool viewPointsBefore = bool(viewPoints);
    buildDeferredRenderData();
    if (!points && pointCount <= 0 && !viewPointsBefore && viewPoints) {
        points = viewPoints.data();
        pointCount = viewPointCount;
    }
    glDeleteLists(GLuint(listBase), 5);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Whether any vertices went through the list compiler.
    bool listed = false;

    if (showPoints) {
        glNewList(listBase, GL_COMPILE);
        listed = listed || (points && pointCount > 0);
        if (points && pointCount > 0) {
            glVertexPointer(3, GL_DOUBLE, 0, points);
            glDrawArrays(GL_POINTS, 0, pointCount);
        }
        glEndList();
    }

    if (edgesMode != 0 && holds(edgeLinePoints, edgeLinePointCount, 3)) {
        listed = true;
        glNewList(listBase + 1, GL_COMPILE);
        glVertexPointer(3, GL_FLOAT, 0, edgeLinePoints.data());
        glDrawArrays(GL_LINES, 0, edgeLinePointCount);
        glEndList();
    }

    const bool fanned = fansTriangles();
    const bool triangles = fanned || holds(triangleVertices, triangleVertexCount, 3);
    QOpenGLFunctions *gl = triangles ? bufferFunctionsFor(triangleVertexCount) : nullptr;
    if (!gl)
        deleteTriangleBuffer(faceBuffer);
    if (triangles) {
        if (colorLines) {
            compileIsolines(*this, coloredIsolines);
            listed = true;
        }

        const bool texture = facesUseColorMap(*this, funcIndex);
        const bool colors = facesUseVertexColors(*this);
        const bool normals = fanned || holds(triangleNormals, triangleVertexCount, 3);
        // The triangles' corners (with their normals when any), all or batch by batch: a
        // block that fans its triangles hands them over in batches, so the whole array of
        // corners and normals never exists beside the list or buffer that holds them.
        const auto fill = [&](const CornerBatch &put) {
            if (fanned)
                return fanTriangleBatches(put) == NO_ERROR;
            put(triangleVertices.data(), normals ? triangleNormals.data() : nullptr, 0,
                triangleVertexCount);
            return true;
        };
        // Where the buffer can be written in place, all of them at once.
        const CornerWriter write = [&](float *corners, float *cornerNormals) {
            if (fanned)
                return fanTrianglesInto(corners, cornerNormals) == NO_ERROR;
            std::copy_n(triangleVertices.data(), 3 * size_t(triangleVertexCount), corners);
            if (cornerNormals)
                std::copy_n(triangleNormals.data(), 3 * size_t(triangleVertexCount),
                            cornerNormals);
            return true;
        };
        bool buffered = false;
        if (gl) {
            buffered = uploadTriangles(gl, faceBuffer, triangleVertexCount, normals,
                                       texture ? texCoords.data() : nullptr,
                                       colors ? vertexColors.data() : nullptr, fill, &write);
            // Batches that could not be made leave no triangle to compile either.
            if (!buffered && fanned && !fansTriangles())
                buffered = true;
        }
        if (!buffered) {
            listed = true;
            glNewList(listBase + 2, GL_COMPILE);
            const bool filled = drawFaceTriangles(funcIndex, nullptr) == NO_ERROR;
            glEndList();
            if (!filled)
                glDeleteLists(GLuint(listBase + 2), 1);
        }
    }

    listed = compileSelectedFaces(*this) || listed;
    glDisableClientState(GL_VERTEX_ARRAY);
    releaseCompiledRenderData();
    // What the list compiler kept in the heap for its next batch is not needed any more.
    if (listed)
        heapstorage::returnFreeHeap();
}

void BasicClass::compileSelectedFacesList()
{
    if (listBase <= 0)
        return;
    glDeleteLists(GLuint(listBase + 3), 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    compileSelectedFaces(*this);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void BasicClass::compileIsolinesList(bool coloredIsolines)
{
    if (listBase <= 0)
        return;
    glDeleteLists(GLuint(listBase + 4), 1);
    if (colorLines && (fansTriangles() || holds(triangleVertices, triangleVertexCount, 3))) {
        glEnableClientState(GL_VERTEX_ARRAY);
        compileIsolines(*this, coloredIsolines);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    releaseCompiledRenderData();
    heapstorage::returnFreeHeap();
}

void BasicClass::drawFaces()
{
    QOpenGLFunctions *gl = faceBuffer.name != 0 ? GLBuffers::functions() : nullptr;
    if (gl)
        drawTriangleBuffer(gl, faceBuffer);
    else
        glCallList(listBase + 2);
}

void BasicClass::drawSelectedFaces()
{
    QOpenGLFunctions *gl = selectedFaceBuffer.name != 0 ? GLBuffers::functions() : nullptr;
    if (gl)
        drawTriangleBuffer(gl, selectedFaceBuffer);
    else
        glCallList(listBase + 3);
}

int BasicClass::drawFaceTriangles(int funcIndex, const TriangleFilter *keep)
{
    const bool fanned = fansTriangles();
    if (!fanned && !holds(triangleVertices, triangleVertexCount, 3))
        return NO_ERROR;
    const bool texture = facesUseColorMap(*this, funcIndex);
    const bool colors = facesUseVertexColors(*this);
    const bool normals = fanned || holds(triangleNormals, triangleVertexCount, 3);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (texture)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (colors)
        glEnableClientState(GL_COLOR_ARRAY);
    if (normals)
        glEnableClientState(GL_NORMAL_ARRAY);
    std::vector<GLuint> kept;
    // One batch of the triangles' corners from `first` on, with their normals when any; with
    // a filter only the triangles it keeps, in their order.
    const auto drawTriangles = [&](const float *corners, const float *cornerNormals, int first,
                                   int count) {
        if (texture)
            glTexCoordPointer(1, GL_FLOAT, 0, texCoords.data() + first);
        if (colors)
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, vertexColors.data() + 4 * size_t(first));
        glVertexPointer(3, GL_FLOAT, 0, corners);
        if (cornerNormals)
            glNormalPointer(GL_FLOAT, 0, cornerNormals);
        if (!keep) {
            glDrawArrays(GL_TRIANGLES, 0, count);
            return;
        }
        kept.clear();
        for (int c = 0; c + 2 < count; c += 3) {
            if ((*keep)(corners + 3 * size_t(c)))
                kept.insert(kept.end(), {GLuint(c), GLuint(c + 1), GLuint(c + 2)});
        }
        if (!kept.empty())
            glDrawElements(GL_TRIANGLES, GLsizei(kept.size()), GL_UNSIGNED_INT, kept.data());
    };
    // A block that fans its triangles hands them over in batches, so the whole array of
    // corners and normals never exists beside the list that holds them.
    int fanCode = NO_ERROR;
    if (fanned)
        fanCode = fanTriangleBatches(drawTriangles);
    else
        drawTriangles(triangleVertices.data(), normals ? triangleNormals.data() : nullptr, 0,
                      triangleVertexCount);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    return fanCode;
}

void BasicClass::drawBlock(ColorMapClass &colorMap, int funcIndex, const ViewSettings &settings)
{
    glEnable(GL_AUTO_NORMAL);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 2);
    glLineWidth(1);

    if (facesMode != 0 && triangleVertexCount > 0) {
        const bool override = hasOverrideColor(*this);
        const bool texture = facesUseColorMap(*this, funcIndex);
        if (override) {
            setMaterial(overrideColor);
        } else {
            switch (facesMode) {
            case 2:
                glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, frontFacesColor);
                glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, backFacesColor);
                break;
            case 3:
                setMaterial(singleColor);
                break;
            case 4:
                glEnable(GL_COLOR_MATERIAL);
                break;
            case 5:
                // Without a function to show the faces keep their front colour.
                if (texture) {
                    glEnable(GL_TEXTURE_1D);
                    colorMap.bind();
                } else {
                    setMaterial(frontFacesColor);
                }
                break;
            case 0:
            case 1:
            case 6:
            case 7:
                setMaterial(frontFacesColor);
                break;
            default:
                break;
            }
        }
        // A transparent block shows all its faces, hidden ones included.
        if (transparent) {
            glEnable(GL_ALPHA_TEST);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthFunc(GL_ALWAYS);
        } else {
            glDepthFunc(GL_LESS);
        }
        glEnable(GL_LIGHTING);
        drawFaces();
        if (!override) {
            if (texture)
                glDisable(GL_TEXTURE_1D);
            if (facesMode == 4)
                glDisable(GL_COLOR_MATERIAL);
        }
        glDepthMask(GL_TRUE);
        if (transparent) {
            glDisable(GL_ALPHA_TEST);
            glDisable(GL_BLEND);
        }
    }

    // The selection lies exactly on the faces, in front of the offset faces.
    if (selectedFaceVertexCount > 0) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        setMaterial(selectionColor);
        drawSelectedFaces();
        glEnable(GL_POLYGON_OFFSET_FILL);
    }

    if (showPoints) {
        setMaterial(pointsColor);
        glPointSize(settings.pointThickness);
        glCallList(listBase);
    }

    if (edgeLinePointCount > 0 && edgesMode != 0) {
        setMaterial(edgesColor);
        glLineWidth(settings.lineThickness);
        glCallList(listBase + 1);
    }

    if (holds(borderEdges, borderEdgeCount, 1) && holds(vertices, CountOfVertices, 3)) {
        glLineWidth(settings.boundLineThickness);
        setMaterial(boundaryEdgesColor);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_DOUBLE, 0, vertices.data());
        glDrawElements(GL_LINES, borderEdgeCount, GL_UNSIGNED_INT, borderEdges.data());
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    if (colorLines) {
        // Isolines in function colours show their own colours, unlit.
        if (settings.func_isolines) {
            glDisable(GL_LIGHTING);
            glDisable(GL_TEXTURE_1D);
            glDisable(GL_BLEND);
        } else {
            setMaterial(isolinesColor);
        }
        glLineWidth(settings.isoline_width);
        glCallList(listBase + 4);
        glLineWidth(1);
    }
}

bool ModelClass::isBlockShown(const BasicClass &block) const
{
    return shownZones.contains(block.zoneNumber) || blockCount() == 1;
}

int ModelClass::drawnFunction() const
{
    int names = 0;
    if (functionLocation == 1)
        names = vertexFunctionNames.size();
    else if (functionLocation == 2)
        names = cellFunctionNames.size();
    return currentFunction >= 0 && currentFunction < names ? currentFunction : -1;
}

void ModelClass::buildDisplayLists()
{
    const int function = drawnFunction();
    const HeapArray<float> &lo = functionLocation == 2 ? cellFuncMin : vertFuncMin;
    const HeapArray<float> &hi = functionLocation == 2 ? cellFuncMax : vertFuncMax;
    // Function colours need the model-wide range and the block's own values of the function.
    auto colorsByFunction = [&](const BasicClass &block) {
        if (facesMode != 5 || function < 0 || size_t(function) >= lo.size()
            || size_t(function) >= hi.size())
            return false;
        return function < (functionLocation == 2 ? block.countOfCF : block.CountOfFunctions);
    };
    auto compile = [&](BasicClass &block) {
        const bool all = drawAllPoints && holds(block.vertices, block.CountOfVertices, 3);
        const bool view = holds(block.viewPoints, block.viewPointCount, 3);
        const double *points = all ? block.vertices.data() : view ? block.viewPoints.data() : nullptr;
        const int count = all ? block.CountOfVertices : view ? block.viewPointCount : 0;
        block.compileLists(function, points, count, func_isolines);
    };

    for (auto &mesh : meshes) {
        if (!isBlockShown(*mesh))
            continue;
        if (rebuildColors) {
            if (colorsByFunction(*mesh))
                mesh->buildFaceBuffers(function, lo[size_t(function)], hi[size_t(function)],
                                       shade_type, functionLocation);
            else
                mesh->buildFaceBuffers(0, 0, 0, shade_type, 0);
        }
        copyDisplaySettingsTo(*mesh);
        compile(*mesh);
    }
    for (auto &grid : grids) {
        if (!isBlockShown(*grid))
            continue;
        copyDisplaySettingsTo(*grid);
        if (colorsByFunction(*grid)) {
            const float fmin = lo[size_t(function)], fmax = hi[size_t(function)];
            if (planeI < 0 && planeJ < 0 && planeK < 0)
                grid->constructTexCoords(function, fmin, fmax, functionLocation);
            else
                grid->intersectIJKTexCoords(function, fmin, fmax, planeI, planeJ, planeK,
                                            functionLocation);
        }
        compile(*grid);
    }
}

void ModelClass::compileSelectionLists()
{
    for (auto &mesh : meshes)
        if (isBlockShown(*mesh))
            mesh->compileSelectedFacesList();
}

void ModelClass::compileIsolineLists()
{
    if (!grids.empty()) {
        buildDisplayLists();
        return;
    }
    for (auto &mesh : meshes) {
        if (!isBlockShown(*mesh))
            continue;
        copyDisplaySettingsTo(*mesh);
        mesh->compileIsolinesList(func_isolines);
    }
}

namespace {

void vertexAsFloat(const double *p)
{
    glVertex3f(float(p[0]), float(p[1]), float(p[2]));
}

void drawBlocks(ModelClass &m, ColorMapClass &colorMap, const ViewSettings &settings)
{
    const int function = m.drawnFunction();
    m.forEachBlock([&](BasicClass &block) {
        if (m.isBlockShown(block))
            block.drawBlock(colorMap, function, settings);
    });
}

// The clip plane and the bounding box.
void drawExtras(ModelClass &m, bool showClipPlane, const ViewSettings &settings)
{
    if (showClipPlane) {
        glMultMatrixf(m.clipPlane->transform->matrix);
        setMaterial(m.clipPlaneColor);
        m.clipPlane->draw();
        glLoadMatrixf(m.transform->matrix);
    }
    if (m.showBBox) {
        setMaterial(m.axisColor);
        glLineWidth(settings.axisThickness);
        m.drawBoundingBox();
    }
}

// Picked points with the ruler line between two picks, or the picked cell.
void drawPicks(ModelClass &m, const ViewSettings &settings)
{
    if (m.pickMode == 1) {
        setMaterial(m.selectionColor);
        const double *pick = m.pickKind > 0
                                 ? m.vertexOf(m.pickKind, m.pickBlock, m.pickElement)
                                 : nullptr;
        glPointSize(settings.selPointThickness);
        if (pick) {
            glBegin(GL_POINTS);
            vertexAsFloat(pick);
            glEnd();
        }
        const double *prev = m.prevPickKind > 0 ? m.vertexOf(m.prevPickKind,
                                                               m.prevPickBlock, m.prevPickElement)
                                                : nullptr;
        if (prev) {
            glBegin(GL_POINTS);
            vertexAsFloat(prev);
            glEnd();
            if (pick) {
                glLineWidth(3 * settings.lineThickness);
                glBegin(GL_LINES);
                vertexAsFloat(pick);
                vertexAsFloat(prev);
                glEnd();
            }
        }
    } else if (m.pickMode == 2) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        setMaterial(m.selectionColor);
        if (m.pickKind == 1 && m.pickBlock >= 0 && m.pickBlock < int(m.meshes.size())) {
            m.meshes[size_t(m.pickBlock)]->drawPickedCell(m.pickElement);
        } else if (m.pickKind == 2 && m.pickBlock >= 0 && m.pickBlock < int(m.grids.size())) {
            GridClass &grid = *m.grids[size_t(m.pickBlock)];
            int i = 0, j = 0, k = 0;
            grid.getCellOfTriangle(i, j, k, m.pickElement, m.planeI, m.planeJ, m.planeK);
            grid.drawCell(i, j, k);
        }
    }
}

// Two passes, left eye then right eye, into the two back buffers (exchanged by
// invertChannel); without stereo buffers both passes draw into the back buffer.
void drawStereo(ModelClass &m, ColorMapClass &colorMap, bool showClipPlane,
                const ViewSettings &settings)
{
    GLboolean stereo = GL_FALSE;
    glGetBooleanv(GL_STEREO, &stereo);
    for (int eye = 0; eye < 2; ++eye) {
        const bool leftBuffer = (eye == 0) != m.invertChannel;
        glDrawBuffer(stereo ? (leftBuffer ? GL_BACK_LEFT : GL_BACK_RIGHT) : GL_BACK);
        const double *frustum = eye == 0 ? m.leftFrustum : m.rightFrustum;
        if (!m.ortho) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glFrustum(frustum[0], frustum[1], frustum[2], frustum[3], m.stereoNear, m.stereoFar);
            glTranslatef(float(frustum[4]), 0, 0);
            glMatrixMode(GL_MODELVIEW);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        if (m.ortho) {
            const double scale = m.transform->scaleFactor;
            const double z = 0.25 * m.stereoRadius * m.focalFactor;
            const double eyeX = (eye == 0 ? -1 : 1) * m.stereoExtent / 60 * m.nearFactor;
            gluLookAt(eyeX, 0, scale > 1 ? z / scale : z * scale, 0, 0,
                      -m.farFactor * m.stereoRadius, 0, 1, 0);
        } else {
            glTranslatef(0, 0, float(m.stereoZShift * m.nearFactor));
        }
        glMultMatrixf(m.transform->matrix);
        drawBlocks(m, colorMap, settings);
        drawExtras(m, showClipPlane, settings);
    }
}

} // namespace

void ModelClass::drawModel(ColorMapClass &colorMap, bool showClipPlane,
                           const ViewSettings &settings)
{
    if (showIn3D) {
        drawStereo(*this, colorMap, showClipPlane, settings);
        return;
    }
    glPushMatrix();
    glLoadMatrixf(transform->matrix);
    // What the rubber band unprojects with.
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    drawBlocks(*this, colorMap, settings);
    drawExtras(*this, showClipPlane, settings);
    drawPicks(*this, settings);
    glPopMatrix();
    glLineWidth(settings.axisThickness);
    drawAxes();
}

void ModelClass::drawBoundingBox()
{
    const float *bound[2] = {bboxMin, bboxMax};
    // Four corners of one parity (0 the minimum, 1 the maximum per axis); every edge of the
    // box joins one of them to the corner that differs in one coordinate.
    static const int corners[4][3] = {{1, 1, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    glBegin(GL_LINES);
    for (const auto &corner : corners) {
        for (int axis = 0; axis < 3; ++axis) {
            int c[3] = {corner[0], corner[1], corner[2]};
            glVertex3f(bound[c[0]][0], bound[c[1]][1], bound[c[2]][2]);
            c[axis] ^= 1;
            glVertex3f(bound[c[0]][0], bound[c[1]][1], bound[c[2]][2]);
        }
    }
    glEnd();
}

QList<double> ModelClass::axisTickValues() const
{
    QList<double> ticks;
    // The model length one axis unit shows; a zero, negative or infinite scale has no ticks.
    const float length = 1.0f / transform->scaleFactor;
    if (!(length > 0) || !std::isfinite(length))
        return ticks;
    float m = length;
    float p = 1;
    while (m < 1) {
        m *= 10;
        p *= 0.1f;
    }
    while (m >= 10) {
        m *= 0.1f;
        p *= 10;
    }
    const float step = m <= 3 ? p * 0.5f : m <= 6 ? p : p * 2;
    for (int n = 1; n * step < length; ++n)
        ticks.append(double(n * step));
    return ticks;
}

void ModelClass::drawAxes()
{
    if (!showAxes)
        return;
    glPushMatrix();
    transform->updateRotationMatrix();
    glLoadMatrixf(transform->rotationMatrix);
    setMaterial(axisColor);
    glBegin(GL_LINES);
    for (int a = 0; a < 3; ++a) {
        float p[3] = {0, 0, 0};
        p[a] = -1;
        glVertex3fv(p);
        p[a] = 1;
        glVertex3fv(p);
        // The arrow head: four lines back from the tip, off along the two other axes.
        for (int other : {(a + 1) % 3, (a + 2) % 3}) {
            for (float side : {-0.03f, 0.03f}) {
                float q[3] = {0, 0, 0};
                q[a] = 0.97f;
                q[other] = side;
                glVertex3fv(p);
                glVertex3fv(q);
            }
        }
    }
    glEnd();
    glPopMatrix();

    QFont font(QStringLiteral("Arial Black"), 15, 50);
    glColor3f(axisColor[0], axisColor[1], axisColor[2]);
    if (glWidget) {
        static const char *const names[3] = {"X", "Y", "Z"};
        for (int a = 0; a < 3; ++a) {
            glPushMatrix();
            glLoadMatrixf(transform->rotationMatrix);
            double p[3] = {0, 0, 0};
            p[a] = 1;
            glWidget->renderText(p[0], p[1], p[2], QString::fromLatin1(names[a]), font);
            glPopMatrix();
        }
    }

    font.setPointSize(8);
    glPushMatrix();
    glLoadMatrixf(transform->rotationMatrix);
    glPointSize(5);
    const QList<double> ticks = axisTickValues();
    const float length = 1.0f / transform->scaleFactor;
    for (double value : ticks) {
        for (double sign : {1.0, -1.0}) {
            const double t = sign * value / length;
            const QString label = QString::number(sign * value, 'g', 2);
            // The point on each axis and, with a widget to paint text, its label beside it.
            const double at[3][3] = {{t, 0, 0}, {0, t, 0}, {0, 0, t}};
            const double labelAt[3][3] = {{t, 0.02, 0}, {0, t, 0.02}, {0.02, 0, t}};
            for (int a = 0; a < 3; ++a) {
                glBegin(GL_POINTS);
                glVertex3dv(at[a]);
                glEnd();
                if (glWidget)
                    glWidget->renderText(labelAt[a][0], labelAt[a][1], labelAt[a][2], label,
                                         font);
            }
        }
    }
    glPopMatrix();
}

void ModelClass::computeStereoFrusta()
{
    stereoNear = 0.01 * nearFactor;
    stereoFocalLength = 15 * focalFactor;
    stereoFar = 500 * farFactor;
    const double top = std::tan(stereoFovy * M_PI / 180 * 0.5) * stereoNear;
    const double g = stereoNear * (stereoEyeSeparation * 0.5) / stereoFocalLength;
    const double h = top * stereoAspect;
    const double left[5] = {g - h, g + h, -top, top, stereoEyeSeparation * 0.5};
    const double right[5] = {-h - g, h - g, -top, top, -0.5 * stereoEyeSeparation};
    std::copy(left, left + 5, leftFrustum);
    std::copy(right, right + 5, rightFrustum);
}
