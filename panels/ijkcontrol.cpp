/*
 * Runs the IJK dock for structured grids. The spin boxes pick an I, J and K index (-1 for none)
 * and a zone. The radio buttons choose between the grids' outer boundary and the coordinate
 * surfaces at those indices. Every spin change goes through ChangeIJK, which sets the radio
 * buttons from the indices and calls ChangeView. ChangeView stores the choice in the model,
 * rebuilds either the boundary or the intersections, and drops the drawing of the other zones. It
 * always ends in DrawEdges, which adds or removes the intersection edge lines.
 */
#include "panels/ijkcontrol.h"
#include "panels/panelform.h"

#include "app/mainwindow.h"
#include "model/modellistclass.h"
#include "view/glwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <GL/gl.h>

void Ui::IJKControl::setupUi(QDockWidget *dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("IJKControl"));
    PanelForm::fixSize(dock, 160, 200);
    dock->setAcceptDrops(false);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));

    layoutWidget = new QWidget(dockWidgetContents);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    layoutWidget->setGeometry(0, 70, 151, 101);
    gridLayout = new QGridLayout(layoutWidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    struct Row {
        QLabel *Ui::IJKControl::*label;
        QSpinBox *Ui::IJKControl::*spin;
        const char *labelName;
        const char *spinName;
    };
    // Each row names the two members the loop fills, so the four label and spin pairs are built
    // alike. Every spin box starts at -1 within -1..1 until setAxisRange widens it.
    const Row rows[] = {
        {&Ui::IJKControl::label_i, &Ui::IJKControl::set_i, "label_i", "set_i"},
        {&Ui::IJKControl::label_j, &Ui::IJKControl::set_j, "label_j", "set_j"},
        {&Ui::IJKControl::label_k, &Ui::IJKControl::set_k, "label_k", "set_k"},
        {&Ui::IJKControl::label_z, &Ui::IJKControl::set_z, "label_z", "set_z"},
    };
    int at = 0;
    for (const Row &row : rows) {
        QLabel *label = new QLabel(layoutWidget);
        label->setObjectName(QLatin1String(row.labelName));
        label->setAlignment(Qt::AlignCenter);
        gridLayout->addWidget(label, at, 0);
        QSpinBox *spin = new QSpinBox(layoutWidget);
        spin->setObjectName(QLatin1String(row.spinName));
        spin->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        spin->setRange(-1, 1);
        spin->setValue(-1);
        gridLayout->addWidget(spin, at, 1);
        // The new widgets are stored through the member pointers, so label_i to set_z are all set
        // after the loop.
        this->*row.label = label;
        this->*row.spin = spin;
        ++at;
    }

    layoutWidget3 = new QWidget(dockWidgetContents);
    layoutWidget3->setObjectName(QStringLiteral("layoutWidget3"));
    layoutWidget3->setGeometry(8, 0, 131, 42);
    verticalLayout = new QVBoxLayout(layoutWidget3);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    radioButton_boundary = new QRadioButton(layoutWidget3);
    radioButton_boundary->setObjectName(QStringLiteral("radioButton_boundary"));
    radioButton_boundary->setChecked(true);
    verticalLayout->addWidget(radioButton_boundary);
    radioButton_surface = new QRadioButton(layoutWidget3);
    radioButton_surface->setObjectName(QStringLiteral("radioButton_surface"));
    verticalLayout->addWidget(radioButton_surface);

    checkBox_edges = new QCheckBox(dockWidgetContents);
    checkBox_edges->setObjectName(QStringLiteral("checkBox_edges"));
    checkBox_edges->setGeometry(4, 47, 151, 17);
    checkBox_edges->setChecked(false);

    PanelForm::finishSetup(*this, dock);
}

void Ui::IJKControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("IJKControl", "IJK control"));
    label_i->setText(QCoreApplication::translate("IJKControl", "I"));
    label_j->setText(QCoreApplication::translate("IJKControl", "J"));
    label_k->setText(QCoreApplication::translate("IJKControl", "K"));
    label_z->setText(QCoreApplication::translate("IJKControl", "ZONE"));
    radioButton_boundary->setText(QCoreApplication::translate("IJKControl", "Boundary"));
    radioButton_surface->setText(QCoreApplication::translate("IJKControl", "Coordinate surface"));
    checkBox_edges->setText(QCoreApplication::translate("IJKControl", "Edges in intersections"));
}

