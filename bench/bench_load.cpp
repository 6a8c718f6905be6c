// Load benchmark. For each format the program reads it generates a model of about 1,000,000
// triangles once (kept in bench/cache/), times ModelClass::loadFile plus prepareData on it
// and, where a peer library reads the same format, times that library on the same file. Each
// load runs in a child process of its own, so the peak memory reported is that of one load.
// Usage: bench_load [--triangles N] [--runs N] [--formats NAME,NAME...]
#include "model/modelclass.h"
#include "model/viewsettings.h"
#include "bench/benchfiles.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>

#include <cmath>
#include <functional>

#ifdef VISTREL_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif
#ifdef VISTREL_HAVE_VTK
#include <vtkNew.h>
#include <vtkUnstructuredGrid.h>
#include <vtkUnstructuredGridReader.h>
#endif

namespace {

using namespace benchfiles;

// A format the program reads: the writer of its generated file and whether the peer library
// reads it too. Each reader adds its row here.
struct Format {
    // Matched case-sensitively against the --formats list and printed in the table's first column.
    const char *name;
    const char *extension;
    const char *variant; // told apart in the cached file's name
    // Handed to cachedFile together with the surface and the cached file's name parts.
    void (*write)(const Surface &, QFile &);
    // Consulted only when the build defines VISTREL_HAVE_ASSIMP or VISTREL_HAVE_VTK; otherwise a
    // true flag adds no reader.
    bool assimpReads;
    bool vtkReads;
};

// The row order is the table order. Both STL rows share the extension "stl", so only their variant
// keeps their cached files apart.
const Format formats[] = {
    {"OFF", "off", "", writeOff, true, false},
    {"PLY", "ply", "", writePly, true, false},
    {"OBJ", "obj", "", writeObj, true, false},
    {"STL", "stl", "-text", writeTextStl, true, false},
    {"STL-bin", "stl", "-binary", writeBinaryStl, true, false},
    {"VTK", "vtk", "", writeVtk, false, true},
    {"Tecplot", "dat", "", writeDat, false, false},
};

// The fields are parsed from the child's line. ok defaults to false, so a child that prints
// nothing or a malformed line counts as a failed run.
struct Run {
    bool ok = false;
    double loadSeconds = 0;
    double totalSeconds = 0;
    // Peak resident memory after the load; baseMB is the peak before it, and their difference is
    // what the load added.
    double peakMB = 0;
    double baseMB = 0;
};

// ru_maxrss is the process's high-water mark in kilobytes on Linux and never falls, hence one load
// per process. For example, 512000 kB gives 500 MB.
double peakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The child's side: one load, printed as "ok load total peak base".
int child(const QString &reader, const QString &path)
{
    QTextStream out(stdout);
    // Taken before the timer starts, so it covers Qt and library startup but no loading.
    const double base = peakMB();
    QElapsedTimer timer;
    timer.start();
    double load = 0, total = 0;
    bool ok = false;
    if (reader == "vistrel") {
        // Discards every Qt message the loader emits, so printing warnings neither lands in the
        // timed span nor floods the forwarded stderr.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        ViewSettings settings;
        ModelClass model;
        ok = model.loadFile(path, &settings) == 0;
        // The load time stops before prepareData; total includes both steps.
        load = timer.nsecsElapsed() / 1e9;
        // Short-circuits, so prepareData runs only after a successful load.
        ok = ok && model.prepareData() == 0;
        total = timer.nsecsElapsed() / 1e9;
#ifdef VISTREL_HAVE_ASSIMP
    } else if (reader == "assimp") {
        Assimp::Importer importer;
        const aiScene *scene = importer.ReadFile(path.toStdString(), 0);
        ok = scene && scene->mNumMeshes > 0;
        // Flags 0 ask for no post-processing; with no preparation step, load and total are equal.
        load = total = timer.nsecsElapsed() / 1e9;
#endif
#ifdef VISTREL_HAVE_VTK
    } else if (reader == "vtk") {
        vtkNew<vtkUnstructuredGridReader> vtkReader;
        vtkReader->SetFileName(path.toLocal8Bit().constData());
        vtkReader->Update();
        vtkUnstructuredGrid *grid = vtkReader->GetOutput();
        ok = grid && grid->GetNumberOfCells() > 0;
        load = total = timer.nsecsElapsed() / 1e9;
#endif
    }
    // Exactly five space-separated fields, which runChild relies on when it splits the line.
    out << (ok ? 1 : 0) << ' ' << load << ' ' << total << ' ' << peakMB() << ' ' << base << '\n';
    return ok ? 0 : 1;
}

Run runChild(const QString &reader, const QString &path)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Reruns this same executable with "--child", which main checks before anything else.
    p.start(QCoreApplication::applicationFilePath(), {"--child", reader, path});
    // -1 waits without a timeout, so a hanging child stalls the whole benchmark.
    p.waitForFinished(-1);
    // simplified trims the trailing newline and collapses runs of spaces, so a well-formed line
    // splits into exactly five fields. Any other count leaves r at its failed defaults.
    const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
    Run r;
    if (f.size() == 5) {
        r.ok = f[0] == "1";
        r.loadSeconds = f[1].toDouble();
        r.totalSeconds = f[2].toDouble();
        r.peakMB = f[3].toDouble();
        r.baseMB = f[4].toDouble();
    }
    return r;
}

