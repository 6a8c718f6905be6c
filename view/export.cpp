#include "view/glwidget.h"

#include "app/mainwindow.h"
#include "model/basicclass.h"
#include "model/modelclass.h"
#include "view/render/glbuffers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGLFramebufferObject>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStatusBar>

#include <GL/gl.h>
#include <gl2ps.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

// --- picture export and printing ---

namespace {

// The picture files the view writes, by the suffix of the name. Raster formats name Qt's
// image writer, vector formats GL2PS's. ".eps" comes before ".ps", which it also ends with.
struct PictureFormat {
    const char *suffix;
    const char *raster;
    int vector;
};
const PictureFormat pictureFormats[] = {
    {".jpg", "JPG", -1},        {".jpeg", "JPG", -1},       {".png", "PNG", -1},
    {".bmp", "BMP", -1},        {".svg", nullptr, GL2PS_SVG}, {".pdf", nullptr, GL2PS_PDF},
    {".eps", nullptr, GL2PS_EPS}, {".ps", nullptr, GL2PS_PS},
};

const PictureFormat *pictureFormatOf(const QString &name)
{
    for (const PictureFormat &f : pictureFormats) {
        if (name.endsWith(QLatin1String(f.suffix), Qt::CaseInsensitive))
            return &f;
    }
    return nullptr;
}

const char pictureFilter[] =
    "JPG - JPEG(*.jpg *.jpeg);;PNG - portable network graphics(*.png);;BMP - Bitmap "
    "Picture(*.bmp);;SVG - Scalable Vector Graphics(*.svg);;PDF - Portable Document Format "
    "(*.pdf);;PS - PostScript(*.ps);;EPS - Encapsulated PostScript(*.eps);;";

const int rasterQuality = 95;

// Every width the drawing takes from the settings; an enlarged picture scales them all, so
// that it shows the view as it is, only larger.
int ViewSettings::*const drawnWidths[] = {
    &ViewSettings::pointThickness, &ViewSettings::selPointThickness,
    &ViewSettings::lineThickness,  &ViewSettings::boundLineThickness,
    &ViewSettings::axisThickness,  &ViewSettings::isoline_width,
};

// GL2PS's feedback buffer, in floats, for the first drawing of a vector page; a page that
// overflows it is drawn again with a buffer twice as large, at most this many times.
const GLint firstFeedbackBuffer = 9999999;
const int feedbackDoublings = 5;

// A picture being saved says so in the status bar under the wait cursor. The status bar's
// text comes back at the end.
QStatusBar *statusBarOf(GLWidget &view)
{
    Vistrel *mw = view.mainWindow();
    return mw ? mw->ui.statusbar : nullptr;
}

class Announcement : public BusyStatus
{
public:
    // `repaintFirst` for the long ones: the window repaints what the dialog covered before
    // the work starts, instead of after it.
    Announcement(GLWidget &view, const QString &announced, bool repaintFirst)
        : BusyStatus(statusBarOf(view), announced), bar(statusBarOf(view)), text(announced)
    {
        // The window's own repaint writes its readout into the status bar: the text is
        // shown again after it.
        if (repaintFirst)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (bar) {
            if (bar->currentMessage() != text)
                bar->showMessage(text);
            bar->repaint();
        }
    }

private:
    QStatusBar *bar;
    QString text;
};

// Gives each shown model the viewport and matrices that its next drawing takes and keeps
// (the current viewport and projection, its own transform), as that drawing would, without
// drawing. Stereo models keep none.
void takeDrawnMatrices(ModelListClass &list)
{
    // The view draws no models while it holds only the first entry.
    if (list.count() <= 1)
        return;
    GLint viewport[4];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *m = list.at(i);
        if (!m->isVisible() || m->showIn3D)
            continue;
        std::copy(viewport, viewport + 4, m->viewport);
        std::copy(projection, projection + 16, m->projection);
        std::copy(m->transform->matrix, m->transform->matrix + 16, m->modelview);
    }
}

