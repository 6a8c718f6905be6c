/*
 * Builds the "Cells neighbours" dock from static tables of widget rows and drives neighbour
 * selection on the current model. initFields fills the ranges from the model's grids (I, J, K per
 * zone) or, without grids, from its meshes (a cell type in the combo box and a cell number in
 * spinBox_j), and the zone and type slots keep those ranges in step as the user changes them. The
 * level, I, J, K and vertex spin boxes run ChangeViewOD when editing finishes and, through
 * ChangeViewOF, on every value change while the neighOnFly setting is on. ChangeViewOD branches on
 * the checked radio button, selects on the meshes or grids, then rebuilds the display lists and
 * repaints. Refills block the spin boxes' signals so that filling the panel never selects
 * anything.
 */
#include "panels/neighbourscontrol.h"
#include "panels/panelform.h"

#include "model/celltype.h"
#include "model/modellistclass.h"
#include "view/glwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <initializer_list>

namespace {

using Form = Ui::NeighboursControl;

// The form's widgets: parent group (null for the content widget), geometry and, for labels,
// whether the text is left-aligned rather than centred.
template <class W> struct WidgetRow {
    // A pointer to a member of Form, so one static table serves any form; placeRows stores the new
    // widget through it and reads the parent group through `parent` the same way.
    W *Form::*widget;
    QGroupBox *Form::*parent;
    const char *name;
    QRect geometry;
};

// Group boxes have no parent row, so they go straight on the content widget; groupBoxLvl and
// groupBox_Vertex share the slot at y = 80, and ChangeSelType never shows both at once.
const WidgetRow<QGroupBox> groupRows[] = {
    {&Form::groupBox_2, nullptr, "groupBox_2", {0, 0, 156, 81}},
    {&Form::groupBoxLvl, nullptr, "groupBoxLvl", {0, 80, 156, 61}},
    {&Form::groupBox_Vertex, nullptr, "groupBox_Vertex", {0, 80, 151, 61}},
    {&Form::groupBox_3, nullptr, "groupBox_3", {0, 140, 161, 111}},
};

const WidgetRow<QRadioButton> radioRows[] = {
    {&Form::rbCellByNum, &Form::groupBox_2, "rbCellByNum", {10, 15, 141, 17}},
    {&Form::rbSelByCurrVert, &Form::groupBox_2, "rbSelByCurrVert", {10, 30, 141, 17}},
    {&Form::rbCurSel, &Form::groupBox_2, "rbCurSel", {10, 45, 141, 17}},
    {&Form::rbSelVertex, &Form::groupBox_2, "rbSelVertex", {10, 60, 141, 17}},
};

const WidgetRow<QLabel> labelRows[] = {
    {&Form::label_neig_length, &Form::groupBoxLvl, "label_neig_length", {10, 20, 81, 16}},
    {&Form::label_VertNum, &Form::groupBox_Vertex, "label_VertNum", {0, 20, 61, 20}},
    {&Form::label_zone_vert, &Form::groupBox_Vertex, "label_zone_vert", {0, 40, 61, 20}},
    {&Form::label_type, &Form::groupBox_3, "label_type", {0, 15, 81, 17}},
    {&Form::label_i, &Form::groupBox_3, "label_i", {0, 15, 111, 21}},
    {&Form::label_j, &Form::groupBox_3, "label_j", {0, 38, 111, 16}},
    {&Form::label_k, &Form::groupBox_3, "label_k", {0, 62, 111, 20}},
    {&Form::label_zone, &Form::groupBox_3, "label_zone", {0, 87, 111, 20}},
};

const WidgetRow<QSpinBox> spinRows[] = {
    {&Form::spinBox_level_num, &Form::groupBoxLvl, "spinBox_level_num", {100, 15, 51, 22}},
    {&Form::spinBox_VertNum, &Form::groupBox_Vertex, "spinBox_VertNum", {70, 20, 81, 20}},
    {&Form::spinBox_zone_vert, &Form::groupBox_Vertex, "spinBox_zone_vert", {70, 40, 81, 20}},
    {&Form::spinBox_i, &Form::groupBox_3, "spinBox_i", {115, 15, 41, 20}},
    {&Form::spinBox_j, &Form::groupBox_3, "spinBox_j", {115, 37, 41, 20}},
    {&Form::spinBox_k, &Form::groupBox_3, "spinBox_k", {115, 62, 41, 20}},
    {&Form::spinBox_zone, &Form::groupBox_3, "spinBox_zone", {115, 87, 41, 20}},
};

// Creates one widget per row under its group, read from the form at that moment, so a table of
// group boxes must be placed before any table whose rows name them.
template <class W, size_t N> void placeRows(Form &form, const WidgetRow<W> (&rows)[N])
{
    for (const WidgetRow<W> &row : rows) {
        // The cast gives the conditional a common QWidget pointer type with dockWidgetContents.
        QWidget *parent = row.parent ? static_cast<QWidget *>(form.*row.parent)
                                     : form.dockWidgetContents;
        W *w = new W(parent);
        w->setObjectName(QLatin1String(row.name));
        w->setGeometry(row.geometry);
        form.*row.widget = w;
    }
}

} // namespace