// The fastest of several runs.
Run bestOf(const QString &reader, const QString &path, int runs)
{
    Run best;
    for (int i = 0; i < runs; ++i) {
        const Run r = runChild(reader, path);
        // The first failed run ends the series and is returned as is, so one failure marks the
        // reader failed.
        if (!r.ok)
            return r;
        // Ranked by total seconds; the peak memory reported is that of the fastest run.
        if (!best.ok || r.totalSeconds < best.totalSeconds)
            best = r;
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Only exactly three arguments after the program name select the child role.
    if (args.size() == 4 && args[1] == "--child")
        return child(args[2], args[3]);

    int triangles = 1000000;
    int runs = 3;
    QStringList only; // format names to run, all when empty
    // Options are read in pairs. A trailing option without a value is ignored, and an unknown
    // option also skips the word after it.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--triangles")
            triangles = args[i + 1].toInt();
        else if (args[i] == "--runs")
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--formats")
            only = args[i + 1].split(',');
    }
    const Surface surface = surfaceOf(triangles);
    QTextStream out(stdout);
    out << "Load benchmark: loadFile + prepareData, best of " << runs << " runs, one process each\n";
    out << qSetFieldWidth(8) << Qt::left << "format" << qSetFieldWidth(10) << "triangles"
        << qSetFieldWidth(9) << "file MB" << qSetFieldWidth(9) << "reader" << qSetFieldWidth(9)
        << "load s" << qSetFieldWidth(9) << "total s" << qSetFieldWidth(9) << "MB/s"
        << qSetFieldWidth(9) << "peak MB" << qSetFieldWidth(9) << "+load MB" << qSetFieldWidth(0)
        << "\n";
    for (const Format &format : formats) {
        if (!only.isEmpty() && !only.contains(QLatin1String(format.name)))
            continue;
        const QString path = cachedFile(surface, QLatin1String(format.variant),
                                        QLatin1String(format.extension), format.write);
        // An empty path stops the whole program, leaving any later formats unmeasured.
        if (path.isEmpty())
            return 1;
        const double mb = QFileInfo(path).size() / 1e6;
        // "vistrel" is always first, so results[0] is the program's own run that the comparison
        // below uses.
        QStringList readers{"vistrel"};
#ifdef VISTREL_HAVE_ASSIMP
        if (format.assimpReads)
            readers << "assimp";
#endif
#ifdef VISTREL_HAVE_VTK
        if (format.vtkReads)
            readers << "vtk";
#endif
        QList<Run> results;
        for (const QString &reader : readers) {
            const Run r = bestOf(reader, path, runs);
            results << r;
            out << qSetFieldWidth(8) << format.name << qSetFieldWidth(10) << surface.triangleCount()
                << qSetFieldWidth(9) << QString::number(mb, 'f', 1) << qSetFieldWidth(9) << reader;
            if (!r.ok) {
                out << qSetFieldWidth(0) << "failed\n";
                continue;
            }
            out << qSetFieldWidth(9) << QString::number(r.loadSeconds, 'f', 3) << qSetFieldWidth(9)
                << QString::number(r.totalSeconds, 'f', 3) << qSetFieldWidth(9)
                << QString::number(mb / r.totalSeconds, 'f', 1) << qSetFieldWidth(9)
                << QString::number(r.peakMB, 'f', 0) << qSetFieldWidth(9)
                << QString::number(r.peakMB - r.baseMB, 'f', 0) << qSetFieldWidth(0) << "\n";
        }
        // Their time over ours, so a value above 1 means the program is faster. For example, 2.0 s
        // against 1.0 s prints 2.00x. The memory ratio is our added peak over theirs.
        for (int i = 1; i < results.size(); ++i)
            if (results[0].ok && results[i].ok)
                out << format.name << ": vistrel is " << QString::number(results[i].totalSeconds / results[0].totalSeconds, 'f', 2)
                    << "x the speed of " << readers[i] << ", with "
                    << QString::number((results[0].peakMB - results[0].baseMB) / (results[i].peakMB - results[i].baseMB), 'f', 2)
                    << "x its added peak memory\n";
        out.flush();
    }
    return 0;
}