// What each model took from its last drawing in the window: the widget for its labels and
// the matrices the rubber band unprojects with. A picture drawn off the screen changes them;
// they are put back afterwards, so that the window needs no second drawing.
class KeptDrawingState
{
public:
    explicit KeptDrawingState(ModelListClass &list)
    {
        for (int i = 0; i < list.count(); ++i) {
            ModelClass *m = list.at(i);
            Kept k;
            k.model = m;
            k.widget = m->glWidget;
            std::copy(m->viewport, m->viewport + 4, k.viewport);
            std::copy(m->projection, m->projection + 16, k.projection);
            std::copy(m->modelview, m->modelview + 16, k.modelview);
            kept.push_back(k);
        }
    }
    ~KeptDrawingState()
    {
        for (const Kept &k : kept) {
            k.model->glWidget = k.widget;
            std::copy(k.viewport, k.viewport + 4, k.model->viewport);
            std::copy(k.projection, k.projection + 16, k.model->projection);
            std::copy(k.modelview, k.modelview + 16, k.model->modelview);
        }
    }
    KeptDrawingState(const KeptDrawingState &) = delete;
    KeptDrawingState &operator=(const KeptDrawingState &) = delete;

private:
    struct Kept {
        ModelClass *model;
        QGLWidget *widget;
        int viewport[4];
        double projection[16];
        double modelview[16];
    };
    std::vector<Kept> kept;
};

// The depth of the nearest face at every pixel of the view, with coarser levels that each
// keep the largest depth of four pixels of the level below.
class DepthPyramid
{
public:
    // Draws the faces of a block whose depths are wanted, or only walks over them when not.
    using FaceDrawing = std::function<void(ModelClass &, BasicClass &, bool wanted)>;

    // Draws the faces of every shown, opaque block of the models into a frame of the view's
    // size with `drawFaces`, each with the matrices it was last drawn with, and reads the
    // depths. False when that cannot be done.
    bool build(const QList<ModelClass *> &models, int w, int h, const FaceDrawing &drawFaces)
    {
        QGLFramebufferObjectFormat format;
        format.setAttachment(QGLFramebufferObject::Depth);
        QGLFramebufferObject target(QSize(w, h), format);
        if (!target.isValid())
            return false;
        target.bind();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_1D);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        for (ModelClass *m : models) {
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixd(m->projection);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixd(m->modelview);
            glViewport(m->viewport[0], m->viewport[1], m->viewport[2], m->viewport[3]);
            m->forEachBlock([&](BasicClass &b) {
                if (!m->isBlockShown(b) || b.transparent)
                    return;
                const bool faces = b.facesMode != 0 && b.triangleVertexCount > 0;
                if (b.listBase <= 0) {
                    if (faces)
                        drawFaces(*m, b, false);
                    return;
                }
                // Offset as the faces are drawn; the selection lies on them.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(1, 2);
                if (faces)
                    drawFaces(*m, b, true);
                glDisable(GL_POLYGON_OFFSET_FILL);
                if (b.selectedFaceVertexCount > 0)
                    b.drawSelectedFaces();
            });
        }
        levels.clear();
        levels.push_back({w, h, std::vector<float>(size_t(w) * size_t(h), 1.0f)});
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, levels[0].depth.data());
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
        target.release();
        while (levels.back().w > 1 || levels.back().h > 1) {
            const Level &fine = levels.back();
            Level coarse{(fine.w + 1) / 2, (fine.h + 1) / 2, {}};
            coarse.depth.resize(size_t(coarse.w) * size_t(coarse.h));
            for (int y = 0; y < coarse.h; ++y) {
                for (int x = 0; x < coarse.w; ++x) {
                    float d = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            d = std::max(d, fine.at(std::min(2 * x + dx, fine.w - 1),
                                                    std::min(2 * y + dy, fine.h - 1)));
                    coarse.depth[size_t(y) * size_t(coarse.w) + size_t(x)] = d;
                }
            }
            levels.push_back(std::move(coarse));
        }
        return true;
    }

    int width() const { return levels.empty() ? 0 : levels[0].w; }
    int height() const { return levels.empty() ? 0 : levels[0].h; }

    // The largest depth of the pixels x0..x1, y0..y1 (inside the frame), or of a few more.
    float largestDepth(int x0, int y0, int x1, int y1) const
    {
        size_t l = 0;
        while (l + 1 < levels.size() && ((x1 >> l) - (x0 >> l) > 1 || (y1 >> l) - (y0 >> l) > 1))
            ++l;
        const Level &level = levels[l];
        float d = 0;
        for (int y = y0 >> l; y <= (y1 >> l); ++y)
            for (int x = x0 >> l; x <= (x1 >> l); ++x)
                d = std::max(d, level.at(x, y));
        return d;
    }

