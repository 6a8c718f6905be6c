/*
 * Builds the main window's form from constant tables rather than one statement per widget. Each
 * action, menu, menu content list, tool bar entry and signal connection is a row that names a
 * member of Ui::MainWindow through a pointer to member. setupUi walks the tables in a fixed order,
 * because later steps read the pointers earlier steps fill: actions first, then the central
 * widget, bars and GL view, then menus, tool bar, connections, texts and finally the view's
 * geometry. Adding an action means one row in actionTable plus, as needed, entries in the menu,
 * tool bar and connection tables.
 */
#include "app/mainwindowform.h"

#include "app/mainwindow.h"
#include "view/glwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDebug>
#include <QDockWidget>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace Ui {

namespace {

using ActionMember = QAction *MainWindow::*;
using MenuMember = QMenu *MainWindow::*;

// Decides how createActions treats a row. Plain rows are not checkable, and Check rows toggle on
// their own. CheckLite and CheckFaces rows are checkable and also join liteModeGroup and
// facesModeGroup, where checking one action unchecks the others of its group.
enum ActionKind { Plain, Check, CheckLite, CheckFaces };

// One action: the form member it is stored in, its object name, its untranslated text, an icon
// resource path or null, and its shortcut. A standard key other than NoKey wins over keys, so keys
// is read only when standardKey is NoKey; NoKey with null keys leaves the action without a
// shortcut.
struct ActionRow {
    ActionMember member;
    const char *name;
    const char *text;
    const char *icon;
    QKeySequence::StandardKey standardKey;
    const char *keys;
    ActionKind kind;
};

// Expands to the pointer to member and the member's name as a string, so each action's object name
// always equals its member name. QMetaObject::connectSlotsByName in setupUi matches slots against
// that name.
#define ACT(m) &MainWindow::m, #m
// Marks a row without a standard key; because createActions compares against it, UnknownKey itself
// is never set as a shortcut.
constexpr QKeySequence::StandardKey NoKey = QKeySequence::UnknownKey;

// QT_TRANSLATE_NOOP only marks each text for the translation tools under the MainWindow context
// and leaves it untranslated here. retranslateUi translates it at run time under that same
// context, so the two contexts must stay equal. Row order is the order of creation and of joining
// the action groups.
const ActionRow actionTable[] = {
    {ACT(actionOpen), QT_TRANSLATE_NOOP("MainWindow", "Open..."), ":/open", QKeySequence::Open, nullptr, Plain},
    {ACT(actionRefresh), QT_TRANSLATE_NOOP("MainWindow", "Refresh"), ":/refresh", QKeySequence::Refresh, nullptr, Plain},
    {ACT(actionRemove), QT_TRANSLATE_NOOP("MainWindow", "Close"), ":/delete", QKeySequence::Delete, nullptr, Plain},
    {ACT(actionClearRecentFiles), QT_TRANSLATE_NOOP("MainWindow", "Clear list"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionSaveAsMESH), QT_TRANSLATE_NOOP("MainWindow", "Save As .MESH..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsOFF), QT_TRANSLATE_NOOP("MainWindow", "Save As .OFF..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsVTK), QT_TRANSLATE_NOOP("MainWindow", "Save As .VTK..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsOBJ), QT_TRANSLATE_NOOP("MainWindow", "Save As .OBJ..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsPLY), QT_TRANSLATE_NOOP("MainWindow", "Save As .PLY..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsDAT), QT_TRANSLATE_NOOP("MainWindow", "Save As .DAT..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsImage), QT_TRANSLATE_NOOP("MainWindow", "Save As Image"), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsBinarySTL), QT_TRANSLATE_NOOP("MainWindow", "Save As binary .STL..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsTextSTL), QT_TRANSLATE_NOOP("MainWindow", "Save As text .STL..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionSaveAsStarCD), QT_TRANSLATE_NOOP("MainWindow", "Save As Star CD..."), ":/save", NoKey, nullptr, Plain},
    {ACT(actionPrint), QT_TRANSLATE_NOOP("MainWindow", "Print"), ":/print", QKeySequence::Print, nullptr, Plain},
    {ACT(actionClose), QT_TRANSLATE_NOOP("MainWindow", "Exit"), ":/ac_exit", QKeySequence::Quit, nullptr, Plain},
    {ACT(actionModelInfo), QT_TRANSLATE_NOOP("MainWindow", "Model Info"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionPreferences), QT_TRANSLATE_NOOP("MainWindow", "Preferences"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionLitePoint), QT_TRANSLATE_NOOP("MainWindow", "View Points"), ":/view_points", NoKey, "Alt+P", CheckLite},
    {ACT(actionLiteEdges), QT_TRANSLATE_NOOP("MainWindow", "View Edges"), ":/view_surface_edges", NoKey, "Alt+E", CheckLite},
    {ACT(actionLiteFaces), QT_TRANSLATE_NOOP("MainWindow", "View Faces"), ":/view_faces_normal", NoKey, "Alt+F", CheckLite},
    {ACT(actionViewPoint), QT_TRANSLATE_NOOP("MainWindow", "View Vertices"), ":/view_points", NoKey, "Alt+P", Check},
    {ACT(actionViewContourEdges), QT_TRANSLATE_NOOP("MainWindow", "View contour edges"), ":/view_contour_edges", NoKey, nullptr, Check},
    {ACT(actionViewSurfaceEdges), QT_TRANSLATE_NOOP("MainWindow", "View surface edges"), ":/view_surface_edges", NoKey, "Alt+E", Check},
    {ACT(actionViewFacesNormal), QT_TRANSLATE_NOOP("MainWindow", "View Faces"), ":/view_faces_normal", NoKey, "Alt+F", CheckFaces},
    {ACT(actionViewFacesSurface), QT_TRANSLATE_NOOP("MainWindow", "View Surface"), ":/view_faces_surface", NoKey, "Alt+S", CheckFaces},
    {ACT(actionViewFacesHidden), QT_TRANSLATE_NOOP("MainWindow", "Black-and-white mode"), ":/view_faces_hidden", NoKey, "Alt+H", CheckFaces},
    {ACT(actionViewFacesMaterial), QT_TRANSLATE_NOOP("MainWindow", "Material"), ":/view_faces_material", NoKey, "Alt+M", CheckFaces},
    {ACT(actionViewFacesFunction), QT_TRANSLATE_NOOP("MainWindow", "Functions"), ":/view_faces_function", NoKey, "Alt+U", CheckFaces},
    {ACT(actionViewIsoIntersect), QT_TRANSLATE_NOOP("MainWindow", "View Isosurfaces"), ":/view_iso", NoKey, "Alt+I", CheckFaces},
    {ACT(actionViewCubeIntersect), QT_TRANSLATE_NOOP("MainWindow", "View Intersect"), ":/view_intersect", NoKey, "Alt+B", Check},
    {ACT(actionViewColorLines), QT_TRANSLATE_NOOP("MainWindow", "View Color Lines"), ":/view_color_lines", NoKey, "Alt+L", Check},
    {ACT(actionViewGradient), QT_TRANSLATE_NOOP("MainWindow", "View Gradient"), ":/gradient", NoKey, "Alt+G", Check},
    {ACT(actionViewBoundingBox), QT_TRANSLATE_NOOP("MainWindow", "View BoundingBox"), ":/boundarybox", NoKey, nullptr, Check},
    {ACT(actionViewInnerEdges), QT_TRANSLATE_NOOP("MainWindow", "View Inner Edges"), nullptr, NoKey, nullptr, Check},
    {ACT(actionViewTransparent), QT_TRANSLATE_NOOP("MainWindow", "Transparent Mode"), ":/view_transparent", NoKey, "Alt+T", Check},
    {ACT(actionEditPoint), QT_TRANSLATE_NOOP("MainWindow", "Edit Point"), ":/edit", NoKey, nullptr, Plain},
    {ACT(actionFindBorderMaterialEdges), QT_TRANSLATE_NOOP("MainWindow", "Find border material Edges"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionFindBorderEdges), QT_TRANSLATE_NOOP("MainWindow", "Find border Edges"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionShowAxes), QT_TRANSLATE_NOOP("MainWindow", "Show Axes"), ":/show_axes", NoKey, "Alt+X", Check},
    {ACT(actionMoveCenter), QT_TRANSLATE_NOOP("MainWindow", "Move Center"), ":/move_center", NoKey, "Alt+C", Plain},
    {ACT(actionRotateX), QT_TRANSLATE_NOOP("MainWindow", "Rotate to X"), ":/rotateX", NoKey, nullptr, Plain},
    {ACT(actionRotateY), QT_TRANSLATE_NOOP("MainWindow", "Rotate to Y"), ":/rotateY", NoKey, nullptr, Plain},
    {ACT(actionRotateZ), QT_TRANSLATE_NOOP("MainWindow", "Rotate to Z"), ":/rotateZ", NoKey, nullptr, Plain},
    {ACT(actionShowIn3D), QT_TRANSLATE_NOOP("MainWindow", "Show in 3D-Stereo"), ":/3d_stereo", NoKey, "Alt+D", Check},
    {ACT(actionShowFullScreen), QT_TRANSLATE_NOOP("MainWindow", "Show in FullScreen"), ":/fullscreen", NoKey, "F12", Check},
    {ACT(actionRuler), QT_TRANSLATE_NOOP("MainWindow", "Show Ruler"), ":/ruler", NoKey, nullptr, Check},
    {ACT(actionSplice), QT_TRANSLATE_NOOP("MainWindow", "Splice vertices"), ":/splice", NoKey, nullptr, Plain},
    {ACT(actionMassSelect), QT_TRANSLATE_NOOP("MainWindow", "Mass Select"), ":/select", NoKey, nullptr, Check},
    {ACT(actionMassSelectCheck), QT_TRANSLATE_NOOP("MainWindow", "Multi select"), ":/massc", NoKey, nullptr, Check},
    {ACT(actionMassSelectClean), QT_TRANSLATE_NOOP("MainWindow", "Clear selection"), ":/clean", NoKey, nullptr, Plain},
    {ACT(actionEditSelectMaterial), QT_TRANSLATE_NOOP("MainWindow", "Edit selection"), ":/editMat", NoKey, nullptr, Plain},
    {ACT(actionRescale), QT_TRANSLATE_NOOP("MainWindow", "Rescale to screen"), ":/rescale", NoKey, nullptr, Plain},
    {ACT(actionZoomIn), QT_TRANSLATE_NOOP("MainWindow", "Zoom in"), nullptr, QKeySequence::ZoomIn, nullptr, Plain},
    {ACT(actionZoomOut), QT_TRANSLATE_NOOP("MainWindow", "Zoom out"), nullptr, QKeySequence::ZoomOut, nullptr, Plain},
    {ACT(actionAbout), QT_TRANSLATE_NOOP("MainWindow", "About"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionFMZCM), QT_TRANSLATE_NOOP("MainWindow", "Fill material zeros"), ":/fmz", NoKey, nullptr, Plain},
    {ACT(actionStartPosition), QT_TRANSLATE_NOOP("MainWindow", "Start Position"), ":/startposition", QKeySequence::Back, nullptr, Plain},
    {ACT(actionMoveAllToSelect), QT_TRANSLATE_NOOP("MainWindow", "Centering all models by selected point"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionTransformAllAsActive), QT_TRANSLATE_NOOP("MainWindow", "Transfrom all models as active model"), nullptr, NoKey, "Alt+R", Plain},
    {ACT(actionCloneFullModel), QT_TRANSLATE_NOOP("MainWindow", "Get full clone of active model"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionCloneSelectionIntoModel), QT_TRANSLATE_NOOP("MainWindow", "Clone selection into new model"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionCloneVisibleIntoModel), QT_TRANSLATE_NOOP("MainWindow", "Clone visible primitives into new model"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionGridToMesh), QT_TRANSLATE_NOOP("MainWindow", "Convert GRID to MESH"), nullptr, NoKey, "Ctrl+G", Plain},
    {ACT(actionCreateSurface), QT_TRANSLATE_NOOP("MainWindow", "Create surface of model"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionTopologyMergeVertices), QT_TRANSLATE_NOOP("MainWindow", "Topology Merge Vertices"), nullptr, NoKey, nullptr, Plain},
    {ACT(action6CellFuncsTo2VertFuncs), QT_TRANSLATE_NOOP("MainWindow", "Convert cell functionts to vert.functions"), nullptr, NoKey, nullptr, Plain},
    {ACT(actionSetPlaneXY), QT_TRANSLATE_NOOP("MainWindow", "Set Plane XY"), ":/setPlaneXY", NoKey, nullptr, Plain},
    {ACT(actionSetPlaneXZ), QT_TRANSLATE_NOOP("MainWindow", "Set Plane XZ"), ":/setPlaneXZ", NoKey, nullptr, Plain},
    {ACT(actionSetPlaneYZ), QT_TRANSLATE_NOOP("MainWindow", "Set Plane YZ"), ":/setPlaneYZ", NoKey, nullptr, Plain},
    {ACT(actionChangeBackgroundColor), QT_TRANSLATE_NOOP("MainWindow", "Change Background Color"), ":/changeBackColor", NoKey, nullptr, Plain},
};

