/*
 * Builds the "Objects" dock: a three-column tree of name, visibility icon and colour swatch that
 * mirrors the GLWidget's model list, nesting each model under its listed parent. updateFields runs
 * on the list's updateList signal and on each model's changeVisible; it deletes the rows of models
 * that are gone or unlisted, gives each new model a ModelTreeItem, moves rows where they belong
 * and refreshes their text, font, icon and swatch. Clicks on the icon and swatch columns toggle
 * visibility or pick a colour, a double-click on a name makes that model current, and the context
 * menu acts on the selected rows. The model at index 0 cannot be deleted or joined, and toggling
 * it sets every other model to its new visibility.
 */
#include "panels/objectscontrol.h"

#include "model/modellistclass.h"
#include "view/glwidget.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDebug>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

void Ui::ObjectsControl::setupUi(QDockWidget *dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("ObjectsControl"));
    dock->resize(225, 230);
    // The width stays fixed and the height is kept between 210 and 230 pixels.
    dock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    dock->setMinimumSize(225, 210);
    dock->setMaximumSize(88888, 230);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    dockWidgetContents->setLayoutDirection(Qt::LeftToRight);
    verticalLayout = new QVBoxLayout(dockWidgetContents);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);
    treeWidget_objects = new QTreeWidget(dockWidgetContents);
    treeWidget_objects->setObjectName(QStringLiteral("treeWidget_objects"));
    treeWidget_objects->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    treeWidget_objects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalLayout->addWidget(treeWidget_objects);
    dock->setWidget(dockWidgetContents);
    retranslateUi(dock);
    QMetaObject::connectSlotsByName(dock);
}

void Ui::ObjectsControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("ObjectsControl", "Objects"));
}

ObjectsControl::ObjectsControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , ui(new Ui::ObjectsControl)
    , glWidget(view)
{
    ui->setupUi(this);
    QTreeWidget *tree = ui->treeWidget_objects;
    tree->setColumnCount(3);
    tree->header()->setStretchLastSection(false);
    // The name column stretches; the icon and swatch columns stay at 22 pixels, wide enough for
    // the 18-pixel swatch.
    tree->setColumnWidth(0, 175);
    tree->setColumnWidth(1, 22);
    tree->setColumnWidth(2, 22);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    tree->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    tree->setHeaderLabels({QStringLiteral("Name"), QString(), QString()});

    // The tree is filled before any signal is connected, then the current model's row is selected.
    rebuildTree();
    tree->setExpandsOnDoubleClick(false);
    ModelClass *current = glWidget->modelList.current();
    if (current && current->treeItem)
        current->treeItem->setSelected(true);

    connect(&glWidget->modelList, &ModelListClass::updateList, this, &ObjectsControl::updateFields);
    connect(tree, &QTreeWidget::itemClicked, this, &ObjectsControl::itemClicked);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &ObjectsControl::itemDoubleClicked);
    show();

    contextMenu = new QMenu(tree);
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The actions below are added to the tree itself and shown through its actions context menu;
    // contextMenu is their parent.
    connect(contextMenu, SIGNAL(aboutToShow()), this, SLOT(ShowContexMenu()));
    struct ContextAction {
        const char *text;
        const char *slot;
    };
    // Created in this order, listed in the menu in the order of `menuOrder`.
    static const ContextAction contextActions[] = {
        {QT_TR_NOOP("Set active"), SLOT(contextMenuSelectElement())},
        {QT_TR_NOOP("Show/Hide"), SLOT(contextMenuShowhideElement())},
        {QT_TR_NOOP("Change color"), SLOT(contextMenuChangeColorElement())},
        {QT_TR_NOOP("Delete"), SLOT(contextMenuDeleteElement())},
        {QT_TR_NOOP("Join models"), SLOT(contextMenuJoinSelected())},
        {QT_TR_NOOP("Change name"), SLOT(contextMenuChangeNameElement())},
    };
    // The menu reads Set active, Delete, Join models, Show/Hide, Change color, Change name.
    static const int menuOrder[] = {0, 3, 4, 1, 2, 5};
    QAction *actions[6];
    for (int i = 0; i < 6; ++i) {
        // The texts are only marked by QT_TR_NOOP; they are translated here, when each action is
        // made.
        actions[i] = new QAction(tr(contextActions[i].text), contextMenu);
        connect(actions[i], SIGNAL(triggered()), this, contextActions[i].slot);
    }
    for (int i : menuOrder)
        tree->addAction(actions[i]);
}

