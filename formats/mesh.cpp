#include "formats/mesh.h"

#include "formats/formatsupport.h"
#include "formats/linereader.h"
#include "formats/writerhelpers.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

#include <cmath>

namespace {

// Element sections, in the order in which the reader tests a section line for their
// keywords. A cell type without a section here is not written: this reader would refuse it.
struct MeshSection {
    const char *keyword; // lower case, found anywhere in the line
    const char *title;   // as written
    int type;
};
const MeshSection meshSections[] = {
    {"edges", "Edges", CELL_SEGMENT},
    {"triangles", "Triangles", CELL_TRIANGLE},
    {"hexahedra", "Hexahedra", CELL_HEXAHEDRON},
    {"quadrilaterals", "Quadrilaterals", CELL_QUAD},
    {"tetrahedra", "Tetrahedra", CELL_TETRAHEDRON},
};

const MeshSection *sectionOfType(int type)
{
    for (const MeshSection &s : meshSections)
        if (s.type == type)
            return &s;
    return nullptr;
}

// The companion of function values: its header and the values, which for vertex values run
// over as many lines as they need and for cell values stand on one line.
struct BbFile {
    QFile file;
    std::unique_ptr<LineReader> in;
    int counter = 0;
    int fields = 0;
    int type = 0;
    bool cellValues = false; // any type but 2
    Field line;
    FieldList values;
    int next = 0;

    // Reads the header and the line after it; false (the file is ignored) when the file
    // cannot be opened or its header does not fit the mesh.
    bool open(const QString &path, int vertexCount)
    {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        in.reset(new LineReader(&file));
        readNextDataLine(*in, line, counter);
        splitFields(line, values);
        if (values.size() < 4) {
            qDebug() << "The .bb header has fewer than four numbers: the .bb is ignored";
            return false;
        }
        fields = fieldToInt(values[1]);
        const int sets = fieldToInt(values[2]);
        type = fieldToInt(values[3]);
        cellValues = type != 2;
        // Every field needs at least one value of two bytes in the file.
        if (fields < 1 || fields > (file.size() + 1) / 2) {
            qDebug() << "The .bb declares" << fields << "fields: the .bb is ignored";
            return false;
        }
        if (!cellValues && sets != vertexCount) {
            qDebug() << "The .bb holds values of" << sets << "vertices, the mesh has"
                     << vertexCount << "vertices: the .bb is ignored";
            return false;
        }
        readNextDataLine(*in, line, counter);
        splitFields(line, values);
        next = 0;
        if (!cellValues)
            requireRoom(qint64(fields) * sets, 2, in->bytesLeft() + line.n + 1);
        return true;
    }

    // The next value of the one line of cell values; 0 once the line is used up.
    double nextCellValue() { return next < values.size() ? fieldToDouble(values[next++]) : 0.0; }

    double nextVertexValue()
    {
        while (next >= values.size()) {
            readNextDataLine(*in, line, counter);
            if (line.n == 0)
                throw ERROR_UNEXPECTED_END;
            splitFields(line, values);
            next = 0;
        }
        return fieldToDouble(values[next++]);
    }
};

class MeshReader
{
public:
    MeshReader(ModelClass &m, MeshClass &mesh, LineReader &in, BbFile &bb)
        : model(m), mesh(mesh), in(in), bb(bb)
    {
    }

    void read(const QString &bbPath)
    {
        readVertices();
        withBb = bb.open(bbPath, mesh.CountOfVertices);
        if (withBb)
            readBbStart();
        allocateOrThrow(mesh.cellVertices, CELL_TYPE_COUNT);
        allocateOrThrow(mesh.cellMaterials, CELL_TYPE_COUNT);
        if (withBb && bb.cellValues)
            allocateOrThrow(mesh.cellFuncs, CELL_TYPE_COUNT);
        bool seen[CELL_TYPE_COUNT] = {};
        Field title;
        for (;;) {
            readNextDataLine(in, title, counter);
            // The end of the file where a section would begin ends the data as "End" does.
            if (containsNoCase(title, "end") || (title.n == 0 && in.atEnd()))
                return;
            const MeshSection *section = nullptr;
            for (const MeshSection &s : meshSections)
                if (!section && containsNoCase(title, s.keyword))
                    section = &s;
            if (!section)
                throw ERROR_PRIMITIVE_TYPE;
            if (seen[section->type])
                throw ERROR_UNKNOWN;
            seen[section->type] = true;
            readSection(section->type);
        }
    }

