/*
 * Builds derived models and rewrites a model's meshes in place. Extraction copies flagged cells
 * into a new mesh, numbering the vertices anew and adding a vertex function and a cell function
 * that hold the former indices. Cloning and extraction start from derivedModel, which copies
 * settings and a list base, and each added mesh or grid takes the next five list ids. Material
 * changes pick cells by mode and selection, then rebuild all render data. Converting six triangle
 * cell functions into two vertex functions builds every mesh's new arrays before touching any of
 * them, so a failure leaves the model as it was.
 */
#include "model/gridclass.h"
#include "model/meshclass.h"
#include "model/modelclass.h"

#include <algorithm>
#include <memory>
#include <vector>

// Gives a mesh without materials a zeroed material table; false when memory ran out.
static bool addZeroMaterials(MeshClass &mesh)
{
    if (!mesh.cellMaterials.allocate(CELL_TYPE_COUNT))
        return false;
    for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
        // On a failed allocation the whole table is cleared, so the mesh has no materials rather
        // than a partial table.
        if (mesh.cellCount[t] > 0 && !mesh.cellMaterials[t].allocate(mesh.cellCount[t])) {
            mesh.cellMaterials.clear();
            return false;
        }
    }
    return true;
}

// Works in two passes over the flagged cells: the first marks the vertices they use, the second
// writes their renumbered corners. Any failed allocation returns nullptr, and the unique_ptr frees
// the half-built mesh.
MeshClass *MeshClass::extract(const HeapTable<unsigned char> &flags) const
{
    std::unique_ptr<MeshClass> mesh(new MeshClass);
    copySettingsTo(mesh.get());
    // Null skips the type in both passes: it has no flags, too few flags for its cells, no cells
    // or no vertex list, so the new mesh keeps no cells of that type.
    auto flagsOf = [&](int t) -> const unsigned char * {
        if (!flags || size_t(t) >= flags.size() || cellCount[t] <= 0 || !cellVertices
            || !cellVertices[t] || flags[t].size() < size_t(cellCount[t]))
            return nullptr;
        return flags[t].data();
    };

    // The vertices of flagged cells keep their order and are numbered anew.
    const int oldCount = std::max(CountOfVertices, 0);
    HeapArray<int> newId;
    if (!newId.allocate(oldCount) || !mesh->cellVertices.allocate(CELL_TYPE_COUNT)
        || !mesh->cellFuncs.allocate(CELL_TYPE_COUNT)
        || (cellMaterials && !mesh->cellMaterials.allocate(CELL_TYPE_COUNT)))
        return nullptr;
    // -1 means unused and the first pass writes 0 for each used vertex. The loop below turns those
    // into consecutive ids in old order, e.g. old vertices 1 and 3 used out of 0..4 give newId
    // {-1, 0, -1, 1, -1}.
    std::fill(newId.begin(), newId.end(), -1);
    for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
        const unsigned char *flag = flagsOf(t);
        if (!flag)
            continue;
        const int nodes = nodesOf(t);
        for (int c = 0; c < cellCount[t]; ++c) {
            if (!flag[c])
                continue;
            // This count sizes the per-type arrays in the second pass.
            ++mesh->cellCount[t];
            for (int n = 0; n < nodes; ++n)
                newId[cellVertices[t][size_t(c) * nodes + n]] = 0;
        }
    }
    int kept = 0;
    for (int v = 0; v < oldCount; ++v)
        if (newId[v] == 0)
            newId[v] = kept++;
    // oldId inverts newId (oldId[1] = 3 in the example above), so that per-vertex data is gathered
    // by new index.
    HeapArray<int> oldId;
    if (!oldId.allocate(kept) || !mesh->vertices.allocate(3 * size_t(kept)))
        return nullptr;
    for (int v = 0; v < oldCount; ++v) {
        if (newId[v] < 0)
            continue;
        oldId[newId[v]] = v;
        std::copy_n(vertices.data() + 3 * size_t(v), 3, mesh->vertices.data() + 3 * size_t(newId[v]));
    }
    mesh->CountOfVertices = kept;

    // Vertex functions, with one more holding the former index.
    mesh->CountOfFunctions = CountOfFunctions + 1;
    mesh->countOfCF = countOfCF + 1;
    if (!mesh->vertFuncs.allocate(mesh->CountOfFunctions)
        || !mesh->vertFuncFlags.allocate(mesh->CountOfFunctions))
        return nullptr;
    for (int f = 0; f < mesh->CountOfFunctions; ++f) {
        if (!mesh->vertFuncs[f].allocate(kept))
            return nullptr;
        const bool old = f < CountOfFunctions;
        for (int n = 0; n < kept; ++n)
            mesh->vertFuncs[f][n] = old ? vertFuncs[f][oldId[n]] : double(oldId[n]);
        // Flags are copied only where the source has one.
        if (old && size_t(f) < vertFuncFlags.size())
            mesh->vertFuncFlags[f] = vertFuncFlags[f];
    }
    if (vertexExtras && vertexExtraCount > 0) {
        const size_t extra = vertexExtraCount;
        mesh->vertexExtraCount = vertexExtraCount;
        if (!mesh->vertexExtras.allocate(extra * kept))
            return nullptr;
        for (int n = 0; n < kept; ++n)
            std::copy_n(vertexExtras.data() + extra * oldId[n], extra,
                        mesh->vertexExtras.data() + extra * n);
    }

    // Cells: renumbered ids, their materials, their cell functions and former index.
    const int cf = countOfCF, newCf = mesh->countOfCF;
    for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
        const unsigned char *flag = flagsOf(t);
        const int count = mesh->cellCount[t];
        if (!flag || count == 0)
            continue;
        const int nodes = nodesOf(t);
        const bool withMaterials = cellMaterials && cellMaterials[t];
        const bool withFuncs = cf > 0 && cellFuncs && cellFuncs[t];
        if (!mesh->cellVertices[t].allocate(size_t(count) * nodes)
            || !mesh->cellFuncs[t].allocate(size_t(count) * newCf)
            || (cellMaterials && !mesh->cellMaterials[t].allocate(count)))
            return nullptr;
        int out = 0;
        // The cells are visited in the same order as in the first pass, so out ends equal to
        // count.
        for (int c = 0; c < cellCount[t]; ++c) {
            if (!flag[c])
                continue;
            for (int n = 0; n < nodes; ++n)
                mesh->cellVertices[t][size_t(out) * nodes + n] =
                    newId[cellVertices[t][size_t(c) * nodes + n]];
            if (withMaterials)
                mesh->cellMaterials[t][out] = cellMaterials[t][c];
            double *values = mesh->cellFuncs[t].data() + size_t(out) * newCf;
            // Without source cell functions for the type, only the former index is written into
            // the row.
            if (withFuncs)
                std::copy_n(cellFuncs[t].data() + size_t(c) * cf, cf, values);
            values[cf] = c;
            ++out;
        }
    }
    return mesh.release();
}

