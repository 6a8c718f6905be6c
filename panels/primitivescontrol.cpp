#include "panels/primitivescontrol.h"

#include "panels/panelform.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QListWidget>

namespace {

// The volume cells in list order, each with the member holding its row text.
struct VolumeRow {
    int type;
    QString PrimitivesControl::*text;
};

const VolumeRow volumeRows[] = {
    {CELL_PYRAMID, &PrimitivesControl::pyramidText},
    {CELL_PRISM, &PrimitivesControl::prismText},
    {CELL_TETRAHEDRON, &PrimitivesControl::tetrahedronText},
    {CELL_HEXAHEDRON, &PrimitivesControl::hexahedronText},
};

// Polygons listed by their corner count; points, segments and the 100-corner type are not.
constexpr int firstPolygon = 3;
constexpr int lastPolygon = 99;

} // namespace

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
    , gonText(tr("-gon"))
    , pyramidText(tr("Piramid"))
    , prismText(tr("Triangle prism"))
    , hexahedronText(tr("Hexahedron"))
    , tetrahedronText(tr("Tetrahedron"))
    , ui(new Ui::PrimitivesControl)
    , glWidget(view)
{
    ui->setupUi(this);
    initFields();
    connect(ui->pushButton_apply, &QPushButton::clicked, this, &PrimitivesControl::ChangeView);
    connect(ui->pushButton_selectAll, &QPushButton::clicked, this, &PrimitivesControl::SelectAll);
    connect(ui->pushButton_deselectAll, &QPushButton::clicked, this,
            &PrimitivesControl::DeSelectAll);
    connect(ui->listWidget_primitives, &QListWidget::itemSelectionChanged, this,
            &PrimitivesControl::EnableButton);
    show();
}

PrimitivesControl::~PrimitivesControl() = default;

void PrimitivesControl::SelectAll()
{
    ui->listWidget_primitives->selectAll();
}

void PrimitivesControl::DeSelectAll()
{
    ui->listWidget_primitives->clearSelection();
}

void PrimitivesControl::EnableButton()
{
    ui->pushButton_apply->setEnabled(!ui->listWidget_primitives->selectedItems().isEmpty());
}

int PrimitivesControl::rowType(const QString &text) const
{
    for (const VolumeRow &row : volumeRows) {
        if (text == this->*row.text)
            return row.type;
    }
    bool ok = false;
    const int type = text.toInt(&ok);
    return ok && type >= 0 && type < CELL_TYPE_COUNT ? type : -1;
}

// Draws only the cells of the selected types; types without a row are switched off.
void PrimitivesControl::ChangeView()
{
    ModelClass *m = glWidget->modelList.current();
    if (!m)
        return;
    m->clearPicksAndSelection();
    const QList<QListWidgetItem *> selected = ui->listWidget_primitives->selectedItems();
    for (auto &mesh : m->meshes) {
        std::fill(std::begin(mesh->typeShown), std::end(mesh->typeShown), false);
        for (const QListWidgetItem *item : selected) {
            const int type = rowType(item->text());
            if (type >= 0)
                mesh->typeShown[type] = true;
        }
        mesh->buildVisibleFaces(m->shownMaterials);
    }
    m->rebuildColors = true;
    m->clearPlanes();
    glWidget->makeCurrent();
    m->buildDisplayLists();
    glWidget->update();
}

// Lists the cell types of the current model's meshes, all selected.
void PrimitivesControl::initFields()
{
    std::fill(std::begin(typePresent), std::end(typePresent), false);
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
    for (int n = firstPolygon; n <= lastPolygon; ++n) {
        if (typePresent[n])
            list->addItem(QString::number(n));
    }
    for (const VolumeRow &row : volumeRows) {
        if (typePresent[row.type])
            list->addItem(this->*row.text);
    }
    SelectAll();
}
