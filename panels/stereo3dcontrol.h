#pragma once

#include <QDockWidget>

#include <memory>

class GLWidget;
class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QRadioButton;

namespace Ui {

class Stereo3DControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QWidget *layoutWidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label_eye_x = nullptr;
    QDoubleSpinBox *set_eye_x = nullptr;
    QLabel *label_eye_z = nullptr;
    QDoubleSpinBox *set_eye_z = nullptr;
    QLabel *label_focus_z = nullptr;
    QDoubleSpinBox *set_focus_z = nullptr;
    QRadioButton *rb_frustrum = nullptr;
    QRadioButton *rb_ortho = nullptr;
    QCheckBox *checkBox_invertChanel = nullptr;
};

} // namespace Ui

// The "Stereo 3D settings" panel: the current model's three stereo factors, its projection
// (orthographic or a perspective frustum) and whether its eyes are swapped.
class Stereo3DControl : public QDockWidget
{
    Q_OBJECT
public:
    Stereo3DControl(QWidget *parent, GLWidget *view);
    ~Stereo3DControl() override;

    std::unique_ptr<Ui::Stereo3DControl> ui;

private slots:
    void ChangeView();
    void on_checkBox_invertChanel_toggled(bool checked);

private:
    GLWidget *glWidget;
};
