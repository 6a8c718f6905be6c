#include "model/gridclass.h"
#include "model/meshclass.h"
#include "model/modelclass.h"
#include "model/utils.h"
#include "model/volumefaces.h"

#include <QDebug>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Face records: the corner ids, the material (always 0 here), the cell type and the cell.
struct TriangleRecord {
    int v[6];
};
struct QuadRecord {
    int v[7];
};

// A new mesh with the block settings and a copy of the vertices of `source`, but without
// functions, extra values, materials or cells; null when memory ran out.
std::unique_ptr<MeshClass> bareCopy(const MeshClass &source)
{
    std::unique_ptr<MeshClass> mesh(new MeshClass);
    source.copySettingsTo(mesh.get());
    mesh->CountOfFunctions = 0;
    mesh->countOfCF = 0;
    mesh->vertFuncMin.clear();
    mesh->vertFuncMax.clear();
    mesh->cellFuncMin.clear();
    mesh->cellFuncMax.clear();
    mesh->CountOfVertices = source.CountOfVertices;
    if (!mesh->vertices.copyFrom(source.vertices) || !mesh->cellVertices.allocate(CELL_TYPE_COUNT))
        return nullptr;
    return mesh;
}

} // namespace

MeshClass *MeshClass::createSurface() const
{
    size_t triangleTotal = 0, quadTotal = 0;
    for (const VolumeShape &faces : volumeShapes) {
        triangleTotal += size_t(faces.triangleCount) * std::max(cellCount[faces.type], 0);
        quadTotal += size_t(faces.quadCount) * std::max(cellCount[faces.type], 0);
    }
    // Degenerate quadrilaterals may turn into triangles.
    HeapArray<TriangleRecord> triangles;
    HeapArray<QuadRecord> quads;
    if (!triangles.allocate(triangleTotal + quadTotal) || !quads.allocate(quadTotal))
        return nullptr;
    size_t triangleCount = 0, quadCount = 0;
    for (const VolumeShape &faces : volumeShapes) {
        const int t = faces.type;
        if (cellCount[t] <= 0 || !cellVertices || !cellVertices[t])
            continue;
        const int nodes = nodesOf(t);
        for (int c = 0; c < cellCount[t]; ++c) {
            const int *h = cellVertices[t].data() + size_t(c) * nodes;
            for (int f = 0; f < faces.triangleCount; ++f) {
                const int *p = faces.triangles[f];
                triangles[triangleCount++] = {{h[p[0]], h[p[1]], h[p[2]], 0, t, c}};
            }
            for (int f = 0; f < faces.quadCount; ++f) {
                const int *p = faces.quads[f];
                quads[quadCount++] = {{h[p[0]], h[p[1]], h[p[2]], h[p[3]], 0, t, c}};
            }
        }
    }

    // Drop degenerate triangles.
    size_t keptTriangles = 0;
    for (size_t r = 0; r < triangleCount; ++r) {
        const int *v = triangles[r].v;
        if (v[0] != v[1] && v[1] != v[2] && v[2] != v[0])
            triangles[keptTriangles++] = triangles[r];
    }
    triangleCount = keptTriangles;
    // A quadrilateral with one pair of equal neighbours becomes a triangle; one with equal
    // opposite corners or more than one equality is dropped.
    size_t keptQuads = 0;
    for (size_t r = 0; r < quadCount; ++r) {
        const int *v = quads[r].v;
        int equalPairs = 0;
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                equalPairs += v[a] == v[b];
        if (equalPairs == 0) {
            quads[keptQuads++] = quads[r];
            continue;
        }
        if (equalPairs != 1 || v[0] == v[2] || v[1] == v[3])
            continue;
        // The corner that repeats its predecessor (or c3 when c3 = c0) is left out.
        const int skip = v[0] == v[1] ? 1 : v[1] == v[2] ? 2 : v[2] == v[3] ? 3 : 0;
        TriangleRecord tri = {{0, 0, 0, 0, v[5], v[6]}};
        for (int n = 0, out = 0; n < 4; ++n)
            if (n != skip)
                tri.v[out++] = v[n];
        triangles[triangleCount++] = tri;
    }
    quadCount = keptQuads;

    std::qsort(triangles.data(), triangleCount, sizeof(TriangleRecord), compareTriangleFaces);
    std::qsort(quads.data(), quadCount, sizeof(QuadRecord), compareQuadFaces);
    triangleCount = keepSingletons(triangles.data(), triangleCount, compareTriangleVertices);
    quadCount = keepSingletons(quads.data(), quadCount, compareQuadVertices);

    std::unique_ptr<MeshClass> mesh = bareCopy(*this);
    if (!mesh)
        return nullptr;
    // Boundary faces first, then the mesh's own polygons of the same size.
    for (int n = CELL_TRIANGLE; n < CELL_MAX_POLYGON; ++n) {
        const size_t faces = n == 3 ? triangleCount : n == 4 ? quadCount : 0;
        const size_t own = cellVertices && cellVertices[n] ? std::max(cellCount[n], 0) : 0;
        if (faces + own == 0)
            continue;
        HeapArray<int> &ids = mesh->cellVertices[n];
        if (!ids.allocate((faces + own) * n))
            return nullptr;
        for (size_t f = 0; f < faces; ++f)
            std::copy_n(n == 3 ? triangles[f].v : quads[f].v, n, ids.data() + f * n);
        if (own)
            std::copy_n(cellVertices[n].data(), own * n, ids.data() + faces * n);
        mesh->cellCount[n] = int(faces + own);
    }
    mesh->prepareData();
    return mesh.release();
}

