/*
 * Declares the main window's form: one pointer per action, menu, bar, view widget and dock panel,
 * filled by setupUi and read by the window's own code. Every pointer starts null, so each one is
 * null until setupUi runs, and a panel's pointer stays null until that panel is made. The form
 * only builds, names, translates and sizes widgets; it keeps no other state.
 */
#pragma once

#include <QList>

// Forward declarations are enough because the form only stores pointers to these classes.
class QAction;
class QActionGroup;
class Vistrel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;
class GLWidget;
class IntersectControl;
class IJKControl;
class OpacityControl;
class FunctionControl;
class IsoControl;
class ColorSizeControl;
class GradientControl;
class ZonesControl;
class Stereo3DControl;
class MaterialsControl;
class ObjectsControl;
class PointControl;
class PrimitivesControl;
class NeighboursControl;

namespace Ui {

// The main window's form: its actions, menus, bars, the widgets carrying the 3D view and the
// pointers to the dock panels (null while a panel does not exist). Every object is a child of
// the main window except menuLight, which this form owns.
class MainWindow
{
public:
    MainWindow() = default;
    // Deletes menuLight only.
    ~MainWindow();
    // Copying is deleted because a copy would hold the same menuLight and delete it a second time.
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;

    // Must run once before the other members are used. It fills every action, group, menu, bar and
    // view pointer, but leaves the panel pointers and recentFileActs untouched.
    void setupUi(Vistrel *window);
    // Can be called again to apply translated texts to the whole form.
    void retranslateUi(Vistrel *window);
    // Reads the current sizes of the docked panels and bars each time it runs, and sizes the view
    // to the space they leave.
    void layoutView(Vistrel *window);
    // Copies view settings from glWidget into the check states of their actions; returns 0.
    int updateViewActions();

    QAction *actionOpen = nullptr;
    QAction *actionRefresh = nullptr;
    QAction *actionRemove = nullptr;
    QAction *actionClearRecentFiles = nullptr;
    QAction *actionSaveAsMESH = nullptr;
    QAction *actionSaveAsOFF = nullptr;
    QAction *actionSaveAsVTK = nullptr;
    QAction *actionSaveAsOBJ = nullptr;
    QAction *actionSaveAsPLY = nullptr;
    QAction *actionSaveAsDAT = nullptr;
    QAction *actionSaveAsImage = nullptr;
    QAction *actionSaveAsBinarySTL = nullptr;
    QAction *actionSaveAsTextSTL = nullptr;
    QAction *actionSaveAsStarCD = nullptr;
    QAction *actionPrint = nullptr;
    QAction *actionClose = nullptr;
    QAction *actionModelInfo = nullptr;
    QAction *actionPreferences = nullptr;
    // setupUi does not fill this list.
    QList<QAction *> recentFileActs;
    // Exclusive group holding the three CheckLite actions below.
    QActionGroup *liteModeGroup = nullptr;
    QAction *actionLitePoint = nullptr;
    QAction *actionLiteEdges = nullptr;
    QAction *actionLiteFaces = nullptr;
    QAction *actionViewPoint = nullptr;
    QAction *actionViewContourEdges = nullptr;
    QAction *actionViewSurfaceEdges = nullptr;
    // Exclusive group holding the CheckFaces actions, from actionViewFacesNormal to
    // actionViewIsoIntersect.
    QActionGroup *facesModeGroup = nullptr;
    QAction *actionViewFacesNormal = nullptr;
    QAction *actionViewFacesSurface = nullptr;
    QAction *actionViewFacesHidden = nullptr;
    QAction *actionViewFacesMaterial = nullptr;
    QAction *actionViewFacesFunction = nullptr;
    QAction *actionViewIsoIntersect = nullptr;
    QAction *actionViewCubeIntersect = nullptr;
    QAction *actionViewColorLines = nullptr;
    QAction *actionViewGradient = nullptr;
    QAction *actionViewBoundingBox = nullptr;
    QAction *actionViewInnerEdges = nullptr;
    QAction *actionViewTransparent = nullptr;
    QAction *actionEditPoint = nullptr;
    QAction *actionFindBorderMaterialEdges = nullptr;
    QAction *actionFindBorderEdges = nullptr;
    QAction *actionShowAxes = nullptr;
    QAction *actionMoveCenter = nullptr;
    QAction *actionRotateX = nullptr;
    QAction *actionRotateY = nullptr;
    QAction *actionRotateZ = nullptr;
    QAction *actionShowIn3D = nullptr;
    QAction *actionShowFullScreen = nullptr;
    QAction *actionRuler = nullptr;
    QAction *actionSplice = nullptr;
    QAction *actionMassSelect = nullptr;
    QAction *actionMassSelectCheck = nullptr;
    QAction *actionMassSelectClean = nullptr;
    QAction *actionEditSelectMaterial = nullptr;
    QAction *actionRescale = nullptr;
    QAction *actionZoomIn = nullptr;
    QAction *actionZoomOut = nullptr;
    QAction *actionAbout = nullptr;
    QAction *actionFMZCM = nullptr;
    QAction *actionStartPosition = nullptr;
    QAction *actionMoveAllToSelect = nullptr;
    QAction *actionTransformAllAsActive = nullptr;
    QAction *actionCloneFullModel = nullptr;
    QAction *actionCloneSelectionIntoModel = nullptr;
    QAction *actionCloneVisibleIntoModel = nullptr;
    QAction *actionGridToMesh = nullptr;
    QAction *actionCreateSurface = nullptr;
    QAction *actionTopologyMergeVertices = nullptr;
    QAction *action6CellFuncsTo2VertFuncs = nullptr;
    QAction *actionSetPlaneXY = nullptr;
    QAction *actionSetPlaneXZ = nullptr;
    QAction *actionSetPlaneYZ = nullptr;
    QAction *actionChangeBackgroundColor = nullptr;