// One menu: the form member, its object name and its untranslated title.
struct MenuRow {
    MenuMember member;
    const char *name;
    const char *title;
};

// Same as ACT, for menu members.
#define MENU(m) &MainWindow::m, #m
// Creation order matters: menuRecentFiles takes menuFile as parent when its own row is reached, so
// menuFile's row must come first. menuLight gets no parent, and every other menu gets the menu
// bar.
const MenuRow menuTable[] = {
    {MENU(menuFile), QT_TRANSLATE_NOOP("MainWindow", "File")},
    {MENU(menuSaveAs), QT_TRANSLATE_NOOP("MainWindow", "SaveAs")},
    {MENU(menuRecentFiles), QT_TRANSLATE_NOOP("MainWindow", "Recent files...")},
    {MENU(menuView), QT_TRANSLATE_NOOP("MainWindow", "View")},
    {MENU(menuLight), QT_TRANSLATE_NOOP("MainWindow", "Light")},
    {MENU(menuOptions), QT_TRANSLATE_NOOP("MainWindow", "Options")},
    {MENU(menuPanels), QT_TRANSLATE_NOOP("MainWindow", "Panels")},
    {MENU(menuHelp), QT_TRANSLATE_NOOP("MainWindow", "Help")},
    {MENU(menuCloneModel), QT_TRANSLATE_NOOP("MainWindow", "Clone model")},
    {MENU(menuOperations), QT_TRANSLATE_NOOP("MainWindow", "Operations")},
};

