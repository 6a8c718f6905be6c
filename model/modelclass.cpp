/*
 * Holds a model: its mesh and grid blocks, its child models, a transform and a clip plane. Most
 * setters store a display setting on the model and copy it to each block through forEachBlock.
 * prepareData gives each block five consecutive display-list names, prepares the blocks and merges
 * their boxes, sizes and function ranges into the model's; the destructor deletes those same
 * names. The transform is owned unless transformShared is set, and children are deleted with the
 * model. copySettingsTo copies settings, ranges and cloned transform and clip plane, but no blocks
 * or children.
 */
#include "model/modelclass.h"

#include "model/displaysettings.h"
#include "model/viewsettings.h"

#include <QDebug>
#include <QVector>

#include <GL/gl.h>

#include <algorithm>

ModelClass::ModelClass()
    : clipPlane(new ClipPlaneClass), transform(new TransformClass)
{
    transform->reset();
}

ModelClass::~ModelClass()
{
    // Names start at 1: a model that never got a base has no lists (and must not delete
    // the first model's).
    if (listBase > 0 && blockCount() > 0)
        glDeleteLists(GLuint(listBase), 5 * blockCount());
    meshes.clear();
    grids.clear();
    clearData();
    // A shared transform belongs to another model and is only forgotten here.
    if (!transformShared)
        delete transform;
    transform = nullptr;
    // Children are owned: each is deleted, front first, and then taken out of the list.
    while (!children.isEmpty()) {
        delete children.first();
        children.removeFirst();
    }
    clipPlane.reset();
}

void ModelClass::rotateX(float a) { transform->rotateX(a); }
void ModelClass::rotateY(float a) { transform->rotateY(a); }
void ModelClass::rotateZ(float a) { transform->rotateZ(a); }
void ModelClass::moveX(float d) { transform->moveX(d); }
void ModelClass::moveY(float d) { transform->moveY(d); }
void ModelClass::scale(float f) { transform->scale(f); }
void ModelClass::resetTransform() { transform->reset(); }

// The name, else the file name, else the object's address in hexadecimal.
QString ModelClass::displayName() const
{
    if (!name.isEmpty())
        return name;
    if (!fileName.isEmpty())
        return fileName;
    return QString::number(reinterpret_cast<quintptr>(this), 16);
}

void ModelClass::setVisible(bool on)
{
    visible = on;
    emit changeVisible();
}

void ModelClass::switchVisible()
{
    visible = !visible;
    emit changeVisible();
}

// The model colour, or blue while it was never set.
QColor ModelClass::getColor() const
{
    if (modelColor[0] >= 0 && modelColor[1] >= 0 && modelColor[2] >= 0)
        return QColor(modelColor[0], modelColor[1], modelColor[2], 255);
    return QColor(0, 0, 255, 255);
}

void ModelClass::setColor(int r, int g, int b)
{
    modelColor[0] = r;
    modelColor[1] = g;
    modelColor[2] = b;
    // Blocks take the colour as floats from 0 to 1 for both faces; 255, 128, 0 gives 1, about
    // 0.502 and 0.
    const float rgb[3] = {r / 255.0f, g / 255.0f, b / 255.0f};
    forEachBlock([&](BasicClass &block) {
        block.modelColor[0] = r;
        block.modelColor[1] = g;
        block.modelColor[2] = b;
        std::copy(rgb, rgb + 3, block.frontFacesColor);
        std::copy(rgb, rgb + 3, block.backFacesColor);
    });
}

void ModelClass::copyDisplaySettingsTo(BasicClass &block) const
{
    copyDisplaySettings(*this, block);
}

void ModelClass::setViewPoint(bool on)
{
    showPoints = on;
    forEachBlock([&](BasicClass &block) { block.showPoints = on; });
}

void ModelClass::setViewEdges(int mode)
{
    edgesMode = mode;
    forEachBlock([&](BasicClass &block) { block.edgesMode = mode; });
    // Grids rebuild their edges at once for the new mode, while meshes only record it.
    for (auto &grid : grids)
        grid->constructEdges();
}

void ModelClass::setViewFaces(int mode)
{
    facesMode = mode;
    forEachBlock([&](BasicClass &block) { block.facesMode = mode; });
}

void ModelClass::setViewColorLines(bool on)
{
    colorLines = on;
    forEachBlock([&](BasicClass &block) { block.colorLines = on; });
}

void ModelClass::setMassSelect(bool on)
{
    massSelect = on;
    forEachBlock([&](BasicClass &block) { block.accumulateSelection = on; });
}

