#pragma once

#include "model/basicclass.h"
#include "model/celltype.h"

#include <QList>

struct SelectionFrustum;

// An unstructured block: cells stored per cell type in tables of CELL_TYPE_COUNT entries,
// with materials, cell functions, filter and selection flags, vertex marks, the visible
// faces of its shown cells and the table that maps drawn triangles back to cells.
class MeshClass : public BasicClass
{
public:
    MeshClass();
    ~MeshClass();

    void reset() override;
    void release() override;

    // A deep copy owned by the caller; null when memory runs out.
    MeshClass *clone() const;
    // True when some cell refers to a vertex outside 0..CountOfVertices-1.
    bool checkIndices() const;
    int computeCellsFuncs();
    int prepareData();
    QList<int> usedMaterials() const;

    // --- render data of the visible faces ---
    int buildVisibleFaces(const QList<int> &materials);
    // Builds the triangles' colours and texture coordinates, and their pick table once an
    // element pick asked for it (buildPickTable). Their coordinates and normals are not
    // held: the faces' list is compiled from the faces in batches (fanTriangleBatches), and
    // picking and isolines ask for the coordinates when they need them
    // (restoreTriangleVertices). The edge lines and view points are built only when the
    // block draws them (edgesMode, showPoints), and otherwise once buildDeferredRenderData
    // is asked to.
    int buildFaceBuffers(int function, float fmin, float fmax, bool smooth, int functionKind);
    int buildDeferredRenderData() override;
    // Coordinates made for picking or isolines are dropped again once the lists are compiled.
    void releaseCompiledRenderData() override;
    int restoreTriangleVertices() override;
    // The coordinates and then the normals of the triangles, as the faces' list gets them.
    int restoreTriangleNormals();
    bool fansTriangles() const override;
    int fanTriangleBatches(const TriangleBatch &draw) override;
    int fanTrianglesInto(float *corners, float *normals) override;
    // Triangles in one batch handed to the faces' list: large enough that the list's own
    // bookkeeping per batch stays small, small enough that what the GL driver's list
    // compiler allocates for a batch (some megabytes) is used again from the heap for the
    // next one.
    static int triangleBatchSize;
    // Triangles of one part of a batch, which a thread fans at a time: several threads take
    // the parts of a batch in turn, and a batch of no more is fanned on one thread.
    static int fanPartTriangles;
    // The view points now, whether shown or not (point picking reads them).
    int buildViewPoints();
    // The pick table now, and from then on with every rebuild of the triangles: element
    // picking and what reads a picked cell use it, and until a first element pick nothing
    // does.
    int buildPickTable();
    // The number of distinct sides of the visible faces, built or not; -1 without memory.
    long long edgeCount() const;
    // True when either step failed.
    bool buildView(const QList<int> &materials, int function, float fmin, float fmax,
                   bool smooth, int functionKind);

    // --- selected and picked cells ---
    int buildSelectedFaces();
    int buildSelectedFaceBuffers();
    void drawPickedCell(int triangle);

    // --- selection ---
    // Marks the vertices inside the frustum; returns how many were marked.
    int markVerticesInFrustum(const SelectionFrustum &frustum);
    // Turns the marks into a cell selection; returns the cells that passed the vertex test.
    int selectCellsByMarkedVertices(bool allVertices, bool onlyVisible, bool deselect);
    int growSelection(int layers, bool lastLayerOnly);
    int selectAroundVertex(int vertex, int layers, bool lastLayerOnly);
    int selectAroundCell(int cellType, int cell, int layers, bool lastLayerOnly);
    void clearSelection();

    // --- border edges ---
    int findBorderEdges(int *borderVertexCount, bool countOnly);
    int findMaterialBorderEdges(int material);

    // --- surfaces, splicing ---
    // The faces that belong to one volume cell only, with the polygons; null without memory.
    MeshClass *createSurface() const;
    // The same on `threads` threads (0: as many as pay).
    MeshClass *createSurface(int threads) const;
    // A copy whose collapsed hexahedra became tetrahedra; null without memory.
    MeshClass *makeTopologyMergeVertices() const;

    // --- extraction ---
    // A new mesh of the cells whose byte is set in `flags` (one array per cell type).
    MeshClass *extract(const HeapTable<unsigned char> &flags) const;

    // --- cuts and filters ---
    // Lets pass the cells on the side of the plane the normal points to (the other side with
    // invert), wholly or, with include, in part. -1 (and no change) for a zero normal.
    int setPlaneIntersection(const double point[3], const double normal[3], bool include,
                             bool invert);
    // Lets pass the cells whose function values lie in [lower, upper].
    void set_func_intersect(float upper, float lower, int function, int location);

    // Cell data.
    int cellCount[CELL_TYPE_COUNT];
    HeapTable<int> cellVertices;            // nodesOf(t) indices per cell
    HeapTable<double> cellFuncs;            // countOfCF values per cell, cell-major
    HeapTable<int> cellMaterials;           // one per cell
    bool typeShown[CELL_TYPE_COUNT];
    HeapTable<unsigned char> cellFilter;    // 1: the cell passes the cut/range filter
    HeapTable<unsigned char> cellSelected;  // 1: the cell is selected
    HeapArray<unsigned char> vertexMarks;   // one per vertex
    HeapArray<int> pickTable;               // (cell type, cell index) per drawn triangle
    int faceCount[FACE_TABLE_SIZE];
    int selFaceCount[FACE_TABLE_SIZE];
    HeapArray<int> faceList[FACE_TABLE_SIZE];    // n indices, material, type, cell per face
    HeapArray<int> selFaceList[FACE_TABLE_SIZE]; // n indices per face

    // Set while the edge lines or view points lag behind the faces they are built from.
    bool edgeLinesDeferred;
    bool viewPointsDeferred;
    bool pickTableWanted; // an element pick asked for the pick table
    bool smoothNormals; // the triangle normals are averaged over each vertex's triangles

private:
    int buildEdgeLines();
    void fillTriangleNormals();
    // Per vertex, the normalised sum of the normals of the fan triangles around it.
    void vertexNormalSums(HeapArray<float> &sums) const;
    void clearTriangleArrays();
    void clearEdgeLines();
    void clearViewPoints();
    void fillPickTable();
    void resetMesh();
    void releaseMesh();
};