private:
    struct Level {
        int w, h;
        std::vector<float> depth;
        float at(int x, int y) const { return depth[size_t(y) * size_t(w) + size_t(x)]; }
    };
    std::vector<Level> levels;
};

// What can be told of a triangle from its corners alone: it cannot show in the view, it is
// kept whatever lies in front of it, or it shows unless something nearer covers it.
enum class Sighting : unsigned char { unseen, kept, undecided };

// An undecided triangle: its box, one pixel wider on every side, within the frame, and its
// nearest and mean window depths.
struct Undecided {
    int x0, y0, x1, y1;
    double nearest, mean;

    // Hidden means: everywhere in its box something is nearer than its nearest corner, by
    // more than any face is deep, so that GL2PS, which sorts by mean depth, takes whatever
    // covers it first and culls it as well.
    bool shows(const DepthPyramid &depth, double deepestFace) const
    {
        if (x0 > x1 || y0 > y1)
            return false;
        const double covering = depth.largestDepth(x0, y0, x1, y1) + depthMargin;
        return covering >= nearest || covering + deepestFace >= mean;
    }

    // Well above the depth buffer's steps, far below any gap between two surfaces.
    static constexpr double depthMargin = 1e-5;
};

// Sights the triangles of a model in a frame of w x h pixels with the matrices it was last
// drawn with. A triangle wholly out of the frame is unseen; so is one inside the frame that
// holds the centre of none of its pixels, as it shows in no picture of the view's size (one
// that the frame's edge cuts stays, as what GL2PS keeps of it may hide others). A triangle
// that the near or far plane cuts is kept.
class TriangleSight
{
public:
    TriangleSight(const ModelClass &m, int w, int h) : w(w), h(h)
    {
        // clip = projection x modelview, both column-major.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double v = 0;
                for (int k = 0; k < 4; ++k)
                    v += m.projection[r + 4 * k] * m.modelview[k + 4 * c];
                matrix[r + 4 * c] = v;
            }
        std::copy(m.viewport, m.viewport + 4, viewport);
    }

    // The triangle's sighting, and what an undecided one needs; `span` takes the depth from
    // its nearest to its farthest corner (0 when kept).
    Sighting operator()(const float *corners, double &span, Undecided &u) const
    {
        double lo[3], hi[3], mean, xy[6];
        span = 0;
        if (!depths(corners, lo, hi, mean, xy))
            return Sighting::kept;
        span = hi[2] - lo[2];
        if (hi[0] < -1 || hi[1] < -1 || lo[0] > w + 1 || lo[1] > h + 1 || !holdsPixelCentre(xy, lo, hi))
            return Sighting::unseen;
        u = {std::max(0, int(std::floor(lo[0])) - 1), std::max(0, int(std::floor(lo[1])) - 1),
             std::min(w - 1, int(std::floor(hi[0])) + 1), std::min(h - 1, int(std::floor(hi[1])) + 1),
             lo[2], mean};
        return Sighting::undecided;
    }

