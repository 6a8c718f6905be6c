/*
 * Runs the OpenGL view's life cycle. initializeGL sets the GL state, the preset lights and the
 * colour map; resizeGL builds the projection; paintGL draws each visible model and then writes the
 * bounding box and pick readout to the status bar. Model 0 of modelList is the scene: it supplies
 * the ortho flag and the clamped radius, while the current model receives the extents or the
 * stereo aspect. repaintSoon and paintGL share repaintWanted, so a frame drawn in between cancels
 * a queued repaint. While exporting is set, paintGL leaves the draw buffer and kept frame alone,
 * and the ruler and status message are skipped.
 */
#include "view/glwidget.h"

#include "app/mainwindow.h"
#include "model/basicclass.h"
#include "model/selectionfrustum.h"
#include "panels/gradientcontrol.h"

#include <QColorDialog>
#include <QGLFramebufferObject>
#include <QStatusBar>
#include <QTimer>

#include <GL/gl.h>

#include <cmath>

GLWidget::GLWidget(QWidget *parent, Vistrel *mainWindow)
    : QGLWidget(QGLFormat(QGL::SampleBuffers), parent, nullptr, Qt::WindowFlags())
    , mainWin(mainWindow)
{
    // The default background; the alpha keeps the 1 that the header gives clearColor[3].
    clearColor[0] = 83 / 255.0f;
    clearColor[1] = 88 / 255.0f;
    clearColor[2] = 112 / 255.0f;
    stereoAvailable = format().testOption(QGL::StereoBuffers);
    setAcceptDrops(true);
    // Model list changes are funnelled through repaintSoon, so several in a row cost one repaint.
    connect(&modelList, &ModelListClass::_repaint, this, &GLWidget::repaintSoon);
}

// The lights switch themselves off and the models free their display lists: both need
// the view's context.
GLWidget::~GLWidget()
{
    makeCurrent();
    delete selectionFrustum;
}

void GLWidget::reshape()
{
    resizeGL(width(), height());
}

Vistrel *GLWidget::mainWindow() const
{
    // Looks up the top-level window rather than using mainWin, and is null when that window is not
    // a Vistrel.
    return qobject_cast<Vistrel *>(window());
}

void GLWidget::applyColors()
{
    // Starts at 1: the scene at index 0 takes no colour settings.
    for (int i = 1; i < modelList.count(); ++i)
        modelList.at(i)->applyColorSettings(settings.colors);
}

void GLWidget::reloadColors()
{
    colorFromText(settings.colors.background, clearColor);
    // Whatever colorFromText leaves in the alpha, the background is drawn opaque.
    clearColor[3] = 1.0f;
    applyColors();
}

void GLWidget::updateGradientControl()
{
    // Only a real model has a legend, never the scene, and only once the panel exists.
    if (modelList.currentIndex() > 0 && mainWin && mainWin->ui.gradientControl)
        mainWin->ui.gradientControl->update();
}

void GLWidget::updateStereo()
{
    ModelClass *m = modelList.current();
    if (m && !m->ortho)
        m->computeStereoFrusta();
    updateGL();
    // A second paint after the resize, so that the models capture the new matrices.
    makeCurrent();
    resizeGL(width(), height());
    paintGL();
}

void GLWidget::initializeGL()
{
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    light.enableLighting();
    light.createActionGroup();

    struct Preset {
        const char *name;
        float position[4];
        float ambient[4];
        float diffuse[4];
        float specular[4];
        bool on;
    };
    // A fourth position component of 0 makes each preset a directional light. Only "Front" starts
    // switched on.
    static const Preset presets[] = {
        {QT_TR_NOOP("Monochrome"), {0, 0, 1, 0}, {0.7f, 0.7f, 0.7f, 1}, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, false},
        {QT_TR_NOOP("Front"), {0, 0, 1, 0}, {0.3f, 0.3f, 0.3f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.1f, 0.1f, 1}, true},
        {QT_TR_NOOP("Top"), {0, 1, 0, 0}, {0.3f, 0.3f, 0.3f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.1f, 0.1f, 1}, false},
        {QT_TR_NOOP("TopRight"), {1, 1, 3, 0}, {0.3f, 0.3f, 0.3f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.1f, 0.1f, 1}, false},
    };
    // A second context initialisation keeps the lights already there.
    if (light.lights.empty()) {
        for (const Preset &p : presets)
            light.addLight(tr(p.name), p.position, p.ambient, p.diffuse, p.specular, p.on);
        // Connected only with the first lights, so a new context does not connect twice.
        connect(&light, &Light::changedLights, this, &GLWidget::updateGL);
    }
    glShadeModel(GL_SMOOTH);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_POINT_SMOOTH);
    // Built and uploaded here because the upload needs the view's context, which is current during
    // initializeGL.
    colorMap.build(settings.isoline_V, settings.grayScaleTexture);
    colorMap.upload();
}

