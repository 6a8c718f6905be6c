#pragma once

#include "panels/celltypenames.h"

#include <QDockWidget>
#include <QString>

#include <memory>

class GLWidget;
class ModelClass;
class MeshClass;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace Ui {

class NeighboursControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QRadioButton *rbCellByNum = nullptr;
    QRadioButton *rbSelByCurrVert = nullptr;
    QRadioButton *rbCurSel = nullptr;
    QRadioButton *rbSelVertex = nullptr;
    QGroupBox *groupBoxLvl = nullptr;
    QLabel *label_neig_length = nullptr;
    QSpinBox *spinBox_level_num = nullptr;
    QCheckBox *checkBox_one_level = nullptr;
    QGroupBox *groupBox_Vertex = nullptr;
    QLabel *label_VertNum = nullptr;
    QSpinBox *spinBox_VertNum = nullptr;
    QLabel *label_zone_vert = nullptr;
    QSpinBox *spinBox_zone_vert = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QLabel *label_type = nullptr;
    QComboBox *comboBox_type = nullptr;
    QLabel *label_i = nullptr;
    QSpinBox *spinBox_i = nullptr;
    QLabel *label_j = nullptr;
    QSpinBox *spinBox_j = nullptr;
    QLabel *label_k = nullptr;
    QSpinBox *spinBox_k = nullptr;
    QLabel *label_zone = nullptr;
    QSpinBox *spinBox_zone = nullptr;
};

} // namespace Ui

// The "Cells neighbours" panel: selects the layers of cells around a cell given by number or
// by I, J, K, around the picked vertex or around the current selection; its fourth mode only
// makes a vertex given by number the point pick.
class NeighboursControl : public QDockWidget, public CellTypeNames
{
    Q_OBJECT
public:
    NeighboursControl(QWidget *parent, GLWidget *view);
    ~NeighboursControl() override;

    void initFields();

    std::unique_ptr<Ui::NeighboursControl> ui;

private slots:
    void ChangeViewOF();
    void ChangeViewOD();
    void ChangeSelType();
    void ChangeItemType();
    void ChangeZoneNum();
    void ChangeZoneVertNum();

private:
    // The cell type the combo box shows, or 0 when it is empty.
    int chosenType() const;
    // Refills the combo box with the polygon and volume types the mesh has; returns the
    // first of them, or 0 when it has none.
    int fillTypes(const MeshClass &mesh);
    // Limits spinBox_j to the cells of the type and labels it with their count.
    void setCellRange(int count, const QString &label);
    void showZones(bool several);
    // The vertex count of the block spinBox_zone_vert chooses, grids first on a model with grids.
    int chosenBlockVertices() const;
    ModelClass *currentModel() const;
    void rebuildAndRepaint(ModelClass *m);

    GLWidget *glWidget;
};