void ModelClass::setOpacity(bool transparentOn, double value)
{
    double stored = value;
    // The negative test comes first, so -0.5 stores 0 even with transparency off. Otherwise an
    // opaque model or a value above 1 stores 1; for example, off with 0.3 stores 1.
    if (value < 0)
        stored = 0;
    else if (!transparentOn || value > 1)
        stored = 1;
    transparent = transparentOn;
    opacity = stored;
    forEachBlock([&](BasicClass &block) {
        block.transparent = transparentOn;
        block.opacity = stored;
        block.setAlpha(stored);
    });
    // Material colours carry their alpha in the vertex colours: rebuild them.
    if (facesMode == 4 && !meshes.empty()) {
        rebuildColors = true;
        clearPlanes();
        buildDisplayLists();
    }
}

void ModelClass::applyColorSettings(const ColorNames &names)
{
    // Each block takes its colours from the names together with the model's file name. The model
    // then takes its own selection, axis and clip-plane colours.
    forEachBlock([&](BasicClass &block) { block.applyColorNames(names, fileName); });
    colorFromText(names.selection, selectionColor);
    colorFromText(names.axis, axisColor);
    colorFromText(names.clipPlane, clipPlaneColor);
}

void ModelClass::clearColorLines()
{
    forEachBlock([](BasicClass &block) {
        block.isolinePoints.clear();
        block.isolineColors.clear();
        block.isolinePointCount = 0;
    });
}

void ModelClass::clearPicksAndSelection()
{
    // Both the current and the previous pick are forgotten, with -1 meaning none.
    pickKind = pickBlock = pickElement = pickMode = -1;
    prevPickKind = prevPickBlock = prevPickElement = prevPickMode = -1;
    for (auto &mesh : meshes)
        mesh->clearSelection();
    for (auto &grid : grids)
        grid->clearSelectedFaces();
}

void ModelClass::fillMissingMaterials()
{
    for (auto &mesh : meshes) {
        if (mesh->cellMaterials)
            continue;
        // Only types with cells get an array; the others stay unallocated in the table.
        bool ok = mesh->cellMaterials.allocate(CELL_TYPE_COUNT);
        for (int t = 0; ok && t < CELL_TYPE_COUNT; ++t)
            if (mesh->cellCount[t] > 0)
                ok = mesh->cellMaterials[t].allocate(size_t(mesh->cellCount[t]));
        // Out of memory: the mesh stays without materials rather than with a partial table.
        if (!ok)
            mesh->cellMaterials.clear();
    }
    // Afterwards the model lists material 0 alone, whatever the meshes hold.
    materialsPresent = QList<int>{0};
}

void ModelClass::collectMaterials()
{
    materialsPresent.clear();
    for (auto &mesh : meshes) {
        // A mesh is skipped only when zones are chosen, its zone is not among them and the model
        // has more than one block; a lone block is always counted.
        if (!shownZones.contains(mesh->zoneNumber) && !shownZones.isEmpty() && blockCount() != 1)
            continue;
        for (int material : mesh->usedMaterials())
            if (!materialsPresent.contains(material))
                materialsPresent.append(material);
    }
    // Sorted ascending, with each material once.
    std::sort(materialsPresent.begin(), materialsPresent.end());
}

namespace {

// Widens [lo, hi] (one entry per function) over one block's ranges; `seen` marks the entries
// that already hold a value. Entries the block does not have are left alone.
void widenRanges(HeapArray<float> &lo, HeapArray<float> &hi, QVector<bool> &seen,
                 const HeapArray<float> &blockLo, const HeapArray<float> &blockHi)
{
    // Only entries present in all three arrays are touched. Example: blocks with [0, 5] and then
    // [-2, 3] for one function leave [-2, 5].
    const size_t n = std::min({lo.size(), blockLo.size(), blockHi.size()});
    for (size_t f = 0; f < n; ++f) {
        // The first block to have an entry seeds it, so whatever lo and hi held before takes no
        // part.
        if (!seen[int(f)]) {
            lo[f] = blockLo[f];
            hi[f] = blockHi[f];
            seen[int(f)] = true;
        } else {
            lo[f] = std::min(lo[f], blockLo[f]);
            hi[f] = std::max(hi[f], blockHi[f]);
        }
    }
}

} // namespace

void ModelClass::clearPlanes()
{
    // -1 in each direction is also what drawnPlanes reports when no grid draws slices.
    planeI = planeJ = planeK = -1;
}

void ModelClass::drawnPlanes(int &i, int &j, int &k) const
{
    i = j = k = -1;
    for (const auto &grid : grids) {
        const GridClass::TrianglePlanes &planes = grid->trianglePlanes();
        // The first grid whose triangles are slices decides all three indices, and later grids are
        // not looked at.
        if (planes.slices) {
            i = planes.i;
            j = planes.j;
            k = planes.k;
            return;
        }
    }
}

