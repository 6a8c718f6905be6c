/*
 * Selects mesh cells and outlines boxes of grid cells. Mesh selection works through a per-vertex
 * mark array, vertexMarks. Vertices are marked from a frustum or a seed, cells are selected when
 * their vertices meet the marks, and growing repeats two steps, once per layer: mark the selected
 * cells' vertices, then select the cells touching them. The selection is the cellSelected table,
 * with one byte array per selectable cell type. Marks are allocated for one operation and cleared
 * at its end, except that markVerticesInFrustum leaves them for selectCellsByMarkedVertices. Grids
 * keep no per-cell selection: a box of vertex indices is written as triangles with normals into
 * selectedFaceVertices and selectedFaceNormals.
 */
#include "model/gridclass.h"
#include "model/meshclass.h"
#include "model/modelclass.h"
#include "model/selectionfrustum.h"
#include "model/utils.h"

#include <algorithm>

// Points and segments are never selected: selection arrays exist for these cell types only.
static constexpr int FIRST_SELECTABLE_TYPE = CELL_TRIANGLE;

// True when any vertex of the cell is marked, or every one of them with `all`.
static bool cellMeetsMarks(const int *ids, int nodes, const unsigned char *marks, bool all)
{
    // Stops at the first vertex that decides the answer. For a triangle with 2 of 3 vertices
    // marked, the result is true without `all` and false with it. A cell with no nodes gives
    // `all`.
    for (int n = 0; n < nodes; ++n) {
        if (all && !marks[ids[n]])
            return false;
        if (!all && marks[ids[n]])
            return true;
    }
    return all;
}

// Replaces the selection table by an empty one with a zeroed array for every selectable
// cell type that has cells. False (and no table) when memory ran out.
static bool newSelectionTable(MeshClass &mesh)
{
    mesh.cellSelected.clear();
    // Types below FIRST_SELECTABLE_TYPE, and types with no cells, keep no array; every loop here
    // skips them through their null data.
    if (!mesh.cellSelected.allocate(CELL_TYPE_COUNT))
        return false;
    for (int t = FIRST_SELECTABLE_TYPE; t < CELL_TYPE_COUNT; ++t) {
        // A failed array drops the half-built table, so callers see either a full table or none.
        if (mesh.cellCount[t] > 0 && !mesh.cellSelected[t].allocate(mesh.cellCount[t])) {
            mesh.cellSelected.clear();
            return false;
        }
    }
    return true;
}

// Marks every vertex of every selected cell; earlier marks stay.
static void markSelectedVertices(MeshClass &mesh)
{
    for (int t = FIRST_SELECTABLE_TYPE; t < CELL_TYPE_COUNT; ++t) {
        const unsigned char *sel = mesh.cellSelected[t].data();
        if (!sel || !mesh.cellVertices || !mesh.cellVertices[t])
            continue;
        const int nodes = nodesOf(t);
        const int *ids = mesh.cellVertices[t].data();
        for (int c = 0; c < mesh.cellCount[t]; ++c)
            if (sel[c])
                for (int n = 0; n < nodes; ++n)
                    mesh.vertexMarks[ids[c * nodes + n]] = 1;
    }
}

// Selects the cells that touch a marked vertex and returns their number. With `ringOnly`
// the selection becomes exactly those of them that were not selected before.
static int selectTouchingCells(MeshClass &mesh, bool ringOnly)
{
    int count = 0;
    for (int t = FIRST_SELECTABLE_TYPE; t < CELL_TYPE_COUNT; ++t) {
        unsigned char *sel = mesh.cellSelected[t].data();
        if (!sel || !mesh.cellVertices || !mesh.cellVertices[t])
            continue;
        const int nodes = nodesOf(t);
        const int *ids = mesh.cellVertices[t].data();
        for (int c = 0; c < mesh.cellCount[t]; ++c) {
            const bool touches = cellMeetsMarks(ids + c * nodes, nodes, mesh.vertexMarks.data(),
                                                false);
            // Cells that were selected become unselected, and untouched cells are unselected too.
            // After the vertices of a selected patch are marked, only the band of new cells around
            // it remains.
            if (ringOnly) {
                sel[c] = touches && !sel[c];
                count += sel[c];
            } else if (touches) {
                sel[c] = 1;
                ++count;
            }
        }
    }
    return count;
}

