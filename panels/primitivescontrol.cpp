/*
 * Builds the "Primitives" panel and ties its list to the current model's meshes. initFields lists
 * the cell types the meshes hold and selects them all. The RowChoice helper wires the "SelectAll",
 * "DeselectAll" and "Apply" buttons. "Apply" runs ChangeView, which marks the selected types shown
 * in every mesh and rebuilds what the view draws.
 */
#include "panels/primitivescontrol.h"

#include "panels/panelform.h"
#include "panels/rowchoice.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QListWidget>

void Ui::PrimitivesControl::setupUi(QDockWidget *dock)
{
    PanelForm::fixSize(dock, 160, 155);
    dockWidgetContents = PanelForm::beginSetup(dock, "PrimitivesControl");
    listWidget_primitives =
        PanelForm::selectionList(dockWidgetContents, "listWidget_primitives", {0, 0, 161, 91});
    using Form = Ui::PrimitivesControl;
    PanelForm::placeButtons<Form>(
        *this, dockWidgetContents,
        {{&Form::pushButton_selectAll, "pushButton_selectAll", {0, 90, 81, 23}},
         {&Form::pushButton_deselectAll, "pushButton_deselectAll", {80, 90, 81, 23}},
         {&Form::pushButton_apply, "pushButton_apply", {30, 110, 101, 23}}});
    PanelForm::finishSetup(*this, dock);
}

void Ui::PrimitivesControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("PrimitivesControl", "Primitives"));
    pushButton_apply->setText(QCoreApplication::translate("PrimitivesControl", "Apply"));
    pushButton_selectAll->setText(QCoreApplication::translate("PrimitivesControl", "SelectAll"));
    pushButton_deselectAll->setText(
        QCoreApplication::translate("PrimitivesControl", "DeselectAll"));
}

PrimitivesControl::PrimitivesControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , CellTypeNames(tr("Piramid"), tr("Triangle prism"), tr("Hexahedron"), tr("Tetrahedron"))
    , gonText(tr("-gon"))
    , ui(new Ui::PrimitivesControl)
    , glWidget(view)
{
    ui->setupUi(this);
    // Runs before the buttons and list are connected, so the SelectAll inside initFields does not
    // reach EnableButton.
    initFields();
    rows().connectTo(this, &PrimitivesControl::ChangeView, &PrimitivesControl::SelectAll,
                     &PrimitivesControl::DeSelectAll, &PrimitivesControl::EnableButton);
    show();
}

PrimitivesControl::~PrimitivesControl() = default;

RowChoice PrimitivesControl::rows() const
{
    return {ui->listWidget_primitives, ui->pushButton_selectAll, ui->pushButton_deselectAll,
            ui->pushButton_apply};
}

void PrimitivesControl::SelectAll() { rows().selectAllRows(); }
void PrimitivesControl::DeSelectAll() { rows().clearRows(); }
void PrimitivesControl::EnableButton() { rows().enableApply(); }

// Draws only the cells of the selected types; types without a row are switched off.
void PrimitivesControl::ChangeView()
{
    ModelClass *m = glWidget->modelList.current();
    if (!m)
        return;
    m->clearPicksAndSelection();
    const QStringList selected = rows().selectedTexts();
    for (auto &mesh : m->meshes) {
        // Every type starts hidden, so a type without a selected row stays off.
        std::fill(std::begin(mesh->typeShown), std::end(mesh->typeShown), false);
        for (const QString &text : selected) {
            // A text for which typeOf gives 0 sets nothing.
            if (const int type = typeOf(text))
                mesh->typeShown[type] = true;
        }
        mesh->buildVisibleFaces(m->shownMaterials);
    }
    m->rebuildColors = true;
    m->clearPlanes();
    // The display lists are built with GL calls, which need the view's context made current first.
    glWidget->makeCurrent();
    m->buildDisplayLists();
    glWidget->update();
}

// Lists the cell types of the current model's meshes, all selected.
void PrimitivesControl::initFields()
{
    std::fill(std::begin(typePresent), std::end(typePresent), false);
    // Index 0 is skipped, so while it is current every typePresent entry stays false.
    if (glWidget->modelList.currentIndex() > 0) {
        const ModelClass *m = glWidget->modelList.current();
        if (m->meshes.empty())
            return;
        for (const auto &mesh : m->meshes) {
            for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
                if (mesh->cellCount[t] > 0)
                    typePresent[t] = true;
            }
        }
    }
    QListWidget *list = ui->listWidget_primitives;
    list->clear();
    // Only the types whose typePresent entry is true pass the filter given to listedTypes; each
    // row's text comes from textOf.
    for (int type : listedTypes([this](int t) { return typePresent[t]; }))
        list->addItem(textOf(type));
    // Every listed type starts selected.
    SelectAll();
}
