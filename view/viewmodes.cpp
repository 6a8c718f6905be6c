/*
 * Switches the GL widget between display modes (points, edges, face styles, isosurfaces, cube
 * intersection, transparency, boxes, axes, stereo) and keeps the main window's actions and side
 * panels in step with the current model. Most handlers apply a change to the target models through
 * forTargetModels, make the GL context current, rebuild the model's display lists and then ask for
 * a repaint. Mode state lives on the models (facesMode, edgesMode and view flags), while the main
 * window's Ui holds panel pointers that may be null; panels are created on demand and closed when
 * a mode no longer needs them. updateInterface closes the per-model panels and then reads the
 * current model back into checked and enabled actions and the panels it needs.
 */
#include "view/glwidget.h"

#include "app/mainwindow.h"
#include "panels/colorsizecontrol.h"
#include "panels/functioncontrol.h"
#include "panels/gradientcontrol.h"
#include "panels/ijkcontrol.h"
#include "panels/intersectcontrol.h"
#include "panels/isocontrol.h"
#include "panels/materialscontrol.h"
#include "panels/neighbourscontrol.h"
#include "panels/opacitycontrol.h"
#include "panels/primitivescontrol.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>

// --- view modes and interface state ---

namespace {

void setActions(const std::initializer_list<QAction *> &actions, bool enabled)
{
    for (QAction *a : actions)
        a->setEnabled(enabled);
}

// Used where an action must not stay checked while it cannot be used, such as a material or
// mass-select action on a model without cell materials.
void uncheckAndDisable(QAction *a)
{
    a->setChecked(false);
    a->setEnabled(false);
}

// A model can show function colours when it lists at least one vertex function or at least one
// cell function.
bool hasFunctions(const ModelClass *m)
{
    return !m->vertexFunctionNames.isEmpty() || !m->cellFunctionNames.isEmpty();
}

// Creates the panel when the main window has none, and shows it.
template <class Panel>
void showPanel(Vistrel *mw, Panel *Ui::MainWindow::*pointer, void (Vistrel::*create)())
{
    // The member pointer chooses which Ui panel slot to test, so one template serves every panel;
    // the create routine has to fill that same slot, because show is then called through it
    // straight away.
    if (!(mw->ui.*pointer))
        (mw->*create)();
    (mw->ui.*pointer)->show();
}

} // namespace

// Entry 0 of modelList is never changed here: when it is selected, the change goes to every entry
// from index 1 on, and when any later entry is selected, only that model changes.
void GLWidget::forTargetModels(const std::function<void(ModelClass *)> &change)
{
    if (modelList.currentIndex() > 0) {
        change(modelList.current());
        return;
    }
    for (int i = 1; i < modelList.count(); ++i)
        change(modelList.at(i));
}

bool GLWidget::getViewPoint() const
{
    // With no current model the menus read as points off and edges mode 0.
    const ModelClass *m = modelList.current();
    return m ? m->showPoints : false;
}

int GLWidget::getViewEdges() const
{
    const ModelClass *m = modelList.current();
    return m ? m->edgesMode : 0;
}

// The planes the IJK panel applied are those the grids were cut at; after a step that drew
// the outer faces again the panel may still show the slice until it is made again, so the
// grids, not the panel's boxes, say which planes their triangles are.
void GLWidget::refreshPlanes(ModelClass *model)
{
    // Clearing first drops the planes recorded for the old display lists; planeI, planeJ and
    // planeK are then recorded again as the planes the grids were cut at.
    model->clearPlanes();
    model->drawnPlanes(model->planeI, model->planeJ, model->planeK);
}

void GLWidget::setLiteMode(int mode)
{
    ModelClass *m = modelList.current();
    if (!m)
        return;
    // Exactly one primitive kind stays on. For example, mode 1 turns points off, sets edges mode 1
    // and faces mode 0.
    m->setViewPoint(mode == 0);
    m->setViewEdges(mode == 1 ? 1 : 0);
    m->setViewFaces(mode == 2 ? 1 : 0);
    // Unlike the point and edge toggles, this path asks for colours to be rebuilt and clears the
    // planes without recording them again.
    m->rebuildColors = true;
    m->clearPlanes();
    makeCurrent();
    m->buildDisplayLists();
    update();
}

