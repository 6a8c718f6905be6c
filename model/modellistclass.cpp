/*
 * Keeps the flat list of open models, with the scene as entry 0 and the root of the tree of
 * models. append links a model under a given parent, or under the scene, and relays the model's
 * changeVisible signal as _repaint through repaint. remove unlinks a model from its parent and
 * deletes it. Changes of the current index emit updateList.
 */
#include "model/modellistclass.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTreeWidgetItem>

#include <algorithm>

SceneClass::SceneClass()
{
    name = QCoreApplication::translate("QWidget", "Scene");
    fileName = name;
    transform->reset();
}

ModelListClass::ModelListClass()
{
    initScene();
    // Index 0 is the scene, so the scene starts as the current model.
    current_ = 0;
}

// Every open model is a descendant of the scene, so deleting the scene frees them all.
ModelListClass::~ModelListClass()
{
    delete first();
}

void ModelListClass::initScene()
{
    auto *scene = new SceneClass;
    scene->parent = nullptr;
    models = QList<ModelClass *>{scene};
}

ModelClass *ModelListClass::at(int i) const
{
    return i >= 0 && i < models.size() ? models.at(i) : nullptr;
}

void ModelListClass::setCurrent(int i)
{
    // Out-of-range indices are clamped rather than refused: with 3 models, i = 5 gives 2 and i =
    // -1 gives 0.
    if (i < 0)
        current_ = 0;
    else if (i < count())
        current_ = i;
    else
        current_ = count() - 1;
    emit updateList();
}

void ModelListClass::setCurrentModel(ModelClass *m)
{
    // A model not in the list gives indexOf -1, so the scene becomes current.
    current_ = std::max(int(models.indexOf(m)), 0);
    emit updateList();
}

void ModelListClass::append(ModelClass *m, ModelClass *parent)
{
    models.append(m);
    connect(m, &ModelClass::changeVisible, this, &ModelListClass::repaint);
    if (parent) {
        m->setParentModel(parent);
        // A parent is hidden as soon as a child is appended under it.
        parent->setVisible(false);
    } else {
        m->setParentModel(first());
    }
    qDebug() << "ModelListClass::append";
    emit updateList();
}

void ModelListClass::remove(int i)
{
    if (i < 0 || i >= count())
        return;
    ModelClass *m = models.at(i);
    // The model is taken out of its parent's children before it is deleted, so the parent keeps no
    // pointer to freed memory.
    if (m->parent)
        m->parent->children.removeOne(m);
    delete m;
    models.removeAt(i);
}

// True when the model or one of its ancestors is selected in the objects tree.
bool ModelListClass::isSelected(const ModelClass *m) const
{
    // A row counts only while it still belongs to a tree widget.
    for (; m; m = m->parent)
        if (m->treeItem && m->treeItem->treeWidget() && m->treeItem->isSelected())
            return true;
    return false;
}

bool ModelListClass::isSelectedAt(int i) const
{
    return isSelected(at(i));
}

void ModelListClass::repaint()
{
    emit _repaint();
}
