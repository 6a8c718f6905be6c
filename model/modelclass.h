#pragma once

#include "model/clipplaneclass.h"
#include "model/errors.h"
#include "model/gridclass.h"
#include "model/heaparray.h"
#include "model/meshclass.h"
#include "model/transformclass.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class QTextStream;
struct VtkInput;
struct DatInput;
class QDataStream;
class LineReader;
class QTreeWidgetItem;
class QLabel;
class QGLWidget;
class ColorMapClass;
struct ColorNames;
struct ViewSettings;
struct SelectionFrustum;

// One model: a named set of mesh and grid blocks with the file it came from, its colour and
// visibility, the display settings it pushes into its blocks, function names and ranges,
// picks, stereo parameters, transform, clip plane and its place in the tree of models.
class ModelClass : public QObject
{
    Q_OBJECT
public:
    ModelClass();
    ~ModelClass() override;

    // Accessors.
    QString getName() const { return name; }
    QString getFileName() const { return fileName; }
    void setName(const QString &n) { name = n; }
    bool isVisible() const { return visible; }
    int getViewEdges() const { return edgesMode; }
    int getViewFaces() const { return facesMode; }
    bool getViewColorLines() const { return colorLines; }
    bool getMassSelect() const { return massSelect; }
    void setListBase(int base) { listBase = base; }

    // Transform forwarding.
    void rotateX(float a);
    void rotateY(float a);
    void rotateZ(float a);
    void moveX(float d);
    void moveY(float d);
    void scale(float f);
    void resetTransform();

    QString displayName() const;
    QColor getColor() const;
    void setColor(int r, int g, int b);
    void setViewPoint(bool on);
    void setViewEdges(int mode);
    void setViewFaces(int mode);
    void setViewColorLines(bool on);
    void setMassSelect(bool on);
    void setOpacity(bool transparentOn, double value);
    void applyColorSettings(const ColorNames &names);
    void clearColorLines();
    void clearPicksAndSelection();
    void fillMissingMaterials();
    void collectMaterials();
    int prepareData();
    // planeI, planeJ, planeK := -1: the planes of grids that show their outer faces.
    void clearPlanes();
    // The planes the grids' triangles were cut at, -1 each while they show their outer faces.
    void drawnPlanes(int &i, int &j, int &k) const;
    float getFullRadius() const;
    float getPlacedRadius() const;
    float getClampedFullRadius() const;
    int countDescendants() const;
    void setParentModel(ModelClass *p);
    void clearData();
    void copySettingsTo(ModelClass *out) const;
    // Number of blocks (meshes and grids).
    int blockCount() const { return int(meshes.size() + grids.size()); }
    // Calls f with every mesh and then every grid.
    template <class F>
    void forEachBlock(F f)
    {
        for (auto &m : meshes)
            f(static_cast<BasicClass &>(*m));
        for (auto &g : grids)
            f(static_cast<BasicClass &>(*g));
    }
    // Copies the model's display-settings record into a block.
    void copyDisplaySettingsTo(BasicClass &block) const;

    // --- loading dispatch ---
    static bool isSupportedFile(const QString &path);
    int loadFile(const QString &path, ViewSettings *settings);
    int readFile(const QString &path, ViewSettings *settings);

    // --- readers and writers ---
    int loadOFF(const QString &path);
    int saveOFF(const QString &fileName, bool saveColorAsMat, bool saveMatInOFF);
    int loadMESH(const QString &path);
    int saveMESH(const QString &fileName, bool saveColorAsMat);
    void writeMeshVolumeFaces(QTextStream &out, int type);
    int loadPLY(const QString &path);
    int savePLY(const QString &fileName);
    int loadOBJ(const QString &path);
    int saveOBJ(const QString &fileName);
    int loadVTK(const QString &path, ViewSettings *settings);
    int saveVTK(const QString &fileName);
    int loadDAT(const QString &path);
    int saveDAT(const QString &fileName);
    int writeTecplotZones(QTextStream &out);
    int loadSTL(const QString &path);
    int saveTextSTL(const QString &fileName);
    int saveBinarySTL(const QString &fileName);
    int loadStarCD(const QString &path);
    int saveStarCD(const QString &fileName);
    int loadSurf(const QString &path);
    int loadHx(const QString &path, QStringList &files);
    void writeFaces(QTextStream &out, bool withCount, int base, bool withMaterials);
    void writeGridFaces(QTextStream &out, GridClass *grid, int offset, bool withCount, int base);

