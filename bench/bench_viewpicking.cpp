// Times picking in the real view on a flat sheet of 1,000,000 triangles: one point pick
// (Shift-click), one element pick (Ctrl-click) and a rubber band that catches the left half.
// Each is timed as the selection pass alone (ModelClass::pickElements, or the band's vertex
// and cell selection) and as the whole mouse release, which redraws the view. Needs an X
// display (run under xvfb-run).

#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/benchview.h"
#include "view/glwidget.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTextStream>
#include <QTest>

#include <GL/glu.h>

namespace {

QTextStream out(stdout);

// rows x cols unit squares at z = 0, each cut into two triangles, with materials.
MeshClass *makeSheet(int rows, int cols)
{
    // Returns the mesh to the caller; main places it in the model's meshes.
    auto *m = new MeshClass;
    // One vertex per grid corner, numbered row by row: for 500 x 1000 squares that is 1001 x 501 =
    // 501,501 vertices.
    const int nx = cols + 1, ny = rows + 1;
    m->CountOfVertices = nx * ny;
    m->vertices.allocate(size_t(3) * m->CountOfVertices);
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            // Vertex x + nx * y holds three doubles; only x and y are written here.
            double *p = m->vertices.data() + 3 * size_t(x + nx * y);
            p[0] = x;
            p[1] = y;
        }
    // One index array per cell type; only the triangle slot is filled.
    m->cellVertices.allocate(CELL_TYPE_COUNT);
    HeapArray<int> &tri = m->cellVertices[CELL_TRIANGLE];
    // Six indices per square, three for each of its two triangles.
    tri.allocate(size_t(6) * rows * cols);
    int *c = tri.data();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            // a is the square's lower-left corner, b its right neighbour, d the corner above a and
            // e the one above b; the triangles a-b-e and a-e-d share the diagonal a-e. With cols =
            // 1000, square (0, 0) gives a = 0, b = 1, d = 1001, e = 1002.
            const int a = x + nx * y, b = a + 1, d = a + nx, e = d + 1;
            *c++ = a, *c++ = b, *c++ = e;
            *c++ = a, *c++ = e, *c++ = d;
        }
    // 2 x 500 x 1000 = 1,000,000 triangles.
    m->cellCount[CELL_TRIANGLE] = 2 * rows * cols;
    // One material entry per triangle; their values are not set here.
    m->cellMaterials.allocate(CELL_TYPE_COUNT);
    m->cellMaterials[CELL_TRIANGLE].allocate(size_t(m->cellCount[CELL_TRIANGLE]));
    return m;
}

// Projects a sheet point at z = 0 through the model's matrices to window pixels; gluProject counts
// y from the bottom, so it is flipped against the viewport height to Qt's top-down y.
QPoint screenPoint(const ModelClass *m, double x, double y)
{
    double wx = 0, wy = 0, wz = 0;
    gluProject(x, y, 0, m->modelview, m->projection, m->viewport, &wx, &wy, &wz);
    return QPoint(qRound(wx), m->viewport[3] - qRound(wy));
}

// The label is left-aligned in 40 characters (negative width) and the milliseconds right-aligned
// in 9 with one decimal; the flush makes each line appear while the run goes on.
void report(const QString &what, double ms, const QString &result)
{
    out << QStringLiteral("  %1: %2 ms  %3\n").arg(what, -40).arg(ms, 9, 'f', 1).arg(result);
    out.flush();
}

// Only the release is timed: it is where the view finishes the pick or the band and redraws. from
// and to differ only for the band.
double clickMs(GLWidget *view, Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint from,
               QPoint to)
{
    QTest::mousePress(view, button, keys, from);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseRelease(view, button, keys, to);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initResources();
    Vistrel win;
    if (!benchview::showWindow(win)) {
        out << "no window\n";
        return 1;
    }
    GLWidget *view = win.ui.glWidget;
    const int rows = 500, cols = 1000;
    auto *m = new ModelClass;
    m->name = QStringLiteral("sheet");
    m->meshes.emplace_back(makeSheet(rows, cols));
    QElapsedTimer timer;
    timer.start();
    benchview::showModel(view, m);
    // Triangles are counted from triangleVertexCount / 3, so the figure is what showModel actually
    // built.
    out << QStringLiteral("Sheet of %1 triangles, %2 vertices; shown in %3 ms; view %4 x %5\n")
               .arg(m->meshes[0]->triangleVertexCount / 3)
               .arg(m->meshes[0]->CountOfVertices)
               .arg(timer.elapsed())
               .arg(view->width())
               .arg(view->height());
    timer.restart();
    // A plain redraw, as a baseline for the clicks below, which include one.
    view->updateGL();
    report(QStringLiteral("one redraw"), timer.nsecsElapsed() / 1e6, QString());

    // The vertex point is an integer grid corner. In the face point the fractions are x 0.3 and y
    // 0.6; since y > x it lies in a-e-d, the second triangle of square (700, 300).
    const QPoint vertex = screenPoint(m, 300, 200);
    const QPoint face = screenPoint(m, 700.3, 300.6);
    view->makeCurrent();
    timer.restart();
    // As the reports label them, mode 1 picks a vertex and mode 2 below a triangle; the same point
    // is then picked again through the mouse handler, with Shift or Ctrl.
    m->pickElements(vertex.x(), vertex.y(), 1, view->viewport, false, false);
    report(QStringLiteral("point pick, selection pass"), timer.nsecsElapsed() / 1e6,
           QStringLiteral("vertex %1").arg(m->pickElement));
    double ms = clickMs(view, Qt::LeftButton, Qt::ShiftModifier, vertex, vertex);
    report(QStringLiteral("point pick, Shift-click with redraw"), ms,
           QStringLiteral("vertex %1").arg(m->pickElement));

    view->makeCurrent();
    timer.restart();
    m->pickElements(face.x(), face.y(), 2, view->viewport, false, false);
    report(QStringLiteral("element pick, selection pass"), timer.nsecsElapsed() / 1e6,
           QStringLiteral("triangle %1").arg(m->pickElement));
    ms = clickMs(view, Qt::LeftButton, Qt::ControlModifier, face, face);
    report(QStringLiteral("element pick, Ctrl-click with redraw"), ms,
           QStringLiteral("triangle %1").arg(m->pickElement) + m->pickedElementInfo());

    // The band around the left half of the sheet.
    win.ui.actionMassSelect->trigger();
    // Both corners lie one unit outside the sheet. The far x is 500.5, so vertices at x = 500 fall
    // inside the band and those at x = 501 outside.
    const QPoint from = screenPoint(m, -1, rows + 1), to = screenPoint(m, cols / 2.0 + 0.5, -1);
    ms = clickMs(view, Qt::LeftButton, Qt::NoModifier, from, to);
    // The per-triangle selection bytes are summed; selected stays 0 when no selection array
    // exists.
    long long selected = 0;
    const MeshClass &mesh = *m->meshes[0];
    if (mesh.cellSelected && mesh.cellSelected[CELL_TRIANGLE])
        for (unsigned char s : mesh.cellSelected[CELL_TRIANGLE])
            selected += s;
    report(QStringLiteral("rubber band over half, release"), ms,
           QStringLiteral("%1 of %2 triangles selected").arg(selected).arg(mesh.cellCount[CELL_TRIANGLE]));
    return 0;
}
