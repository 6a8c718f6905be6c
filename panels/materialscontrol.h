#pragma once

#include <QDockWidget>

#include <memory>

class GLWidget;
class QListWidget;
class QPushButton;
struct RowChoice;

namespace Ui {

class MaterialsControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QListWidget *listWidget_material = nullptr;
    QPushButton *pushButton_selectAll = nullptr;
    QPushButton *pushButton_apply = nullptr;
    QPushButton *pushButton_deselectAll = nullptr;
    QPushButton *pushButton_change = nullptr;
};

} // namespace Ui

// The "Materials" panel: the material numbers of the current model's shown zones; "Apply"
// draws only the cells of the selected materials and "Change" renumbers materials.
class MaterialsControl : public QDockWidget
{
    Q_OBJECT
public:
    MaterialsControl(QWidget *parent, GLWidget *view);
    ~MaterialsControl() override;

    std::unique_ptr<Ui::MaterialsControl> ui;

private slots:
    void SelectAll();
    void DeSelectAll();
    void EnableButton();
    void on_pushButton_change_clicked();

public slots:
    void ChangeView();
    void initFields();
    void initWithoutDraw();

private:
    RowChoice rows() const;
    // Asks for a material number; false when the user cancelled.
    bool askMaterial(const QString &label, int &number);

    GLWidget *glWidget;
};