private:
    // The triangle's window coordinates, smallest and largest, its mean depth and its corners
    // in the window; false when the near or far plane cuts it or a corner lies behind the eye.
    bool depths(const float *corners, double lo[3], double hi[3], double &mean, double xy[6]) const
    {
        mean = 0;
        for (int a = 0; a < 3; ++a) {
            lo[a] = 1e300;
            hi[a] = -1e300;
        }
        for (int k = 0; k < 3; ++k) {
            const float *p = corners + 3 * k;
            double clip[4];
            for (int r = 0; r < 4; ++r)
                clip[r] = matrix[r] * p[0] + matrix[r + 4] * p[1] + matrix[r + 8] * p[2]
                          + matrix[r + 12];
            if (!(clip[3] > 0))
                return false;
            const double win[3] = {viewport[0] + (clip[0] / clip[3] + 1) * 0.5 * viewport[2],
                                   viewport[1] + (clip[1] / clip[3] + 1) * 0.5 * viewport[3],
                                   (clip[2] / clip[3] + 1) * 0.5};
            if (!(win[2] >= 0 && win[2] <= 1))
                return false;
            std::copy(win, win + 2, xy + 2 * k);
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], win[a]);
                hi[a] = std::max(hi[a], win[a]);
            }
            mean += win[2] / 3;
        }
        return true;
    }

    // Whether a pixel centre lies in the triangle of window corners `xy` or on its edges, or a
    // little outside them; a triangle that is not wholly in the frame, has no area, or whose
    // box holds many pixel centres is taken to hold one.
    bool holdsPixelCentre(const double xy[6], const double lo[3], const double hi[3]) const
    {
        if (lo[0] < 0 || lo[1] < 0 || hi[0] > w || hi[1] > h)
            return true;
        const double slack = 1e-3;
        const int x0 = int(std::ceil(lo[0] - 0.5 - slack));
        const int y0 = int(std::ceil(lo[1] - 0.5 - slack));
        const int x1 = int(std::floor(hi[0] - 0.5 + slack));
        const int y1 = int(std::floor(hi[1] - 0.5 + slack));
        if (x0 > x1 || y0 > y1)
            return false;
        const double area = (xy[2] - xy[0]) * (xy[5] - xy[1]) - (xy[4] - xy[0]) * (xy[3] - xy[1]);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64 || area == 0)
            return true;
        // Each edge's distance from the centre, positive inside, for either winding.
        double nx[3], ny[3], offset[3];
        for (int e = 0; e < 3; ++e) {
            const double *a = xy + 2 * e, *b = xy + 2 * ((e + 1) % 3);
            const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
            const double turn = area > 0 ? 1 : -1;
            nx[e] = turn * (a[1] - b[1]) / length;
            ny[e] = turn * (b[0] - a[0]) / length;
            offset[e] = nx[e] * a[0] + ny[e] * a[1] - slack;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                int e = 0;
                while (e < 3 && nx[e] * (x + 0.5) + ny[e] * (y + 0.5) >= offset[e])
                    ++e;
                if (e == 3)
                    return true;
            }
        }
        return false;
    }

    int w, h;
    double matrix[16];
    int viewport[4];
};

// For the time of a vector picture, the shown blocks draw only the triangles that can show
// in the view: a block drawn from a vertex buffer from a buffer of those triangles, any other
// from five list names of its own, whose faces list holds them and whose other lists call
// the block's own. GL2PS then sorts and culls those alone, with the options it always gets.
class VisibleFacesOnly
{
public:
    VisibleFacesOnly(GLWidget &view, ModelListClass &list)
    {
        QList<ModelClass *> models;
        bool stereo = false;
        for (int i = 0; i < list.count(); ++i) {
            ModelClass *m = list.at(i);
            if (m->isVisible()) {
                models << m;
                // Stereo models capture no matrices.
                stereo = stereo || m->showIn3D;
            }
        }
        // One walk over the triangles sights them, keeps the deepest opaque face of all and
        // draws the depths of those that may show: the others hold no pixel centre.
        const int w = view.width(), h = view.height();
        double deepestFace = 0;
        const DepthPyramid::FaceDrawing sightAndDraw = [&](ModelClass &m, BasicClass &b, bool wanted) {
            const TriangleSight sight(m, w, h);
            BlockSight &seen = sightings[&b];
            const BasicClass::TriangleFilter look = [&](const float *corners) {
                double span;
                Undecided u;
                const Sighting s = sight(corners, span, u);
                deepestFace = std::max(deepestFace, span);
                seen.sightings.push_back(s);
                if (s == Sighting::undecided)
                    seen.undecided.push_back(u);
                return wanted && s != Sighting::unseen;
            };
            if (b.drawFaceTriangles(m.drawnFunction(), &look) != NO_ERROR || !wanted)
                sightings.erase(&b);
            glDisableClientState(GL_VERTEX_ARRAY);
        };
        DepthPyramid depth;
        const bool culled = !stereo && !models.isEmpty() && depth.build(models, w, h, sightAndDraw);
        for (ModelClass *m : models) {
            const int function = m->drawnFunction();
            m->forEachBlock([&](BasicClass &b) {
                if (!m->isBlockShown(b) || b.facesMode == 0 || b.triangleVertexCount <= 0)
                    return;
                const auto seen = sightings.find(&b);
                if (!culled || seen == sightings.end() || !cull(b, seen->second, depth, function, deepestFace))
                    drawnTriangles += b.triangleVertexCount / 3;
            });
        }
        sightings.clear();
    }
    ~VisibleFacesOnly()
    {
        for (const Swap &s : swapped) {
            if (s.block->listBase != s.listBase)
                glDeleteLists(GLuint(s.block->listBase), 5);
            else
                BasicClass::deleteTriangleBuffer(s.block->faceBuffer);
            s.block->listBase = s.listBase;
            s.block->faceBuffer = s.faceBuffer;
        }
    }
    VisibleFacesOnly(const VisibleFacesOnly &) = delete;
    VisibleFacesOnly &operator=(const VisibleFacesOnly &) = delete;