namespace {

// A model's row. The tree owns it; it refers to its model through a guarded pointer and
// clears the model's reference to it when it goes, whoever deletes it.
class ModelTreeItem : public QTreeWidgetItem
{
public:
    // A type of its own lets modelOf tell model rows from any other item.
    static constexpr int Type = QTreeWidgetItem::UserType + 1;

    explicit ModelTreeItem(ModelClass *model)
        : QTreeWidgetItem(Type)
        , model(model)
    {
        // The item is not in the tree yet; updateFields inserts it with placeItem.
        model->treeItem = this;
    }
    ~ModelTreeItem() override
    {
        // The reference is cleared only while it still points to this row; a model already
        // destroyed leaves the guarded pointer null.
        if (model && model->treeItem == this)
            model->treeItem = nullptr;
    }

    // Goes null when the model is destroyed, which makes modelOf return null and dropStaleItems
    // delete the row.
    const QPointer<ModelClass> model;
};

QString swatchStyle(const ModelClass *model)
{
    // The colour's name gives the #rrggbb form that the style sheet takes.
    return QStringLiteral("QLabel { margin:1px;background:") + model->getColor().name()
           + QStringLiteral(";border:#000000;}");
}

// Makes `item` the row'th child of `parent`, or the row'th top-level item without a parent,
// moving it only when it is elsewhere.
void placeItem(QTreeWidget *tree, QTreeWidgetItem *item, QTreeWidgetItem *parent, int row)
{
    QTreeWidgetItem *now = item->parent();
    const bool inTree = item->treeWidget() == tree;
    // A row already at its place is left untouched, so it keeps its swatch.
    if (inTree && now == parent) {
        const int at = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
        if (at == row)
            return;
    }
    if (now)
        now->removeChild(item);
    else if (inTree)
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
    if (parent)
        parent->insertChild(qMin(row, parent->childCount()), item);
    else
        tree->insertTopLevelItem(qMin(row, tree->topLevelItemCount()), item);
}

} // namespace

// The tree deletes its rows and their swatches, and the rows let go of their models.
ObjectsControl::~ObjectsControl()
{
    delete ui;
}

ModelClass *ObjectsControl::modelOf(const QTreeWidgetItem *item)
{
    // Null for a null item, for a row of another type and for a row whose model is gone.
    if (!item || item->type() != ModelTreeItem::Type)
        return nullptr;
    return static_cast<const ModelTreeItem *>(item)->model;
}

void ObjectsControl::rebuildTree()
{
    QTreeWidget *tree = ui->treeWidget_objects;
    // Clearing deletes every row, whose destructors clear each model's reference, so updateFields
    // makes all rows anew.
    tree->clear();
    updateFields();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(true);
}

// Deletes the rows of models that are gone and, unless `goneOnly`, of models no longer
// listed, children first. A model's destruction asks only for the first: the list may be
// going too.
void ObjectsControl::dropStaleItems(bool goneOnly)
{
    QTreeWidget *tree = ui->treeWidget_objects;
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        pending.append(tree->topLevelItem(i));
    QList<QTreeWidgetItem *> stale;
    // A breadth-first walk lists each parent before its children; prepending reverses that, so
    // children are deleted before their parents and none is deleted twice by a parent deleting its
    // children first.
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
        ModelClass *model = modelOf(item);
        if (!model || (!goneOnly && glWidget->modelList.indexOf(model) < 0))
            stale.prepend(item);
    }
    for (QTreeWidgetItem *item : qAsConst(stale))
        delete item;
}

void ObjectsControl::dropGoneItems()
{
    dropStaleItems(true);
}

