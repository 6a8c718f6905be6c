// Times the changes of what the view shows on a wavy sheet of triangles in the real window,
// each up to the end of the redraw that shows it: a rubber band over the left half, a plane
// cut through the middle, isolines of 8 levels of the height, a clone of the whole model and
// the join of the model with its clone, and a redraw of the sheet alone. The VTK peer (bench/peer_rebuilds.py, python3-vtk9)
// does the same on the same sheet in a window of the same size; rounds alternate between the
// two and the medians are reported. Needs an X display (bench/run.sh starts one).
// Usage: bench_rebuilds [--triangles N[,N...]] [--runs N] [--no-peer] [--lists]
// (--lists: the faces of every block in display lists, as without vertex buffers)
#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/benchview.h"
#include "bench/benchfiles.h"
#include "bench/benchmemory.h"
#include "view/glwidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QMouseEvent>
#include <QProcess>
#include <QSpinBox>
#include <QTest>
#include <QTextStream>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

QTextStream out(stdout);

const char *const operations[] = {"rubber band over half", "plane cut of a mesh",
                                  "isolines, 8 levels", "clone", "join model + clone",
                                  "redraw"};

// The benchmark sheet as one mesh of triangles with its height as vertex function "z".
MeshClass *makeSheet(const benchfiles::Surface &s)
{
    MeshClass *m = benchview::triangleMesh(s);
    const int n = s.vertexCount();
    m->CountOfFunctions = 1;
    m->vertFuncs.allocate(1);
    m->vertFuncs[0].allocate(size_t(n));
    for (int v = 0; v < n; ++v)
        m->vertFuncs[0][size_t(v)] = m->vertices[3 * size_t(v) + 2];
    return m;
}

QPoint screenPoint(const ModelClass *m, double x, double y)
{
    double wx = 0, wy = 0, wz = 0;
    gluProject(x, y, 0, m->modelview, m->projection, m->viewport, &wx, &wy, &wz);
    return QPoint(qRound(wx), m->viewport[3] - qRound(wy));
}

// Milliseconds of `what` up to the end of the redraw that shows it: the events it queued
// handled, and a redraw of its own when it does not draw itself (`redraw`).
template <class What>
double timedWithRedraw(GLWidget *view, bool redraw, What what)
{
    // What the steps before it left to do is not its time.
    QCoreApplication::processEvents();
    view->makeCurrent();
    glFinish();
    QElapsedTimer timer;
    timer.start();
    what();
    QCoreApplication::processEvents();
    if (redraw)
        view->updateGL();
    view->makeCurrent();
    glFinish();
    return timer.nsecsElapsed() / 1e6;
}

// The models after the first, removed; the first made current again.
void keepFirstModel(GLWidget *view)
{
    view->makeCurrent();
    while (view->modelList.count() > 2)
        view->modelList.remove(view->modelList.count() - 1);
    view->modelList.setCurrent(1);
    ModelClass *m = view->modelList.at(1);
    m->setVisible(true);
    view->updateInterface();
    view->updateGL();
}

// One round of our five operations on the model at index 1.
QMap<QString, double> ourRound(Vistrel &win, GLWidget *view, const benchfiles::Surface &s)
{
    QMap<QString, double> ms;
    ModelClass *m = view->modelList.at(1);
    const double w = double(s.nx) / s.nx, h = double(s.ny) / s.nx;

    // A redraw of the sheet alone.
    view->updateGL();
    ms[operations[5]] = timedWithRedraw(view, true, [] {});

    // The band around the left half.
    win.ui.actionMassSelect->setChecked(true);
    view->massSelectClick(true);
    const QPoint from = screenPoint(m, -0.01, h + 0.01), to = screenPoint(m, w / 2, -0.01);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view, to);
    ms[operations[0]] = timedWithRedraw(view, false, [&] {
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    });
    view->massSelectClearClick();
    view->massSelectClick(false);
    win.ui.actionMassSelect->setChecked(false);

    // The cut by the plane x = middle, keeping what lies on the positive side.
    const double point[3] = {w / 2, h / 2, 0}, normal[3] = {1, 0, 0};
    ms[operations[1]] = timedWithRedraw(view, true, [&] {
        view->makeCurrent();
        m->setPlaneIntersection(point, normal, false, false);
    });
    view->makeCurrent();
    for (auto &mesh : m->meshes)
        mesh->cellFilter.clear();
    m->prepareData();
    m->rebuildColors = true;
    m->buildDisplayLists();

    // Isolines of the height in 8 levels.
    view->changeViewFacesFunction();
    view->updateGL();
    if (auto *repeat = win.findChild<QCheckBox *>(QStringLiteral("checkBox_repeat")))
        repeat->setChecked(false);
    if (auto *palette = win.findChild<QSpinBox *>(QStringLiteral("spinBox_palette_size")))
        palette->setValue(8);
    ms[operations[2]] = timedWithRedraw(view, false, [&] { view->changeViewColorLines(); });
    view->changeViewColorLines();
    view->changeViewFacesNormal();
    view->updateGL();

    // A clone, then the join of the model with its clone.
    // The clone and the join draw themselves; the join hides what it joins, as the objects
    // panel does.
    ms[operations[3]] = timedWithRedraw(view, false, [&] { view->getCloneFullModel(); });
    ms[operations[4]] = timedWithRedraw(view, false, [&] {
        view->modelList.at(1)->setVisible(false);
        view->modelList.at(2)->setVisible(false);
        ModelClass *joint = view->joinModels({1, 2});
        joint->children.clear();
        joint->setListBase(view->displayListCounter);
        GLWidget::prepareAndFit(joint);
        view->placeLikeCurrent(joint);
        view->addModel(joint, true);
    });
    keepFirstModel(view);
    return ms;
}

