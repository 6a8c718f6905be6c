#include "formats/off.h"

#include "formats/formatsupport.h"
#include "formats/linereader.h"
#include "formats/writerhelpers.h"
#include "model/modelclass.h"
#include "model/utils.h"

#include <QTextStream>

#include <algorithm>

namespace {

enum class OffKind { Plain, Color, Normal };

// The smallest vertex line holds three one-digit numbers and two blanks; the smallest face
// line two corners: "2 0 1". Each but the last also ends with a line break.
constexpr qint64 MIN_LINE = 6;

bool readKeyword(const Field &line, OffKind &kind)
{
    const QByteArray word = line.bytes().toUpper();
    if (word == "OFF")
        kind = OffKind::Plain;
    else if (word == "COFF")
        kind = OffKind::Color;
    else if (word == "NOFF")
        kind = OffKind::Normal;
    else
        return false;
    return true;
}

// Reads the mesh of an OFF file; true when its vertices carry a colour or a value, which
// becomes the mesh's vertex function.
bool readOffMesh(LineReader &in, int &counter, MeshClass &m)
{
    Field line;
    Field token;
    readNextLine(in, line, counter);
    OffKind kind = OffKind::Plain;
    need(readKeyword(line, kind), ERROR_FILETYPE);

    readNextLine(in, line, counter);
    BlankFields counts(line);
    Field second;
    need(counts.next(token) && counts.next(second), ERROR_UNEXPECTED_END);
    const int vertexCount = fieldToInt(token);
    const int faceCount = fieldToInt(second);
    need(vertexCount >= 1, ERROR_NO_POINTS);
    // A count the rest of the file cannot hold is refused before anything is allocated.
    requireRoom(vertexCount, MIN_LINE, in.bytesLeft());

    allocateOrThrow(m.vertices, size_t(vertexCount) * 3);
    m.CountOfVertices = vertexCount;
    double *xyz = m.vertices.data();
    int extraCount = 0;
    float *extras = nullptr;
    for (int v = 0; v < vertexCount; ++v, xyz += 3) {
        readNextLine(in, line, counter);
        BlankFields fields(line);
        for (int c = 0; c < 3; ++c)
            need(fields.nextReal(xyz[c]), ERROR_UNEXPECTED_END);
        if (v == 0 && kind != OffKind::Plain) {
            extraCount = fields.countLeft();
            // COFF needs a value after the coordinates, NOFF a colour of three.
            need(extraCount >= (kind == OffKind::Color ? 1 : 3), ERROR_UNEXPECTED_END);
            const qint64 lineBytes = 2 * (3 + qint64(extraCount));
            requireRoom(vertexCount - 1, lineBytes, in.bytesLeft());
            allocateOrThrow(m.vertexExtras, size_t(vertexCount) * size_t(extraCount));
            m.vertexExtraCount = extraCount;
            extras = m.vertexExtras.data();
        }
        for (int e = 0; e < extraCount; ++e) {
            double value = 0;
            need(fields.nextReal(value), ERROR_UNEXPECTED_END);
            *extras++ = roundToFloat(value);
        }
    }

    // Faces go straight into their type's table in file order. The first face's type is
    // sized for every face, as far as the rest of the file can hold them; the other types
    // grow by doubling.
    allocateOrThrow(m.cellVertices, CELL_TYPE_COUNT);
    bool withMaterials = false;
    const qint64 bytesForFaces = in.bytesLeft();
    for (int f = 0; f < faceCount; ++f) {
        readNextLine(in, line, counter);
        BlankFields fields(line);
        int n = 0;
        int firstCorner = 0;
        need(fields.nextInt(n) && fields.nextIndex(firstCorner), ERROR_UNEXPECTED_END);
        need(n >= 2, ERROR_FACE_POINTS);
        need(n <= CELL_MAX_POLYGON, ERROR_PRIMITIVE_TYPE);
        if (f == 0) {
            withMaterials = fields.countLeft() > n - 1;
            const size_t expected = size_t(std::min<qint64>(
                faceCount, recordsThatFit(bytesForFaces, 2 * (n + 1 + withMaterials))));
            reserveOrThrow(m.cellVertices[n], expected * size_t(n));
            if (withMaterials) {
                allocateOrThrow(m.cellMaterials, CELL_TYPE_COUNT);
                reserveOrThrow(m.cellMaterials[n], expected);
            }
        }
        const size_t c = size_t(m.cellCount[n]);
        HeapArray<int> &cells = m.cellVertices[n];
        reserveOrThrow(cells, (c + 1) * size_t(n));
        int *idx = cells.data() + c * size_t(n);
        idx[0] = firstCorner;
        for (int k = 1; k < n; ++k)
            need(fields.nextIndex(idx[k]), ERROR_UNEXPECTED_END);
        if (withMaterials) {
            HeapArray<int> &mats = m.cellMaterials[n];
            reserveOrThrow(mats, c + 1);
            // Lines without one (a grid's faces after meshes with materials) take 0.
            if (!fields.nextInt(mats[c]))
                mats[c] = 0;
        }
        ++m.cellCount[n];
    }
    // Give back what the growth reserved beyond the cells read.
    for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
        const size_t c = size_t(m.cellCount[t]);
        if (m.cellVertices[t])
            trimOrThrow(m.cellVertices[t], c * size_t(t));
        if (m.cellMaterials && m.cellMaterials[t])
            trimOrThrow(m.cellMaterials[t], c);
    }

