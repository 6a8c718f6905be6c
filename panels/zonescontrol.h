#pragma once

#include <QDockWidget>
#include <QStringList>

#include <memory>

class GLWidget;
class QListWidget;
class QPushButton;
struct RowChoice;

namespace Ui {

class ZonesControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QListWidget *listWidget_zones = nullptr;
    QPushButton *pushButton_selectAll = nullptr;
    QPushButton *pushButton_deselectAll = nullptr;
    QPushButton *pushButton_apply = nullptr;
};

} // namespace Ui

// The "Zones" panel: the blocks of the current model, grids first and then meshes; "Apply"
// draws only the selected ones.
class ZonesControl : public QDockWidget
{
    Q_OBJECT
public:
    ZonesControl(QWidget *parent, GLWidget *view);
    ~ZonesControl() override;

    std::unique_ptr<Ui::ZonesControl> ui;
    // Row texts and the zone number of each row, in row order.
    QStringList zoneLabels;
    QList<int> zoneNumbers;

private slots:
    void SelectAll();
    void DeSelectAll();

public slots:
    void ChangeView();
    void initFields();

private:
    RowChoice rows() const;
    GLWidget *glWidget;
};
