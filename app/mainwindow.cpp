#include "app/mainwindow.h"

#include "panels/colorsizecontrol.h"
#include "panels/functioncontrol.h"
#include "panels/gradientcontrol.h"
#include "panels/ijkcontrol.h"
#include "panels/intersectcontrol.h"
#include "panels/isocontrol.h"
#include "panels/materialscontrol.h"
#include "panels/neighbourscontrol.h"
#include "panels/objectscontrol.h"
#include "panels/opacitycontrol.h"
#include "panels/pointcontrol.h"
#include "panels/primitivescontrol.h"
#include "panels/stereo3dcontrol.h"
#include "panels/zonescontrol.h"
#include "view/glwidget.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMenu>

Vistrel::Vistrel(QWidget *parent)
    : QMainWindow(parent)
{
    LastFolder = QDir::currentPath();
    ui.setupUi(this);
    for (int i = 0; i < 10; ++i) {
        QAction *action = new QAction(this);
        action->setVisible(false);
        action->setText(QString::number(i));
        connect(action, &QAction::triggered, this, &Vistrel::openRecentFile);
        ui.menuRecentFiles->insertAction(ui.actionClearRecentFiles, action);
        ui.recentFileActs.append(action);
    }
    ui.menuRecentFiles->insertSeparator(ui.actionClearRecentFiles);
    ui.menuRecentFiles->setEnabled(false);
    createObjectsControl();
}

Vistrel::~Vistrel() = default;

void Vistrel::resizeEvent(QResizeEvent *event)
{
    ui.layoutView(this);
    QMainWindow::resizeEvent(event);
}

void Vistrel::resizeSlot()
{
    ui.layoutView(this);
}

// --- dock panels ---