void Ui::NeighboursControl::setupUi(QDockWidget *dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("NeighboursControl"));
    PanelForm::fixSize(dock, 160, 275);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    // Groups come first because the radio, label and spin box rows read their parents from the
    // form.
    placeRows(*this, groupRows);
    placeRows(*this, radioRows);
    placeRows(*this, labelRows);
    // Every label is centred first; the level label alone is then set back to left alignment.
    for (const auto &row : labelRows)
        (this->*row.widget)->setAlignment(Qt::AlignCenter);
    label_neig_length->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeRows(*this, spinRows);
    checkBox_one_level = new QCheckBox(groupBoxLvl);
    checkBox_one_level->setObjectName(QStringLiteral("checkBox_one_level"));
    checkBox_one_level->setGeometry(10, 40, 141, 17);
    comboBox_type = new QComboBox(groupBox_3);
    comboBox_type->setObjectName(QStringLiteral("comboBox_type"));
    comboBox_type->setGeometry(80, 15, 75, 20);
    // Connections are made only after setupUi returns, so this initial check reaches no slot.
    rbCellByNum->setChecked(true);
    // At least one layer of neighbours is always asked for.
    spinBox_level_num->setMinimum(1);
    PanelForm::finishSetup(*this, dock);
}

void Ui::NeighboursControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("NeighboursControl", "Cells neighbours"));
    groupBox_2->setTitle(QCoreApplication::translate("NeighboursControl", "Finding for..."));
    rbCellByNum->setText(QCoreApplication::translate("NeighboursControl", "Cell by number"));
    rbSelByCurrVert->setText(QCoreApplication::translate("NeighboursControl", "Selected vertex"));
    rbCurSel->setText(QCoreApplication::translate("NeighboursControl", "Current selection"));
    rbSelVertex->setText(QCoreApplication::translate("NeighboursControl", "Vertex by number"));
    groupBoxLvl->setTitle(QCoreApplication::translate("NeighboursControl", "Level"));
    label_neig_length->setText(QCoreApplication::translate("NeighboursControl", "Level number"));
    checkBox_one_level->setText(QCoreApplication::translate("NeighboursControl", "Just selected level"));
    groupBox_Vertex->setTitle(QCoreApplication::translate("NeighboursControl", "Vertex"));
    label_VertNum->setText(QCoreApplication::translate("NeighboursControl", "Number"));
    label_zone_vert->setText(QCoreApplication::translate("NeighboursControl", "Zone"));
    groupBox_3->setTitle(QCoreApplication::translate("NeighboursControl", "Cell"));
    label_type->setText(QCoreApplication::translate("NeighboursControl", "Cell type"));
    label_i->setText(QCoreApplication::translate("NeighboursControl", "I"));
    label_j->setText(QCoreApplication::translate("NeighboursControl", "J"));
    label_k->setText(QCoreApplication::translate("NeighboursControl", "K"));
    label_zone->setText(QCoreApplication::translate("NeighboursControl", "Zone"));
}

