/*
 * Qt Test cases for the main window: a fresh window's title, size, menus, toolbar and action
 * table, the actions that stay disabled while only the scene is loaded, and how adding a model,
 * changing the current model and triggering face or view modes update action states, the title and
 * the status bar. Most cases build a shown window through the fixture's showWindow and add models
 * with addModel, then read every widget through win->ui. Data-driven cases pair an _data method
 * with the test of the same name, so Qt Test runs that test once per row.
 */
#include "guifixture.h"

#include "panels/objectscontrol.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once, before the first test function, so the fixture set-up is
    // shared by every case below.
    void initTestCase() { initGuiTest(); }
    void freshWindow();
    void actionTable_data();
    void actionTable();
    void onlySceneDisablesActions_data();
    void onlySceneDisablesActions();
    void modelEnablesActionsAndTitle();
    void faceModeTwiceSwitchesFacesOff();
    void meshOnlyModelShowsSurfaceEdges();
    void updateViewActions();
    void viewFillsSpaceBesideDocks();
};

void TestMainWindow::freshWindow()
{
    auto win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->windowTitle(), QStringLiteral("Vistrel v1.1.259"));
    // The window may open larger than its minimum but never smaller; the minimum itself is then
    // checked exactly.
    QVERIFY(win->width() >= 640 && win->height() >= 480);
    QCOMPARE(win->minimumSize(), QSize(640, 480));

    QStringList titles;
    for (QAction *a : win->ui.menubar->actions())
        titles << a->text();
    // The menubar's actions stand for its top-level menus, so this pins both their texts and their
    // left-to-right order.
    QCOMPARE(titles, QStringList({"File", "View", "Operations", "Options", "Panels", "Help"}));

    const QList<QAction *> tools = win->ui.toolBar->actions();
    int withIcons = 0;
    for (QAction *a : tools) {
        // Separators carry no icon, so they are skipped both in the icon check and in the count.
        if (a->isSeparator())
            continue;
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
        ++withIcons;
    }
    // Adding or removing a toolbar button changes this count, and every button must have an icon,
    // named by its objectName when it fails.
    QCOMPARE(withIcons, 31);
    QCOMPARE(win->ui.toolBar->iconSize(), QSize(32, 32));
    QVERIFY(!win->ui.toolBar->isMovable());

    // The anchored pattern counts every descendant action whose object name begins with "action",
    // so a new action of that name in the form changes the 71.
    QCOMPARE(win->findChildren<QAction *>(QRegularExpression("^action")).size(), 71);
    QCOMPARE(win->ui.recentFileActs.size(), 10);
    // Ten recent-file slots exist up front even though their submenu starts disabled.
    QVERIFY(!win->ui.menuRecentFiles->isEnabled());

    // The light menu is the last entry of View; Alt+P reaches only the view-vertices action.
    QCOMPARE(win->ui.menuView->actions().last(), win->ui.menuLight->menuAction());
    // An action attached to no widget gets no shortcut context, which is why the Alt+P of
    // actionLitePoint does not compete with actionViewPoint.
    for (QAction *a : {win->ui.actionLitePoint, win->ui.actionLiteEdges, win->ui.actionLiteFaces,
                       win->ui.actionViewGradient, win->ui.actionChangeBackgroundColor})
        QVERIFY(a->associatedWidgets().isEmpty());

    // A view with only the scene is cleared to the background colour.
    GLWidget *view = win->ui.glWidget;
    // paintedPixel reads the rendered centre pixel; with no model drawn it must be the clear
    // colour.
    QCOMPARE(paintedPixel(view, view->width() / 2, view->height() / 2), QColor(83, 88, 112));
}

