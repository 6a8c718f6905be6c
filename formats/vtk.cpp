/*
 * Reads and writes legacy ASCII VTK files for the model. loadVTK reads the four header lines and
 * the data set kind, then the points: it builds a lattice for STRUCTURED_POINTS and reads a POINTS
 * list for the other kinds. It then walks the remaining lines by keyword, collecting cell ids,
 * cell starts and VTK types in IntLists, and point and cell value runs through readPointData,
 * readCellData and readIntList. At the end, an unstructured file's cells pass through cellOf, are
 * bucketed by mesh cell type and are given functions or materials; a grid is appended as read. On
 * failure the handler logs the line count and restores the model. saveVTK writes every mesh and
 * grid as one UNSTRUCTURED_GRID, shifting each block's point ids past the points of the blocks
 * before it.
 */
#include "formats/vtk.h"

#include "formats/linereader.h"
#include "formats/formatsupport.h"
#include "formats/writerhelpers.h"
#include "model/modelclass.h"
#include "model/viewsettings.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// The order matters: loadVTK treats any kind at or above STRUCTURED_GRID as a grid, and 0 as no
// match.
enum Dataset { UNSTRUCTURED_GRID = 1, POLYDATA = 2, STRUCTURED_GRID = 3, STRUCTURED_POINTS = 4 };

// Data sets by the keyword of the fourth line, first hit wins.
const struct {
    // Matched as a substring of the upper-cased data set line. "DATASET UNSTRUCTURED_GRID" also
    // contains "STRUCTURED_GRID", so UNSTRUCTURED_GRID must stay ahead of it for first hit to
    // choose it.
    const char *keyword;
    Dataset kind;
} datasets[] = {
    {"UNSTRUCTURED_GRID", UNSTRUCTURED_GRID},
    {"POLYDATA", POLYDATA},
    {"STRUCTURED_GRID", STRUCTURED_GRID},
    {"STRUCTURED_POINTS", STRUCTURED_POINTS},
};

// The VTK cell types the reader builds: the block's cell type and the ids it takes.
struct VtkCell {
    // The number a CELL_TYPES or POLYGONS record gives.
    int vtkType;
    // Index of the mesh's per-type buckets (cellCount, cellVertices and the rest).
    int cellType;
    // Ids copied per cell, and the fewest a record must supply.
    int ids;
};

// A polygon (type 7) takes as many ids as its cell has, 3 to 100, as the cell type of that
// many corners; its row gives the fewest.
constexpr int VTK_POLYGON = 7;
// Types 11 and 12 both become hexahedra; type 11 corners are reordered when placed. Any other type
// is dropped when the mesh is built.
const VtkCell readableCells[] = {
    {1, CELL_POINT, 1},          {3, CELL_SEGMENT, 2},     {5, CELL_TRIANGLE, 3},
    {VTK_POLYGON, CELL_TRIANGLE, 3},                       {9, CELL_QUAD, 4},
    {10, CELL_TETRAHEDRON, 4},   {11, CELL_HEXAHEDRON, 8}, {12, CELL_HEXAHEDRON, 8},
    {13, CELL_PRISM, 6},         {14, CELL_PYRAMID, 5},
};

// Linear search; nullptr for types not in the table, which CELL_TYPES reading only logs.
const VtkCell *readableCell(int vtkType)
{
    for (const VtkCell &c : readableCells)
        if (c.vtkType == vtkType)
            return &c;
    return nullptr;
}

// The cell a file's cell of a VTK type and id count becomes; false when it is left out.
bool cellOf(int vtkType, size_t idCount, VtkCell &cell)
{
    const VtkCell *known = readableCell(vtkType);
    // Too few ids drops the cell; extra ids are accepted and only the first `ids` are copied, so a
    // type 5 record with 4 ids becomes a triangle of its first 3.
    if (!known || idCount < size_t(known->ids))
        return false;
    cell = *known;
    // For a polygon, the corner count serves as both cell type and id count. Six ids give cell
    // type 6 with 6 ids.
    if (vtkType == VTK_POLYGON) {
        // Polygons of more than CELL_MAX_POLYGON corners are dropped.
        if (idCount > size_t(CELL_MAX_POLYGON))
            return false;
        cell.cellType = int(idCount);
        cell.ids = int(idCount);
    }
    return true;
}

// An upper bound for the values the rest of the input can hold (a byte each), against which
// counts from the file are checked before allocating.
qint64 valuesThatFit(LineReader &in)
{
    // A value takes at least one byte, so no count above the bytes left can be met; the +1 keeps
    // the bound positive once nothing is left.
    return in.bytesLeft() + 1;
}

// An int array that grows by doubling, for the reader's running lists.
struct IntList {
    // Only the first n entries are meaningful; capacity may be larger.
    HeapArray<int> a;
    size_t n = 0;
    void push(int v)
    {
        // Growth goes through reserveOrThrow, so running out of memory throws rather than writing
        // past the end.
        reserveOrThrow(a, n + 1);
        a[n++] = v;
    }
    // Room for `more` values at once, for a count the file gives (checked against its size).
    void reserve(qint64 more) { reserveOrThrow(a, n + size_t(std::max<qint64>(more, 0))); }
};

