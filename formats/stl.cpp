/*
 * Reads and writes STL. Loading takes the text form only when the first bytes hold "solid" and
 * isBinaryStlWithTextHeader does not find the file binary all the same. Both readers give every
 * facet three vertices of its own, numbered in file order, as the corners of one triangle. Saving
 * walks the model through forEachStlFacet, with one callback for mesh facets and one for grid
 * facets. The binary writer puts stlFacetCount in its header first, so the count and the facets
 * written must agree.
 */
#include "formats/stl.h"

#include "formats/linereader.h"
#include "formats/formatsupport.h"
#include "formats/writerhelpers.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// An 80-byte header and a 4-byte facet count.
constexpr qint64 STL_HEADER = 84;
// Twelve 4-byte floats (the normal and three corners) and a 2-byte attribute.
constexpr qint64 STL_FACET = 50;

// Words 2, 3 and 4 of a vertex line ("vertex x y z") as x, y and z; a missing word gives 0.
void readVertexLine(const Field &line, double xyz[3])
{
    SpaceFields words(line);
    Field keyword;
    // The first word, "vertex", is skipped.
    words.next(keyword);
    for (int c = 0; c < 3; ++c)
        if (!words.nextReal(xyz[c]))
            xyz[c] = 0.0;
}

// Whether "solid", in any case, stands in the first bytes before a zero byte.
bool headerSaysSolid(const char head[10])
{
    // Containment, not position, is tested: "solid" anywhere before the first zero byte counts.
    Field start;
    start.p = head;
    start.n = int(std::strlen(head));
    return containsNoCase(start, "solid");
}

// Whether a line, trimmed, begins with "solid" in any case: the header of a further solid.
bool startsSolid(const Field &line)
{
    Field start = line;
    // Only the first five bytes are searched, so containing "solid" there means beginning with it.
    start.n = std::min(line.n, 5);
    return containsNoCase(start, "solid");
}

} // namespace

bool isBinaryStlWithTextHeader(QIODevice &file)
{
    const qint64 size = file.size();
    const qint64 start = file.pos();
    bool binary = false;
    uchar countBytes[4];
    // The count is read only when the file is long enough for a header; a count of 2 needs a size
    // of exactly 84 + 2 × 50 = 184 bytes.
    if (size >= STL_HEADER && file.seek(80) && file.read(reinterpret_cast<char *>(countBytes), 4) == 4) {
        const qint64 count = qFromLittleEndian<quint32>(countBytes);
        binary = STL_HEADER + STL_FACET * count == size;
    }
    if (binary && file.seek(0)) {
        // Look for a line whose first word begins with "facet".
        static const char facet[] = "facet";
        bool lineStart = true;
        int matched = 0;
        QByteArray block;
        // The file is scanned in blocks of 1 MiB; lineStart and matched carry over between blocks,
        // so a "facet" cut by a block end still matches.
        while (binary && !(block = file.read(1 << 20)).isEmpty()) {
            const char *p = block.constData();
            const char *end = p + block.size();
            while (p < end) {
                const char c = *p;
                if (c == '\n' || c == '\r') {
                    lineStart = true;
                    matched = 0;
                    ++p;
                } else if (!lineStart) {
                    // Once a line is known not to begin with "facet", the rest of it is skipped at
                    // once; p stops on the newline, which the next step treats as a line start.
                    const void *nl = std::memchr(p, '\n', size_t(end - p));
                    p = nl ? static_cast<const char *>(nl) : end;
                } else if (matched == 0 && (c == ' ' || c == '\t')) {
                    ++p;
                } else if (c == facet[matched]) {
                    ++p;
                    if (++matched == 5) {
                        binary = false;
                        break;
                    }
                } else {
                    lineStart = false;
                    matched = 0;
                }
            }
        }
    }
    // The position is restored whether or not the seeks succeeded and the scan ran.
    file.seek(start);
    return binary;
}