int ModelClass::prepareData()
{
    return catchErrors("prepareData", [&] {
        radius = 0;
        int k = 0;
        for (auto &mesh : meshes) {
            // Meshes come first, then grids, five names each. With listBase 1, two meshes and a
            // grid get 1, 6 and 11.
            mesh->listBase = k * 5 + listBase;
            ++k;
            int code = mesh->prepareData();
            if (code == 0)
                code = mesh->buildVisibleFaces(QList<int>());
            // The first failing block ends the preparation, and later blocks are not prepared.
            if (code != 0)
                throw errors(code);
            // radius is the largest block size, not a sum.
            radius = std::max(radius, mesh->size);
        }
        for (auto &grid : grids) {
            grid->listBase = k * 5 + listBase;
            ++k;
            const int code = grid->prepareData();
            if (code != 0)
                throw errors(code);
            radius = std::max(radius, grid->size);
        }

        // The box of all blocks; a model without blocks has an empty box at the origin.
        std::fill(bboxMin, bboxMin + 3, 0.0f);
        std::fill(bboxMax, bboxMax + 3, 0.0f);
        bool first = true;
        forEachBlock([&](BasicClass &block) {
            for (int a = 0; a < 3; ++a) {
                // first makes the first block's box the start, so the zeros written above never
                // enter the minimum or maximum.
                bboxMin[a] = first ? block.bboxMin[a] : std::min(bboxMin[a], block.bboxMin[a]);
                bboxMax[a] = first ? block.bboxMax[a] : std::max(bboxMax[a], block.bboxMax[a]);
            }
            first = false;
        });
        for (int a = 0; a < 3; ++a)
            center[a] = (bboxMin[a] + bboxMax[a]) / 2;

        if (!vertexFunctionNames.isEmpty()) {
            const int n = vertexFunctionNames.size();
            // Each range has one entry per function name. A failed allocation ends the preparation
            // with ERROR_NO_MEMORY.
            if (!vertFuncMin.allocate(size_t(n)) || !vertFuncMax.allocate(size_t(n)))
                throw ERROR_NO_MEMORY;
            QVector<bool> seen(n, false);
            forEachBlock([&](BasicClass &block) {
                widenRanges(vertFuncMin, vertFuncMax, seen, block.vertFuncMin, block.vertFuncMax);
            });
        }
        if (!cellFunctionNames.isEmpty()) {
            const int n = cellFunctionNames.size();
            if (!cellFuncMin.allocate(size_t(n)) || !cellFuncMax.allocate(size_t(n)))
                throw ERROR_NO_MEMORY;
            QVector<bool> seen(n, false);
            forEachBlock([&](BasicClass &block) {
                widenRanges(cellFuncMin, cellFuncMax, seen, block.cellFuncMin, block.cellFuncMax);
            });
        }

        maxI = maxJ = maxK = 0;
        for (auto &grid : grids) {
            // The largest grid dimension in each direction, which may come from different grids.
            maxI = std::max(maxI, grid->I);
            maxJ = std::max(maxJ, grid->J);
            maxK = std::max(maxK, grid->K);
        }
        for (int a = 0; a < 3; ++a)
            clipPlane->point[a] = center[a];
        return 0;
    });
}

// The largest of the model's own extent and those of its children as placed in it.
float ModelClass::getFullRadius() const
{
    float r = radius;
    for (const ModelClass *child : children)
        r = std::max(r, child->getPlacedRadius());
    return r;
}

// The model's extent as placed in its parent: its offset plus its scaled full radius.
float ModelClass::getPlacedRadius() const
{
    // Example: an offset of length 3, a full radius of 2 and a scale of 0.5 give 3 + 1 = 4.
    return float(transform->getTranslationLength() + getFullRadius() * transform->scaleFactor);
}

float ModelClass::getClampedFullRadius() const
{
    // Never below 1: a model of radius 0.2, or one without blocks, gets 1.
    return std::max(getFullRadius(), 1.0f);
}

// The number of models below this one in the tree.
bool ModelClass::currentFunctionRange(bool inCells, float &min, float &max) const
{
    const HeapArray<float> &lo = inCells ? cellFuncMin : vertFuncMin;
    const HeapArray<float> &hi = inCells ? cellFuncMax : vertFuncMax;
    const int f = currentFunction;
    // Returns false, leaving min and max untouched, when the range is missing or the current
    // function has no entry; inCells picks cell or vertex ranges.
    if (!lo || !hi || f < 0 || size_t(f) >= lo.size() || size_t(f) >= hi.size())
        return false;
    min = lo[size_t(f)];
    max = hi[size_t(f)];
    return true;
}

