// Load benchmark. For each format the program reads it generates a model of about 1,000,000
// triangles once (kept in bench/cache/), times ModelClass::loadFile plus prepareData on it
// and, where a peer library reads the same format, times that library on the same file. Each
// load runs in a child process of its own, so the peak memory reported is that of one load.
// Usage: bench_load [--triangles N] [--runs N]
#include "model/modelclass.h"
#include "model/viewsettings.h"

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

// A wavy sheet of nx x ny quadrilaterals, each split into two triangles.
struct Surface {
    int nx = 0, ny = 0;
    int vertexCount() const { return (nx + 1) * (ny + 1); }
    int triangleCount() const { return 2 * nx * ny; }
    void vertex(int v, double p[3]) const
    {
        const int i = v % (nx + 1), j = v / (nx + 1);
        p[0] = double(i) / nx;
        p[1] = double(j) / nx;
        p[2] = 0.05 * std::sin(12.0 * p[0]) * std::cos(9.0 * p[1]);
    }
    void triangle(int t, int c[3]) const
    {
        const int q = t / 2, i = q % nx, j = q / nx;
        const int a = i + (nx + 1) * j, b = a + 1, d = a + nx + 1, e = d + 1;
        if (t % 2 == 0) {
            c[0] = a; c[1] = b; c[2] = e;
        } else {
            c[0] = a; c[1] = e; c[2] = d;
        }
    }
};

// Writes in large chunks; numbers as other programs commonly write them (7 significant
// digits).
class ChunkWriter
{
public:
    explicit ChunkWriter(QFile &f) : file(f) { buf.reserve(1 << 21); }
    ~ChunkWriter() { file.write(buf); }
    ChunkWriter &operator<<(const char *s) { buf += s; return flushIfFull(); }
    ChunkWriter &operator<<(char c) { buf += c; return flushIfFull(); }
    ChunkWriter &operator<<(int i) { buf += QByteArray::number(i); return flushIfFull(); }
    ChunkWriter &operator<<(double d) { buf += QByteArray::number(d, 'g', 7); return flushIfFull(); }

private:
    ChunkWriter &flushIfFull()
    {
        if (buf.size() >= (1 << 20)) {
            file.write(buf);
            buf.clear();
        }
        return *this;
    }
    QFile &file;
    QByteArray buf;
};

// One line "x y z" per vertex.
void writeVertexLines(ChunkWriter &out, const Surface &s)
{
    double p[3];
    for (int v = 0; v < s.vertexCount(); ++v) {
        s.vertex(v, p);
        out << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    }
}

// One line per triangle: the prefix, then its corners numbered from `base`.
void writeTriangleLines(ChunkWriter &out, const Surface &s, const char *prefix, int base)
{
    int c[3];
    for (int t = 0; t < s.triangleCount(); ++t) {
        s.triangle(t, c);
        out << prefix << c[0] + base << ' ' << c[1] + base << ' ' << c[2] + base << '\n';
    }
}

// Vertex lines "x y z" and triangle lines "3 a b c", as OFF and PLY hold them.
void writeCountedLines(const Surface &s, ChunkWriter &out)
{
    writeVertexLines(out, s);
    writeTriangleLines(out, s, "3 ", 0);
}

void writeOff(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "OFF\n" << s.vertexCount() << ' ' << s.triangleCount() << " 0\n";
    writeCountedLines(s, out);
}

void writePly(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "ply\nformat ascii 1.0\ncomment bench\nelement vertex " << s.vertexCount()
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face "
        << s.triangleCount() << "\nproperty list uchar int vertex_indices\nend_header\n";
    writeCountedLines(s, out);
}

// A legacy VTK unstructured grid of triangles.
void writeVtk(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "# vtk DataFile Version 3.0\nsurface\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS "
        << s.vertexCount() << " double\n";
    writeVertexLines(out, s);
    out << "CELLS " << s.triangleCount() << ' ' << 4 * s.triangleCount() << '\n';
    writeTriangleLines(out, s, "3 ", 0);
    out << "CELL_TYPES " << s.triangleCount() << '\n';
    for (int t = 0; t < s.triangleCount(); ++t)
        out << "5\n";
}

// A Tecplot file of one FETRIANGLE zone in POINT packing.
void writeDat(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "TITLE = \"surface\"\nVARIABLES = \"X\", \"Y\", \"Z\"\nZONE N=" << s.vertexCount()
        << ", E=" << s.triangleCount() << ", DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n";
    writeVertexLines(out, s);
    writeTriangleLines(out, s, "", 1);
}

void writeObj(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "# bench\n";
    double p[3];
    for (int v = 0; v < s.vertexCount(); ++v) {
        s.vertex(v, p);
        out << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    }
    writeTriangleLines(out, s, "f ", 1);
}