namespace {

// "I [0:" + (n - 1) + "]" on the label and n - 1 as the spin box's maximum; a value above
// the new maximum is lowered to it first.
void setAxisRange(QLabel *label, QSpinBox *spin, const char *letter, int n)
{
    label->setText(QLatin1String(letter) + QStringLiteral(" [0:") + QString::number(n - 1)
                   + QStringLiteral("]"));
    // Example: n 10 gives "I [0:9]" and lowers a value of 12 to 9. n 0 gives a maximum of -1,
    // leaving only -1.
    if (spin->value() > n - 1)
        spin->setValue(n - 1);
    spin->setMaximum(n - 1);
}

} // namespace

IJKControl::IJKControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , ui(new Ui::IJKControl)
    , glWidget(view)
{
    ui->setupUi(this);
    ModelListClass &list = glWidget->modelList;
    ModelClass *m = list.current();
    // The boxes are loaded from the model only at list index above 0 with a current model that has
    // grids. Otherwise they keep -1 and the range -1..1.
    if (list.count() > 0 && list.currentIndex() > 0 && m && !m->grids.empty()) {
        // Zone -1 takes the model-wide maxI, maxJ and maxK.
        setRanges(m, -1);
        ui->label_z->setText(tr("Zone [0:") + QString::number(int(m->grids.size()) - 1)
                             + QStringLiteral("]"));
        ui->set_i->setValue(m->ijkI);
        ui->set_j->setValue(m->ijkJ);
        ui->set_k->setValue(m->ijkK);
        ui->set_z->setRange(-1, int(m->grids.size()) - 1);
        ui->set_z->setValue(m->ijkZone);
        // The buttons show what the grids draw: a step that drew the outer faces again
        // leaves the kept index in its box.
        int i, j, k;
        // drawnPlanes reports what the grids currently draw, which can differ from the stored
        // ijkI, ijkJ and ijkK.
        m->drawnPlanes(i, j, k);
        if (i >= 0 || j >= 0 || k >= 0)
            ui->radioButton_surface->setChecked(true);
    }
    connect(ui->radioButton_boundary, &QRadioButton::toggled, this, &IJKControl::ChangeView);
    connect(ui->radioButton_surface, &QRadioButton::toggled, this, &IJKControl::ChangeView);
    connect(ui->checkBox_edges, &QCheckBox::toggled, this, &IJKControl::DrawEdges);
    // The spin boxes are connected last, so loading them above started no rebuild.
    for (QSpinBox *spin : {ui->set_i, ui->set_j, ui->set_k, ui->set_z})
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &IJKControl::ChangeIJK);
    show();
}

IJKControl::~IJKControl() = default;

void IJKControl::shownPlanes(int &i, int &j, int &k) const
{
    i = j = k = -1;
    // In Boundary mode all three come back as -1, whatever the boxes hold.
    if (ui->radioButton_boundary->isChecked())
        return;
    i = ui->set_i->value();
    j = ui->set_j->value();
    k = ui->set_k->value();
}

int IJKControl::edgeModeOfActions() const
{
    const Ui::MainWindow &form = glWidget->mainWin->ui;
    // Contour edges win over surface edges; 0 means neither action is checked.
    if (form.actionViewContourEdges->isChecked())
        return 1;
    return form.actionViewSurfaceEdges->isChecked() ? 2 : 0;
}

void IJKControl::setRanges(const ModelClass *m, int zone)
{
    int ni = m->maxI, nj = m->maxJ, nk = m->maxK;
    // A zone outside 0..grids-1, -1 included, keeps the model-wide sizes.
    if (zone >= 0 && zone < int(m->grids.size())) {
        const GridClass &grid = *m->grids[size_t(zone)];
        ni = grid.I;
        nj = grid.J;
        nk = grid.K;
    }
    setAxisRange(ui->label_i, ui->set_i, "I", ni);
    setAxisRange(ui->label_j, ui->set_j, "J", nj);
    setAxisRange(ui->label_k, ui->set_k, "K", nk);
}

void IJKControl::ChangeIJK()
{
    // All three at -1 selects Boundary; any index at 0 or above selects Coordinate surface.
    // Setting the buttons can already run ChangeView from their toggles, and the direct call
    // covers buttons that were already set.
    if (ui->set_i->value() == -1 && ui->set_j->value() == -1 && ui->set_k->value() == -1) {
        ui->radioButton_surface->setChecked(false);
        ui->radioButton_boundary->setChecked(true);
    } else {
        ui->radioButton_boundary->setChecked(false);
        ui->radioButton_surface->setChecked(true);
    }
    ChangeView();
}

