// Times the point pick (Shift-click) and the cell pick (Ctrl-click) in the real view on a
// torus of triangles, 1M and 4M of them by default (arguments: triangle counts in millions,
// then "rounds=N"), beside VTK's vtkPointPicker and vtkCellPicker on the same triangles in a
// window of the same size (bench_picks_vtk.py, run by /usr/bin/python3). The pick is made at
// the same model point in both: a vertex for the point pick, a triangle's centre for the
// cell pick, on the side facing the viewer. Ours is timed as the selection pass alone
// (ModelClass::pickElements) and as the whole mouse release, which redraws the view; VTK's
// as Pick alone and as the Render after it. Rounds alternate ours and the peer's; medians
// are reported. The first pick after the model is shown, which builds what picking reads,
// is reported on its own. Needs an X display (run under xvfb-run, or bench/run.sh).

#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/benchview.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTextStream>
#include <QTest>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QTextStream out(stdout);

// A torus of rows x cols quadrilaterals, each cut into two triangles, lying in the xy-plane:
// a pick through it crosses the tube twice.
struct Torus {
    int rows = 0, cols = 0;
    int vertexCount() const { return rows * cols; }
    int triangleCount() const { return 2 * rows * cols; }
    void vertex(int v, double p[3]) const
    {
        const int i = v % cols, j = v / cols;
        const double u = 2 * M_PI * i / cols, w = 2 * M_PI * j / rows;
        const double r = 1 + 0.35 * std::cos(w);
        p[0] = r * std::cos(u);
        p[1] = r * std::sin(u);
        p[2] = 0.35 * std::sin(w);
    }
    void triangle(int t, int c[3]) const
    {
        const int q = t / 2, i = q % cols, j = q / cols;
        const int a = i + cols * j, b = (i + 1) % cols + cols * j;
        const int d = i + cols * ((j + 1) % rows), e = (i + 1) % cols + cols * ((j + 1) % rows);
        if (t % 2 == 0) {
            c[0] = a; c[1] = b; c[2] = e;
        } else {
            c[0] = a; c[1] = e; c[2] = d;
        }
    }
};

MeshClass *makeMesh(const Torus &s)
{
    MeshClass *m = benchview::triangleMesh(s);
    m->cellMaterials.allocate(CELL_TYPE_COUNT);
    m->cellMaterials[CELL_TRIANGLE].allocate(size_t(m->cellCount[CELL_TRIANGLE]));
    return m;
}

// The peer's copy: two int32 counts, the vertices as float64, the triangles as int32.
bool writeMesh(const MeshClass &m, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const qint32 counts[2] = {m.CountOfVertices, m.cellCount[CELL_TRIANGLE]};
    f.write(reinterpret_cast<const char *>(counts), sizeof counts);
    f.write(reinterpret_cast<const char *>(m.vertices.data()),
            qint64(m.vertices.size() * sizeof(double)));
    const HeapArray<int> &tri = m.cellVertices[CELL_TRIANGLE];
    f.write(reinterpret_cast<const char *>(tri.data()), qint64(tri.size() * sizeof(int)));
    return f.error() == QFile::NoError;
}

QPoint screenPoint(const ModelClass *m, const double p[3])
{
    double wx = 0, wy = 0, wz = 0;
    gluProject(p[0], p[1], p[2], m->modelview, m->projection, m->viewport, &wx, &wy, &wz);
    return QPoint(qRound(wx), m->viewport[3] - qRound(wy));
}

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(const QString &what, double ms, const QString &result = QString())
{
    out << QStringLiteral("  %1: %2 ms  %3\n").arg(what, -44).arg(ms, 9, 'f', 1).arg(result);
    out.flush();
}

double clickMs(GLWidget *view, Qt::KeyboardModifiers keys, QPoint at)
{
    QTest::mousePress(view, Qt::LeftButton, keys, at);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseRelease(view, Qt::LeftButton, keys, at);
    return timer.nsecsElapsed() / 1e6;
}

double passMs(GLWidget *view, ModelClass *m, QPoint at, int mode)
{
    // What the window queued before the click is handled before it, as the event loop
    // handles it before a user's click; what the last redraw left to the renderer is not
    // the pick's either.
    QCoreApplication::processEvents();
    view->makeCurrent();
    glFinish();
    QElapsedTimer timer;
    timer.start();
    m->pickElements(at.x(), at.y(), mode, view->viewport, false, false);
    const double ms = timer.nsecsElapsed() / 1e6;
    view->resizeGL(view->width(), view->height());
    return ms;
}

// The peer, started once per model and asked one pick at a time.
class Peer
{
public:
    bool start(const QString &file, int width, int height)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(VISTREL_BENCH_SOURCE_DIR "/bench_picks_vtk.py"), file,
                       QString::number(width), QString::number(height)});
        return process.waitForStarted(10000) && readLine(600000) == "ready";
    }
    // Pick and redraw times, and the id found; false when the peer does not answer.
    bool pick(const char *kind, const double p[3], double &pickMs, double &drawMs, long long &id)
    {
        process.write(QByteArray(kind) + ' ' + QByteArray::number(p[0], 'g', 17) + ' '
                      + QByteArray::number(p[1], 'g', 17) + ' ' + QByteArray::number(p[2], 'g', 17)
                      + '\n');
        const QList<QByteArray> words = readLine(600000).split(' ');
        if (words.size() != 3)
            return false;
        pickMs = words[0].toDouble();
        drawMs = words[1].toDouble();
        id = words[2].toLongLong();
        return true;
    }
    ~Peer()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            process.kill();
    }

