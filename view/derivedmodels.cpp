/*
 * Makes new models from the current one (clones, a grid turned into a mesh, converted functions, a
 * surface, merged vertices, or the selected or visible cells) and joins listed models into one.
 * addDerivedModel takes a row of the derivations table, shows BuildingNotice for its scope, makes
 * the GL context current, calls the row's make with displayListCounter, then either prepares the
 * model and fits its clip plane or keeps its colours, and hands it to addModel. Joining either
 * clones every mesh as a zone or builds a single mesh in two passes: first counting and allocating
 * everything, then copying model by model, with vertex-index offsets and, optionally, material
 * offsets.
 */
#include "view/glwidget.h"

#include "app/mainwindow.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <climits>
#include <memory>

// --- models derived from the current one ---

namespace {

// How a command of the Operations menu makes its model from the current one. Null from
// `make` means nothing was made.
struct Derivation {
    // listBase is the view's displayListCounter at the time of the call.
    ModelClass *(*make)(ModelClass &source, int listBase);
    bool prepareAndFit; // else the colours are taken over as they are
    // Passed to addModel as it stands.
    bool recentre;
};

// The values index derivations, so their order has to match the table's rows.
enum DerivedKind { FullClone, GridMesh, CellToVertexFunctions, Surface, MergedVertices };

const Derivation derivations[] = {
    // getCloneFullModel
    {[](ModelClass &s, int base) { return s.clone(base); }, false, false},
    // convertGridToMesh
    {[](ModelClass &s, int base) { return s.convertGridToMesh(base); }, true, true},
    // convert6CellFuncsTo2VertFuncs
    {[](ModelClass &s, int base) {
         // Only the clone is converted; the source is not touched.
         ModelClass *copy = s.clone(base);
         copy->convert6CellFuncsTo2VertFuncs();
         return copy;
     },
     true, true},
    // actionCreateSurfaceOfModel
    {[](ModelClass &s, int base) { return s.createSurface(base); }, false, false},
    // actionTopologyMergeVertices
    {[](ModelClass &s, int base) { return s.makeTopologyMergeVertices(base); }, false, false},
};

// The materials of one model as the join numbers them: its list of materials present, or,
// when that was never collected, the materials its cells carry.
QList<int> joinedMaterials(const ModelClass &model)
{
    // A stored list is returned as it stands, unsorted. Otherwise the materials used by all meshes
    // are merged and sorted: meshes using {3,1} and {1,2} give [1,2,3].
    if (!model.materialsPresent.isEmpty())
        return model.materialsPresent;
    QList<int> used;
    for (const auto &mesh : model.meshes) {
        for (int material : mesh->usedMaterials()) {
            if (!used.contains(material))
                used.append(material);
        }
    }
    std::sort(used.begin(), used.end());
    return used;
}

// The largest material of a model: of its list and of every cell, so that renumbered
// ranges never overlap.
int largestMaterial(const ModelClass &model, const QList<int> &materials)
{
    // Cell counts below zero, or above the array's size, are clamped before scanning. An empty
    // list with no cell materials gives 0.
    int largest = materials.isEmpty() ? 0 : *std::max_element(materials.begin(), materials.end());
    for (const auto &mesh : model.meshes) {
        if (!mesh->cellMaterials)
            continue;
        for (int t = 0; t < CELL_TYPE_COUNT && size_t(t) < mesh->cellMaterials.size(); ++t) {
            const HeapArray<int> &m = mesh->cellMaterials[t];
            const size_t cells = std::min(size_t(std::max(mesh->cellCount[t], 0)), m.size());
            for (size_t c = 0; c < cells; ++c)
                largest = std::max(largest, m[c]);
        }
    }
    return largest;
}

// Adds each material + offset that the sorted list does not hold yet.
void addMaterials(QList<int> &list, const QList<int> &materials, int offset)
{
    // Values already present are skipped. List [1,2] with materials [0,1] and offset 2 gains only
    // 3, giving [1,2,3].
    for (int material : materials) {
        if (!list.contains(material + offset))
            list.append(material + offset);
    }
    std::sort(list.begin(), list.end());
}

} // namespace

// Without a main window the bar is null, and only the wait cursor is shown.
BuildingNotice::BuildingNotice(const GLWidget *view)
    : BusyStatus(view->mainWindow() ? view->mainWindow()->ui.statusbar : nullptr,
                 GLWidget::tr("Building model..."))
{
}

