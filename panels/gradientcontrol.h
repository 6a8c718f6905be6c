#pragma once

#include <QDockWidget>

#include <memory>

class GLWidget;

namespace Ui {

class GradientControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
};

} // namespace Ui

// The "Gradient" panel: the colour legend of the current function, painted on the panel
// itself: the colour bar from the minimum (bottom) to the maximum (top) with its ticks,
// seven values and the function's name.
class GradientControl : public QDockWidget
{
    Q_OBJECT
public:
    GradientControl(QWidget *parent, GLWidget *view);
    ~GradientControl() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GLWidget *glWidget;
    std::unique_ptr<Ui::GradientControl> ui;
};
