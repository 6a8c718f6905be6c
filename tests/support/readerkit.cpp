/*
 * Supports reader tests. It writes text into a shared temporary directory and loads it through
 * ModelClass::loadFile. It adds data rows for malformed, truncated and random input, and runs
 * them, checking the return code, logged error lines and that a failed load leaves the model
 * empty. A round trip loads, saves, reloads and saves again, comparing the blocks field by field
 * and the two saved files byte for byte. Each comparison returns the first difference as text, or
 * an empty string when none is found.
 */
#include "tests/support/readerkit.h"

#include "model/celltype.h"
#include "model/modelclass.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace ReaderKit {

namespace {

// A function-local static, created on first use and shared by every call for the rest of the
// process; files of the same name overwrite each other.
QTemporaryDir &tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Values are compared after rounding to float, so differences beyond float precision count as
// equal; two NaNs also count as equal.
bool sameFloat(double a, double b)
{
    const float fa = float(a), fb = float(b);
    return fa == fb || (std::isnan(fa) && std::isnan(fb));
}

// Two absent arrays are equal; a present one against an absent one is a difference. Only the first
// count elements are compared, and the message names the first differing index with both values.
template <class T>
QString compareArrays(const QString &what, const HeapArray<T> &a, const HeapArray<T> &b,
                      size_t count)
{
    if (bool(a) != bool(b))
        return what + (a ? QStringLiteral(": present, then absent") : QStringLiteral(": absent, then present"));
    if (!a)
        return QString();
    if (a.size() < count || b.size() < count)
        return what + QStringLiteral(": shorter than its count");
    for (size_t i = 0; i < count; ++i) {
        const bool same = std::is_floating_point<T>::value ? sameFloat(double(a[i]), double(b[i]))
                                                           : a[i] == b[i];
        if (!same)
            return what + QStringLiteral("[%1]: %2, then %3").arg(i).arg(double(a[i])).arg(double(b[i]));
    }
    return QString();
}

// Entries whose count is zero are skipped before the length check, so a table may lack entries for
// empty cell types without counting as different.
template <class T>
QString compareTables(const QString &what, const HeapTable<T> &a, const HeapTable<T> &b,
                      const std::function<size_t(size_t)> &countOf, size_t entries)
{
    if (bool(a) != bool(b))
        return what + (a ? QStringLiteral(": present, then absent") : QStringLiteral(": absent, then present"));
    if (!a)
        return QString();
    for (size_t t = 0; t < entries; ++t) {
        const size_t count = countOf(t);
        if (count == 0)
            continue;
        if (t >= a.size() || t >= b.size())
            return what + QStringLiteral(": too few entries");
        const QString d = compareArrays(what + QStringLiteral("[%1]").arg(t), a[t], b[t], count);
        if (!d.isEmpty())
            return d;
    }
    return QString();
}

// Counts are checked before the arrays they size, so a's counts can give the lengths to compare. A
// negative extra count is treated as zero values per vertex.
QString compareBasic(const QString &block, const BasicClass &a, const BasicClass &b)
{
    if (a.CountOfVertices != b.CountOfVertices)
        return block + QStringLiteral(" vertex count: %1, then %2").arg(a.CountOfVertices).arg(b.CountOfVertices);
    QString d = compareArrays(block + QStringLiteral(" vertices"), a.vertices, b.vertices,
                              3 * size_t(a.CountOfVertices));
    if (!d.isEmpty())
        return d;
    if (a.CountOfFunctions != b.CountOfFunctions)
        return block + QStringLiteral(" vertex functions: %1, then %2").arg(a.CountOfFunctions).arg(b.CountOfFunctions);
    d = compareTables(block + QStringLiteral(" vertFuncs"), a.vertFuncs, b.vertFuncs,
                      [&](size_t) { return size_t(a.CountOfVertices); }, size_t(a.CountOfFunctions));
    if (!d.isEmpty())
        return d;
    if (a.vertexExtraCount != b.vertexExtraCount)
        return block + QStringLiteral(" extra values per vertex: %1, then %2").arg(a.vertexExtraCount).arg(b.vertexExtraCount);
    d = compareArrays(block + QStringLiteral(" vertexExtras"), a.vertexExtras, b.vertexExtras,
                      size_t(a.CountOfVertices) * size_t(std::max(a.vertexExtraCount, 0)));
    if (!d.isEmpty())
        return d;
    if (a.countOfCF != b.countOfCF)
        return block + QStringLiteral(" cell functions: %1, then %2").arg(a.countOfCF).arg(b.countOfCF);
    return QString();
}

// Per cell type, the vertex indices span count times nodesOf(type), the materials one value per
// cell and the cell functions count times countOfCF values.
QString compareMeshes(const QString &block, const MeshClass &a, const MeshClass &b)
{
    QString d = compareBasic(block, a, b);
    if (!d.isEmpty())
        return d;
    for (int t = 0; t < CELL_TYPE_COUNT; ++t)
        if (a.cellCount[t] != b.cellCount[t])
            return block + QStringLiteral(" cells of type %1: %2, then %3").arg(t).arg(a.cellCount[t]).arg(b.cellCount[t]);
    d = compareTables(block + QStringLiteral(" cellVertices"), a.cellVertices, b.cellVertices,
                      [&](size_t t) { return size_t(a.cellCount[t]) * size_t(nodesOf(int(t))); },
                      CELL_TYPE_COUNT);
    if (!d.isEmpty())
        return d;
    d = compareTables(block + QStringLiteral(" cellMaterials"), a.cellMaterials, b.cellMaterials,
                      [&](size_t t) { return size_t(a.cellCount[t]); }, CELL_TYPE_COUNT);
    if (!d.isEmpty())
        return d;
    return compareTables(block + QStringLiteral(" cellFuncs"), a.cellFuncs, b.cellFuncs,
                         [&](size_t t) { return size_t(a.cellCount[t]) * size_t(a.countOfCF); },
                         CELL_TYPE_COUNT);
}

// Unlike meshes, the grid's cell function table is indexed by function, each entry holding
// cellCountTotal values.
QString compareGrids(const QString &block, const GridClass &a, const GridClass &b)
{
    QString d = compareBasic(block, a, b);
    if (!d.isEmpty())
        return d;
    if (a.I != b.I || a.J != b.J || a.K != b.K)
        return block + QStringLiteral(" sizes: %1x%2x%3, then %4x%5x%6")
                           .arg(a.I).arg(a.J).arg(a.K).arg(b.I).arg(b.J).arg(b.K);
    const size_t cells = size_t(std::max(a.cellCountTotal(), 0));
    return compareTables(block + QStringLiteral(" cellFuncs"), a.cellFuncs, b.cellFuncs,
                         [&](size_t) { return cells; }, size_t(std::max(a.countOfCF, 0)));
}

// Null while no MessageLog exists, so the handler then only forwards messages.
QStringList *capturedLines = nullptr;
QtMessageHandler previousHandler = nullptr;

// Records the text, then passes the message on, so output still reaches the handler that was
// installed before.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (capturedLines)
        capturedLines->append(text);
    if (previousHandler)
        previousHandler(type, context, text);
}

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString tempPath(const QString &name)
{
    return tempDir().filePath(name);
}

