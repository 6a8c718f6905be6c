// Times picture export of the view, 800 x 600, showing a surface of a million triangles (or
// as many millions as "millions=" lists): a PNG at view size (printing quality 1) paired with
// VTK's window-to-image filter and PNG writer on the same surface in a window of the same
// size (bench/peer_export.py, runs alternated, medians), a PNG at printing quality 4
// (3200 x 2400), and vector pictures (PDF, EPS, SVG) with the simple sort, or with the BSP
// sort when "bsp" is given. For each vector picture it also times writing the same bytes to a
// file, the floor the picture is measured against. Reports the time, the size of the file and
// the memory the step took at its peak.
//
// Words: "bsp"; "millions=1,4"; "runs=N" (alternated runs of the raster pictures, default 5);
// "only=png1,png4,pdf,eps,svg" (a subset); "nopeer" (no VTK); "surface=flat|sphere" (the flat strip, partly out of
// the view, or a closed sphere, half of it hidden behind the other half). Needs a display (run
// under xvfb-run, as bench/run.sh does).

#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/benchmemory.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

QTextStream out(stdout);

// The strip's squares across and down, or the sphere's slices and stacks, for the millions.
QSize gridOf(int millions)
{
    const int side = int(std::lround(std::sqrt(millions * 500000.0 / 2)));
    return QSize(2 * side, side);
}

// A flat strip of nx x ny squares, each two triangles, 2 wide and 1 high, as an OFF file in
// the cache; or a sphere of radius 1 of nx slices and ny stacks (its poles fanned).
QString surfaceFile(const QString &kind, int millions)
{
    QDir().mkpath(QStringLiteral(VISTREL_BENCH_CACHE));
    const QSize grid = gridOf(millions);
    const int nx = grid.width(), ny = grid.height();
    const QString path = QStringLiteral(VISTREL_BENCH_CACHE "/export_%1_%2m.off").arg(kind).arg(millions);
    if (QFile::exists(path))
        return path;
    QFile f(path + ".part");
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QTextStream s(&f);
    if (kind == QLatin1String("sphere")) {
        // Rings 1 .. ny-1 of nx vertices, then the two poles.
        const int rings = ny - 1;
        const int vertices = rings * nx + 2;
        const int triangles = 2 * nx * (ny - 1);
        s << "OFF\n" << vertices << ' ' << triangles << " 0\n";
        for (int r = 1; r <= rings; ++r) {
            const double theta = M_PI * r / ny;
            for (int i = 0; i < nx; ++i) {
                const double phi = 2 * M_PI * i / nx;
                s << QString::number(std::sin(theta) * std::cos(phi), 'g', 9) << ' '
                  << QString::number(std::sin(theta) * std::sin(phi), 'g', 9) << ' '
                  << QString::number(std::cos(theta), 'g', 9) << '\n';
            }
        }
        s << "0 0 1\n0 0 -1\n";
        const int north = rings * nx, south = north + 1;
        for (int i = 0; i < nx; ++i)
            s << "3 " << north << ' ' << i << ' ' << (i + 1) % nx << '\n';
        for (int r = 0; r + 1 < rings; ++r) {
            for (int i = 0; i < nx; ++i) {
                const int a = r * nx + i, b = r * nx + (i + 1) % nx, c = b + nx, d = a + nx;
                s << "3 " << a << ' ' << d << ' ' << c << "\n3 " << a << ' ' << c << ' ' << b << '\n';
            }
        }
        for (int i = 0; i < nx; ++i)
            s << "3 " << south << ' ' << (rings - 1) * nx + (i + 1) % nx << ' ' << (rings - 1) * nx + i
              << '\n';
    } else {
        s << "OFF\n" << (nx + 1) * (ny + 1) << ' ' << 2 * nx * ny << " 0\n";
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                s << QString::number(i * 2.0 / nx - 1) << ' ' << QString::number(j * 1.0 / ny - 0.5)
                  << " 0\n";
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 2, d = a + nx + 1;
                s << "3 " << a << ' ' << b << ' ' << c << "\n3 " << a << ' ' << c << ' ' << d << '\n';
            }
        }
    }
    s.flush();
    f.close();
    return f.rename(path) ? path : QString();
}

