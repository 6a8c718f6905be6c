// Picking by OpenGL selection: the vertex or drawn triangle of a model under the mouse, and
// the status-line description of a picked cell.

#include "model/modelclass.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace {

// Size of the selection buffer; a click whose hits do not fit counts as no hit.
constexpr int SELECT_BUFFER_SIZE = 65025;
// Side of the pick region in pixels: points are caught near the cursor, faces under it.
constexpr double POINT_REGION = 15;
constexpr double ELEMENT_REGION = 1;

// The candidates of a block for a pick mode: its view points, or its drawn triangles.
// Arrays shorter than their counts give no candidates.
int candidateCount(const BasicClass &b, int mode)
{
    if (mode == 1) {
        const size_t n = size_t(std::max(b.viewPointCount, 0));
        return b.viewPoints.size() >= 3 * n && b.viewPointIds.size() >= n ? int(n) : 0;
    }
    const size_t n = size_t(std::max(b.triangleVertexCount, 0)) / 3;
    return b.triangleVertices.size() >= 9 * n ? int(n) : 0;
}

// Draws the block's candidates, each under its own name, counting the names on from *name.
void drawCandidates(const BasicClass &b, int mode, GLuint *name)
{
    const int count = candidateCount(b, mode);
    if (mode == 1) {
        const double *p = b.viewPoints.data();
        for (int n = 0; n < count; ++n, p += 3) {
            glLoadName((*name)++);
            glBegin(GL_POINTS);
            glVertex3f(float(p[0]), float(p[1]), float(p[2]));
            glEnd();
        }
        return;
    }
    const float *t = b.triangleVertices.data();
    for (int n = 0; n < count; ++n, t += 9) {
        glLoadName((*name)++);
        glBegin(GL_TRIANGLES);
        glVertex3fv(t);
        glVertex3fv(t + 3);
        glVertex3fv(t + 6);
        glEnd();
    }
}

// The name of the nearest hit: the first record, replaced only by a strictly smaller
// minimum depth. 0 when the buffer holds no complete record.
GLuint nearestHit(const GLuint *buffer, int hits)
{
    GLuint best = 0, bestDepth = 0;
    bool found = false;
    size_t at = 0;
    for (int h = 0; h < hits; ++h) {
        if (at + 3 > size_t(SELECT_BUFFER_SIZE))
            break;
        const GLuint names = buffer[at];
        const GLuint depth = buffer[at + 1];
        if (names < 1 || at + 3 + names > size_t(SELECT_BUFFER_SIZE))
            break;
        const GLuint name = buffer[at + 3 + names - 1];
        if (!found || depth < bestDepth) {
            best = name;
            bestDepth = depth;
            found = true;
        }
        at += 3 + names;
    }
    return best;
}

} // namespace