// A new, empty model carrying this model's settings and list base, owned by the caller.
ModelClass *ModelClass::derivedModel(int base) const
{
    ModelClass *out = new ModelClass;
    copySettingsTo(out);
    out->setListBase(base);
    return out;
}

// Copies the material presence and the shown zone and material lists.
void ModelClass::copyListsTo(ModelClass *out) const
{
    out->materialsPresent = materialsPresent;
    out->shownZones = shownZones;
    out->shownMaterials = shownMaterials;
    // The new model owns the copy of the transform it was given, so it never shares one.
    out->transformShared = false;
}

// Makes out a sibling under this model's parent; without a parent it is attached to no tree.
void ModelClass::placeBeside(ModelClass *out)
{
    copyListsTo(out);
    out->parent = parent;
    if (parent)
        parent->children.append(out);
}

// Applies op to each mesh and keeps only non-null results, then clones every grid. Meshes take
// list bases five apart, and grids follow them: with base 100 and two meshes made, the meshes get
// 100 and 105 and the grids start at 110.
ModelClass *ModelClass::deriveFromMeshes(int base, MeshClass *(MeshClass::*op)() const,
                                         bool prepare)
{
    ModelClass *out = derivedModel(base);
    for (auto &mesh : meshes) {
        if (MeshClass *made = (mesh.get()->*op)()) {
            made->listBase = base + 5 * int(out->meshes.size());
            out->meshes.emplace_back(made);
        }
    }
    const int gridBase = base + 5 * int(out->meshes.size());
    for (auto &grid : grids) {
        GridClass *copy = grid->clone();
        copy->listBase = gridBase + 5 * int(out->grids.size());
        out->grids.emplace_back(copy);
    }
    placeBeside(out);
    // Without prepare, the caller has to prepare the data and build the display lists.
    if (prepare) {
        out->prepareData();
        out->buildDisplayLists();
    }
    return out;
}

ModelClass *ModelClass::clone(int base)
{
    return deriveFromMeshes(base, &MeshClass::clone, false);
}