    // --- format helpers (private to the readers and writers) ---
    int loadTextSTL(LineReader &in, MeshClass *mesh);
    int loadBinarySTL(QDataStream &in, MeshClass *mesh);
    void writeStlFacetText(QTextStream &out, MeshClass *mesh, int type, int a, int b, int c);
    void writeStlFacetBinary(QDataStream &out, MeshClass *mesh, int type, int a, int b, int c);
    // Legacy VTK: vertex functions of `components` values per vertex, a cell function of a
    // grid, a list of cell values. Each appends its arrays and reads their values; at an
    // early end of the file it takes back what it added and its names, with the result -1.
    int readPointData(HeapTable<double> &vertFuncs, HeapArray<unsigned char> &vertFuncFlags,
                      int &functionCount, int vertexCount, int components, VtkInput &input);
    int readCellData(HeapTable<double> &cellFuncs, int &cellFunctionCount, int cellCount,
                     VtkInput &input);
    int readIntList(HeapTable<double> &lists, int valueCount, VtkInput &input, bool named);
    // Tecplot: the BLOCK values of the function variables firstVariable..variableCount of a
    // grid, the listed ones (sorted) as cell functions; and the companion "_data." file.
    void readBlockValues(GridClass &grid, DatInput &input, const QVector<int> &cellNumbers,
                         int firstVariable, int variableCount);
    int loadDATData(const QString &path, QVector<int> &cellNumbers);

    // --- display lists and drawing ---
    void buildDisplayLists();
    // After a change of the meshes' selection alone: their selected faces' lists, the other
    // lists kept as they are.
    void compileSelectionLists();
    // After new isolines alone: the meshes' isoline lists; a model with grids rebuilds its
    // lists whole, as their colours follow the IJK planes.
    void compileIsolineLists();
    void drawModel(ColorMapClass &colorMap, bool showClipPlane, const ViewSettings &settings);
    void drawBoundingBox();
    void drawAxes();
    void computeStereoFrusta();
    // True when the block is drawn: its zone is shown, or it is the model's only block.
    bool isBlockShown(const BasicClass &block) const;
    // currentFunction when it names a function of the list functionLocation selects, else -1.
    int drawnFunction() const;
    // The model-wide range of the current function, taken from the cell-function ranges when
    // `inCells`, else from the vertex-function ranges; false when it has no range entry.
    bool currentFunctionRange(bool inCells, float &min, float &max) const;
    // The positive axis ticks in model units (multiples of 1, 2 or 5 times a power of ten).
    QList<double> axisTickValues() const;

    // --- isolines ---
    void generateLines(const ColorMapClass &colorMap);
    // The isoline at t, a value on the 0..1 scale of the current function's range.
    void generateLinesAtValue(double t);

    // --- picking ---
    // Picks the vertex (mode 1) or drawn triangle (mode 2) under the mouse at (x, y), y
    // downwards, into the model's pick; needs the view's OpenGL context.
    void pickElements(int x, int y, int mode, const int viewport[4], bool ruler, bool deselect);
    // The status-line description of an element pick; empty for any other pick.
    QString pickedElementInfo() const;
    // x, y, z of vertex `element` of block `block` (kind 1 a mesh, 2 a grid), as picks name
    // vertices; null when they name none.
    const double *vertexOf(int kind, int block, int element) const;
    // x, y, z of the vertex a point pick names, or null without one.
    double *pickedPoint();

    // --- selection ---
    // True when some mesh of the model has a cell selection table.
    bool hasCellSelection() const;
    // Material of the picked mesh cell, or -1 without a mesh element pick.
    int pickedMaterial() const;
    void selectGridNeighbours(int layers);

