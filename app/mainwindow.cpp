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
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <limits>
#include <vector>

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
    // Panels that share a place show their tabs above them.
    setTabPosition(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, QTabWidget::North);
    createObjectsControl();
}

// The panels go with the window's children, after this class's part of the window: they
// must not reach it on the way.
Vistrel::~Vistrel()
{
    for (QDockWidget *dock : findChildren<QDockWidget *>()) {
        disconnect(dock, nullptr, this, nullptr);
        dock->toggleViewAction()->disconnect(this);
    }
}

void Vistrel::resizeEvent(QResizeEvent *event)
{
    ui.layoutView(this);
    QMainWindow::resizeEvent(event);
    if (event->size().height() != event->oldSize().height())
        scheduleDockFit();
}

void Vistrel::resizeSlot()
{
    relayoutView();
}

// While panels are closed and made again, the view keeps its place until they are all there:
// each move of the view on the way would draw it again when the display exposes it.
void Vistrel::relayoutView()
{
    if (dockFitHolds > 0) {
        layoutHeld = true;
        return;
    }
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
    // A kind of panel the user has not had yet comes to the front of its tab group; the
    // panels a refresh makes again keep the place their kind had.
    const QString kind = QLatin1String(row.type->className());
    if (!recentPanels.contains(kind))
        recentPanels.prepend(kind);
    connect(panel->toggleViewAction(), &QAction::triggered, this, [this, kind](bool checked) {
        if (checked)
            bringToFront(kind);
    });
    connect(panel, &QDockWidget::dockLocationChanged, this, &Vistrel::scheduleDockFit);
    connect(panel, &QDockWidget::topLevelChanged, this, &Vistrel::scheduleDockFit);
    connect(panel->toggleViewAction(), &QAction::toggled, this, &Vistrel::scheduleDockFit);
    fitDockAreas();
}

void Vistrel::undockPanel(QDockWidget *panel)
{
    const PanelRow &row = panelRow(panel);
    for (const char *signal : row.signalList) {
        if (signal)
            disconnect(panel, signal, this, SLOT(resizeSlot()));
    }
    ui.menuPanels->removeAction(panel->toggleViewAction());
    panel->toggleViewAction()->disconnect(this);
    disconnect(panel, nullptr, this, nullptr);
    removeDockWidget(panel);
    panel->hide();
    panel->deleteLater();
    fitDockAreas();
    relayoutView();
}

// --- sharing a dock area ---

void Vistrel::bringToFront(const QString &kind)
{
    recentPanels.removeAll(kind);
    recentPanels.prepend(kind);
    scheduleDockFit();
}

void Vistrel::panelTabClicked(int index)
{
    auto *bar = qobject_cast<QTabBar *>(sender());
    if (!bar || index < 0)
        return;
    const QString title = bar->tabText(index);
    for (QDockWidget *dock : findChildren<QDockWidget *>()) {
        if (dock->windowTitle() == title && !tabifiedDockWidgets(dock).isEmpty()) {
            bringToFront(QLatin1String(dock->metaObject()->className()));
            return;
        }
    }
}

void Vistrel::scheduleDockFit()
{
    if (fittingDocks || dockFitPending)
        return;
    dockFitPending = true;
    QTimer::singleShot(0, this, [this] {
        dockFitPending = false;
        fitDockAreas();
    });
}

namespace {

// The height a docked panel asks for: its fixed height, or for a panel that may grow and
// shrink its own preferred height within its bounds.
int wantedHeight(const QDockWidget *dock)
{
    return qBound(dock->minimumHeight(), dock->sizeHint().height(), dock->maximumHeight());
}

// Splits panels of the given heights, in their order, into runs that share one place as the
// tabs of one group: as many places as fit into `room` (a group of several also holds its
// tab bar), each run as short as it can be; everything in one group when nothing fits.
std::vector<int> groupSizes(const std::vector<int> &heights, int room, int tabBar, int gap)
{
    const int n = int(heights.size());
    const auto runHeight = [&](int from, int to) {
        const int tallest = *std::max_element(heights.begin() + from, heights.begin() + to);
        return tallest + (to - from > 1 ? tabBar : 0);
    };
    const int none = std::numeric_limits<int>::max() / 2;
    for (int groups = n; groups > 1; --groups) {
        // best[g][i]: the least height of the first i panels in g places; from[g][i] where
        // the last place starts.
        std::vector<std::vector<int>> best(groups + 1, std::vector<int>(n + 1, none));
        std::vector<std::vector<int>> from(groups + 1, std::vector<int>(n + 1, 0));
        best[0][0] = 0;
        for (int g = 1; g <= groups; ++g) {
            for (int i = g; i <= n; ++i) {
                for (int j = g - 1; j < i; ++j) {
                    if (best[g - 1][j] == none)
                        continue;
                    const int h = best[g - 1][j] + runHeight(j, i) + (g > 1 ? gap : 0);
                    if (h < best[g][i]) {
                        best[g][i] = h;
                        from[g][i] = j;
                    }
                }
            }
        }
        if (best[groups][n] <= room) {
            std::vector<int> sizes(groups);
            for (int g = groups, i = n; g > 0; i = from[g][i], --g)
                sizes[g - 1] = i - from[g][i];
            return sizes;
        }
    }
    return {n};
}

} // namespace

