#pragma once

#include <QDockWidget>

#include <memory>

class GLWidget;
class QSlider;
class QVBoxLayout;

namespace Ui {

class OpacityControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QSlider *horizontalSlider = nullptr;
};

} // namespace Ui

// The "Opacity" panel: a slider from 0 (transparent) to 255 (opaque) for the current model,
// or for every model while the scene is current.
class OpacityControl : public QDockWidget
{
    Q_OBJECT
public:
    OpacityControl(QWidget *parent, GLWidget *view);
    ~OpacityControl() override;

    // Sets the slider from the current model's opacity.
    void initFields();

    std::unique_ptr<Ui::OpacityControl> ui;

public slots:
    void ChangeView();

private:
    // The slider value of the current model's opacity.
    int currentSliderValue() const;

    GLWidget *glWidget;
};
