#pragma once

#include "model/errors.h"
#include "model/heaparray.h"

#include <QString>

#include <functional>

struct ColorNames;
struct ViewSettings;
class ColorMapClass;

// Parses "#RRGGBB" into red, green and blue in 0..1; a pair that is not hexadecimal gives 0.
void colorFromText(const QString &text, float rgb[3]);

// The common part of every block (zone) of a model: vertices, vertex functions, ranges,
// bounding box, colours, the model's display settings, render data and the five display
// lists. Arrays are null (empty HeapArray) when absent; counts follow the arrays.
class BasicClass
{
public:
    BasicClass();
    ~BasicClass();
    BasicClass(const BasicClass &) = delete;
    BasicClass &operator=(const BasicClass &) = delete;

    virtual void reset();
    virtual void release();

    void copySettingsTo(BasicClass *out) const;
    // False when memory ran out for one of the copies.
    bool copyDataTo(BasicClass *out) const;
    int computeSize();
    void applyColorNames(const ColorNames &names, const QString &fileName);
    void setAlpha(double a);
    void clearSelectedFaces();

    // Display lists and drawing. Render data that a block builds only once it is drawn is
    // built here, before the lists are compiled; gives the first failure's code.
    virtual int buildDeferredRenderData() { return NO_ERROR; }
    // Frees render data that nothing reads once the lists hold it.
    virtual void releaseCompiledRenderData() {}
    // Makes the triangles' coordinates again when they were freed; gives a failure's code.
    virtual int restoreTriangleVertices() { return NO_ERROR; }
    // Receives one batch of the faces' triangles: x, y, z and a normal per corner, for the
    // corners first .. first + count - 1 of the whole triangle array.
    using TriangleBatch = std::function<void(const float *corners, const float *normals,
                                             int first, int count)>;
    // True when the block makes its triangles from its own faces as they are drawn, in
    // batches, instead of holding them whole in triangleVertices and triangleNormals.
    virtual bool fansTriangles() const { return false; }
    // Hands the triangles to `draw` batch by batch; gives a failure's code, after which no
    // triangle is left.
    virtual int fanTriangleBatches(const TriangleBatch &) { return NO_ERROR; }
    // Writes the corners and normals of all the triangles (x, y, z each) that the batches
    // would hand over, to `corners` and `normals` whole; gives a failure's code, as
    // fanTriangleBatches does.
    virtual int fanTrianglesInto(float *corners, float *normals);
    void compileLists(int funcIndex, const double *points, int pointCount, bool coloredIsolines);
    // Recompiles one list alone, as compileLists compiles it, for a change that touches
    // nothing else: the selected faces (list +3) or the isolines (list +4).
    void compileSelectedFacesList();
    void compileIsolinesList(bool coloredIsolines);
    // Says of one triangle, by its three corners (x, y, z each), whether it is drawn.
    using TriangleFilter = std::function<bool(const float *corners)>;
    // Draws the faces' triangles as the faces' list holds them (colours or texture
    // coordinates by face mode), or only those `keep` passes when given; leaves the vertex
    // array enabled. Gives a failure's code.
    int drawFaceTriangles(int funcIndex, const TriangleFilter *keep);
    void drawBlock(ColorMapClass &colorMap, int funcIndex, const ViewSettings &settings);
    // Draws the faces, and the selected faces, as they were compiled: list +2 (+3), or the
    // vertex buffer of a big block (selection).
    void drawFaces();
    void drawSelectedFaces();
    // Triangle corners from which a block's faces, or its selected faces, are drawn from a
    // vertex buffer instead of list +2 (+3), where the GL has vertex buffers: compiling a
    // list copies, hashes and re-indexes every corner, a buffer takes them as they are.
    static int faceBufferCorners;
    // A vertex buffer of triangles: its GL name (0 without), its size in bytes, its corner
    // count and where its arrays start in it: corners at 0, then normals, texture
    // coordinates and colours (each -1 when absent).
    struct TriangleBuffer {
        unsigned name = 0;
        long long bytes = 0;
        int vertexCount = 0;
        long long normals = -1;
        long long texCoords = -1;
        long long colors = -1;
    };
    TriangleBuffer faceBuffer;         // in place of list +2
    TriangleBuffer selectedFaceBuffer; // in place of list +3
    // Deletes a vertex buffer, when it has a name and there is a context to delete it in.
    static void deleteTriangleBuffer(TriangleBuffer &buffer);