    QWidget *centralwidget = nullptr;
    QWidget *viewwidget = nullptr;
    QMenuBar *menubar = nullptr;
    QMenu *menuFile = nullptr;
    QMenu *menuSaveAs = nullptr;
    QMenu *menuRecentFiles = nullptr;
    QMenu *menuView = nullptr;
    // Created without a parent and deleted by the destructor. It appears as a sub-menu of menuView
    // and is handed to glWidget->light.
    QMenu *menuLight = nullptr;
    QMenu *menuOptions = nullptr;
    QMenu *menuPanels = nullptr;
    QMenu *menuHelp = nullptr;
    QMenu *menuCloneModel = nullptr;
    QMenu *menuOperations = nullptr;
    QStatusBar *statusbar = nullptr;
    QToolBar *toolBar = nullptr;

    IntersectControl *intersectControl = nullptr;
    IJKControl *ijkControl = nullptr;
    OpacityControl *opacityControl = nullptr;
    FunctionControl *functionControl = nullptr;
    IsoControl *isoControl = nullptr;
    ColorSizeControl *colorSizeControl = nullptr;
    GradientControl *gradientControl = nullptr;
    ZonesControl *zonesControl = nullptr;
    Stereo3DControl *stereo3DControl = nullptr;
    MaterialsControl *materialsControl = nullptr;
    ObjectsControl *objectsControl = nullptr;
    PointControl *pointControl = nullptr;
    PrimitivesControl *primitivesControl = nullptr;
    NeighboursControl *neighboursControl = nullptr;

    // Created in setupUi as a child of viewwidget; it receives every View row of the connection
    // table.
    GLWidget *glWidget = nullptr;

private:
    // setupUi calls these in the order declared here, and each one needs the pointers set by the
    // ones before it.
    void createActions(Vistrel *window);
    void setupCentralWidget(Vistrel *window);
    void createMenus(Vistrel *window);
    void fillToolBar();
    void createConnections(Vistrel *window);
};

} // namespace Ui