    // The triangles the faces lists draw now.
    long long drawnTriangles = 0;

private:
    // What the walk over a block's triangles found, in their order.
    struct BlockSight {
        std::vector<Sighting> sightings;
        std::vector<Undecided> undecided;
    };

    // Gives the block a buffer or a faces list of the triangles that can show; false when it
    // keeps its own.
    bool cull(BasicClass &b, const BlockSight &seen, const DepthPyramid &depth, int function,
              double deepestFace)
    {
        std::vector<int> shown;
        size_t undecided = 0;
        for (size_t t = 0; t < seen.sightings.size(); ++t) {
            const Sighting s = seen.sightings[t];
            if (s == Sighting::kept
                || (s == Sighting::undecided && seen.undecided[undecided++].shows(depth, deepestFace)))
                shown.push_back(int(t));
        }
        // A block drawn from a vertex buffer draws from one of the shown triangles alone.
        BasicClass::TriangleBuffer thinned;
        if (b.faceBuffer.name != 0 && b.faceBuffer.vertexCount == 3 * int(seen.sightings.size())
            && thinBuffer(b.faceBuffer, shown, thinned)) {
            swapped.push_back({&b, b.listBase, b.faceBuffer});
            b.faceBuffer = thinned;
            drawnTriangles += (long long)shown.size();
            return true;
        }
        long long kept = 0;
        size_t at = 0, next = 0;
        const BasicClass::TriangleFilter keep = [&](const float *) {
            const bool drawn = at >= seen.sightings.size() || (next < shown.size() && shown[next] == int(at));
            next += at < seen.sightings.size() && drawn;
            ++at;
            kept += drawn;
            return drawn;
        };
        const GLuint own = GLuint(b.listBase);
        const GLuint base = glGenLists(5);
        if (base == 0)
            return false;
        for (GLuint k : {0u, 1u, 3u, 4u}) {
            glNewList(base + k, GL_COMPILE);
            glCallList(own + k);
            glEndList();
        }
        glNewList(base + 2, GL_COMPILE);
        const int code = b.drawFaceTriangles(function, &keep);
        glDisableClientState(GL_VERTEX_ARRAY);
        glEndList();
        if (code != NO_ERROR) {
            glDeleteLists(base, 5);
            return false;
        }
        // The page draws the kept faces from the list, not from the block's vertex buffer.
        swapped.push_back({&b, b.listBase, b.faceBuffer});
        b.listBase = int(base);
        b.faceBuffer = BasicClass::TriangleBuffer();
        drawnTriangles += kept;
        return true;
    }