    if (kind != OffKind::Plain) {
        allocateOrThrow(m.vertFuncs, 1);
        allocateOrThrow(m.vertFuncs[0], size_t(vertexCount));
        allocateOrThrow(m.vertFuncFlags, 1);
        m.CountOfFunctions = 1;
        double *values = m.vertFuncs[0].data();
        const float *e = m.vertexExtras.data();
        for (int v = 0; v < vertexCount; ++v, e += extraCount)
            values[v] = kind == OffKind::Color ? double(e[0])
                                               : double(rgbToHue(e[0], e[1], e[2]));
    }
    return kind != OffKind::Plain;
}

} // namespace

const char *offKeyword(int extraCount, bool firstValueIsFunction)
{
    if (extraCount == 0)
        return "OFF";
    if ((extraCount == 3 || extraCount == 4) && !firstValueIsFunction)
        return "NOFF";
    return "COFF";
}

namespace {

// Whether the first vertex function of a mesh holds the first extra value of every vertex,
// as the reader makes of a COFF file (of a NOFF file it makes the colour's hue).
bool firstValueIsFunction(const MeshClass &m)
{
    const int extraCount = m.vertexExtraCount;
    if (extraCount < 1 || m.CountOfFunctions < 1 || !m.vertFuncs || !m.vertFuncs[0]
        || m.vertFuncs[0].size() < size_t(m.CountOfVertices)
        || m.vertexExtras.size() < size_t(m.CountOfVertices) * size_t(extraCount))
        return false;
    for (int v = 0; v < m.CountOfVertices; ++v)
        if (m.vertFuncs[0][size_t(v)] != double(m.vertexExtras[size_t(v) * size_t(extraCount)]))
            return false;
    return true;
}

} // namespace

int ModelClass::loadOFF(const QString &path)
{
    return loadTextMesh(*this, path, [this](LineReader &in, int &counter, MeshClass &m) {
        if (readOffMesh(in, counter, m))
            vertexFunctionNames.append(tr("Variable0"));
    });
}

int ModelClass::saveOFF(const QString &fileName, bool saveColorAsMat, bool saveMatInOFF)
{
    return writeTextFile(outputPath(fileName, QStringLiteral(".off")), [&](QTextStream &out) {
        if (meshes.empty())
            out << offKeyword(0) << '\n';
        else
            out << offKeyword(meshes[0]->vertexExtraCount, firstValueIsFunction(*meshes[0])) << '\n';

        out << totalVertexCount(*this) << ' ' << writtenFaceCount(*this) << " 0\n";

        // A flagged vertex function of the first mesh (a material read as a function) is
        // written after the coordinates of vertices without extra values.
        int column = -1;
        if (saveColorAsMat && !meshes.empty() && meshes[0]->vertFuncFlags) {
            const MeshClass &first = *meshes[0];
            const int flags = std::min<int>(first.CountOfFunctions, int(first.vertFuncFlags.size()));
            for (int f = 0; f < flags && column < 0; ++f)
                if (first.vertFuncFlags[f] != 0)
                    column = f;
        }

        auto writeXyz = [&out](const double *p) {
            out << floatText(roundToFloat(p[0])) << ' ' << floatText(roundToFloat(p[1])) << ' '
                << floatText(roundToFloat(p[2]));
        };
        for (const auto &m : meshes) {
            const MeshClass &mesh = *m;
            const int extraCount = mesh.vertexExtras ? mesh.vertexExtraCount : 0;
            const double *values = nullptr;
            if (extraCount == 0 && column >= 0 && column < mesh.CountOfFunctions && mesh.vertFuncs
                && size_t(column) < mesh.vertFuncs.size() && mesh.vertFuncs[column])
                values = mesh.vertFuncs[column].data();
            for (int v = 0; v < mesh.CountOfVertices; ++v) {
                writeXyz(mesh.vertices.data() + 3 * size_t(v));
                if (values)
                    out << ' ' << realText(values[v]);
                const float *e = mesh.vertexExtras.data() + size_t(v) * size_t(extraCount);
                for (int k = 0; k < extraCount; ++k)
                    out << ' ' << floatText(e[k]);
                out << '\n';
            }
        }
        for (const auto &grid : grids)
            for (int v = 0; v < grid->CountOfVertices; ++v) {
                writeXyz(grid->vertices.data() + 3 * size_t(v));
                out << '\n';
            }

        writeFaces(out, true, 0, saveMatInOFF);
    });
}