int GridClass::countFaceVertices()
{
    // In 64 bits: the product of three sizes soon leaves the int range.
    const qint64 i = I, j = J, k = K;
    // Faces of an I × J × K point grid, inner ones included: K(I−1)(J−1) + J(I−1)(K−1) +
    // I(J−1)(K−1), times 6 for two triangles of three vertices. For 2 × 2 × 2 this is 2 + 2 + 2 =
    // 6 faces, 36 vertices; a flat grid with I = 1 gives just its (J−1)(K−1) quadrilaterals.
    const qint64 corners = 6 * ((i - 1) * (k * (j - 1) + j * (k - 1)) + i * (j - 1) * (k - 1));
    // A count past the int range is held at INT_MAX.
    return int(std::min<qint64>(corners, std::numeric_limits<int>::max()));
}

int ModelClass::loadSTL(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ERROR_OPEN;
    std::unique_ptr<MeshClass> mesh(new MeshClass);
    mesh->zoneNumber = 0;
    // Ten zero bytes with nine read keep a terminating zero for headerSaysSolid.
    char head[10] = {};
    file.read(head, 9);
    const bool text = headerSaysSolid(head) && !isBinaryStlWithTextHeader(file);
    int result;
    if (text) {
        // The header check consumed nine bytes; the text reader must start at the "solid" line.
        if (!file.seek(0))
            return ERROR_OPEN;
        LineReader in(&file);
        result = loadTextSTL(in, mesh.get());
    } else {
        QDataStream in(&file);
        result = loadBinarySTL(in, mesh.get());
    }
    file.close();
    if (result != NO_ERROR)
        return result;
    meshes.push_back(std::move(mesh));
    return NO_ERROR;
}

int ModelClass::loadBinarySTL(QDataStream &in, MeshClass *mesh)
{
    const int result = guardedRead(
        [&] {
            in.setByteOrder(QDataStream::LittleEndian);
            in.setFloatingPointPrecision(QDataStream::SinglePrecision);
            quint32 n = 0;
            // 71 bytes take the stream from byte 9, where loadSTL left it, to the count at byte
            // 80.
            if (in.skipRawData(71) != 71)
                throw ERROR_UNEXPECTED_END;
            in >> n;
            if (in.status() != QDataStream::Ok)
                throw ERROR_UNEXPECTED_END;
            qDebug() << "count = " << n;
            mesh->name.clear();
            const qint64 count = n;
            // The count is checked against the file size before anything is allocated, so a
            // damaged count fails as a short file and not as a huge allocation.
            if (STL_HEADER + STL_FACET * count > in.device()->size())
                throw ERROR_UNEXPECTED_END;
            // Each facet adds three vertices, and CountOfVertices is an int.
            if (3 * count > std::numeric_limits<int>::max())
                throw ERROR_NO_MEMORY;
            allocateOrThrow(mesh->vertices, size_t(count) * 9);
            allocateOrThrow(mesh->cellVertices, CELL_TYPE_COUNT);
            allocateOrThrow(mesh->cellVertices[CELL_TRIANGLE], size_t(count) * 3);
            // Facets are read in blocks and taken apart in place: normal (skipped), nine
            // coordinates, attribute (skipped).
            constexpr qint64 blockFacets = 1 << 16;
            QByteArray block;
            double *xyz = mesh->vertices.data();
            int *corners = mesh->cellVertices[CELL_TRIANGLE].data();
            int vertex = 0;
            for (qint64 done = 0; done < count;) {
                // A full block is 65536 facets, 3 276 800 bytes; the last block holds the rest.
                const qint64 k = std::min(blockFacets, count - done);
                block.resize(int(k * STL_FACET));
                if (in.readRawData(block.data(), block.size()) != block.size())
                    throw ERROR_UNEXPECTED_END;
                const uchar *facet = reinterpret_cast<const uchar *>(block.constData());
                for (qint64 f = 0; f < k; ++f, facet += STL_FACET) {
                    for (int c = 0; c < 9; ++c)
                        *xyz++ = qFromLittleEndian<float>(facet + 12 + 4 * c);
                    for (int c = 0; c < 3; ++c, ++vertex)
                        *corners++ = vertex;
                }
                done += k;
            }
            mesh->CountOfVertices = vertex;
            mesh->cellCount[CELL_TRIANGLE] = vertex / 3;
            qDebug() << "load: Mesh_one->CountOfVertices =" << mesh->CountOfVertices;
        },
        logUncountedError);
    // On failure the mesh is emptied, and loadSTL then drops it.
    if (result != NO_ERROR)
        mesh->release();
    return result;
}