void GLWidget::changeLightPoints() { setLiteMode(0); }
void GLWidget::changeLightEdges() { setLiteMode(1); }
void GLWidget::changeLightFaces() { setLiteMode(2); }

void GLWidget::setViewPoint(ModelClass *model, bool on)
{
    model->setViewPoint(on);
    // Showing points keeps the existing colours, so the rebuild is cheaper than a face-mode
    // change.
    model->rebuildColors = false;
    refreshPlanes(model);
    makeCurrent();
    model->buildDisplayLists();
}

void GLWidget::changeViewPoint(bool on)
{
    forTargetModels([&](ModelClass *m) { setViewPoint(m, on); });
    update();
}

void GLWidget::setViewEdges(ModelClass *model, int type)
{
    Ui::MainWindow &ui = mainWin->ui;
    // Reset first so that any path below leaves exactly one edges mode. The action's own checked
    // state decides: if contour edges are triggered while unchecked, both actions end up unchecked
    // and the model gets mode 0. Two edge styles are never on at once.
    model->setViewEdges(0);
    if (ui.actionViewContourEdges->isChecked() && type == 1) {
        model->setViewEdges(1);
        ui.actionViewContourEdges->setChecked(true);
        ui.actionViewSurfaceEdges->setChecked(false);
    } else if (ui.actionViewSurfaceEdges->isChecked() && type == 2) {
        model->setViewEdges(2);
        ui.actionViewSurfaceEdges->setChecked(true);
        ui.actionViewContourEdges->setChecked(false);
    } else {
        ui.actionViewContourEdges->setChecked(false);
        ui.actionViewSurfaceEdges->setChecked(false);
    }
    model->rebuildColors = false;
    refreshPlanes(model);
    makeCurrent();
    model->buildDisplayLists();
}

void GLWidget::changeViewEdges(int type)
{
    forTargetModels([&](ModelClass *m) { setViewEdges(m, type); });
    // An IJK slice draws its own edges, so they are drawn again after the model lists change, but
    // only when the panel's edges box is ticked and at least one of I, J or K is set (-1 means no
    // plane).
    if (IJKControl *ijk = mainWin->ui.ijkControl) {
        const Ui::IJKControl &form = *ijk->ui;
        if (form.checkBox_edges->isChecked()
            && (form.set_i->value() != -1 || form.set_j->value() != -1
                || form.set_k->value() != -1))
            ijk->DrawEdges();
    }
    update();
}

void GLWidget::changeViewEdgesContour() { changeViewEdges(1); }
void GLWidget::changeViewEdgesSurface() { changeViewEdges(2); }

void GLWidget::setViewFaces(ModelClass *model, int mode)
{
    Ui::MainWindow &ui = mainWin->ui;
    // Isolines only belong to function colouring (mode 5), so any other mode drops them and frees
    // their data.
    if (model->getViewColorLines() && mode != 5) {
        model->setViewColorLines(false);
        model->clearColorLines();
    }
    // Modes 6 and 7 open the isosurface and intersection panels without changing facesMode.
    // Choosing the mode that is already active turns faces off (mode 0) and unchecks every action
    // in the faces group.
    if (mode != 6 && mode != 7) {
        if (mode == model->getViewFaces()) {
            model->setViewFaces(0);
            for (QAction *a : ui.facesModeGroup->actions())
                a->setChecked(false);
        } else {
            model->setViewFaces(mode);
        }
    }
    makeCurrent();
    // Mode 6 skips the rebuild because the iso panel redraws the view itself. Materials are
    // collected before initFields so the open panel lists the model's current materials.
    if (mode != 6) {
        model->collectMaterials();
        if (ui.materialsControl)
            ui.materialsControl->initFields();
        model->rebuildColors = true;
        model->clearPlanes();
        if (model->getViewFaces() == 4) {
            // A new materials panel builds the lists itself.
            if (ui.materialsControl)
                model->buildDisplayLists();
            else
                mainWin->createMaterialsControl();
        } else {
            refreshPlanes(model);
            model->buildDisplayLists();
            mainWin->closeMaterialsControl();
        }
    }
    // The colour-size panel and the isolines action exist only for function faces. Isolines are
    // offered only while no I, J or K plane is cut, that is, all three are -1.
    if (model->getViewFaces() != 5) {
        mainWin->closeColorSizeControl();
        ui.actionViewColorLines->setEnabled(false);
        ui.actionViewColorLines->setChecked(false);
    } else {
        if (!ui.functionControl)
            mainWin->createFunctionControl();
        if (!ui.colorSizeControl)
            mainWin->createColorSizeControl();
        ui.actionViewColorLines->setEnabled(model->planeI == -1 && model->planeJ == -1 &&
                                            model->planeK == -1);
    }
    // The gradient panel is shown only when faces use function colours and the colour map is not
    // set to white faces.
    if (model->getViewFaces() != 5 || colorMap.facesWhite)
        mainWin->closeGradientControl();
    else if (!ui.gradientControl)
        mainWin->createGradientControl();
    if (mode == 7) {
        // Both panels are created on first use before ChangeView is called on them, so the pointer
        // is never null at that call.
        if (!ui.intersectControl)
            mainWin->createIntersectControl();
        ui.intersectControl->ChangeView();
    }
    if (mode == 6) {
        if (!ui.isoControl)
            mainWin->createIsoControl();
        ui.isoControl->ChangeView();
    }
}

