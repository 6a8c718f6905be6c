#pragma once

#include "model/modellistclass.h"
#include "model/utils.h"
#include "model/viewsettings.h"
#include "view/busystatus.h"
#include "view/lights.h"
#include "view/render/colormap.h"

#include <QGLWidget>
#include <QStatusBar>
#include <QImage>

#include <functional>
#include <memory>

class ModelClass;
class QGLFramebufferObject;
class QPrinter;
class QSettings;
class Vistrel;
struct SelectionFrustum;

// The program's OpenGL view: it holds the model list with the scene, the lights, the colour
// map, the selection state and the "Config" and "Colors" settings, draws every visible model
// and keeps the main window's actions, panels and title in line with the current model.
class GLWidget : public QGLWidget
{
    Q_OBJECT
public:
    GLWidget(QWidget *parent, Vistrel *mainWindow);
    ~GLWidget() override;

    void reshape();
    Vistrel *mainWindow() const;
    void applyColors();
    void reloadColors();
    // Repaints the colour legend of the current model's function.
    void updateGradientControl();
    // Recomputes the current model's stereo frusta from its factors and redraws.
    void updateStereo();

    // --- view modes and interface state ---
    void setLiteMode(int mode);
    void setViewPoint(ModelClass *model, bool on);
    void setViewEdges(ModelClass *model, int type);
    void setViewFaces(ModelClass *model, int mode);
    bool getViewPoint() const;
    int getViewEdges() const;
    void updateInterface();
    void closeAllControls();
    // Brings the slice planes of a model in line with what its grids draw before its display
    // lists are rebuilt (ModelClass::clearPlanes sets them to the outer faces' -1).
    void refreshPlanes(ModelClass *model);

    // --- models in the view ---
    int loadModel(const QString &path);
    void addModel(ModelClass *model, bool recentre);
    int openHxScript(const QString &path, QStringList &names);
    int saveModel(const QString &filter, const QString &fileName, bool binary);

    // --- models derived from the current one, and joined models ---
    void cloneModel(bool fromVisible);
    ModelClass *joinModels(const QList<int> &indices);
    ModelClass *joinModelsToMesh(const QList<int> &indices, bool renumberMaterials);
    ModelClass *joinModelsAsZones(const QList<int> &indices);
    // prepareData, colours marked for rebuilding, the clip plane fitted to the model's box
    // and given its transform.
    static void prepareAndFit(ModelClass *model);
    // Scales a new model to the screen (or to the current model's scale) and, with
    // "tmatrix", gives it the current model's matrix.
    void placeLikeCurrent(ModelClass *model);

    // --- settings file ---
    void readConfig(QSettings &file);

    // --- model statistics ---
    // The "Model Info" text of the current model; its title goes to `title`.
    QString getModelInfo(QString &title);

    int displayListCounter = 1;
    bool massSelect = false;
    ModelListClass modelList;
    Vistrel *mainWin;
    SelectionFrustum *selectionFrustum = nullptr;
    bool leftButton = false;
    QImage grabbedFrame;
    // Frames drawn on the screen so far (pictures drawn off the screen don't count), and
    // kept frames shown again on an expose without drawing.
    int framesDrawn = 0;
    int keptFramesShown = 0;
    // Frames of at least this many triangle corners are drawn off the screen and kept: the
    // window shows the kept frame again when the window system asks for it, instead of
    // drawing it anew, and a picture of the view's size is read from it.
    static long long keptFrameCorners;
    int lastX = 0, lastY = 0, pressX = 0, pressY = 0, releaseX = 0, releaseY = 0;
    bool moved = false;
    Light light;
    bool stereoAvailable = false;
    ColorMapClass colorMap;
    float clearColor[4] = {0, 0, 0, 1};
    int viewport[4] = {0, 0, 0, 0};
    ViewSettings settings;

signals:
    void RotationChanged();

public slots:
    // --- camera ---
    void addXRotation(float angle);
    void addYRotation(float angle);
    void addZRotation(float angle);
    void addXYZRotation(float ax, float ay, float az);
    void addXYmove(float dx, float dy);
    void startPosition();
    void moveCenter();
    // --- picture export and printing ---
    void save2pic();
    void rotateXY();
    void rotateXZ();
    void rotateYZ();
    void setPlaneXY();
    void setPlaneXZ();
    void setPlaneYZ();
    void moveAllCenter();
    void transformAll();
    void changeBackgroundColor();
    void zoomIn();
    void zoomOut();
    void removeMesh();
    // --- models derived from the current one ---
    void getCloneFullModel();
    void getModelFromSelection();
    void getModelFromVisible();
    void convertGridToMesh();
    void convert6CellFuncsTo2VertFuncs();
    void actionCreateSurfaceOfModel();
    void actionTopologyMergeVertices();
    // --- picture export and printing ---
    void printGLpreview();
    void printGLprint(QPrinter *printer);
    // --- view modes and interface state ---
    void changeLightPoints();
    void changeLightEdges();
    void changeLightFaces();
    void changeViewPoint(bool on);
    void changeViewEdges(int type);
    void changeViewEdgesSurface();
    void changeViewEdgesContour();
    void changeViewFaces(int mode);
    void changeViewFacesNormal();
    void changeViewFacesSurface();
    void changeViewFacesHidden();
    void changeViewFacesMaterial();
    void changeViewFacesFunction();
    void changeViewIso();
    void changeViewCubeIntersect();
    void changeViewColorLines();
    void changeViewTransparent(bool on);
    void changeViewBBox();
    void changeViewInnerEdges();
    void changeShowAxes();
    void changeShowIn3D();
    void changeOpacity(int alpha);
    void rescaleModel();
    // --- selection, picking and measuring tools ---
    void massSelectClick(bool on);
    void massSelectCheckClick(bool on);
    void massSelectClearClick();
    void massSelectEditMaterialClick();
    void rulerClick();
    void pointEditClick();
    void changePointAttr(_DREAL x, _DREAL y, _DREAL z);
    void findBorderEdges();
    void findBorderMaterialEdges();
    void getSplice();
    void fmzcm();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

public:
    // The repaint that follows a model's change of visibility or a centring: when control
    // returns to the event loop, unless a frame is drawn before then.
    void repaintSoon();
    // Called by QGLWidget, and directly by the view and the panels after model changes.
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    // The status-bar readout of the current model; with two picked points it draws the ruler.
    QString statusTextAndRuler(ModelClass *current);
    void drawRuler(ModelClass *current);
    // Applies a display change to the current model, or to every model when the scene is
    // current.
    void forTargetModels(const std::function<void(ModelClass *)> &change);
    // Applies a camera change to every model selected in the objects panel.
    void forSelectedModels(const std::function<void(ModelClass *)> &change);
    void setPlane(const std::function<void(ModelClass *)> &turn);
    // The rubber band from the press to (x, y), unprojected with the model's last drawing.
    void buildSelectionFrustum(ModelClass *m, int x, int y);
    void zoomBy(float factor);
    // The intersection panel shows its clipping rectangle: the mouse moves the current
    // model's clip plane instead of the models.
    bool clipMode() const;
    void followClipPlane();
    // resizeGL with the widget's size, then updateGL.
    void refresh();
    // The scale that fits a model to the view.
    static float fitScale(const ModelClass *model);
    // Makes a model of the given kind from the current one and adds it.
    void addDerivedModel(int kind);
    ModelClass *newJointModel() const;

