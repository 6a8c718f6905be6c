/*
 * Turns, moves and zooms the selected models' transforms from mouse drags, the wheel and menu
 * commands, or, while clipping is on in the intersection panel, moves the current model's clip
 * plane instead. Mouse events turn pixel differences into angles, moves and factors, pass them to
 * addXYZRotation, addXYmove, addZRotation or zoomBy, and then call refresh. Those helpers reach
 * the models through forSelectedModels, or through the current model when clipMode holds. The
 * press, last-position, moved, massSelect and grabbedFrame members are shared between the press
 * and move handlers. Loops that start at index 1, and the `currentIndex() > 0` checks, leave the
 * list's first entry, the scene, untouched.
 */
#include "view/glwidget.h"

#include "app/mainwindow.h"
#include "model/modellistclass.h"
#include "panels/intersectcontrol.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// --- camera and mouse ---

namespace {

constexpr float quarterTurn = 0.7853982f;
constexpr float halfTurn = 1.5707964f;
// Angle per dragged pixel; mouseMoveEvent multiplies pixel differences by it, so a 360-pixel drag
// passes -π and the turn runs against the drag's sign.
constexpr double pixelAngle = -M_PI / 360;

// The translation that brings point p to the view's origin under the matrix's rotation and
// scale: column 3 := -(upper 3x3) p.
void centreOn(float *matrix, const double p[3])
{
    // The matrix is column-major: element r + 4c is row r, column c, and 12..14 hold the
    // translation. With an upper 3x3 of 2·identity and p = (1,2,3), the translation becomes
    // (-2,-4,-6), which takes p to the origin.
    for (int r = 0; r < 3; ++r) {
        double sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += matrix[r + 4 * c] * p[c];
        matrix[12 + r] = float(-sum);
    }
}

// The picked vertex of a point pick, or false without a point pick; a point pick that names
// no vertex gives the origin.
bool pickedPoint(const ModelClass *m, double p[3])
{
    // Zeroed first, so a caller gets the origin both on false and when vertexOf finds no vertex.
    p[0] = p[1] = p[2] = 0;
    if (m->pickMode != 1)
        return false;
    // A null from vertexOf leaves the origin in place, and the function still returns true.
    if (const double *v = m->vertexOf(m->pickKind, m->pickBlock, m->pickElement))
        std::copy(v, v + 3, p);
    return true;
}

} // namespace

void GLWidget::forSelectedModels(const std::function<void(ModelClass *)> &change)
{
    // Applies the change in list order to every entry reported as selected; any redraw is left to
    // the caller.
    for (int i = 0; i < modelList.count(); ++i) {
        if (modelList.isSelectedAt(i))
            change(modelList.at(i));
    }
}

bool GLWidget::clipMode() const
{
    const Vistrel *mw = mainWindow();
    // Each pointer is tested before the next is used, since the checkbox is reached through the
    // panel; without a current model this is never clip mode.
    return mw && mw->ui.intersectControl && modelList.current()
           && mw->ui.intersectControl->ui->checkBox_clipping_r->isChecked();
}

// After a drag of the clip plane its transform is folded into its point and normal, which the
// intersection panel shows and fits the rectangle to; the transform starts afresh.
void GLWidget::followClipPlane()
{
    IntersectControl *panel = mainWindow()->ui.intersectControl;
    ClipPlaneClass &plane = *modelList.current()->clipPlane;
    const float *m = plane.transform->matrix;
    _DREAL3 normal;
    double *n = &normal.x;
    double length = 0;
    // n[i] is the dot product of matrix elements 4i..4i+2 with the stored normal; the result is
    // then scaled to unit length.
    for (int i = 0; i < 3; ++i) {
        n[i] = m[4 * i] * plane.normal[0] + m[4 * i + 1] * plane.normal[1]
               + m[4 * i + 2] * plane.normal[2];
        length += n[i] * n[i];
    }
    length = std::sqrt(length);
    // A zero-length result stays zero instead of being divided by zero.
    for (int i = 0; length > 0 && i < 3; ++i)
        n[i] /= length;
    // The point moves only by the translation elements 12..14; rotation and scale are not applied
    // to it.
    const _DREAL3 point = {plane.point[0] + m[12], plane.point[1] + m[13], plane.point[2] + m[14]};
    panel->set_normal(normal);
    panel->set_point(point);
    std::copy(&point.x, &point.x + 3, plane.point);
    std::copy(n, n + 3, plane.normal);
    panel->ChangeSurf();
}

void GLWidget::refresh()
{
    // resizeGL runs with the current size, then updateGL redraws at once; the commands below call
    // this after changing a transform.
    resizeGL(width(), height());
    updateGL();
}

void GLWidget::addXRotation(float angle)
{
    // A zero angle returns early: no RotationChanged signal and no redraw.
    if (angle == 0)
        return;
    forSelectedModels([&](ModelClass *m) { m->rotateX(angle); });
    emit RotationChanged();
    updateGL();
}