int ModelClass::loadTextSTL(LineReader &in, MeshClass *mesh)
{
    int counter = 0;
    const int result = guardedRead(
        [&] {
            Field last;
            // The first data line is the solid line; the name is the text after "solid", blanks
            // included, so "solid cube" gives " cube" and a bare "solid" gives a null name.
            readNextDataLine(in, last, counter);
            const QStringList pieces = QString::fromUtf8(last.p, last.n)
                                           .split(QStringLiteral("solid"), Qt::SkipEmptyParts,
                                                  Qt::CaseInsensitive);
            mesh->name = pieces.isEmpty() ? QString() : pieces.first();
            allocateOrThrow(mesh->cellVertices, CELL_TYPE_COUNT);
            HeapArray<int> &corners = mesh->cellVertices[CELL_TRIANGLE];
            // Initial room for 1010 vertices; the arrays then grow one vertex at a time.
            reserveOrThrow(mesh->vertices, 1010 * 3);
            reserveOrThrow(corners, 1010);
            size_t count = 0;
            // Reads the next line of a facet; false at the end of the solid or of the file.
            auto next = [&]() {
                readNextDataLine(in, last, counter);
                // An empty line stands for the end of the input.
                return last.n > 0 && !containsNoCase(last, "endsolid");
            };
            // Every solid of the file goes into the one mesh, in file order (surface files
            // hold one solid per patch).
            // (The line is looked at before atEnd(), which may refill the reader's buffer.)
            for (;;) {
                // After an endsolid line, a following "solid" line opens the next solid and stays
                // the current line for the next pass; any other line ends the reading.
                if (containsNoCase(last, "endsolid")) {
                    readNextDataLine(in, last, counter);
                    if (!startsSolid(last))
                        break;
                    continue;
                }
                if (in.atEnd())
                    break;
                // A facet cut short by the end of its solid or of the file is dropped.
                if (!next() || !next()) // facet, outer loop
                    continue;
                size_t v = 0;
                for (; v < 3 && next(); ++v) {
                    // Vertices of a facet cut short lie past count; the next facet overwrites
                    // them, or trimOrThrow cuts them off.
                    reserveOrThrow(mesh->vertices, (count + v + 1) * 3);
                    reserveOrThrow(corners, count + v + 1);
                    readVertexLine(last, mesh->vertices.data() + (count + v) * 3);
                    corners[count + v] = int(count + v);
                }
                if (v < 3)
                    continue;
                count += 3;
                // The check keeps room for one more facet's three vertices below INT_MAX.
                if (count > size_t(std::numeric_limits<int>::max() - 3))
                    throw ERROR_NO_MEMORY;
                // When the endloop line is an endsolid line, next() returns false and endfacet is
                // not read; the loop top then handles the endsolid.
                if (next()) // end loop
                    next(); // end facet
            }
            // A file whose solids hold no complete facet is an error.
            if (count == 0)
                throw ERROR_NO_POINTS;
            trimOrThrow(mesh->vertices, count * 3);
            trimOrThrow(corners, count);
            mesh->CountOfVertices = int(count);
            mesh->cellCount[CELL_TRIANGLE] = int(count / 3);
            qDebug() << "load: Mesh_one->CountOfVertices =" << mesh->CountOfVertices;
        },
        [&] { logErrorLine(counter); });
    if (result != NO_ERROR)
        mesh->release();
    return result;
}