int ModelClass::countDescendants() const
{
    // Counts the children plus, recursively, theirs: two children, one with three of its own, give
    // 5.
    int n = children.size();
    for (const ModelClass *child : children)
        n += child->countDescendants();
    return n;
}

void ModelClass::setParentModel(ModelClass *p)
{
    // Setting the same parent again returns early, so the model is not appended twice.
    if (p == parent)
        return;
    // The model leaves its old parent's list first, so it sits in one list at a time.
    if (parent)
        parent->children.removeAll(this);
    parent = p;
    p->children.append(this);
}

void ModelClass::clearData()
{
    // Only names, ranges and material and zone lists are cleared; blocks, children and the
    // transform are not touched here.
    name.clear();
    fileName.clear();
    vertFuncMin.clear();
    vertFuncMax.clear();
    cellFuncMin.clear();
    cellFuncMax.clear();
    vertexFunctionNames.clear();
    cellFunctionNames.clear();
    shownZones.clear();
    shownMaterials.clear();
    materialsPresent.clear();
}

namespace {

// A copy of the first n entries of a range array (null when there are no names).
void copyRange(HeapArray<float> &dst, const HeapArray<float> &src, int n)
{
    if (n <= 0 || !src) {
        dst.clear();
        return;
    }
    // Copies at most what src holds: n 4 with 3 source values copies those 3.
    if (dst.allocate(size_t(n)))
        std::copy(src.begin(), src.begin() + std::min(size_t(n), src.size()), dst.begin());
}

} // namespace

void ModelClass::copySettingsTo(ModelClass *out) const
{
    out->name = name;
    out->fileName = fileName;
    out->visible = visible;
    // The full radius, children included, becomes the copy's own radius, since the copy gets no
    // children.
    out->radius = getFullRadius();
    out->massSelect = massSelect;
    // The widget pointer is shared, not duplicated.
    out->glWidget = glWidget;
    copyDisplaySettings(*this, *out);

    out->ortho = ortho;
    out->invertChannel = invertChannel;
    out->stereoZShift = stereoZShift;
    out->stereoFovy = stereoFovy;
    out->stereoAspect = stereoAspect;
    out->stereoNear = stereoNear;
    out->stereoFar = stereoFar;
    out->stereoFocalLength = stereoFocalLength;
    out->stereoEyeSeparation = stereoEyeSeparation;
    out->stereoExtent = stereoExtent;
    out->stereoRadius = stereoRadius;
    out->nearFactor = nearFactor;
    out->focalFactor = focalFactor;
    out->farFactor = farFactor;
    std::copy(leftFrustum, leftFrustum + 5, out->leftFrustum);
    std::copy(rightFrustum, rightFrustum + 5, out->rightFrustum);

    out->vertexFunctionNames = vertexFunctionNames;
    out->cellFunctionNames = cellFunctionNames;
    out->functionLocation = functionLocation;
    out->currentFunction = currentFunction;
    copyRange(out->vertFuncMin, vertFuncMin, vertexFunctionNames.size());
    copyRange(out->vertFuncMax, vertFuncMax, vertexFunctionNames.size());
    copyRange(out->cellFuncMin, cellFuncMin, cellFunctionNames.size());
    copyRange(out->cellFuncMax, cellFuncMax, cellFunctionNames.size());

    std::copy(center, center + 3, out->center);
    std::copy(bboxMin, bboxMin + 3, out->bboxMin);
    std::copy(bboxMax, bboxMax + 3, out->bboxMax);
    out->maxI = maxI;
    out->maxJ = maxJ;
    out->maxK = maxK;
    std::copy(selectionColor, selectionColor + 4, out->selectionColor);
    std::copy(axisColor, axisColor + 4, out->axisColor);
    std::copy(clipPlaneColor, clipPlaneColor + 4, out->clipPlaneColor);
    std::copy(viewport, viewport + 4, out->viewport);
    std::copy(projection, projection + 16, out->projection);
    std::copy(modelview, modelview + 16, out->modelview);
    out->orthoExtent = orthoExtent;
    out->isIsosurfaceModel = isIsosurfaceModel;
    // Any children the copy held are only taken out of its list, not deleted.
    out->children.clear();

    // The clip plane is cloned, so each model moves its own plane.
    out->clipPlane.reset(clipPlane->clone());
    // The destination now owns its transform, whatever it held before.
    if (!out->transformShared)
        delete out->transform;
    out->transform = transform->clone();
    out->transformShared = false;

    out->rebuildColors = rebuildColors;
    out->planeI = planeI;
    out->planeJ = planeJ;
    out->planeK = planeK;
    out->drawAllPoints = drawAllPoints;
    out->shade_type = shade_type;
    out->func_isolines = func_isolines;
}