// Each row names an action by object name with its expected text, shortcut, checkability and
// group; an empty group means the action belongs to no action group.
void TestMainWindow::actionTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QString>("group");
    // Standard keys such as QKeySequence::Open resolve to the platform binding, so the row follows
    // the platform rather than a fixed key.
    QTest::newRow("open") << "actionOpen" << "Open..." << QKeySequence(QKeySequence::Open) << false << "";
    QTest::newRow("exit") << "actionClose" << "Exit" << QKeySequence(QKeySequence::Quit) << false << "";
    QTest::newRow("lite") << "actionLitePoint" << "View Points" << QKeySequence("Alt+P") << true << "lite";
    QTest::newRow("vertices") << "actionViewPoint" << "View Vertices" << QKeySequence("Alt+P") << true << "";
    QTest::newRow("hidden") << "actionViewFacesHidden" << "Black-and-white mode" << QKeySequence("Alt+H") << true << "faces";
    QTest::newRow("iso") << "actionViewIsoIntersect" << "View Isosurfaces" << QKeySequence("Alt+I") << true << "faces";
    QTest::newRow("fullscreen") << "actionShowFullScreen" << "Show in FullScreen" << QKeySequence("F12") << true << "";
    QTest::newRow("transform") << "actionTransformAllAsActive" << "Transfrom all models as active model" << QKeySequence("Alt+R") << false << "";
    QTest::newRow("grid") << "actionGridToMesh" << "Convert GRID to MESH" << QKeySequence("Ctrl+G") << false << "";
    // An empty QKeySequence means the action must have no shortcut at all.
    QTest::newRow("cells") << "action6CellFuncsTo2VertFuncs" << "Convert cell functionts to vert.functions" << QKeySequence() << false << "";
    QTest::newRow("back") << "actionStartPosition" << "Start Position" << QKeySequence(QKeySequence::Back) << false << "";
}

void TestMainWindow::actionTable()
{
    QFETCH(QString, name);
    // The window is built but not shown; the action properties checked here come from construction
    // alone.
    Vistrel win;
    QAction *a = win.findChild<QAction *>(name);
    QVERIFY(a);
    // QTEST compares against the current row's column of the given name, so no QFETCH is needed
    // for text, shortcut or checkable.
    QTEST(a->text(), "text");
    QTEST(a->shortcut(), "shortcut");
    QTEST(a->isCheckable(), "checkable");
    QFETCH(QString, group);
    // Only "lite" and "faces" map to a group; any other value, the empty string included, expects
    // nullptr. For the "hidden" row, "faces" expects facesModeGroup.
    QActionGroup *expected = group == "lite" ? win.ui.liteModeGroup
                             : group == "faces" ? win.ui.facesModeGroup : nullptr;
    QCOMPARE(a->actionGroup(), expected);
    // No action starts checked on a new window, not even the checkable ones.
    QVERIFY(!a->isChecked());
}