// One entry of a menu or of the tool bar: an action, a sub-menu, or (both null) a separator.
struct Entry {
    // When action is set it is used and menu is ignored.
    ActionMember action;
    // A sub-menu is added through its menuAction, so the sub-menu keeps its own parent.
    // fillToolBar never reads this field, so a menu entry in toolBarEntries becomes a separator.
    MenuMember menu;
};

// Shorthands that build the Entry values of the arrays below.
#define A(m) Entry{&MainWindow::m, nullptr}
#define M(m) Entry{nullptr, &MainWindow::m}
#define SEP Entry{nullptr, nullptr}

// Ties a menu member to its entries as the half-open range [begin, end) of one entry array;
// createMenus adds them in that order.
struct MenuContents {
    MenuMember menu;
    const Entry *begin;
    const Entry *end;
};

const Entry menuFileEntries[] = {A(actionOpen), A(actionRefresh), SEP, M(menuSaveAs), SEP,
                             A(actionRemove), SEP, A(actionPrint), SEP, M(menuRecentFiles),
                             A(actionClose)};
const Entry menuSaveAsEntries[] = {SEP, A(actionSaveAsMESH), A(actionSaveAsOFF), A(actionSaveAsVTK),
                               A(actionSaveAsOBJ), A(actionSaveAsPLY), A(actionSaveAsDAT),
                               A(actionSaveAsBinarySTL), A(actionSaveAsTextSTL),
                               A(actionSaveAsStarCD), SEP, A(actionSaveAsImage)};
