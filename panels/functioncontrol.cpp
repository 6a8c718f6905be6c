/*
 * Runs the Functions dock. Choosing a function, or switching between vertex and cell functions,
 * recolours the current model. Apply either restores the whole model or asks it to keep the part
 * whose values of the chosen function lie between MIN and MAX. The constructor sets the check box
 * and fills the combo box before connecting them. Every recolour then goes through ChangeView: it
 * stores the chosen index in the model, refreshes MIN and MAX, rebuilds the display lists, and
 * hands isolines to the colour-size panel when that panel exists and colour lines are on.
 */
#include "panels/functioncontrol.h"
#include "panels/panelform.h"

#include "app/mainwindow.h"
#include "model/modellistclass.h"
#include "panels/colorsizecontrol.h"
#include "view/glwidget.h"
#include "view/modelbuild.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void Ui::FunctionControl::setupUi(QDockWidget *dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("FunctionControl"));
    PanelForm::fixSize(dock, 160, 175);
    dock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));

    // Each widget of the form at its place.
    const auto place = [this](QWidget *w, const char *name, const QRect &geometry) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(geometry);
    };
    comboBox = new QComboBox(dockWidgetContents);
    place(comboBox, "comboBox", {0, 0, 160, 31});
    checkBox_inCells = new QCheckBox(dockWidgetContents);
    place(checkBox_inCells, "checkBox_inCells", {10, 35, 141, 17});
    label = new QLabel(dockWidgetContents);
    place(label, "label", {10, 58, 31, 16});
    lineEdit_min = new QLineEdit(dockWidgetContents);
    place(lineEdit_min, "lineEdit_min", {40, 58, 111, 20});
    lineEdit_min->setEnabled(false);
    label_2 = new QLabel(dockWidgetContents);
    place(label_2, "label_2", {10, 78, 31, 16});
    lineEdit_max = new QLineEdit(dockWidgetContents);
    place(lineEdit_max, "lineEdit_max", {40, 78, 111, 20});
    lineEdit_max->setEnabled(false);
    checkBox_all = new QCheckBox(dockWidgetContents);
    place(checkBox_all, "checkBox_all", {10, 103, 141, 17});
    checkBox_all->setChecked(true);
    pushButton = new QPushButton(dockWidgetContents);
    place(pushButton, "pushButton", {40, 124, 75, 23});

    PanelForm::finishSetup(*this, dock);
}

void Ui::FunctionControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("FunctionControl", "Functions"));
    checkBox_inCells->setText(QCoreApplication::translate("FunctionControl", "Functions in faces"));
    label->setText(QCoreApplication::translate("FunctionControl", "MIN:"));
    label_2->setText(QCoreApplication::translate("FunctionControl", "MAX:"));
    checkBox_all->setText(QCoreApplication::translate("FunctionControl", "All"));
    pushButton->setText(QCoreApplication::translate("FunctionControl", "Apply"));
}

namespace {

// Six significant digits, so a field can hold a rounded value: 0.123456789 shows as 0.123457.
QString fieldNumber(double value) { return QString::number(value, 'g', 6); }

// A field's number; a text that is not one reads 0.
double fieldValue(const QLineEdit *field) { return field->text().toDouble(); }

} // namespace

// Filling the combo box before it is connected keeps the panel's opening from changing the
// view.
FunctionControl::FunctionControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , ui(new Ui::FunctionControl)
    , glWidget(view)
{
    ui->setupUi(this);
    // The check box is set first and the combo box filled next, both while unconnected.
    initCheckBox();
    initFields();
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FunctionControl::ChangeView);
    connect(ui->checkBox_inCells, &QCheckBox::clicked, this, &FunctionControl::ChangeFunc);
    // MIN and MAX show the chosen function's range from the start.
    initialize();
    show();
}

FunctionControl::~FunctionControl() = default;

bool FunctionControl::functionRange(float &min, float &max) const
{
    const ModelClass *m = glWidget->modelList.current();
    // Any functionLocation other than 1, 0 included, asks for the cell functions' range.
    return m && m->currentFunctionRange(m->functionLocation != 1, min, max);
}

void FunctionControl::showRange(float min, float max)
{
    ui->lineEdit_min->setText(fieldNumber(min));
    ui->lineEdit_max->setText(fieldNumber(max));
}

void FunctionControl::initialize()
{
    float min, max;
    if (functionRange(min, max))
        showRange(min, max);
}

void FunctionControl::initFields()
{
    // Nothing is filled while the list's current index is 0 or below; the combo box then keeps its
    // items.
    if (glWidget->modelList.currentIndex() <= 0)
        return;
    const ModelClass *m = glWidget->modelList.current();
    const QStringList &names =
        m->functionLocation == 2 ? m->cellFunctionNames : m->vertexFunctionNames;
    ui->comboBox->clear();
    ui->comboBox->addItems(names);
    const int f = m->currentFunction;
    // A stored function index outside the names selects the first name.
    ui->comboBox->setCurrentIndex(f >= 0 && f < names.size() ? f : 0);
}