    int counter = 0;

private:
    // The next line, whole, as an integer.
    int countLine()
    {
        Field line;
        readNextDataLine(in, line, counter);
        return fieldToInt(line);
    }

    void readVertices()
    {
        Field line;
        do {
            readNextDataLine(in, line, counter);
            if (line.n == 0)
                throw ERROR_UNEXPECTED_END;
        } while (!containsNoCase(line, "vertices"));
        const int count = countLine();
        if (count < 1)
            throw ERROR_NO_POINTS;
        requireRoom(count, 2, in.bytesLeft());
        allocateOrThrow(mesh.vertices, size_t(count) * 3);
        mesh.CountOfVertices = count;
        allocateOrThrow(mesh.vertFuncs, 1);
        allocateOrThrow(mesh.vertFuncs[0], size_t(count));
        allocateOrThrow(mesh.vertFuncFlags, 1);
        mesh.vertFuncFlags[0] = 1;
        model.vertexFunctionNames.append(ModelClass::tr("Material"));

        FieldList f;
        double *xyz = mesh.vertices.data();
        double *reference = mesh.vertFuncs[0].data();
        bool allSame = true;
        for (int v = 0; v < count; ++v, xyz += 3) {
            readNextDataLine(in, line, counter);
            splitFields(line, f);
            const int t = f.size();
            if (t == 0)
                throw ERROR_UNEXPECTED_END;
            // x y z ref, x y ref or x ref; further tokens are ignored.
            xyz[0] = fieldToDouble(f[0]);
            xyz[1] = t > 2 ? fieldToDouble(f[1]) : 0.0;
            xyz[2] = t > 3 ? fieldToDouble(f[2]) : 0.0;
            reference[v] = fieldToDouble(f[t >= 4 ? 3 : t - 1]);
            allSame = allSame && reference[v] == reference[0];
        }
        if (allSame) {
            mesh.CountOfFunctions = 0;
            model.vertexFunctionNames.removeLast();
            mesh.vertFuncs.clear();
            mesh.vertFuncFlags.clear();
        } else {
            mesh.CountOfFunctions = 1;
        }
    }

    // Names the companion's functions and reads vertex values; cell values follow the
    // elements they belong to.
    void readBbStart()
    {
        const int fields = bb.fields;
        if (bb.cellValues) {
            for (int k = 0; k < fields; ++k)
                model.cellFunctionNames.append(QStringLiteral("Function") + QString::number(k));
            mesh.countOfCF = fields;
            model.functionLocation = 2;
            return;
        }
        const int before = mesh.CountOfFunctions;
        const int total = before + fields;
        HeapTable<double> funcs;
        HeapArray<unsigned char> flags;
        allocateOrThrow(funcs, size_t(total));
        allocateOrThrow(flags, size_t(total));
        for (int k = 0; k < before; ++k) {
            funcs[k] = std::move(mesh.vertFuncs[k]);
            flags[k] = mesh.vertFuncFlags[k];
        }
        const int n = mesh.CountOfVertices;
        for (int k = before; k < total; ++k)
            allocateOrThrow(funcs[k], size_t(n));
        mesh.vertFuncs = std::move(funcs);
        mesh.vertFuncFlags = std::move(flags);
        mesh.CountOfFunctions = total;
        for (int k = 0; k < fields; ++k)
            model.vertexFunctionNames.append(ModelClass::tr("Variable") + QString::number(k));
        for (int v = 0; v < n; ++v)
            for (int k = before; k < total; ++k)
                mesh.vertFuncs[k][v] = bb.nextVertexValue();
        model.functionLocation = 1;
    }

