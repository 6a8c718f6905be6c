/*
 * Shared helpers for the model writers: output paths, number text, output through QSaveFile that
 * replaces the target only on commit, and the face lines of meshes and structured grids.
 * ModelClass::writeFaces writes each mesh's polygons, then the faces of its volume cells from the
 * volumeFaces table, then every grid's faces. It numbers vertices across all blocks from a running
 * offset. writtenFaceCount counts the same lines in advance from the cell counts and the same
 * table. The grid routines walk cells through forEachGridFace and forEachGridHexahedron, and
 * gridCellShape picks which of these a grid is written with.
 */
#include "formats/writerhelpers.h"

#include "model/celltype.h"
#include "model/modelclass.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

QString outputPath(const QString &path, const QString &extension)
{
    // With no slash this gives -1 + 1 = 0, so the whole path is the name. A dot before nameStart
    // lies in a folder name: for "out.d/mesh" the dot is at 3 and nameStart is 6, so the extension
    // is appended.
    const int nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return path + extension;
    return path.left(dot) + extension;
}

QString floatText(float value)
{
    // Nine significant digits, enough for a float to read back as the same value.
    return QString::number(double(value), 'e', 8);
}

QString realText(double value)
{
    return QString::number(value, 'g', 6);
}

bool openOutput(QSaveFile &file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Text);
}

int commitOutput(QTextStream &out, QSaveFile &file)
{
    out.flush();
    if (out.status() != QTextStream::Ok) {
        // After cancelWriting, the commit discards the temporary file instead of replacing the
        // target, so the old file stays as it was.
        file.cancelWriting();
        file.commit();
        return ERROR_OPEN;
    }
    return file.commit() ? NO_ERROR : ERROR_OPEN;
}

namespace {

// How a face line of a volume cell is written: each index followed by a blank and the
// material directly after (trailing), or the indices separated by single blanks and the
// material after a blank.
struct CellFace {
    // Either 3 or 4; the first that many entries of c are positions within the cell's own vertex
    // list.
    int corners;
    // With materials, a trailing line reads "3 a b c m" and the other form "4 a b c d m". Without
    // materials, a trailing line ends in a blank.
    bool trailing;
    int c[4];
};

struct VolumeFaces {
    int type;
    int count;
    CellFace faces[6];
};

// writeFaces writes one line per entry for each cell, and writtenFaceCount adds count lines per
// cell from this same table, so both follow any change to it.
const VolumeFaces volumeFaces[] = {
    {CELL_TETRAHEDRON, 4,
     {{3, true, {0, 1, 2}}, {3, true, {1, 2, 3}}, {3, true, {2, 3, 0}}, {3, true, {3, 0, 1}}}},
    {CELL_PYRAMID, 5,
     {{3, false, {0, 1, 4}}, {3, false, {1, 2, 4}}, {3, false, {2, 3, 4}}, {3, false, {3, 0, 4}},
      {4, false, {0, 1, 2, 3}}}},
    {CELL_PRISM, 5,
     {{3, true, {0, 1, 2}}, {3, true, {3, 4, 5}}, {4, false, {0, 2, 5, 3}},
      {4, false, {2, 1, 4, 5}}, {4, false, {1, 0, 3, 4}}}},
    {CELL_HEXAHEDRON, 6,
     {{4, false, {0, 1, 2, 3}}, {4, false, {5, 4, 7, 6}}, {4, false, {4, 5, 1, 0}},
      {4, false, {5, 6, 2, 1}}, {4, false, {6, 7, 3, 2}}, {4, false, {7, 4, 0, 3}}}},
};

bool hasCells(const MeshClass &mesh, int type)
{
    // The size is checked before indexing, so a type beyond the mesh's per-type arrays counts as
    // having no cells.
    return mesh.cellCount[type] > 0 && mesh.cellVertices && size_t(type) < mesh.cellVertices.size()
        && mesh.cellVertices[type];
}

const int *materialsOf(const MeshClass &mesh, int type, bool withMaterials)
{
    // Null, and so no material column, when materials are not asked for or the mesh holds none for
    // this type.
    if (!withMaterials || !mesh.cellMaterials || size_t(type) >= mesh.cellMaterials.size())
        return nullptr;
    return mesh.cellMaterials[type] ? mesh.cellMaterials[type].data() : nullptr;
}

} // namespace

qint64 gridFaceCount(const GridClass &g)
{
    // Sizes are clamped at 0. Each term counts one face family of forEachGridFace; for I=J=K=2 it
    // gives 1*1*2 + 1*2*1 + 2*1*1 = 6, the faces of one cell.
    const qint64 i1 = std::max(g.I - 1, 0), j1 = std::max(g.J - 1, 0), k1 = std::max(g.K - 1, 0);
    const qint64 i = std::max(g.I, 0), j = std::max(g.J, 0), k = std::max(g.K, 0);
    return i1 * j1 * k + i1 * j * k1 + i * j1 * k1;
}