// Copies the visible cells (cellFilter) or the selected ones (cellSelected) of each mesh. A mesh
// is skipped only when extract returns null, and grids are not carried over.
ModelClass *ModelClass::extractCells(int base, bool fromVisible)
{
    ModelClass *out = derivedModel(base);
    for (auto &mesh : meshes) {
        MeshClass *part = mesh->extract(fromVisible ? mesh->cellFilter : mesh->cellSelected);
        if (!part)
            continue;
        part->listBase = base + 5 * int(out->meshes.size());
        out->meshes.emplace_back(part);
    }
    // The names label the former-index functions that extract adds at the end.
    out->vertexFunctionNames.append(QStringLiteral("OldVrtIndx"));
    out->cellFunctionNames.append(QStringLiteral("OldCllIndx"));
    out->functionLocation = functionLocation;
    copyListsTo(out);
    // The view puts the new model into the tree.
    out->parent = this;
    return out;
}

// Mode 1 renumbers every cell with oldMaterial, mode 2 only the selected ones with oldMaterial,
// and mode 3 gives every selected cell newMaterial. Any mode still re-prepares the data, marks the
// colours, clears the planes and rebuilds the lists.
void ModelClass::changeMaterial(int mode, int oldMaterial, int newMaterial)
{
    const bool onSelection = mode == 2 || mode == 3;
    for (auto &mesh : meshes) {
        // A selected mesh without materials first gets a table; if that fails the mesh stays
        // without one and the next check skips it.
        if (onSelection && !mesh->cellMaterials && mesh->cellSelected)
            addZeroMaterials(*mesh);
        if (!mesh->cellMaterials)
            continue;
        for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
            HeapArray<int> &materials = mesh->cellMaterials[t];
            const HeapArray<unsigned char> *selected =
                mesh->cellSelected ? &mesh->cellSelected[t] : nullptr;
            // Bounded by both the cell count and the material array length; a negative count
            // counts as zero.
            const int count = std::min<size_t>(std::max(mesh->cellCount[t], 0), materials.size());
            for (int c = 0; c < count; ++c) {
                // A cell with no selection entry counts as unselected.
                const bool isSelected = selected && size_t(c) < selected->size() && (*selected)[c];
                const bool change = mode == 1 ? materials[c] == oldMaterial
                                  : mode == 2 ? isSelected && materials[c] == oldMaterial
                                  : mode == 3 && isSelected;
                if (change)
                    materials[c] = newMaterial;
            }
        }
    }
    prepareData();
    rebuildColors = true;
    clearPlanes();
    buildDisplayLists();
}

void ModelClass::renumberMaterial(int oldMaterial, int newMaterial)
{
    changeMaterial(1, oldMaterial, newMaterial);
}

void ModelClass::renumberSelectedMaterial(int oldMaterial, int newMaterial)
{
    changeMaterial(2, oldMaterial, newMaterial);
}

void ModelClass::setSelectedMaterial(int newMaterial)
{
    // Mode 3 never reads oldMaterial.
    changeMaterial(3, 0, newMaterial);
}