// Runs again from the radio buttons' toggles and from the spin boxes clamped here; every
// run rebuilds from the widgets alone, so the result is the same each time.
void IJKControl::ChangeView()
{
    ModelListClass &list = glWidget->modelList;
    ModelClass *m = list.current();
    // With one list entry or none, or no current model, only the edge lines are updated.
    if (list.count() <= 1 || !m) {
        DrawEdges();
        return;
    }
    Ui::MainWindow &form = glWidget->mainWin->ui;
    m->clearPicksAndSelection();

    QAction *isolines = form.actionViewColorLines;
    // Isolines are offered only on the boundary, and there only while faces are coloured by
    // function. Any coordinate surface switches the model's colour lines off and disables the
    // action.
    if (ui->set_i->value() < 0 && ui->set_j->value() < 0 && ui->set_k->value() < 0) {
        if (form.actionViewFacesFunction->isChecked())
            isolines->setEnabled(true);
    } else {
        if (isolines->isChecked()) {
            m->setViewColorLines(false);
            m->clearColorLines();
        }
        isolines->setChecked(false);
        isolines->setEnabled(false);
    }

    const int z = ui->set_z->value();
    // The axis ranges follow the chosen zone's sizes before the indices are read, so no stored
    // index exceeds that zone.
    setRanges(m, z);

    int i, j, k;
    if (ui->radioButton_boundary->isChecked())
        ui->radioButton_surface->setChecked(false);
    shownPlanes(i, j, k);
    m->ijkI = i;
    m->ijkJ = j;
    m->ijkK = k;
    m->ijkZone = z;

    if (isolines->isChecked())
        m->clearColorLines();
    m->rebuildColors = true;
    m->clearPlanes();
    glWidget->makeCurrent();
    // With no index set, the model's data are prepared again for the boundary. Otherwise every
    // grid cuts its surfaces at i, j, k and the model records them as its planes.
    const bool boundary = i < 0 && j < 0 && k < 0;
    if (boundary) {
        m->prepareData();
    } else {
        for (auto &grid : m->grids)
            grid->intersectIJK(i, j, k);
        m->planeI = i;
        m->planeJ = j;
        m->planeK = k;
    }
    m->buildDisplayLists();
    // The isolines are cut from the colour-map coordinates, which the display lists have
    // just made for the rebuilt faces.
    if (boundary && isolines->isChecked()) {
        m->generateLines(glWidget->colorMap);
        m->buildDisplayLists();
    }

    // With a zone chosen, every other grid is emptied: its triangle count is set to 0 and its
    // display list at listBase + 2 is deleted. A listBase of 0 or below deletes nothing.
    if (z >= 0) {
        for (size_t g = 0; g < m->grids.size(); ++g) {
            if (int(g) == z)
                continue;
            GridClass &grid = *m->grids[g];
            grid.triangleVertexCount = 0;
            if (grid.listBase > 0)
                glDeleteLists(GLuint(grid.listBase + 2), 1);
        }
    }
    DrawEdges();
}

void IJKControl::DrawEdges()
{
    ModelClass *m = glWidget->modelList.current();
    const int si = ui->set_i->value(), sj = ui->set_j->value(), sk = ui->set_k->value();
    int i, j, k;
    shownPlanes(i, j, k);
    glWidget->makeCurrent();
    // Edge lines are removed when the box is off, no index is set, or Boundary is chosen. The
    // removal work runs only for a model in edge mode 3, the mode set below for intersection
    // edges.
    if (!ui->checkBox_edges->isChecked() || (si == -1 && sj == -1 && sk == -1)
        || ui->radioButton_boundary->isChecked()) {
        if (m && m->edgesMode == 3) {
            for (auto &grid : m->grids) {
                grid->edgeLinePointCount = 0;
                grid->edgeLinePoints.clear();
            }
            // After the grids' edge points are cleared, the edge mode goes back to what the menu
            // actions say.
            m->setViewEdges(edgeModeOfActions());
            // Only the edges change, so the colours are not rebuilt.
            m->rebuildColors = false;
            m->planeI = i;
            m->planeJ = j;
            m->planeK = k;
            m->buildDisplayLists();
        }
        glWidget->updateGL();
        return;
    }
    // Adding edges needs a model, while removal above also copes with none.
    if (!m)
        return;
    // The menu's edge mode is set before the grids build their intersection edges, then mode 3
    // replaces it for drawing.
    m->setViewEdges(edgeModeOfActions());
    for (auto &grid : m->grids)
        grid->constructIntersectEdges(i, j, k, 3 * grid->edgeLinePointCount);
    m->setViewEdges(3);
    m->rebuildColors = false;
    m->planeI = i;
    m->planeJ = j;
    m->planeK = k;
    m->buildDisplayLists();
    // The view is repainted in both paths, so the edge box always takes effect at once.
    glWidget->updateGL();
}