void GLWidget::changeViewFaces(int mode)
{
    QStatusBar *bar = mainWin->ui.statusbar;
    // The previous status text is kept so it can be shown again once every target model has been
    // rebuilt.
    const QString previous = bar->currentMessage();
    bar->showMessage(tr("Building model..."));
    forTargetModels([&](ModelClass *m) { setViewFaces(m, mode); });
    // resizeGL is called with the current size before updateGL, which repaints at once rather than
    // scheduling a paint, so the new frame exists before the old message returns.
    resizeGL(width(), height());
    updateGL();
    bar->showMessage(previous);
}

void GLWidget::changeViewFacesNormal() { changeViewFaces(1); }
void GLWidget::changeViewFacesSurface() { changeViewFaces(2); }
void GLWidget::changeViewFacesHidden() { changeViewFaces(3); }
void GLWidget::changeViewFacesMaterial() { changeViewFaces(4); }
void GLWidget::changeViewFacesFunction() { changeViewFaces(5); }
void GLWidget::changeViewIso() { changeViewFaces(6); }

void GLWidget::changeViewCubeIntersect()
{
    // Only a real model can be cut; entry 0 and an empty list are ignored.
    if (modelList.currentIndex() <= 0)
        return;
    ModelClass *m = modelList.current();
    m->clearPicksAndSelection();
    // intersectionState 2 is the cut state; the toggle turns it off here. Otherwise the
    // intersection panel, if it exists, applies the cut and this method returns early.
    if (m->intersectionState == 2) {
        m->intersectionState = 0;
        float fmin = 0, fmax = 0;
        // When the current function has no usable range, each mesh is built with function 0 and
        // location 0 instead of a function range whose bounds were never filled.
        const bool ranged = m->currentFunctionRange(m->functionLocation == 2, fmin, fmax);
        const int function = ranged ? m->currentFunction : 0;
        const int kind = ranged ? m->functionLocation : 0;
        makeCurrent();
        for (auto &mesh : m->meshes) {
            // Emptying each mesh's cell filter brings back the cells the cut had hidden before the
            // view and lists are built again.
            mesh->cellFilter.clear();
            mesh->buildView(QList<int>(), function, fmin, fmax, settings.shade_type, kind);
            mesh->compileLists(m->currentFunction, mesh->viewPoints.data(), mesh->viewPointCount,
                               settings.func_isolines);
        }
        // Every material is drawn again: the materials panel lists them all.
        if (MaterialsControl *materials = mainWin->ui.materialsControl) {
            m->collectMaterials();
            materials->initWithoutDraw();
        }
    } else if (IntersectControl *panel = mainWin->ui.intersectControl) {
        panel->ChangeView();
        return;
    }
    // If isolines are on, the colour-size panel rebuilds them for the restored cells; its
    // ChangeView takes the place of the plain update.
    ColorSizeControl *colorSize = mainWin->ui.colorSizeControl;
    if (mainWin->ui.actionViewColorLines->isChecked() && colorSize)
        colorSize->ChangeView();
    else
        update();
}

