#pragma once
// Models shown in the real view by the benchmarks, as opening a file shows them.
#include "app/mainwindow.h"
#include "model/meshclass.h"
#include "view/glwidget.h"

#include <QTest>

#include <algorithm>
#include <vector>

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

// A mesh of the triangles of a generated surface (anything with vertexCount, vertex,
// triangleCount and triangle).
template <class Surface>
MeshClass *triangleMesh(const Surface &s)
{
    auto *m = new MeshClass;
    m->CountOfVertices = s.vertexCount();
    m->vertices.allocate(size_t(3) * m->CountOfVertices);
    for (int v = 0; v < s.vertexCount(); ++v)
        s.vertex(v, m->vertices.data() + 3 * size_t(v));
    m->cellVertices.allocate(CELL_TYPE_COUNT);
    HeapArray<int> &tri = m->cellVertices[CELL_TRIANGLE];
    tri.allocate(size_t(3) * s.triangleCount());
    for (int t = 0; t < s.triangleCount(); ++t)
        s.triangle(t, tri.data() + 3 * size_t(t));
    m->cellCount[CELL_TRIANGLE] = s.triangleCount();
    return m;
}

// The median of the rounds' figures, -1 without any.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace benchview
