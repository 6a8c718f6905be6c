#include "model/meshclass.h"
#include "model/modelclass.h"
#include "model/sharedfaces.h"
#include "model/utils.h"

#include <algorithm>
#include <climits>

// The last polygon type whose edges count: polygons of 100 corners never become faces.
static constexpr int LAST_EDGE_POLYGON = CELL_MAX_POLYGON - 1;

// Border edges of the polygons (of one material when `material` is given) replace the
// block's; with countOnly they are counted, their distinct vertices go to
// *borderVertexCount and the block is left without border edges.
static int collectBorderEdges(MeshClass &mesh, int *borderVertexCount, bool countOnly,
                              const int *material)
{
    mesh.borderEdges.clear();
    mesh.borderEdgeCount = 0;

    size_t total = 0;
    for (int t = CELL_TRIANGLE; t <= LAST_EDGE_POLYGON; ++t)
        total += size_t(t) * size_t(std::max(mesh.cellCount[t], 0));
    HeapArray<EdgeRecord> edges;
    if (total == 0 || !mesh.cellVertices || !edges.allocate(total)) {
        if (borderVertexCount)
            *borderVertexCount = 0;
        return 0;
    }
    size_t collected = 0;
    for (int t = CELL_TRIANGLE; t <= LAST_EDGE_POLYGON; ++t) {
        if (mesh.cellCount[t] <= 0 || !mesh.cellVertices[t])
            continue;
        const int *ids = mesh.cellVertices[t].data();
        // A mesh without materials has material 0 everywhere.
        const int *materials = mesh.cellMaterials ? mesh.cellMaterials[t].data() : nullptr;
        for (int c = 0; c < mesh.cellCount[t]; ++c) {
            if (material && (materials ? materials[c] : 0) != *material)
                continue;
            const int *corner = ids + size_t(c) * t;
            for (int n = 0; n < t; ++n) {
                const int a = corner[n], b = corner[(n + 1) % t];
                edges[collected++] = a < b ? EdgeRecord{a, b} : EdgeRecord{b, a};
            }
        }
    }
    if (collected == 0) {
        if (borderVertexCount)
            *borderVertexCount = 0;
        return 0;
    }
    // An edge used by two or more polygons is dropped; the others stay in ascending order.
    HeapArray<int> order;
    size_t kept = 0;
    try {
        if (collected > size_t(INT_MAX))
            throw ERROR_NO_MEMORY;
        kept = size_t(mergeSharedFaces<2, 2>(reinterpret_cast<const int *>(edges.data()),
                                             int(collected), mesh.CountOfVertices, false, order));
    } catch (...) {
        if (borderVertexCount)
            *borderVertexCount = 0;
        return 0;
    }
    const auto keptEdge = [&](size_t e) { return edges[order[e]]; };

    if (countOnly) {
        HeapArray<int> ids;
        if (!ids.allocate(2 * kept))
            return int(kept);
        for (size_t e = 0; e < kept; ++e) {
            ids[2 * e] = keptEdge(e).a;
            ids[2 * e + 1] = keptEdge(e).b;
        }
        std::sort(ids.begin(), ids.end());
        int distinct = ids.size() ? 1 : 0;
        for (size_t n = 1; n < ids.size(); ++n)
            distinct += ids[n] != ids[n - 1];
        if (borderVertexCount)
            *borderVertexCount = distinct;
        return int(kept);
    }

    // An allocated array of length 0 tells a search that kept nothing from no search.
    if (!mesh.borderEdges.allocate(2 * kept))
        return 0;
    for (size_t e = 0; e < kept; ++e) {
        mesh.borderEdges[2 * e] = keptEdge(e).a;
        mesh.borderEdges[2 * e + 1] = keptEdge(e).b;
    }
    mesh.borderEdgeCount = int(2 * kept);
    return int(kept);
}

int MeshClass::findBorderEdges(int *borderVertexCount, bool countOnly)
{
    return collectBorderEdges(*this, borderVertexCount, countOnly, nullptr);
}

int MeshClass::findMaterialBorderEdges(int material)
{
    return collectBorderEdges(*this, nullptr, false, &material);
}

void ModelClass::switchBorderEdges()
{
    for (auto &mesh : meshes) {
        if (mesh->borderEdges) {
            mesh->borderEdges.clear();
            mesh->borderEdgeCount = 0;
        } else {
            int vertexCount = 0;
            mesh->findBorderEdges(&vertexCount, false);
        }
    }
}

void ModelClass::findMaterialBorderEdges(int material)
{
    for (auto &mesh : meshes)
        mesh->findMaterialBorderEdges(material);
}
