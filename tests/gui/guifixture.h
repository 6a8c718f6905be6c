#pragma once

#include "app/mainwindow.h"
#include "app/startup.h"
#include "view/glwidget.h"
#include "tests/support/testsupport.h"

#include <GL/gl.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Registers the resources and loads the GL driver for good, so that its own leaks are
// suppressed by name.
inline void initGuiTest()
{
    initResources();
    TestSupport::makeCurrent();
}

// A fresh main window, shown so that the view has its OpenGL context.
inline std::unique_ptr<Vistrel> showWindow()
{
    auto win = std::make_unique<Vistrel>();
    win->show();
    if (!QTest::qWaitForWindowExposed(win.get()))
        return nullptr;
    win->ui.glWidget->makeCurrent();
    return win;
}

// Paints a frame into the back buffer and reads the pixel at (x, y) from the top left.
inline QColor paintedPixel(GLWidget *view, int x, int y)
{
    view->makeCurrent();
    view->paintGL();
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(x, view->height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return QColor(rgba[0], rgba[1], rgba[2]);
}

// Appends a block-less model under the scene, named and with the given radius, and makes it
// current.
inline ModelClass *addModel(GLWidget *view, const QString &name, float radius = 1)
{
    auto *m = new ModelClass;
    m->name = name;
    m->fileName = QStringLiteral("/data/") + name + QStringLiteral(".off");
    m->radius = radius;
    view->modelList.append(m);
    view->modelList.setCurrent(view->modelList.count() - 1);
    return m;
}