// Switches the current model's isolines. The colour-size panel builds them; it exists
// whenever the model shows function colours, the only mode that enables the action.
void GLWidget::changeViewColorLines()
{
    ModelClass *m = modelList.current();
    if (!m)
        return;
    // Isolines are drawn over colours that already exist, so colours are not rebuilt for this
    // toggle.
    m->rebuildColors = false;
    m->clearPlanes();
    m->setViewColorLines(!m->getViewColorLines());
    makeCurrent();
    if (m->getViewColorLines()) {
        if (ColorSizeControl *colorSize = mainWin->ui.colorSizeControl)
            colorSize->ChangeView();
    } else {
        // Turning isolines off frees their data, and the lists are built again without them.
        m->clearColorLines();
        m->buildDisplayLists();
    }
    update();
}

void GLWidget::changeViewTransparent(bool on)
{
    if (on) {
        mainWin->createOpacityControl();
        mainWin->ui.opacityControl->ChangeView();
    } else {
        mainWin->closeOpacityControl();
        // Closing the panel is not enough: the alpha is set back to 255 so the colour map and the
        // models return to being fully opaque.
        changeOpacity(255);
    }
    update();
}

void GLWidget::changeOpacity(int alpha)
{
    // Models are marked transparent only while the action is checked and alpha is below 255. For
    // example, alpha 128 gives an opacity of 128/255, about 0.5, while alpha 255 always gives
    // opaque models.
    const bool transparent = alpha != 255 && mainWin->ui.actionViewTransparent->isChecked();
    // The context must be current before the colour map is built and uploaded, because the upload
    // writes into GL state.
    makeCurrent();
    colorMap.alpha = alpha;
    colorMap.build(settings.isoline_V, settings.grayScaleTexture);
    colorMap.upload();
    forTargetModels([&](ModelClass *m) { m->setOpacity(transparent, alpha / 255.0); });
    updateGL();
}

void GLWidget::changeViewBBox()
{
    ModelClass *m = modelList.current();
    if (!m)
        return;
    m->showBBox = !m->showBBox;
    // The model's flag is copied to each mesh and grid so they never disagree; the box needs no
    // list rebuild, so a repaint is enough.
    for (auto &mesh : m->meshes)
        mesh->showBBox = m->showBBox;
    for (auto &grid : m->grids)
        grid->showBBox = m->showBBox;
    update();
}

void GLWidget::changeViewInnerEdges()
{
    ModelClass *m = modelList.current();
    if (!m)
        return;
    m->showInnerEdges = !m->showInnerEdges;
    for (auto &mesh : m->meshes)
        mesh->showInnerEdges = m->showInnerEdges;
    for (auto &grid : m->grids)
        grid->showInnerEdges = m->showInnerEdges;
    // A model with no meshes only has its flags switched; the data is prepared again and the lists
    // rebuilt only when meshes exist.
    if (m->meshes.empty())
        return;
    makeCurrent();
    m->prepareData();
    m->rebuildColors = true;
    m->clearPlanes();
    m->buildDisplayLists();
    update();
}

void GLWidget::changeShowAxes()
{
    ModelClass *m = modelList.current();
    if (!m)
        return;
    m->showAxes = !m->showAxes;
    update();
}

void GLWidget::changeShowIn3D()
{
    ModelClass *m = modelList.current();
    if (!m)
        return;
    m->showIn3D = !m->showIn3D;
    if (m->showIn3D) {
        mainWin->createStereo3DControl();
    } else {
        // Leaving stereo forces an orthographic view before the stereo panel is closed.
        m->ortho = true;
        mainWin->closeStereo3DControl();
    }
    update();
}

// The panels that belong to one model; updateInterface makes them again for the current one.
void GLWidget::closeAllControls()
{
    Vistrel *mw = mainWindow();
    if (!mw)
        return;
    using Close = void (Vistrel::*)();
    // Panels that depend on more than the current model, such as intersection, iso, primitives and
    // stereo, are not in this table; updateInterface closes or refreshes them itself.
    static const Close closeRoutines[] = {&Vistrel::closeNeighboursControl,
                                          &Vistrel::closeIJKControl,
                                          &Vistrel::closeOpacityControl,
                                          &Vistrel::closeFunctionControl,
                                          &Vistrel::closeGradientControl,
                                          &Vistrel::closeZonesControl,
                                          &Vistrel::closeMaterialsControl,
                                          &Vistrel::closeColorSizeControl};
    for (Close close : closeRoutines)
        (mw->*close)();
}