void writeTextStl(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "solid bench\n";
    double p[3];
    int c[3];
    for (int t = 0; t < s.triangleCount(); ++t) {
        s.triangle(t, c);
        out << "  facet normal 0 0 1\n    outer loop\n";
        for (int k = 0; k < 3; ++k) {
            s.vertex(c[k], p);
            out << "      vertex " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
        }
        out << "    endloop\n  endfacet\n";
    }
    out << "endsolid bench\n";
}

void writeBinaryStl(const Surface &s, QFile &file)
{
    QByteArray bytes(80, '\0');
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(s.triangleCount());
    double p[3];
    int c[3];
    for (int t = 0; t < s.triangleCount(); ++t) {
        s.triangle(t, c);
        out << 0.0f << 0.0f << 1.0f;
        for (int k = 0; k < 3; ++k) {
            s.vertex(c[k], p);
            out << float(p[0]) << float(p[1]) << float(p[2]);
        }
        out << quint16(0);
    }
    file.write(bytes);
}

// A format the program reads: the writer of its generated file and whether the peer library
// reads it too. Each reader adds its row here.
struct Format {
    const char *name;
    const char *extension;
    const char *variant; // told apart in the cached file's name
    void (*write)(const Surface &, QFile &);
    bool assimpReads;
    bool vtkReads;
};

const Format formats[] = {
    {"OFF", "off", "", writeOff, true, false},
    {"PLY", "ply", "", writePly, true, false},
    {"OBJ", "obj", "", writeObj, true, false},
    {"STL", "stl", "-text", writeTextStl, true, false},
    {"STL-bin", "stl", "-binary", writeBinaryStl, true, false},
    {"VTK", "vtk", "", writeVtk, false, true},
    {"Tecplot", "dat", "", writeDat, false, false},
};

struct Run {
    bool ok = false;
    double loadSeconds = 0;
    double totalSeconds = 0;
    double peakMB = 0;
    double baseMB = 0;
};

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
    const double base = peakMB();
    QElapsedTimer timer;
    timer.start();
    double load = 0, total = 0;
    bool ok = false;
    if (reader == "vistrel") {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        ViewSettings settings;
        ModelClass model;
        ok = model.loadFile(path, &settings) == 0;
        load = timer.nsecsElapsed() / 1e9;
        ok = ok && model.prepareData() == 0;
        total = timer.nsecsElapsed() / 1e9;
#ifdef VISTREL_HAVE_ASSIMP
    } else if (reader == "assimp") {
        Assimp::Importer importer;
        const aiScene *scene = importer.ReadFile(path.toStdString(), 0);
        ok = scene && scene->mNumMeshes > 0;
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
    out << (ok ? 1 : 0) << ' ' << load << ' ' << total << ' ' << peakMB() << ' ' << base << '\n';
    return ok ? 0 : 1;
}

Run runChild(const QString &reader, const QString &path)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {"--child", reader, path});
    p.waitForFinished(-1);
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
        if (!r.ok)
            return r;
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
    if (args.size() == 4 && args[1] == "--child")
        return child(args[2], args[3]);

    int triangles = 1000000;
    int runs = 3;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--triangles")
            triangles = args[i + 1].toInt();
        else if (args[i] == "--runs")
            runs = std::max(1, args[i + 1].toInt());
    }
    Surface surface;
    surface.nx = std::max(1, int(std::lround(std::sqrt(triangles))));
    surface.ny = std::max(1, triangles / (2 * surface.nx));
    surface.nx = std::max(1, triangles / (2 * surface.ny));

    QTextStream out(stdout);
    const QString cache = QStringLiteral(VISTREL_BENCH_CACHE);
    QDir().mkpath(cache);
    out << "Load benchmark: loadFile + prepareData, best of " << runs << " runs, one process each\n";
    out << qSetFieldWidth(8) << Qt::left << "format" << qSetFieldWidth(10) << "triangles"
        << qSetFieldWidth(9) << "file MB" << qSetFieldWidth(9) << "reader" << qSetFieldWidth(9)
        << "load s" << qSetFieldWidth(9) << "total s" << qSetFieldWidth(9) << "MB/s"
        << qSetFieldWidth(9) << "peak MB" << qSetFieldWidth(9) << "+load MB" << qSetFieldWidth(0)
        << "\n";
    for (const Format &format : formats) {
        const QString path = QDir(cache).filePath(
            QStringLiteral("surface-%1%2.%3")
                .arg(surface.triangleCount())
                .arg(QLatin1String(format.variant), QLatin1String(format.extension)));
        if (!QFileInfo::exists(path)) {
            QFile file(path + ".part");
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            format.write(surface, file);
            file.close();
            QFile::rename(path + ".part", path);
        }
        const double mb = QFileInfo(path).size() / 1e6;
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