void GLWidget::resizeGL(int w, int h)
{
    // With only the scene there is nothing to project, and a zero size would divide by zero below.
    if (modelList.count() <= 1 || w <= 0 || h <= 0)
        return;
    ModelClass *scene = modelList.first();
    ModelClass *current = modelList.current();
    if (scene->ortho) {
        glViewport(0, 0, w, h);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        float ex = 1, ey = 1;
        // The shorter side spans -1..1. For example, 800 by 400 gives ex = 2 and ey = 1.
        if (w < h)
            ey = float(h) / float(w);
        else
            ex = float(w) / float(h);
        current->stereoExtent = ex;
        current->stereoRadius = current->getFullRadius();
        // The depth range is ±t around the origin, taken from the scene's clamped radius.
        const float t = scene->getClampedFullRadius();
        current->orthoExtent = t;
        glOrtho(-ex, ex, -ey, ey, -t, t);
    } else {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        current->stereoAspect = double(w) / double(h);
        glViewport(0, 0, w, h);
        current->computeStereoFrusta();
    }
    // Leaves the modelview matrix selected for whatever draws after a resize.
    glMatrixMode(GL_MODELVIEW);
}

// A repaint once control returns to the event loop, unless a frame is drawn before then: a
// command that hides its sources (or centres the view) and then draws itself draws once.
void GLWidget::repaintSoon()
{
    // A second call before the timer fires adds nothing.
    if (repaintWanted)
        return;
    repaintWanted = true;
    QTimer::singleShot(0, this, [this] {
        // paintGL clears the flag, so a frame drawn in the meantime makes this update unnecessary.
        if (repaintWanted)
            update();
        repaintWanted = false;
    });
}

void GLWidget::paintGL()
{
    if (!exporting) {
        // Only frames for the screen are counted; exported pictures are not.
        ++framesDrawn;
        repaintWanted = false;
        // Lines and points start as wide as a picture's do.
        glLineWidth(float(settings.lineThickness));
        glPointSize(float(settings.pointThickness));
        // Queued for the idle event loop rather than run inside the paint.
        if (!selectionWarmedUp && modelList.count() > 1)
            QTimer::singleShot(0, this, &GLWidget::warmUpSelection);
        // True when drawKeptFrame drew the frame itself, either through the kept targets or, when
        // the GL refused the copy, straight into the window.
        if (drawKeptFrame())
            return;
        // While exporting, the framebuffer the exporter bound is left as the target.
        glDrawBuffer(GL_BACK);
    }
    drawScene();
}

void GLWidget::drawScene()
{
    glMatrixMode(GL_MODELVIEW);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Lights are applied with an identity modelview, so their positions are fixed relative to the
    // camera.
    glLoadIdentity();
    light.applyAll();
    // With only the scene, the frame is just the cleared background.
    if (modelList.count() <= 1)
        return;

    glEnable(GL_DEPTH_TEST);
    const bool clip = clipMode();
    for (int i = 0; i < modelList.count(); ++i) {
        ModelClass *model = modelList.at(i);
        if (!model->isVisible())
            continue;
        // Text is painted over the window, never into a picture being exported.
        model->glWidget = exporting ? nullptr : this;
        // Only the current model draws with the clip plane, and only in clip mode.
        model->drawModel(colorMap, clip && i == modelList.currentIndex(), settings);
    }
    ModelClass *current = modelList.current();
    const QString text = statusTextAndRuler(current);
    // While a picture is saved the status bar says so.
    Vistrel *mw = mainWindow();
    if (mw && !exporting)
        mw->ui.statusbar->showMessage(text);
}

namespace {

QString num(double v, int digits = 6)
{
    return QString::number(v, 'g', digits);
}

} // namespace