    void readSection(int type)
    {
        const int corners = nodesOf(type);
        const int count = countLine();
        if (count < 0)
            throw ERROR_UNEXPECTED_END;
        // An element line holds its corners and its reference number.
        requireRoom(count, 2 * (corners + 1), in.bytesLeft());
        allocateOrThrow(mesh.cellVertices[type], size_t(count) * corners);
        allocateOrThrow(mesh.cellMaterials[type], size_t(count));
        const bool withFuncs = withBb && bb.cellValues;
        const int fields = mesh.countOfCF;
        if (withFuncs)
            allocateOrThrow(mesh.cellFuncs[type], size_t(count) * size_t(fields));
        Field line;
        FieldList f;
        int *cell = mesh.cellVertices[type].data();
        for (int c = 0; c < count; ++c, cell += corners) {
            readNextDataLine(in, line, counter);
            splitFields(line, f);
            if (f.size() < corners + 1)
                throw ERROR_UNEXPECTED_END;
            for (int k = 0; k < corners; ++k)
                cell[k] = indexFromNumber(fieldToInt(f[k]));
            mesh.cellMaterials[type][c] = fieldToInt(f[corners]);
            mesh.cellCount[type] = c + 1;
            // Only a type-1 companion has values; the functions of other types stay 0.
            if (withFuncs && bb.type == 1)
                for (int k = 0; k < fields; ++k)
                    mesh.cellFuncs[type][size_t(c) * fields + k] = bb.nextCellValue();
        }
    }

    ModelClass &model;
    MeshClass &mesh;
    LineReader &in;
    BbFile &bb;
    bool withBb = false;
};

// The reference column of a block's vertices: its first flagged vertex function, else with
// saveColorAsMat its one extra value per vertex, else nothing.
struct ReferenceColumn {
    const double *function = nullptr;
    const float *extras = nullptr;

    ReferenceColumn(const BasicClass &block, bool saveColorAsMat)
    {
        const size_t n = std::min({size_t(std::max(block.CountOfFunctions, 0)),
                                   block.vertFuncFlags.size(), block.vertFuncs.size()});
        for (size_t f = 0; f < n && !function; ++f)
            if (block.vertFuncFlags[f] != 0 && block.vertFuncs[f])
                function = block.vertFuncs[f].data();
        if (!function && saveColorAsMat && block.vertexExtraCount == 1 && block.vertexExtras)
            extras = block.vertexExtras.data();
    }

    void write(QTextStream &out, int v) const
    {
        if (function)
            out << ' ' << realText(function[v]);
        else if (extras)
            out << ' ' << truncatedInt(extras[v]);
        else
            out << " 0";
    }