// The recent files menu gets only a leading separator and the clear action from this table.
const Entry menuRecentFilesEntries[] = {SEP, A(actionClearRecentFiles)};
// menuLight comes last as a sub-menu of View; setupUi hands that same menu to glWidget->light.
const Entry menuViewEntries[] = {A(actionStartPosition), SEP, A(actionViewPoint),
                             A(actionViewContourEdges), A(actionViewSurfaceEdges), SEP,
                             A(actionViewFacesNormal), A(actionViewFacesSurface),
                             A(actionViewFacesHidden), A(actionViewFacesMaterial),
                             A(actionViewFacesFunction), A(actionViewIsoIntersect),
                             A(actionViewCubeIntersect), SEP, A(actionViewColorLines),
                             A(actionViewTransparent), SEP, A(actionShowAxes),
                             A(actionViewBoundingBox), A(actionViewInnerEdges), SEP,
                             A(actionMoveCenter), A(actionRotateX), A(actionRotateY),
                             A(actionRotateZ), SEP, A(actionShowIn3D), A(actionShowFullScreen),
                             SEP, A(actionRuler), SEP, A(actionZoomIn), A(actionZoomOut),
                             M(menuLight)};
const Entry menuOperationsEntries[] = {M(menuCloneModel), SEP, A(actionMassSelect), SEP,
                                   A(actionSplice), A(actionFMZCM), SEP, A(actionEditPoint), SEP,
                                   A(actionFindBorderEdges), A(actionFindBorderMaterialEdges), SEP,
                                   A(actionMoveAllToSelect), A(actionTransformAllAsActive), SEP,
                                   A(action6CellFuncsTo2VertFuncs), SEP, A(actionCreateSurface),
                                   A(actionTopologyMergeVertices), A(actionGridToMesh)};
const Entry menuCloneModelEntries[] = {A(actionCloneFullModel), A(actionCloneSelectionIntoModel),
                                   A(actionCloneVisibleIntoModel)};
const Entry menuOptionsEntries[] = {A(actionModelInfo), A(actionPreferences)};
const Entry menuHelpEntries[] = {A(actionAbout)};

// Pastes Entries onto the menu name, so each listed menu needs an array named after it. std::begin
// and std::end give the range, so no count has to be kept.
#define CONTENTS(m) {&MainWindow::m, std::begin(m##Entries), std::end(m##Entries)}
// Only menus listed here get entries from this file; menuLight and menuPanels are not listed.
const MenuContents menuContents[] = {
    CONTENTS(menuFile),
    CONTENTS(menuSaveAs),
    CONTENTS(menuRecentFiles),
    CONTENTS(menuView),
    CONTENTS(menuOperations),
    CONTENTS(menuCloneModel),
    CONTENTS(menuOptions),
    CONTENTS(menuHelp),
};