void TestMainWindow::onlySceneDisablesActions_data()
{
    QTest::addColumn<QString>("name");
    // Each row's tag is the action name, so a failure names the action still enabled.
    for (const char *name :
         {"actionMoveCenter", "actionRefresh", "actionRemove", "actionSaveAsMESH", "actionSaveAsOFF",
          "actionModelInfo", "actionViewPoint", "actionViewContourEdges", "actionViewSurfaceEdges",
          "actionViewFacesNormal", "actionViewFacesSurface", "actionViewFacesHidden",
          "actionViewFacesMaterial", "actionViewFacesFunction", "actionViewIsoIntersect",
          "actionViewCubeIntersect", "actionViewColorLines", "actionViewGradient",
          "actionViewTransparent", "actionShowAxes", "actionStartPosition", "actionShowIn3D",
          "actionPrint", "actionViewBoundingBox", "actionViewInnerEdges", "actionRuler",
          "actionSplice", "actionMassSelect", "actionFMZCM", "actionEditPoint", "actionRotateX",
          "actionRotateY", "actionRotateZ", "actionRescale", "actionFindBorderEdges",
          "actionFindBorderMaterialEdges", "actionTransformAllAsActive", "actionMoveAllToSelect",
          "actionMassSelectCheck", "actionMassSelectClean", "actionEditSelectMaterial",
          "actionSetPlaneXY", "actionSetPlaneXZ", "actionSetPlaneYZ", "actionGridToMesh"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainWindow::onlySceneDisablesActions()
{
    QFETCH(QString, name);
    Vistrel win;
    QAction *a = win.findChild<QAction *>(name);
    QVERIFY(a);
    QVERIFY(!a->isEnabled());
    // These four checks do not depend on the row, so they are repeated on every one of the rows.
    QVERIFY(!win.ui.menuSaveAs->isEnabled());
    QVERIFY(!win.ui.menuCloneModel->isEnabled());
    QVERIFY(win.ui.actionOpen->isEnabled());
    QVERIFY(win.ui.actionPreferences->isEnabled());
}

void TestMainWindow::modelEnablesActionsAndTitle()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    // The title takes the form file name, display name in parentheses, then the version, as the
    // next line spells out for a model named "cube".
    addModel(view, QStringLiteral("cube"));
    QCOMPARE(win->windowTitle(), QStringLiteral("/data/cube.off ( cube ) - Vistrel v1.1.259"));
    for (QAction *a : {win->ui.actionSaveAsOFF, win->ui.actionPrint, win->ui.actionViewFacesNormal,
                       win->ui.actionRuler, win->ui.actionFMZCM})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(win->ui.menuSaveAs->isEnabled());
    // No function names, no grids, no materials, a single model.
    for (QAction *a : {win->ui.actionViewFacesFunction, win->ui.actionViewIsoIntersect,
                       win->ui.actionGridToMesh, win->ui.actionMassSelect,
                       win->ui.actionViewFacesMaterial, win->ui.actionTransformAllAsActive,
                       win->ui.actionEditPoint})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // A newly added model starts in the normal face mode.
    QVERIFY(win->ui.actionViewFacesNormal->isChecked());

    // The scene current: the model-only tools go, the title names the scene.
    view->modelList.setCurrent(0);
    // Index 0 of modelList is the scene and the cube is at 1; with the scene current the title is
    // built the same way from the scene's own file and display name.
    QCOMPARE(win->windowTitle(), view->modelList.first()->fileName + " ( " +
                                     view->modelList.first()->displayName() + " ) - Vistrel v1.1.259");
    // The ruler and cloning need a real model current, while saving as OFF stays enabled with the
    // scene.
    QVERIFY(!win->ui.actionRuler->isEnabled());
    QVERIFY(!win->ui.menuCloneModel->isEnabled());
    QVERIFY(win->ui.actionSaveAsOFF->isEnabled());

    // The status bar shows the current model's box.
    ModelClass *m = view->modelList.at(1);
    // The box is edited directly on the cube after making it current, and updateGL redraws and
    // rewrites the status message.
    view->modelList.setCurrent(1);
    m->bboxMin[0] = -1.5f;
    m->bboxMax[0] = 2;
    m->bboxMax[2] = 1e-7f;
    view->updateGL();
    // Bounds that were not set print as 0, and a small value switches to exponent form: 1e-7f
    // prints as 1e-07.
    QCOMPARE(win->ui.statusbar->currentMessage(),
             QStringLiteral("X in [-1.5;2]; Y in [0;0]; Z in [0;1e-07]"));
}

void TestMainWindow::faceModeTwiceSwitchesFacesOff()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *a = addModel(view, QStringLiteral("a"));
    ModelClass *b = addModel(view, QStringLiteral("b"));
    // Index 2 is b: the scene is 0, a is 1 and b is 2.
    view->modelList.setCurrent(2);
    QVERIFY(win->ui.actionViewFacesNormal->isChecked());

    // Triggering the face mode that is already checked switches faces off for the current model
    // only: b drops to 0 while a keeps 1, and no action of the group stays checked.
    win->ui.actionViewFacesNormal->trigger();
    QCOMPARE(b->getViewFaces(), 0);
    QCOMPARE(a->getViewFaces(), 1);
    for (QAction *act : win->ui.facesModeGroup->actions())
        QVERIFY2(!act->isChecked(), qPrintable(act->objectName()));

    // With the scene current a face mode reaches every model; the axes only the scene.
    view->modelList.setCurrent(0);
    // With the scene current the mode reaches both models; 3 is the value getViewFaces then
    // reports for this mode.
    win->ui.actionViewFacesHidden->trigger();
    QCOMPARE(a->getViewFaces(), 3);
    QCOMPARE(b->getViewFaces(), 3);
    // Axes differ from face modes: they are set on the current entry alone, here the scene.
    win->ui.actionShowAxes->trigger();
    QVERIFY(view->modelList.first()->showAxes);
    QVERIFY(!a->showAxes && !b->showAxes);
}

void TestMainWindow::meshOnlyModelShowsSurfaceEdges()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = addModel(view, QStringLiteral("mesh"));
    // An empty mesh is added by hand so that the model holds a mesh and no grid.
    m->meshes.push_back(std::make_unique<MeshClass>());
    m->setViewEdges(1);
    // updateInterface rereads the model and resets the actions; contour edges are then disabled
    // and unchecked and surface edges are checked.
    view->updateInterface();
    QVERIFY(!win->ui.actionViewContourEdges->isEnabled());
    QVERIFY(!win->ui.actionViewContourEdges->isChecked());
    QVERIFY(win->ui.actionViewSurfaceEdges->isChecked());
    QVERIFY(!win->ui.actionViewIsoIntersect->isEnabled());
}

