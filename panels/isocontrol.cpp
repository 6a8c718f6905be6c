/*
 * Builds isosurface models from a model's current vertex function and shows the panel that chooses
 * the values. With uniformity checked, a spin box gives how many evenly spaced values lie inside
 * the function's range. Otherwise a line edit holds the typed values split at ";". ChangeView
 * opens one ModelBuild and keeps it in build while it calls ChangeViewInModel for the current
 * model, or for every model after the first. ChangeViewInModel makes its own build when called on
 * its own.
 */
#include "panels/isocontrol.h"

#include "panels/panelform.h"
#include "view/glwidget.h"
#include "view/modelbuild.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>

void Ui::IsoControl::setupUi(QDockWidget *dock)
{
    PanelForm::fixSize(dock, 160, 100);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dockWidgetContents = PanelForm::beginSetup(dock, "IsoControl");
    checkBox_uniformity = new QCheckBox(dockWidgetContents);
    checkBox_uniformity->setObjectName(QStringLiteral("checkBox_uniformity"));
    checkBox_uniformity->setGeometry(5, 5, 150, 20);
    checkBox_uniformity->setChecked(true);
    label_count = new QLabel(dockWidgetContents);
    label_count->setObjectName(QStringLiteral("label_count"));
    label_count->setGeometry(5, 28, 150, 17);
    spinBox_count = new QSpinBox(dockWidgetContents);
    spinBox_count->setObjectName(QStringLiteral("spinBox_count"));
    spinBox_count->setGeometry(5, 48, 150, 22);
    // At least one value; three by default.
    spinBox_count->setMinimum(1);
    spinBox_count->setValue(3);
    // The values field and its label lie over the count and its label; one pair is shown.
    lineEdit_count = new QLineEdit(dockWidgetContents);
    lineEdit_count->setObjectName(QStringLiteral("lineEdit_count"));
    lineEdit_count->setGeometry(5, 48, 150, 22);
    lineEdit_count->setFrame(false);
    label_count2 = new QLabel(dockWidgetContents);
    label_count2->setObjectName(QStringLiteral("label_count2"));
    label_count2->setGeometry(5, 28, 150, 17);
    // Until ChangeIsoMode runs, both pairs are visible; the constructor hides the values pair.
    PanelForm::finishSetup(*this, dock);
}

void Ui::IsoControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("IsoControl", "Isosurfaces control"));
    checkBox_uniformity->setText(QCoreApplication::translate("IsoControl", "Uniformity"));
    label_count->setText(QCoreApplication::translate("IsoControl", "Count of intersections:"));
    label_count2->setText(QCoreApplication::translate("IsoControl", "Intersection values:"));
}

IsoControl::IsoControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , ui(new Ui::IsoControl)
    , glWidget(view)
{
    ui->setupUi(this);
    initFields();
    connect(ui->checkBox_uniformity, &QCheckBox::toggled, this, &IsoControl::ChangeIsoMode);
    connect(ui->spinBox_count, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &IsoControl::ChangeView);
    connect(ui->lineEdit_count, &QLineEdit::returnPressed, this, &IsoControl::ChangeView);
    // Uniformity starts checked, so the count pair is shown first.
    ui->lineEdit_count->hide();
    ui->label_count2->hide();
    ui->spinBox_count->show();
    ui->label_count->show();
    show();
}

IsoControl::~IsoControl() = default;

// A model without vertex functions has nothing to build from.
void IsoControl::initFields()
{
    // Only disables the fields; nothing here enables them again.
    if (glWidget->modelList.count() > 0 && glWidget->modelList.current()->vertexFunctionNames.isEmpty()) {
        ui->spinBox_count->setEnabled(false);
        ui->lineEdit_count->setEnabled(false);
    }
}

void IsoControl::ChangeIsoMode()
{
    const bool uniform = ui->checkBox_uniformity->isChecked();
    ui->spinBox_count->setVisible(uniform);
    ui->label_count->setVisible(uniform);
    ui->lineEdit_count->setVisible(!uniform);
    ui->label_count2->setVisible(!uniform);
}

std::vector<float> IsoControl::isoValues(const ModelClass *m) const
{
    std::vector<float> values;
    if (ui->checkBox_uniformity->isChecked()) {
        const int f = m->currentFunction;
        // A function index outside the min or max tables gives no values.
        if (f < 0 || size_t(f) >= m->vertFuncMin.size() || size_t(f) >= m->vertFuncMax.size())
            return values;
        const int n = std::max(ui->spinBox_count->value(), 1);
        const float lo = m->vertFuncMin[size_t(f)];
        const float range = std::fabs(m->vertFuncMax[size_t(f)] - lo);
        // Values split the range into n + 1 equal steps and leave out both ends; for min 0, max 8
        // and n = 3, range 8 gives 2, 4 and 6. fabs keeps the range positive, so a max below min
        // still spaces values upward from min.
        for (int i = 0; i < n; ++i)
            values.push_back(lo + range * float(i + 1) / float(n + 1));
    } else {
        // Empty pieces are dropped, and a piece that is not a number becomes 0, so "1.5;;x" gives
        // 1.5 and 0.
        const QStringList pieces =
            ui->lineEdit_count->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &piece : pieces)
            values.push_back(piece.toFloat());
    }
    return values;
}

// Builds the isosurface model of one model and makes it current; null when nothing was built.
ModelClass *IsoControl::ChangeViewInModel(ModelClass *m)
{
    if (m->vertexFunctionNames.isEmpty())
        return nullptr;
    std::vector<float> values = isoValues(m);
    // The picks and selection of the current model are cleared, which is not always m when
    // ChangeView loops over models.
    glWidget->modelList.current()->clearPicksAndSelection();
    glWidget->makeCurrent();
    ModelClass *r = nullptr;
    const int code = m->buildIsosurfaces(values.data(), int(values.size()), &r, m,
                                         glWidget->displayListCounter);
    // Inside ChangeView the shared build adopts the result and its status stays open for the next
    // model; on its own the call opens a build and restores the status at once.
    if (build)
        return build->adopt(code, r, m);
    ModelBuild own(glWidget, this);
    r = own.adopt(code, r, m);
    own.restoreStatus();
    return r;
}

// Builds the isosurfaces of the current model, or of every model while the scene is current.
void IsoControl::ChangeView()
{
    ModelBuild building(glWidget, this);
    ModelListClass &list = glWidget->modelList;
    // With one model or none in the list, nothing is built.
    if (list.count() <= 1) {
        building.restoreStatus();
        return;
    }
    const int before = list.count();
    list.current()->clearPicksAndSelection();
    // Setting build makes each ChangeViewInModel adopt into this build; it is cleared before any
    // exit below.
    build = &building;
    ModelClass *r = nullptr;
    if (list.currentIndex() > 0) {
        r = ChangeViewInModel(list.current());
    } else {
        // With the first entry current, every later model is built in turn, and the first entry is
        // made current again afterwards.
        for (int i = 1; i < list.count(); ++i)
            r = ChangeViewInModel(list.at(i));
        list.setCurrentModel(list.first());
    }
    build = nullptr;
    // r holds only the last result, so an unchanged list size is what shows that no model at all
    // was added.
    if (!r && list.count() == before) {
        // Out of memory says so; no value inside the function's range finds no points.
        building.reportFailure();
        building.restoreStatus();
        return;
    }
    glWidget->updateInterface();
    qDebug() << "IsoControl::ChangeView";
    glWidget->update();
    building.restoreStatus();
}