// Left-to-right order of the menu bar. The four other menus appear only as sub-menus.
const MenuMember menuBarEntries[] = {&MainWindow::menuFile, &MainWindow::menuView,
                                     &MainWindow::menuOperations, &MainWindow::menuOptions,
                                     &MainWindow::menuPanels, &MainWindow::menuHelp};

// Holds only actions and separators, because fillToolBar ignores an Entry's menu.
const Entry toolBarEntries[] = {
    A(actionOpen), A(actionRefresh), SEP, A(actionStartPosition), SEP, A(actionViewPoint),
    A(actionViewContourEdges), A(actionViewSurfaceEdges), SEP, A(actionViewFacesNormal),
    A(actionViewFacesSurface), A(actionViewFacesHidden), A(actionViewFacesMaterial),
    A(actionViewFacesFunction), A(actionViewIsoIntersect), A(actionViewCubeIntersect), SEP,
    A(actionViewColorLines), A(actionViewTransparent), SEP, A(actionShowAxes), SEP,
    A(actionMoveCenter), A(actionRescale), SEP, A(actionRotateX), A(actionRotateY),
    A(actionRotateZ), SEP, A(actionSetPlaneXY), A(actionSetPlaneXZ), A(actionSetPlaneYZ), SEP,
    A(actionShowIn3D), A(actionShowFullScreen), SEP, A(actionRuler), SEP, A(actionMassSelect),
    A(actionMassSelectCheck), A(actionMassSelectClean), A(actionEditSelectMaterial)};

// Which object receives a connection: View is the form's glWidget, and Window is the main window
// passed to setupUi.
enum Target { View, Window };

// The signal and slot are the strings that the SIGNAL and SLOT macros produce, so they are matched
// by name when createConnections runs, not at compile time. A slot may take fewer arguments than
// its signal, as in the rows that connect triggered(bool) to slots without arguments.
struct ConnectionRow {
    ActionMember action;
    const char *signal;
    Target target;
    const char *slot;
};

