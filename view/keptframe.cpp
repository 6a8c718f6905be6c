// The kept frame: a big scene is drawn into the picture targets at the view's size and
// copied into the window. When the window system exposes the window again (a dialog closed
// over it, the window raised) the copy is shown instead of drawing the scene anew, and a
// picture of the view's size is read from it: the targets are the ones the picture is drawn
// into, so its pixels are the same.

#include "view/glwidget.h"

#include "model/basicclass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGLFramebufferObject>
#include <QWindow>

#include <GL/gl.h>

long long GLWidget::keptFrameCorners = 3 * (1 << 16);

bool GLWidget::frameCanBeKept() const
{
    if (keptFramesRefused || modelList.count() <= 1 || devicePixelRatioF() != 1.0
        || !QGLFramebufferObject::hasOpenGLFramebufferObjects()
        || !QGLFramebufferObject::hasOpenGLFramebufferBlit())
        return false;
    long long corners = 0;
    for (int i = 0; i < modelList.count(); ++i) {
        const ModelClass *m = modelList.at(i);
        if (!m->isVisible())
            continue;
        // Axis names and ticks are text; stereo picks the window's left and right buffers.
        if (m->showAxes || m->showIn3D)
            return false;
        for (const auto &mesh : m->meshes)
            corners += mesh->triangleVertexCount;
        for (const auto &grid : m->grids)
            corners += grid->triangleVertexCount;
    }
    // The ruler between two picked points is text too.
    const ModelClass *current = modelList.current();
    if (modelList.currentIndex() > 0 && current->pickMode == 1 && current->prevPickKind != -1)
        return false;
    return corners >= keptFrameCorners;
}

bool GLWidget::drawKeptFrame()
{
    // A frame drawn into a framebuffer someone else bound goes there, and the window keeps
    // what it shows.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0)
        return false;
    keptFrameValid = false;
    if (!frameCanBeKept() || !pictureTargetsFor(QSize(width(), height())))
        return false;
    if (!exposeWatched && windowHandle()) {
        windowHandle()->installEventFilter(this);
        exposeWatched = true;
    }
    captureTarget->bind();
    drawScene();
    captureTarget->release();
    keptFrameValid = presentKeptFrame(resolvePicture());
    if (!keptFrameValid) {
        keptFramesRefused = true;
        glDrawBuffer(GL_BACK);
        drawScene();
    }
    return true;
}

QGLFramebufferObject *GLWidget::keptFrame() const
{
    if (!keptFrameValid || !captureTarget || captureTarget->size() != QSize(width(), height()))
        return nullptr;
    return captureResolved ? captureResolved.get() : captureTarget.get();
}

bool GLWidget::presentKeptFrame(QGLFramebufferObject *kept)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    glDrawBuffer(GL_BACK);
    const QRect all(QPoint(0, 0), kept->size());
    QGLFramebufferObject::blitFramebuffer(nullptr, all, kept, all);
    return glGetError() == GL_NO_ERROR;
}

QGLFramebufferObject *GLWidget::currentKeptFrame()
{
    if (!frameCanBeKept())
        return nullptr;
    // Repaints asked for and not drawn yet come first: the kept frame is then the view as
    // it is.
    if (repaintWanted)
        updateGL();
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    if (QWidget *top = window())
        QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    return keptFrame();
}

bool GLWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && !repaintWanted
        && testAttribute(Qt::WA_Mapped) && windowHandle()->isExposed()) {
        if (QGLFramebufferObject *kept = keptFrame()) {
            makeCurrent();
            if (presentKeptFrame(kept)) {
                swapBuffers();
                ++keptFramesShown;
                return true;
            }
            keptFrameValid = false;
        }
    }
    return QGLWidget::eventFilter(watched, event);
}