    // Truncated toward zero; a value beyond the int range (or not a number) gives 0.
    static int truncatedInt(float value)
    {
        const double d = std::trunc(double(value));
        return d >= -2147483648.0 && d <= 2147483647.0 ? int(d) : 0;
    }
};

bool gridsAsHexahedra(const ModelClass &model)
{
    if (model.grids.empty())
        return false;
    const GridClass &g = *model.grids[0];
    return g.I >= 2 && g.J >= 2 && g.K >= 2;
}

// The lines a grid gives to the section of a cell type: with hexahedra (the first grid spans
// three axes) its hexahedra, or a flat grid's quadrilaterals; otherwise every cell face as a
// quadrilateral; and a line grid's segments as edges.
qint64 gridSectionLines(const GridClass &g, int type, bool hexahedra)
{
    const GridCellShape shape = gridCellShape(g);
    switch (type) {
    case CELL_HEXAHEDRON:
        return hexahedra && shape == GridCellShape::Hexahedra ? gridShapeCellCount(g) : 0;
    case CELL_QUAD:
        if (!hexahedra)
            return gridFaceCount(g);
        return shape == GridCellShape::Quads ? gridShapeCellCount(g) : 0;
    case CELL_SEGMENT:
        return shape == GridCellShape::Segments ? gridShapeCellCount(g) : 0;
    default:
        return 0;
    }
}

// Writes the lines of every grid for the section of a cell type, vertices numbered from
// offset + 1.
void writeGridSection(QTextStream &out, const ModelClass &model, int type, bool hexahedra,
                      int offset)
{
    for (const auto &grid : model.grids) {
        if (gridSectionLines(*grid, type, hexahedra) > 0) {
            if (type == CELL_HEXAHEDRON)
                writeGridHexahedra(out, grid.get(), offset, true);
            else if (type == CELL_QUAD)
                writeGridQuads(out, grid.get(), offset, true);
            else
                forEachGridCell(*grid, [&](const int *corners, int n) {
                    for (int k = 0; k < n; ++k)
                        out << offset + 1 + corners[k] << ' ';
                    out << "0\n";
                });
        }
        offset += grid->CountOfVertices;
    }
}

bool hasCellArray(const MeshClass &mesh, int type)
{
    return mesh.cellCount[type] > 0 && mesh.cellVertices && mesh.cellVertices[type];
}

// The material of cell c of a type, "0" without materials.
int materialOf(const MeshClass &mesh, int type, int c)
{
    return mesh.cellMaterials && mesh.cellMaterials[type] ? mesh.cellMaterials[type][c] : 0;
}

// Polygons of 5 to 100 corners have no section: they go into the triangles as fans from
// their first corner.
constexpr int FIRST_FAN_POLYGON = 5;

qint64 fanTriangleCount(const MeshClass &mesh)
{
    qint64 count = 0;
    for (int t = FIRST_FAN_POLYGON; t <= CELL_MAX_POLYGON; ++t)
        count += qint64(t - 2) * mesh.cellCount[t];
    return count;
}

void writeFanTriangles(QTextStream &out, const ModelClass &model)
{
    int offset = 1;
    for (const auto &m : model.meshes) {
        const MeshClass &mesh = *m;
        for (int t = FIRST_FAN_POLYGON; t <= CELL_MAX_POLYGON; ++t) {
            if (!hasCellArray(mesh, t))
                continue;
            const int *v = mesh.cellVertices[t].data();
            for (int c = 0; c < mesh.cellCount[t]; ++c, v += t)
                for (int j = 1; j + 1 < t; ++j)
                    out << v[0] + offset << ' ' << v[j] + offset << ' ' << v[j + 1] + offset << ' '
                        << materialOf(mesh, t, c) << '\n';
        }
        offset += mesh.CountOfVertices;
    }
}

// Writes the ".bb" values of every vertex the ".mesh" holds, `fields` per vertex (a block
// with fewer functions gives 0 for the missing ones), all on one line.
void writeBbValues(QTextStream &out, const ModelClass &model, int fields)
{
    auto block = [&](const BasicClass &b) {
        for (int v = 0; v < b.CountOfVertices; ++v)
            for (int f = 0; f < fields; ++f) {
                const bool has = f < b.CountOfFunctions && size_t(f) < b.vertFuncs.size()
                              && b.vertFuncs[f];
                out << ' ' << floatText(has ? roundToFloat(b.vertFuncs[f][v]) : 0.0f);
            }
    };
    for (const auto &mesh : model.meshes)
        block(*mesh);
    for (const auto &grid : model.grids)
        block(*grid);
}

// The element sections, one per cell type that has a keyword: the mesh cells of the type,
// the faces of the meshes' pyramids and prisms, the fans of larger polygons and the lines of
// the grids that belong to the type.
void writeMeshElements(QTextStream &out, ModelClass &model)
{
    const bool hexahedra = gridsAsHexahedra(model);
    int meshVertices = 0;
    for (const auto &mesh : model.meshes)
        meshVertices += mesh->CountOfVertices;
    for (int t = 1; t < CELL_TYPE_COUNT; ++t) {
        const MeshSection *section = sectionOfType(t);
        if (!section)
            continue;
        qint64 lines = 0;
        for (const auto &mesh : model.meshes) {
            lines += mesh->cellCount[t];
            if (t == CELL_TRIANGLE)
                lines += 4 * mesh->cellCount[CELL_PYRAMID] + 2 * mesh->cellCount[CELL_PRISM]
                       + fanTriangleCount(*mesh);
            if (t == CELL_QUAD)
                lines += mesh->cellCount[CELL_PYRAMID] + 3 * mesh->cellCount[CELL_PRISM];
        }
        for (const auto &grid : model.grids)
            lines += gridSectionLines(*grid, t, hexahedra);
        if (lines == 0)
            continue;
        // A model of grids alone writes the faces of its grids under the title with a blank.
        const bool gridFaces = model.meshes.empty() && !hexahedra && t == CELL_QUAD;
        out << (gridFaces ? " " : "") << section->title << '\n' << lines << '\n';
        const int nodes = nodesOf(t);
        int offset = 1;
        for (const auto &m : model.meshes) {
            const MeshClass &mesh = *m;
            if (hasCellArray(mesh, t)) {
                const int *v = mesh.cellVertices[t].data();
                for (int c = 0; c < mesh.cellCount[t]; ++c, v += nodes) {
                    for (int k = 0; k < nodes; ++k)
                        out << v[k] + offset << ' ';
                    out << materialOf(mesh, t, c) << '\n';
                }
            }
            offset += mesh.CountOfVertices;
        }
        model.writeMeshVolumeFaces(out, t);
        if (t == CELL_TRIANGLE)
            writeFanTriangles(out, model);
        writeGridSection(out, model, t, hexahedra, meshVertices);
    }
}

} // namespace