qint64 writtenFaceCount(const ModelClass &model)
{
    qint64 count = 0;
    for (const auto &mesh : model.meshes) {
        // Polygon types are indexed by corner count, and each cell gives one line.
        for (int t = 0; t < CELL_MAX_POLYGON; ++t)
            count += mesh->cellCount[t];
        for (const VolumeFaces &v : volumeFaces)
            count += qint64(v.count) * mesh->cellCount[v.type];
    }
    for (const auto &grid : model.grids)
        count += gridFaceCount(*grid);
    return count;
}

void ModelClass::writeFaces(QTextStream &out, bool withCount, int base, bool withMaterials)
{
    // Vertex numbers run on across blocks, each mesh's and then each grid's vertices following the
    // earlier blocks'. base is added to every number.
    int offset = 0;
    for (const auto &m : meshes) {
        const MeshClass &mesh = *m;
        const int first = base + offset;
        for (int t = 0; t < CELL_MAX_POLYGON; ++t) {
            if (!hasCells(mesh, t))
                continue;
            const int *v = mesh.cellVertices[t].data();
            const int *mat = materialsOf(mesh, t, withMaterials);
            // Polygon cells of type t hold t vertex indices each, packed one after another.
            for (int c = 0; c < mesh.cellCount[t]; ++c, v += t) {
                if (withCount)
                    out << t << ' ';
                else
                    out << "f ";
                for (int k = 0; k < t; ++k)
                    out << first + v[k] << ' ';
                if (mat)
                    out << mat[c];
                out << '\n';
            }
        }
        for (const VolumeFaces &shape : volumeFaces) {
            if (!hasCells(mesh, shape.type))
                continue;
            const int nodes = nodesOf(shape.type);
            const int *v = mesh.cellVertices[shape.type].data();
            const int *mat = materialsOf(mesh, shape.type, withMaterials);
            // Volume cells hold nodesOf(type) indices each, and each cell gives shape.count lines.
            for (int c = 0; c < mesh.cellCount[shape.type]; ++c, v += nodes) {
                for (int f = 0; f < shape.count; ++f) {
                    const CellFace &face = shape.faces[f];
                    if (withCount)
                        out << face.corners;
                    else
                        out << 'f';
                    for (int k = 0; k < face.corners; ++k) {
                        if (face.trailing)
                            out << (k == 0 ? " " : "") << first + v[face.c[k]] << ' ';
                        else
                            out << ' ' << first + v[face.c[k]];
                    }
                    if (mat) {
                        if (!face.trailing)
                            out << ' ';
                        out << mat[c];
                    }
                    out << '\n';
                }
            }
        }
        offset += mesh.CountOfVertices;
    }
    for (const auto &grid : grids) {
        writeGridFaces(out, grid.get(), offset, withCount, base);
        offset += grid->CountOfVertices;
    }
}

void ModelClass::writeGridFaces(QTextStream &out, GridClass *grid, int offset, bool withCount,
                                int base)
{
    // offset arrives as the running total from writeFaces, so grid vertices follow all the meshes'
    // vertices.
    const int first = offset + base;
    const char *prefix = withCount ? "4 " : "f ";
    forEachGridFace(*grid, [&](int a, int b, int c, int d) {
        out << prefix << first + a << ' ' << first + b << ' ' << first + c << ' ' << first + d
            << '\n';
    });
}

void writeGridQuads(QTextStream &out, GridClass *grid, int offset, bool meshForm)
{
    // These two writers always number from 1 after offset, whatever base writeFaces uses.
    const int first = offset + 1;
    forEachGridFace(*grid, [&](int a, int b, int c, int d) {
        out << first + a << ' ' << first + b << ' ' << first + c << ' ' << first + d;
        // In the mesh form, each line ends with a 0 after the four vertex numbers.
        out << (meshForm ? " 0\n" : "\n");
    });
}

void writeGridHexahedra(QTextStream &out, GridClass *grid, int offset, bool meshForm)
{
    const int first = offset + 1;
    forEachGridHexahedron(*grid, [&](const int corners[8]) {
        if (!meshForm)
            out << "8 ";
        for (int c = 0; c < 8; ++c)
            out << (c ? " " : "") << first + corners[c];
        out << (meshForm ? " 0\n" : "\n");
    });
}

GridCellShape gridCellShape(const GridClass &g)
{
    // Counts the axes with two or more vertices and uses that count as the index: I=5, J=1, K=3
    // spans two axes, which gives Quads.
    const int spanned = (g.I >= 2) + (g.J >= 2) + (g.K >= 2);
    static const GridCellShape shapes[] = {GridCellShape::None, GridCellShape::Segments,
                                           GridCellShape::Quads, GridCellShape::Hexahedra};
    return shapes[spanned];
}

qint64 gridShapeCellCount(const GridClass &g)
{
    if (gridCellShape(g) == GridCellShape::None)
        return 0;
    // An axis of one vertex contributes a factor of 1: I=5, J=1, K=3 gives 4*1*2 = 8 quads, the
    // same as gridFaceCount for that grid.
    return qint64(std::max(g.I - 1, 1)) * std::max(g.J - 1, 1) * std::max(g.K - 1, 1);
}