// A name taken from the file's bytes.
QString nameText(const Field &f)
{
    // Uses exactly f.n bytes, so the field needs no terminating zero.
    return QString::fromUtf8(f.p, f.n);
}

// A material number from a cell value: truncated toward zero, held inside the int range.
int truncateToInt(double v)
{
    // NaN gives 0. Out-of-range values clamp to INT_MAX or INT_MIN, so 1e12 gives INT_MAX; others
    // truncate, so -3.7 gives -3.
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

// A function's name as the one word a SCALARS record has for it: blanks become "_"; a
// function without a name is called after its number.
QString scalarsName(QString name, int function)
{
    // Every whitespace character is replaced, so "wall temp" becomes "wall_temp" and stays one
    // token for a reader that splits at blanks.
    for (QChar &c : name)
        if (c.isSpace())
            c = QLatin1Char('_');
    // An empty name for function 2 gives "function2".
    return name.isEmpty() ? QStringLiteral("function%1").arg(function) : name;
}

} // namespace

// State of one file being read.
struct VtkInput : TextInput {
    using TextInput::TextInput;

    // A line that ended the header of structured points and is handled by the sections.
    QByteArray pending;

    // Reads one line, advancing the line counter used in the error log, and splits it so intAt and
    // realAt can see its tokens.
    void nextLine()
    {
        readNextLine(in, line, counter);
        splitAtBlanks(line, tokens);
    }
    // An upper-cased copy, so keyword tests ignore case.
    QByteArray upper() const { return line.bytes().toUpper(); }
    // A missing token reads as 0, so a short header line yields zero counts instead of failing.
    int intAt(int i) const { return i < tokens.size() ? fieldToInt(tokens[i]) : 0; }
    double realAt(int i) const { return i < tokens.size() ? fieldToDouble(tokens[i]) : 0.0; }
    bool atEnd() { return in.atEnd(); }
    // The next line without its tokens, for records walked in place.
    void nextRawLine()
    {
        // Clears the tokens so intAt cannot return values from an earlier line.
        readNextLine(in, line, counter);
        tokens.clear();
    }
    // Reads lines while the input lasts and hands each value, as a real, to `take` until it
    // says it has enough; false when the input ended first.
    template <class Take>
    bool readValues(Take take)
    {
        // Always starts on a fresh line, so values on the current line are never used. Callers
        // therefore stand on the header or LOOKUP_TABLE line before calling. Values left on a line
        // after `take` stops are discarded.
        double v;
        while (!in.atEnd()) {
            nextRawLine();
            BlankFields values(line);
            while (values.nextReal(v))
                if (!take(v))
                    return true;
        }
        return false;
    }
};

// The inverse of the reader's table. Hexahedra are written as 12, never 11. Mesh cell types above
// CELL_QUAD, up to CELL_MAX_POLYGON, are polygons (7). Anything else gives 0.
int vtkCellType(int cellType)
{
    switch (cellType) {
    case CELL_POINT: return 1;
    case CELL_SEGMENT: return 3;
    case CELL_TRIANGLE: return 5;
    case CELL_QUAD: return 9;
    case CELL_TETRAHEDRON: return 10;
    case CELL_PYRAMID: return 14;
    case CELL_PRISM: return 13;
    case CELL_HEXAHEDRON: return 12;
    default: return cellType > CELL_QUAD && cellType <= CELL_MAX_POLYGON ? 7 : 0;
    }
}

// Appends `components` per-vertex functions after functionCount. The file interleaves them: value
// k goes to function before + k % components at vertex k / components. With 3 components, x0 y0 z0
// x1 fill functions b, b+1, b+2 at vertex 0, then vertex 1.
int ModelClass::readPointData(HeapTable<double> &funcs, HeapArray<unsigned char> &flags,
                              int &functionCount, int vertexCount, int components,
                              VtkInput &input)
{
    const int before = functionCount;
    // Undoes this call's tables and the one name per component that the caller appended before
    // calling. The -1 it returns is ignored by loadVTK, so a bad data block is dropped without
    // failing the whole read.
    auto takeBack = [&] {
        funcs.resize(size_t(before));
        flags.resize(size_t(before));
        functionCount = before;
        for (int c = 0; c < components && !vertexFunctionNames.isEmpty(); ++c)
            vertexFunctionNames.removeLast();
        return -1;
    };
    // Values the rest of the file cannot hold would run into its end: taken back at once.
    if (qint64(vertexCount) * components > valuesThatFit(input.in)) {
        while (!input.atEnd())
            input.nextLine();
        return takeBack();
    }
    // Allocation failure throws ERROR_NO_MEMORY out of the read.
    need(funcs.resize(size_t(before + components)), ERROR_NO_MEMORY);
    need(flags.resize(size_t(before + components)), ERROR_NO_MEMORY);
    for (int c = 0; c < components; ++c)
        allocateOrThrow(funcs[size_t(before + c)], size_t(vertexCount));
    const qint64 total = qint64(vertexCount) * components;
    qint64 k = 0;
    // With zero values, no line is consumed.
    const bool complete = total == 0 || input.readValues([&](double v) {
        funcs[size_t(before + k % components)][size_t(k / components)] = v;
        return ++k < total;
    });
    if (!complete)
        return takeBack();
    // The count grows only after every value has arrived, so a failed read leaves the block's
    // function count unchanged.
    functionCount = before + components;
    return 0;
}

