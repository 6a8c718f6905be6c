#pragma once
// Models shown in the real view by the benchmarks, as opening a file shows them.
#include "app/mainwindow.h"
#include "view/glwidget.h"

#include <QTest>

namespace benchview {

// The main window at the benchmarks' size, shown; false when it never shows.
inline bool showWindow(Vistrel &win)
{
    win.resize(1024, 768);
    win.show();
    return QTest::qWaitForWindowExposed(&win);
}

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