#define ON(m) &MainWindow::m
// Rows are connected in order. An action with two rows would get two connections, and an action
// with none gets only what connectSlotsByName finds.
const ConnectionRow connectionTable[] = {
    {ON(actionOpen), SIGNAL(triggered()), Window, SLOT(openFile())},
    {ON(actionRefresh), SIGNAL(triggered()), Window, SLOT(refreshFile())},
    {ON(actionRemove), SIGNAL(triggered()), Window, SLOT(closeFile())},
    {ON(actionClearRecentFiles), SIGNAL(triggered()), Window, SLOT(clearRecentFileList())},
    {ON(actionSaveAsMESH), SIGNAL(triggered()), Window, SLOT(saveAsMESH())},
    {ON(actionSaveAsOFF), SIGNAL(triggered()), Window, SLOT(saveAsOFF())},
    {ON(actionSaveAsVTK), SIGNAL(triggered()), Window, SLOT(saveAsVTK())},
    {ON(actionSaveAsOBJ), SIGNAL(triggered()), Window, SLOT(saveAsOBJ())},
    {ON(actionSaveAsPLY), SIGNAL(triggered()), Window, SLOT(saveAsPLY())},
    {ON(actionSaveAsDAT), SIGNAL(triggered()), Window, SLOT(saveAsDAT())},
    {ON(actionSaveAsBinarySTL), SIGNAL(triggered()), Window, SLOT(saveAsBinarySTL())},
    {ON(actionSaveAsTextSTL), SIGNAL(triggered()), Window, SLOT(saveAsTextSTL())},
    {ON(actionSaveAsStarCD), SIGNAL(triggered()), Window, SLOT(saveAsStarCD())},
    {ON(actionSaveAsImage), SIGNAL(triggered()), View, SLOT(save2pic())},
    {ON(actionPrint), SIGNAL(triggered()), View, SLOT(printGLpreview())},
    {ON(actionClose), SIGNAL(triggered()), Window, SLOT(close())},
    {ON(actionModelInfo), SIGNAL(triggered()), Window, SLOT(model_info())},
    {ON(actionPreferences), SIGNAL(triggered()), Window, SLOT(preferences())},
    {ON(actionLitePoint), SIGNAL(triggered(bool)), View, SLOT(changeLightPoints())},
    {ON(actionLiteEdges), SIGNAL(triggered(bool)), View, SLOT(changeLightEdges())},
    {ON(actionLiteFaces), SIGNAL(triggered(bool)), View, SLOT(changeLightFaces())},
    {ON(actionViewPoint), SIGNAL(triggered(bool)), View, SLOT(changeViewPoint(bool))},
    {ON(actionViewContourEdges), SIGNAL(triggered()), View, SLOT(changeViewEdgesContour())},
    {ON(actionViewSurfaceEdges), SIGNAL(triggered()), View, SLOT(changeViewEdgesSurface())},
    {ON(actionViewFacesNormal), SIGNAL(triggered()), View, SLOT(changeViewFacesNormal())},
    {ON(actionViewFacesSurface), SIGNAL(triggered()), View, SLOT(changeViewFacesSurface())},
    {ON(actionViewFacesHidden), SIGNAL(triggered()), View, SLOT(changeViewFacesHidden())},
    {ON(actionViewFacesMaterial), SIGNAL(triggered()), View, SLOT(changeViewFacesMaterial())},
    {ON(actionViewFacesFunction), SIGNAL(triggered()), View, SLOT(changeViewFacesFunction())},
    {ON(actionViewIsoIntersect), SIGNAL(triggered()), View, SLOT(changeViewIso())},
    {ON(actionViewCubeIntersect), SIGNAL(triggered()), View, SLOT(changeViewCubeIntersect())},
    {ON(actionViewColorLines), SIGNAL(triggered()), View, SLOT(changeViewColorLines())},
    {ON(actionViewBoundingBox), SIGNAL(triggered()), View, SLOT(changeViewBBox())},
    {ON(actionViewInnerEdges), SIGNAL(triggered()), View, SLOT(changeViewInnerEdges())},
    {ON(actionViewTransparent), SIGNAL(triggered(bool)), View, SLOT(changeViewTransparent(bool))},
    {ON(actionEditPoint), SIGNAL(triggered()), View, SLOT(pointEditClick())},
    {ON(actionFindBorderMaterialEdges), SIGNAL(triggered()), View, SLOT(findBorderMaterialEdges())},
    {ON(actionFindBorderEdges), SIGNAL(triggered()), View, SLOT(findBorderEdges())},
    {ON(actionShowAxes), SIGNAL(triggered()), View, SLOT(changeShowAxes())},
    {ON(actionMoveCenter), SIGNAL(triggered()), View, SLOT(moveCenter())},
    {ON(actionRotateX), SIGNAL(triggered()), View, SLOT(rotateXY())},
    {ON(actionRotateY), SIGNAL(triggered()), View, SLOT(rotateXZ())},
    {ON(actionRotateZ), SIGNAL(triggered()), View, SLOT(rotateYZ())},
    {ON(actionShowIn3D), SIGNAL(triggered()), View, SLOT(changeShowIn3D())},
    {ON(actionShowFullScreen), SIGNAL(triggered()), Window, SLOT(changeShowFullScreen())},
    {ON(actionRuler), SIGNAL(triggered()), View, SLOT(rulerClick())},
    {ON(actionSplice), SIGNAL(triggered()), View, SLOT(getSplice())},
    {ON(actionMassSelect), SIGNAL(triggered(bool)), View, SLOT(massSelectClick(bool))},
    {ON(actionMassSelectCheck), SIGNAL(triggered(bool)), View, SLOT(massSelectCheckClick(bool))},
    {ON(actionMassSelectClean), SIGNAL(triggered(bool)), View, SLOT(massSelectClearClick())},
    {ON(actionEditSelectMaterial), SIGNAL(triggered()), View, SLOT(massSelectEditMaterialClick())},
    {ON(actionRescale), SIGNAL(triggered()), View, SLOT(rescaleModel())},
    {ON(actionZoomIn), SIGNAL(triggered()), View, SLOT(zoomIn())},
    {ON(actionZoomOut), SIGNAL(triggered()), View, SLOT(zoomOut())},
    {ON(actionFMZCM), SIGNAL(triggered()), View, SLOT(fmzcm())},
    {ON(actionAbout), SIGNAL(triggered()), Window, SLOT(about())},
    {ON(actionStartPosition), SIGNAL(triggered()), View, SLOT(startPosition())},
    {ON(actionMoveAllToSelect), SIGNAL(triggered()), View, SLOT(moveAllCenter())},
    {ON(actionTransformAllAsActive), SIGNAL(triggered()), View, SLOT(transformAll())},
    {ON(actionCloneFullModel), SIGNAL(triggered()), View, SLOT(getCloneFullModel())},
    {ON(actionCloneSelectionIntoModel), SIGNAL(triggered()), View, SLOT(getModelFromSelection())},
    {ON(actionCloneVisibleIntoModel), SIGNAL(triggered()), View, SLOT(getModelFromVisible())},
    {ON(actionGridToMesh), SIGNAL(triggered()), View, SLOT(convertGridToMesh())},
    {ON(actionCreateSurface), SIGNAL(triggered()), View, SLOT(actionCreateSurfaceOfModel())},
    {ON(actionTopologyMergeVertices), SIGNAL(triggered()), View, SLOT(actionTopologyMergeVertices())},
    {ON(action6CellFuncsTo2VertFuncs), SIGNAL(triggered()), View, SLOT(convert6CellFuncsTo2VertFuncs())},
    {ON(actionSetPlaneXY), SIGNAL(triggered()), View, SLOT(setPlaneXY())},
    {ON(actionSetPlaneXZ), SIGNAL(triggered()), View, SLOT(setPlaneXZ())},
    {ON(actionSetPlaneYZ), SIGNAL(triggered()), View, SLOT(setPlaneYZ())},
    {ON(actionChangeBackgroundColor), SIGNAL(triggered()), View, SLOT(changeBackgroundColor())},
};

} // namespace

