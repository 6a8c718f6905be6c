/*
 * Builds the colour-size dock by hand and ties its widgets to the view's colour map. The
 * constructor copies the map into the widgets before connecting them. Every later change then goes
 * through ChangeView, which writes the map back and rebuilds and uploads its texture. When the
 * current model shows face mode 5 with colour lines, ChangeView also regenerates its isolines, and
 * it opens or closes the gradient legend. ChangeInterface only shows or hides the exact-value row.
 */
#include "panels/colorsizecontrol.h"

#include "app/mainwindow.h"
#include "model/modelclass.h"
#include "panels/panelform.h"
#include "view/glwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

void Ui::ColorSizeControl::setupUi(QDockWidget *dock)
{
    using PanelForm::placed;
    dockWidgetContents = PanelForm::start(dock, "ColorSizeControl", 160, 130);
    QWidget *c = dockWidgetContents;
    checkBox_exact = placed<QCheckBox>(c, "checkBox_exact", {5, 0, 150, 17});
    label_func_size = placed<QLabel>(c, "label_func_size", {5, 20, 90, 16});
    spinBox_func_size = placed<QSpinBox>(c, "spinBox_func_size", {100, 18, 55, 20});
    label_palette_size = placed<QLabel>(c, "label_palette_size", {5, 40, 90, 16});
    spinBox_palette_size = placed<QSpinBox>(c, "spinBox_palette_size", {100, 38, 55, 20});
    // The form's starting values. Both boxes get the range 2..110, and the constructor overwrites
    // these values from the colour map right after.
    const struct {
        QSpinBox *box;
        int formValue;
    } spins[] = {{spinBox_func_size, 3}, {spinBox_palette_size, 4}};
    for (const auto &s : spins) {
        // A map value outside 2..110 is clamped by the spin box when the constructor copies it in.
        s.box->setRange(2, 110);
        s.box->setValue(s.formValue);
    }
    checkBox_repeat = placed<QCheckBox>(c, "checkBox_repeat", {5, 58, 150, 17});
    checkBox_color = placed<QCheckBox>(c, "checkBox_color", {5, 74, 150, 17});
    label_exact = placed<QLabel>(c, "label_exact", {5, 92, 80, 16});
    lineEdit_exact = placed<QLineEdit>(c, "lineEdit_exact", {85, 90, 70, 20});
    PanelForm::finish(dock, *this);
}

void Ui::ColorSizeControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("ColorSizeControl", "Color size control"));
    label_func_size->setText(QCoreApplication::translate("ColorSizeControl", "Function size"));
    label_palette_size->setText(QCoreApplication::translate("ColorSizeControl", "Palette size"));
    checkBox_repeat->setText(QCoreApplication::translate("ColorSizeControl", "Repeat colors"));
    checkBox_color->setText(QCoreApplication::translate("ColorSizeControl", "Lines without colors"));
    label_exact->setText(QCoreApplication::translate("ColorSizeControl", "Isoline value:"));
    checkBox_exact->setText(QCoreApplication::translate("ColorSizeControl", "Use exact value"));
}

ColorSizeControl::ColorSizeControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , glWidget(view)
{
    ui.setupUi(this);
    // The widgets show the colour map before they are connected, so opening changes nothing.
    const ColorMapClass &map = glWidget->colorMap;
    ui.spinBox_func_size->setValue(map.count);
    ui.spinBox_palette_size->setValue(map.period);
    ui.checkBox_repeat->setChecked(map.repeat != 0);
    ui.checkBox_color->setChecked(map.facesWhite != 0);

    connect(ui.spinBox_func_size, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ColorSizeControl::ChangeView);
    connect(ui.spinBox_palette_size, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ColorSizeControl::ChangeView);
    connect(ui.checkBox_repeat, &QCheckBox::toggled, this, &ColorSizeControl::ChangeView);
    connect(ui.checkBox_color, &QCheckBox::toggled, this, &ColorSizeControl::ChangeView);
    connect(ui.lineEdit_exact, &QLineEdit::returnPressed, this, &ColorSizeControl::ChangeView);
    connect(ui.checkBox_exact, &QCheckBox::toggled, this, &ColorSizeControl::ChangeInterface);

    // The exact-value row starts hidden, matching the "Use exact value" box, which setupUi leaves
    // unticked.
    ui.label_exact->hide();
    ui.lineEdit_exact->hide();
    show();
}

void ColorSizeControl::ChangeInterface()
{
    const bool exact = ui.checkBox_exact->isChecked();
    ui.label_exact->setVisible(exact);
    ui.lineEdit_exact->setVisible(exact);
}

// The range is the one the model's colours are scaled by: that of the cell functions when the
// model is coloured by one, else that of the vertex functions.
double ColorSizeControl::exactLevel(const ModelClass *model) const
{
    // A text that is not a number reads 0.
    const double v = ui.lineEdit_exact->text().toDouble();
    float min, max;
    // functionLocation 2 picks the cell functions' range, any other value the vertex functions'.
    // Without a range the level is 0.
    if (!model->currentFunctionRange(model->functionLocation == 2, min, max))
        return 0;
    const double lo = min;
    const double hi = max;
    // Example: range 10..30 and text 25 give (25 - 10) / 20 = 0.75. A text of 40 gives 1.5, kept
    // as is.
    return lo < hi ? (v - lo) / (hi - lo) : 0;
}

void ColorSizeControl::ChangeView()
{
    ColorMapClass &map = glWidget->colorMap;
    map.repeat = ui.checkBox_repeat->isChecked() ? 1 : 0;
    map.period = ui.spinBox_palette_size->value();
    // Without repetition the texture has exactly one entry per palette colour.
    map.count = map.repeat ? ui.spinBox_func_size->value() : map.period;
    map.facesWhite = ui.checkBox_color->isChecked() ? 1 : 0;
    // Building and uploading the texture need the view's GL context to be current.
    glWidget->makeCurrent();
    map.build(glWidget->settings.isoline_V, glWidget->settings.grayScaleTexture);
    map.upload();

    ModelClass *m = glWidget->modelList.current();
    // Isolines and the legend are touched only for a current model whose face view mode is 5.
    // Otherwise only the texture changed.
    if (!m || m->getViewFaces() != 5)
        return;
    if (m->getViewColorLines()) {
        if (ui.checkBox_exact->isChecked())
            m->generateLinesAtValue(exactLevel(m));
        else
            m->generateLines(map);
        // New lines invalidate the colours and the planes, so both are redone before the isoline
        // lists are compiled again.
        m->rebuildColors = true;
        m->clearPlanes();
        m->compileIsolineLists();
    }
    // The colour legend is of no use while the faces are white.
    if (Vistrel *mw = glWidget->mainWindow()) {
        if (map.facesWhite == 0) {
            if (!mw->ui.gradientControl)
                mw->createGradientControl();
        } else {
            mw->closeGradientControl();
        }
    }
    // The legend and the view are refreshed even when the gradient panel was just opened or
    // closed.
    glWidget->updateGradientControl();
    glWidget->update();
}