void GLWidget::addYRotation(float angle)
{
    if (angle == 0)
        return;
    forSelectedModels([&](ModelClass *m) { m->rotateY(angle); });
    emit RotationChanged();
    updateGL();
}

void GLWidget::addZRotation(float angle)
{
    if (angle == 0)
        return;
    forSelectedModels([&](ModelClass *m) { m->rotateZ(angle); });
    emit RotationChanged();
    updateGL();
}

void GLWidget::addXYZRotation(float ax, float ay, float az)
{
    // In clip mode the three angles turn the current model's clip plane, in X, Y, Z order, and no
    // model moves; the signal and redraw come in either case.
    if (clipMode()) {
        ClipPlaneClass &plane = *modelList.current()->clipPlane;
        plane.rotateX(ax);
        plane.rotateY(ay);
        plane.rotateZ(az);
    } else {
        forSelectedModels([&](ModelClass *m) {
            m->rotateX(ax);
            m->rotateY(ay);
            m->rotateZ(az);
        });
    }
    emit RotationChanged();
    updateGL();
}

void GLWidget::addXYmove(float dx, float dy)
{
    // Divided by the current model's scale factor, so with a factor of 2 a move of 0.5 shifts the
    // plane by 0.25. Neither branch redraws; mouseMoveEvent refreshes afterwards.
    if (clipMode()) {
        ModelClass *current = modelList.current();
        const float f = current->transform->scaleFactor;
        current->clipPlane->moveX(dx / f);
        current->clipPlane->moveY(dy / f);
        return;
    }
    forSelectedModels([&](ModelClass *m) {
        m->moveX(dx);
        m->moveY(dy);
    });
}

void GLWidget::rotateXY()
{
    // addXRotation redraws once, and refresh redraws again after resizeGL.
    addXRotation(quarterTurn);
    refresh();
}

void GLWidget::rotateXZ()
{
    addYRotation(quarterTurn);
    refresh();
}

void GLWidget::rotateYZ()
{
    addZRotation(quarterTurn);
    refresh();
}

void GLWidget::setPlane(const std::function<void(ModelClass *)> &turn)
{
    // rescaleModel works on the current model whatever m is, so it runs once for each selected
    // model; turn is applied to m after that.
    forSelectedModels([&](ModelClass *m) {
        m->resetTransform();
        rescaleModel();
        turn(m);
    });
    emit RotationChanged();
    updateGL();
}

void GLWidget::setPlaneXY()
{
    setPlane([](ModelClass *) {});
}

void GLWidget::setPlaneXZ()
{
    // Rotations do not commute: setPlaneYZ turns about Z first and then about X.
    setPlane([](ModelClass *m) { m->rotateX(halfTurn); });
}

void GLWidget::setPlaneYZ()
{
    setPlane([](ModelClass *m) {
        m->rotateZ(halfTurn);
        m->rotateX(halfTurn);
    });
}

void GLWidget::startPosition()
{
    // Only the current model is reset; the selection is ignored.
    modelList.current()->resetTransform();
    refresh();
}

void GLWidget::rescaleModel()
{
    ModelClass *m = modelList.current();
    TransformClass *t = m->transform;
    // Reset first, so centreOn reads the reset 3x3, and the fit scale is applied after the
    // centre's translation. update only schedules a paint.
    t->reset();
    const double centre[3] = {m->center[0], m->center[1], m->center[2]};
    centreOn(t->matrix, centre);
    t->scale(fitScale(m));
    resizeGL(width(), height());
    update();
}

void GLWidget::moveCenter()
{
    // Only for a model, not the scene. With a point pick the model is centred on the picked
    // vertex, otherwise on its centre.
    if (modelList.currentIndex() > 0) {
        ModelClass *m = modelList.current();
        double p[3] = {m->center[0], m->center[1], m->center[2]};
        if (m->pickKind > 0 && m->pickMode == 1)
            pickedPoint(m, p);
        centreOn(m->transform->matrix, p);
    }
    // Adding a model centres it and then draws itself: no second frame after that one.
    repaintSoon();
}

void GLWidget::moveAllCenter()
{
    double p[3];
    ModelClass *current = modelList.current();
    // Nothing moves without a point pick on the current model; every model from index 1 on is
    // centred on that one point, the current model included.
    if (current && pickedPoint(current, p)) {
        for (int i = 1; i < modelList.count(); ++i)
            centreOn(modelList.at(i)->transform->matrix, p);
    }
    update();
}

void GLWidget::transformAll()
{
    // Each other model gets the current model's 16 matrix values, and its linear and rotation
    // matrices are rebuilt from them; when the scene is current nothing is copied.
    if (modelList.currentIndex() > 0) {
        const float *matrix = modelList.current()->transform->matrix;
        for (int i = 1; i < modelList.count(); ++i) {
            if (i == modelList.currentIndex())
                continue;
            TransformClass *t = modelList.at(i)->transform;
            std::copy(matrix, matrix + 16, t->matrix);
            t->updateLinearMatrix();
            t->updateRotationMatrix();
        }
    }
    update();
}