NeighboursControl::NeighboursControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , CellTypeNames(tr("Piramid"), tr("Triangle prism"), tr("Hexahedron"), tr("Tetrahedron"))
    , ui(new Ui::NeighboursControl)
    , glWidget(view)
{
    ui->setupUi(this);
    // Called before any connect, so the first fill reaches no slot even apart from its signal
    // blockers.
    initFields();
    connect(ui->checkBox_one_level, &QCheckBox::clicked, this, &NeighboursControl::ChangeViewOD);
    // Only these five boxes select; the two zone boxes change ranges through their own slots.
    for (QSpinBox *box : {ui->spinBox_level_num, ui->spinBox_i, ui->spinBox_j, ui->spinBox_k,
                          ui->spinBox_VertNum}) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &NeighboursControl::ChangeViewOF);
        connect(box, &QSpinBox::editingFinished, this, &NeighboursControl::ChangeViewOD);
    }
    for (QRadioButton *button : {ui->rbCellByNum, ui->rbSelByCurrVert, ui->rbCurSel,
                                 ui->rbSelVertex})
        connect(button, &QRadioButton::toggled, this, &NeighboursControl::ChangeSelType);
    connect(ui->spinBox_zone, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NeighboursControl::ChangeZoneNum);
    connect(ui->spinBox_zone_vert, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NeighboursControl::ChangeZoneVertNum);
    connect(ui->comboBox_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NeighboursControl::ChangeItemType);
    show();
}

NeighboursControl::~NeighboursControl() = default;

// A current index of 0 or below yields null, so the model at index 0 is never worked on here.
ModelClass *NeighboursControl::currentModel() const
{
    return glWidget->modelList.currentIndex() > 0 ? glWidget->modelList.current() : nullptr;
}

int NeighboursControl::chosenType() const
{
    return typeOf(ui->comboBox_type->currentText());
}

// The blocker keeps clear and addItem from running ChangeItemType on every step of the refill.
int NeighboursControl::fillTypes(const MeshClass &mesh)
{
    const QSignalBlocker blocker(ui->comboBox_type);
    ui->comboBox_type->clear();
    // A type is listed only when the mesh has at least one cell of it.
    const QList<int> types = listedTypes([&mesh](int t) { return mesh.cellCount[t] > 0; });
    for (int type : types)
        ui->comboBox_type->addItem(textOf(type));
    ui->comboBox_type->setCurrentIndex(types.isEmpty() ? -1 : 0);
    return types.isEmpty() ? 0 : types.first();
}

void NeighboursControl::setCellRange(int count, const QString &label)
{
    // Clamped so that a count of 0 gives the range 0..0 rather than a negative maximum; Qt lowers
    // a larger current value to the new maximum.
    ui->spinBox_j->setMaximum(std::max(count - 1, 0));
    ui->label_j->setText(label);
}

void NeighboursControl::showZones(bool several)
{
    // The zone widgets are shown only when the model has other than one block, as initFields and
    // ChangeZoneNum decide.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label_zone, ui->label_zone_vert,
                                                       ui->spinBox_zone, ui->spinBox_zone_vert})
        w->setVisible(several);
}

int NeighboursControl::chosenBlockVertices() const
{
    const ModelClass *m = currentModel();
    if (!m)
        return 0;
    const int z = ui->spinBox_zone_vert->value();
    // Grids take precedence; a zone outside the blocks gives 0, which makes the vertex range 0..0
    // and makes ChangeViewOD reject every vertex.
    if (!m->grids.empty())
        return z >= 0 && z < int(m->grids.size()) ? m->grids[size_t(z)]->CountOfVertices : 0;
    return z >= 0 && z < int(m->meshes.size()) ? m->meshes[size_t(z)]->CountOfVertices : 0;
}