void ModelClass::pickElements(int x, int y, int mode, const int viewport[4], bool ruler,
                              bool deselect)
{
    // Points are picked among the view points, which meshes build only once asked, and
    // elements among the drawn triangles, whose coordinates go once compiled and whose
    // cells the pick table, built on the first element pick, names.
    for (auto &mesh : meshes) {
        if (mode == 1) {
            mesh->buildViewPoints();
        } else {
            mesh->restoreTriangleVertices();
            mesh->buildPickTable();
        }
    }
    std::vector<GLuint> buffer(SELECT_BUFFER_SIZE);
    glSelectBuffer(SELECT_BUFFER_SIZE, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLint port[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    const double region = mode == 1 ? POINT_REGION : ELEMENT_REGION;
    gluPickMatrix(x, viewport[3] - y, region, region, port);
    const int w = viewport[2], h = viewport[3];
    float ex = 1, ey = 1;
    if (w < h)
        ey = h > 0 && w > 0 ? float(h) / float(w) : 1.0f;
    else
        ex = h > 0 ? float(w) / float(h) : 1.0f;
    const float t = float(orthoExtent);
    glOrtho(-ex, ex, -ey, ey, -t, t);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLoadMatrixf(transform->matrix);

    // Names count from 1 over every candidate, meshes first; zones not shown are picked too.
    GLuint name = 1;
    forEachBlock([&](BasicClass &block) { drawCandidates(block, mode, &name); });
    const int hits = glRenderMode(GL_RENDER);

    if (hits <= 0) {
        pickKind = pickBlock = pickElement = pickMode = -1;
        return;
    }
    const long long chosen = nearestHit(buffer.data(), hits);

    // The block that holds the name, and the index within it.
    int kind = -1, block = -1;
    long long before = 0;
    for (size_t i = 0; i < meshes.size() && kind < 0; ++i) {
        const int n = candidateCount(*meshes[i], mode);
        if (chosen <= before + n) {
            kind = 1;
            block = int(i);
        } else {
            before += n;
        }
    }
    for (size_t i = 0; i < grids.size() && kind < 0; ++i) {
        const int n = candidateCount(*grids[i], mode);
        if (chosen <= before + n) {
            kind = 2;
            block = int(i);
        } else {
            before += n;
        }
    }
    const int element = int(chosen - before - 1);

    if (mode == 1) {
        // Only a point pick can become the ruler's first end: an element pick names a
        // triangle, not a vertex.
        if (ruler && pickMode == 1 && pickKind > 0) {
            prevPickKind = pickKind;
            prevPickBlock = pickBlock;
            prevPickElement = pickElement;
            prevPickMode = 1;
        } else {
            prevPickKind = prevPickBlock = prevPickElement = prevPickMode = -1;
        }
        if (kind < 0 || element < 0)
            return;
        const BasicClass &b = kind == 1 ? static_cast<const BasicClass &>(*meshes[block])
                                        : *grids[block];
        pickKind = kind;
        pickBlock = block;
        pickElement = b.viewPointIds[size_t(element)];
        pickMode = 1;
        return;
    }

    prevPickKind = prevPickBlock = prevPickElement = prevPickMode = -1;
    pickMode = -1;
    if (kind < 0 || element < 0)
        return;
    pickKind = kind;
    pickBlock = block;
    pickElement = element;
    pickMode = 2;
    if (kind != 1)
        return;
    MeshClass &mesh = *meshes[block];
    if (!mesh.accumulateSelection)
        return;
    if (!mesh.cellSelected) {
        if (!mesh.cellSelected.allocate(CELL_TYPE_COUNT))
            return;
        for (int type = CELL_TRIANGLE; type < CELL_TYPE_COUNT; ++type) {
            if (mesh.cellCount[type] > 0 && !mesh.cellSelected[type].allocate(mesh.cellCount[type])) {
                mesh.cellSelected.clear();
                return;
            }
        }
    }
    if (size_t(2 * element + 1) >= mesh.pickTable.size())
        return;
    const int type = mesh.pickTable[2 * size_t(element)];
    const int cell = mesh.pickTable[2 * size_t(element) + 1];
    if (type < 0 || type >= CELL_TYPE_COUNT || cell < 0 || cell >= mesh.cellCount[type])
        return;
    HeapArray<unsigned char> &selected = mesh.cellSelected[type];
    if (!selected && !selected.allocate(mesh.cellCount[type]))
        return;
    selected[size_t(cell)] = deselect ? 0 : 1;
}

QString ModelClass::pickedElementInfo() const
{
    QString text;
    if (pickMode != 2)
        return text;
    const bool cellFunctionShown = functionLocation == 2 && facesMode == 5 && currentFunction >= 0
        && currentFunction < cellFunctionNames.size();
    if (pickKind == 1 && pickBlock >= 0 && pickBlock < int(meshes.size())) {
        const MeshClass &mesh = *meshes[size_t(pickBlock)];
        if (meshes.size() > 1)
            text = tr("; Mesh #%1").arg(pickBlock);
        if (pickElement < 0 || size_t(2 * pickElement + 1) >= mesh.pickTable.size())
            return text;
        const int type = mesh.pickTable[2 * size_t(pickElement)];
        const int cell = mesh.pickTable[2 * size_t(pickElement) + 1];
        struct Name { int type; const char *text; };
        static const Name volumeNames[] = {
            {CELL_TETRAHEDRON, QT_TRANSLATE_NOOP("ModelClass", "; Tetrahedron")},
            {CELL_PYRAMID, QT_TRANSLATE_NOOP("ModelClass", "; Pyramid")},
            {CELL_PRISM, QT_TRANSLATE_NOOP("ModelClass", "; Triangleprizm")},
            {CELL_HEXAHEDRON, QT_TRANSLATE_NOOP("ModelClass", "; Hexahedron")},
        };
        bool numbered = true;
        if (type <= 100) {
            text += tr("; %1-gon").arg(type);
        } else {
            const Name *found = nullptr;
            for (const Name &n : volumeNames)
                if (n.type == type)
                    found = &n;
            if (found) {
                text += tr(found->text);
            } else {
                text += tr("; pt=%1").arg(type) + tr(" pn=%1").arg(cell);
                numbered = false;
            }
        }
        if (numbered)
            text += tr(" # %1").arg(cell);
        const bool known = type >= 0 && type < CELL_TYPE_COUNT && cell >= 0
            && cell < mesh.cellCount[type];
        if (known && mesh.cellMaterials && size_t(type) < mesh.cellMaterials.size()
            && size_t(cell) < mesh.cellMaterials[type].size())
            text += tr("; Material # %1").arg(mesh.cellMaterials[type][size_t(cell)]);
        if (known && cellFunctionShown && mesh.cellFuncs && size_t(type) < mesh.cellFuncs.size()) {
            const size_t at = size_t(cell) * size_t(cellFunctionNames.size()) + size_t(currentFunction);
            if (at < mesh.cellFuncs[type].size())
                text += tr("; %1 = %2").arg(cellFunctionNames[currentFunction],
                                            QString::number(mesh.cellFuncs[type][at], 'g', 6));
        }
    } else if (pickKind == 2 && pickBlock >= 0 && pickBlock < int(grids.size())) {
        const GridClass &grid = *grids[size_t(pickBlock)];
        if (grids.size() > 1)
            text = tr("; Grid #%1").arg(pickBlock);
        int i = 0, j = 0, k = 0;
        grid.getCellOfTriangle(i, j, k, pickElement, planeI, planeJ, planeK);
        text += tr("; IJK=(%1;%2;%3)").arg(i).arg(j).arg(k);
        if (cellFunctionShown && grid.cellFuncs && size_t(currentFunction) < grid.cellFuncs.size()) {
            const long long at = i + (grid.I - 1LL) * (j + (grid.J - 1LL) * k);
            if (at >= 0 && size_t(at) < grid.cellFuncs[currentFunction].size())
                text += tr("; %1 = %2").arg(cellFunctionNames[currentFunction],
                                            QString::number(grid.cellFuncs[currentFunction][size_t(at)], 'g', 6));
        }
    }
    return text;
}

const double *ModelClass::vertexOf(int kind, int block, int element) const
{
    const BasicClass *b = nullptr;
    if (kind == 1 && block >= 0 && block < int(meshes.size()))
        b = meshes[size_t(block)].get();
    else if (kind == 2 && block >= 0 && block < int(grids.size()))
        b = grids[size_t(block)].get();
    if (!b || element < 0 || element >= b->CountOfVertices
        || b->vertices.size() < 3 * size_t(b->CountOfVertices))
        return nullptr;
    return b->vertices.data() + 3 * size_t(element);
}

double *ModelClass::pickedPoint()
{
    // The model is not const here, so neither are its vertices.
    return pickMode == 1 ? const_cast<double *>(vertexOf(pickKind, pickBlock, pickElement)) : nullptr;
}
