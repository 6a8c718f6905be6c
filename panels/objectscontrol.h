#pragma once

#include <QDockWidget>

class GLWidget;
class ModelClass;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace Ui {

class ObjectsControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QTreeWidget *treeWidget_objects = nullptr;
};

} // namespace Ui

// The "Objects" panel: the tree of every model under the Scene with its name, a visibility
// icon and a colour swatch; a double click makes a model current.
class ObjectsControl : public QDockWidget
{
    Q_OBJECT
public:
    ObjectsControl(QWidget *parent, GLWidget *view);
    ~ObjectsControl() override;

    Ui::ObjectsControl *ui;

public slots:
    void updateFields();
    void itemClicked(QTreeWidgetItem *item, int column);
    void itemDoubleClicked(QTreeWidgetItem *item, int column);
    void contextMenuShowhideElement();
    void contextMenuChangeColorElement(ModelClass *model = nullptr);

private:
    void rebuildTree();
    static ModelClass *modelOf(const QTreeWidgetItem *item);

    GLWidget *glWidget;
};