// Every call writes to the same file name plus the given extension, replacing the previous
// contents.
int loadText(ModelClass &model, const QString &extension, const QByteArray &contents)
{
    const QString path =
        TestSupport::writeFile(tempDir().path(), QStringLiteral("model") + extension, contents);
    return model.loadFile(path, nullptr);
}

// Checks block counts and function names first, then compares meshes and grids pairwise by index,
// stopping at the first difference.
QString compareBlocks(const ModelClass &a, const ModelClass &b)
{
    if (a.meshes.size() != b.meshes.size() || a.grids.size() != b.grids.size())
        return QStringLiteral("blocks: %1 meshes and %2 grids, then %3 and %4")
            .arg(a.meshes.size()).arg(a.grids.size()).arg(b.meshes.size()).arg(b.grids.size());
    if (a.vertexFunctionNames != b.vertexFunctionNames)
        return QStringLiteral("vertex functions: ") + a.vertexFunctionNames.join(',')
             + QStringLiteral(", then ") + b.vertexFunctionNames.join(',');
    if (a.cellFunctionNames != b.cellFunctionNames)
        return QStringLiteral("cell functions: ") + a.cellFunctionNames.join(',')
             + QStringLiteral(", then ") + b.cellFunctionNames.join(',');
    for (size_t i = 0; i < a.meshes.size(); ++i) {
        const QString d = compareMeshes(QStringLiteral("mesh %1").arg(i), *a.meshes[i], *b.meshes[i]);
        if (!d.isEmpty())
            return d;
    }
    for (size_t i = 0; i < a.grids.size(); ++i) {
        const QString d = compareGrids(QStringLiteral("grid %1").arg(i), *a.grids[i], *b.grids[i]);
        if (!d.isEmpty())
            return d;
    }
    return QString();
}

// One static list serves every instance and is cleared on construction, so lines from an earlier
// log are dropped.
MessageLog::MessageLog()
{
    static QStringList lines;
    lines.clear();
    capturedLines = &lines;
    previousHandler = qInstallMessageHandler(captureMessage);
}

// Restores the handler found at construction; lines() is empty from then on.
MessageLog::~MessageLog()
{
    qInstallMessageHandler(previousHandler);
    capturedLines = nullptr;
}

QStringList MessageLog::lines() const
{
    return capturedLines ? *capturedLines : QStringList();
}

bool MessageLog::contains(const QString &line) const
{
    return lines().contains(line);
}

// A value of -1 in errorLine or prepare makes runMalformed skip that check.
void addMalformedColumns()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("errorLine");
    QTest::addColumn<int>("prepare");
}

void addMalformedRow(const char *name, const QByteArray &contents, int code, int errorLine,
                     int prepare)
{
    QTest::newRow(name) << contents << code << errorLine << prepare;
}

