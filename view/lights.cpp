/*
 * Keeps the list of OpenGL lights. Each LightSource owns one GL_LIGHTn slot and its four parameter
 * vectors. Light adds lights at the lowest free slot, gives each a checkable action when an action
 * group exists, and switches lights on and off from those actions. applyAll re-sends every light's
 * parameters and on/off state, so the GL follows the list. Enabling, disabling and destroying a
 * light all call into GL, so the view's context must be current.
 */
#include "view/lights.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <GL/gl.h>

#include <algorithm>

static void copy4(float *out, const float *in)
{
    std::copy(in, in + 4, out);
}

LightSource::LightSource(int number)
    : glNumber(number)
{
}

LightSource::~LightSource()
{
    // Switches the slot off in GL, which needs a current context.
    disable();
}

void LightSource::setPosition(const float v[4]) { copy4(position, v); }
void LightSource::setAmbient(const float v[4]) { copy4(ambient, v); }
void LightSource::setDiffuse(const float v[4]) { copy4(diffuse, v); }
void LightSource::setSpecular(const float v[4]) { copy4(specular, v); }

void LightSource::apply() const
{
    // OpenGL numbers its lights consecutively from GL_LIGHT0.
    const GLenum id = GL_LIGHT0 + glNumber;
    // The position is transformed by the modelview that is current at this call.
    glLightfv(id, GL_POSITION, position);
    glLightfv(id, GL_AMBIENT, ambient);
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_SPECULAR, specular);
}

void LightSource::enable()
{
    enabled = true;
    glEnable(GL_LIGHT0 + glNumber);
}

void LightSource::disable()
{
    enabled = false;
    glDisable(GL_LIGHT0 + glNumber);
}

Light::Light() = default;

Light::~Light()
{
    menu = nullptr;
    // The actions were created with the group as parent, so deleting the group deletes them too.
    // The menu is not owned.
    delete group;
    group = nullptr;
    // Each destroyed light then disables its own slot.
    lights.clear();
}

void Light::enableLighting()
{
    glEnable(GL_LIGHTING);
    // Back faces are lit as well, and GL_NORMALIZE keeps normals at unit length under scaling
    // transforms.
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glEnable(GL_NORMALIZE);
}

void Light::createActionGroup()
{
    // Without a menu there is no group, and lights added then get no action.
    if (menu && !group)
        group = new QActionGroup(menu->parent());
}

int Light::indexOf(int n) const
{
    int i = 0;
    for (const LightSource &l : lights) {
        if (l.glNumber == n)
            return i;
        ++i;
    }
    return -1;
}

int Light::addLight(const QString &name, const float *position, const float *ambient,
                    const float *diffuse, const float *specular, bool on)
{
    int n = 0;
    // Takes the lowest unused number; for example, with lights 0, 1 and 3 the new light gets 2.
    while (contains(n))
        ++n;
    LightSource &l = lights.emplace_back(n);
    if (group) {
        l.action = new QAction(name, group);
        l.action->setCheckable(true);
        connect(l.action, &QAction::triggered, this, &Light::switchLight);
        if (menu)
            menu->addAction(l.action);
    }
    setLight(n, name, position, ambient, diffuse, specular, on);
    return n;
}

int Light::setLight(int n, const QString &name, const float *position, const float *ambient,
                    const float *diffuse, const float *specular, bool on)
{
    auto it = std::find_if(lights.begin(), lights.end(),
                           [n](const LightSource &l) { return l.glNumber == n; });
    // Returns 1 for an unknown number and 0 after the light is set.
    if (it == lights.end())
        return 1;
    LightSource &l = *it;
    l.name = name;
    l.setPosition(position);
    l.setAmbient(ambient);
    l.setDiffuse(diffuse);
    l.setSpecular(specular);
    if (l.action)
        l.action->setChecked(on);
    if (on)
        l.enable();
    else
        l.disable();
    return 0;
}

void Light::switchLight()
{
    for (LightSource &l : lights) {
        // A light without an action keeps its state.
        if (!l.action)
            continue;
        if (l.action->isChecked())
            l.enable();
        else
            l.disable();
    }
    emit changedLights();
}

void Light::applyAll() const
{
    for (const LightSource &l : lights) {
        l.apply();
        // The enable state is asserted again on every call, so the GL matches each light's flag.
        if (l.enabled)
            glEnable(GL_LIGHT0 + l.glNumber);
        else
            glDisable(GL_LIGHT0 + l.glNumber);
    }
}

void Light::enableAll()
{
    for (LightSource &l : lights)
        l.enable();
}