namespace {

// Reads `count` values into entry `slot` of `table`, which it grows to slot + 1 entries;
// false when the input ends first (at once, reading the rest, when they cannot fit).
bool readValueList(HeapTable<double> &table, size_t slot, int count, VtkInput &input)
{
    // Same size check and draining as readPointData. Callers pass slot equal to the table's
    // current size, so this appends one entry.
    if (count > valuesThatFit(input.in)) {
        while (!input.atEnd())
            input.nextLine();
        return false;
    }
    need(table.resize(slot + 1), ERROR_NO_MEMORY);
    HeapArray<double> &values = table[slot];
    allocateOrThrow(values, size_t(count));
    int k = 0;
    return count == 0 || input.readValues([&](double v) {
        values[size_t(k)] = v;
        return ++k < count;
    });
}

} // namespace

// Reads one grid cell function of cellCount values. On failure it drops that entry and the name
// the caller appended.
int ModelClass::readCellData(HeapTable<double> &cellFuncs, int &cellFunctionCount, int cellCount,
                             VtkInput &input)
{
    const int before = cellFunctionCount;
    if (!readValueList(cellFuncs, size_t(before), cellCount, input)) {
        cellFuncs.resize(size_t(before));
        if (!cellFunctionNames.isEmpty())
            cellFunctionNames.removeLast();
        return -1;
    }
    cellFunctionCount = before + 1;
    return 0;
}

// Appends one per-cell value list to the reader's cellLists. `named` says whether the caller
// appended a cell function name that must be removed on failure.
int ModelClass::readIntList(HeapTable<double> &lists, int valueCount, VtkInput &input,
                            bool named)
{
    const size_t before = lists.size();
    if (readValueList(lists, before, valueCount, input))
        return 0;
    lists.resize(before);
    if (named && !cellFunctionNames.isEmpty())
        cellFunctionNames.removeLast();
    return -1;
}