namespace {

// The arrays of one mesh after the conversion, built before any mesh is changed.
struct CornerData {
    HeapArray<double> vertices;
    HeapTable<double> vertFuncs;
    HeapArray<unsigned char> flags;
    HeapTable<double> cellFuncs;
    HeapArray<float> extras;
};

// True for a mesh of triangles only that carry at least six cell functions.
bool holdsSixFuncTriangles(const MeshClass &mesh)
{
    for (int t = 0; t < CELL_TYPE_COUNT; ++t)
        if (t != CELL_TRIANGLE && mesh.cellCount[t] > 0)
            return false;
    if (mesh.countOfCF < 6)
        return false;
    // A mesh with no triangles but six or more cell functions also passes.
    return mesh.cellCount[CELL_TRIANGLE] <= 0
        || (mesh.cellVertices && mesh.cellVertices[CELL_TRIANGLE] && mesh.cellFuncs
            && mesh.cellFuncs[CELL_TRIANGLE]);
}

// Every triangle corner becomes a vertex of its own carrying the corner's two values.
bool buildCornerData(const MeshClass &mesh, CornerData &out)
{
    // Each of the 3 × triangles corners becomes a new vertex with its old vertex's coordinates,
    // functions and extras. Two new functions at funcs and funcs + 1 take the triangle's cell
    // values 2q and 2q + 1, e.g. corner q = 1 gets values 2 and 3 of its triangle.
    const int triangles = std::max(mesh.cellCount[CELL_TRIANGLE], 0);
    const size_t n = 3 * size_t(triangles);
    const int funcs = mesh.CountOfFunctions;
    const int cf = mesh.countOfCF;
    if (!out.vertices.allocate(3 * n) || !out.vertFuncs.allocate(funcs + 2)
        || !out.flags.allocate(funcs + 2))
        return false;
    for (int f = 0; f < funcs + 2; ++f)
        if (!out.vertFuncs[f].allocate(n))
            return false;
    // The flags of the two new functions stay as allocated.
    for (int f = 0; f < funcs && size_t(f) < mesh.vertFuncFlags.size(); ++f)
        out.flags[f] = mesh.vertFuncFlags[f];
    const size_t extra = std::max(mesh.vertexExtraCount, 0);
    const bool withExtras = mesh.vertexExtras && extra > 0;
    if (withExtras && !out.extras.allocate(extra * n))
        return false;
    for (size_t corner = 0; corner < n; ++corner) {
        const int old = mesh.cellVertices[CELL_TRIANGLE][corner];
        const size_t c = corner / 3, q = corner % 3;
        std::copy_n(mesh.vertices.data() + 3 * size_t(old), 3, out.vertices.data() + 3 * corner);
        for (int f = 0; f < funcs; ++f)
            out.vertFuncs[f][corner] = mesh.vertFuncs[f][old];
        const double *values = mesh.cellFuncs[CELL_TRIANGLE].data() + c * cf;
        out.vertFuncs[funcs][corner] = values[2 * q];
        out.vertFuncs[funcs + 1][corner] = values[2 * q + 1];
        if (withExtras)
            std::copy_n(mesh.vertexExtras.data() + extra * old, extra, out.extras.data() + extra * corner);
    }
    // Cell functions from the seventh on stay cell functions.
    const int rest = cf - 6;
    // With exactly six cell functions no cell table is built, and the mesh is later left with an
    // empty one.
    if (rest > 0) {
        if (!out.cellFuncs.allocate(CELL_TYPE_COUNT)
            || !out.cellFuncs[CELL_TRIANGLE].allocate(size_t(triangles) * rest))
            return false;
        for (int c = 0; c < triangles; ++c)
            std::copy_n(mesh.cellFuncs[CELL_TRIANGLE].data() + size_t(c) * cf + 6, rest,
                        out.cellFuncs[CELL_TRIANGLE].data() + size_t(c) * rest);
    }
    return true;
}

} // namespace

// Returns with nothing changed if any mesh fails the check or any buffer cannot be allocated. Only
// then are the meshes rewritten.
void ModelClass::convert6CellFuncsTo2VertFuncs()
{
    if (meshes.empty())
        return;
    for (auto &mesh : meshes)
        if (!holdsSixFuncTriangles(*mesh))
            return;
    std::vector<CornerData> converted(meshes.size());
    for (size_t m = 0; m < meshes.size(); ++m)
        if (!buildCornerData(*meshes[m], converted[m]))
            return;

    for (size_t m = 0; m < meshes.size(); ++m) {
        MeshClass &mesh = *meshes[m];
        CornerData &data = converted[m];
        const int corners = 3 * std::max(mesh.cellCount[CELL_TRIANGLE], 0);
        // Shared vertices are split, so corner n of the triangle list is simply vertex n.
        for (int corner = 0; corner < corners; ++corner)
            mesh.cellVertices[CELL_TRIANGLE][corner] = corner;
        mesh.vertices = std::move(data.vertices);
        mesh.CountOfVertices = corners;
        mesh.vertFuncs = std::move(data.vertFuncs);
        mesh.vertFuncFlags = std::move(data.flags);
        mesh.CountOfFunctions += 2;
        mesh.cellFuncs = std::move(data.cellFuncs);
        mesh.countOfCF -= 6;
        if (mesh.countOfCF == 0) {
            mesh.cellFuncMin.clear();
            mesh.cellFuncMax.clear();
        }
        if (mesh.vertexExtras)
            mesh.vertexExtras = std::move(data.extras);
        // Border edges and marks named the old vertices.
        mesh.borderEdges.clear();
        mesh.borderEdgeCount = 0;
        mesh.vertexMarks.clear();
    }
    // The two added vertex functions are named, the first six cell names are dropped, and the view
    // switches to vertex functions at function 0.
    vertexFunctionNames << QStringLiteral("CellFunc0") << QStringLiteral("CellFunc1");
    cellFunctionNames = cellFunctionNames.mid(6);
    functionLocation = 1;
    currentFunction = 0;
}
