// First-frame benchmark: the time from starting a viewer with a model file until its window
// shows the model, and the viewer's peak memory until then, for this program and for F3D as
// whole processes on the same display (paired runs in alternating order, medians).
// The model is a generated wavy sheet as binary STL and ASCII PLY (kept in bench/cache/).
// A frame counts as shown when most points of a grid over the middle of the window have a
// colour that is neither black, the viewer's background nor the colour the window first had.
// Usage: bench_window [--triangles N[,N...]] [--runs N] [--formats stl,ply] [--shots DIR]
#include "bench/benchfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace benchfiles;

// One viewer under test: the program, the arguments placed before the model file, and the colour
// of its empty view, so that background pixels do not count as the model.
struct Viewer {
    const char *name;
    QString program;
    QStringList arguments; // before the file
    unsigned background;   // 0xRRGGBB of its empty view
};

// One run. ok is set only once the model was seen; seconds run from before the fork; peakMiB comes
// from the child's rusage.
struct Sample {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
};

// The largest viewable top-level window, 0 when there is none.
Window mainWindow(Display *display, int &width, int &height)
{
    // Looks only at the root's direct children. width and height are written only for the chosen
    // window, so they keep the caller's zeros when none qualifies.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window best = 0;
    long bestArea = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
            continue;
        const long area = long(a.width) * a.height;
        // Windows under 200 pixels on either side are never chosen.
        if (a.width >= 200 && a.height >= 200 && area > bestArea) {
            best = children[i];
            bestArea = area;
            width = a.width;
            height = a.height;
        }
    }
    if (children)
        XFree(children);
    return best;
}

// A viewer's window can vanish between XQueryTree and XGetImage. Xlib's default handler would end
// this program; this one ignores the error, and the callers check for a null image or a zero
// status instead.
int ignoreXErrors(Display *, XErrorEvent *) { return 0; }

// Colours of a 9 x 9 grid over the middle two fifths of the window.
std::vector<unsigned> middleColours(Display *display, Window window, int width, int height)
{
    std::vector<unsigned> colours;
    // For a 1000 x 800 window: x0 = 300, y0 = 240, w = 400, h = 320.
    const int x0 = width * 3 / 10, y0 = height * 3 / 10, w = width * 2 / 5, h = height * 2 / 5;
    XImage *image = XGetImage(display, window, x0, y0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image)
        return colours;
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i)
            colours.push_back(unsigned(XGetPixel(image, (w - 1) * i / 8, (h - 1) * j / 8)) & 0xffffffu);
    XDestroyImage(image);
    return colours;
}

void saveWindow(Display *display, Window window, int width, int height, const QString &path)
{
    XImage *image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return;
    // Each pixel is copied one by one with alpha forced opaque; QImage::save picks the format from
    // the path's suffix.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, unsigned(XGetPixel(image, x, y)) | 0xff000000u);
    XDestroyImage(image);
    picture.save(path);
}