private:
    QByteArray readLine(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!process.canReadLine()) {
            if (process.state() == QProcess::NotRunning || timer.elapsed() > ms
                || !process.waitForReadyRead(int(std::max<qint64>(1, ms - timer.elapsed()))))
                if (!process.canReadLine())
                    return QByteArray();
        }
        return process.readLine().trimmed();
    }
    QProcess process;
};

void runSize(Vistrel &win, double millions, int rounds)
{
    GLWidget *view = win.ui.glWidget;
    // A tube of rows x cols quadrilaterals with cols = 2 rows.
    const int rows = int(std::lround(std::sqrt(millions * 1e6 / 4)));
    const Torus torus{rows, 2 * rows};
    auto *m = new ModelClass;
    m->name = QStringLiteral("torus");
    m->meshes.emplace_back(makeMesh(torus));
    const QString file = QDir(QStringLiteral(VISTREL_BENCH_CACHE)).filePath(
        QStringLiteral("picks-torus-%1.bin").arg(torus.triangleCount()));
    QDir().mkpath(QStringLiteral(VISTREL_BENCH_CACHE));
    const bool written = writeMesh(*m->meshes[0], file);

    benchview::showModel(view, m);
    out << QStringLiteral("Torus of %1 triangles, %2 vertices; view %3 x %4\n")
               .arg(torus.triangleCount())
               .arg(torus.vertexCount())
               .arg(view->width())
               .arg(view->height());

    // A vertex and a triangle's centre on the top of the tube, away from the centre line.
    double vertex[3], centre[3] = {0, 0, 0};
    const int top = rows / 4; // w = pi/2: the top of the tube
    torus.vertex(top * torus.cols + torus.cols / 8, vertex);
    int corners[3];
    torus.triangle(2 * (top * torus.cols + 3 * torus.cols / 8), corners);
    for (int c : corners) {
        double p[3];
        torus.vertex(c, p);
        for (int i = 0; i < 3; ++i)
            centre[i] += p[i] / 3;
    }
    const QPoint vertexAt = screenPoint(m, vertex), centreAt = screenPoint(m, centre);

    double ms = passMs(view, m, vertexAt, 1);
    report(QStringLiteral("first point pick, selection pass"), ms,
           QStringLiteral("vertex %1").arg(m->pickElement));
    ms = passMs(view, m, centreAt, 2);
    report(QStringLiteral("first cell pick, selection pass"), ms,
           QStringLiteral("triangle %1").arg(m->pickElement));

    Peer peer;
    const bool peerUp = written && peer.start(file, view->width(), view->height());
    if (!peerUp)
        out << "  (VTK peer not available)\n";
    std::vector<double> ourPoint, ourCell, ourShift, ourCtrl, vtkPoint, vtkCell, vtkPointDraw,
        vtkCellDraw;
    QString ourPointResult, ourCellResult, vtkPointResult, vtkCellResult;
    for (int r = 0; r < rounds; ++r) {
        ourPoint.push_back(passMs(view, m, vertexAt, 1));
        ourPointResult = QStringLiteral("vertex %1").arg(m->pickElement);
        double pickMs = 0, drawMs = 0;
        long long id = -1;
        if (peerUp && peer.pick("point", vertex, pickMs, drawMs, id)) {
            vtkPoint.push_back(pickMs);
            vtkPointDraw.push_back(pickMs + drawMs);
            vtkPointResult = QStringLiteral("point %1").arg(id);
        }
        ourCell.push_back(passMs(view, m, centreAt, 2));
        ourCellResult = QStringLiteral("triangle %1").arg(m->pickElement) + m->pickedElementInfo();
        if (peerUp && peer.pick("cell", centre, pickMs, drawMs, id)) {
            vtkCell.push_back(pickMs);
            vtkCellDraw.push_back(pickMs + drawMs);
            vtkCellResult = QStringLiteral("cell %1").arg(id);
        }
        ourShift.push_back(clickMs(view, Qt::ShiftModifier, vertexAt));
        ourCtrl.push_back(clickMs(view, Qt::ControlModifier, centreAt));
    }
    report(QStringLiteral("point pick, selection pass"), median(ourPoint), ourPointResult);
    report(QStringLiteral("VTK vtkPointPicker, Pick"), median(vtkPoint), vtkPointResult);
    report(QStringLiteral("cell pick, selection pass"), median(ourCell), ourCellResult);
    report(QStringLiteral("VTK vtkCellPicker, Pick"), median(vtkCell), vtkCellResult);
    report(QStringLiteral("point pick, Shift-click with redraw"), median(ourShift));
    report(QStringLiteral("VTK vtkPointPicker, Pick and Render"), median(vtkPointDraw));
    report(QStringLiteral("cell pick, Ctrl-click with redraw"), median(ourCtrl));
    report(QStringLiteral("VTK vtkCellPicker, Pick and Render"), median(vtkCellDraw));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initResources();
    std::vector<double> sizes;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QStringLiteral("rounds=")))
            rounds = std::max(1, a.mid(7).toInt());
        else if (a.toDouble() > 0)
            sizes.push_back(a.toDouble());
    }
    if (sizes.empty()) {
        // Each size in a process of its own, so one model is in the view at a time.
        int code = 0;
        for (const char *size : {"1", "4"}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(size), QStringLiteral("rounds=%1").arg(rounds)});
            if (!child.waitForFinished(-1) || child.exitCode() != 0)
                code = 1;
        }
        return code;
    }
    Vistrel win;
    if (!benchview::showWindow(win)) {
        out << "no window\n";
        return 1;
    }
    out << QStringLiteral("Picks, medians of %1 alternated rounds\n").arg(rounds);
    runSize(win, sizes.front(), rounds);
    return 0;
}