// One round of the peer: its figures by operation, empty when it could not run.
QMap<QString, double> peerRound(int triangles, int width, int height)
{
    QMap<QString, double> ms;
    const QString script = QFileInfo(QStringLiteral(VISTREL_BENCH_CACHE)).dir()
                               .filePath(QStringLiteral("peer_rebuilds.py"));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/usr/bin/python3"), {script, QString::number(triangles),
                                        QString::number(width), QString::number(height)});
    if (!p.waitForFinished(600000))
        return ms;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab > 0)
            ms[QString::fromUtf8(line.left(tab))] = line.mid(tab + 1).toDouble();
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initResources();
    QList<int> sizes{1000000};
    int runs = 3;
    bool peer = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--triangles") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString &t : args[++i].split(QLatin1Char(',')))
                sizes.append(t.toInt());
        } else if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            runs = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--no-peer")) {
            peer = false;
        } else if (args[i] == QLatin1String("--lists")) {
            // Every block's faces in display lists, as before vertex buffers.
            BasicClass::faceBufferCorners = INT_MAX;
        }
    }

    for (int triangles : sizes) {
        Vistrel win;
        if (!benchview::showWindow(win)) {
            out << "no window\n";
            return 1;
        }
        GLWidget *view = win.ui.glWidget;
        const benchfiles::Surface s = benchfiles::surfaceOf(triangles);
        auto *m = new ModelClass;
        m->name = QStringLiteral("sheet");
        m->vertexFunctionNames.append(QStringLiteral("z"));
        m->currentFunction = 0;
        m->functionLocation = 1;
        m->meshes.emplace_back(makeSheet(s));
        benchview::showModel(view, m);

        out << QStringLiteral("Sheet of %1 triangles in a view of %2 x %3; medians of %4 "
                              "alternated rounds, each figure up to the end of the redraw\n")
                   .arg(s.triangleCount()).arg(view->width()).arg(view->height()).arg(runs);
        out.flush();
        QMap<QString, std::vector<double>> ours, theirs;
        for (int r = 0; r < runs; ++r) {
            const auto a = ourRound(win, view, s);
            for (auto it = a.begin(); it != a.end(); ++it)
                ours[it.key()].push_back(it.value());
            if (peer) {
                const auto b = peerRound(s.triangleCount(), view->width(), view->height());
                for (auto it = b.begin(); it != b.end(); ++it)
                    theirs[it.key()].push_back(it.value());
            }
        }
        out << QStringLiteral("  %1 %2 %3 %4\n").arg(QStringLiteral("operation"), -26)
                   .arg(QStringLiteral("Vistrel ms"), 11).arg(QStringLiteral("VTK ms"), 9)
                   .arg(QStringLiteral("ratio"), 7);
        for (const char *op : operations) {
            const double a = benchview::median(ours.value(QString::fromLatin1(op)));
            const double b = benchview::median(theirs.value(QString::fromLatin1(op)));
            out << QStringLiteral("  %1 %2 %3 %4\n").arg(QString::fromLatin1(op), -26)
                       .arg(a, 11, 'f', 1)
                       .arg(b > 0 ? QString::number(b, 'f', 1) : QStringLiteral("-"), 9)
                       .arg(b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("-"), 7);
        }
        out << QStringLiteral("  peak memory of the process: %1 MiB\n").arg(statusKb("VmHWM") / 1024.0, 0, 'f', 0);
        out.flush();
    }
    return 0;
}