MeshClass *MeshClass::makeTopologyMergeVertices() const
{
    std::unique_ptr<MeshClass> mesh = bareCopy(*this);
    if (!mesh)
        return nullptr;
    if (cellVertices) {
        for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
            mesh->cellCount[t] = cellCount[t];
            if (!mesh->cellVertices[t].copyFrom(cellVertices[t]))
                return nullptr;
        }
    }

    const int hexCount = cellVertices && cellVertices[CELL_HEXAHEDRON]
                           ? cellCount[CELL_HEXAHEDRON] : 0;
    qDebug() << hexCount;
    const int *hexes = hexCount > 0 ? cellVertices[CELL_HEXAHEDRON].data() : nullptr;
    HeapArray<int> merged;   // four ids per collapsed hexahedron
    HeapArray<int> kept;     // eight ids per remaining hexahedron
    if (!merged.allocate(4 * size_t(hexCount)) || !kept.allocate(8 * size_t(hexCount)))
        return nullptr;
    int mergedCount = 0, keptCount = 0;
    for (int c = 0; c < hexCount; ++c) {
        const int *h = hexes + 8 * size_t(c);
        const bool patternA = h[0] == h[1] && h[1] == h[2] && h[2] == h[3] && h[6] == h[7];
        const bool patternB = h[2] == h[3] && h[4] == h[5] && h[5] == h[6] && h[6] == h[7];
        int *tet = merged.data() + 4 * size_t(mergedCount);
        if (patternB) {
            tet[0] = h[0], tet[1] = h[1], tet[2] = h[2], tet[3] = h[4];
            ++mergedCount;
        } else if (patternA) {
            tet[0] = h[0], tet[1] = h[4], tet[2] = h[5], tet[3] = h[6];
            ++mergedCount;
        } else {
            QStringList ids;
            for (int n = 0; n < 8; ++n)
                ids << QString::number(h[n]);
            qDebug().noquote() << ids.join(QLatin1Char(' '));
            std::copy_n(h, 8, kept.data() + 8 * size_t(keptCount++));
        }
    }
    qDebug() << mergedCount << hexCount;

    if (mergedCount > 0) {
        const int tetCount = std::max(cellCount[CELL_TETRAHEDRON], 0);
        HeapArray<int> &tets = mesh->cellVertices[CELL_TETRAHEDRON];
        if (!tets.resize(4 * size_t(tetCount + mergedCount)))
            return nullptr;
        std::copy_n(merged.data(), 4 * size_t(mergedCount), tets.data() + 4 * size_t(tetCount));
        mesh->cellCount[CELL_TETRAHEDRON] = tetCount + mergedCount;
        HeapArray<int> &hexOut = mesh->cellVertices[CELL_HEXAHEDRON];
        if (keptCount > 0) {
            if (!hexOut.assign(kept.data(), 8 * size_t(keptCount)))
                return nullptr;
        } else {
            hexOut.clear();
        }
        mesh->cellCount[CELL_HEXAHEDRON] = keptCount;
    }
    mesh->prepareData();
    return mesh.release();
}

