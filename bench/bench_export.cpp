// Times picture export of the view, 800 x 600, showing a flat surface of 1,000,000 triangles:
// a PNG at printing quality 4 (3200 x 2400), and vector pictures (PDF, EPS, SVG) with the
// simple sort, or with the BSP sort when "bsp" is given. Reports the time, the size of the
// file and the memory the step took at its peak. Needs a display (run under xvfb-run).

#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/benchmemory.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

namespace {

QTextStream out(stdout);

// A flat strip of 1000 x 500 squares, each two triangles, as an OFF file in the cache.
QString surfaceFile()
{
    QDir().mkpath(QStringLiteral(VISTREL_BENCH_CACHE));
    const QString path = QStringLiteral(VISTREL_BENCH_CACHE "/export_surface_1m.off");
    if (QFile::exists(path))
        return path;
    const int nx = 1000, ny = 500;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QTextStream s(&f);
    s << "OFF\n" << (nx + 1) * (ny + 1) << ' ' << 2 * nx * ny << " 0\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            s << QString::number(i * 0.002 - 1) << ' ' << QString::number(j * 0.002 - 0.5) << " 0\n";
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 2, d = a + nx + 1;
            s << "3 " << a << ' ' << b << ' ' << c << "\n3 " << a << ' ' << c << ' ' << d << '\n';
        }
    }
    return path;
}

// Saves the view through its own command, answering the save dialog with the path.
void savePicture(GLWidget *view, const QString &path)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&]() {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            d->selectFile(path);
            static_cast<QDialog *>(d)->accept();
        }
    });
    answer.start(5);
    view->save2pic();
}

void measure(GLWidget *view, const QString &what, const QString &path)
{
    QFile::remove(path);
    const long long before = statusKb("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    savePicture(view, path);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long long peak = statusKb("VmHWM");
    // A complete file ends with its format's closing mark.
    QFile f(path);
    QByteArray tail;
    if (f.open(QIODevice::ReadOnly) && f.seek(qMax<qint64>(0, f.size() - 16)))
        tail = f.readAll();
    const bool complete = path.endsWith(QLatin1String(".png"))
                              ? tail.endsWith("IEND\xae\x42\x60\x82")
                              : path.endsWith(QLatin1String(".svg")) ? tail.contains("</svg>")
                                                                     : tail.contains("%%EOF");
    out << QStringLiteral("  %1: %2 s, %3 MB file, peak +%4 MB, %5\n")
               .arg(what, -28)
               .arg(seconds, 7, 'f', 2)
               .arg(QFileInfo(path).size() / 1e6, 7, 'f', 2)
               .arg((peak - before) / 1024.0, 7, 'f', 1)
               .arg(complete ? QStringLiteral("complete") : QStringLiteral("INCOMPLETE"));
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initResources();
    const bool bsp = app.arguments().contains(QStringLiteral("bsp"));
    const QString file = surfaceFile();
    if (file.isEmpty())
        return 1;

    Vistrel win;
    win.show();
    for (int i = 0; i < 500 && !(win.windowHandle() && win.windowHandle()->isExposed()); ++i)
        app.processEvents(QEventLoop::AllEvents, 10);
    GLWidget *view = win.ui.glWidget;
    win.LastFolder = QDir::tempPath();
    if (win.openFileByPath(file) != 1)
        return 1;
    win.resize(win.size() + QSize(800, 600) - view->size());
    for (int i = 0; i < 100 && view->size() != QSize(800, 600); ++i)
        app.processEvents(QEventLoop::AllEvents, 10);
    ModelClass *m = view->modelList.current();
    out << "Picture export, view " << view->width() << " x " << view->height() << ", "
        << m->meshes.front()->cellCount[3] << " triangles\n";

    const QString folder = QDir::tempPath() + QStringLiteral("/vistrel-bench-export");
    QDir().mkpath(folder);
    view->settings.printingQuality = 4;
    measure(view, QStringLiteral("PNG, quality 4 (3200 x 2400)"), folder + "/view.png");
    view->settings.isBSPenable = bsp;
    const QString sort = bsp ? QStringLiteral("BSP sort") : QStringLiteral("simple sort");
    for (const char *suffix : {"pdf", "eps", "svg"})
        measure(view, QStringLiteral("%1, %2").arg(QString::fromLatin1(suffix).toUpper(), sort),
                folder + "/view." + suffix);
    QDir(folder).removeRecursively();
    return 0;
}