    // The GL builds its selection pass the first time it runs, which takes longer than a
    // pick: after the first frame of a model, a pass that picks nothing runs once while the
    // event loop idles.
    void warmUpSelection();
    bool selectionWarmedUp = false;

    // --- the kept frame ---
    // The scene as paintGL draws it, into whatever framebuffer is bound.
    void drawScene();
    // Whether the frame about to be drawn can be kept: big enough to be worth it, with no
    // text (the widget's painter writes text straight into the window) and no stereo (it
    // draws into the window's own buffers).
    bool frameCanBeKept() const;
    // Draws the frame into the picture targets of the view's size and shows it in the
    // window; false, with nothing drawn, where the frame can't be kept.
    bool drawKeptFrame();
    // The kept frame, resolved, when there is one of the view's size; null otherwise.
    QGLFramebufferObject *keptFrame() const;
    // Copies a resolved frame into the window's back buffer; false where the GL refuses.
    bool presentKeptFrame(QGLFramebufferObject *kept);
    // The kept frame, resolved, once the repaints asked for are drawn, when it shows the
    // view as it is at its size; null otherwise.
    QGLFramebufferObject *currentKeptFrame();
    // Shows the kept frame when the window system exposes the window.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The resolved picture target holds the last frame, kept.
    bool keptFrameValid = false;
    // The GL refused to show a kept frame: frames are drawn in the window from then on.
    bool keptFramesRefused = false;
    bool exposeWatched = false;

    // --- picture export and printing ---
    // The picture targets for `size` (see captureTarget), made anew when the size or the
    // samples changed; false when they can't be made.
    bool pictureTargetsFor(const QSize &size);
    // Resolves the multisampled target; the target that holds the picture.
    QGLFramebufferObject *resolvePicture();
    // The view drawn at printingQuality times its size, lines and points as many times as
    // wide, into a framebuffer object; the view keeps its own size. Null when the picture
    // cannot be rendered that large.
    QImage enlargedCapture();
    bool saveRasterPicture(const QString &fileName, const char *format);
    bool saveVectorPicture(const QString &fileName, int format);
    void warnPicture(const QString &text);
    // True while a picture is drawn off the screen: paintGL leaves the draw buffer and
    // the text labels alone.
    bool exporting = false;
    // repaintSoon was asked for and no frame has been drawn since.
    bool repaintWanted = false;
    // The picture's multisampled target and the plain one it is resolved into, kept while
    // pictures of the same size follow; at the view's size they hold the kept frame.
    std::unique_ptr<QGLFramebufferObject> captureTarget;
    std::unique_ptr<QGLFramebufferObject> captureResolved;
    int captureSamples = 0;
};

// While it lives: the wait cursor, and "Building model..." in the main window's status bar;
// then the status bar's message from before it, and the cursor as it was.
class BuildingNotice : public BusyStatus
{
public:
    explicit BuildingNotice(const GLWidget *view);
};
