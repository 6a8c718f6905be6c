#pragma once

#include <QObject>
#include <QString>

#include <list>

class QAction;
class QActionGroup;
class QMenu;

// One OpenGL light (GL_LIGHT0 + number). Destroying it switches the light off, so a
// light is never copied: the set holds its lights in a node list and hands out references.
class LightSource
{
public:
    explicit LightSource(int number);
    ~LightSource();
    LightSource(const LightSource &) = delete;
    LightSource &operator=(const LightSource &) = delete;

    int number() const { return glNumber; }
    void setNumber(int n) { glNumber = n; }
    void setPosition(const float v[4]);
    void setAmbient(const float v[4]);
    void setDiffuse(const float v[4]);
    void setSpecular(const float v[4]);
    void apply() const;
    void enable();
    void disable();

    int glNumber;
    float position[4] = {0, 0, 0, 0};
    float ambient[4] = {0.9f, 0.9f, 0.9f, 1};
    float diffuse[4] = {0.1f, 0.1f, 0.1f, 1};
    float specular[4] = {1, 1, 1, 1};
    bool enabled = false;
    QString name;
    QAction *action = nullptr;
};

// The view's lights and their exclusive entries in the "Light" menu.
class Light : public QObject
{
    Q_OBJECT
public:
    Light();
    ~Light() override;

    void enableLighting();
    void createActionGroup();
    // Adds a light under the lowest free number and returns that number.
    int addLight(const QString &name, const float *position, const float *ambient,
                 const float *diffuse, const float *specular, bool on);
    // 0 on success, 1 when no light has the number.
    int setLight(int n, const QString &name, const float *position, const float *ambient,
                 const float *diffuse, const float *specular, bool on);
    bool contains(int n) const { return indexOf(n) >= 0; }
    int indexOf(int n) const;
    void applyAll() const;
    void enableAll();

    QMenu *menu = nullptr;
    QActionGroup *group = nullptr;
    std::list<LightSource> lights;

signals:
    void changedLights();

private slots:
    void switchLight();
};