    // A new buffer of the given triangles of `own`, in their order, its arrays laid out as
    // the block lays out its own; false when it cannot be made.
    static bool thinBuffer(const BasicClass::TriangleBuffer &own, const std::vector<int> &triangles,
                           BasicClass::TriangleBuffer &thinned)
    {
        QOpenGLFunctions *gl = GLBuffers::functions();
        if (!gl)
            return false;
        // Each array's offset and bytes per corner: corners, normals, texture coordinates, colours.
        const std::pair<long long, int> arrays[] = {
            {0, 12}, {own.normals, 12}, {own.texCoords, 4}, {own.colors, 4}};
        const long long corners = 3 * (long long)triangles.size();
        long long offsets[4];
        long long bytes = 0;
        for (int a = 0; a < 4; ++a) {
            offsets[a] = arrays[a].first < 0 ? -1 : bytes;
            bytes += arrays[a].first < 0 ? 0 : corners * arrays[a].second;
        }
        std::vector<char> packed(static_cast<size_t>(bytes));
        gl->glBindBuffer(GL_ARRAY_BUFFER, own.name);
        const auto *data = static_cast<const char *>(GLBuffers::mapArray(own.bytes, GLBuffers::MAP_READ));
        if (data) {
            for (int a = 0; a < 4; ++a) {
                if (offsets[a] < 0)
                    continue;
                const size_t triangleBytes = 3 * size_t(arrays[a].second);
                char *to = packed.data() + offsets[a];
                for (int t : triangles) {
                    std::memcpy(to, data + arrays[a].first + triangleBytes * size_t(t), triangleBytes);
                    to += triangleBytes;
                }
            }
            GLBuffers::unmapArray();
        }
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (!data)
            return false;
        thinned = BasicClass::TriangleBuffer();
        gl->glGenBuffers(1, &thinned.name);
        gl->glBindBuffer(GL_ARRAY_BUFFER, thinned.name);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), packed.data(), GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (thinned.name == 0 || glGetError() != GL_NO_ERROR) {
            gl->glDeleteBuffers(1, &thinned.name);
            return false;
        }
        thinned.bytes = bytes;
        thinned.vertexCount = int(corners);
        thinned.normals = offsets[1];
        thinned.texCoords = offsets[2];
        thinned.colors = offsets[3];
        return true;
    }

    // A block's own faces list and buffer; it draws from lists of its own or from a buffer
    // of its own for the time of the page.
    struct Swap {
        BasicClass *block;
        int listBase;
        BasicClass::TriangleBuffer faceBuffer;
    };
    std::vector<Swap> swapped;
    std::map<const BasicClass *, BlockSight> sightings;
};

// Room in GL2PS's feedback buffer, in floats, for everything the shown blocks draw: a
// triangle takes a token, a count and three vertices of seven floats, a line two vertices,
// a point one. Enough room spares drawing the page again after an overflow.
GLint feedbackRoom(ModelListClass &list, long long triangles)
{
    const long long triangle = 2 + 3 * 7, line = 1 + 2 * 7, point = 1 + 7;
    long long room = triangles * triangle;
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *m = list.at(i);
        if (!m->isVisible())
            continue;
        m->forEachBlock([&](BasicClass &b) {
            if (!m->isBlockShown(b))
                return;
            room += (b.selectedFaceVertexCount / 3) * triangle;
            if (b.edgesMode != 0)
                room += (b.edgeLinePointCount / 2) * line;
            if (b.colorLines)
                room += (b.isolinePointCount / 2) * line;
            if (b.showPoints)
                room += qMax(b.viewPointCount, b.CountOfVertices) * point;
            room += (b.borderEdgeCount / 2) * line;
        });
    }
    room += room / 8 + 100000;
    return GLint(std::min<long long>(std::max<long long>(room, firstFeedbackBuffer), INT_MAX / 8));
}

} // namespace

void GLWidget::warnPicture(const QString &text)
{
    QMessageBox::warning(this, tr("Warning"), text);
}