void NeighboursControl::initFields()
{
    // Hidden on every refill, whichever mode the radio buttons show.
    ui->groupBox_Vertex->hide();
    ModelClass *m = currentModel();
    if (!m)
        return;
    // Refilling shows the model; only the user's changes select.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(ui->spinBox_i), QSignalBlocker(ui->spinBox_j),
        QSignalBlocker(ui->spinBox_k), QSignalBlocker(ui->spinBox_zone),
        QSignalBlocker(ui->spinBox_zone_vert), QSignalBlocker(ui->spinBox_VertNum)};
    const bool grid = !m->grids.empty();
    if (!grid) {
        if (m->meshes.empty())
            return;
        const int meshes = int(m->meshes.size());
        ui->label_zone->setText(tr("Zone (%1)").arg(meshes - 1));
        ui->label_type->setText(tr("Cell type"));
        const MeshClass &first = *m->meshes.front();
        // The combo box and the cell count come from the first mesh, which matches zone 0 set
        // below.
        const int t = fillTypes(first);
        ui->spinBox_j->setRange(0, std::max(first.cellCount[t] - 1, 0));
        ui->spinBox_j->setValue(0);
        ui->label_j->setText(tr("Cell num (%1)").arg(first.cellCount[t]));
        ui->spinBox_zone->setRange(0, meshes - 1);
        ui->spinBox_zone->setValue(0);
        ui->spinBox_zone_vert->setMaximum(meshes - 1);
    } else {
        const int grids = int(m->grids.size());
        // Indices run to two less than the maximum: for maxI = 5 the label reads I (0..3).
        ui->label_i->setText(tr("I (0..%1)").arg(m->maxI - 2));
        ui->label_j->setText(tr("J (0..%1)").arg(m->maxJ - 2));
        ui->label_k->setText(tr("K (0..%1)").arg(m->maxK - 2));
        ui->label_zone->setText(tr("Zone (%1)").arg(grids - 1));
        ui->spinBox_zone->setMaximum(grids - 1);
        ui->spinBox_zone_vert->setMaximum(grids - 1);
        // A stored zone outside the grids falls back to 0 so the grid lookup below stays in range.
        const int zone = m->ijkZone >= 0 && m->ijkZone < grids ? m->ijkZone : 0;
        ui->spinBox_zone->setValue(zone);
        ui->spinBox_zone_vert->setValue(zone);
        const GridClass &g = *m->grids[size_t(zone)];
        // Each range is set before its value, so Qt clamps a stored index that the chosen grid
        // cannot hold; with g.I = 5 a stored 7 becomes 3.
        ui->spinBox_i->setRange(0, std::max(g.I - 2, 0));
        ui->spinBox_i->setValue(m->ijkI);
        ui->spinBox_j->setRange(0, std::max(g.J - 2, 0));
        ui->spinBox_j->setValue(m->ijkJ);
        ui->spinBox_k->setRange(0, std::max(g.K - 2, 0));
        ui->spinBox_k->setValue(m->ijkK);
    }
    // The vertex number belongs to the block the vertex zone chooses.
    ui->spinBox_VertNum->setMaximum(std::max(chosenBlockVertices() - 1, 0));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label_i, ui->spinBox_i, ui->label_k,
                                                       ui->spinBox_k})
        w->setVisible(grid);
    ui->label_type->setVisible(!grid);
    ui->comboBox_type->setVisible(!grid);
    showZones((grid ? m->grids.size() : m->meshes.size()) != 1);
}