namespace {

// The facets of the volume cells, as local corners.
struct StlShape {
    int type;
    int count;
    // Room for the 12 triangles of a hexahedron, the most of any shape here.
    int corners[12][3];
};
// Facet counts per cell: tetrahedron 4, pyramid 2 for the base plus 4 sides, prism 2 plus 3 × 2,
// hexahedron 6 × 2.
const StlShape stlShapes[] = {
    {CELL_TETRAHEDRON, 4, {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}},
    {CELL_PYRAMID, 6, {{0, 1, 2}, {0, 2, 3}, {0, 1, 4}, {0, 3, 4}, {1, 2, 4}, {2, 3, 4}}},
    {CELL_PRISM, 8,
     {{0, 1, 2}, {3, 4, 5}, {0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}, {2, 0, 3}, {2, 3, 5}}},
    {CELL_HEXAHEDRON, 12,
     {{0, 1, 2}, {0, 2, 3}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7},
      {0, 1, 5}, {0, 5, 4}, {6, 5, 4}, {6, 4, 7}}},
};

bool hasCells(const MeshClass &mesh, int type)
{
    // A type is used only when it has cells and both the per-type table and that type's corner
    // array exist.
    return mesh.cellCount[type] > 0 && mesh.cellVertices && mesh.cellVertices[type];
}

// Calls meshFacet(mesh, type, a, b, c) with three positions in a type's vertex-index array
// for every facet of the meshes (polygons of 3 to 99 corners as fans from their first
// corner, then the volume cells), then gridFacet(p, q, r) with the coordinates of every
// facet of the grids (each cell face, inner ones included, as two triangles).
template <class MeshFacet, class GridFacet>
void forEachStlFacet(ModelClass &model, MeshFacet meshFacet, GridFacet gridFacet)
{
    for (const auto &m : model.meshes) {
        MeshClass *mesh = m.get();
        for (int t = CELL_TRIANGLE; t < CELL_MAX_POLYGON; ++t) {
            if (!hasCells(*mesh, t))
                continue;
            // For polygons the type number is also the corner count, so base steps by t; a cell of
            // t corners gives the t − 2 triangles (0, j, j + 1), for a quadrilateral (0, 1, 2) and
            // (0, 2, 3).
            for (int c = 0, base = 0; c < mesh->cellCount[t]; ++c, base += t)
                for (int j = 1; j + 1 < t; ++j)
                    meshFacet(mesh, t, base, base + j, base + j + 1);
        }
        for (const StlShape &shape : stlShapes) {
            if (!hasCells(*mesh, shape.type))
                continue;
            const int nodes = nodesOf(shape.type);
            for (int c = 0, base = 0; c < mesh->cellCount[shape.type]; ++c, base += nodes)
                for (int f = 0; f < shape.count; ++f)
                    meshFacet(mesh, shape.type, base + shape.corners[f][0],
                              base + shape.corners[f][1], base + shape.corners[f][2]);
        }
    }
    for (const auto &grid : model.grids) {
        const double *v = grid->vertices.data();
        forEachGridFace(*grid, [&](int a, int b, int c, int d) {
            // Each grid face a b c d gives the triangles a b c and a c d.
            gridFacet(v + 3 * size_t(a), v + 3 * size_t(b), v + 3 * size_t(c));
            gridFacet(v + 3 * size_t(a), v + 3 * size_t(c), v + 3 * size_t(d));
        });
    }
}

// Number of facets forEachStlFacet gives.
qint64 stlFacetCount(const ModelClass &model)
{
    qint64 count = 0;
    for (const auto &mesh : model.meshes) {
        for (int t = CELL_TRIANGLE; t < CELL_MAX_POLYGON; ++t)
            count += qint64(t - 2) * mesh->cellCount[t];
        for (const StlShape &shape : stlShapes)
            count += qint64(shape.count) * mesh->cellCount[shape.type];
    }
    for (const auto &grid : model.grids)
        count += grid->countFaceVertices() / 3;
    return count;
}