bool GLWidget::pictureTargetsFor(const QSize &size)
{
    // Drawn into a multisampled target when the view is, then resolved into a plain one
    // that has no alpha channel. Both are kept for the next picture of the same size.
    const int samples = format().sampleBuffers() ? qMax(0, format().samples()) : 0;
    if (captureTarget && captureTarget->size() == size && captureSamples == samples)
        return true;
    keptFrameValid = false;
    captureResolved.reset();
    captureTarget.reset();
    QGLFramebufferObjectFormat drawFormat;
    drawFormat.setAttachment(QGLFramebufferObject::CombinedDepthStencil);
    drawFormat.setInternalTextureFormat(GL_RGB8);
    drawFormat.setSamples(samples);
    captureTarget = std::make_unique<QGLFramebufferObject>(size, drawFormat);
    captureSamples = samples;
    if (samples > 0) {
        QGLFramebufferObjectFormat plainFormat;
        plainFormat.setInternalTextureFormat(GL_RGB8);
        captureResolved = std::make_unique<QGLFramebufferObject>(size, plainFormat);
    }
    if (!captureTarget->isValid() || (captureResolved && !captureResolved->isValid())) {
        captureResolved.reset();
        captureTarget.reset();
        return false;
    }
    return true;
}

QGLFramebufferObject *GLWidget::resolvePicture()
{
    if (!captureResolved)
        return captureTarget.get();
    const QRect all(QPoint(0, 0), captureTarget->size());
    QGLFramebufferObject::blitFramebuffer(captureResolved.get(), all, captureTarget.get(), all);
    return captureResolved.get();
}

namespace {

// The pixels of a picture target, top row first.
QImage pictureOf(QGLFramebufferObject *source)
{
    const QSize size = source->size();
    // Read straight into the picture's own pixels (0xffRRGGBB, the frame has no alpha),
    // rows bottom up as OpenGL keeps them, then turned top down.
    QImage picture(size, QImage::Format_RGB32);
    source->bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 picture.bits());
    source->release();
    const int rowBytes = picture.bytesPerLine();
    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    for (int y = 0; y < size.height() / 2; ++y) {
        uchar *top = picture.scanLine(y);
        uchar *bottom = picture.scanLine(size.height() - 1 - y);
        std::memcpy(row.data(), top, size_t(rowBytes));
        std::memcpy(top, bottom, size_t(rowBytes));
        std::memcpy(bottom, row.data(), size_t(rowBytes));
    }
    return picture;
}

} // namespace

QImage GLWidget::enlargedCapture()
{
    makeCurrent();
    const int q = qMax(1, settings.printingQuality);
    const int w = width(), h = height();
    const QSize size(q * w, q * h);
    // At the view's size the frame on the screen is the picture, when it was kept.
    if (q == 1) {
        if (QGLFramebufferObject *kept = currentKeptFrame())
            return pictureOf(kept);
        makeCurrent();
    }
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    if (w <= 0 || h <= 0 || size.width() > qMin(largest[0], renderbuffer)
        || size.height() > qMin(largest[1], renderbuffer)
        || !QGLFramebufferObject::hasOpenGLFramebufferObjects() || !pictureTargetsFor(size))
        return QImage();

    const KeptDrawingState kept(modelList);
    ViewSettings &s = settings;
    int widths[std::size(drawnWidths)];
    for (size_t i = 0; i < std::size(drawnWidths); ++i) {
        widths[i] = s.*drawnWidths[i];
        s.*drawnWidths[i] = widths[i] * q;
    }
    // The picture takes the place of the kept frame in the targets.
    keptFrameValid = false;
    captureTarget->bind();
    exporting = true;
    glViewport(0, 0, size.width(), size.height());
    glLineWidth(float(s.lineThickness));
    glPointSize(float(s.pointThickness));
    resizeGL(size.width(), size.height());
    paintGL();
    exporting = false;
    captureTarget->release();
    for (size_t i = 0; i < std::size(drawnWidths); ++i)
        s.*drawnWidths[i] = widths[i];

    const QImage picture = pictureOf(resolvePicture());

    // The window's own frame was not touched: the view only takes back its size, widths
    // and projection.
    glViewport(0, 0, w, h);
    glLineWidth(float(s.lineThickness));
    glPointSize(float(s.pointThickness));
    resizeGL(w, h);
    return picture;
}