// Runs on every zone change, with no signal blocking, so the ranges follow the chosen block.
void NeighboursControl::ChangeZoneNum()
{
    ModelClass *m = currentModel();
    if (!m)
        return;
    const int z = ui->spinBox_zone->value();
    if (!m->grids.empty()) {
        if (z < 0 || z >= int(m->grids.size()))
            return;
        const GridClass &g = *m->grids[size_t(z)];
        // Lowering the maximum lowers a larger value with it.
        ui->spinBox_i->setMaximum(std::max(g.I - 2, 0));
        ui->spinBox_j->setMaximum(std::max(g.J - 2, 0));
        ui->spinBox_k->setMaximum(std::max(g.K - 2, 0));
        showZones(m->grids.size() != 1);
        return;
    }
    if (z < 0 || z >= int(m->meshes.size()))
        return;
    const MeshClass &mesh = *m->meshes[size_t(z)];
    // The previous type and its text are taken before fillTypes resets the combo box to its first
    // entry.
    const int p = chosenType();
    const QString chosenText = ui->comboBox_type->currentText();
    const int d = fillTypes(mesh);
    // When the new zone also has cells of the previous type, that entry is chosen again under a
    // blocker, so ChangeItemType does not run, and spinBox_j keeps its value unless it exceeds the
    // new maximum.
    if (p > 0 && mesh.cellCount[p] > 0) {
        {
            const QSignalBlocker blocker(ui->comboBox_type);
            ui->comboBox_type->setCurrentIndex(ui->comboBox_type->findText(chosenText));
        }
        setCellRange(mesh.cellCount[p], QStringLiteral("Cell num (%1)").arg(mesh.cellCount[p]));
    } else {
        // Otherwise the first listed type is used and the cell number restarts at 0.
        ui->spinBox_j->setRange(0, std::max(mesh.cellCount[d] - 1, 0));
        ui->spinBox_j->setValue(0);
        ui->label_j->setText(tr("Cell num (%1)").arg(mesh.cellCount[d]));
    }
    showZones(m->meshes.size() != 1);
}

// Applies only to models without grids; the count comes from the mesh of the current zone.
void NeighboursControl::ChangeItemType()
{
    ModelClass *m = currentModel();
    if (!m || !m->grids.empty())
        return;
    const int z = ui->spinBox_zone->value();
    if (z < 0 || z >= int(m->meshes.size()))
        return;
    const int count = m->meshes[size_t(z)]->cellCount[chosenType()];
    // A number beyond the new type's cells restarts at 0: with 5 cells a value of 12 becomes 0.
    if (ui->spinBox_j->value() >= count)
        ui->spinBox_j->setValue(0);
    setCellRange(count, tr("Cell num (%1)").arg(count));
}

void NeighboursControl::ChangeZoneVertNum()
{
    // Keeps the vertex number inside the block that the vertex zone now chooses.
    ui->spinBox_VertNum->setMaximum(std::max(chosenBlockVertices() - 1, 0));
}

void NeighboursControl::ChangeSelType()
{
    struct ModeRow {
        QRadioButton *Form::*button;
        bool cell, vertex, level;
    };
    // Each mode lists which of the cell, vertex and level groups it shows.
    static const ModeRow modes[] = {
        {&Form::rbCellByNum, true, false, true},
        {&Form::rbSelByCurrVert, false, false, true},
        {&Form::rbCurSel, false, false, true},
        {&Form::rbSelVertex, false, true, false},
    };
    // Every button's toggled signal lands here, so a switch runs this twice; only the checked
    // button's row is applied, so both runs give the same layout.
    for (const ModeRow &mode : modes) {
        if (!((*ui).*mode.button)->isChecked())
            continue;
        ui->groupBox_3->setVisible(mode.cell);
        ui->groupBox_Vertex->setVisible(mode.vertex);
        ui->groupBoxLvl->setVisible(mode.level);
    }
}

void NeighboursControl::ChangeViewOF()
{
    // Without the setting, value changes do nothing until editing finishes.
    if (glWidget->settings.neighOnFly)
        ChangeViewOD();
}

void NeighboursControl::rebuildAndRepaint(ModelClass *m)
{
    // The lists are rebuilt before the repaint is scheduled, so the next paint shows the new
    // selection.
    m->buildDisplayLists();
    glWidget->update();
}

static void rebuildSelectedFaces(MeshClass &mesh)
{
    // The selected faces are built before their buffers, which are made from them.
    mesh.buildSelectedFaces();
    mesh.buildSelectedFaceBuffers();
}

