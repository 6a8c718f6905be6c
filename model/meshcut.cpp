/*
 * Filters mesh cells by a plane or by a function range, writing one pass flag per cell into the
 * mesh's filter table, which is allocated anew on each call. The model-level calls apply the same
 * filter to each mesh, rebuild its view coloured by the model's current function and range
 * (meshViewFunction) and compile its display lists. Colour lines are regenerated before compiling
 * when the model draws them. applyFunctionRange also hands the range to the grids through
 * setCubesIntersection.
 */
#include "model/modelclass.h"

#include <QDebug>

#include <cmath>

namespace {

// Replaces the filter table by one of zeroed bytes, one per cell; null when memory ran out.
bool allocateFilter(MeshClass &mesh)
{
    // Any earlier filter is dropped first. A type with a negative cell count gets an empty array.
    mesh.cellFilter.clear();
    if (!mesh.cellFilter.allocate(CELL_TYPE_COUNT))
        return false;
    for (int t = 0; t < CELL_TYPE_COUNT; ++t)
        if (!mesh.cellFilter[t].allocate(size_t(mesh.cellCount[t] > 0 ? mesh.cellCount[t] : 0))) {
            // A partly built table is cleared too, so a failure leaves the mesh without any filter
            // table.
            mesh.cellFilter.clear();
            return false;
        }
    return true;
}

} // namespace

int MeshClass::setPlaneIntersection(const double point[3], const double normal[3], bool include,
                                    bool invert)
{
    const double length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // Written as !(length > 0) so that a NaN length is rejected along with zero.
    if (!(length > 0))
        return -1;
    float n[3];
    for (int a = 0; a < 3; ++a)
        n[a] = float(normal[a] / length);
    // d places the plane through point: n·x + d is the signed distance of x, positive on the side
    // the normal points to.
    const float d = float(-(n[0] * point[0] + n[1] * point[1] + n[2] * point[2]));
    // unit is the length of the float-rounded normal, close to 1. Dividing by it keeps s a
    // distance after the rounding.
    const float unit = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Returns 1 when the filter cannot be allocated; -1 stays reserved for a zero normal.
    if (!allocateFilter(*this))
        return 1;

    for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
        const int nodes = nodesOf(t);
        for (int c = 0; c < cellCount[t]; ++c) {
            int kept = 0;
            for (int a = 0; a < nodes; ++a) {
                const double *v = vertices.data() + 3 * cellVertices[t][size_t(c) * nodes + a];
                const float s = float((n[0] * v[0] + n[1] * v[1] + n[2] * v[2] + d) / unit);
                // A vertex exactly on the plane (s == 0) counts as kept on either side.
                if (invert ? s <= 0 : s >= 0)
                    ++kept;
            }
            // Example: a tetrahedron with 2 of its 4 vertices on the kept side passes with
            // include. It fails without include, which asks for all 4.
            cellFilter[t][c] = include ? kept > 0 : kept == nodes;
        }
    }
    return 0;
}

void MeshClass::set_func_intersect(float upper, float lower, int function, int location)
{
    qDebug() << "set_func_intersect";
    if (!allocateFilter(*this))
        return;
    // Location 2 filters by cell functions, stored cell-major with countOfCF values per cell. Any
    // other location filters by vertex functions.
    const bool byCell = location == 2;
    const bool present = function >= 0
        && (byCell ? function < countOfCF && cellFuncs : function < CountOfFunctions && vertFuncs);
    // When the function index is out of range or its values are absent, no cell is visited and the
    // new table stays as allocated.
    for (int t = 0; present && t < CELL_TYPE_COUNT; ++t) {
        const int nodes = nodesOf(t);
        for (int c = 0; c < cellCount[t]; ++c) {
            bool in = true;
            if (byCell) {
                const double v = cellFuncs[t][size_t(c) * countOfCF + function];
                in = lower <= v && v <= upper;
            } else {
                // A cell passes only when each of its vertex values lies in range, and the loop
                // stops at the first one outside it. With lower above upper, no cell passes.
                for (int a = 0; a < nodes && in; ++a) {
                    const double v = vertFuncs[function][cellVertices[t][size_t(c) * nodes + a]];
                    in = lower <= v && v <= upper;
                }
            }
            cellFilter[t][c] = in;
        }
    }
    qDebug() << "set_func_intersect end";
}

