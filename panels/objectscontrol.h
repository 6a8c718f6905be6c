#pragma once

#include <QDockWidget>

class GLWidget;
class ModelClass;
class QMenu;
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
// icon and a colour swatch; a double click makes a model current, and the tree's context
// menu sets the active model, deletes, joins, shows or hides, recolours and renames models.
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
    void contextMenuSelectElement();
    void contextMenuShowhideElement();
    void contextMenuChangeColorElement(ModelClass *model = nullptr);
    void contextMenuChangeNameElement();
    void contextMenuDeleteElement();
    void contextMenuJoinSelected();
    void ShowContexMenu();

private:
    void rebuildTree();
    void dropStaleItems(bool goneOnly);
    void dropGoneItems();
    static ModelClass *modelOf(const QTreeWidgetItem *item);
    // The models of the selected items, in selection order.
    QList<ModelClass *> selectedModels() const;
    void removeWithDescendants(ModelClass *model);

    GLWidget *glWidget;
    // Owner of the context actions; the tree shows them itself.
    QMenu *contextMenu = nullptr;
};
