/*
 * Reads and writes Wavefront OBJ text, using only its vertex and face lines. readObjMesh takes
 * data lines from a LineReader until it returns an empty one. It grows the vertex array one "v"
 * line at a time and appends each "f" line as a cell of its corner count through a
 * CornerCellTable. It then trims the vertices to those read and finishes the table. loadOBJ runs
 * it through loadTextMesh, and saveOBJ writes every model vertex as a "v" line before handing the
 * faces to writeFaces.
 */
#include "formats/obj.h"

#include "formats/formatsupport.h"
#include "formats/linereader.h"
#include "formats/writerhelpers.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

void readObjMesh(LineReader &in, int &counter, MeshClass &mesh)
{
    CornerCellTable cells(mesh);
    // Room for 1024 vertices of three coordinates before the first "v" line needs more.
    reserveOrThrow(mesh.vertices, 3 * 1024);
    size_t vertexCount = 0;
    Field line;
    Field word;
    int corners[CELL_MAX_POLYGON];
    for (;;) {
        readNextDataLine(in, line, counter);
        if (line.n == 0)
            break;
        BlankFields fields(line);
        fields.next(word);
        if (word == "v") {
            // CountOfVertices is an int, so a vertex beyond the int range is refused before it is
            // stored.
            if (vertexCount >= size_t(std::numeric_limits<int>::max()))
                throw ERROR_NO_MEMORY;
            reserveOrThrow(mesh.vertices, (vertexCount + 1) * 3);
            double *xyz = mesh.vertices.data() + vertexCount * 3;
            // Missing coordinates of a short "v" line are 0.
            for (int k = 0; k < 3; ++k)
                if (!fields.nextReal(xyz[k]))
                    xyz[k] = 0.0;
            ++vertexCount;
        } else if (word == "f") {
            // A corner ("7", "7/2" or "7//3") is the vertex number before the first "/".
            int n = 0;
            for (int number = 0; fields.nextIntBefore('/', number); ++n) {
                // The corners buffer holds CELL_MAX_POLYGON entries, so a longer face is refused
                // rather than overrun.
                if (n == CELL_MAX_POLYGON)
                    throw ERROR_PRIMITIVE_TYPE;
                corners[n] = indexFromNumber(number);
            }
            if (n < 1)
                continue; // a face without corners adds nothing
            // The corner count is known only after the whole line is read, so corners are gathered
            // locally first and then copied into the n-corner slot.
            std::copy(corners, corners + n, cells.append(n));
        }
    }
    // A file without any "v" line is refused even if it has faces.
    if (vertexCount == 0)
        throw ERROR_NO_POINTS;
    trimOrThrow(mesh.vertices, vertexCount * 3);
    mesh.CountOfVertices = int(vertexCount);
    cells.finish();
}

} // namespace

int ModelClass::loadOBJ(const QString &path)
{
    return loadTextMesh(*this, path, readObjMesh);
}

int ModelClass::saveOBJ(const QString &fileName)
{
    return writeTextFile(outputPath(fileName, QStringLiteral(".obj")), [&](QTextStream &out) {
        forEachModelVertex(*this, [&](const double *p) {
            out << "v " << realText(p[0]) << ' ' << realText(p[1]) << ' ' << realText(p[2])
                << '\n';
        });
        writeFaces(out, false, 1, false);
    });
}