void GLWidget::zoomBy(float factor)
{
    forSelectedModels([&](ModelClass *m) { m->scale(factor); });
    refresh();
}

void GLWidget::zoomIn()
{
    // Zooming is off in clip mode, as is the wheel below.
    if (!clipMode())
        zoomBy(1.1f);
}

void GLWidget::zoomOut()
{
    if (!clipMode())
        zoomBy(0.9f);
}

void GLWidget::wheelEvent(QWheelEvent *event)
{
    if (clipMode())
        return;
    // angleDelta counts 120 per notch. A delta of 60 gives 0 notches and a factor of 1, which
    // still refreshes; a delta of 240 zooms by a single 1.1 step, like 120.
    const int notches = event->angleDelta().y() / 120;
    zoomBy(notches > 0 ? 1.1f : notches < 0 ? 0.9f : 1.0f);
}

void GLWidget::mousePressEvent(QMouseEvent *event)
{
    // leftButton is true only when the left button alone is held. In mass-select mode the frame is
    // redrawn and grabbed, so that moves can paint the rubber band over it.
    lastX = pressX = event->x();
    lastY = pressY = event->y();
    moved = false;
    leftButton = event->buttons() == Qt::LeftButton;
    if (massSelect) {
        refresh();
        grabbedFrame = grabFrameBuffer(false);
    }
}

void GLWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->x();
    const int y = event->y();
    const Qt::MouseButtons buttons = event->buttons();
    // The band is painted straight onto the widget, and min/max allow any drag direction. QRect's
    // corner points are inclusive, so the -1 keeps the width equal to the drag: a press at 10 and
    // x = 30 covers pixels 10..29.
    if (massSelect) {
        lastX = x;
        lastY = y;
        QPainter painter(this);
        painter.drawImage(0, 0, grabbedFrame);
        painter.setPen(Qt::darkMagenta);
        painter.setBrush(QBrush(Qt::Dense7Pattern));
        painter.drawRect(QRect(QPoint(std::min(pressX, x), std::min(pressY, y)),
                               QPoint(std::max(pressX, x) - 1, std::max(pressY, y) - 1)));
        painter.end();
        return;
    }
    if (buttons == (Qt::LeftButton | Qt::RightButton)) {
        // Each move event zooms by a fixed 2% whatever its distance: dragging down enlarges,
        // dragging up shrinks.
        const float factor = y > lastY ? 1.02f : y < lastY ? 0.98f : 1.0f;
        forSelectedModels([&](ModelClass *m) { m->scale(factor); });
        lastX = x;
        lastY = y;
        refresh();
        return;
    }
    if (x != lastX || y != lastY)
        moved = true;
    // A drag across the shorter side counts as 2 units of movement; y is negated because screen y
    // grows downwards.
    const double s = std::min(width(), height());
    const bool clip = clipMode();
    if (buttons & Qt::LeftButton) {
        // Horizontal drags turn about Y and vertical drags about X; 10 pixels to the right give ay
        // = -10π/360.
        const float ay = float((x - lastX) * pixelAngle);
        const float ax = float((y - lastY) * pixelAngle);
        addXYZRotation(ax, ay, 0);
        lastX = x;
        lastY = y;
    } else if ((buttons & Qt::MiddleButton) && clip) {
        ModelClass *current = modelList.current();
        // Vertical drags move the plane along Z, divided by the scale factor as in addXYmove.
        const float dz = float((y - lastY) * -2 / s) / current->transform->scaleFactor;
        current->clipPlane->moveZ(dz);
        lastX = x;
        lastY = y;
        updateGL();
    } else if (buttons & Qt::MiddleButton) {
        // Turns about Z by the angle between the vectors from the widget's centre to the last and
        // the current position. The clamp keeps rounding inside acos's domain, and the sign of the
        // cross product sets the direction.
        const int cx = width() / 2;
        const int cy = height() / 2;
        const double ux = x - cx, uy = y - cy;
        const double vx = lastX - cx, vy = lastY - cy;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (lu > 0.0001 && lv > 0.0001) {
            double angle = std::acos(std::clamp((vx * ux + vy * uy) / (lu * lv), -1.0, 1.0));
            if (vy * ux - vx * uy > 0)
                angle = -angle;
            addZRotation(float(angle));
            lastX = x;
            lastY = y;
        } else if (lu > 0.0001) {
            lastX = x;
            lastY = y;
        }
    } else if (buttons & Qt::RightButton) {
        addXYmove(float((x - lastX) * 2 / s), float((y - lastY) * -2 / s));
        lastX = x;
        lastY = y;
    }
    // After every clip-mode motion, even one made with no button, the plane's transform is folded
    // in.
    if (clip)
        followClipPlane();
    refresh();
}