void FunctionControl::initCheckBox()
{
    const ModelClass *m = glWidget->modelList.current();
    if (!m)
        return;
    const BasicClass *mesh = m->meshes.empty() ? nullptr : m->meshes.front().get();
    const BasicClass *grid = m->grids.empty() ? nullptr : m->grids.front().get();
    // Only a first mesh or first grid with both countOfCF and CountOfFunctions above zero lets the
    // user choose where functions live.
    const auto hasBoth = [](const BasicClass *b) {
        return b && b->countOfCF > 0 && b->CountOfFunctions > 0;
    };
    QCheckBox *box = ui->checkBox_inCells;
    if (glWidget->modelList.currentIndex() > 0 && (hasBoth(mesh) || hasBoth(grid))) {
        box->setEnabled(true);
        if (m->functionLocation == 2)
            box->setChecked(true);
        return;
    }
    // Otherwise the box is locked. It is ticked when the first mesh, or failing that the first
    // grid, has cell functions. It is unticked when there is neither, and left as it was in any
    // other case.
    box->setEnabled(false);
    const BasicClass *first = mesh ? mesh : grid;
    if (first && first->countOfCF > 0)
        box->setChecked(true);
    else if (!first)
        box->setChecked(false);
}

void FunctionControl::on_checkBox_all_toggled(bool checked)
{
    ui->lineEdit_min->setEnabled(!checked);
    ui->lineEdit_max->setEnabled(!checked);
}

void FunctionControl::ChangeFunc()
{
    ModelClass *m = glWidget->modelList.current();
    if (!m)
        return;
    // A locked, unticked box leaves functionLocation unchanged, so a model with a single kind of
    // function keeps its location.
    if (ui->checkBox_inCells->isChecked())
        m->functionLocation = 2;
    else if (ui->checkBox_inCells->isEnabled())
        m->functionLocation = 1;
    // Refilling the combo box can itself run ChangeView through currentIndexChanged. The direct
    // call below makes sure the view is redone even when initFields fills nothing.
    initFields();
    ChangeView();
}

void FunctionControl::ChangeView()
{
    const int index = ui->comboBox->currentIndex();
    // Index -1 (as while the combo box is cleared) or list index 0 or below leaves the view alone.
    if (index < 0 || glWidget->modelList.currentIndex() <= 0)
        return;
    ModelClass *m = glWidget->modelList.current();
    m->currentFunction = index;
    initialize();
    m->rebuildColors = true;
    glWidget->refreshPlanes(m);
    // Building the display lists needs the view's GL context to be current.
    glWidget->makeCurrent();
    m->buildDisplayLists();
    Ui::MainWindow &form = glWidget->mainWin->ui;
    // With colour lines on, the colour-size panel regenerates the isolines for the new function
    // and repaints. Otherwise the view is only repainted.
    if (form.actionViewColorLines->isChecked() && form.colorSizeControl)
        form.colorSizeControl->ChangeView();
    else
        glWidget->update();
    glWidget->updateGradientControl();
}

void FunctionControl::correctFields(double min, double max)
{
    QLineEdit *low = ui->lineEdit_min, *high = ui->lineEdit_max;
    // Example with range 0..10: MIN 7 and MAX 2 swap to 2 and 7, and MIN 12 with MAX 15 become 0
    // and 10. The order of the steps matters: out-of-range ends are reset first, then swapped,
    // then clamped.
    if (fieldValue(low) > max)
        low->setText(fieldNumber(min));
    if (fieldValue(high) < min)
        high->setText(fieldNumber(max));
    if (fieldValue(high) < fieldValue(low)) {
        const QString text = low->text();
        low->setText(high->text());
        high->setText(text);
    }
    if (fieldValue(high) > max)
        high->setText(fieldNumber(max));
    if (fieldValue(low) < min)
        low->setText(fieldNumber(min));
}

void FunctionControl::on_pushButton_clicked()
{
    ModelListClass &list = glWidget->modelList;
    ModelClass *m = list.current();
    float min, max;
    // Apply needs more than one list entry, a current model and a range for its function;
    // otherwise nothing happens.
    if (list.count() <= 1 || !m || !functionRange(min, max))
        return;
    // Picks and the selection are cleared because the model's cells are about to change.
    m->clearPicksAndSelection();
    glWidget->makeCurrent();

    if (ui->checkBox_all->isChecked()) {
        // Every cell comes back as it was: filtering again by the range read back from its
        // six-digit text could drop the cells that hold the exact minimum or maximum.
        showRange(min, max);
        ModelBuild building(glWidget, this);
        if (!m->meshes.empty()) {
            const ViewSettings &settings = glWidget->settings;
            m->drawAllPoints = settings.drawAllPoints;
            m->shade_type = settings.shade_type;
            m->func_isolines = settings.func_isolines;
            // A mesh model gets its drawing settings back from the view before its function range
            // filter is dropped.
            m->clearFunctionRange(&glWidget->colorMap);
        }
        ChangeView();
        building.restoreStatus();
        glWidget->update();
        return;
    }

    // MAX is passed before MIN in applyFunctionRange's arguments.
    correctFields(min, max);
    ModelBuild building(glWidget, this);
    ModelClass *result = nullptr;
    const int code = m->applyFunctionRange(float(fieldValue(ui->lineEdit_max)),
                                           float(fieldValue(ui->lineEdit_min)),
                                           ui->comboBox->currentIndex(), &result, m,
                                           glWidget->displayListCounter, &glWidget->colorMap);
    // A nonzero code is a failure. The result is still handed to adopt with that code, then the
    // failure is reported.
    if (code != 0) {
        building.adopt(code, result, m);
        building.reportFailure();
        building.restoreStatus();
        return;
    }
    // When adopt takes the result, the objects panel is created if it is not open.
    if (building.adopt(code, result, m, true)) {
        Vistrel *mw = glWidget->mainWin;
        if (!mw->ui.objectsControl)
            mw->createObjectsControl();
        glWidget->update();
    }
    building.restoreStatus();
    glWidget->update();
}

// Return in either field applies the range just as the button does.
void FunctionControl::on_lineEdit_min_returnPressed() { on_pushButton_clicked(); }

void FunctionControl::on_lineEdit_max_returnPressed() { on_pushButton_clicked(); }