// Saves the view through its own command, answering the save dialog with the path; the
// timer runs from the dialog's acceptance, as the user's click on Save.
void savePicture(GLWidget *view, const QString &path, QElapsedTimer &timer)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&]() {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            answer.stop();
            d->selectFile(path);
            timer.start();
            static_cast<QDialog *>(d)->accept();
        }
    });
    answer.start(5);
    view->save2pic();
}

double median(QVector<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Saved {
    double seconds = 0;
    double megabytes = 0;
    double peakMb = 0;
    bool complete = false;
};

Saved measure(GLWidget *view, const QString &path)
{
    QFile::remove(path);
    const long long before = statusKb("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    savePicture(view, path, timer);
    Saved r;
    r.seconds = timer.nsecsElapsed() / 1e9;
    r.peakMb = (statusKb("VmHWM") - before) / 1024.0;
    r.megabytes = QFileInfo(path).size() / 1e6;
    // A complete file ends with its format's closing mark.
    QFile f(path);
    QByteArray tail;
    if (f.open(QIODevice::ReadOnly) && f.seek(qMax<qint64>(0, f.size() - 16)))
        tail = f.readAll();
    r.complete = path.endsWith(QLatin1String(".png")) ? tail.endsWith("IEND\xae\x42\x60\x82")
                 : path.endsWith(QLatin1String(".svg")) ? tail.contains("</svg>")
                                                        : tail.contains("%%EOF");
    return r;
}

// Writing the file's bytes again with the C library, as GL2PS writes them: the floor of a
// vector picture.
double writingTime(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    const QByteArray copy = QFile::encodeName(path + ".copy");
    QElapsedTimer timer;
    timer.start();
    FILE *stream = std::fopen(copy.constData(), "w+");
    if (!stream)
        return 0;
    // GL2PS writes a primitive at a time; chunks of a few dozen bytes are like it.
    const int chunk = 64;
    for (int at = 0; at < bytes.size(); at += chunk)
        std::fwrite(bytes.constData() + at, 1, size_t(qMin(chunk, bytes.size() - at)), stream);
    std::fclose(stream);
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile::remove(QString::fromLocal8Bit(copy));
    return seconds;
}

// VTK's side, bench/peer_export.py: a process that renders the same surface in a window of
// the same size and, for each line it reads, saves one PNG and answers with the seconds.
class Peer
{
public:
    bool start(const QString &kind, const QSize &grid, const QString &png)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(VISTREL_BENCH_SOURCE "/peer_export.py"), kind,
                       QString::number(grid.width()), QString::number(grid.height()), png});
        if (!process.waitForStarted(10000))
            return false;
        // The peer says "ready" once its window shows the surface.
        return readLine().startsWith("ready");
    }
    double run()
    {
        process.write("run\n");
        process.waitForBytesWritten();
        return readLine().trimmed().toDouble();
    }
    ~Peer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.closeWriteChannel();
            if (!process.waitForFinished(10000))
                process.kill();
        }
    }

private:
    QByteArray readLine()
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(600000))
                return QByteArray();
        }
        return process.readLine();
    }
    QProcess process;
};

void report(const QString &what, const Saved &r, const QString &extra = QString())
{
    out << QStringLiteral("  %1: %2 s, %3 MB file, peak +%4 MB, %5%6\n")
               .arg(what, -34)
               .arg(r.seconds, 7, 'f', 3)
               .arg(r.megabytes, 7, 'f', 2)
               .arg(r.peakMb, 7, 'f', 1)
               .arg(r.complete ? QStringLiteral("complete") : QStringLiteral("INCOMPLETE"), extra);
    out.flush();
}