ModelClass *ModelClass::createSurface(int listBase)
{
    qDebug() << "ModelClass::createSurface";
    return deriveFromMeshes(listBase, &MeshClass::createSurface, true);
}

ModelClass *ModelClass::makeTopologyMergeVertices(int listBase)
{
    qDebug() << "ModelClass::makeTopologyMergeVertices";
    return deriveFromMeshes(listBase, &MeshClass::makeTopologyMergeVertices, true);
}

// Merges the vertices of one mesh whose keys agree; cells, vertex functions, extra values
// and border edges follow the new numbering. A mesh whose arrays cannot be allocated is
// left as it was.
static void spliceMesh(MeshClass &mesh, int digits)
{
    const int count = mesh.CountOfVertices;
    HeapArray<int> newId, firstOld;
    if (count <= 0 || !newId.allocate(count) || !firstOld.allocate(count))
        return;
    QHash<QString, int> ids;
    ids.reserve(count);
    int merged = 0;
    for (int v = 0; v < count; ++v) {
        const double *p = mesh.vertices.data() + 3 * size_t(v);
        const QString key = QString::number(p[0], 'e', digits)
                          + QString::number(p[1], 'e', digits)
                          + QString::number(p[2], 'e', digits);
        auto it = ids.constFind(key);
        if (it != ids.constEnd()) {
            newId[v] = it.value();
        } else {
            ids.insert(key, merged);
            firstOld[merged] = v;
            newId[v] = merged++;
        }
    }
    if (merged == count)
        return;

    // Every new array is built before the mesh is changed.
    HeapArray<double> vertices;
    HeapTable<double> funcs;
    HeapArray<float> extras;
    if (!vertices.allocate(3 * size_t(merged)))
        return;
    for (int n = 0; n < merged; ++n)
        std::copy_n(mesh.vertices.data() + 3 * size_t(firstOld[n]), 3, vertices.data() + 3 * size_t(n));
    if (mesh.vertFuncs) {
        if (!funcs.allocate(mesh.vertFuncs.size()))
            return;
        for (size_t f = 0; f < funcs.size(); ++f) {
            const HeapArray<double> &old = mesh.vertFuncs[f];
            if (old.size() < size_t(count))
                continue;
            if (!funcs[f].allocate(merged))
                return;
            for (int n = 0; n < merged; ++n)
                funcs[f][n] = old[firstOld[n]];
        }
    }
    const size_t extraCount = std::max(mesh.vertexExtraCount, 0);
    const bool remapExtras = mesh.vertexExtras && mesh.vertexExtras.size() >= extraCount * count;
    if (remapExtras) {
        if (!extras.allocate(extraCount * merged))
            return;
        for (int n = 0; n < merged; ++n)
            std::copy_n(mesh.vertexExtras.data() + extraCount * firstOld[n], extraCount,
                        extras.data() + extraCount * n);
    }

    auto renumber = [&](int &id) {
        if (id >= 0 && id < count)
            id = newId[id];
    };
    if (mesh.cellVertices)
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            for (int &id : mesh.cellVertices[t])
                renumber(id);
    for (int &id : mesh.borderEdges)
        renumber(id);
    mesh.vertices = std::move(vertices);
    if (mesh.vertFuncs)
        for (size_t f = 0; f < funcs.size(); ++f)
            if (funcs[f])
                mesh.vertFuncs[f] = std::move(funcs[f]);
    if (remapExtras)
        mesh.vertexExtras = std::move(extras);
    mesh.vertexMarks.clear();
    mesh.CountOfVertices = merged;
}

void ModelClass::splice(double tolerance)
{
    // Multiplying a tolerance of 0 or less by 10 never reaches 1.
    if (!(tolerance > 0))
        return;
    int digits = 0;
    for (double t = tolerance; t < 1; t *= 10)
        ++digits;
    if (!meshes.empty())
        qDebug() << "before splice: Mesh_one->CountOfVertices =" << meshes[0]->CountOfVertices;
    for (auto &mesh : meshes)
        spliceMesh(*mesh, digits);
    if (!meshes.empty())
        qDebug() << "after splice: Mesh_one->CountOfVertices =" << meshes[0]->CountOfVertices;
}