void GLWidget::updateInterface()
{
    Vistrel *mw = mainWindow();
    if (!mw)
        return;
    // The fits object lives for the whole call, the early return included.
    Vistrel::DockFitBatch fits(mw);
    Ui::MainWindow &ui = mw->ui;
    ModelClass *m = modelList.current();
    const QString title = tr("Vistrel") + QStringLiteral(" v") + QStringLiteral("1.1.259");
    // The window first gets the plain title; once a model is found it is replaced with the file
    // name and display name.
    mw->setWindowTitle(title);
    closeAllControls();

    ui.actionShowFullScreen->setChecked(mw->isFullScreen());
    ui.actionPreferences->setEnabled(true);
    ui.actionGridToMesh->setEnabled(false);

    // A count of 1 or less means only entry 0 exists, so every action that needs a model is
    // disabled and the model-bound panels are closed before returning.
    if (modelList.count() <= 1 || !m) {
        setActions({ui.actionMoveCenter, ui.actionRefresh, ui.actionRemove, ui.actionSaveAsMESH,
                    ui.actionSaveAsOFF, ui.actionModelInfo, ui.actionViewPoint,
                    ui.actionViewContourEdges, ui.actionViewSurfaceEdges},
                   false);
        for (QAction *a : ui.facesModeGroup->actions())
            a->setEnabled(false);
        setActions({ui.actionViewCubeIntersect, ui.actionViewColorLines, ui.actionViewGradient,
                    ui.actionViewTransparent, ui.actionShowAxes, ui.actionStartPosition,
                    ui.actionShowIn3D, ui.actionPrint},
                   false);
        ui.menuSaveAs->setEnabled(false);
        uncheckAndDisable(ui.actionViewBoundingBox);
        uncheckAndDisable(ui.actionViewInnerEdges);
        setActions({ui.actionRuler, ui.actionSplice}, false);
        ui.menuCloneModel->setEnabled(false);
        setActions({ui.actionMassSelect, ui.actionFMZCM, ui.actionEditPoint, ui.actionRotateX,
                    ui.actionRotateY, ui.actionRotateZ, ui.actionRescale,
                    ui.actionFindBorderEdges, ui.actionFindBorderMaterialEdges,
                    ui.actionTransformAllAsActive, ui.actionMoveAllToSelect},
                   false);
        uncheckAndDisable(ui.actionMassSelectCheck);
        setActions({ui.actionMassSelectClean, ui.actionEditSelectMaterial, ui.actionSetPlaneXY,
                    ui.actionSetPlaneXZ, ui.actionSetPlaneYZ},
                   false);
        mw->closeIntersectControl();
        mw->closeIsoControl();
        return;
    }

    setActions({ui.actionMoveCenter, ui.actionRefresh, ui.actionRemove, ui.actionSaveAsMESH,
                ui.actionSaveAsOFF, ui.actionModelInfo, ui.actionViewPoint,
                ui.actionViewContourEdges, ui.actionViewSurfaceEdges},
               true);
    for (QAction *a : ui.facesModeGroup->actions())
        a->setEnabled(true);
    setActions({ui.actionViewColorLines, ui.actionViewGradient, ui.actionViewTransparent,
                ui.actionShowAxes, ui.actionStartPosition, ui.actionPrint},
               true);
    ui.menuSaveAs->setEnabled(true);
    setActions({ui.actionViewBoundingBox, ui.actionViewInnerEdges}, true);
    // Stereo can only be offered when the widget reports it is available, whatever the model's own
    // flag says.
    ui.actionShowIn3D->setChecked(m->showIn3D);
    ui.actionShowIn3D->setEnabled(stereoAvailable);
    setActions({ui.actionRotateX, ui.actionRotateY, ui.actionRotateZ, ui.actionRescale,
                ui.actionSplice},
               true);
    ui.menuCloneModel->setEnabled(true);
    setActions({ui.actionFindBorderEdges, ui.actionSetPlaneXY, ui.actionSetPlaneXZ,
                ui.actionSetPlaneYZ},
               true);

    // Index 0 is the all-models entry. Measuring, cube intersection, mass select and neighbour
    // panels are given only when one real model is selected.
    if (modelList.currentIndex() > 0) {
        setActions({ui.actionRuler, ui.actionViewCubeIntersect, ui.actionModelInfo,
                    ui.actionMassSelectCheck},
                   true);
        ui.actionMassSelectCheck->setChecked(m->getMassSelect());
        const bool selection = m->hasCellSelection();
        ui.actionEditSelectMaterial->setEnabled(selection);
        ui.actionMassSelectClean->setEnabled(selection);
        ui.actionGridToMesh->setEnabled(!m->grids.empty());
        // Acting on the other models needs at least two models besides entry 0. Moving them to a
        // selection also needs a pick (pickKind > 0) made in pickMode 1.
        if (modelList.count() > 2) {
            ui.actionTransformAllAsActive->setEnabled(true);
            ui.actionMoveAllToSelect->setEnabled(m->pickKind > 0 && m->pickMode == 1);
        } else {
            ui.actionTransformAllAsActive->setEnabled(false);
            ui.actionMoveAllToSelect->setEnabled(false);
        }
        if (ui.neighboursControl)
            ui.neighboursControl->initFields();
        else
            mw->createNeighboursControl();
        // Only the first mesh is checked for cell materials, and that decides whether material
        // faces, mass select and material border search are offered. Without cell materials the
        // material faces action and mass select are switched off.
        if (!m->meshes.empty() && m->meshes.front()->cellMaterials) {
            ui.actionMassSelect->setEnabled(true);
            if (!massSelect)
                ui.actionMassSelect->setChecked(false);
            ui.actionFMZCM->setEnabled(false);
            ui.actionFindBorderMaterialEdges->setEnabled(true);
            // If the model is already in material faces mode (4), the materials panel is built for
            // it again, since closeAllControls removed it.
            if (m->getViewFaces() == 4) {
                m->collectMaterials();
                if (!ui.materialsControl)
                    mw->createMaterialsControl();
            }
        } else {
            uncheckAndDisable(ui.actionViewFacesMaterial);
            massSelect = false;
            uncheckAndDisable(ui.actionMassSelect);
            ui.actionFMZCM->setEnabled(true);
            ui.actionFindBorderMaterialEdges->setEnabled(false);
        }
        if (!ui.intersectControl)
            mw->createIntersectControl();
        // The intersection panel is created if needed and then initialised for the newly selected
        // model on every call.
        ui.intersectControl->initialize();
    } else {
        setActions({ui.actionRuler, ui.actionModelInfo, ui.actionFMZCM, ui.actionFindBorderEdges,
                    ui.actionFindBorderMaterialEdges},
                   false);
        uncheckAndDisable(ui.actionMassSelectCheck);
        setActions({ui.actionMassSelectClean, ui.actionEditSelectMaterial, ui.actionSplice},
                   false);
        ui.menuCloneModel->setEnabled(false);
        setActions({ui.actionMassSelect, ui.actionViewCubeIntersect, ui.actionViewColorLines,
                    ui.actionTransformAllAsActive, ui.actionMoveAllToSelect},
                   false);
        mw->closeIntersectControl();
        mw->closeNeighboursControl();
        mw->closePrimitivesControl();
    }
    if (m->meshes.empty())
        mw->closePrimitivesControl();
    else if (ui.primitivesControl)
        ui.primitivesControl->initFields();
    else
        mw->createPrimitivesControl();

    mw->setWindowTitle(m->fileName + QStringLiteral(" ( ") + m->displayName() +
                       QStringLiteral(" ) - ") + title);

    ui.actionViewPoint->setChecked(m->showPoints);
    // The edge actions follow edgesMode. A model without grids cannot show contour edges, so any
    // nonzero mode is shown as surface edges; for example, edgesMode 1 on a mesh-only model checks
    // the surface edges action.
    if (m->edgesMode == 0) {
        ui.actionViewContourEdges->setChecked(false);
        ui.actionViewSurfaceEdges->setChecked(false);
    }
    if (!m->grids.empty()) {
        ui.actionViewContourEdges->setEnabled(true);
        if (m->edgesMode == 1 || m->edgesMode == 2) {
            ui.actionViewContourEdges->setChecked(m->edgesMode == 1);
            ui.actionViewSurfaceEdges->setChecked(m->edgesMode == 2);
        }
    } else {
        if (m->edgesMode != 0) {
            ui.actionViewContourEdges->setChecked(false);
            ui.actionViewSurfaceEdges->setChecked(true);
        }
        ui.actionViewContourEdges->setEnabled(false);
    }

    // The group is cleared first so that at most one face action ends up checked.
    for (QAction *a : ui.facesModeGroup->actions())
        a->setChecked(false);
    ui.actionShowIn3D->setChecked(m->showIn3D);
    if (m->grids.empty()) {
        uncheckAndDisable(ui.actionViewIsoIntersect);
    } else {
        ui.actionViewIsoIntersect->setEnabled(true);
        if (!ui.isoControl)
            mw->createIsoControl();
    }

    QAction *const faceActions[] = {ui.actionViewFacesNormal, ui.actionViewFacesSurface,
                                    ui.actionViewFacesHidden, ui.actionViewFacesMaterial,
                                    ui.actionViewFacesFunction, ui.actionViewIsoIntersect};
    // facesMode 1 to 6 picks the matching action; for example, 4 checks material faces and 6
    // checks the iso action. A mode of 0 leaves every face action unchecked.
    if (m->facesMode >= 1 && m->facesMode <= 6)
        faceActions[m->facesMode - 1]->setChecked(true);
    ui.actionViewFacesFunction->setEnabled(hasFunctions(m));

    // Function faces on a model that is not an isosurface model enable the gradient. Isolines are
    // offered and kept checked only while no I, J or K plane is set.
    if (ui.actionViewFacesFunction->isChecked() && !m->isIsosurfaceModel) {
        const bool noPlanes = m->planeI == -1 && m->planeJ == -1 && m->planeK == -1;
        ui.actionViewColorLines->setEnabled(noPlanes);
        ui.actionViewGradient->setEnabled(true);
        ui.actionViewGradient->setChecked(true);
        ui.actionViewColorLines->setChecked(m->colorLines && noPlanes);
    } else {
        ui.actionViewColorLines->setEnabled(false);
        uncheckAndDisable(ui.actionViewGradient);
    }
    ui.actionViewTransparent->setChecked(m->transparent);
    ui.actionShowAxes->setChecked(m->showAxes);
    // Grid models always get the IJK panel, which is created if it is missing and then shown.
    if (!m->grids.empty())
        showPanel(mw, &Ui::MainWindow::ijkControl, &Vistrel::createIJKControl);
    if (ui.actionViewTransparent->isChecked()) {
        if (!ui.opacityControl)
            mw->createOpacityControl();
        ui.opacityControl->show();
        ui.opacityControl->initFields();
    }
    if (hasFunctions(m)) {
        showPanel(mw, &Ui::MainWindow::functionControl, &Vistrel::createFunctionControl);
        ui.functionControl->initCheckBox();
        ui.functionControl->ui->checkBox_inCells->setChecked(m->functionLocation == 2);
    }
    if (ui.actionViewFacesFunction->isChecked()) {
        showPanel(mw, &Ui::MainWindow::gradientControl, &Vistrel::createGradientControl);
        showPanel(mw, &Ui::MainWindow::colorSizeControl, &Vistrel::createColorSizeControl);
    }
    // Models with more than one block get the zones panel; it is created here but not shown
    // explicitly.
    if (m->blockCount() > 1 && !ui.zonesControl)
        mw->createZonesControl();
    // The iso panel may already have been created above; this step makes its visibility follow
    // whether the model has grids.
    if (m->grids.empty()) {
        if (ui.isoControl)
            ui.isoControl->hide();
    } else {
        if (!ui.isoControl)
            mw->createIsoControl();
        ui.isoControl->show();
    }

    ui.actionViewCubeIntersect->setChecked(m->intersectionState == 2);
    ui.actionViewBoundingBox->setChecked(m->showBBox);
    ui.actionViewInnerEdges->setChecked(m->showInnerEdges);
    // Point editing is offered only in pickMode 1.
    ui.actionEditPoint->setEnabled(m->pickMode == 1);
}
