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
    tree->setColumnWidth(0, 175);
    tree->setColumnWidth(1, 22);
    tree->setColumnWidth(2, 22);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    tree->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    tree->setHeaderLabels({QStringLiteral("Name"), QString(), QString()});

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
    static const int menuOrder[] = {0, 3, 4, 1, 2, 5};
    QAction *actions[6];
    for (int i = 0; i < 6; ++i) {
        actions[i] = new QAction(tr(contextActions[i].text), contextMenu);
        connect(actions[i], SIGNAL(triggered()), this, contextActions[i].slot);
    }
    for (int i : menuOrder)
        tree->addAction(actions[i]);
}

// The items and colour labels belong to the models: hand them back before the tree goes, so
// that neither the tree nor the models delete them twice.
ObjectsControl::~ObjectsControl()
{
    QTreeWidget *tree = ui->treeWidget_objects;
    QList<QTreeWidgetItem *> pending;
    while (tree->topLevelItemCount() > 0)
        pending.append(tree->takeTopLevelItem(0));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeLast();
        pending.append(item->takeChildren());
        if (ModelClass *model = modelOf(item)) {
            delete model->colorLabel;
            model->colorLabel = nullptr;
        }
    }
    delete ui;
}

ModelClass *ObjectsControl::modelOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).value<ModelClass *>() : nullptr;
}

void ObjectsControl::rebuildTree()
{
    QTreeWidget *tree = ui->treeWidget_objects;
    while (tree->topLevelItemCount() > 0)
        tree->takeTopLevelItem(0);
    updateFields();
    ModelListClass &list = glWidget->modelList;
    for (int i = 0; i < list.count(); ++i) {
        QTreeWidgetItem *item = list.at(i)->treeItem;
        if (item && !item->parent()) {
            if (tree->indexOfTopLevelItem(item) < 0)
                tree->addTopLevelItem(item);
            item->setExpanded(true);
        }
    }
}

void ObjectsControl::updateFields()
{
    QTreeWidget *tree = ui->treeWidget_objects;
    ModelListClass &list = glWidget->modelList;
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *model = list.at(i);
        if (!model->treeItem) {
            model->treeItem = new QTreeWidgetItem();
            connect(model, &ModelClass::changeVisible, this, &ObjectsControl::updateFields);
        }
    }
    QFont normal;
    QFont bold;
    bold.setWeight(75);
    const QIcon shown(QStringLiteral(":/show"));
    const QIcon hidden(QStringLiteral(":/hide"));
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *model = list.at(i);
        QTreeWidgetItem *item = model->treeItem;
        item->setData(0, Qt::UserRole, QVariant::fromValue(model));
        item->setText(0, model->displayName());
        item->setFont(0, i == list.currentIndex() ? bold : normal);
        item->setData(1, Qt::UserRole, i);
        item->setIcon(1, model->isVisible() ? shown : hidden);
        item->takeChildren();
        for (ModelClass *child : qAsConst(model->children)) {
            if (child->treeItem)
                item->addChild(child->treeItem);
        }
    }
    // The Scene's item enters the tree before the labels go in: a widget is only placed
    // on an item that the tree holds.
    for (int i = 0; i < list.count(); ++i) {
        QTreeWidgetItem *item = list.at(i)->treeItem;
        if (!item->parent() && tree->indexOfTopLevelItem(item) < 0 && list.at(i)->parent == nullptr)
            tree->addTopLevelItem(item);
    }
    for (int i = 0; i < list.count(); ++i) {
        ModelClass *model = list.at(i);
        QLabel *label = new QLabel();
        label->setFixedSize(18, 18);
        label->setStyleSheet(QStringLiteral("QLabel { margin:1px;background:") +
                             model->getColor().name() + QStringLiteral(";border:#000000;}"));
        // A label that the tree holds is released by the tree when replaced.
        QLabel *old = model->colorLabel;
        if (model->treeItem->treeWidget() == tree) {
            if (old && tree->itemWidget(model->treeItem, 2) != old)
                delete old;
            tree->setItemWidget(model->treeItem, 2, label);
        } else {
            delete old;
        }
        model->colorLabel = label;
    }

    int c = list.currentIndex();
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
    if (current && current->treeItem && current->treeItem->treeWidget() == tree)
        current->treeItem->setSelected(true);
    glWidget->updateInterface();
}

void ObjectsControl::itemClicked(QTreeWidgetItem *item, int column)
{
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
    glWidget->modelList.setCurrent(glWidget->modelList.indexOf(model));
    glWidget->updateInterface();
    glWidget->update();
}

QList<ModelClass *> ObjectsControl::selectedModels() const
{
    QList<ModelClass *> models;
    for (QTreeWidgetItem *item : ui->treeWidget_objects->selectedItems()) {
        if (ModelClass *m = modelOf(item))
            models.append(m);
    }
    return models;
}

void ObjectsControl::contextMenuSelectElement()
{
    const QList<ModelClass *> models = selectedModels();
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
    if (!accepted || text.isEmpty())
        return;
    model->setName(text);
    updateFields();
}

void ObjectsControl::contextMenuChangeColorElement(ModelClass *model)
{
    if (!model)
        model = glWidget->modelList.current();
    if (!model)
        return;
    const QColor color = QColorDialog::getColor(model->getColor(), this);
    if (!color.isValid())
        return;
    model->setColor(color.red(), color.green(), color.blue());
    if (model->colorLabel)
        model->colorLabel->setStyleSheet(QStringLiteral("QLabel { margin:1px;background:") +
                                         model->getColor().name() +
                                         QStringLiteral(";border:#000000;}"));
}

// Each child leaves the list after its own descendants.
void ObjectsControl::removeWithDescendants(ModelClass *model)
{
    ModelListClass &list = glWidget->modelList;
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
        if (n <= 0)
            continue;
        const int d = m->countDescendants();
        removeWithDescendants(m);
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
    if (indices.isEmpty() || indices.contains(0))
        return;
    contextMenuShowhideElement();
    const BuildingNotice notice(glWidget);
    ModelClass *joint = glWidget->joinModels(indices);
    joint->children.clear();
    joint->setListBase(glWidget->displayListCounter);
    GLWidget::prepareAndFit(joint);
    glWidget->placeLikeCurrent(joint);
    glWidget->addModel(joint, true);
}

void ObjectsControl::ShowContexMenu()
{
    qDebug() << "ObjectsControl::ShowContexMenu";
}