void NeighboursControl::ChangeViewOD()
{
    ModelClass *m = currentModel();
    if (!m)
        return;
    const int levels = ui->spinBox_level_num->value();
    const bool last = ui->checkBox_one_level->isChecked();
    const int meshes = int(m->meshes.size());
    // The GL context is made current because buffers and lists are rebuilt here, outside painting.
    glWidget->makeCurrent();
    if (ui->rbCurSel->isChecked()) {
        // A picked mesh cell seeds the selection once; from then on the model accumulates.
        if (!m->getMassSelect() && m->pickMode == 2 && m->pickKind == 1 && m->pickBlock >= 0
            && m->pickBlock < meshes) {
            MeshClass &mesh = *m->meshes[size_t(m->pickBlock)];
            const int e = m->pickElement;
            // pickTable holds two entries per element, passed as the type and the number of the
            // cell; element 3 needs a table of at least 8 entries.
            if (e >= 0 && size_t(2 * e + 1) < mesh.pickTable.size()) {
                mesh.selectAroundCell(mesh.pickTable[size_t(2 * e)],
                                      mesh.pickTable[size_t(2 * e + 1)], 1, false);
                // Set after seeding, so later calls only grow what is already selected.
                m->setMassSelect(true);
            }
        }
        // Every mesh grows by the chosen number of levels; `last` asks for the outermost level
        // only.
        for (auto &mesh : m->meshes) {
            mesh->growSelection(levels, last);
            rebuildSelectedFaces(*mesh);
        }
        if (!m->grids.empty())
            m->selectGridNeighbours(levels);
        rebuildAndRepaint(m);
    } else if (ui->rbSelByCurrVert->isChecked()) {
        // Mode 1 is the vertex pick, which the vertex-by-number mode also sets below.
        if (m->pickMode != 1)
            return;
        const int b = m->pickBlock;
        // Kind 1 picks a mesh vertex, any other kind a grid vertex, matching what the
        // vertex-by-number mode stores.
        if (m->pickKind == 1) {
            if (b < 0 || b >= meshes)
                return;
            m->meshes[size_t(b)]->selectAroundVertex(m->pickElement, levels, last);
            rebuildSelectedFaces(*m->meshes[size_t(b)]);
        } else {
            if (b < 0 || b >= int(m->grids.size()))
                return;
            // Grid selection takes no just-last-level flag.
            m->grids[size_t(b)]->selectAroundVertex(m->pickElement, levels);
        }
        rebuildAndRepaint(m);
    } else if (ui->rbCellByNum->isChecked()) {
        const int z = ui->spinBox_zone->value();
        if (!m->grids.empty()) {
            if (z < 0 || z >= int(m->grids.size()))
                return;
            m->grids[size_t(z)]->selectAroundCell(ui->spinBox_i->value(), ui->spinBox_j->value(),
                                                  ui->spinBox_k->value(), levels);
        } else {
            const int type = chosenType();
            // An empty type list (a mesh of points or segments only) has no cell to choose.
            if (type == 0 || z < 0 || z >= meshes)
                return;
            // Set before selecting, so a later switch to the current-selection mode grows this
            // selection instead of seeding from the pick.
            m->setMassSelect(true);
            MeshClass &mesh = *m->meshes[size_t(z)];
            const int count = mesh.selectAroundCell(type, ui->spinBox_j->value(), levels, last);
            qDebug() << "sel prim count" << count;
            rebuildSelectedFaces(mesh);
        }
        rebuildAndRepaint(m);
    } else if (ui->rbSelVertex->isChecked()) {
        // The numbers of a model with grids are grid vertex numbers; a number outside the
        // chosen block is never stored.
        const int vertex = ui->spinBox_VertNum->value();
        // A zone outside the blocks gives 0 vertices, so the unchecked zone stored below is always
        // a valid block.
        if (vertex < 0 || vertex >= chosenBlockVertices())
            return;
        m->pickKind = m->grids.empty() ? 1 : 2;
        m->pickBlock = ui->spinBox_zone_vert->value();
        m->pickMode = 1;
        m->pickElement = vertex;
        // Only the pick is stored; nothing is selected, and the vertex mode can then select around
        // it.
        glWidget->update();
    }
}
