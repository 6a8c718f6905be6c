#pragma once
// Models shown in the real view by the benchmarks, as opening a file shows them.
#include "view/glwidget.h"

namespace benchview {

// Prepared, scaled to the view, appended with its display lists, made current and drawn.
inline void showModel(GLWidget *view, ModelClass *m)
{
    view->makeCurrent();
    m->setListBase(view->displayListCounter);
    m->prepareData();
    m->transform->scale(3 / m->getFullRadius());
    m->rebuildColors = true;
    view->addModel(m, true);
    view->resizeGL(view->width(), view->height());
    view->updateGL();
}

} // namespace benchview