// Runs the growing layers firstLayer..layers on allocated marks, adding to `count`; on the
// last layer with lastLayerOnly only the newest ring stays selected and is counted alone.
static int growLayers(MeshClass &mesh, int firstLayer, int layers, bool lastLayerOnly, int count)
{
    // Marks only add up, so each layer widens the selection by one ring of cells. Without the ring
    // step, every touching cell is added to `count` on each layer, cells already selected
    // included.
    for (int layer = firstLayer; layer <= layers; ++layer) {
        markSelectedVertices(mesh);
        if (layer == layers && lastLayerOnly)
            count = selectTouchingCells(mesh, true);
        else
            count += selectTouchingCells(mesh, false);
    }
    return count;
}

int MeshClass::markVerticesInFrustum(const SelectionFrustum &frustum)
{
    // On success the marks stay allocated for selectCellsByMarkedVertices, which uses and clears
    // them. A failed allocation leaves no marks and returns 0.
    vertexMarks.clear();
    if (!vertexMarks.allocate(std::max(CountOfVertices, 0)))
        return 0;
    // The frustum corners are taken with their first and third coordinates swapped.
    double p[8][3];
    for (int n = 0; n < 8; ++n) {
        p[n][0] = frustum.points[n][2];
        p[n][1] = frustum.points[n][1];
        p[n][2] = frustum.points[n][0];
    }
    // Three pairs of facing planes: the sides AB and DC, BC and AD, the near and far face.
    static const int corners[6][3] = {{0, 1, 2}, {6, 7, 4}, {4, 3, 2},
                                      {6, 1, 0}, {0, 6, 2}, {7, 3, 1}};
    PlaneCoefficients planes[6];
    for (int n = 0; n < 6; ++n)
        planeThroughPoints(p[corners[n][0]], p[corners[n][1]], p[corners[n][2]], planes[n]);

    int marked = 0;
    for (int v = 0; v < CountOfVertices; ++v) {
        const double *point = vertices.data() + 3 * v;
        bool outside = false;
        // A product a*b > 0 means the vertex is strictly on the same side of both planes of a
        // pair, that is, beyond one of them. A vertex lying on a plane gives 0 and counts as
        // inside.
        for (int pair = 0; pair < 3 && !outside; ++pair) {
            const double a = planeValue(point, planes[2 * pair]);
            const double b = planeValue(point, planes[2 * pair + 1]);
            outside = a * b > 0;
        }
        vertexMarks[v] = !outside;
        marked += !outside;
    }
    return marked;
}

int MeshClass::selectCellsByMarkedVertices(bool allVertices, bool onlyVisible, bool deselect)
{
    // Needs marks from markVerticesInFrustum; without them nothing changes and 0 is returned.
    if (!vertexMarks)
        return 0;
    // Without accumulateSelection the old selection is replaced. With it, cells meeting the marks
    // are set (or cleared with `deselect`), and all other cells keep their state.
    const bool rebuild = !accumulateSelection;
    if ((rebuild || !cellSelected) && !newSelectionTable(*this)) {
        vertexMarks.clear();
        return 0;
    }
    // The filter applies only when asked for and present. A type with no filter array then gets
    // none of its cells selected.
    const bool useFilter = onlyVisible && cellFilter;
    int count = 0;
    for (int t = FIRST_SELECTABLE_TYPE; t < CELL_TYPE_COUNT; ++t) {
        unsigned char *sel = cellSelected[t].data();
        if (!sel || !cellVertices || !cellVertices[t])
            continue;
        const unsigned char *filter = useFilter ? cellFilter[t].data() : nullptr;
        const int nodes = nodesOf(t);
        const int *ids = cellVertices[t].data();
        for (int c = 0; c < cellCount[t]; ++c) {
            const bool test = cellMeetsMarks(ids + c * nodes, nodes, vertexMarks.data(),
                                             allVertices);
            const bool passes = !useFilter || (filter && filter[c]);
            // The result counts every cell meeting the marks, including cells the filter keeps
            // out.
            count += test;
            if (rebuild)
                sel[c] = test && passes;
            else if (test && passes)
                sel[c] = !deselect;
        }
    }
    // Marks are freed on every path past the first check, so each new frustum selection needs new
    // marks.
    vertexMarks.clear();
    return count;
}