QString GLWidget::statusTextAndRuler(ModelClass *m)
{
    QString text = tr("X in [%1;%2]; Y in [%3;%4]; Z in [%5;%6]")
                       .arg(num(m->bboxMin[0]), num(m->bboxMax[0]), num(m->bboxMin[1]),
                            num(m->bboxMax[1]), num(m->bboxMin[2]), num(m->bboxMax[2]));
    // The scene at index 0 shows only its bounding box.
    if (modelList.currentIndex() <= 0)
        return text;
    // A single pick, with no previous one, shows the point. A pick with a previous one draws the
    // ruler between the two.
    if (m->pickMode == 1 && m->prevPickKind == -1) {
        const double *p = m->vertexOf(m->pickKind, m->pickBlock, m->pickElement);
        if (!p)
            return text;
        text += tr("; Point: (%1;%2;%3); (Zone number=%4; Vertex number=%5)")
                    .arg(num(p[0]), num(p[1]), num(p[2]))
                    .arg(m->pickBlock)
                    .arg(m->pickElement);
        // Kind 1 reads the block from meshes; any other kind reads it from grids.
        const BasicClass *b = m->pickKind == 1
                                  ? static_cast<const BasicClass *>(m->meshes[m->pickBlock].get())
                                  : m->grids[m->pickBlock].get();
        const int f = m->currentFunction;
        // Each index is checked against both the name list and the block's arrays before reading,
        // so a stale pick or function number shows no value.
        if (m->facesMode == 5 && m->functionLocation == 1 && b->texCoords && f >= 0 &&
            f < m->vertexFunctionNames.size() && size_t(f) < b->vertFuncs.size() &&
            size_t(m->pickElement) < b->vertFuncs[f].size()) {
            text += tr("; %1 = %2").arg(m->vertexFunctionNames[f],
                                        num(float(b->vertFuncs[f][m->pickElement])));
        }
    } else if (m->pickMode == 1 && !exporting) {
        drawRuler(m);
    } else if (m->pickMode == 2) {
        text += QStringLiteral(" ") + m->pickedElementInfo();
    }
    return text;
}

void GLWidget::drawRuler(ModelClass *m)
{
    const double *a = m->vertexOf(m->pickKind, m->pickBlock, m->pickElement);
    const double *b = m->vertexOf(m->prevPickKind, m->prevPickBlock, m->prevPickElement);
    if (!a || !b)
        return;
    const float dx = float(a[0]) - float(b[0]);
    const float dy = float(a[1]) - float(b[1]);
    const float dz = float(a[2]) - float(b[2]);
    // For example, a = (0,0,0) and b = (3,4,0) give s = 5, labelled "S = 5" at the midpoint (1.5,
    // 2, 0).
    const float s = std::sqrt(dx * dx + dy * dy + dz * dz);
    QFont font(QStringLiteral("Arial Black"), 15, 50);
    glColor3f(m->selectionColor[0], m->selectionColor[1], m->selectionColor[2]);
    glMatrixMode(GL_MODELVIEW);
    // The midpoint is in model coordinates. Without a transform, the label uses whatever modelview
    // is current.
    if (m->transform)
        glLoadMatrixf(m->transform->matrix);
    // Depth testing is off so the label is not hidden by geometry, and it is restored afterwards.
    glDisable(GL_DEPTH_TEST);
    renderText((float(a[0]) + float(b[0])) / 2, (float(a[1]) + float(b[1])) / 2,
               (float(a[2]) + float(b[2])) / 2, QStringLiteral("S = ") + num(s, 5), font);
    glEnable(GL_DEPTH_TEST);
}

void GLWidget::changeBackgroundColor()
{
    const QColor initial = QColor::fromRgbF(clearColor[0], clearColor[1], clearColor[2]);
    const QColor color = QColorDialog::getColor(initial, this);
    // A cancelled dialog returns an invalid colour, and nothing changes.
    if (!color.isValid())
        return;
    // Stored as a colour name, the same text reloadColors parses back. No repaint is asked for
    // here.
    settings.colors.background = color.name();
    clearColor[0] = color.red() / 255.0f;
    clearColor[1] = color.green() / 255.0f;
    clearColor[2] = color.blue() / 255.0f;
    clearColor[3] = 1.0f;
}
