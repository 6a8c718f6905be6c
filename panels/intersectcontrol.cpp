/*
 * Holds the intersection panel's form and the plane it works on, kept as semicolon-separated point
 * and normal text in two fields. The panel records each text it writes itself (shownPoint,
 * shownNormal), so typedPlane can tell fields the user edited from fields still showing the clip
 * plane's rounded value. ChangeSurf copies the typed plane into the current model's clip plane.
 * ChangeView does the same and then either filters a mesh-only model in place or builds a new
 * model from the grids and makes it current. initialize must run whenever the current model
 * changes, so that the fields and the smooth option follow it.
 */
#include "panels/intersectcontrol.h"

#include "app/mainwindow.h"
#include "model/modelclass.h"
#include "panels/colorsizecontrol.h"
#include "panels/panelform.h"
#include "view/busystatus.h"
#include "view/glwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Three numbers joined by ";" in fixed notation with the given decimals.
QString planeText(const _DREAL3 &v, int dx, int dy, int dz)
{
    // With 2, 2, 2 decimals, {1, 0.5, 4} gives "1.00;0.50;4.00".
    return QString::number(v.x, 'f', dx) + QLatin1Char(';') + QString::number(v.y, 'f', dy)
           + QLatin1Char(';') + QString::number(v.z, 'f', dz);
}

void readTriple(const QString &text, _DREAL3 &v)
{
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return;
    v.x = parts[0].toDouble();
    v.y = parts[1].toDouble();
    v.z = parts[2].toDouble();
}

// Converts between the clip plane's plain arrays and the _DREAL3 triples the fields use.
_DREAL3 triple(const double v[3])
{
    return {v[0], v[1], v[2]};
}

void storeTriple(const _DREAL3 &v, double out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

} // namespace

void Ui::IntersectControl::setupUi(QDockWidget *dock)
{
    using PanelForm::placed;
    dockWidgetContents = PanelForm::start(dock, "IntersectControl", 160, 225);
    QWidget *c = dockWidgetContents;
    lineEdit_point = placed<QLineEdit>(c, "lineEdit_point", {59, 0, 91, 22});
    label_point = placed<QLabel>(c, "label_point", {11, 6, 46, 13});
    lineEdit_normal = placed<QLineEdit>(c, "lineEdit_normal", {59, 30, 91, 22});
    label_normal = placed<QLabel>(c, "label_normal", {10, 35, 46, 13});
    checkBox_smooth = placed<QCheckBox>(c, "checkBox_smooth", {3, 60, 141, 17});
    // Smooth intersection stays disabled until initialize finds a model with grids.
    checkBox_smooth->setEnabled(false);
    checkBox_clipping_r = placed<QCheckBox>(c, "checkBox_clipping_r", {3, 80, 161, 17});
    checkBox_include = placed<QCheckBox>(c, "checkBox_include", {3, 100, 161, 17});
    checkBox_invert = placed<QCheckBox>(c, "checkBox_invert", {3, 120, 151, 17});
    reloadSelectButton = placed<QPushButton>(c, "reloadSelectButton", {10, 145, 141, 23});
    pushButton_OK = placed<QPushButton>(c, "pushButton_OK", {10, 170, 141, 23});
    PanelForm::finish(dock, *this);
}

void Ui::IntersectControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("IntersectControl", "Intersection"));
    lineEdit_point->setText(QCoreApplication::translate("IntersectControl", "1;1;4"));
    label_point->setText(QCoreApplication::translate("IntersectControl", "Point:"));
    lineEdit_normal->setText(QCoreApplication::translate("IntersectControl", "1;0;0"));
    label_normal->setText(QCoreApplication::translate("IntersectControl", "Normal:"));
    checkBox_smooth->setText(QCoreApplication::translate("IntersectControl", "Smooth Intersection"));
    checkBox_clipping_r->setText(
        QCoreApplication::translate("IntersectControl", "Draw clipping rectangle"));
    checkBox_include->setText(
        QCoreApplication::translate("IntersectControl", "Include intersected primitives"));
    checkBox_invert->setText(QCoreApplication::translate("IntersectControl", "Invert normal"));
    reloadSelectButton->setText(QCoreApplication::translate("IntersectControl", "LoadFromSel"));
    pushButton_OK->setText(QCoreApplication::translate("IntersectControl", "Apply"));
}