    // --- border edges, surfaces, splicing ---
    void switchBorderEdges();
    void findMaterialBorderEdges(int material);
    ModelClass *createSurface(int listBase);
    ModelClass *makeTopologyMergeVertices(int listBase);
    // Merges vertices that agree to the tolerance's digits; a tolerance <= 0 is refused.
    // `threads` > 0 sets the number of threads.
    void splice(double tolerance, int threads = 0);

    // --- extraction, cloning, materials ---
    ModelClass *clone(int listBase);
    ModelClass *extractCells(int listBase, bool fromVisible);
    void changeMaterial(int mode, int oldMaterial, int newMaterial);
    void renumberMaterial(int oldMaterial, int newMaterial);
    void renumberSelectedMaterial(int oldMaterial, int newMaterial);
    void setSelectedMaterial(int newMaterial);
    void convert6CellFuncsTo2VertFuncs();
    // A new model with this model's settings and the given display-list base.
    ModelClass *derivedModel(int listBase) const;
    // A new model beside this one whose meshes are `op` of this model's meshes and whose
    // grids are clones of its grids; with `prepare` it is prepared and its lists built.
    ModelClass *deriveFromMeshes(int listBase, MeshClass *(MeshClass::*op)() const, bool prepare);
    // Gives a model derived from this one the material and zone lists.
    void copyListsTo(ModelClass *out) const;
    // copyListsTo, and puts the model beside this one, under the same parent.
    void placeBeside(ModelClass *out);

    // --- grid to mesh ---
    // The grid as a mesh of hexahedra (quadrilaterals for a flat grid), with its display
    // lists compiled under `listBase`.
    MeshClass *gridToMesh(GridClass *grid, int listBase);
    ModelClass *convertGridToMesh(int listBase);

    // --- cuts and result models ---
    // Builders of new models return 0 (the new model is in *result and is a child of this
    // model), -1 (nothing built, *result cleared) or 1 (out of memory, *result cleared).
    int setPlaneIntersection(const double point[3], const double normal[3], bool include,
                             bool invert);
    int applyFunctionRange(float upper, float lower, int function, ModelClass **result,
                           ModelClass *source, int listCounter, const ColorMapClass *colorMap);
    // Drops the meshes' filters so that every cell is drawn again, and rebuilds their faces,
    // isolines and display lists.
    void clearFunctionRange(const ColorMapClass *colorMap);
    static void copyMeshAttributes(BasicClass *destination, const BasicClass *source);
    // Sets up a built model as a child of this one, sharing the source's transform; the
    // code of preparing its data.
    int initResultModel(ModelClass *result, ModelClass *source, int listBase, int facesMode);
    int setCubesIntersection(bool byRange, const double point[3], const double normal[3],
                             ModelClass **result, ModelClass *source, int listCounter,
                             bool include, bool keepPositive);

    // --- smooth intersection and isosurfaces ---
    int setSmoothIntersection(const double point[3], const double normal[3], ModelClass **result,
                              ModelClass *source, int listCounter, bool onlyIntersectPlane);
    int buildIsosurfaces(float *values, int count, ModelClass **result, ModelClass *source,
                         int listCounter);
    // RGBA (alpha 1) of each value, blue for min to red for max; 1 when memory ran out.
    static int isoColors(float min, float max, const float *values, int count,
                         HeapArray<float> &colours);
    // Appends the isosurface of one grid at one value to the mesh; 1 when memory ran out.
    static int triangulateIsoCells(int function, float value, const HeapArray<int> &marks,
                                   const GridClass *grid, MeshClass *mesh);