void GLWidget::prepareAndFit(ModelClass *model)
{
    // fitToBox reads the bounding box after prepareData; the clip plane then copies the model's
    // transform.
    model->prepareData();
    model->rebuildColors = true;
    model->clipPlane->fitToBox(model->bboxMin, model->bboxMax);
    model->clipPlane->copyTransform(*model->transform);
}

void GLWidget::placeLikeCurrent(ModelClass *model)
{
    // A fit scale is used when the list holds at most one entry or scaleToScreen is set; otherwise
    // the current model's scale factor.
    if (modelList.count() <= 1 || settings.scaleToScreen)
        model->transform->scale(fitScale(model));
    else
        model->transform->scale(modelList.current()->transform->scaleFactor);
    if (settings.tmatrix && modelList.currentIndex() > 0) {
        const float *matrix = modelList.current()->transform->matrix;
        std::copy(matrix, matrix + 16, model->transform->matrix);
        model->transform->updateLinearMatrix();
        model->transform->updateRotationMatrix();
    }
}

// The scene has no blocks to derive from: the commands work on an open model only.
static ModelClass *derivationSource(ModelListClass &list)
{
    // Index 0 is the scene, so null there and on an empty list.
    return list.currentIndex() > 0 ? list.current() : nullptr;
}

void GLWidget::addDerivedModel(int kind)
{
    ModelClass *source = derivationSource(modelList);
    if (!source)
        return;
    const Derivation &d = derivations[kind];
    // The notice lasts until the function returns, so the early return on a null model also
    // restores the cursor and message.
    const BuildingNotice notice(this);
    makeCurrent();
    ModelClass *model = d.make(*source, displayListCounter);
    if (!model)
        return;
    // Rows without preparation keep their colours by clearing rebuildColors.
    if (d.prepareAndFit)
        prepareAndFit(model);
    else
        model->rebuildColors = false;
    addModel(model, d.recentre);
}

void GLWidget::getCloneFullModel()
{
    addDerivedModel(FullClone);
}

void GLWidget::getModelFromSelection()
{
    cloneModel(false);
}

void GLWidget::getModelFromVisible()
{
    cloneModel(true);
}

void GLWidget::convertGridToMesh()
{
    addDerivedModel(GridMesh);
}

void GLWidget::convert6CellFuncsTo2VertFuncs()
{
    addDerivedModel(CellToVertexFunctions);
}

void GLWidget::actionCreateSurfaceOfModel()
{
    addDerivedModel(Surface);
}

void GLWidget::actionTopologyMergeVertices()
{
    addDerivedModel(MergedVertices);
}

void GLWidget::cloneModel(bool fromVisible)
{
    ModelClass *source = derivationSource(modelList);
    // Any one mesh with a cell filter (visible) or cell selection (selected) is enough; with no
    // model open the message box appears as well.
    bool flagged = false;
    if (source) {
        for (const auto &mesh : source->meshes)
            flagged = flagged || (fromVisible ? bool(mesh->cellFilter) : bool(mesh->cellSelected));
    }
    if (!flagged) {
        QMessageBox box;
        box.setText(tr("There is no selected elements."));
        box.exec();
        return;
    }
    const BuildingNotice notice(this);
    makeCurrent();
    // Extracted models are always prepared, fitted and recentred.
    ModelClass *model = source->extractCells(displayListCounter, fromVisible);
    prepareAndFit(model);
    addModel(model, true);
}

// --- joining models ---

ModelClass *GLWidget::joinModels(const QList<int> &indices)
{
    ModelClass *joint;
    // 0 gives one mesh with the material numbers kept, 1 one mesh with renumbered materials, any
    // other value one mesh per source mesh.
    if (settings.join == 0)
        joint = joinModelsToMesh(indices, false);
    else if (settings.join == 1)
        joint = joinModelsToMesh(indices, true);
    else
        joint = joinModelsAsZones(indices);
    joint->name = tr("Joint model");
    return joint;
}

// The listed models, the scene and indices outside the list left out.
static QList<ModelClass *> listedModels(const ModelListClass &list, const QList<int> &indices)
{
    QList<ModelClass *> models;
    for (int i : indices) {
        // The scene and indices outside the list are dropped; a repeated index adds its model
        // again.
        if (i > 0 && i < list.count())
            models.append(list.at(i));
    }
    return models;
}