// menuLight is created without a parent, so no Qt object tree deletes it; every other object of
// the form dies with the window.
MainWindow::~MainWindow()
{
    delete menuLight;
}

// Builds the whole form into window. Each step uses pointers set by the ones before it:
// createMenus and fillToolBar add the actions from createActions to the bars from
// setupCentralWidget, createConnections needs glWidget, and retranslateUi needs every action and
// menu.
void MainWindow::setupUi(Vistrel *window)
{
    // A name already given to the window is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->move(50, 50);
    window->resize(640, 480);
    // The minimum equals the starting size, so the window cannot shrink below 640 by 480.
    window->setMinimumSize(640, 480);
    createActions(window);
    setupCentralWidget(window);
    createMenus(window);
    fillToolBar();
    createConnections(window);
    retranslateUi(window);
    // Runs after the bars exist and have their texts, because their heights are taken from the
    // window height to size the view.
    layoutView(window);
    // Hands the parentless Light menu to the GL widget's light; the form still owns and deletes
    // it.
    glWidget->light.menu = menuLight;
    // Runs last, so every object already has its name. It connects window slots named on_<object
    // name>_<signal>, in addition to the connections from connectionTable.
    QMetaObject::connectSlotsByName(window);
}

// Creates one action per table row, parented to window, and stores it in the row's member.
void MainWindow::createActions(Vistrel *window)
{
    for (const ActionRow &row : actionTable) {
        QAction *action = new QAction(window);
        action->setObjectName(QLatin1String(row.name));
        // setShortcuts with a standard key sets the platform's list of key sequences for that key,
        // which may hold more than one sequence.
        if (row.standardKey != NoKey)
            action->setShortcuts(row.standardKey);
        else if (row.keys)
            action->setShortcut(QKeySequence(QLatin1String(row.keys)));
        if (row.icon)
            action->setIcon(QIcon(QLatin1String(row.icon)));
        if (row.kind != Plain)
            action->setCheckable(true);
        this->*row.member = action;
    }
    // The groups are filled in a second pass, after every action exists. QActionGroup is exclusive
    // by default, so at most one action of each group is checked.
    facesModeGroup = new QActionGroup(window);
    liteModeGroup = new QActionGroup(window);
    for (const ActionRow &row : actionTable) {
        if (row.kind == CheckFaces)
            facesModeGroup->addAction(this->*row.member);
        else if (row.kind == CheckLite)
            liteModeGroup->addAction(this->*row.member);
    }
}

// The GL view sits two levels under the central widget: centralwidget holds viewwidget, which
// holds glWidget. layoutView later gives the inner two their sizes.
void MainWindow::setupCentralWidget(Vistrel *window)
{
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    viewwidget = new QWidget(centralwidget);
    viewwidget->setObjectName(QStringLiteral("viewwidget"));
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    window->setMenuBar(menubar);
    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);
    toolBar = new QToolBar(window);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    // The tool bar stays fixed at the top and shows 32 by 32 icons.
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(32, 32));
    window->addToolBar(Qt::TopToolBarArea, toolBar);

    // glWidget gets viewwidget as its parent and also receives the main window itself.
    glWidget = new GLWidget(viewwidget, window);
}

// Works in three passes: create every menu, fill the menu bar, then fill each menu from
// menuContents. Filling comes after creation so an entry can name a sub-menu with a later row in
// menuTable, such as menuLight inside View or menuCloneModel inside Operations.
void MainWindow::createMenus(Vistrel *window)
{
    for (const MenuRow &row : menuTable) {
        QWidget *parent = menubar;
        // menuFile is read while the loop runs, so it must already exist; its earlier row ensures
        // that.
        if (row.member == &MainWindow::menuRecentFiles)
            parent = menuFile;
        else if (row.member == &MainWindow::menuLight)
            parent = nullptr;
        QMenu *menu = new QMenu(parent);
        menu->setObjectName(QLatin1String(row.name));
        this->*row.member = menu;
    }
    for (MenuMember m : menuBarEntries)
        menubar->addAction((this->*m)->menuAction());
    for (const MenuContents &contents : menuContents) {
        QMenu *menu = this->*contents.menu;
        for (const Entry *e = contents.begin; e != contents.end; ++e) {
            // An entry with neither an action nor a menu becomes a separator.
            if (e->action)
                menu->addAction(this->*e->action);
            else if (e->menu)
                menu->addAction((this->*e->menu)->menuAction());
            else
                menu->addSeparator();
        }
    }
}

