/*
 * Builds the Zones dock, a list of the current model's blocks with select-all, deselect-all and
 * apply buttons, and shows only the blocks whose rows are selected. setupUi creates the widgets,
 * and rows() wraps them in a RowChoice that the constructor connects to the three slots.
 * initFields fills the rows and the parallel lists zoneLabels and zoneNumbers, grids before
 * meshes, then selects every row and applies. ChangeView maps the selected row texts back to zone
 * numbers through zoneLabels and writes them to the model's shownZones before rebuilding its
 * drawing state. setupUi must run first, because rows() and retranslateUi read the widget fields
 * it sets.
 */
#include "panels/zonescontrol.h"
#include "panels/panelform.h"

#include "app/mainwindow.h"
#include "model/modellistclass.h"
#include "panels/materialscontrol.h"
#include "panels/rowchoice.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

void Ui::ZonesControl::setupUi(QDockWidget *dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("ZonesControl"));
    dock->setWindowModality(Qt::NonModal);
    PanelForm::fixSize(dock, 160, 175);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    listWidget_zones = new QListWidget(dockWidgetContents);
    listWidget_zones->setObjectName(QStringLiteral("listWidget_zones"));
    listWidget_zones->setGeometry(4, 0, 150, 81);
    listWidget_zones->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listWidget_zones->setCurrentRow(-1);
    // Each row names the member field through a pointer-to-member, so one loop creates all three
    // buttons; the rects stack them 23 px apart, starting 1 px below the list, which ends at y 81.
    struct ButtonRow {
        QPushButton *Ui::ZonesControl::*button;
        const char *name;
        QRect geometry;
    };
    const ButtonRow buttons[] = {
        {&Ui::ZonesControl::pushButton_selectAll, "pushButton_selectAll", {24, 82, 110, 23}},
        {&Ui::ZonesControl::pushButton_deselectAll, "pushButton_deselectAll", {24, 105, 110, 23}},
        {&Ui::ZonesControl::pushButton_apply, "pushButton_apply", {24, 128, 111, 23}},
    };
    for (const ButtonRow &row : buttons) {
        QPushButton *button = new QPushButton(dockWidgetContents);
        button->setObjectName(QLatin1String(row.name));
        button->setGeometry(row.geometry);
        // Stores the button in its named field; rows() and retranslateUi read these fields later.
        this->*row.button = button;
    }
    PanelForm::finishSetup(*this, dock);
}

void Ui::ZonesControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("ZonesControl", "Zones"));
    pushButton_apply->setText(QCoreApplication::translate("ZonesControl", "Apply"));
    pushButton_selectAll->setText(QCoreApplication::translate("ZonesControl", "SelectAll"));
    pushButton_deselectAll->setText(QCoreApplication::translate("ZonesControl", "DeselectAll"));
}

ZonesControl::ZonesControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , ui(new Ui::ZonesControl)
    , glWidget(view)
{
    ui->setupUi(this);
    // Fills the rows before the RowChoice connection is made.
    initFields();
    rows().connectTo(this, &ZonesControl::ChangeView, &ZonesControl::SelectAll,
                     &ZonesControl::DeSelectAll);
    show();
}

ZonesControl::~ZonesControl() = default;

// Builds a fresh RowChoice over the four widgets on each call and returns it by value.
RowChoice ZonesControl::rows() const
{
    return {ui->listWidget_zones, ui->pushButton_selectAll, ui->pushButton_deselectAll,
            ui->pushButton_apply};
}

void ZonesControl::SelectAll() { rows().selectAllRows(); }
void ZonesControl::DeSelectAll() { rows().clearRows(); }

// Lists every block of the current model, selects them all and shows them.
void ZonesControl::initFields()
{
    // With no models the method returns at once, so the old rows, labels and numbers all stay.
    if (glWidget->modelList.count() == 0)
        return;
    zoneLabels.clear();
    zoneNumbers.clear();
    ui->listWidget_zones->clear();
    if (ModelClass *m = glWidget->modelList.current()) {
        auto add = [this](const BasicClass &block) {
            // A block with an empty name is labelled by its zone number, so an unnamed zone 3
            // shows as "3".
            zoneLabels.append(block.name.isEmpty() ? QString::number(block.zoneNumber) : block.name);
            zoneNumbers.append(block.zoneNumber);
        };
        for (const auto &grid : m->grids)
            add(*grid);
        for (const auto &mesh : m->meshes)
            add(*mesh);
    }
    ui->listWidget_zones->addItems(zoneLabels);
    // Selecting every row and then applying starts the panel with all zones shown.
    SelectAll();
    ChangeView();
}

// Shows the zones of the selected rows. Rows with equal texts stand for the first of them.
void ZonesControl::ChangeView()
{
    // With zero or one model loaded, the selection is not applied and shownZones stays as it was.
    if (glWidget->modelList.count() <= 1)
        return;
    ModelClass *m = glWidget->modelList.current();
    if (!m)
        return;
    m->clearPicksAndSelection();
    m->shownZones.clear();
    for (const QString &text : rows().selectedTexts()) {
        // A text that is missing from zoneLabels gives -1 and adds no zone.
        const int at = zoneLabels.indexOf(text);
        if (at >= 0)
            m->shownZones.append(zoneNumbers.at(at));
    }
    // The flag is set before the display lists are rebuilt, so the new lists use fresh colours.
    m->rebuildColors = true;
    glWidget->refreshPlanes(m);
    // The widget's GL context is made current because buildDisplayLists runs outside the widget's
    // paint call.
    glWidget->makeCurrent();
    m->buildDisplayLists();
    // The materials panel lists the materials of the zones now shown.
    if (MaterialsControl *materials = glWidget->mainWin->ui.materialsControl) {
        // Materials are collected first so that the materials panel's initFields reads the list
        // for the zones now shown.
        m->collectMaterials();
        materials->initFields();
    }
    // Schedules a repaint with the rebuilt lists.
    glWidget->update();
}