bool GLWidget::saveRasterPicture(const QString &fileName, const char *format)
{
    // A picture of the view's size takes one drawing, about as long as the repaint itself.
    const Announcement saving(*this, tr("Saving file"), settings.printingQuality > 1);
    const QImage picture = enlargedCapture();
    if (picture.isNull())
        return false;
    // Written beside the name and put in its place when complete, so that a failed save
    // leaves no broken file and an earlier picture of that name as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    writer.setQuality(rasterQuality);
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool GLWidget::saveVectorPicture(const QString &fileName, int format)
{
    const QByteArray path = QFile::encodeName(fileName);
    const Announcement saving(*this, tr("Saving file"), true);
    makeCurrent();
    takeDrawnMatrices(modelList);
    const KeptDrawingState kept(modelList);
    const GLint sort = settings.isBSPenable ? GL2PS_BSP_SORT : GL2PS_SIMPLE_SORT;
    const GLint options = settings.isBSPenable
                              ? GL2PS_SIMPLE_LINE_OFFSET | GL2PS_BEST_ROOT | GL2PS_OCCLUSION_CULL
                                    | GL2PS_USE_CURRENT_VIEWPORT
                              : GL2PS_OCCLUSION_CULL | GL2PS_USE_CURRENT_VIEWPORT;
    // GL2PS's occlusion culling grows faster than its primitives: it gets only the faces
    // that can show, and a buffer that holds them at the first drawing.
    const VisibleFacesOnly visible(*this, modelList);
    GLint state = GL2PS_OVERFLOW;
    GLint buffer = feedbackRoom(modelList, visible.drawnTriangles);
    bool written = true;
    for (int attempt = 0; attempt <= feedbackDoublings && state == GL2PS_OVERFLOW; ++attempt) {
        // Every attempt starts the file afresh.
        FILE *stream = std::fopen(path.constData(), "w+");
        if (!stream) {
            if (attempt > 0)
                QFile::remove(fileName);
            return false;
        }
        exporting = true;
        state = gl2psBeginPage("ScreenShot", "Vistrel", nullptr, format, sort, options, GL_RGBA,
                               0, nullptr, 0, 0, 0, buffer, stream, path.constData());
        if (state == GL2PS_SUCCESS) {
            paintGL();
            state = gl2psEndPage();
        }
        exporting = false;
        written = std::fclose(stream) == 0 && written;
        buffer = buffer > INT_MAX / 16 ? INT_MAX / 8 : buffer * 2;
    }
    // An empty view gives a page without primitives, which is a picture all the same.
    if (!written || (state != GL2PS_SUCCESS && state != GL2PS_NO_FEEDBACK
                     && state != GL2PS_INFO && state != GL2PS_WARNING)) {
        QFile::remove(fileName);
        return false;
    }
    return true;
}

void GLWidget::save2pic()
{
    Vistrel *mw = mainWindow();
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save image As..."), mw ? mw->LastFolder : QDir::currentPath(),
        QString::fromLatin1(pictureFilter));
    if (fileName.isEmpty())
        return;
    const PictureFormat *format = pictureFormatOf(fileName);
    if (!format) {
        warnPicture(tr("Unknown picture format: %1").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    const bool saved = format->raster ? saveRasterPicture(fileName, format->raster)
                                      : saveVectorPicture(fileName, format->vector);
    if (!saved)
        warnPicture(tr("Cannot save the picture %1").arg(QDir::toNativeSeparators(fileName)));
}

void GLWidget::printGLpreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &GLWidget::printGLprint);
    preview.exec();
}

void GLWidget::printGLprint(QPrinter *printer)
{
    const QImage picture = enlargedCapture();
    if (picture.isNull()) {
        warnPicture(tr("Cannot render the picture for printing"));
        return;
    }
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QSize fitted = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    QPainter painter;
    if (!painter.begin(printer)) {
        warnPicture(tr("Cannot print the picture"));
        return;
    }
    painter.setViewport((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    painter.setWindow(picture.rect());
    painter.drawImage(0, 0, picture);
    painter.end();
}