// Coordinates of the vertex at a position of a type's vertex-index array.
const double *facetVertex(const MeshClass *mesh, int type, int position)
{
    // position indexes the type's corner array, whose value indexes the vertex coordinates.
    return mesh->vertices.data() + 3 * size_t(mesh->cellVertices[type][size_t(position)]);
}

void writeTextFacet(QTextStream &out, const double *p, const double *q, const double *r)
{
    // Every facet gets the normal 1 0 0, not one taken from its corners.
    out << "  facet normal 1 0 0\n    outer loop\n";
    for (const double *v : {p, q, r})
        out << "      vertex " << realText(v[0]) << ' ' << realText(v[1]) << ' '
            << realText(v[2]) << '\n';
    out << "    endloop\n  endfacet\n";
}

void writeBinaryFacet(QDataStream &out, const double *p, const double *q, const double *r)
{
    // With the stream set to single precision each float takes 4 bytes, giving 12 × 4 + 2 = 50
    // bytes per facet.
    out << 1.0f << 0.0f << 0.0f;
    for (const double *v : {p, q, r})
        out << roundToFloat(v[0]) << roundToFloat(v[1]) << roundToFloat(v[2]);
    out << quint16(0);
}

} // namespace

void ModelClass::writeStlFacetText(QTextStream &out, MeshClass *mesh, int type, int a, int b, int c)
{
    writeTextFacet(out, facetVertex(mesh, type, a), facetVertex(mesh, type, b),
                   facetVertex(mesh, type, c));
}

void ModelClass::writeStlFacetBinary(QDataStream &out, MeshClass *mesh, int type, int a, int b,
                                     int c)
{
    writeBinaryFacet(out, facetVertex(mesh, type, a), facetVertex(mesh, type, b),
                     facetVertex(mesh, type, c));
}

int ModelClass::saveTextSTL(const QString &fileName)
{
    return writeTextFile(outputPath(fileName, QStringLiteral(".stl")), [&](QTextStream &out) {
        const QString name = displayName();
        // The display name stands after both "solid" and "endsolid"; no newline follows the last
        // line.
        out << "solid " << name << '\n';
        forEachStlFacet(
            *this,
            [&](MeshClass *mesh, int type, int a, int b, int c) {
                writeStlFacetText(out, mesh, type, a, b, c);
            },
            [&](const double *p, const double *q, const double *r) {
                writeTextFacet(out, p, q, r);
            });
        out << "endsolid " << name;
    });
}

int ModelClass::saveBinarySTL(const QString &fileName)
{
    QSaveFile file(outputPath(fileName, QStringLiteral(".stl")));
    if (!file.open(QIODevice::WriteOnly))
        return ERROR_OPEN;
    return guardedWrite([&] {
        QDataStream out(&file);
        out.setByteOrder(QDataStream::LittleEndian);
        // Without single precision QDataStream writes floats as 8-byte doubles, and the facets
        // would not be 50 bytes.
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        // The header is 80 zero bytes, so it does not begin with "solid".
        const char header[80] = {};
        out.writeRawData(header, sizeof header);
        // The count precedes the facets, so stlFacetCount must give exactly the facets
        // forEachStlFacet writes.
        out << quint32(stlFacetCount(*this));
        forEachStlFacet(
            *this,
            [&](MeshClass *mesh, int type, int a, int b, int c) {
                writeStlFacetBinary(out, mesh, type, a, b, c);
            },
            [&](const double *p, const double *q, const double *r) {
                writeBinaryFacet(out, p, q, r);
            });
        if (out.status() != QDataStream::Ok) {
            // After cancelWriting, commit discards the temporary file, so an existing file of that
            // name stays as it was.
            file.cancelWriting();
            file.commit();
            return int(ERROR_OPEN);
        }
        // commit makes the new file replace the old one; its failure is reported as ERROR_OPEN.
        return file.commit() ? int(NO_ERROR) : int(ERROR_OPEN);
    });
}