    // Isolines.
    void generateLines(int count, int period, float alpha, float brightness);
    void generateLines(double t);
    static void sortThreeByValue(int out[3], const double values[3]);

    // 1. Colours (RGBA floats in 0..1).
    float pointsColor[4];
    float edgesColor[4];
    float frontFacesColor[4];
    float backFacesColor[4];
    float singleColor[4];
    float overrideColor[4];
    float boundaryEdgesColor[4];
    float selectionColor[4];
    float isolinesColor[4];
    // 2.-6. Box and extent.
    float bboxMin[3];
    float bboxMax[3];
    float halfExtent[3];
    float centroid[3];
    float radius;
    float size;
    // 7.-8. Function ranges.
    HeapArray<float> vertFuncMin;
    HeapArray<float> vertFuncMax;
    HeapArray<float> cellFuncMin;
    HeapArray<float> cellFuncMax;
    // 9.-10.
    unsigned char accumulateSelection;
    int zoneNumber;
    // 11. Display settings, copied whole from the model.
    bool showPoints;
    int edgesMode;
    int facesMode;
    bool transparent;
    double opacity;
    bool colorLines;
    unsigned char intersectionState;
    bool showAxes;
    bool showIn3D;
    int ijkI;
    int ijkJ;
    int ijkK;
    int ijkZone;
    bool showBBox;
    bool showInnerEdges;
    // 12.-19. Geometry and vertex functions.
    QString name;
    int CountOfVertices;
    HeapArray<double> vertices;            // x, y, z per vertex
    int countOfCF;
    int CountOfFunctions;
    HeapTable<double> vertFuncs;           // CountOfFunctions arrays of CountOfVertices values
    HeapArray<unsigned char> vertFuncFlags;
    HeapArray<float> vertexExtras;         // vertexExtraCount values per vertex
    int vertexExtraCount;
    // 20. Render data.
    HeapArray<float> edgeLinePoints;       // x, y, z; two points per segment
    int edgeLinePointCount;
    HeapArray<int> borderEdges;            // two vertex indices per edge
    int borderEdgeCount;                   // number of indices
    // Meshes make their triangles' coordinates and normals only when asked
    // (restoreTriangleVertices): their faces' list is compiled from the faces in batches.
    HeapArray<float> triangleVertices;     // x, y, z; three per triangle
    int triangleVertexCount;
    HeapArray<float> triangleNormals;      // x, y, z per triangle vertex
    HeapArray<float> selectedFaceVertices;
    int selectedFaceVertexCount;
    HeapArray<float> selectedFaceNormals;
    HeapArray<float> texCoords;            // one per triangle vertex
    HeapArray<unsigned char> vertexColors; // RGBA per triangle vertex
    HeapArray<float> isolinePoints;        // x, y, z; two per segment
    HeapArray<unsigned char> isolineColors;// RGBA per isoline point
    int isolinePointCount;
    HeapArray<double> viewPoints;          // x, y, z
    HeapArray<int> viewPointIds;
    int viewPointCount;
    // 21.-22.
    int listBase;
    int modelColor[3];

protected:
    void releaseBase();
    // Deletes the vertex buffers, when there are any and a context to delete them in.
    void releaseFaceBuffers();
    void resetBase();
    // Fresh cellFuncMin and cellFuncMax of countOfCF entries (returned); throws code 4.
    size_t allocateCellFuncRanges();
};