int MeshClass::growSelection(int layers, bool lastLayerOnly)
{
    if (!cellSelected)
        return 0;
    // With layers < 1 no pass runs, the selection is unchanged and the result is 0.
    if (!vertexMarks.allocate(std::max(CountOfVertices, 0)))
        return 0;
    const int count = growLayers(*this, 1, layers, lastLayerOnly, 0);
    vertexMarks.clear();
    return count;
}

int MeshClass::selectAroundVertex(int vertex, int layers, bool lastLayerOnly)
{
    if (!newSelectionTable(*this) || !vertexMarks.allocate(std::max(CountOfVertices, 0)))
        return 0;
    // An out-of-range vertex marks nothing, which leaves the fresh empty selection. Layer 1 is the
    // cells touching the vertex, and growth continues from layer 2.
    if (vertex >= 0 && vertex < CountOfVertices)
        vertexMarks[vertex] = 1;
    int count = selectTouchingCells(*this, false);
    count = growLayers(*this, 2, layers, lastLayerOnly, count);
    vertexMarks.clear();
    return count;
}

int MeshClass::selectAroundCell(int cellType, int cell, int layers, bool lastLayerOnly)
{
    // The old selection is dropped before the seed is checked, so a bad seed leaves an empty table
    // and returns 0.
    if (!newSelectionTable(*this))
        return 0;
    // The seed must be a polygon or volume cell that exists.
    if (cellType < FIRST_SELECTABLE_TYPE || cellType >= CELL_TYPE_COUNT || cell < 0
        || cell >= cellCount[cellType])
        return 0;
    cellSelected[cellType][cell] = 1;
    int count = 1;
    if (layers >= 2) {
        // Without marks only the seed cell stays selected, and 1 is returned.
        if (!vertexMarks.allocate(std::max(CountOfVertices, 0)))
            return count;
        count = growLayers(*this, 2, layers, lastLayerOnly, count);
        vertexMarks.clear();
    }
    return count;
}

void MeshClass::clearSelection()
{
    clearSelectedFaces();
    cellSelected.clear();
}

// Writes the six outer faces of the vertex box lo..hi as selected-face triangles.
static int outlineBox(GridClass &grid, const int lo[3], const int hi[3])
{
    grid.selectedFaceVertices.clear();
    grid.selectedFaceNormals.clear();
    grid.selectedFaceVertexCount = 0;
    for (int a = 0; a < 3; ++a)
        if (lo[a] > hi[a])
            return 0;
    // Each pair of opposite faces needs 2 faces × 2 triangles × 3 corners per cell face, which is
    // 12 corners per unit of area. For lo = (0,0,0) and hi = (1,1,1): 12 × (1+1+1) = 36 corners,
    // which is 12 triangles.
    const size_t di = hi[0] - lo[0], dj = hi[1] - lo[1], dk = hi[2] - lo[2];
    const size_t corners = 12 * (dj * dk + di * dk + di * dj);
    if (!grid.selectedFaceVertices.allocate(3 * corners)
        || !grid.selectedFaceNormals.allocate(3 * corners)) {
        grid.selectedFaceVertices.clear();
        grid.selectedFaceNormals.clear();
        return ERROR_NO_MEMORY;
    }
    float *out = grid.selectedFaceVertices.data();
    float *normals = grid.selectedFaceNormals.data();
    auto triangle = [&](int a, int b, int c) {
        const double *p[3] = {grid.vertices.data() + 3 * a, grid.vertices.data() + 3 * b,
                              grid.vertices.data() + 3 * c};
        float normal[3];
        triangleNormalD(p[0], p[1], p[2], normal);
        for (const double *q : p) {
            for (int n = 0; n < 3; ++n) {
                *out++ = float(q[n]);
                *normals++ = normal[n];
            }
        }
    };
    // Each quad is split along its a–c diagonal, and the three corners of each triangle share one
    // flat normal.
    auto quad = [&](int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    };
    // When lo equals hi on an axis, both faces of that pair coincide and both are written, as the
    // count assumes. The other pairs then write nothing along that axis.
    for (int i : {lo[0], hi[0]})
        for (int j = lo[1]; j < hi[1]; ++j)
            for (int k = lo[2]; k < hi[2]; ++k)
                quad(grid.vertexIndex(i, j, k), grid.vertexIndex(i, j, k + 1),
                     grid.vertexIndex(i, j + 1, k + 1), grid.vertexIndex(i, j + 1, k));
    for (int j : {lo[1], hi[1]})
        for (int i = lo[0]; i < hi[0]; ++i)
            for (int k = lo[2]; k < hi[2]; ++k)
                quad(grid.vertexIndex(i, j, k), grid.vertexIndex(i + 1, j, k),
                     grid.vertexIndex(i + 1, j, k + 1), grid.vertexIndex(i, j, k + 1));
    for (int k : {lo[2], hi[2]})
        for (int i = lo[0]; i < hi[0]; ++i)
            for (int j = lo[1]; j < hi[1]; ++j)
                quad(grid.vertexIndex(i, j, k), grid.vertexIndex(i + 1, j, k),
                     grid.vertexIndex(i + 1, j + 1, k), grid.vertexIndex(i, j + 1, k));
    // The stored count is corners; the returned value is triangles.
    grid.selectedFaceVertexCount = int(corners);
    return int(corners / 3);
}