void MainWindow::fillToolBar()
{
    for (const Entry &e : toolBarEntries) {
        // Only the action field is checked, so any entry without an action becomes a separator.
        if (e.action)
            toolBar->addAction(this->*e.action);
        else
            toolBar->addSeparator();
    }
}

// Connects each table row, sending View rows to glWidget and Window rows to window. The result of
// connect is not checked: a signal or slot name that does not exist makes Qt print a warning at
// run time, and that row adds no connection.
void MainWindow::createConnections(Vistrel *window)
{
    for (const ConnectionRow &row : connectionTable) {
        QObject *receiver = row.target == View ? static_cast<QObject *>(glWidget) : window;
        QObject::connect(this->*row.action, row.signal, receiver, row.slot);
    }
}

// Sets every visible text from the tables through QCoreApplication::translate, so calling it again
// after a new translator is installed updates the whole form. Object names, which
// connectSlotsByName relies on, stay untranslated.
void MainWindow::retranslateUi(Vistrel *window)
{
    window->setWindowTitle(QCoreApplication::translate("MainWindow", "Vistrel v1.1.259"));
    for (const ActionRow &row : actionTable)
        (this->*row.member)->setText(QCoreApplication::translate("MainWindow", row.text));
    for (const MenuRow &row : menuTable)
        (this->*row.member)->setTitle(QCoreApplication::translate("MainWindow", row.title));
    toolBar->setWindowTitle(QCoreApplication::translate("MainWindow", "toolBar"));
}

void MainWindow::layoutView(Vistrel *window)
{
    // For each dock area this takes the thickest visible docked panel: width for the left and
    // right areas, height for the top and bottom ones. Floating and hidden panels take no room.
    int left = 0, right = 0, top = 0, bottom = 0;
    // The panels are the window's own children: a search of the whole widget tree would visit
    // every control of every panel.
    const QList<QDockWidget *> docks =
        window->findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QDockWidget *dock : docks) {
        if (dock->isFloating() || !dock->isVisible())
            continue;
        switch (window->dockWidgetArea(dock)) {
        case Qt::LeftDockWidgetArea:
            left = qMax(left, dock->width());
            break;
        case Qt::RightDockWidgetArea:
            right = qMax(right, dock->width());
            break;
        case Qt::TopDockWidgetArea:
            top = qMax(top, dock->height());
            break;
        case Qt::BottomDockWidgetArea:
            bottom = qMax(bottom, dock->height());
            break;
        // A panel that is in none of the four areas only prints a debug message and takes no room.
        default:
            qDebug() << "OMG! ITS A FAIL!!!";
        }
    }
    // A disabled bar counts as zero height.
    const int menuHeight = menubar->isEnabled() ? menubar->height() : 0;
    const int toolHeight = toolBar->isEnabled() ? toolBar->height() : 0;
    const int statusHeight = statusbar->isEnabled() ? statusbar->height() : 0;
    // Example: take a 1000 by 700 window with a 200 wide left panel, a 150 wide right panel, no
    // top or bottom panel, and bars of 25, 40 and 20. central is then at x 200, y 65, with a width
    // of 650 and a height of 615.
    const QRect central(left, menuHeight + toolHeight, window->width() - left - right,
                        window->height() - menuHeight - toolHeight - statusHeight - top - bottom);
    // The window's own layout places its central widget between the docks and their
    // separators, and puts it back there whenever it runs: it places it now, since moving it
    // elsewhere first would make the display expose the view, which would draw itself again.
    if (window->centralWidget() == centralwidget && window->layout())
        window->layout()->activate();
    else
        centralwidget->setGeometry(central);
    // The view and the GL widget both take central's size at their parent's origin, whichever
    // branch placed centralwidget.
    viewwidget->setGeometry(0, 0, central.width(), central.height());
    glWidget->setGeometry(0, 0, viewwidget->width(), viewwidget->height());
    // Called only after both geometries are set.
    glWidget->reshape();
}

// Copies the GL widget's point and edge settings into the check states of their actions, and
// always leaves the full-screen action unchecked. An edge mode of 1 checks only contour edges, 2
// only surface edges, and any other value neither. Always returns 0.
int MainWindow::updateViewActions()
{
    actionViewPoint->setChecked(glWidget->getViewPoint());
    actionShowFullScreen->setChecked(false);
    const int mode = glWidget->getViewEdges();
    actionViewContourEdges->setChecked(mode == 1);
    actionViewSurfaceEdges->setChecked(mode == 2);
    return 0;
}

} // namespace Ui
