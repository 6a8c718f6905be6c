#include "formats/tecplot.h"

#include "formats/linereader.h"
#include "formats/formatsupport.h"
#include "formats/writerhelpers.h"
#include "model/modelclass.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cctype>
#include <climits>
#include <initializer_list>
#include <memory>

namespace {

// The patterns of the format, case-sensitive.
struct Patterns {
    QRegularExpression zoneI{"[^a-z,A-Z]I\\s*="};
    QRegularExpression anyI{"[^a-z,A-Z]*I\\s*="};
    QRegularExpression et{"ET\\s*="};
    QRegularExpression title{"[^a-z,A-Z]T\\s*="};
    QRegularExpression titleKey{"T\\s*=\\s*\""};
    QRegularExpression zoneTypeKey{"ZONETYPE\\s*=\\s*"};
    QRegularExpression etKey{"ET\\s*=\\s*"};
    QRegularExpression axisKey[3] = {QRegularExpression("I\\s*=\\s*"),
                                     QRegularExpression("J\\s*=\\s*"),
                                     QRegularExpression("K\\s*=\\s*")};
    QRegularExpression valueSeparator{"\\,?\\s+"};
    QRegularExpression n{"[^a-z,A-Z]N\\s*="};
    QRegularExpression e{"[^a-z,A-Z]E\\s*="};
    QRegularExpression nodesKey{"NODES\\s*=\\s*"};
    QRegularExpression nKey{"N[ODES]?\\s*=\\s*"};
    QRegularExpression elementsKey{"ELEMENTS\\s*=\\s*"};
    QRegularExpression eKey{"E[LEMENTS]?\\s*=\\s*"};
    QRegularExpression facesKey{"FACES\\s*=\\s*"};
    QRegularExpression headerToken{"[a-df-zA-DF-Z]+"};
    QRegularExpression packingKey{"DATAPACKING\\s*=\\s*"};
    QRegularExpression f{"F\\s*="};
    QRegularExpression fKey{"F\\s*=\\s*"};
    QRegularExpression varLocationKey{"VARLOCATION\\s*=\\s*"};
    QRegularExpression nameSeparator{"\"\\,?\\s*"};
    QRegularExpression companionSeparator{" |,|=|[|]"};
};

const Patterns &patterns()
{
    static const Patterns p;
    return p;
}

// Zone types by the keyword of a ZONETYPE or ET value, first hit wins, and what they build.
enum ZoneType { ORDERED = 0, FELINESEG, FETRIANGLE, FEQUADRILATERAL, FEPOLYGON, FETETRAHEDRON,
                FEBRICK, FEPOLYHEDRAL };

const struct {
    const char *keyword;
    ZoneType type;
    int cellType; // 0: builds no mesh
} zoneTypes[] = {
    {"ORDERED", ORDERED, 0},
    {"FELINESEG", FELINESEG, 0},
    {"FETRIANGLE", FETRIANGLE, CELL_TRIANGLE},
    {"QUADRILATERAL", FEQUADRILATERAL, CELL_QUAD},
    {"FEPOLYGON", FEPOLYGON, CELL_QUAD},
    {"FETETRAHEDRON", FETETRAHEDRON, CELL_TETRAHEDRON},
    {"FEBRICK", FEBRICK, CELL_HEXAHEDRON},
    {"FEPOLYHEDRAL", FEPOLYHEDRAL, 0},
};

int cellTypeOf(ZoneType type)
{
    for (const auto &z : zoneTypes)
        if (z.type == type)
            return z.cellType;
    return 0;
}

// The text between the first and the second match of `key`; null when there is no match.
QString partTwo(const QString &text, const QRegularExpression &key)
{
    const QStringList parts = text.split(key);
    return parts.size() >= 2 ? parts[1] : QString();
}

// The first value of a key's text: up to an optional comma and white space, as an integer.
int firstValue(const QString &text)
{
    for (const QString &part : text.split(patterns().valueSeparator))
        if (!part.isEmpty())
            return part.toInt();
    return 0;
}

// Whether the corners at the given places of a cell are all different.
bool distinctCorners(const int *v, std::initializer_list<int> places)
{
    for (auto a = places.begin(); a != places.end(); ++a)
        for (auto b = a + 1; b != places.end(); ++b)
            if (v[*a] == v[*b])
                return false;
    return true;
}

// The cell a brick stands for: a pyramid written as a b c d e e e e, a prism as
// a b c c d e f f (the format's convention for them), else a hexahedron.
int brickCellType(const int *v)
{
    if (v[5] == v[4] && v[6] == v[4] && v[7] == v[4] && distinctCorners(v, {0, 1, 2, 3, 4}))
        return CELL_PYRAMID;
    if (v[3] == v[2] && v[7] == v[6] && distinctCorners(v, {0, 1, 2, 4, 5, 6}))
        return CELL_PRISM;
    return CELL_HEXAHEDRON;
}

// Moves the bricks of a mesh that stand for pyramids and prisms into those cell types, in
// their order, with their own corners; materials stay 0.
void splitCollapsedBricks(MeshClass &m)
{
    const int bricks = m.cellCount[CELL_HEXAHEDRON];
    const int *v = m.cellVertices[CELL_HEXAHEDRON].data();
    int counts[CELL_TYPE_COUNT] = {};
    for (int c = 0; c < bricks; ++c)
        ++counts[brickCellType(v + 8 * size_t(c))];
    if (counts[CELL_HEXAHEDRON] == bricks)
        return;
    static const int pyramidCorners[] = {0, 1, 2, 3, 4};
    static const int prismCorners[] = {0, 1, 2, 4, 5, 6};
    HeapArray<int> hexahedra;
    allocateOrThrow(hexahedra, size_t(counts[CELL_HEXAHEDRON]) * 8);
    for (int t : {CELL_PYRAMID, CELL_PRISM}) {
        allocateOrThrow(m.cellVertices[t], size_t(counts[t]) * size_t(nodesOf(t)));
        allocateOrThrow(m.cellMaterials[t], size_t(counts[t]));
        m.cellCount[t] = counts[t];
    }
    int placed[CELL_TYPE_COUNT] = {};
    for (int c = 0; c < bricks; ++c) {
        const int *brick = v + 8 * size_t(c);
        const int t = brickCellType(brick);
        const int slot = placed[t]++;
        if (t == CELL_HEXAHEDRON) {
            std::copy_n(brick, 8, hexahedra.data() + 8 * size_t(slot));
            continue;
        }
        const int *corners = t == CELL_PYRAMID ? pyramidCorners : prismCorners;
        const int nodes = nodesOf(t);
        for (int k = 0; k < nodes; ++k)
            m.cellVertices[t][size_t(slot) * size_t(nodes) + size_t(k)] = brick[corners[k]];
    }
    m.cellVertices[CELL_HEXAHEDRON] = std::move(hexahedra);
    allocateOrThrow(m.cellMaterials[CELL_HEXAHEDRON], size_t(counts[CELL_HEXAHEDRON]));
    m.cellCount[CELL_HEXAHEDRON] = counts[CELL_HEXAHEDRON];
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Numbers 1..limit from `a` to `b`, added to a sorted set without repeats.
void addRange(QVector<int> &set, qint64 a, qint64 b, int limit)
{
    for (qint64 v = std::max<qint64>(a, 1); v <= std::min<qint64>(b, limit); ++v) {
        const auto at = std::lower_bound(set.begin(), set.end(), int(v));
        if (at == set.end() || *at != v)
            set.insert(at, int(v));
    }
}

// A run of digits as a number that stops growing past any variable number.
qint64 readNumber(const QString &text, int &i)
{
    qint64 v = 0;
    for (; i < text.size() && text[i].isDigit(); ++i)
        v = std::min<qint64>(v * 10 + text[i].digitValue(), qint64(INT_MAX) + 1);
    return v;
}

// Single numbers and ranges a-b, separated by any other characters: [3-5,7] gives 3, 4, 5, 7.
QVector<int> numberList(const QString &text, int limit)
{
    QVector<int> set;
    int i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        const qint64 a = readNumber(text, i);
        qint64 b = a;
        if (i + 1 < text.size() && text[i] == QLatin1Char('-') && text[i + 1].isDigit()) {
            ++i;
            b = readNumber(text, i);
        }
        addRange(set, a, b, limit);
    }
    return set;
}

// The text of a VARLOCATION value without what stands before its "(" and from its ")" on.
QString insideBrackets(QString text)
{
    const int open = text.indexOf(QLatin1Char('('));
    if (open >= 0)
        text = text.mid(open + 1);
    const int close = text.indexOf(QLatin1Char(')'));
    if (close >= 0)
        text = text.left(close);
    return text;
}

bool containsText(const QString &text, const char *word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// A name taken from the file's bytes.
QString nameText(const QString &latin1)
{
    return QString::fromUtf8(latin1.toLatin1());
}

// Splits a VARIABLES line at its quotes and appends the names it holds.
void appendVariableNames(const QString &text, QStringList &names)
{
    for (const QString &part : text.split(patterns().nameSeparator))
        if (!part.isEmpty() && !containsText(part, "VARIABLES") && !part.contains(QLatin1Char('=')))
            names.append(nameText(part));
}

// The function arrays of an ordered zone: `functions` variables of which `cellNumbers` are
// cell-centred.
void allocateGridFunctions(GridClass &grid, int functions, const QVector<int> &cellNumbers)
{
    const int vertexFuncs = functions - cellNumbers.size();
    grid.CountOfFunctions = functions;
    allocateOrThrow(grid.vertFuncs, size_t(vertexFuncs));
    allocateOrThrow(grid.vertFuncFlags, size_t(vertexFuncs));
    for (auto &f : grid.vertFuncs)
        allocateOrThrow(f, size_t(grid.CountOfVertices));
    grid.cellFuncs.clear();
    if (!cellNumbers.isEmpty()) {
        allocateOrThrow(grid.cellFuncs, size_t(cellNumbers.size()));
        for (auto &f : grid.cellFuncs)
            allocateOrThrow(f, size_t(grid.cellCountTotal()));
    }
}

// BLOCK values the file must still hold for a grid's functions.
qint64 blockValueCount(const GridClass &grid, int functions, const QVector<int> &cellNumbers)
{
    return qint64(functions - cellNumbers.size()) * grid.CountOfVertices
         + qint64(cellNumbers.size()) * grid.cellCountTotal();
}

// One line per vertex: x, y, z and the vertex functions, each in exponent form and followed
// by a blank.
void writeNodeLines(QTextStream &out, const BasicClass &block)
{
    const bool withFunctions = block.vertFuncs && block.CountOfFunctions > 0;
    for (int v = 0; v < block.CountOfVertices; ++v) {
        const double *p = block.vertices.data() + 3 * size_t(v);
        for (int a = 0; a < 3; ++a)
            out << floatText(roundToFloat(p[a])) << ' ';
        for (int f = 0; withFunctions && f < block.CountOfFunctions; ++f) {
            const HeapArray<double> &values = block.vertFuncs[size_t(f)];
            out << floatText(size_t(v) < values.size() ? roundToFloat(values[size_t(v)]) : 0.0f) << ' ';
        }
        out << '\n';
    }
}

} // namespace

// The lines of one Tecplot file, with the tokens of the current line and the next token to
// read as a value.
struct DatInput : TextInput {
    using TextInput::TextInput;