int ModelClass::loadVTK(const QString &path, ViewSettings *settings)
{
    QFile file(path);
    // Opening fails before the model is touched.
    if (!file.open(QIODevice::ReadOnly))
        return ERROR_OPEN;
    // Without settings, cell values become materials rather than functions.
    const bool asCellFunc = settings && settings->loadAsCellFunc;
    VtkInput input(&file);
    // Both blocks are built, but only the one matching the data set kind is appended; the other is
    // freed when the read ends.
    auto mesh = std::make_unique<MeshClass>();
    auto grid = std::make_unique<GridClass>();
    // A failed read leaves the model's function names as they were.
    ModelRollback rollback(*this);
    // The second lambda handles a failed read: it logs the line reached and undoes the model
    // changes.
    return guardedRead(
        [&] {
            // Header: version line, title, "ASCII", data set.
            input.nextLine();
            input.nextLine();
            // The title line becomes the model's name.
            name = nameText(input.line);
            input.nextLine();
            // Any line other than exactly ASCII, such as BINARY, ends the read with ERROR_OPEN.
            if (!(input.line == "ASCII")) {
                qDebug() << "Binary format detected!";
                throw ERROR_OPEN;
            }
            input.nextLine();
            const QByteArray datasetLine = input.upper();
            int kind = 0;
            for (const auto &d : datasets)
                if (datasetLine.contains(d.keyword)) {
                    kind = d.kind;
                    break;
                }
            // A data set line with none of the keywords is refused.
            need(kind != 0, ERROR_FILETYPE);
            const bool structured = kind >= STRUCTURED_GRID;
            // Points and point functions go into either block through their common base.
            BasicClass &block = structured ? static_cast<BasicClass &>(*grid) : *mesh;

            qint64 pointCount = 0;
            qint64 cellCount = 0;
            // Up to three header lines, in any order, give DIMENSIONS, SPACING (or ASPECT_RATIO)
            // and ORIGIN. Missing ones keep a 1x1x1 lattice, unit spacing and a zero origin.
            if (kind == STRUCTURED_POINTS) {
                int dims[3] = {1, 1, 1};
                double spacing[3] = {1, 1, 1};
                double origin[3] = {0, 0, 0};
                for (int examined = 0; examined < 3 && !input.atEnd(); ++examined) {
                    readNextDataLine(input.in, input.line, input.counter);
                    splitAtBlanks(input.line, input.tokens);
                    const QByteArray up = input.upper();
                    if (up.contains("DIMENSIONS")) {
                        for (int a = 0; a < 3; ++a)
                            dims[a] = a + 1 < input.tokens.size() ? input.intAt(a + 1) : dims[a];
                    } else if (up.contains("ASPECT_RATIO") || up.contains("SPACING")) {
                        for (int a = 0; a < 3; ++a)
                            spacing[a] = a + 1 < input.tokens.size() ? input.realAt(a + 1) : spacing[a];
                    } else if (up.contains("ORIGIN")) {
                        for (int a = 0; a < 3; ++a)
                            origin[a] = a + 1 < input.tokens.size() ? input.realAt(a + 1) : origin[a];
                    } else {
                        // The first line that is none of these, for example POINT_DATA, is kept in
                        // pending so the section loop handles it instead of skipping it.
                        input.pending = input.line.bytes();
                        break;
                    }
                }
                need(dims[0] >= 1 && dims[1] >= 1 && dims[2] >= 1, ERROR_NO_POINTS);
                // Multiplied in 64 bits, so 2000 x 2000 x 2000 does not overflow int before the
                // checks.
                pointCount = qint64(dims[0]) * dims[1] * dims[2];
                // A lattice given by its dimensions alone holds no values in the file; it is
                // still kept to a size that the rest of the file could carry data for.
                need(pointCount <= std::max<qint64>(input.in.bytesLeft(), 1 << 20), ERROR_NO_MEMORY);
                grid->I = dims[0];
                grid->J = dims[1];
                grid->K = dims[2];
                grid->CountOfVertices = int(pointCount);
                allocateOrThrow(grid->vertices, size_t(pointCount) * 3);
                double *p = grid->vertices.data();
                // i varies fastest, so vertex (i,j,k) is number i + I*(j + J*k). With spacing 0.5
                // and a zero origin, (1,2,0) lies at (0.5, 1, 0).
                for (int k = 0; k < dims[2]; ++k)
                    for (int j = 0; j < dims[1]; ++j)
                        for (int i = 0; i < dims[0]; ++i) {
                            *p++ = i * spacing[0] + origin[0];
                            *p++ = j * spacing[1] + origin[1];
                            *p++ = k * spacing[2] + origin[2];
                        }
                cellCount = grid->cellCountTotal();
            } else {
                bool found = false;
                // Lines before POINTS are skipped. For a structured grid, a DIMENSIONS line among
                // them sets the lattice sizes.
                while (!found && !input.atEnd()) {
                    readNextDataLine(input.in, input.line, input.counter);
                    splitAtBlanks(input.line, input.tokens);
                    const QByteArray up = input.upper();
                    if (kind == STRUCTURED_GRID && up.contains("DIMENSIONS")) {
                        grid->I = input.intAt(1);
                        grid->J = input.intAt(2);
                        grid->K = input.intAt(3);
                    } else if (up.contains("POINTS")) {
                        found = true;
                    }
                }
                need(found, ERROR_NO_POINTS);
                // The count is the second token; a missing one reads as 0.
                pointCount = input.intAt(1);
                if (kind == STRUCTURED_GRID) {
                    // The points must fill the lattice the dimensions give.
                    need(grid->I >= 1 && grid->J >= 1 && grid->K >= 1
                             && pointCount == qint64(grid->I) * grid->J * grid->K,
                         ERROR_FILETYPE);
                    cellCount = grid->cellCountTotal();
                }
                need(pointCount >= 0, ERROR_NO_POINTS);
                // Three values per point must fit in what remains of the file.
                need(pointCount * 3 <= valuesThatFit(input.in), ERROR_NO_POINTS);
                block.CountOfVertices = int(pointCount);
                allocateOrThrow(block.vertices, size_t(pointCount) * 3);
                double *xyz = block.vertices.data();
                const qint64 total = pointCount * 3;
                qint64 k = 0;
                // Coordinates are read as a flat x y z run across any number of lines; input
                // ending early fails with ERROR_NO_POINTS.
                need(total == 0 || input.readValues([&](double v) {
                         xyz[k] = v;
                         return ++k < total;
                     }),
                     ERROR_NO_POINTS);
            }

            // Sections, told apart by keywords anywhere in a line.
            IntList cellIds;       // the ids of all cells, one cell after another
            IntList cellStarts;    // where each cell's ids begin in cellIds
            IntList cellTypes;     // one VTK type per cell
            // Per-cell value runs from cell data. They later become cell functions, or the first
            // of them becomes materials.
            HeapTable<double> cellLists;
            // 0 before any data header; 1 after POINT_DATA matching the point count; 2 after
            // CELL_DATA matching the cell count; -1 after a header whose count does not match,
            // which makes the following SCALARS be ignored.
            int dataMode = 0;
            // Records one cell from tokens of the current line starting at `first`; used for
            // triangle strips.
            auto pushCell = [&](int first, int count) {
                cellStarts.push(int(cellIds.n));
                for (int i = 0; i < count; ++i)
                    cellIds.push(input.intAt(first + i));
            };
            // Unstructured-only records end a structured read with ERROR_PRIMITIVE_TYPE.
            auto refuseInStructured = [&](const char *record) {
                if (structured) {
                    qDebug().noquote() << record << "in structured class";
                    throw ERROR_PRIMITIVE_TYPE;
                }
            };
            // A count of records, each on a line of its own, that the file can hold.
            auto recordCount = [&](int count) {
                // Each record takes at least one byte, so larger counts and negative counts fail
                // with ERROR_UNEXPECTED_END.
                need(count >= 0 && count <= valuesThatFit(input.in), ERROR_UNEXPECTED_END);
                return count;
            };
            // Running out of input partway through a counted record fails the read rather than
            // keeping a partial list.
            auto nextRecordLine = [&]() {
                need(!input.atEnd(), ERROR_UNEXPECTED_END);
                input.nextLine();
            };
            auto nextRawRecordLine = [&]() {
                need(!input.atEnd(), ERROR_UNEXPECTED_END);
                input.nextRawLine();
            };
            // A cell record "m id ... id": its ids, of which the line must hold m; gives m.
            auto pushCellLine = [&]() {
                // Parses the raw line in place. An empty line leaves m at 0 and records a cell
                // with no ids, which cellOf then drops.
                BlankFields fields(input.line);
                int m = 0;
                fields.nextInt(m);
                need(m >= 0, ERROR_UNEXPECTED_END);
                cellStarts.push(int(cellIds.n));
                for (int i = 0, id = 0; i < m; ++i) {
                    need(fields.nextInt(id), ERROR_UNEXPECTED_END);
                    cellIds.push(id);
                }
                return m;
            };
            bool stop = false;
            // Runs while there is a pending line or more input; `stop` ends it early on
            // multi-component cell SCALARS.
            while (!stop && (!input.pending.isEmpty() || !input.atEnd())) {
                QByteArray held;
                if (!input.pending.isEmpty()) {
                    // The pending line moves into `held`, which outlives this iteration's use of
                    // input.line and empties pending so the line is handled once.
                    held.swap(input.pending);
                    input.line = Field{held.constData(), held.size()};
                    splitAtBlanks(input.line, input.tokens);
                } else {
                    input.nextLine();
                }
                const QByteArray up = input.upper();
                // A line goes to the first branch whose keyword it contains. The SCALARS branches
                // also require the matching dataMode.
                if (up.contains("CELLS")) {
                    const int n = recordCount(input.intAt(1));
                    // A grid's cells follow from its sizes.
                    if (!structured)
                        cellCount = n;
                    // The second number counts the record's values, the ids and their counts.
                    cellStarts.reserve(n);
                    // The total includes one count per cell, so "CELLS 2 10" for two quads
                    // reserves 8 ids. The reservation is capped by what the file could hold.
                    cellIds.reserve(std::min<qint64>(input.intAt(2), valuesThatFit(input.in)) - n);
                    // Each cell is on its own line, which must hold every id it announces.
                    for (int c = 0; c < n; ++c) {
                        nextRawRecordLine();
                        pushCellLine();
                    }
                } else if (up.contains("CELL_TYPES")) {
                    refuseInStructured("CELL_TYPES");
                    // A mismatch is only logged; the count from CELLS, POLYGONS or strips decides
                    // how many types are read.
                    if (input.intAt(1) != cellCount)
                        qDebug() << "ahtung! ne shoditso!";
                    // Types may be spread over lines in any number per line; reading continues
                    // until n are taken, and lines without numbers are passed over.
                    const qint64 n = recordCount(int(cellCount));
                    cellTypes.reserve(n);
                    qint64 read = 0;
                    while (read < n) {
                        nextRawRecordLine();
                        BlankFields types(input.line);
                        int type = 0;
                        for (; read < n && types.nextInt(type); ++read) {
                            // Unknown types are still pushed so that types stay aligned with
                            // cellStarts; cellOf drops them later.
                            if (!readableCell(type))
                                qDebug().noquote().nospace() << "Unknow element " << type;
                            cellTypes.push(type);
                        }
                    }
                } else if (up.contains("FIELD")) {
                    // "FIELD FieldData 2" gives 2 arrays. With fewer than three tokens, one array
                    // is assumed.
                    const int arrays = input.tokens.size() < 3 ? 1 : input.intAt(2);
                    for (int a = 0; a < arrays && !input.atEnd(); ++a) {
                        input.nextLine();
                        const QByteArray first = input.tokens.isEmpty() ? QByteArray()
                                                                        : input.tokens[0].bytes().toUpper();
                        // When the line starts with FIELD or LOOKUP_TABLE, the name is its second
                        // token; otherwise its first. The component and tuple counts come from
                        // tokens 1 and 2 either way.
                        const int nameToken = first.contains("FIELD") || first.contains("LOOKUP_TABLE") ? 1 : 0;
                        const QString arrayName = nameToken < input.tokens.size()
                            ? nameText(input.tokens[nameToken]) : QString();
                        const int components = input.intAt(1);
                        const int tuples = input.intAt(2);
                        // Only single-component arrays whose tuple count equals the point or cell
                        // count are kept; all others are skipped.
                        const bool pointArray = tuples == pointCount && components == 1;
                        const bool cellArray = tuples == cellCount && components == 1;
                        // Under CELL_DATA an array of one value per cell is cell data, even when
                        // there are as many points as cells.
                        if (pointArray && !(cellArray && dataMode == 2)) {
                            // Appended before reading, because readPointData removes it again on
                            // failure.
                            vertexFunctionNames.append(arrayName);
                            readPointData(block.vertFuncs, block.vertFuncFlags, block.CountOfFunctions,
                                          block.CountOfVertices, 1, input);
                        } else if (cellArray && !structured) {
                            // A name is recorded only when cell values become functions; as
                            // materials, the list carries no name.
                            if (asCellFunc) {
                                const int t = first.contains("SCALARS") ? 1 : 0;
                                cellFunctionNames.append(t < input.tokens.size() ? nameText(input.tokens[t])
                                                                                 : QString());
                            }
                            readIntList(cellLists, int(cellCount), input, asCellFunc);
                        } else if (cellArray) {
                            cellFunctionNames.append(arrayName);
                            // A grid's cell values go straight into its own cell functions, sized
                            // by its lattice.
                            readCellData(grid->cellFuncs, grid->countOfCF, grid->cellCountTotal(), input);
                        } else {
                            // An array that is not kept is skipped by counting tokens line by line
                            // until components × tuples have passed.
                            const qint64 values = qint64(components) * tuples;
                            qint64 seen = 0;
                            while (seen < values && !input.atEnd()) {
                                input.nextLine();
                                seen += input.tokens.size();
                            }
                        }
                    }
                } else if (up.contains("POINT_DATA")) {
                    // A point count that does not match makes the following point SCALARS be
                    // ignored.
                    dataMode = input.intAt(1) == pointCount ? 1 : -1;
                } else if (up.contains("SCALARS") && dataMode == 1) {
                    // The form is "SCALARS name... type [components]": a last token starting with
                    // a digit is the component count. "SCALARS velocity float 3" gives 3
                    // components, type word at index 2, base "velocity ".
                    const int last = input.tokens.size() - 1;
                    const bool counted = last >= 1 && input.tokens[last].n > 0
                        && input.tokens[last].p[0] >= '0' && input.tokens[last].p[0] <= '9';
                    const int components = counted ? input.intAt(last) : 1;
                    const int typeWord = counted ? last - 1 : last;
                    QString base;
                    // Name words before the type word are joined with trailing blanks, and each
                    // component appends its index: "SCALARS temp float" yields the single name
                    // "temp 0".
                    for (int i = 1; i < typeWord; ++i)
                        base += nameText(input.tokens[i]) + QLatin1Char(' ');
                    // Consumes the line after SCALARS, normally LOOKUP_TABLE; the values start on
                    // the line after it.
                    if (!input.atEnd())
                        input.nextLine();
                    // Sizes are checked before any name is appended. When the values cannot fit,
                    // the rest of the file is consumed and nothing is added.
                    if (components > 0
                        && qint64(components) * block.CountOfVertices <= valuesThatFit(input.in)) {
                        for (int c = 0; c < components; ++c)
                            vertexFunctionNames.append(base + QString::number(c));
                        readPointData(block.vertFuncs, block.vertFuncFlags, block.CountOfFunctions,
                                      block.CountOfVertices, components, input);
                    } else if (components > 0) {
                        while (!input.atEnd())
                            input.nextLine();
                    }
                } else if (up.contains("POLYGONS")) {
                    // Each record becomes one cell: 3 ids a triangle (5), 4 a quad (9), any other
                    // count a polygon (7). "5 0 1 2 3 4" thus becomes a 5-corner polygon cell.
                    refuseInStructured("POLYGONS");
                    const int n = recordCount(input.intAt(1));
                    for (int c = 0; c < n; ++c) {
                        nextRawRecordLine();
                        const int m = pushCellLine();
                        cellTypes.push(m == 3 ? 5 : m == 4 ? 9 : 7);
                    }
                    // Counts every cell recorded so far, including those from CELLS or strips.
                    cellCount = qint64(cellStarts.n);
                } else if (up.contains("CELL_DATA")) {
                    // A cell count that does not match makes the following cell SCALARS be
                    // ignored.
                    dataMode = input.intAt(1) == cellCount ? 2 : -1;
                } else if (up.contains("SCALARS") && dataMode == 2) {
                    // A cell SCALARS with more than one component ends the whole section loop; the
                    // mesh is built from what was read up to here.
                    if (input.tokens.size() > 3 && input.intAt(3) != 1) {
                        stop = true;
                        continue;
                    }
                    const bool named = asCellFunc && !structured;
                    if (named) {
                        // The name is the second token when the line begins with SCALARS,
                        // otherwise the first.
                        const bool first = input.tokens[0].bytes().toUpper().contains("SCALARS");
                        const int t = first ? 1 : 0;
                        cellFunctionNames.append(t < input.tokens.size() ? nameText(input.tokens[t]) : QString());
                    }
                    // Consumes the LOOKUP_TABLE line, as for point scalars.
                    if (!input.atEnd())
                        input.nextLine();
                    readIntList(cellLists, int(cellCount), input, named);
                } else if (up.contains("TRIANGLE_STRIPS")) {
                    // A strip of m points gives m-2 triangles from consecutive triples: "5 10 11
                    // 12 13 14" gives (10,11,12), (11,12,13) and (12,13,14).
                    refuseInStructured("TRIANGLE_STRIPS");
                    const int n = recordCount(input.intAt(1));
                    for (int s = 0; s < n; ++s) {
                        nextRecordLine();
                        const int m = input.intAt(0);
                        // m < token count means the line holds all m ids after the count.
                        need(m >= 0 && m < input.tokens.size(), ERROR_UNEXPECTED_END);
                        for (int i = 1; i + 2 <= m; ++i) {
                            cellTypes.push(5);
                            pushCell(i, 3);
                        }
                    }
                    cellCount = qint64(cellStarts.n);
                }
            }

            if (!structured) {
                MeshClass &m = *mesh;
                std::fill(m.cellCount, m.cellCount + CELL_TYPE_COUNT, 0);
                // Only cells that have both a type and a start are built; surplus entries of
                // either list are ignored.
                const size_t cells = std::min(cellTypes.n, cellStarts.n);
                auto idCount = [&](size_t c) {
                    // A cell's ids run up to the next cell's start, or to the end of cellIds for
                    // the last cell.
                    const size_t end = c + 1 < cellStarts.n ? size_t(cellStarts.a[c + 1]) : cellIds.n;
                    return end - size_t(cellStarts.a[c]);
                };
                // The cells built, counted by type; the others are left out without shifting
                // the rest.
                for (size_t c = 0; c < cells; ++c) {
                    VtkCell cell{};
                    if (!cellOf(cellTypes.a[c], idCount(c), cell)) {
                        qDebug().noquote() << "Unknow element in VTK! line:" << c << "elem"
                                           << cellTypes.a[c];
                        continue;
                    }
                    ++m.cellCount[cell.cellType];
                }
                const int listCount = int(cellLists.size());
                // As functions, every list becomes one function per cell. As materials, only list
                // 0 is used.
                const bool asFuncs = listCount > 0 && asCellFunc;
                const bool asMaterials = listCount > 0 && !asCellFunc;
                // The per-type arrays are indexed by mesh cell type; only types that have cells
                // get storage.
                allocateOrThrow(m.cellVertices, CELL_TYPE_COUNT);
                if (asFuncs) {
                    allocateOrThrow(m.cellFuncs, CELL_TYPE_COUNT);
                    m.countOfCF = listCount;
                }
                if (asMaterials)
                    allocateOrThrow(m.cellMaterials, CELL_TYPE_COUNT);
                for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
                    if (m.cellCount[t] == 0)
                        continue;
                    const size_t n = size_t(m.cellCount[t]);
                    allocateOrThrow(m.cellVertices[t], n * size_t(nodesOf(t)));
                    if (asFuncs)
                        allocateOrThrow(m.cellFuncs[t], n * size_t(listCount));
                    if (asMaterials)
                        allocateOrThrow(m.cellMaterials[t], n);
                }
                // The next free slot per type. The second pass applies the same cellOf filter as
                // the first, so slots never exceed the counts allocated.
                int placed[CELL_TYPE_COUNT] = {};
                for (size_t c = 0; c < cells; ++c) {
                    VtkCell cell{};
                    if (!cellOf(cellTypes.a[c], idCount(c), cell))
                        continue;
                    const int t = cell.cellType;
                    const size_t slot = size_t(placed[t]++);
                    int *ids = m.cellVertices[t].data() + slot * size_t(cell.ids);
                    std::copy_n(cellIds.a.data() + cellStarts.a[c], cell.ids, ids);
                    // A VTK type 11 (voxel) lists its corners in lattice order, while a hexahedron
                    // goes around each face. Swapping 2 with 3 and 6 with 7 turns one order into
                    // the other.
                    if (cell.vtkType == 11) {
                        std::swap(ids[2], ids[3]);
                        std::swap(ids[6], ids[7]);
                    }
                    // A list shorter than the cell count gives 0 for the cells it lacks.
                    auto value = [&](int list) {
                        const HeapArray<double> &l = cellLists[size_t(list)];
                        return c < l.size() ? l[c] : 0.0;
                    };
                    // Function values are interleaved per cell: value l of the cell in slot s is
                    // at s × listCount + l.
                    for (int l = 0; asFuncs && l < listCount; ++l)
                        m.cellFuncs[t][slot * size_t(listCount) + size_t(l)] = value(l);
                    if (asMaterials)
                        m.cellMaterials[t][slot] = truncateToInt(value(0));
                }
                // The block is appended only after the whole file has been read; a throw before
                // this leaves the model without it.
                meshes.push_back(std::move(mesh));
            } else {
                grids.push_back(std::move(grid));
            }
        },
        [&] {
            // Logs the line reached, then restores the counts and names captured before the read.
            logErrorLine(input.counter);
            rollback.undo();
        });
}

