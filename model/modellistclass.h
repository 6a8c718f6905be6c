#pragma once

#include "model/modelclass.h"

#include <QList>
#include <QObject>

// The root of the tree of models, always the first entry of the model list.
class SceneClass : public ModelClass
{
    Q_OBJECT
public:
    SceneClass();
};

// The flat list of open models with the current index; entry 0 is the scene.
class ModelListClass : public QObject
{
    Q_OBJECT
public:
    ModelListClass();
    ~ModelListClass() override;

    void initScene();
    int count() const { return models.size(); }
    int currentIndex() const { return current_; }
    ModelClass *first() const { return models.isEmpty() ? nullptr : models.first(); }
    ModelClass *at(int i) const;
    ModelClass *current() const { return at(current_); }
    int indexOf(ModelClass *m) const { return models.indexOf(m); }
    void setCurrent(int i);
    void setCurrentModel(ModelClass *m);
    void append(ModelClass *m, ModelClass *parent = nullptr);
    void remove(int i);
    bool isSelected(const ModelClass *m) const;
    bool isSelectedAt(int i) const;

signals:
    void updateList();
    void _repaint();

public slots:
    void repaint();

private:
    QList<ModelClass *> models;
    int current_ = 0;
};
