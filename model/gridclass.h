#pragma once

#include "model/basicclass.h"

#include <functional>

// A structured I x J x K block; vertex (i, j, k) is number i + I*(j + J*k). Cell functions
// are stored per function over the max(I-1,1)*max(J-1,1)*max(K-1,1) cells.
class GridClass : public BasicClass
{
public:
    GridClass();
    ~GridClass();

    void reset() override;
    void release() override;

    // A deep copy owned by the caller; null when memory runs out.
    GridClass *clone() const;
    int computeCellsFuncs();

    // Number of cells (an axis of one vertex counts as one layer).
    int cellCountTotal() const;
    int vertexIndex(int i, int j, int k) const { return i + I * (j + J * k); }
    // An axis of one vertex is one layer of cells, so its stride is 1 (a grid with I = 1
    // and several J and K layers would otherwise put every cell at entry 0).
    int cellIndex(int i, int j, int k) const
    {
        const int ci = I > 1 ? I - 1 : 1;
        const int cj = J > 1 ? J - 1 : 1;
        return i + ci * (j + cj * k);
    }

    // --- render data ---
    int prepareData();
    int constructViewPoints();
    int constructEdges();
    int constructBoundEdges();
    long long countBoundEdgePoints() const;
    int constructSurfEdges();
    long long countSurfEdgePoints() const;
    int constructTriangles();
    int constructNormals();
    int constructTexCoords(int function, float fmin, float fmax, int functionKind);
    // Triangles (A, B, C), (A, C, D) of every quad of a lattice plane, written into
    // triangleVertices from the float index `index`, which is advanced.
    void triangulatePlaneI(size_t &index, int p);
    void triangulatePlaneJ(size_t &index, int p);
    void triangulatePlaneK(size_t &index, int p);
    // Colour-map coordinates (value - fmin) / span of the same triangles' vertices.
    void texCoordsPlaneI(size_t &index, int p, const double *values, float fmin, float span);
    void texCoordsPlaneJ(size_t &index, int p, const double *values, float fmin, float span);
    void texCoordsPlaneK(size_t &index, int p, const double *values, float fmin, float span);
    // The same from the cell of each quad.
    void cellTexCoordsPlaneI(size_t &index, int p, const double *values, float fmin,
                             float span);
    void cellTexCoordsPlaneJ(size_t &index, int p, const double *values, float fmin,
                             float span);
    void cellTexCoordsPlaneK(size_t &index, int p, const double *values, float fmin,
                             float span);
    // The cell (i, j, k) that drawn triangle `triangle` came from; planes all -1 when the
    // outer faces are drawn, otherwise the slices.
    void getCellOfTriangle(int &i, int &j, int &k, int triangle, int planeI, int planeJ,
                           int planeK) const;
    // Whether I, J and K are at least 1 and their product is the vertex count: the lattice
    // walks of the render data read and write only inside arrays of that shape.
    bool hasLatticeShape() const;
    // The cell layer along an axis of n vertices that vertex plane p belongs to.
    static int cellLayer(int p, int n);
    // Whether p is a plane of an axis of n vertices (0 .. n - 1); any other index, like -1,
    // is no plane on that axis.
    static bool validPlane(int p, int n) { return p >= 0 && p < n; }
    void drawCell(int i, int j, int k) const;

    // What the triangles are made of: the outer faces, or the slices at the planes i, j, k
    // as they were asked for (an index outside its axis is no plane of this grid). The
    // triangles, their normals and their colour-map coordinates are all written by one walk
    // over these planes.
    struct TrianglePlanes {
        bool slices = false;
        int i = -1;
        int j = -1;
        int k = -1;
    };
    const TrianglePlanes &trianglePlanes() const { return drawnPlanes; }
    // Whether two sets of planes give this grid the same triangles.
    bool samePlanes(const TrianglePlanes &a, const TrianglePlanes &b) const;

    // --- IJK slices ---
    // Triangles, normals and view points of the slices i = pi, j = pj, k = pk in place of
    // the outer faces; an index outside its axis means no plane there.
    int intersectIJK(int pi, int pj, int pk);
    int constructViewPointsIJK(int pi, int pj, int pk);
    // Appends the grid lines of the slices to the edge lines from the float index `start`.
    int constructIntersectEdges(int pi, int pj, int pk, int start);
    int intersectIJKTexCoords(int function, float fmin, float fmax, int pi, int pj, int pk,
                              int functionKind);

    // --- selection ---
    // Outline the box of cells around a cell or a vertex as selected faces; the number of
    // triangles, or 4 when memory ran out.
    int selectAroundCell(int i, int j, int k, int layers);
    int selectAroundVertex(int vertex, int layers);

    // --- cuts, isosurfaces ---
    // Cell marks against a plane, one per cell: 2 wholly on the kept side, 1 touching the
    // plane from it, 0 cut (or touching from the other side), -1 wholly on the other side.
    // True when some mark is 0 or more; `marks` stays null when memory ran out.
    bool classifyCellsByPlane(const double point[3], const double normal[3],
                              HeapArray<int> &marks, bool keepPositive) const;
    // Marks 1 for the cells whose function values lie in [lower, upper], else 0.
    bool classifyCellsByRange(int function, float lower, float upper, HeapArray<int> &marks,
                              int location) const;
    // Marks against one value of a vertex function: 1 all corners above, -1 all below, else 0.
    bool classifyCellsByValue(int function, float value, HeapArray<int> &marks) const;
    // The 24 corner ids of the cell's six faces, and the records (x, y, z, then the first n
    // vertex functions) of the cell centre and of the six face centres.
    void getCellFaces(int i, int j, int k, int corners[24], float *centre, float *faceCentres,
                      int n) const;

    // --- writers ---
    // Six triangle corners per quad face of every cell, inner faces included.
    int countFaceVertices();

    int I = -1;
    int J = -1;
    int K = -1;
    HeapTable<double> cellFuncs;   // countOfCF arrays, one value per cell

private:
    void releaseGrid();
    // Replaces the triangles and their normals with those of `planes`; drops the colour-map
    // coordinates, which belong to the triangles they were made for.
    int buildTriangles(const TrianglePlanes &planes, const char *function);
    // Colour-map coordinates of the triangles, only when they are made of `planes`.
    int buildTexCoords(const TrianglePlanes &planes, int function, float fmin, float fmax,
                       int functionKind);
    // Fills the view points with the vertices that `walk` passes to the step it is given, in
    // that order and at most `count` of them; throws a failure's code with them cleared.
    void fillViewPoints(long long count,
                        const std::function<void(const std::function<void(int, int, int)> &)> &walk);

    TrianglePlanes drawnPlanes;
};
