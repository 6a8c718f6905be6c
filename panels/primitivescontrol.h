#pragma once

#include "model/celltype.h"
#include "panels/celltypenames.h"

#include <QDockWidget>
#include <QString>

#include <memory>

class GLWidget;
class QListWidget;
class QPushButton;
struct RowChoice;

namespace Ui {

class PrimitivesControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QListWidget *listWidget_primitives = nullptr;
    QPushButton *pushButton_selectAll = nullptr;
    QPushButton *pushButton_deselectAll = nullptr;
    QPushButton *pushButton_apply = nullptr;
};

} // namespace Ui

// The "Primitives" panel: the cell types present in the current model's meshes, polygons by
// their corner count and volume cells by name; "Apply" draws only the selected types.
class PrimitivesControl : public QDockWidget, public CellTypeNames
{
    Q_OBJECT
public:
    PrimitivesControl(QWidget *parent, GLWidget *view);
    ~PrimitivesControl() override;

    bool typePresent[CELL_TYPE_COUNT] = {};
    // Shown nowhere; the volume cells' row texts come with CellTypeNames.
    QString gonText;
    std::unique_ptr<Ui::PrimitivesControl> ui;

private slots:
    void SelectAll();
    void DeSelectAll();
    void EnableButton();

public slots:
    void ChangeView();
    void initFields();

private:
    RowChoice rows() const;

    GLWidget *glWidget;
};