// Adds one row for every prefix that ends just after a newline, starting with the empty prefix.
// For "a\nb\n" the rows are "" and "a\n". The whole text never becomes a row, because the loop
// stops once the newline found is the last byte or none is left.
void addTruncatedRows(const char *name, const QByteArray &valid, int emptyCode, int cutCode)
{
    int end = 0;
    for (int lines = 0;; ++lines) {
        const QByteArray cut = valid.left(end);
        const QByteArray row = QByteArray(name) + " cut after line " + QByteArray::number(lines);
        QTest::newRow(row.constData()) << cut << (lines == 0 ? emptyCode : cutCode) << -1 << -1;
        end = valid.indexOf('\n', end);
        if (end < 0 || end + 1 >= valid.size())
            break;
        ++end;
    }
}

// The binary row is 4096 bytes, each the top byte of a linear congruential sequence seeded with
// 12345, so every run sees the same bytes.
void addHostileRows(int emptyCode, int binaryCode)
{
    QTest::newRow("empty file") << QByteArray() << emptyCode << -1 << -1;
    QByteArray binary(4096, '\0');
    quint32 x = 12345;
    for (char &c : binary) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    QTest::newRow("binary bytes") << binary << binaryCode << -1 << -1;
}

// The MessageLog lives across loadText, so errors logged during the load can be matched against
// "Error number: N". A failed load must leave no blocks and no function names; a successful one
// may also be checked against the code from prepareData.
void runMalformed(const QString &extension)
{
    QFETCH(QByteArray, contents);
    QFETCH(int, code);
    QFETCH(int, errorLine);
    QFETCH(int, prepare);
    ModelClass model;
    MessageLog log;
    const int result = loadText(model, extension, contents);
    QCOMPARE(result, code);
    if (errorLine >= 0)
        QVERIFY2(log.contains(QStringLiteral("Error number: %1").arg(errorLine)),
                 qPrintable(log.lines().join('\n')));
    if (result != 0) {
        QVERIFY(model.meshes.empty());
        QVERIFY(model.grids.empty());
        QVERIFY(model.vertexFunctionNames.isEmpty());
        QVERIFY(model.cellFunctionNames.isEmpty());
    } else if (prepare >= 0) {
        QCOMPARE(model.prepareData(), prepare);
    }
}

void addRoundTripColumns()
{
    QTest::addColumn<QByteArray>("contents");
}

// Saving the reloaded model must give exactly the bytes of the first save, so the written form
// must survive its own round trip. The same output path serves both saves.
void runRoundTrip(const QString &extension, const Saver &save)
{
    QFETCH(QByteArray, contents);
    ModelClass first;
    QCOMPARE(loadText(first, extension, contents), 0);
    const QString out = tempPath(QStringLiteral("out") + extension);
    QCOMPARE(save(first, out), 0);
    const QByteArray written = readAll(out);
    ModelClass second;
    QCOMPARE(second.loadFile(out, nullptr), 0);
    const QString difference = compareBlocks(first, second);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(save(second, out), 0);
    QCOMPARE(readAll(out), written);
}

namespace {

// Vertex v gets (v, 2v, 3v), so for example vertex 2 lies at (2, 4, 6).
void fillVertices(BasicClass &block, int count)
{
    block.CountOfVertices = count;
    QVERIFY(block.vertices.allocate(3 * size_t(count)));
    for (int v = 0; v < count; ++v)
        for (int c = 0; c < 3; ++c)
            block.vertices[3 * size_t(v) + size_t(c)] = double(v) * (c + 1);
}

} // namespace

// The cell vertex table gets one entry for each cell type, all left empty for setCells to fill.
// The model owns the returned mesh.
MeshClass *addMesh(ModelClass &model, int vertexCount)
{
    auto mesh = std::make_unique<MeshClass>();
    fillVertices(*mesh, vertexCount);
    mesh->cellVertices.allocate(CELL_TYPE_COUNT);
    model.meshes.push_back(std::move(mesh));
    return model.meshes.back().get();
}

// Needs the cell vertex table that addMesh allocates. The cell count is the index count divided by
// nodesOf(type), and an empty materials list leaves the materials untouched.
void setCells(MeshClass &mesh, int type, const QVector<int> &indices, const QVector<int> &materials)
{
    const int nodes = nodesOf(type);
    mesh.cellCount[type] = indices.size() / nodes;
    mesh.cellVertices[type].assign(indices.constData(), size_t(indices.size()));
    if (materials.isEmpty())
        return;
    if (!mesh.cellMaterials)
        mesh.cellMaterials.allocate(CELL_TYPE_COUNT);
    mesh.cellMaterials[type].assign(materials.constData(), size_t(materials.size()));
}

// Only vertices are filled, I * J * K of them; the grid has no functions.
GridClass *addGrid(ModelClass &model, int I, int J, int K)
{
    auto grid = std::make_unique<GridClass>();
    grid->I = I;
    grid->J = J;
    grid->K = K;
    fillVertices(*grid, I * J * K);
    model.grids.push_back(std::move(grid));
    return model.grids.back().get();
}

} // namespace ReaderKit