int GridClass::selectAroundCell(int i, int j, int k, int layers)
{
    const int c[3] = {i, j, k};
    const int n[3] = {I, J, K};
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        // A cell's vertices run from c to c+1, so layers = 1 outlines exactly that cell: cell
        // (2,3,4) gives lo = (2,3,4) and hi = (3,4,5). Each further layer adds one cell on every
        // side, clamped to the vertex range 0..n-1. layers = 0 gives lo > hi and an empty outline.
        lo[a] = std::max(c[a] - layers + 1, 0);
        hi[a] = std::min(c[a] + layers, n[a] - 1);
    }
    return outlineBox(*this, lo, hi);
}

int GridClass::selectAroundVertex(int vertex, int layers)
{
    if (I <= 0 || J <= 0 || vertex < 0 || vertex >= CountOfVertices) {
        // An inverted box clears the outline and returns 0.
        const int empty[3] = {1, 1, 1}, none[3] = {0, 0, 0};
        return outlineBox(*this, empty, none);
    }
    const int layer = I * J;
    // The i index runs fastest: vertex = i + I*j + I*J*k. With I = 4 and J = 3, vertex 17 is (1,
    // 1, 1).
    const int c[3] = {vertex % I, (vertex % layer) / I, vertex / layer};
    const int n[3] = {I, J, K};
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        // The box spans `layers` cells each way from the vertex; layers = 0 gives a single point
        // and no triangles.
        lo[a] = std::max(c[a] - layers, 0);
        hi[a] = std::min(c[a] + layers, n[a] - 1);
    }
    return outlineBox(*this, lo, hi);
}

bool ModelClass::hasCellSelection() const
{
    for (const auto &mesh : meshes) {
        if (mesh->cellSelected)
            return true;
    }
    return false;
}

int ModelClass::pickedMaterial() const
{
    // Needs a triangle pick (mode 2) on a mesh (kind 1). Each picked element names a pair of cell
    // type and cell in pickTable.
    if (pickMode != 2 || pickKind != 1 || pickBlock < 0 || pickBlock >= int(meshes.size()))
        return -1;
    const MeshClass &mesh = *meshes[pickBlock];
    if (pickElement < 0 || size_t(2 * pickElement + 1) >= mesh.pickTable.size())
        return -1;
    const int type = mesh.pickTable[2 * pickElement];
    const int cell = mesh.pickTable[2 * pickElement + 1];
    // Gives 0, not -1, when the pair lies outside the mesh or no material array exists.
    if (!mesh.cellMaterials || type < 0 || type >= CELL_TYPE_COUNT || cell < 0
        || cell >= mesh.cellCount[type] || !mesh.cellMaterials[type])
        return 0;
    return mesh.cellMaterials[type][cell];
}

void ModelClass::selectGridNeighbours(int layers)
{
    if (pickKind != 2 || pickMode != 2 || pickBlock < 0 || pickBlock >= int(grids.size()))
        return;
    GridClass &grid = *grids[pickBlock];
    int i = 0, j = 0, k = 0;
    // The picked triangle is traced back to its cell through the planes the grid's triangles were
    // cut at, which are -1 for outer faces.
    grid.getCellOfTriangle(i, j, k, pickElement, planeI, planeJ, planeK);
    grid.selectAroundCell(i, j, k, layers);
}