// The function, range and kind by which a mesh's faces are coloured after a filter: the
// current function's model-wide range, or function 0 over 0..0 when the model has none.
void ModelClass::meshViewFunction(int &function, float &fmin, float &fmax, int &kind) const
{
    const HeapArray<float> &lo = functionLocation == 2 ? cellFuncMin : vertFuncMin;
    const HeapArray<float> &hi = functionLocation == 2 ? cellFuncMax : vertFuncMax;
    if (currentFunction >= 0 && size_t(currentFunction) < lo.size()
        && size_t(currentFunction) < hi.size()) {
        function = currentFunction;
        fmin = lo[currentFunction];
        fmax = hi[currentFunction];
        kind = functionLocation;
    } else {
        function = 0;
        fmin = fmax = 0;
        kind = 0;
    }
}

void ModelClass::rebuildMeshView(MeshClass &mesh)
{
    int function, kind;
    float fmin, fmax;
    meshViewFunction(function, fmin, fmax, kind);
    // An empty list is passed as the materials, and shade_type as the smooth flag.
    mesh.buildView(QList<int>(), function, fmin, fmax, shade_type, kind);
}

int ModelClass::setPlaneIntersection(const double point[3], const double normal[3], bool include,
                                     bool invert)
{
    // A zero normal is rejected before any mesh is touched, so the existing filters stay in place.
    if (!(normal[0] != 0 || normal[1] != 0 || normal[2] != 0))
        return -1;
    int code = 0;
    for (auto &mesh : meshes) {
        // A mesh whose filter fails does not stop the others. Each mesh is still rebuilt and
        // compiled, and the model then returns 1.
        if (mesh->setPlaneIntersection(point, normal, include, invert) != 0)
            code = 1;
        rebuildMeshView(*mesh);
        mesh->compileLists(currentFunction, mesh->viewPoints.data(), mesh->viewPointCount,
                           func_isolines);
    }
    return code;
}

void ModelClass::compileFilteredMeshes(const ColorMapClass *colorMap)
{
    // Colour lines are regenerated only when meshes exist, colour lines are on and a colour map is
    // given.
    if (!meshes.empty() && colorLines && colorMap)
        generateLines(*colorMap);
    for (auto &mesh : meshes)
        mesh->compileLists(currentFunction, mesh->viewPoints.data(), mesh->viewPointCount,
                           func_isolines);
}

void ModelClass::clearFunctionRange(const ColorMapClass *colorMap)
{
    for (auto &mesh : meshes) {
        // Emptying the table removes the range filter before the view is rebuilt.
        mesh->cellFilter.clear();
        rebuildMeshView(*mesh);
    }
    compileFilteredMeshes(colorMap);
}

int ModelClass::applyFunctionRange(float upper, float lower, int function, ModelClass **result,
                                   ModelClass *source, int listCounter,
                                   const ColorMapClass *colorMap)
{
    for (auto &mesh : meshes) {
        mesh->set_func_intersect(upper, lower, function, functionLocation);
        rebuildMeshView(*mesh);
    }
    compileFilteredMeshes(colorMap);
    // result points to this model only when it has meshes.
    if (!meshes.empty())
        *result = this;
    if (grids.empty())
        return 0;
    // The grids get the range as {lower, upper, 0}, passed as both bounds, and their result is
    // what this call returns.
    const double bounds[3] = {lower, upper, 0};
    return setCubesIntersection(true, bounds, bounds, result, source, listCounter, false, false);
}