// Lays the tree out in place: each listed model has one row, under its parent's row in the
// order of the parent's children; a row moves only when it is not where it belongs. A row
// that moved has lost its swatch to Qt, which deletes it later; it gets a new one.
void ObjectsControl::updateFields()
{
    QTreeWidget *tree = ui->treeWidget_objects;
    ModelListClass &list = glWidget->modelList;
    // Stale rows go first, so a moved model never keeps a row under a parent that is no longer
    // listed.
    dropStaleItems(false);
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *model = list.at(i);
        if (!model->treeItem) {
            new ModelTreeItem(model);
            // UniqueConnection keeps rows that are made again, after a rebuild, from connecting
            // the same model twice.
            connect(model, &ModelClass::changeVisible, this, &ObjectsControl::updateFields,
                    Qt::UniqueConnection);
            connect(model, &QObject::destroyed, this, &ObjectsControl::dropGoneItems,
                    Qt::UniqueConnection);
        }
    }
    // Rows without a listed parent at the top, in list order; then every model's children.
    int top = 0;
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *model = list.at(i);
        // A model whose parent is unlisted still gets a top-level row, in list order.
        if (!model->parent || list.indexOf(model->parent) < 0)
            placeItem(tree, model->treeItem, nullptr, top++);
    }
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *model = list.at(i);
        int row = 0;
        for (ModelClass *child : qAsConst(model->children)) {
            // A child is placed only when it is listed and its parent field points back, so it
            // cannot be put under two rows.
            if (list.indexOf(child) >= 0 && child->parent == model)
                placeItem(tree, child->treeItem, model->treeItem, row++);
        }
    }

    QFont normal;
    QFont bold;
    // Weight 75 is Qt's bold; the current model's name is shown in it.
    bold.setWeight(75);
    const QIcon shown(QStringLiteral(":/show"));
    const QIcon hidden(QStringLiteral(":/hide"));
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *model = list.at(i);
        QTreeWidgetItem *item = model->treeItem;
        item->setData(0, Qt::UserRole, QVariant::fromValue(model));
        item->setText(0, model->displayName());
        item->setFont(0, i == list.currentIndex() ? bold : normal);
        // Column 1 keeps the model's list index.
        item->setData(1, Qt::UserRole, i);
        item->setIcon(1, model->isVisible() ? shown : hidden);
        // The swatch the tree shows on the row, else a new one; never one the tree let go.
        auto *label = qobject_cast<QLabel *>(tree->itemWidget(item, 2));
        if (!label) {
            label = new QLabel();
            label->setFixedSize(18, 18);
            tree->setItemWidget(item, 2, label);
        }
        label->setStyleSheet(swatchStyle(model));
        model->colorLabel = label;
    }

    int c = list.currentIndex();
    // The index is clamped to the last model; the walk below then expands each listed ancestor of
    // the current model, stopping at index 0 or at a model with no row for its parent.
    if (c >= list.count())
        c = list.count() - 1;
    while (c > 0) {
        ModelClass *parentModel = list.at(c)->parent;
        if (!parentModel || !parentModel->treeItem)
            break;
        parentModel->treeItem->setExpanded(true);
        c = list.indexOf(parentModel);
    }
    ModelClass *current = list.current();
    if (current && current->treeItem)
        current->treeItem->setSelected(true);
    glWidget->updateInterface();
}

void ObjectsControl::itemClicked(QTreeWidgetItem *item, int column)
{
    // Column 1 toggles the selected models; column 2 recolours the clicked row's model, or the
    // current one when the row has none.
    if (column == 1)
        contextMenuShowhideElement();
    else if (column == 2)
        contextMenuChangeColorElement(modelOf(item));
}

void ObjectsControl::itemDoubleClicked(QTreeWidgetItem *item, int column)
{
    ModelClass *model = modelOf(item);
    if (column != 0 || !model)
        return;
    // The name column alone makes a model current.
    glWidget->modelList.setCurrent(glWidget->modelList.indexOf(model));
    glWidget->updateInterface();
    glWidget->update();
}

QList<ModelClass *> ObjectsControl::selectedModels() const
{
    QList<ModelClass *> models;
    for (QTreeWidgetItem *item : ui->treeWidget_objects->selectedItems()) {
        // Rows of other types and of destroyed models are skipped.
        if (ModelClass *m = modelOf(item))
            models.append(m);
    }
    return models;
}

void ObjectsControl::contextMenuSelectElement()
{
    const QList<ModelClass *> models = selectedModels();
    // Only the first selected model becomes current.
    if (!models.isEmpty())
        glWidget->modelList.setCurrent(glWidget->modelList.indexOf(models.first()));
}

