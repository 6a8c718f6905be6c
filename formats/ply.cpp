/*
 * Reads and writes ASCII PLY meshes. readPlyMesh checks the "ply" and "format ascii" lines and
 * scans the header for the vertex and face element counts up to "end_header". It then reads the
 * first three numbers of each vertex line, and each face line as a corner count followed by that
 * many indices, into a CornerCellTable. loadPLY runs it through loadTextMesh. savePLY writes a
 * header declaring float x, y, z and a uchar-counted int index list, then every model vertex and
 * the faces.
 */
#include "formats/ply.h"

#include "formats/linereader.h"
#include "formats/formatsupport.h"
#include "formats/writerhelpers.h"

#include <QFile>
#include <QTextStream>

namespace {

// Shortest vertex line: "0 0 0" and its line break.
constexpr int MIN_VERTEX_LINE = 6;

void readPlyMesh(LineReader &in, int &counter, MeshClass &mesh)
{
    Field line;
    readNextLine(in, line, counter);
    if (!(line == "ply"))
        throw ERROR_FILETYPE;
    readNextLine(in, line, counter);
    // A substring test, so any version after "format ascii" is accepted and binary PLY is refused.
    if (!rawBytes(line).contains("format ascii"))
        throw ERROR_FILETYPE;

    FieldList f;
    qint64 vertexCount = -1;
    qint64 faceCount = 0;
    bool headerEnded = false;
    while (!in.atEnd()) {
        readNextLine(in, line, counter);
        if (rawBytes(line).contains("end_header")) {
            headerEnded = true;
            break;
        }
        splitFields(line, f);
        // Property and comment lines are skipped; only the element counts are used.
        if (f.size() < 3 || !(f[0] == "element"))
            continue;
        if (f[1] == "vertex") {
            vertexCount = fieldToInt(f[2]);
            if (vertexCount < 1)
                throw ERROR_NO_POINTS;
        } else if (f[1] == "face") {
            // A negative face count reads as no faces.
            faceCount = std::max(0, fieldToInt(f[2]));
        }
    }
    // A header that never ends, like one without vertices, leaves nothing to read.
    if (!headerEnded)
        throw ERROR_UNEXPECTED_END;
    // The header can end without a vertex element, which leaves the count at -1.
    if (vertexCount < 1)
        throw ERROR_NO_POINTS;
    // For example, 1000 vertices need at least 6000 bytes left, or the file is refused before
    // allocating.
    requireRoom(vertexCount, MIN_VERTEX_LINE, in.bytesLeft());

    allocateOrThrow(mesh.vertices, size_t(vertexCount) * 3);
    mesh.CountOfVertices = int(vertexCount);
    double *xyz = mesh.vertices.data();
    // Extra vertex properties after the first three numbers are ignored.
    for (qint64 v = 0; v < vertexCount; ++v, xyz += 3) {
        readNextLine(in, line, counter);
        SpaceFields fields(line);
        for (int c = 0; c < 3; ++c)
            need(fields.nextReal(xyz[c]), ERROR_UNEXPECTED_END);
    }

    CornerCellTable cells(mesh);
    const qint64 bytesForFaces = in.bytesLeft();
    for (qint64 c = 0; c < faceCount; ++c) {
        readNextLine(in, line, counter);
        SpaceFields fields(line);
        int n = 0;
        need(fields.nextInt(n), ERROR_UNEXPECTED_END);
        need(n <= CELL_MAX_POLYGON, ERROR_PRIMITIVE_TYPE);
        need(n >= 1, ERROR_FACE_POINTS);
        // Faces are mostly alike: room for as many as the header says, and the rest of the
        // file can hold, of the first one's kind.
        if (c == 0)
            cells.reserve(n, size_t(std::min(faceCount, recordsThatFit(bytesForFaces, 2 * (n + 1)))));
        int *corners = cells.append(n);
        // Corner indices are stored exactly as written in the file.
        for (int k = 0; k < n; ++k)
            need(fields.nextInt(corners[k]), ERROR_UNEXPECTED_END);
    }
    cells.finish();
}

} // namespace

int ModelClass::loadPLY(const QString &path)
{
    return loadTextMesh(*this, path, readPlyMesh);
}

int ModelClass::savePLY(const QString &fileName)
{
    return writeTextFile(outputPath(fileName, QStringLiteral(".ply")), [&](QTextStream &out) {
        out << "ply\nformat ascii 1.0\nelement vertex " << totalVertexCount(*this) << '\n'
            << "property float x\nproperty float y\nproperty float z\n"
            << "element face " << writtenFaceCount(*this)
            << "\nproperty list uchar int vertex_index\nend_header\n";
        forEachModelVertex(*this, [&](const double *p) {
            out << realText(p[0]) << ' ' << realText(p[1]) << ' ' << realText(p[2]) << '\n';
        });
        writeFaces(out, true, 0, false);
    });
}