IntersectControl::IntersectControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , glWidget(view)
    , ui(new Ui::IntersectControl)
{
    ui->setupUi(this);
    // Return in either field and the Apply button all run the full build; clicking the clipping
    // box only moves the clip plane.
    connect(ui->lineEdit_point, &QLineEdit::returnPressed, this, &IntersectControl::ChangeView);
    connect(ui->lineEdit_normal, &QLineEdit::returnPressed, this, &IntersectControl::ChangeView);
    connect(ui->pushButton_OK, &QPushButton::clicked, this, &IntersectControl::ChangeView);
    connect(ui->checkBox_clipping_r, &QCheckBox::clicked, this, &IntersectControl::ChangeSurf);
    // Fills the fields from the current model's clip plane before the panel is shown.
    initialize();
    show();
}

IntersectControl::~IntersectControl()
{
    delete ui;
}

void IntersectControl::get_point(_DREAL3 &point)
{
    readTriple(ui->lineEdit_point->text(), point);
}

void IntersectControl::get_normal(_DREAL3 &normal)
{
    readTriple(ui->lineEdit_normal->text(), normal);
}

void IntersectControl::showPoint(const QString &text)
{
    // Recording the written text is what lets typedPlane treat an unchanged field as not edited.
    shownPoint = text;
    ui->lineEdit_point->setText(text);
}

void IntersectControl::showNormal(const QString &text)
{
    shownNormal = text;
    ui->lineEdit_normal->setText(text);
}

void IntersectControl::set_point(const _DREAL3 &point)
{
    // Two decimals for every coordinate, e.g. {1.234, 5, 6} shows as "1.23;5.00;6.00".
    showPoint(planeText(point, 2, 2, 2));
}

void IntersectControl::set_normal(const _DREAL3 &normal)
{
    // The normal shows x and y with three decimals and z with two, so {0.7071, 0, 0.7071} shows as
    // "0.707;0.000;0.71".
    showNormal(planeText(normal, 3, 3, 2));
}

void IntersectControl::typedPlane(_DREAL3 &point, _DREAL3 &normal)
{
    // Needs a current model; both callers check for one first. The clip plane's exact values are
    // the starting point.
    const ClipPlaneClass &plane = *glWidget->modelList.current()->clipPlane;
    point = triple(plane.point);
    normal = triple(plane.normal);
    // A field differs from the recorded text only after the user or the pick button changed it;
    // only then is its text parsed over the exact value.
    if (ui->lineEdit_point->text() != shownPoint)
        get_point(point);
    if (ui->lineEdit_normal->text() != shownNormal)
        get_normal(normal);
}

void IntersectControl::initialize()
{
    // With no current model the fields keep whatever text they had.
    ModelClass *m = glWidget->modelList.current();
    if (!m)
        return;
    // Writing through showPoint and showNormal resets the record of shown text, so the rounded
    // values are not read back over the exact clip plane.
    showPoint(planeText(triple(m->clipPlane->point), 2, 2, 2));
    showNormal(planeText(triple(m->clipPlane->normal), 2, 2, 2));
    // Without grids, smooth intersection cannot be chosen, and a check left from an earlier model
    // is cleared.
    const bool grids = !m->grids.empty();
    ui->checkBox_smooth->setEnabled(grids);
    if (!grids)
        ui->checkBox_smooth->setChecked(false);
}

// The typed plane becomes the clip plane, fitted to the model's box with its own transform
// cleared; the view shows it while the box is checked.
void IntersectControl::ChangeSurf()
{
    ModelClass *m = glWidget->modelList.current();
    if (m && ui->checkBox_clipping_r->isChecked()) {
        _DREAL3 point, normal;
        typedPlane(point, normal);
        ClipPlaneClass &plane = *m->clipPlane;
        storeTriple(point, plane.point);
        storeTriple(normal, plane.normal);
        m->clearPicksAndSelection();
        // The picks and selection are cleared before the clip plane is refitted to the model's
        // bounding box and its drag transform is reset.
        plane.fitToBox(m->bboxMin, m->bboxMax);
        plane.transform->reset();
    }
    glWidget->update();
}

