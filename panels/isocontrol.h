#pragma once

#include <QDockWidget>

#include <memory>
#include <vector>

class ModelBuild;

class GLWidget;
class ModelClass;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace Ui {

class IsoControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QCheckBox *checkBox_uniformity = nullptr;
    QLabel *label_count = nullptr;
    QSpinBox *spinBox_count = nullptr;
    QLineEdit *lineEdit_count = nullptr;
    QLabel *label_count2 = nullptr;
};

} // namespace Ui

// The "Isosurfaces control" panel: builds isosurface models of the current vertex function,
// at a number of evenly spaced values or at values typed by the user.
class IsoControl : public QDockWidget
{
    Q_OBJECT
public:
    IsoControl(QWidget *parent, GLWidget *view);
    ~IsoControl() override;

    // The values the form asks for on a model: evenly spaced inside its current function's
    // range, or the typed ones.
    std::vector<float> isoValues(const ModelClass *m) const;

    std::unique_ptr<Ui::IsoControl> ui;

private slots:
    void initFields();
    void ChangeIsoMode();
    ModelClass *ChangeViewInModel(ModelClass *m);

public slots:
    void ChangeView();

private:
    GLWidget *glWidget;
    // The build ChangeView runs, which adopts each model ChangeViewInModel builds; null
    // outside it.
    ModelBuild *build = nullptr;
};
