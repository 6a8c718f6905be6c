#pragma once

#include <QDockWidget>

class GLWidget;
class ModelClass;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace Ui {

class ColorSizeControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QCheckBox *checkBox_exact = nullptr;
    QLabel *label_func_size = nullptr;
    QSpinBox *spinBox_func_size = nullptr;
    QLabel *label_palette_size = nullptr;
    QSpinBox *spinBox_palette_size = nullptr;
    QCheckBox *checkBox_repeat = nullptr;
    QCheckBox *checkBox_color = nullptr;
    QLabel *label_exact = nullptr;
    QLineEdit *lineEdit_exact = nullptr;
};

} // namespace Ui

// The "Color size control" panel: the size and repeat period of the view's colour map, white
// faces, and isolines either at every colour band or at one exact function value. Every
// change is applied at once.
class ColorSizeControl : public QDockWidget
{
    Q_OBJECT
public:
    ColorSizeControl(QWidget *parent, GLWidget *view);

private:
    GLWidget *glWidget;

public:
    Ui::ColorSizeControl ui;

    // The exact isoline value of the field on the 0..1 scale of the model's current function,
    // not clamped; 0 for a constant function.
    double exactLevel(const ModelClass *model) const;

public slots:
    void ChangeView();
    void ChangeInterface();
};