// Starts the viewer on the file, waits for the model in its window and ends it.
Sample firstFrame(Display *display, const Viewer &viewer, const QString &file, const QString &home,
                  const QString &shot)
{
    Sample sample;
    QElapsedTimer timer;
    timer.start();
    // The timer starts before the fork, so process start-up counts.
    const pid_t pid = fork();
    if (pid == 0) {
        // Every viewer gets the temporary home from main, so it reads and writes its settings
        // there rather than in the user's home.
        setenv("HOME", home.toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit().constData(), 1);
        // words owns the bytes that argv points into; it has to outlive execvp.
        std::vector<QByteArray> words{viewer.program.toLocal8Bit()};
        for (const QString &a : viewer.arguments)
            words.push_back(a.toLocal8Bit());
        words.push_back(file.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        // The viewer's output goes to /dev/null so that it does not mix with the table.
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execvp(argv[0], argv.data());
        // A failed exec ends the child with 127; the parent then sees it end and returns a failed
        // sample.
        _exit(127);
    }
    if (pid < 0)
        return sample;
    // Colours of the first capture of the window; pixels still equal to them do not count as
    // shown.
    std::vector<unsigned> first;
    int status = 0;
    // Polls for at most 300 s; on a timeout the sample stays failed but the child is still killed
    // and measured.
    while (timer.elapsed() < 300000) {
        // A child that has already ended is reaped here, so it returns without kill or wait4.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return sample; // ended before showing the model
        int width = 0, height = 0;
        const Window window = mainWindow(display, width, height);
        if (window) {
            const std::vector<unsigned> colours = middleColours(display, window, width, height);
            if (!colours.empty() && first.empty())
                first = colours;
            int shown = 0;
            for (size_t i = 0; i < colours.size(); ++i)
                if (colours[i] != 0 && colours[i] != viewer.background && colours[i] != first[i])
                    ++shown;
            // The test is strictly more than half: at least 41 of the 81 points.
            if (!colours.empty() && shown * 2 > int(colours.size())) {
                sample.seconds = timer.nsecsElapsed() / 1e9;
                sample.ok = true;
                if (!shot.isEmpty())
                    saveWindow(display, window, width, height, shot);
                break;
            }
        }
        QThread::usleep(5000);
    }
    // The viewer is killed even after success. wait4 reaps it and fills its rusage; ru_maxrss is
    // in KiB on Linux, hence the division by 1024.
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return sample;
}

// Takes a copy, so the caller's order is kept. An even count averages the middle two: {3, 1, 2, 4}
// sorts to 1 2 3 4, m = 2, giving (2 + 3) / 2 = 2.5. An empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<int> sizes{1000000, 4000000};
    int runs = 3;
    QStringList formatNames{"stl", "ply"};
    QString shots;
    // Options are read in pairs; a trailing option with no value is ignored, and an unknown option
    // also skips the word after it.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--triangles") {
            sizes.clear();
            for (const QString &s : args[i + 1].split(','))
                sizes << s.toInt();
        } else if (args[i] == "--runs") {
            runs = std::max(1, args[i + 1].toInt());
        } else if (args[i] == "--formats") {
            formatNames = args[i + 1].split(',');
        } else if (args[i] == "--shots") {
            shots = args[i + 1];
            QDir().mkpath(shots);
        }
    }
    QTextStream out(stdout);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        out << "bench_window: no X display (bench/run.sh starts one)\n";
        return 1;
    }
    // Installed before any window query, so that vanished windows do not end the program.
    XSetErrorHandler(ignoreXErrors);

    QList<Viewer> viewers;
    // This program is always index 0 and f3d, when found, index 1; the ratio line below relies on
    // that order.
    viewers << Viewer{"vistrel", QStringLiteral(VISTREL_BENCH_PROGRAM), {}, 0x535870};
    const QString f3d = QStandardPaths::findExecutable(QStringLiteral("f3d"));
    if (!f3d.isEmpty())
        viewers << Viewer{"f3d", f3d, {QStringLiteral("--dry-run")}, 0x333333};
    else
        out << "f3d is not installed: this program alone\n";

    out << "First frame: start until the window shows the model; median of " << runs
        << " paired runs, peak memory of the whole process\n";
    out << qSetFieldWidth(10) << Qt::left << "format" << qSetFieldWidth(10) << "triangles"
        << qSetFieldWidth(9) << "file MB" << qSetFieldWidth(9) << "viewer" << qSetFieldWidth(9)
        << "first s" << qSetFieldWidth(10) << "peak MiB" << qSetFieldWidth(0) << "\n";
    QTemporaryDir home;
    for (const int triangles : sizes) {
        const Surface surface = surfaceOf(triangles);
        for (const QString &format : formatNames) {
            const bool stl = format == "stl";
            const QString file = stl ? cachedFile(surface, "-binary", "stl", writeBinaryStl)
                                     : cachedFile(surface, "", "ply", writePly);
            // cachedFile returns an empty path when it cannot provide the file, which ends the
            // benchmark.
            if (file.isEmpty())
                return 1;
            const double mb = QFileInfo(file).size() / 1e6;
            QList<std::vector<double>> seconds, peaks;
            QList<int> failures;
            for (int v = 0; v < viewers.size(); ++v) {
                seconds << std::vector<double>();
                peaks << std::vector<double>();
                failures << 0;
            }
            for (int r = 0; r < runs; ++r) {
                for (int k = 0; k < viewers.size(); ++k) {
                    // Alternate who goes first, so that neither always meets a warm cache.
                    const int v = (r % 2 == 0) ? k : viewers.size() - 1 - k;
                    // Screenshots are taken only in the first round, one per viewer, format and
                    // size.
                    const QString shot = shots.isEmpty() || r > 0 ? QString()
                        : QDir(shots).filePath(QStringLiteral("%1-%2-%3.png")
                                                   .arg(viewers[v].name, format)
                                                   .arg(surface.triangleCount()));
                    const Sample s = firstFrame(display, viewers[v], file, home.path(), shot);
                    // Failed runs are counted but kept out of the medians.
                    if (!s.ok) {
                        ++failures[v];
                        continue;
                    }
                    seconds[v].push_back(s.seconds);
                    peaks[v].push_back(s.peakMiB);
                }
            }
            for (int v = 0; v < viewers.size(); ++v) {
                out << qSetFieldWidth(10) << (stl ? "STL-bin" : "PLY-ascii") << qSetFieldWidth(10)
                    << surface.triangleCount() << qSetFieldWidth(9) << QString::number(mb, 'f', 1)
                    << qSetFieldWidth(9) << viewers[v].name;
                // failed is printed only when no run of this viewer succeeded.
                if (seconds[v].empty()) {
                    out << qSetFieldWidth(0) << "failed\n";
                    continue;
                }
                out << qSetFieldWidth(9) << QString::number(median(seconds[v]), 'f', 2)
                    << qSetFieldWidth(10) << QString::number(median(peaks[v]), 'f', 0)
                    << qSetFieldWidth(0);
                if (failures[v])
                    out << " (" << failures[v] << " runs failed)";
                out << "\n";
            }
            // The ratios need successful runs of both viewers.
            if (viewers.size() > 1 && !seconds[0].empty() && !seconds[1].empty())
                out << "  time ratio vistrel/f3d "
                    << QString::number(median(seconds[0]) / median(seconds[1]), 'f', 2)
                    << ", peak memory ratio "
                    << QString::number(median(peaks[0]) / median(peaks[1]), 'f', 2) << "\n";
            out.flush();
        }
    }
    XCloseDisplay(display);
    return 0;
}
