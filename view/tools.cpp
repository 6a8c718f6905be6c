// The view's selection, picking and measuring tools: the mouse release that ends a rubber
// band or picks a point or a cell, and the slots that act on the selection and the picks.

#include "view/glwidget.h"

#include "app/mainwindow.h"
#include "model/selectionfrustum.h"
#include "panels/materialscontrol.h"
#include "panels/pointcontrol.h"
#include "view/busystatus.h"

#include <QAction>
#include <QInputDialog>
#include <QMouseEvent>
#include <QStatusBar>

#include <GL/glu.h>

#include <cmath>

namespace {

// Window depths of the rubber band's near and far corners.
constexpr double BAND_NEAR = -1;
// Passed as the window depth to gluUnProject: the near corners use -1 and the far corners use 1.
constexpr double BAND_FAR = 1;
// Largest material number the material dialogs accept.
constexpr int MAX_MATERIAL = 21474444;

// The proposed splice tolerance: a quarter of the shortest cell edge, at most 1.
double shortestEdgeQuarter(const ModelClass *m)
{
    // Starting at 1 caps the proposal at 1, and zero-length edges never lower it.
    double e = 1.0;
    for (const auto &mesh : m->meshes) {
        if (!mesh->cellVertices || !mesh->vertices)
            continue;
        const double *xyz = mesh->vertices.data();
        for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
            const int nodes = nodesOf(t);
            const HeapArray<int> &ids = mesh->cellVertices[t];
            const int cells = mesh->cellCount[t];
            // A type whose id array is shorter than cellCount * nodes is skipped whole.
            if (cells <= 0 || ids.size() < size_t(cells) * size_t(nodes))
                continue;
            for (int c = 0; c < cells; ++c) {
                const int *cell = ids.data() + size_t(c) * size_t(nodes);
                for (int k = 0; k < nodes; ++k) {
                    // Pairs each node with the next one in the cell's list, and the last node with
                    // the first.
                    const int a = cell[k], b = cell[k + 1 < nodes ? k + 1 : 0];
                    if (a < 0 || b < 0 || a >= mesh->CountOfVertices || b >= mesh->CountOfVertices)
                        continue;
                    const double *p = xyz + 3 * size_t(a), *q = xyz + 3 * size_t(b);
                    const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0])
                                               + (p[1] - q[1]) * (p[1] - q[1])
                                               + (p[2] - q[2]) * (p[2] - q[2]));
                    // For example, a shortest edge of 0.2 proposes 0.05, while edges all of length
                    // 4 or more leave 1.
                    if (d > 0 && d * 0.25 < e)
                        e = d * 0.25;
                }
            }
        }
    }
    return e;
}

} // namespace

void GLWidget::buildSelectionFrustum(ModelClass *m, int x, int y)
{
    const int H = viewport[3];
    const double x1 = std::min(pressX, x), x2 = std::max(pressX, x);
    // Flips the mouse y, counted from the top, into window y, counted from the bottom. For
    // example, with H = 600 and y = 100 this gives 499.
    const double t = H - std::min(pressY, y) - 1;
    const double b = H - std::max(pressY, y) - 1;
    // A, B, C, D, each at the near and then the far depth.
    const double corners[4][2] = {{x1, t}, {x2, t}, {x2, b}, {x1, b}};
    auto *frustum = new SelectionFrustum;
    for (int c = 0; c < 4; ++c) {
        for (int d = 0; d < 2; ++d) {
            double px = 0, py = 0, pz = 0;
            // Each band corner is unprojected with the model's matrices, once at each depth,
            // filling points 2c (near) and 2c + 1 (far).
            gluUnProject(corners[c][0], corners[c][1], d == 0 ? BAND_NEAR : BAND_FAR,
                         m->modelview, m->projection, m->viewport, &px, &py, &pz);
            double *point = frustum->points[2 * c + d];
            // The unprojected x, y, z are stored in reverse order.
            point[0] = pz;
            point[1] = py;
            point[2] = px;
        }
    }
    // Clears every model's pointer to the old frustum before it is deleted, so no model is left
    // pointing at freed memory.
    for (int i = 0; i < modelList.count(); ++i) {
        if (modelList.at(i)->frustum == selectionFrustum)
            modelList.at(i)->frustum = nullptr;
    }
    delete selectionFrustum;
    // The widget owns the frustum, and the current model only refers to it.
    selectionFrustum = frustum;
    m->frustum = frustum;
}

void GLWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const int x = event->x(), y = event->y();
    lastX = x;
    lastY = y;
    // An index of 0 or less counts as no selected model; the release position above is still
    // recorded.
    if (modelList.currentIndex() <= 0)
        return;
    Ui::MainWindow &ui = mainWin->ui;
    ModelClass *m = modelList.current();
    makeCurrent();
    if (massSelect) {
        releaseX = x;
        releaseY = y;
        buildSelectionFrustum(m, x, y);
        int marked = 0;
        for (auto &mesh : m->meshes)
            marked += mesh->markVerticesInFrustum(*selectionFrustum);
        // Cells are selected only if the band marked at least one vertex. Releasing with a button
        // other than the left one passes true as the last flag.
        if (marked >= 1) {
            for (auto &mesh : m->meshes) {
                mesh->selectCellsByMarkedVertices(settings.selAllPoints, settings.selVisiblePrims,
                                                  !leftButton);
                mesh->buildSelectedFaces();
                mesh->buildSelectedFaceBuffers();
            }
            m->compileSelectionLists();
            ui.actionEditSelectMaterial->setEnabled(true);
            ui.actionMassSelectClean->setEnabled(true);
        } else {
            // A band that caught nothing ends the mass-selection mode.
            massSelect = false;
            ui.actionMassSelect->setChecked(false);
        }
    } else if (!moved && !m->showIn3D) {
        const Qt::KeyboardModifiers keys = event->modifiers();
        if (keys == Qt::ControlModifier) {
            m->pickElements(x, y, 2, viewport, false, !leftButton);
            // An element pick (kind 1) in a mesh that accumulates selection adds to its selected
            // faces. The pick itself is then reset to -1 so it is not shown as a single pick.
            if (m->pickKind == 1 && m->pickBlock >= 0 && m->pickBlock < int(m->meshes.size())
                && m->meshes[size_t(m->pickBlock)]->accumulateSelection) {
                MeshClass &mesh = *m->meshes[size_t(m->pickBlock)];
                mesh.buildSelectedFaces();
                mesh.buildSelectedFaceBuffers();
                m->pickKind = m->pickBlock = m->pickElement = m->pickMode = -1;
                m->rebuildColors = false;
                m->compileSelectionLists();
                ui.actionEditSelectMaterial->setEnabled(true);
                ui.actionMassSelectClean->setEnabled(true);
            }
        } else if (keys == Qt::ShiftModifier) {
            m->pickElements(x, y, 1, viewport, ui.actionRuler->isChecked(), !leftButton);
        }
        if (modelList.count() > 1) {
            // Point editing needs a point pick. Moving all to the selection also needs more than
            // two list entries.
            const bool point = m->pickMode == 1 && m->pickKind > 0;
            ui.actionEditPoint->setEnabled(point);
            ui.actionMoveAllToSelect->setEnabled(point && modelList.count() > 2);
        }
    }
    refresh();
}

void GLWidget::massSelectClick(bool on)
{
    // Only sets the flag; the next mouse release acts on it.
    massSelect = on;
}

void GLWidget::massSelectCheckClick(bool on)
{
    if (modelList.currentIndex() > 0)
        modelList.current()->setMassSelect(on);
}

void GLWidget::massSelectClearClick()
{
    Ui::MainWindow &ui = mainWin->ui;
    ui.actionEditSelectMaterial->setEnabled(false);
    if (modelList.currentIndex() > 0) {
        ModelClass *m = modelList.current();
        makeCurrent();
        for (auto &mesh : m->meshes) {
            // Empties both the cell selection and the built faces; the selection lists are then
            // rebuilt empty.
            mesh->cellSelected.clear();
            mesh->clearSelectedFaces();
        }
        ui.actionMassSelectClean->setEnabled(false);
        m->compileSelectionLists();
    }
    update();
}

void GLWidget::massSelectEditMaterialClick()
{
    if (modelList.currentIndex() <= 0)
        return;
    ModelClass *m = modelList.current();
    if (!m->hasCellSelection())
        return;
    bool ok = false;
    const int material = QInputDialog::getInt(this, tr("Change Materil Number"),
                                              tr("Input new material number:"), 1, 0,
                                              MAX_MATERIAL, 1, &ok);
    if (!ok)
        return;
    makeCurrent();
    // A picked material above 0 is renumbered within the selection. Otherwise every selected cell
    // gets the new number.
    const int picked = m->pickedMaterial();
    if (picked > 0)
        m->renumberSelectedMaterial(picked, material);
    else
        m->setSelectedMaterial(material);
    // materialsPresent gains the number only if it is not already listed, so it holds no
    // duplicates.
    if (!m->materialsPresent.contains(material))
        m->materialsPresent.append(material);
    if (MaterialsControl *materials = mainWin->ui.materialsControl)
        materials->initWithoutDraw();
    update();
}