    // 1.-7.
    QString name;
    QString fileName;
    bool visible = true;
    float radius = 0;
    bool massSelect = false;
    QGLWidget *glWidget = nullptr;
    int modelColor[3] = {-1, -1, -1};
    // 8. Display settings.
    bool showPoints = false;
    int edgesMode = 0;
    int facesMode = 1;
    bool transparent = false;
    double opacity = 1.0;
    bool colorLines = false;
    unsigned char intersectionState = 0;
    bool showAxes = false;
    bool showIn3D = false;
    int ijkI = -1;
    int ijkJ = -1;
    int ijkK = -1;
    int ijkZone = -1;
    bool showBBox = false;
    bool showInnerEdges = false;
    // 9.-11. Stereo.
    bool ortho = true;
    bool invertChannel = false;
    double stereoZShift = -10;
    double stereoFovy = 50;
    double stereoAspect = 1;
    double stereoNear = 0.1;
    double stereoFar = 500;
    double stereoFocalLength = 15;
    double stereoEyeSeparation = 0.5;
    double stereoExtent = 0;
    double stereoRadius = 0;
    double nearFactor = 1;
    double focalFactor = 1;
    double farFactor = 1;
    double leftFrustum[5] = {0, 0, 0, 0, 0};   // left, right, bottom, top, eye shift
    double rightFrustum[5] = {0, 0, 0, 0, 0};
    // 12. Picks.
    int pickKind = -1;
    int pickBlock = -1;
    int pickElement = -1;
    int pickMode = -1;
    int prevPickKind = -1;
    int prevPickBlock = -1;
    int prevPickElement = -1;
    int prevPickMode = -1;
    // 13.-16. Functions.
    QStringList vertexFunctionNames;
    QStringList cellFunctionNames;
    int functionLocation = 0;
    int currentFunction = 0;
    HeapArray<float> vertFuncMin;
    HeapArray<float> vertFuncMax;
    HeapArray<float> cellFuncMin;
    HeapArray<float> cellFuncMax;
    // 17.-23.
    SelectionFrustum *frustum = nullptr;
    float center[3] = {0, 0, 0};
    float bboxMin[3] = {0, 0, 0};
    float bboxMax[3] = {0, 0, 0};
    int maxI = 0;
    int maxJ = 0;
    int maxK = 0;
    int listBase = 0;
    float selectionColor[4] = {1, 1, 1, 1};
    float axisColor[4] = {0, 0, 0, 1};
    float clipPlaneColor[4] = {0, 0, 0, 0.5f};
    int viewport[4] = {0, 0, 0, 0};
    double projection[16] = {};
    double modelview[16] = {};
    double orthoExtent = 0;
    // 24.-27. Tree of models.
    bool transformShared = false;
    bool isIsosurfaceModel = false;
    ModelClass *parent = nullptr;
    QList<ModelClass *> children;        // owned
    // The model's row in the objects tree and the colour swatch on it. The tree owns both;
    // the row clears `treeItem` when it goes, and the swatch is guarded.
    QTreeWidgetItem *treeItem = nullptr;
    QPointer<QLabel> colorLabel;
    // 28.-29. Blocks and clip plane.
    std::vector<std::unique_ptr<MeshClass>> meshes;
    std::vector<std::unique_ptr<GridClass>> grids;
    std::unique_ptr<ClipPlaneClass> clipPlane;
    // 30.-36.
    QList<int> materialsPresent;
    QList<int> shownZones;
    QList<int> shownMaterials;
    TransformClass *transform = nullptr; // owned unless transformShared
    bool rebuildColors = false;
    int planeI = -1;
    int planeJ = -1;
    int planeK = -1;
    bool drawAllPoints = false;
    bool shade_type = false;
    bool func_isolines = true;

signals:
    void changeVisible();

public slots:
    void setVisible(bool on);
    void switchVisible();

private:
    // --- cuts and result models ---
    void meshViewFunction(int &function, float &fmin, float &fmax, int &kind) const;
    void rebuildMeshView(MeshClass &mesh);
    // The isolines (when shown) and display lists of the meshes after a filter change.
    void compileFilteredMeshes(const ColorMapClass *colorMap);
};

// --- smooth intersection and isosurfaces ---
// qsort order of floats: -1, 0 or 1.
int compareFloats(const void *a, const void *b);
