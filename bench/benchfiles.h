#pragma once
// Generated models of the benchmarks: a wavy sheet of triangles and its files in the formats
// the program reads, written the way other programs commonly write them.
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>

namespace benchfiles {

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
inline void writeVertexLines(ChunkWriter &out, const Surface &s)
{
    double p[3];
    for (int v = 0; v < s.vertexCount(); ++v) {
        s.vertex(v, p);
        out << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    }
}

// One line per triangle: the prefix, then its corners numbered from `base`.
inline void writeTriangleLines(ChunkWriter &out, const Surface &s, const char *prefix, int base)
{
    int c[3];
    for (int t = 0; t < s.triangleCount(); ++t) {
        s.triangle(t, c);
        out << prefix << c[0] + base << ' ' << c[1] + base << ' ' << c[2] + base << '\n';
    }
}

// Vertex lines "x y z" and triangle lines "3 a b c", as OFF and PLY hold them.
inline void writeCountedLines(const Surface &s, ChunkWriter &out)
{
    writeVertexLines(out, s);
    writeTriangleLines(out, s, "3 ", 0);
}

inline void writeOff(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "OFF\n" << s.vertexCount() << ' ' << s.triangleCount() << " 0\n";
    writeCountedLines(s, out);
}

inline void writePly(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "ply\nformat ascii 1.0\ncomment bench\nelement vertex " << s.vertexCount()
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face "
        << s.triangleCount() << "\nproperty list uchar int vertex_indices\nend_header\n";
    writeCountedLines(s, out);
}

// A legacy VTK unstructured grid of triangles.
inline void writeVtk(const Surface &s, QFile &file)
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
inline void writeDat(const Surface &s, QFile &file)
{
    ChunkWriter out(file);
    out << "TITLE = \"surface\"\nVARIABLES = \"X\", \"Y\", \"Z\"\nZONE N=" << s.vertexCount()
        << ", E=" << s.triangleCount() << ", DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n";
    writeVertexLines(out, s);
    writeTriangleLines(out, s, "", 1);
}

inline void writeObj(const Surface &s, QFile &file)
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

inline void writeTextStl(const Surface &s, QFile &file)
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

inline void writeBinaryStl(const Surface &s, QFile &file)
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

// A sheet of about `triangles` triangles.
inline Surface surfaceOf(int triangles)
{
    Surface surface;
    surface.nx = std::max(1, int(std::lround(std::sqrt(triangles))));
    surface.ny = std::max(1, triangles / (2 * surface.nx));
    surface.nx = std::max(1, triangles / (2 * surface.ny));
    return surface;
}

// The cached file of the surface written by `write` (generated when missing); empty when it
// cannot be written.
inline QString cachedFile(const Surface &surface, const QString &variant, const QString &extension,
                          void (*write)(const Surface &, QFile &))
{
    const QString cache = QStringLiteral(VISTREL_BENCH_CACHE);
    QDir().mkpath(cache);
    const QString path = QDir(cache).filePath(
        QStringLiteral("surface-%1%2.%3").arg(surface.triangleCount()).arg(variant, extension));
    if (!QFileInfo::exists(path)) {
        QFile file(path + ".part");
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        write(surface, file);
        file.close();
        QFile::rename(path + ".part", path);
    }
    return path;
}

} // namespace benchfiles