namespace {

// How each panel class is docked, found by the panel's type: its area, which of its dock
// signals redo the layout (in connection order), and whether it starts hidden until checked in
// the Panels menu.
struct PanelRow {
    const QMetaObject *type;
    Qt::DockWidgetArea area;
    const char *signalList[3];
    bool hidden;
};

#define LOCATION SIGNAL(dockLocationChanged(Qt::DockWidgetArea))
#define VISIBILITY SIGNAL(visibilityChanged(bool))
#define FEATURES SIGNAL(featuresChanged(QDockWidget::DockWidgetFeatures))
#define PANEL(Class) &Class::staticMetaObject

const PanelRow panelTable[] = {
    {PANEL(ObjectsControl), Qt::LeftDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
    {PANEL(FunctionControl), Qt::RightDockWidgetArea, {FEATURES, VISIBILITY, LOCATION}, false},
    {PANEL(GradientControl), Qt::LeftDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
    {PANEL(ZonesControl), Qt::RightDockWidgetArea, {FEATURES, VISIBILITY, LOCATION}, false},
    {PANEL(IJKControl), Qt::RightDockWidgetArea, {FEATURES, LOCATION, VISIBILITY}, false},
    {PANEL(IntersectControl), Qt::RightDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
    {PANEL(ColorSizeControl), Qt::RightDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
    {PANEL(MaterialsControl), Qt::RightDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
    {PANEL(OpacityControl), Qt::LeftDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
    {PANEL(PrimitivesControl), Qt::RightDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, true},
    {PANEL(NeighboursControl), Qt::LeftDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, true},
    {PANEL(Stereo3DControl), Qt::LeftDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
    {PANEL(IsoControl), Qt::RightDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
    {PANEL(PointControl), Qt::RightDockWidgetArea, {LOCATION, VISIBILITY, nullptr}, false},
};

const PanelRow &panelRow(const QDockWidget *panel)
{
    const QMetaObject *type = panel->metaObject();
    for (const PanelRow &row : panelTable) {
        if (row.type == type)
            return row;
    }
    qFatal("Vistrel: no dock row for %s", type->className());
}

} // namespace

template <class Panel> void Vistrel::createControl(Panel *Ui::MainWindow::*pointer)
{
    closeControl(pointer);
    Panel *panel = new Panel(this, ui.glWidget);
    ui.*pointer = panel;
    dockPanel(panel);
}

// The panel leaves the menu, the dock area and the form at once but is deleted only when
// control returns to the event loop: a panel may be closed from inside one of its own slots.
template <class Panel> void Vistrel::closeControl(Panel *Ui::MainWindow::*pointer)
{
    Panel *panel = ui.*pointer;
    if (!panel)
        return;
    ui.*pointer = nullptr;
    undockPanel(panel);
}

void Vistrel::dockPanel(QDockWidget *panel)
{
    const PanelRow &row = panelRow(panel);
    ui.menuPanels->addAction(panel->toggleViewAction());
    for (const char *signal : row.signalList) {
        if (signal)
            connect(panel, signal, this, SLOT(resizeSlot()));
    }
    addDockWidget(row.area, panel);
    if (row.hidden)
        panel->hide();
}

void Vistrel::undockPanel(QDockWidget *panel)
{
    const PanelRow &row = panelRow(panel);
    for (const char *signal : row.signalList) {
        if (signal)
            disconnect(panel, signal, this, SLOT(resizeSlot()));
    }
    ui.menuPanels->removeAction(panel->toggleViewAction());
    removeDockWidget(panel);
    panel->hide();
    panel->deleteLater();
    ui.layoutView(this);
}

void Vistrel::createObjectsControl() { createControl(&Ui::MainWindow::objectsControl); }
void Vistrel::closeObjectsControl() { closeControl(&Ui::MainWindow::objectsControl); }
void Vistrel::createFunctionControl() { createControl(&Ui::MainWindow::functionControl); }
void Vistrel::closeFunctionControl() { closeControl(&Ui::MainWindow::functionControl); }
void Vistrel::createGradientControl() { createControl(&Ui::MainWindow::gradientControl); }
void Vistrel::closeGradientControl() { closeControl(&Ui::MainWindow::gradientControl); }
void Vistrel::createZonesControl() { createControl(&Ui::MainWindow::zonesControl); }
void Vistrel::closeZonesControl() { closeControl(&Ui::MainWindow::zonesControl); }
void Vistrel::createNeighboursControl() { createControl(&Ui::MainWindow::neighboursControl); }
void Vistrel::closeNeighboursControl() { closeControl(&Ui::MainWindow::neighboursControl); }
void Vistrel::createIJKControl() { createControl(&Ui::MainWindow::ijkControl); }
void Vistrel::closeIJKControl() { closeControl(&Ui::MainWindow::ijkControl); }
void Vistrel::createIntersectControl() { createControl(&Ui::MainWindow::intersectControl); }
void Vistrel::closeIntersectControl() { closeControl(&Ui::MainWindow::intersectControl); }
void Vistrel::createColorSizeControl() { createControl(&Ui::MainWindow::colorSizeControl); }
void Vistrel::closeColorSizeControl() { closeControl(&Ui::MainWindow::colorSizeControl); }
void Vistrel::createMaterialsControl() { createControl(&Ui::MainWindow::materialsControl); }
void Vistrel::closeMaterialsControl() { closeControl(&Ui::MainWindow::materialsControl); }
void Vistrel::createOpacityControl() { createControl(&Ui::MainWindow::opacityControl); }
void Vistrel::closeOpacityControl() { closeControl(&Ui::MainWindow::opacityControl); }
void Vistrel::createPrimitivesControl() { createControl(&Ui::MainWindow::primitivesControl); }
void Vistrel::closePrimitivesControl() { closeControl(&Ui::MainWindow::primitivesControl); }
void Vistrel::createStereo3DControl() { createControl(&Ui::MainWindow::stereo3DControl); }
void Vistrel::closeStereo3DControl() { closeControl(&Ui::MainWindow::stereo3DControl); }
void Vistrel::createIsoControl() { createControl(&Ui::MainWindow::isoControl); }
void Vistrel::closeIsoControl() { closeControl(&Ui::MainWindow::isoControl); }
void Vistrel::createPointControl() { createControl(&Ui::MainWindow::pointControl); }
void Vistrel::closePointControl() { closeControl(&Ui::MainWindow::pointControl); }