int ModelClass::loadMESH(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ERROR_OPEN;
    LineReader in(&file);
    BbFile bb;
    auto mesh = std::make_unique<MeshClass>();
    mesh->zoneNumber = 0;
    MeshReader reader(*this, *mesh, in, bb);
    // A failed read leaves the model's function names as they were, so that they keep
    // naming only functions its blocks have.
    ModelRollback rollback(*this);
    const int result = guardedRead([&] { reader.read(outputPath(path, QStringLiteral(".bb"))); },
                                   [&] {
                                       logErrorLine(reader.counter, "Error line number: ");
                                       if (bb.counter != 0)
                                           logErrorLine(bb.counter, "Line number in .bb: ");
                                   });
    qDebug().nospace() << "CountOfVertices: " << mesh->CountOfVertices;
    if (result == NO_ERROR)
        meshes.push_back(std::move(mesh));
    else
        rollback.undo();
    return result;
}

void ModelClass::writeMeshVolumeFaces(QTextStream &out, int type)
{
    // Local corners of the faces of prisms, then of pyramids, that go into a section.
    struct Faces {
        int cellType;
        int count;
        int corners[4][4];
    };
    static const Faces triangles[] = {
        {CELL_PRISM, 2, {{0, 1, 2}, {3, 4, 5}}},
        {CELL_PYRAMID, 4, {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}},
    };
    static const Faces quadrilaterals[] = {
        {CELL_PRISM, 3, {{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}}},
        {CELL_PYRAMID, 1, {{0, 1, 2, 3}}},
    };
    if (type != CELL_TRIANGLE && type != CELL_QUAD)
        return;
    for (const Faces &faces : type == CELL_TRIANGLE ? triangles : quadrilaterals) {
        int offset = 1;
        for (const auto &m : meshes) {
            const MeshClass &mesh = *m;
            if (hasCellArray(mesh, faces.cellType)) {
                const int nodes = nodesOf(faces.cellType);
                const int *v = mesh.cellVertices[faces.cellType].data();
                for (int c = 0; c < mesh.cellCount[faces.cellType]; ++c, v += nodes)
                    for (int f = 0; f < faces.count; ++f) {
                        for (int k = 0; k < type; ++k)
                            out << v[faces.corners[f][k]] + offset << ' ';
                        out << materialOf(mesh, faces.cellType, c) << '\n';
                    }
            }
            offset += mesh.CountOfVertices;
        }
    }
}

int ModelClass::saveMESH(const QString &fileName, bool saveColorAsMat)
{
    const QString path = outputPath(fileName, QStringLiteral(".mesh"));
    const int result = writeTextFile(path, [&](QTextStream &out) {
        out << "MeshVersionFormatted 1\nDimension\n3\nVertices\n" << totalVertexCount(*this)
            << '\n';
        auto writeVertices = [&](const BasicClass &block) {
            const ReferenceColumn reference(block, saveColorAsMat);
            const double *p = block.vertices.data();
            for (int v = 0; v < block.CountOfVertices; ++v, p += 3) {
                out << floatText(roundToFloat(p[0])) << ' ' << floatText(roundToFloat(p[1]))
                    << ' ' << floatText(roundToFloat(p[2]));
                reference.write(out, v);
                out << '\n';
            }
        };
        for (const auto &mesh : meshes)
            writeVertices(*mesh);
        for (const auto &grid : grids)
            writeVertices(*grid);
        writeMeshElements(out, *this);
        out << "End\n";
    });
    if (result != NO_ERROR)
        return result;

    // The function values go into the ".bb" (not for a model read from an OFF file, whose
    // values are its colours).
    const BasicClass *first = nullptr;
    if (!meshes.empty())
        first = meshes[0].get();
    else if (!grids.empty())
        first = grids[0].get();
    const bool fromOff = !meshes.empty()
                       && this->fileName.endsWith(QLatin1String(".off"), Qt::CaseInsensitive);
    if (!first || first->CountOfFunctions <= 0 || fromOff)
        return NO_ERROR;
    return writeTextFile(outputPath(fileName, QStringLiteral(".bb")), [&](QTextStream &out) {
        out << "3 " << first->CountOfFunctions << ' ' << totalVertexCount(*this) << " 2\n";
        writeBbValues(out, *this, first->CountOfFunctions);
    });
}