QString wordValue(const QStringList &words, const QString &key, const QString &fallback)
{
    for (const QString &w : words)
        if (w.startsWith(key + '='))
            return w.mid(key.size() + 1);
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    // The program's default settings, whatever the user's own file holds.
    const QString home = QDir::tempPath() + QStringLiteral("/vistrel-bench-export-home");
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    QApplication app(argc, argv);
    initResources();
    const QStringList words = app.arguments().mid(1);
    const bool bsp = words.contains(QStringLiteral("bsp"));
    const QString kind = wordValue(words, QStringLiteral("surface"), QStringLiteral("flat"));
    const int runs = qMax(1, wordValue(words, QStringLiteral("runs"), QStringLiteral("5")).toInt());
    const QStringList only = wordValue(words, QStringLiteral("only"), QStringLiteral("png1,png4,pdf,eps,svg"))
                                 .split(',', Qt::SkipEmptyParts);
    QList<int> millions;
    for (const QString &m : wordValue(words, QStringLiteral("millions"), QStringLiteral("1")).split(','))
        if (m.toInt() > 0)
            millions << m.toInt();

    const QString folder = QDir::tempPath() + QStringLiteral("/vistrel-bench-export");
    QDir().mkpath(folder);
    for (int million : millions) {
        const QString file = surfaceFile(kind, million);
        if (file.isEmpty())
            return 1;
        Vistrel win;
        win.show();
        for (int i = 0; i < 500 && !(win.windowHandle() && win.windowHandle()->isExposed()); ++i)
            app.processEvents(QEventLoop::AllEvents, 10);
        win.loadSettings(false);
        GLWidget *view = win.ui.glWidget;
        win.LastFolder = QDir::tempPath();
        if (win.openFileByPath(file) != 1)
            return 1;
        win.resize(win.size() + QSize(800, 600) - view->size());
        for (int i = 0; i < 100 && view->size() != QSize(800, 600); ++i)
            app.processEvents(QEventLoop::AllEvents, 10);
        ModelClass *m = view->modelList.current();
        out << "Picture export of a " << kind << " surface, view " << view->width() << " x "
            << view->height() << ", " << m->meshes.front()->cellCount[3] << " triangles\n";
        out.flush();

        if (only.contains(QStringLiteral("png1"))) {
            view->settings.printingQuality = 1;
            Peer peer;
            const bool paired = !words.contains(QStringLiteral("nopeer"))
                                && peer.start(kind, gridOf(million), folder + "/peer.png");
            if (!paired && !words.contains(QStringLiteral("nopeer")))
                out << "  (VTK's peer did not start: /usr/bin/python3 with python3-vtk9)\n";
            QVector<double> ours, theirs;
            Saved last;
            for (int r = 0; r < runs; ++r) {
                last = measure(view, folder + "/view.png");
                ours << last.seconds;
                if (paired)
                    theirs << peer.run();
            }
            last.seconds = median(ours);
            report(QStringLiteral("PNG at view size, median"), last,
                   paired ? QStringLiteral("; VTK %1 s, ratio %2")
                                .arg(median(theirs), 0, 'f', 3)
                                .arg(median(ours) / qMax(1e-9, median(theirs)), 0, 'f', 2)
                          : QString());
        }
        if (only.contains(QStringLiteral("png4"))) {
            view->settings.printingQuality = 4;
            QVector<double> ours;
            Saved last;
            for (int r = 0; r < runs; ++r) {
                last = measure(view, folder + "/view4.png");
                ours << last.seconds;
            }
            last.seconds = median(ours);
            report(QStringLiteral("PNG, quality 4 (3200 x 2400), median"), last);
        }
        view->settings.isBSPenable = bsp;
        const QString sort = bsp ? QStringLiteral("BSP sort") : QStringLiteral("simple sort");
        for (const char *suffix : {"pdf", "eps", "svg"}) {
            if (!only.contains(QLatin1String(suffix)))
                continue;
            const QString path = folder + "/view." + suffix;
            const Saved r = measure(view, path);
            const double floor = writingTime(path);
            report(QStringLiteral("%1, %2").arg(QString::fromLatin1(suffix).toUpper(), sort), r,
                   QStringLiteral("; writing the bytes %1 s, ratio %2")
                       .arg(floor, 0, 'f', 3)
                       .arg(r.seconds / qMax(1e-9, floor), 0, 'f', 1));
        }
    }
    if (!words.contains(QStringLiteral("keep")))
        QDir(folder).removeRecursively();
    return 0;
}