// A new model that draws as the view's models do.
ModelClass *GLWidget::newJointModel() const
{
    auto *model = new ModelClass;
    model->drawAllPoints = settings.drawAllPoints;
    model->shade_type = settings.shade_type;
    model->func_isolines = settings.func_isolines;
    return model;
}

ModelClass *GLWidget::joinModelsAsZones(const QList<int> &indices)
{
    ModelClass *joint = newJointModel();
    // Materials are merged without an offset, clones that come back null are skipped, and the
    // meshes are then named 0, 1, 2... in order.
    for (ModelClass *model : listedModels(modelList, indices)) {
        addMaterials(joint->materialsPresent, joinedMaterials(*model), 0);
        for (const auto &mesh : model->meshes) {
            if (MeshClass *copy = mesh->clone())
                joint->meshes.emplace_back(copy);
        }
    }
    for (size_t i = 0; i < joint->meshes.size(); ++i)
        joint->meshes[i]->name = QString::number(i);
    return joint;
}

ModelClass *GLWidget::joinModelsToMesh(const QList<int> &indices, bool renumberMaterials)
{
    const QList<ModelClass *> models = listedModels(modelList, indices);
    ModelClass *joint = newJointModel();
    // Held by unique_ptr, so the early return below frees the mesh, and only the joint model's
    // release passes it on.
    std::unique_ptr<MeshClass> mesh(new MeshClass);
    mesh->name = QStringLiteral("0");

    // 1. Vertices; the joint mesh counts them, and its cells, in ints.
    size_t n = 0;
    // Negative vertex counts count as 0.
    for (ModelClass *model : models) {
        for (const auto &m : model->meshes)
            n += size_t(std::max(m->CountOfVertices, 0));
    }
    // The total must fit CountOfVertices, an int.
    bool ok = n <= size_t(INT_MAX);

    // 2. Vertex functions, when every model has as many as the first.
    constexpr int maxJoinedFunctions = 200;
    int functions = 0;
    // The first model's count is kept only if every model's name list has the same size, then
    // capped at 200: sizes 3, 3, 2 give 0.
    if (!models.isEmpty() && !models.first()->vertexFunctionNames.isEmpty()) {
        functions = models.first()->vertexFunctionNames.size();
        for (ModelClass *model : models) {
            if (model->vertexFunctionNames.size() != functions)
                functions = 0;
        }
        functions = std::min(functions, maxJoinedFunctions);
    }

    // Each failed allocation clears ok, and every later step checks it.
    ok = ok && mesh->vertices.allocate(3 * n) && mesh->cellVertices.allocate(CELL_TYPE_COUNT);
    if (ok && functions > 0) {
        ok = mesh->vertFuncs.allocate(size_t(functions))
             && mesh->vertFuncFlags.allocate(size_t(functions));
        for (int f = 0; ok && f < functions; ++f)
            ok = mesh->vertFuncs[f].allocate(n);
    }

    // 5. (table) Materials, when renumbered or when some model has them.
    QList<QList<int>> materialsOf;
    // materialsOf lines up with models by index, and the fill loop reads it by k.
    bool withMaterials = renumberMaterials;
    for (ModelClass *model : models) {
        materialsOf.append(joinedMaterials(*model));
        withMaterials = withMaterials || !materialsOf.last().isEmpty();
    }
    if (ok && withMaterials)
        ok = mesh->cellMaterials.allocate(CELL_TYPE_COUNT);

    // 4. (counts) Cells of every type over all meshes.
    for (int t = 0; ok && t < CELL_TYPE_COUNT; ++t) {
        qint64 cells = 0;
        for (ModelClass *model : models) {
            for (const auto &m : model->meshes) {
                // Only meshes that have an array for the type count. The sum is a qint64, so an
                // overflow is caught instead of wrapping; on overflow the count is 0 and the loop
                // stops.
                if (m->cellVertices && size_t(t) < m->cellVertices.size() && m->cellVertices[t])
                    cells += std::max(m->cellCount[t], 0);
            }
        }
        ok = cells <= INT_MAX;
        mesh->cellCount[t] = ok ? int(cells) : 0;
    }
    // Types without cells get no arrays.
    for (int t = 0; ok && t < CELL_TYPE_COUNT; ++t) {
        if (mesh->cellCount[t] == 0)
            continue;
        ok = mesh->cellVertices[t].allocate(size_t(mesh->cellCount[t]) * nodesOf(t));
        if (ok && withMaterials)
            ok = mesh->cellMaterials[t].allocate(size_t(mesh->cellCount[t]));
    }
    // Out of memory, or more than an int counts: a model without blocks rather than a
    // half-filled one.
    if (!ok)
        return joint;

    // 3. and 4. Coordinates, functions and cells, model by model and mesh by mesh; 5. the
    // materials with the offset E.
    size_t offset = 0;
    // filled[t] is where the next cells of type t go; offset counts the vertices already copied
    // and is added to each copied index. After a first mesh of 4 vertices, the second mesh's index
    // 0 becomes 4.
    int filled[CELL_TYPE_COUNT] = {};
    int e = 0;
    for (int k = 0; k < models.size(); ++k) {
        ModelClass *model = models.at(k);
        const QList<int> &materials = materialsOf.at(k);
        const bool hasMaterials = !materials.isEmpty();
        for (const auto &m : model->meshes) {
            const size_t count = size_t(std::max(m->CountOfVertices, 0));
            // At most what the source array holds is copied; any shortfall keeps whatever allocate
            // left there.
            std::copy_n(m->vertices.data(), 3 * std::min(count, m->vertices.size() / 3),
                        mesh->vertices.data() + 3 * offset);
            for (int f = 0; f < functions; ++f) {
                // Functions beyond this mesh's own count, or missing from its arrays, are not
                // copied.
                if (f < m->CountOfFunctions && size_t(f) < m->vertFuncs.size())
                    std::copy_n(m->vertFuncs[f].data(), std::min(count, m->vertFuncs[f].size()),
                                mesh->vertFuncs[f].data() + offset);
            }
            for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
                if (!m->cellVertices || size_t(t) >= m->cellVertices.size() || !m->cellVertices[t]
                    || m->cellCount[t] <= 0)
                    continue;
                const int nodes = nodesOf(t);
                const int cells = m->cellCount[t];
                const int *from = m->cellVertices[t].data();
                int *to = mesh->cellVertices[t].data() + size_t(filled[t]) * nodes;
                // Indices are capped by the source array's size.
                const size_t ids = std::min(size_t(cells) * nodes, m->cellVertices[t].size());
                for (size_t i = 0; i < ids; ++i)
                    to[i] = from[i] + int(offset);
                if (withMaterials) {
                    // A mesh's own materials are used only when its model has a material list and
                    // the mesh has an array for this type.
                    const HeapArray<int> *own = hasMaterials && m->cellMaterials
                                                        && size_t(t) < m->cellMaterials.size()
                                                    ? &m->cellMaterials[t]
                                                    : nullptr;
                    // Cells of a model without materials take E (0 unless renumbered).
                    for (int c = 0; c < cells; ++c) {
                        const bool known = own && size_t(c) < own->size();
                        // With renumbering, a first model with materials [1,2] raises e to 3, so
                        // the second model's material 1 becomes 4.
                        mesh->cellMaterials[t][filled[t] + c] = (known ? (*own)[c] : 0) + e;
                    }
                }
                filled[t] += cells;
            }
            offset += count;
        }
        // Without renumbering e stays 0, and equal material numbers from different models merge.
        if (hasMaterials) {
            addMaterials(joint->materialsPresent, materials, e);
            if (renumberMaterials)
                e += largestMaterial(*model, materials) + 1;
        } else if (withMaterials) {
            // A model without materials adds just e, the number its cells were given.
            addMaterials(joint->materialsPresent, {0}, e);
            if (renumberMaterials)
                ++e;
        }
    }

    // The count was checked against INT_MAX, so the cast keeps its value.
    mesh->CountOfVertices = int(n);
    mesh->CountOfFunctions = functions;
    if (functions > 0) {
        joint->functionLocation = 1;
        // The names come from the first model, cut to the joined count.
        joint->vertexFunctionNames = models.first()->vertexFunctionNames.mid(0, functions);
    }
    joint->meshes.emplace_back(mesh.release());
    return joint;
}