void ObjectsControl::contextMenuShowhideElement()
{
    ModelListClass &list = glWidget->modelList;
    const QList<ModelClass *> models = selectedModels();
    for (ModelClass *model : models) {
        if (list.indexOf(model) < 0)
            continue;
        model->switchVisible();
        // Only the model at index 0 goes on: every other model is switched to match it, so hiding
        // it hides all of them.
        if (list.indexOf(model) != 0)
            continue;
        for (int i = 1; i < list.count(); ++i) {
            if (list.at(i)->isVisible() != model->isVisible())
                list.at(i)->switchVisible();
        }
    }
}

void ObjectsControl::contextMenuChangeNameElement()
{
    ModelClass *model = glWidget->modelList.current();
    if (!model)
        return;
    bool accepted = false;
    const QString text = QInputDialog::getText(this, tr("Rename object"), tr("Enter new name"),
                                               QLineEdit::Normal, model->displayName(), &accepted);
    // A cancelled or empty name leaves the model as it was.
    if (!accepted || text.isEmpty())
        return;
    model->setName(text);
    updateFields();
}

void ObjectsControl::contextMenuChangeColorElement(ModelClass *model)
{
    // A null model means the current one.
    if (!model)
        model = glWidget->modelList.current();
    if (!model)
        return;
    const QColor color = QColorDialog::getColor(model->getColor(), this);
    if (!color.isValid())
        return;
    model->setColor(color.red(), color.green(), color.blue());
    // Only this swatch is restyled; the rest of the tree is not refilled.
    if (model->treeItem) {
        if (auto *label = qobject_cast<QLabel *>(ui->treeWidget_objects->itemWidget(model->treeItem, 2)))
            label->setStyleSheet(swatchStyle(model));
    }
}

// Each child leaves the list after its own descendants.
void ObjectsControl::removeWithDescendants(ModelClass *model)
{
    ModelListClass &list = glWidget->modelList;
    // The loop ends only if removing a model takes it out of its parent's children.
    while (!model->children.isEmpty())
        removeWithDescendants(model->children.first());
    list.remove(list.indexOf(model));
}

void ObjectsControl::contextMenuDeleteElement()
{
    ModelListClass &list = glWidget->modelList;
    // The models are read once, before anything goes: removing a model deletes its item,
    // and with it its descendants and their items, which may be selected too. Such a
    // descendant is no longer in the list when its turn comes.
    const QList<ModelClass *> models = selectedModels();
    int a = list.currentIndex();
    for (ModelClass *m : models) {
        const int n = list.indexOf(m);
        // Index 0 and models already gone, with an ancestor removed before them, are skipped.
        if (n <= 0)
            continue;
        const int d = m->countDescendants();
        removeWithDescendants(m);
        // The new current index steps back past the removed descendants: with 6 models, deleting
        // index 3 and its one descendant leaves 4, so a = 2 - 1 = 1.
        a = list.count() >= n ? n - 1 : n;
        a -= d;
    }
    list.setCurrent(a);
    glWidget->updateInterface();
    glWidget->updateGL();
}

void ObjectsControl::contextMenuJoinSelected()
{
    ModelListClass &list = glWidget->modelList;
    QList<int> indices;
    for (ModelClass *m : selectedModels())
        indices.append(list.indexOf(m));
    // Nothing happens without a selection or when the model at index 0 is among it.
    if (indices.isEmpty() || indices.contains(0))
        return;
    // The source models' visibility is switched before the joint model is made.
    contextMenuShowhideElement();
    const BuildingNotice notice(glWidget);
    ModelClass *joint = glWidget->joinModels(indices);
    // The joint model starts without children and gets display lists numbered from the widget's
    // counter.
    joint->children.clear();
    joint->setListBase(glWidget->displayListCounter);
    GLWidget::prepareAndFit(joint);
    glWidget->placeLikeCurrent(joint);
    glWidget->addModel(joint, true);
}

void ObjectsControl::ShowContexMenu()
{
    // Only logs; nothing is shown or changed.
    qDebug() << "ObjectsControl::ShowContexMenu";
}