void GLWidget::rulerClick()
{
    // Runs when the ruler has just been turned off. It clears the current and previous picks but
    // leaves pickMode as it is.
    if (modelList.currentIndex() > 0 && !mainWin->ui.actionRuler->isChecked()) {
        ModelClass *m = modelList.current();
        m->pickKind = m->pickBlock = m->pickElement = -1;
        m->prevPickKind = m->prevPickBlock = m->prevPickElement = -1;
    }
    update();
}

void GLWidget::pointEditClick()
{
    Vistrel *mw = mainWin;
    ModelClass *m = modelList.current();
    // Without a picked point, the point panel is closed instead of shown.
    const double *p = modelList.count() > 1 && m ? m->pickedPoint() : nullptr;
    if (!p) {
        mw->closePointControl();
        return;
    }
    if (!mw->ui.pointControl)
        mw->createPointControl();
    mw->ui.pointControl->showPoint(float(p[0]), float(p[1]), float(p[2]));
}

void GLWidget::changePointAttr(_DREAL x, _DREAL y, _DREAL z)
{
    if (modelList.count() <= 1)
        return;
    ModelClass *m = modelList.current();
    // Only a point pick names a vertex; an element pick holds a triangle index.
    double *p = m ? m->pickedPoint() : nullptr;
    if (!p)
        return;
    // Writes straight into the model's vertex. The steps below then rebuild the derived data,
    // colours, planes and display lists from it.
    p[0] = x;
    p[1] = y;
    p[2] = z;
    makeCurrent();
    m->prepareData();
    m->rebuildColors = true;
    m->clearPlanes();
    m->buildDisplayLists();
    resizeGL(width(), height());
    update();
}

void GLWidget::findBorderEdges()
{
    if (modelList.currentIndex() <= 0)
        return;
    modelList.current()->switchBorderEdges();
    update();
}

void GLWidget::findBorderMaterialEdges()
{
    if (modelList.currentIndex() <= 0)
        return;
    bool ok = false;
    const int material = QInputDialog::getInt(this, tr("Select material"),
                                              tr("Input material number:"), 0, 0, MAX_MATERIAL,
                                              1, &ok);
    if (!ok)
        return;
    modelList.current()->findMaterialBorderEdges(material);
    update();
}

void GLWidget::getSplice()
{
    if (modelList.currentIndex() <= 0)
        return;
    ModelClass *m = modelList.current();
    if (m->meshes.empty())
        return;
    bool ok = false;
    // The default comes from the model's shorter edges; the dialog accepts 0 to 1000000 with 20
    // decimals.
    const double tolerance = QInputDialog::getDouble(this, tr("Change Eps"), tr("Input Eps:"),
                                                     shortestEdgeQuarter(m), 0, 1000000, 20,
                                                     &ok);
    if (!ok)
        return;
    // busy lives until the method returns, so it spans the splice and all the rebuilding after it.
    BusyStatus busy(mainWin->ui.statusbar, tr("Splicing model..."));
    makeCurrent();
    m->splice(tolerance);
    m->prepareData();
    m->rebuildColors = true;
    m->clearPlanes();
    m->buildDisplayLists();
}

void GLWidget::fmzcm()
{
    if (modelList.currentIndex() <= 0)
        return;
    modelList.current()->fillMissingMaterials();
    updateInterface();
}

void GLWidget::warmUpSelection()
{
    // The flag is set before the GL work, so the warm-up runs at most once per widget.
    if (selectionWarmedUp || modelList.count() <= 1 || !isValid())
        return;
    selectionWarmedUp = true;
    makeCurrent();
    // A point and an empty triangle, under a name, in the state the last frame left.
    GLuint buffer[8];
    // The names go to an 8-entry buffer. Returning to GL_RENDER discards the hit count, so only
    // the passage through selection mode matters.
    glSelectBuffer(8, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glBegin(GL_TRIANGLES);
    for (int corner = 0; corner < 3; ++corner)
        glVertex3f(0, 0, 0);
    glEnd();
    glPopName();
    glRenderMode(GL_RENDER);
}