    QByteArray owned; // the current line after an edit
    int pos = 0;

    void next() { readNextDataLine(in, line, counter); }
    // The line is empty only at the end of the input.
    bool ended() const { return line.n == 0; }
    QString text() const { return QString::fromLatin1(line.p, line.n); }
    void setText(const QString &text)
    {
        owned = text.toLatin1();
        line = Field{owned.constData(), owned.size()};
    }
    bool contains(const char *word) const { return containsText(text(), word); }
    bool matches(const QRegularExpression &re) const { return re.match(text()).hasMatch(); }
    void takeTokens()
    {
        splitAtBlanks(line, tokens);
        pos = 0;
    }
    // The next value of a run over as many lines as needed.
    double nextReal()
    {
        while (pos >= tokens.size()) {
            next();
            need(!ended(), ERROR_UNEXPECTED_END);
            takeTokens();
        }
        return fieldToDouble(tokens[pos++]);
    }
    // An upper bound for the values the current line and the rest of the input can hold (a
    // byte each), against which counts from the file are checked before allocating.
    qint64 valuesThatFit() { return in.bytesLeft() + line.n + 1; }
    // Reads lines until `found` holds for the current one, testing it first; 1 at the end.
    template <class Test>
    void seek(Test found)
    {
        while (!found()) {
            next();
            need(!ended(), ERROR_UNKNOWN);
        }
    }
    // Whether the line begins a zone record: the word ZONE (not ZONETYPE) at its start.
    bool startsZone() const
    {
        return line.n >= 4 && containsNoCase(Field{line.p, 4}, "zone")
            && (line.n == 4 || !std::isalpha(static_cast<unsigned char>(line.p[4])));
    }
    // Whether the line holds values: its first token holds no letter other than e and E.
    bool isDataLine()
    {
        takeTokens();
        return !tokens.isEmpty() && !patterns().headerToken.match(tokens[0].text()).hasMatch();
    }
    // Reads the lines of a zone's header until `found` holds for the current one, testing it
    // first. A header whose key is not found before the zone's values or the next zone
    // begin was not taken whole: code 1, as at the end of the input, rather than a zone
    // read from the lines of another.
    template <class Test>
    void seekInHeader(Test found)
    {
        while (!found()) {
            next();
            need(!ended() && !startsZone() && !isDataLine(), ERROR_UNKNOWN);
        }
    }
    // I, J and K of an ordered zone (step over lines to the first "I="); -1 when absent.
    void readSizes(qint64 sizes[3])
    {
        const Patterns &p = patterns();
        sizes[0] = sizes[1] = sizes[2] = -1;
        seekInHeader([&] { return matches(p.anyI); });
        for (int a = 0; a < 3; ++a) {
            const QString part = partTwo(text(), p.axisKey[a]);
            if (part.isNull())
                break;
            sizes[a] = firstValue(part);
        }
    }
};

namespace {

// How the cells of a type are written: the zone type, the ids of an element line (taken
// from the cell's corners in `corners` order, else in their own order with the last one
// repeated), and whether polygons go as triangle fans or as padded FEPOLYGON lines.
struct TecplotElements {
    int cellType; // 0: any other
    const char *zoneType;
    int ids;
    const int *corners;
    bool fan;
    bool padded;
};

// Pyramids and prisms are bricks with repeated corners, the format's own convention.
const int pyramidAsBrick[8] = {0, 1, 2, 3, 4, 4, 4, 4};
const int prismAsBrick[8] = {0, 1, 2, 2, 3, 4, 5, 5};

const TecplotElements tecplotForms[] = {
    {CELL_TRIANGLE, "FETRIANGLE", 3, nullptr, false, false},
    {CELL_QUAD, "FEQUADRILATERAL", 4, nullptr, false, false},
    {CELL_TETRAHEDRON, "FETETRAHEDRON", 4, nullptr, false, false},
    {CELL_PYRAMID, "FEBRICK", 8, pyramidAsBrick, false, false},
    {CELL_PRISM, "FEBRICK", 8, prismAsBrick, false, false},
    {CELL_HEXAHEDRON, "FEBRICK", 8, nullptr, false, false},
};
const TecplotElements polygonFans = {0, "FETRIANGLE", 3, nullptr, true, false};
const TecplotElements paddedPolygons = {0, "FEPOLYGON", 8, nullptr, false, true};

const TecplotElements &tecplotElements(int cellType)
{
    for (const TecplotElements &f : tecplotForms)
        if (f.cellType == cellType)
            return f;
    return cellType >= 5 && cellType <= CELL_MAX_POLYGON ? polygonFans : paddedPolygons;
}

// "ZONE ", and the zone's title with the separator before the next key when it has one.
void writeZoneTitle(QTextStream &out, const QString &title)
{
    out << "ZONE ";
    if (!title.isEmpty())
        out << "T=\"" << title << "\", ";
}

} // namespace

const char *tecplotZoneType(int cellType)
{
    return tecplotElements(cellType).zoneType;
}

void ModelClass::readBlockValues(GridClass &grid, DatInput &input, const QVector<int> &cellNumbers,
                                 int firstVariable, int variableCount)
{
    const size_t vertexCount = size_t(grid.CountOfVertices);
    const size_t cellCount = size_t(grid.cellCountTotal());
    size_t vertexFunc = 0;
    size_t cellFunc = 0;
    for (int v = firstVariable; v <= variableCount; ++v) {
        const bool cellCentred = std::binary_search(cellNumbers.begin(), cellNumbers.end(), v);
        HeapArray<double> &values = cellCentred ? grid.cellFuncs[cellFunc++] : grid.vertFuncs[vertexFunc++];
        const size_t count = cellCentred ? cellCount : vertexCount;
        for (size_t i = 0; i < count; ++i)
            values[i] = input.nextReal();
    }
    grid.countOfCF = cellNumbers.size();
    grid.CountOfFunctions -= cellNumbers.size();
    // A line whose values are all used is done with.
    if (input.pos >= input.tokens.size())
        input.next();
}

int ModelClass::loadDATData(const QString &path, QVector<int> &cellNumbers)
{
    if (!vertexFunctionNames.isEmpty() || !cellFunctionNames.isEmpty())
        return 1;
    cellNumbers.clear();
    const QStringList parts = path.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return 1;
    QFile file(parts[0] + QStringLiteral("_data.") + parts[1]);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const Patterns &p = patterns();
    DatInput input(&file);
    input.next();
    input.seek([&] { return input.contains("VARIABLES"); });
    while (!input.contains("ZONE") && vertexFunctionNames.isEmpty() && !input.ended()) {
        appendVariableNames(input.text(), vertexFunctionNames);
        input.next();
    }
    const int variableCount = vertexFunctionNames.size();

    for (size_t g = 0; g < grids.size() && !input.in.atEnd(); ++g) {
        GridClass &grid = *grids[g];
        if (!input.contains("ZONE"))
            input.next();
        qint64 sizes[3];
        input.readSizes(sizes);
        const int own[3] = {grid.I, grid.J, grid.K};
        for (int a = 0; a < 3; ++a)
            need(sizes[a] == -1 || sizes[a] == own[a], ERROR_NO_POINTS);

        input.takeTokens();
        while (!input.tokens.isEmpty() && p.headerToken.match(input.tokens[0].text()).hasMatch()) {
            const QString location = partTwo(input.text(), p.varLocationKey);
            if (input.contains("VARLOCATION") && hasDigit(location)) {
                QVector<int> gathered;
                QVector<int> marked;
                for (const QString &piece :
                     insideBrackets(location).split(p.companionSeparator, Qt::SkipEmptyParts)) {
                    if (hasDigit(piece)) {
                        const QStringList ends = piece.split(QLatin1Char('-'));
                        const qint64 a = ends[0].toLongLong();
                        addRange(gathered, a, ends.size() > 1 ? ends[1].toLongLong() : a,
                                 variableCount);
                    } else {
                        if (containsText(piece, "CELL"))
                            for (int v : gathered)
                                addRange(marked, v, v, variableCount);
                        gathered.clear();
                    }
                }
                cellNumbers = marked;
            }
            input.next();
            input.takeTokens();
        }
        need(blockValueCount(grid, variableCount, cellNumbers) <= input.valuesThatFit(),
             ERROR_UNEXPECTED_END);
        allocateGridFunctions(grid, variableCount, cellNumbers);
        readBlockValues(grid, input, cellNumbers, 1, variableCount);
    }
    return 0;
}

int ModelClass::loadDAT(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ERROR_OPEN;
    const Patterns &p = patterns();
    DatInput input(&file);
    name.clear();
    // A failed read leaves the model's blocks and function names as they were.
    ModelRollback rollback(*this);
    return guardedRead(
        [&] {
            input.next();

            // Header records.
            while (input.contains("TITLE") || input.contains("FILETYPE") || input.contains("VARIABLES")) {
                const int before = input.counter;
                const QStringList parts = input.text().split(QLatin1Char('='));
                if (input.contains("TITLE")) {
                    QStringList pieces;
                    if (parts.size() < 2) {
                        input.next();
                        for (const QString &part : input.text().split(QLatin1Char('=')))
                            if (!part.trimmed().isEmpty())
                                pieces = part.trimmed().split(QLatin1Char('"'), Qt::SkipEmptyParts);
                    } else if (parts[1].size() >= 2) {
                        pieces = parts[1].trimmed().split(QLatin1Char('"'), Qt::SkipEmptyParts);
                    } else {
                        input.next();
                        pieces = input.text().split(QLatin1Char('"'), Qt::SkipEmptyParts);
                    }
                    for (const QString &piece : pieces)
                        if (!piece.isEmpty()) {
                            name = nameText(piece);
                            input.setText(input.text().remove(piece));
                            break;
                        }
                }
                if (input.contains("VARIABLES")) {
                    while (!input.contains("ZONE") && !input.ended()) {
                        appendVariableNames(input.text(), vertexFunctionNames);
                        input.next();
                    }
                }
                if (!input.contains("ZONE"))
                    input.next();
                else if (input.counter == before)
                    break; // a zone line that also holds a header keyword
            }
            const int variableCount = vertexFunctionNames.size();

            QVector<int> cellList;    // variable numbers marked cell-centred by the last VARLOCATION
            QVector<int> appliedList; // the cell-centred variables of the last zone that had them
            int zoneCounter = 0;
            int largestCoordinates = 0;
            bool finiteNamesTaken = false;
            bool blockPacking = true;
            while (!input.ended()) {
                const int startCounter = input.counter;
                ZoneType zoneType = ORDERED;
                qint64 sizes[3] = {-1, -1, -1};
                qint64 nodeCount = -1;
                qint64 elementCount = -1;
                blockPacking = true;
                bool cellCentred = false;
                QString zoneTitle;
                qDebug().noquote() << QString(71, QLatin1Char('-')) + QStringLiteral("\n\t\t\t\t \"")
                                          + input.text() + QLatin1Char('"');

                // Zone start: the title stands on a line of its own before the sizes or the type.
                // The values of a zone that built nothing are passed over; a second zone
                // record before the sizes or the type means that the first one's keys stand
                // where the reader does not take them.
                bool zoneRecord = input.startsZone();
                while (!input.matches(p.zoneI) && !input.matches(p.et) && !input.contains("ZONETYPE")
                       && !input.in.atEnd()) {
                    if (input.matches(p.title)) {
                        const QString part = partTwo(input.text(), p.titleKey).trimmed();
                        for (const QString &piece : part.split(QLatin1Char('"'), Qt::SkipEmptyParts))
                            if (!piece.isEmpty()) {
                                zoneTitle = nameText(piece);
                                break;
                            }
                    }
                    input.next();
                    need(!input.ended(), ERROR_UNKNOWN);
                    if (input.startsZone()) {
                        need(!zoneRecord, ERROR_UNKNOWN);
                        zoneRecord = true;
                    }
                }

                if (input.contains("ZONETYPE") || input.matches(p.et)) {
                    const bool zoneTypeKey = input.contains("ZONETYPE");
                    const QString part = partTwo(input.text(), zoneTypeKey ? p.zoneTypeKey : p.etKey);
                    const QString word = part.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
                    if (!word.isEmpty()) {
                        for (const auto &z : zoneTypes)
                            if (containsText(word, z.keyword)) {
                                zoneType = z.type;
                                break;
                            }
                    }
                    QString text = input.text();
                    if (zoneTypeKey)
                        text.remove(QLatin1String("ZONETYPE="));
                    if (!word.isEmpty())
                        text.remove(word);
                    input.setText(text);
                }

                if (zoneType == ORDERED) {
                    input.readSizes(sizes);
                    need(sizes[0] != -1 || sizes[1] != -1 || sizes[2] != -1, ERROR_NO_POINTS);
                } else {
                    while (nodeCount == -1 || elementCount == -1) {
                        input.seekInHeader([&] {
                            return input.contains("NODES") || input.contains("ELEMENTS")
                                || input.matches(p.n) || input.matches(p.e);
                        });
                        const bool nodes = input.contains("NODES") || input.matches(p.n);
                        const QRegularExpression &key = nodes
                            ? (input.contains("NODES") ? p.nodesKey : p.nKey)
                            : (input.contains("ELEMENTS") ? p.elementsKey : p.eKey);
                        const QString part = partTwo(input.text(), key);
                        if (part.isNull()) {
                            // The key in another spelling than the pattern's: look further on.
                            input.next();
                            need(!input.ended() && !input.startsZone() && !input.isDataLine(),
                                 ERROR_UNKNOWN);
                            continue;
                        }
                        (nodes ? nodeCount : elementCount) = firstValue(part);
                        input.setText(input.text().remove(key));
                    }
                    if (zoneType == FEPOLYGON || zoneType == FEPOLYHEDRAL)
                        input.seekInHeader([&] { return input.contains("FACES"); });
                }

                // Zone header lines: up to the first line whose first token is a number.
                input.takeTokens();
                while (!input.tokens.isEmpty() && p.headerToken.match(input.tokens[0].text()).hasMatch()) {
                    if (input.contains("DATAPACKING") || input.matches(p.f)) {
                        const QString part = partTwo(input.text(),
                                                     input.contains("DATAPACKING") ? p.packingKey : p.fKey);
                        if (!part.split(QLatin1Char(' '), Qt::SkipEmptyParts).isEmpty())
                            blockPacking = !input.contains("POINT");
                    }
                    if (input.contains("VARLOCATION")) {
                        const QString location = partTwo(input.text(), p.varLocationKey);
                        if (input.contains("CELLCENTERED"))
                            cellCentred = true;
                        if (hasDigit(location))
                            cellList = numberList(insideBrackets(location), variableCount);
                    }
                    input.next();
                    input.takeTokens();
                }

                if (zoneType == ORDERED) {
                    auto grid = std::make_unique<GridClass>();
                    GridClass &g = *grid;
                    g.name = zoneTitle;
                    g.zoneNumber = zoneCounter++;
                    int coordinates = 0;
                    qint64 vertexCount = 1;
                    for (qint64 &s : sizes) {
                        const bool given = s != -1;
                        s = s < 0 ? -s : s;
                        if (given && s >= 1)
                            ++coordinates;
                        vertexCount *= s;
                        need(vertexCount <= INT_MAX, ERROR_UNEXPECTED_END);
                    }
                    g.I = int(sizes[0]);
                    g.J = int(sizes[1]);
                    g.K = int(sizes[2]);
                    need(vertexCount > 0, ERROR_NO_POINTS);
                    g.CountOfVertices = int(vertexCount);
                    largestCoordinates = std::max(largestCoordinates, coordinates);
                    const int functions = std::max(variableCount - coordinates, 0);
                    // Cell-centred values need BLOCK packing and a zone that says so; they are
                    // the listed variables among the zone's functions.
                    QVector<int> zoneCells;
                    if (cellCentred && blockPacking)
                        for (int v : cellList)
                            if (v > coordinates)
                                zoneCells.append(v);
                    if (!zoneCells.isEmpty())
                        appliedList = zoneCells;
                    const int perVertex = std::max({variableCount, coordinates, 1});
                    need((blockPacking ? qint64(coordinates) * vertexCount
                                             + blockValueCount(g, functions, zoneCells)
                                       : qint64(perVertex) * vertexCount)
                             <= input.valuesThatFit(),
                         ERROR_UNEXPECTED_END);
                    allocateGridFunctions(g, functions, zoneCells);
                    allocateOrThrow(g.vertices, size_t(vertexCount) * 3);
                    double *xyz = g.vertices.data();
                    grids.push_back(std::move(grid));
                    if (!blockPacking) {
                        // Each line holds a vertex's coordinates and then its functions.
                        for (qint64 v = 0; v < vertexCount; ++v) {
                            BlankFields values(input.line);
                            for (int a = 0; a < coordinates; ++a)
                                need(values.nextReal(xyz[3 * v + a]), ERROR_UNEXPECTED_END);
                            for (int f = 0; f < functions; ++f)
                                need(values.nextReal(g.vertFuncs[size_t(f)][size_t(v)]),
                                     ERROR_UNEXPECTED_END);
                            input.next();
                        }
                        input.takeTokens();
                    } else {
                        for (int a = 0; a < coordinates; ++a)
                            for (qint64 v = 0; v < vertexCount; ++v)
                                xyz[3 * v + a] = input.nextReal();
                        readBlockValues(g, input, zoneCells, coordinates + 1, variableCount);
                    }
                } else if (const int cellType = cellTypeOf(zoneType)) {
                    // Finite-element zones are read in POINT packing only.
                    need(!blockPacking, ERROR_PRIMITIVE_TYPE);
                    need(nodeCount >= 0 && elementCount >= 0, ERROR_UNEXPECTED_END);
                    const int idsPerCell = nodesOf(cellType);
                    const int perNode = std::max(variableCount, 3);
                    need(nodeCount * perNode + elementCount * idsPerCell <= input.valuesThatFit(),
                         ERROR_UNEXPECTED_END);
                    auto mesh = std::make_unique<MeshClass>();
                    MeshClass &m = *mesh;
                    m.name = zoneTitle;
                    m.zoneNumber = zoneCounter++;
                    m.CountOfVertices = int(nodeCount);
                    allocateOrThrow(m.vertices, size_t(nodeCount) * 3);
                    if (variableCount >= 3) {
                        m.CountOfFunctions = variableCount - 3;
                        finiteNamesTaken = true;
                    }
                    allocateOrThrow(m.vertFuncFlags, size_t(m.CountOfFunctions));
                    allocateOrThrow(m.vertFuncs, size_t(m.CountOfFunctions));
                    for (auto &f : m.vertFuncs)
                        allocateOrThrow(f, size_t(nodeCount));
                    meshes.push_back(std::move(mesh));
                    double *xyz = m.vertices.data();
                    // A node line holds perNode values: the coordinates, then the functions.
                    for (qint64 v = 0; v < nodeCount; ++v) {
                        BlankFields values(input.line);
                        for (int a = 0; a < 3; ++a)
                            need(values.nextReal(xyz[3 * v + a]), ERROR_UNEXPECTED_END);
                        for (int f = 0; f < m.CountOfFunctions; ++f)
                            need(values.nextReal(m.vertFuncs[size_t(f)][size_t(v)]),
                                 ERROR_UNEXPECTED_END);
                        input.next();
                    }
                    input.takeTokens();
                    allocateOrThrow(m.cellVertices, CELL_TYPE_COUNT);
                    allocateOrThrow(m.cellMaterials, CELL_TYPE_COUNT);
                    m.cellCount[cellType] = int(elementCount);
                    allocateOrThrow(m.cellVertices[cellType], size_t(elementCount) * size_t(idsPerCell));
                    allocateOrThrow(m.cellMaterials[cellType], size_t(elementCount));
                    int *ids = m.cellVertices[cellType].data();
                    for (qint64 c = 0; c < elementCount; ++c) {
                        BlankFields numbers(input.line);
                        for (int k = 0, id = 0; k < idsPerCell; ++k) {
                            need(numbers.nextInt(id), ERROR_UNEXPECTED_END);
                            *ids++ = id == INT_MIN ? -1 : id - 1;
                        }
                        input.next();
                    }
                    input.takeTokens();
                    if (cellType == CELL_HEXAHEDRON)
                        splitCollapsedBricks(m);
                }
                // A zone that moved nothing on would be read again for ever.
                need(input.counter != startCounter, ERROR_UNKNOWN);
            }
            // A file without a zone that gave a block has no points.
            need(zoneCounter > 0, ERROR_NO_POINTS);

            // The coordinate names are taken out once, however many zones used them.
            const int coordinateNames = std::max(finiteNamesTaken ? 3 : 0, largestCoordinates);
            for (int c = 0; c < coordinateNames && !vertexFunctionNames.isEmpty(); ++c)
                vertexFunctionNames.removeFirst();
            QVector<int> cellNames;
            for (int v : appliedList)
                cellNames.append(v - coordinateNames);
            if (blockPacking)
                loadDATData(path, cellNames);
            QVector<int> moved;
            for (int v : cellNames)
                if (v >= 1 && v <= vertexFunctionNames.size() && !moved.contains(v)) {
                    cellFunctionNames.append(vertexFunctionNames[v - 1]);
                    moved.append(v);
                }
            std::sort(moved.begin(), moved.end());
            for (int i = moved.size() - 1; i >= 0; --i)
                vertexFunctionNames.removeAt(moved[i] - 1);
            functionLocation = !vertexFunctionNames.isEmpty() ? 1 : !cellFunctionNames.isEmpty() ? 2 : 0;
        },
        [&] {
            logErrorLine(input.counter);
            rollback.undo();
        });
}

int ModelClass::writeTecplotZones(QTextStream &out)
{
    for (const auto &g : grids) {
        writeZoneTitle(out, g->name);
        out << "I=" << g->I << ", J=" << g->J << ", K=" << g->K << ", DATAPACKING=POINT\n";
        writeNodeLines(out, *g);
    }
    return 0;
}

int ModelClass::saveDAT(const QString &fileName)
{
    return writeTextFile(outputPath(fileName, QStringLiteral(".dat")), [&](QTextStream &out) {
        out.setCodec("UTF-8");
        out << "TITLE = \"" << displayName() << "\"\n";
        out << "VARIABLES = \"x\" \"y\" \"z\"";
        for (const QString &n : vertexFunctionNames)
            out << " \"" << n << '"';
        out << '\n';
        if (!grids.empty())
            return writeTecplotZones(out);
        for (const auto &m : meshes) {
            for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
                if (m->cellCount[t] == 0 || !m->cellVertices || !m->cellVertices[t])
                    continue;
                const TecplotElements &form = tecplotElements(t);
                const qint64 elements = qint64(m->cellCount[t]) * (form.fan ? t - 2 : 1);
                writeZoneTitle(out, m->name);
                out << "NODES=" << m->CountOfVertices << ", ELEMENTS=" << elements
                    << ", DATAPACKING=POINT, ZONETYPE=" << form.zoneType;
                if (form.padded)
                    out << ", FACES = " << m->cellCount[t];
                out << '\n';
                writeNodeLines(out, *m);
                const int n = nodesOf(t);
                const int *ids = m->cellVertices[t].data();
                for (int c = 0; c < m->cellCount[t]; ++c, ids += n) {
                    if (form.fan) {
                        for (int j = 1; j + 1 < n; ++j)
                            out << ids[0] + 1 << ' ' << ids[j] + 1 << ' ' << ids[j + 1] + 1 << " \n";
                        continue;
                    }
                    for (int k = 0; k < form.ids; ++k)
                        out << ids[form.corners ? form.corners[k] : std::min(k, n - 1)] + 1 << ' ';
                    out << '\n';
                }
            }
        }
        return 0;
    });
}
