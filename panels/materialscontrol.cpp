/*
 * Shows the materials of the current model as a selectable list, drawing only the cells of the
 * selected ones, and renumbers materials. rows() wraps the list and the panel's buttons in a
 * RowChoice for every selection step. initWithoutDraw refills the list from materialsPresent and
 * selects every row; ChangeView then rebuilds the visible faces and display lists from the
 * selection.
 */
#include "panels/materialscontrol.h"

#include "panels/panelform.h"
#include "panels/rowchoice.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>

void Ui::MaterialsControl::setupUi(QDockWidget *dock)
{
    PanelForm::fixSize(dock, 160, 155);
    dockWidgetContents = PanelForm::beginSetup(dock, "MaterialsControl");
    listWidget_material =
        PanelForm::selectionList(dockWidgetContents, "listWidget_material", {0, 0, 161, 91});
    using Form = Ui::MaterialsControl;
    PanelForm::placeButtons<Form>(
        *this, dockWidgetContents,
        {{&Form::pushButton_selectAll, "pushButton_selectAll", {0, 90, 97, 23}},
         {&Form::pushButton_apply, "pushButton_apply", {95, 90, 65, 23}},
         {&Form::pushButton_deselectAll, "pushButton_deselectAll", {0, 110, 97, 23}},
         {&Form::pushButton_change, "pushButton_change", {95, 110, 65, 23}}});
    PanelForm::finishSetup(*this, dock);
}

void Ui::MaterialsControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("MaterialsControl", "Materials"));
    pushButton_apply->setText(QCoreApplication::translate("MaterialsControl", "Apply"));
    pushButton_selectAll->setText(QCoreApplication::translate("MaterialsControl", "SelectAll"));
    pushButton_deselectAll->setText(QCoreApplication::translate("MaterialsControl", "DeselectAll"));
    pushButton_change->setText(QCoreApplication::translate("MaterialsControl", "Change"));
}

MaterialsControl::MaterialsControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , glWidget(view)
{
    qDebug() << "MaterialsControl";
    // ui must exist before setupUi, and the list must be filled before the first draw.
    ui.reset(new Ui::MaterialsControl);
    ui->setupUi(this);
    initWithoutDraw();
    ChangeView();
    // The list and buttons are wired to the slots only after the first fill and draw.
    rows().connectTo(this, &MaterialsControl::ChangeView, &MaterialsControl::SelectAll,
                     &MaterialsControl::DeSelectAll, &MaterialsControl::EnableButton);
    show();
}

MaterialsControl::~MaterialsControl() = default;

RowChoice MaterialsControl::rows() const
{
    // A fresh RowChoice over the same widgets each call; it holds no state of its own.
    return {ui->listWidget_material, ui->pushButton_selectAll, ui->pushButton_deselectAll,
            ui->pushButton_apply};
}

void MaterialsControl::SelectAll() { rows().selectAllRows(); }
void MaterialsControl::DeSelectAll() { rows().clearRows(); }
void MaterialsControl::EnableButton() { rows().enableApply(); }

void MaterialsControl::initWithoutDraw()
{
    qDebug() << "initFields";
    ui->listWidget_material->clear();
    if (glWidget->modelList.count() > 0) {
        // Rows appear in materialsPresent order, one decimal number each.
        for (int material : glWidget->modelList.current()->materialsPresent)
            ui->listWidget_material->addItem(QString::number(material));
    }
    SelectAll();
}

void MaterialsControl::initFields()
{
    initWithoutDraw();
    ChangeView();
}

// Draws only the cells whose materials are selected.
void MaterialsControl::ChangeView()
{
    // With one model or none in the list, nothing is redrawn.
    if (glWidget->modelList.count() <= 1)
        return;
    ModelClass *m = glWidget->modelList.current();
    // The shown materials are rebuilt from scratch; with no row selected the list stays empty.
    m->shownMaterials.clear();
    m->clearPicksAndSelection();
    for (const QString &text : rows().selectedTexts())
        m->shownMaterials.append(text.toInt(nullptr, 10));
    // Every mesh recomputes its visible faces, and the colours and display lists are rebuilt after
    // the planes are cleared.
    for (auto &mesh : m->meshes)
        mesh->buildVisibleFaces(m->shownMaterials);
    m->rebuildColors = true;
    m->clearPlanes();
    // The GL context must be current before the display lists are built.
    glWidget->makeCurrent();
    m->buildDisplayLists();
    glWidget->update();
}

bool MaterialsControl::askMaterial(const QString &label, int &number)
{
    bool ok = false;
    // The value starts at 0 and must lie between 0 and the upper bound given; cancelling returns
    // false, and the caller then stops.
    number = QInputDialog::getInt(this, tr("Change Materil Number"), label, 0, 0, 21474444, 1, &ok);
    return ok;
}

// Renumbers the selected materials, or one material named by the user when no row is
// selected.
void MaterialsControl::on_pushButton_change_clicked()
{
    if (glWidget->modelList.count() == 0)
        return;
    QList<int> oldMaterials;
    for (const QString &text : rows().selectedTexts())
        oldMaterials.append(text.toInt(nullptr, 10));
    int newMaterial = 0;
    // With no row selected, the user names the old material, which must be present in the model.
    if (oldMaterials.isEmpty()) {
        int oldMaterial = 0;
        if (!askMaterial(tr("Input old material number:"), oldMaterial)
            || !askMaterial(tr("Input new material number:"), newMaterial))
            return;
        if (!glWidget->modelList.current()->materialsPresent.contains(oldMaterial)) {
            QMessageBox::critical(this, tr("Error"),
                                  tr("Old material does not exist in original model!"),
                                  QMessageBox::Ok);
            return;
        }
        oldMaterials.append(oldMaterial);
    } else if (!askMaterial(tr("Input new material number:"), newMaterial)) {
        return;
    }
    ModelClass *m = glWidget->modelList.current();
    // Every chosen material gets the same new number; renumbering 3 and 5 to 7 leaves both as 7.
    for (int oldMaterial : qAsConst(oldMaterials))
        m->renumberMaterial(oldMaterial, newMaterial);
    // Materials are collected again after renumbering, so the refilled list shows the new numbers,
    // all selected, before the redraw.
    m->collectMaterials();
    initWithoutDraw();
    ChangeView();
}
