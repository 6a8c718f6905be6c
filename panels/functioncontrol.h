#pragma once

#include <QDockWidget>

#include <memory>

class GLWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {

class FunctionControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QComboBox *comboBox = nullptr;
    QCheckBox *checkBox_inCells = nullptr;
    QLabel *label = nullptr;
    QLineEdit *lineEdit_min = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *lineEdit_max = nullptr;
    QCheckBox *checkBox_all = nullptr;
    QPushButton *pushButton = nullptr;
};

} // namespace Ui

// The "Functions" panel: which function of the current model colours the view, on the
// vertices or ("Functions in faces") on the cells, its range in MIN and MAX, and "Apply"
// to keep only the part of the model whose values lie in that range ("All": the whole).
class FunctionControl : public QDockWidget
{
    Q_OBJECT
public:
    FunctionControl(QWidget *parent, GLWidget *view);
    ~FunctionControl() override;

    std::unique_ptr<Ui::FunctionControl> ui;

public slots:
    void initCheckBox();

private slots:
    void ChangeView();
    void initFields();
    void ChangeFunc();
    void initialize();
    void on_checkBox_all_toggled(bool checked);
    void on_pushButton_clicked();
    void on_lineEdit_min_returnPressed();
    void on_lineEdit_max_returnPressed();

private:
    // The range of the current function over the model; false when it has none.
    bool functionRange(float &min, float &max) const;
    // Brings MIN and MAX inside the function's range, MIN below MAX.
    void correctFields(double min, double max);
    // MIN and MAX show the range.
    void showRange(float min, float max);

    GLWidget *glWidget;
};