void TestMainWindow::updateViewActions()
{
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = addModel(win->ui.glWidget, QStringLiteral("m"));
    // The model fields are set directly, and updateViewActions copies them into the check states
    // and returns 0 here.
    m->showPoints = true;
    m->edgesMode = 1;
    win->ui.actionShowFullScreen->setChecked(true);
    QCOMPARE(win->ui.updateViewActions(), 0);
    QVERIFY(win->ui.actionViewPoint->isChecked());
    QVERIFY(win->ui.actionViewContourEdges->isChecked());
    QVERIFY(!win->ui.actionViewSurfaceEdges->isChecked());
    // The full-screen check set by hand just above is overwritten by the update.
    QVERIFY(!win->ui.actionShowFullScreen->isChecked());
    // With edgesMode 0 neither edge action stays checked.
    m->edgesMode = 0;
    win->ui.updateViewActions();
    QVERIFY(!win->ui.actionViewContourEdges->isChecked());
    QVERIFY(!win->ui.actionViewSurfaceEdges->isChecked());
}

void TestMainWindow::viewFillsSpaceBesideDocks()
{
    auto win = showWindow();
    QVERIFY(win);
    win->resize(900, 700);
    // The short wait lets the resize and the dock layout settle before the geometry is read.
    QTest::qWait(50);
    QDockWidget *objects = win->ui.objectsControl;
    QVERIFY(objects->isVisible());
    // The central widget starts below the menubar and the toolbar together.
    const int top = win->ui.menubar->height() + win->ui.toolBar->height();
    const QRect central = win->ui.centralwidget->geometry();
    QVERIFY(central.x() >= objects->width());
    QCOMPARE(central.y(), top);
    // QRect::right() is x + width - 1, so a 900-pixel-wide window gives 899; bottom likewise ends
    // above the status bar.
    QCOMPARE(central.right(), 899);
    QCOMPARE(central.bottom(), 699 - win->ui.statusbar->height());
    // The view takes the width the docks leave, measured by the docks' own widths.
    const QSize left(900 - objects->width(), central.height());
    QCOMPARE(win->ui.viewwidget->geometry(), QRect(QPoint(0, 0), left));
    QCOMPARE(win->ui.glWidget->geometry(), QRect(QPoint(0, 0), left));

    // A floating panel does not narrow the view.
    objects->setFloating(true);
    QTest::qWait(50);
    // Once the dock floats it leaves the layout, so the central widget moves to x 0 and the view
    // spans all 900 pixels.
    QCOMPARE(win->ui.centralwidget->x(), 0);
    QCOMPARE(win->ui.glWidget->width(), 900);
}

// QTEST_MAIN generates main, creating the application and running every private slot in
// declaration order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
