#pragma once

#include "model/celltype.h"

#include <QDockWidget>
#include <QString>

#include <memory>

class GLWidget;
class QListWidget;
class QPushButton;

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
class PrimitivesControl : public QDockWidget
{
    Q_OBJECT
public:
    PrimitivesControl(QWidget *parent, GLWidget *view);
    ~PrimitivesControl() override;

    bool typePresent[CELL_TYPE_COUNT] = {};
    // Row texts of the volume cells, in the interface language.
    QString gonText;
    QString pyramidText;
    QString prismText;
    QString hexahedronText;
    QString tetrahedronText;
    std::unique_ptr<Ui::PrimitivesControl> ui;

private slots:
    void SelectAll();
    void DeSelectAll();
    void EnableButton();

public slots:
    void ChangeView();
    void initFields();

private:
    // The cell type a row stands for; -1 for a text that names none.
    int rowType(const QString &text) const;

    GLWidget *glWidget;
};