int ModelClass::saveVTK(const QString &fileName)
{
    return writeTextFile(outputPath(fileName, QStringLiteral(".vtk")), [&](QTextStream &out) {
        // UTF-8, so titles and function names are written as loadVTK reads them back.
        out.setCodec("UTF-8");
        // The four header lines, in the order loadVTK expects: version, title, ASCII, data set.
        out << "# vtk DataFile Version 3.0\n" << displayName() << "\nASCII\nDATASET UNSTRUCTURED_GRID\n";

        // Meshes come before grids, the same order in which the id offset `first` advances below.
        std::vector<const BasicClass *> blocks;
        for (const auto &m : meshes)
            blocks.push_back(m.get());
        for (const auto &g : grids)
            blocks.push_back(g.get());
        const qint64 pointCount = totalVertexCount(*this);
        out << "POINTS " << pointCount << " double\n";
        forEachModelVertex(*this, [&out](const double *p) {
            out << realText(p[0]) << ' ' << realText(p[1]) << ' ' << realText(p[2]) << '\n';
        });

        // A grid's cells in its shape: hexahedra, or the quadrilaterals of a flat grid, or
        // the segments of a line.
        auto gridCells = [](const GridClass &g) { return gridShapeCellCount(g); };
        auto gridVtkType = [](const GridClass &g) {
            switch (gridCellShape(g)) {
            case GridCellShape::Segments: return vtkCellType(CELL_SEGMENT);
            case GridCellShape::Quads: return vtkCellType(CELL_QUAD);
            default: return vtkCellType(CELL_HEXAHEDRON);
            }
        };
        // A type counts only when the mesh has storage for it. The CELLS, CELL_TYPES and CELL_DATA
        // loops all use this test, so their runs stay aligned.
        auto hasCells = [](const MeshClass &m, int t) {
            return m.cellCount[t] > 0 && m.cellVertices && m.cellVertices[t];
        };
        qint64 cellCount = 0;
        qint64 idTotal = 0;
        for (const auto &m : meshes)
            for (int t = 0; t < CELL_TYPE_COUNT; ++t)
                if (hasCells(*m, t)) {
                    cellCount += m->cellCount[t];
                    idTotal += qint64(nodesOf(t)) * m->cellCount[t];
                }
        for (const auto &g : grids) {
            cellCount += gridCells(*g);
            // Takes the grid shape's value as its corners per cell.
            idTotal += qint64(gridCellShape(*g)) * gridCells(*g);
        }
        if (cellCount > 0) {
            // The second number counts ids plus one count per cell: two triangles give "CELLS 2
            // 8".
            out << "CELLS " << cellCount << ' ' << cellCount + idTotal << '\n';
            // The offset of the current block's points in the combined POINTS list. After a mesh
            // of 10 vertices, a grid's id 0 is written as 10.
            int first = 0;
            for (const auto &m : meshes) {
                for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
                    if (!hasCells(*m, t))
                        continue;
                    const int n = nodesOf(t);
                    const int *ids = m->cellVertices[t].data();
                    for (int c = 0; c < m->cellCount[t]; ++c, ids += n) {
                        out << n;
                        for (int k = 0; k < n; ++k)
                            out << ' ' << first + ids[k];
                        out << '\n';
                    }
                }
                first += m->CountOfVertices;
            }
            for (const auto &g : grids) {
                forEachGridCell(*g, [&](const int *corners, int n) {
                    out << n;
                    for (int k = 0; k < n; ++k)
                        out << ' ' << first + corners[k];
                    out << '\n';
                });
                first += g->CountOfVertices;
            }
            // Types follow the same order as CELLS: meshes by type, then grids.
            out << "CELL_TYPES " << cellCount << '\n';
            for (const auto &m : meshes)
                for (int t = 0; t < CELL_TYPE_COUNT; ++t)
                    if (hasCells(*m, t))
                        for (int c = 0; c < m->cellCount[t]; ++c)
                            out << vtkCellType(t) << '\n';
            // Every cell of a grid gets the grid's single VTK type.
            for (const auto &g : grids)
                for (qint64 c = gridCells(*g); c > 0; --c)
                    out << gridVtkType(*g) << '\n';
        }

        // One run of values per function over the points of every block; a block without
        // the function gives 0.
        int functionCount = 0;
        // The function count is the larger of the first mesh's and the first grid's counts.
        if (!meshes.empty())
            functionCount = std::max(functionCount, meshes[0]->CountOfFunctions);
        if (!grids.empty())
            functionCount = std::max(functionCount, grids[0]->CountOfFunctions);
        if (functionCount > 0) {
            out << "POINT_DATA " << pointCount << '\n';
            for (int f = 0; f < functionCount; ++f) {
                // A missing or empty name falls back to "functionN".
                const QString fname = scalarsName(vertexFunctionNames.value(f), f);
                // loadVTK consumes the LOOKUP_TABLE line after SCALARS before reading values.
                out << "SCALARS " << fname << " float\nLOOKUP_TABLE default\n";
                for (const BasicClass *b : blocks) {
                    // A block lacking the function, or holding too few values, writes 0 for each
                    // of its vertices, so every run has pointCount values.
                    const bool has = f < b->CountOfFunctions && size_t(f) < b->vertFuncs.size()
                        && b->vertFuncs[size_t(f)].size() >= size_t(b->CountOfVertices);
                    for (int v = 0; v < b->CountOfVertices; ++v)
                        out << (has ? realText(b->vertFuncs[size_t(f)][size_t(v)]) : QStringLiteral("0"))
                            << '\n';
                }
            }
        }

        // Materials of every cell in the order of CELLS; cells without one give 0.
        if (!meshes.empty() && meshes[0]->cellMaterials) {
            // One single-component int array of one value per cell, which loadVTK reads back as a
            // cell value list.
            out << "CELL_DATA " << cellCount << "\nFIELD FieldData 1\nmaterial 1 " << cellCount
                << " int\n";
            // Ten values per line; a null array writes 0 for each cell.
            auto writeRun = [&out](qint64 count, const int *values) {
                for (qint64 c = 0; c < count; ++c) {
                    out << (values ? values[c] : 0) << ' ';
                    if ((c + 1) % 10 == 0)
                        out << '\n';
                }
            };
            for (const auto &m : meshes)
                for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
                    if (!hasCells(*m, t))
                        continue;
                    // A missing or short material array writes zeros for that type's cells,
                    // keeping the run aligned with CELLS.
                    const bool has = m->cellMaterials && m->cellMaterials[t]
                        && m->cellMaterials[t].size() >= size_t(m->cellCount[t]);
                    writeRun(m->cellCount[t], has ? m->cellMaterials[t].data() : nullptr);
                }
            for (const auto &g : grids)
                writeRun(gridCells(*g), nullptr);
            // Ends the last, possibly partial, line of values.
            out << '\n';
        }
    });
}