void IntersectControl::ChangeView()
{
    // When the clipping box is checked, this first writes the typed plane into the clip plane, so
    // typedPlane below returns the same values again.
    ChangeSurf();
    Vistrel *mw = glWidget->mainWindow();
    ModelClass *m = glWidget->modelList.current();
    if (!mw || !m)
        return;
    // The busy status lasts until done or stopWaiting; every return after this line either reports
    // or finishes it.
    BusyStatus busy(mw->ui.statusbar, tr("Building model..."));
    _DREAL3 p, n;
    typedPlane(p, n);
    const double point[3] = {p.x, p.y, p.z};
    const double normal[3] = {n.x, n.y, n.z};
    const bool include = ui->checkBox_include->isChecked();
    const bool invert = ui->checkBox_invert->isChecked();
    // The model builders create display lists, so the view's GL context must be current first.
    glWidget->makeCurrent();

    if (m->grids.empty()) {
        // A zero normal is refused and leaves the cells as they were.
        if (m->setPlaneIntersection(point, normal, include, invert) >= 0)
            m->intersectionState = 2;
        glWidget->updateInterface();
    } else {
        // For models with grids the clipping rectangle is switched off before cutting.
        ui->checkBox_clipping_r->setChecked(false);
        const ViewSettings &settings = glWidget->settings;
        ModelClass *result = nullptr;
        // Both builders take the display-list counter and return a status code, with the new model
        // in result. The include and invert options reach only the cube cut.
        const int code = ui->checkBox_smooth->isChecked()
            ? m->setSmoothIntersection(point, normal, &result, m, glWidget->displayListCounter,
                                       settings.onlyIntersectPlane)
            : m->setCubesIntersection(false, point, normal, &result, m,
                                      glWidget->displayListCounter, include, invert);
        if (code != 0 || !result) {
            // Nothing was cut out, or the builder failed and took its model back.
            const QString text = code < 0 ? tr("There is no points") : Vistrel::codeMessage(code);
            busy.stopWaiting();
            QMessageBox::warning(this, tr("Warning"), text);
            return;
        }
        // The new model takes the view's drawing settings before it joins the list.
        result->drawAllPoints = settings.drawAllPoints;
        result->shade_type = settings.shade_type;
        result->func_isolines = settings.func_isolines;
        ModelListClass &list = glWidget->modelList;
        // The cut model is appended under its source m and becomes the last entry, which
        // setCurrent then selects.
        list.append(result, m);
        glWidget->applyColors();
        list.setCurrent(list.count() - 1);
        glWidget->updateInterface();
        // The fields now reload from the new current model's clip plane.
        initialize();
        // The objects panel is created once the list holds two models.
        if (list.count() == 2 && !mw->ui.objectsControl)
            mw->createObjectsControl();
        // Moves the shared display-list counter five places per block of the new model, so the
        // next build starts past the lists this one uses.
        glWidget->displayListCounter += 5 * list.current()->blockCount();
    }

    busy.done();
    // The refresh above may have made a new colour-size panel.
    ColorSizeControl *colorSize = mw->ui.colorSizeControl;
    // With colour lines on and a colour-size panel present, that panel's redraw replaces the plain
    // update.
    if (mw->ui.actionViewColorLines->isChecked() && colorSize)
        colorSize->ChangeView();
    else
        glWidget->update();
}

void IntersectControl::on_reloadSelectButton_clicked()
{
    ModelClass *m = glWidget->modelList.current();
    // Nothing happens without a current model or without a picked point.
    const double *p = m ? m->pickedPoint() : nullptr;
    if (!p)
        return;
    // Writes the field directly, not through showPoint, so unless the text matches the recorded
    // one, typedPlane reads the picked point from the field.
    ui->lineEdit_point->setText(planeText(triple(p), 2, 2, 2));
}