// Panels stacked in a dock area must not be drawn over one another, so the panels of an area
// that are taller together than the area share places as tabs: as many places as fit, each
// group showing the panel of its kind the user had last.
void Vistrel::fitDockAreas()
{
    if (dockFitHolds > 0) {
        dockFitHeld = true;
        return;
    }
    if (fittingDocks)
        return;
    fittingDocks = true;
    for (Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
        fitDockArea(area);
    fittingDocks = false;
    // The window's layout makes its tab bars when it next runs.
    QTimer::singleShot(0, this, &Vistrel::tuneTabBars);
}

// The window's layout rests too, so that the view does not shrink and grow back on the way:
// the display would expose it and it would draw again.
Vistrel::DockFitBatch::DockFitBatch(Vistrel *window)
    : window(window)
{
    if (window && window->dockFitHolds++ == 0 && window->layout())
        window->layout()->setEnabled(false);
}

Vistrel::DockFitBatch::~DockFitBatch()
{
    if (!window || --window->dockFitHolds > 0)
        return;
    if (window->layout()) {
        window->layout()->setEnabled(true);
        window->layout()->activate();
    }
    if (window->dockFitHeld) {
        window->dockFitHeld = false;
        window->fitDockAreas();
    }
    if (window->layoutHeld) {
        window->layoutHeld = false;
        window->ui.layoutView(window);
    }
}

// The tab bars of the groups show whole names, scrolled when they are too many to fit, and
// tell which panel the user brings to the front.
void Vistrel::tuneTabBars()
{
    for (QTabBar *bar : findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->setElideMode(Qt::ElideNone);
        bar->setUsesScrollButtons(true);
        for (int i = 0; i < bar->count(); ++i)
            bar->setTabToolTip(i, bar->tabText(i));
        connect(bar, &QTabBar::tabBarClicked, this, &Vistrel::panelTabClicked, Qt::UniqueConnection);
    }
}

void Vistrel::fitDockArea(Qt::DockWidgetArea area)
{
    // The area's panels in the order they were made, as the Panels menu lists them.
    QList<QDockWidget *> panels;
    for (QAction *action : ui.menuPanels->actions()) {
        auto *dock = qobject_cast<QDockWidget *>(action->parent());
        // A panel the user or its create routine hid stays out; one not shown yet is placed
        // as it will show.
        const bool hidden = dock && dock->isHidden() && dock->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (dock && !hidden && !dock->isFloating() && dockWidgetArea(dock) == area)
            panels << dock;
    }
    if (panels.isEmpty())
        return;
    std::vector<int> heights;
    for (QDockWidget *dock : panels)
        heights.push_back(wantedHeight(dock));
    const int room = height() - ui.menubar->height() - ui.toolBar->height() - ui.statusbar->height();
    const int gap = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    QTabBar probe;
    probe.setShape(QTabBar::RoundedNorth);
    probe.addTab(QStringLiteral("X"));
    const std::vector<int> sizes = groupSizes(heights, room, probe.sizeHint().height(), gap);

    QList<QList<QDockWidget *>> groups;
    int at = 0;
    for (int size : sizes) {
        groups << panels.mid(at, size);
        at += size;
    }
    bool same = true;
    for (const QList<QDockWidget *> &group : qAsConst(groups)) {
        for (QDockWidget *dock : group) {
            QList<QDockWidget *> together = tabifiedDockWidgets(dock);
            together.removeAll(dock);
            for (QDockWidget *other : group) {
                if (other != dock && !together.removeAll(other))
                    same = false;
            }
            for (QDockWidget *other : qAsConst(together)) {
                if (panels.contains(other))
                    same = false;
            }
        }
    }
    QList<QDockWidget *> firsts;
    QList<int> groupHeights;
    for (const QList<QDockWidget *> &group : qAsConst(groups)) {
        if (!same) {
            addDockWidget(area, group.first());
            for (int i = 1; i < group.size(); ++i)
                tabifyDockWidget(group.first(), group[i]);
        }
        QDockWidget *front = group.first();
        int frontRank = recentPanels.indexOf(QLatin1String(front->metaObject()->className()));
        for (QDockWidget *dock : group) {
            const int rank = recentPanels.indexOf(QLatin1String(dock->metaObject()->className()));
            if (rank >= 0 && (frontRank < 0 || rank < frontRank)) {
                front = dock;
                frontRank = rank;
            }
        }
        if (group.size() > 1)
            front->raise();
        firsts << front;
        groupHeights << wantedHeight(front);
    }
    resizeDocks(firsts, groupHeights, Qt::Vertical);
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
