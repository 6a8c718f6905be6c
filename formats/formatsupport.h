#pragma once

#include "formats/linereader.h"
#include "formats/writerhelpers.h"
#include "model/allocation.h"
#include "model/celltype.h"
#include "model/errors.h"
#include "model/heaparray.h"
#include "model/meshclass.h"
#include "model/modelclass.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

// Small pieces the format readers and writers share: the input record of a text file, count
// checks against the bytes a file has left, the reader's catch and the roll-back of a failed
// read, growable per-corner-count cell tables, and the writers' open-write-commit and vertex
// walk. Allocation that throws the out-of-memory code is in model/allocation.h.

// Throws `code` as a reader's result when the condition does not hold.
inline void need(bool condition, errors code)
{
    if (!condition)
        throw code;
}

// One text file being read: its lines, the count of lines read for the error log, the
// current line and its tokens.
struct TextInput {
    explicit TextInput(QIODevice *device) : in(device) {}

    LineReader in;
    int counter = 0;
    Field line;
    FieldList tokens;
};

// How many records of at least `minBytes` bytes each (line break included) fit in
// `bytesLeft` bytes; the last line of a file needs no line break.
inline qint64 recordsThatFit(qint64 bytesLeft, qint64 minBytes)
{
    return (bytesLeft + 1) / minBytes;
}

// Throws code 6 when `count` records of at least `minBytes` bytes each cannot fit in
// `bytesLeft` bytes.
inline void requireRoom(qint64 count, qint64 minBytes, qint64 bytesLeft)
{
    if (count > 0 && count > recordsThatFit(bytesLeft, minBytes))
        throw ERROR_UNEXPECTED_END;
}

// A line's bytes without a copy, for searches; valid as long as the line is.
inline QByteArray rawBytes(const Field &f)
{
    return QByteArray::fromRawData(f.p, f.n);
}

// Case-insensitive search for a word of lower-case letters (setting bit 5 turns exactly the
// capital letters into small ones and never makes a letter of anything else). The places
// where the word's last letter stands, in either case, are found with memchr: most lines
// hold none.
inline bool containsNoCase(const Field &line, const char *word)
{
    const int n = int(std::strlen(word));
    if (n == 0 || line.n < n)
        return false;
    const char *const end = line.p + line.n;
    auto matchesBefore = [&](const char *last) {
        const char *start = last - (n - 1);
        for (int k = 0; k < n - 1; ++k)
            if ((start[k] | 0x20) != word[k])
                return false;
        return true;
    };
    const char lastLetter = word[n - 1];
    for (const char c : {lastLetter, char(lastLetter & ~0x20)}) {
        const char *p = line.p + (n - 1);
        while (p < end && (p = static_cast<const char *>(std::memchr(p, c, size_t(end - p))))) {
            if (matchesBefore(p))
                return true;
            ++p;
        }
    }
    return false;
}

// A 1-based vertex number of a file as a 0-based index. The smallest int, which has no
// predecessor, becomes the largest: either is out of range for the model's index check.
inline int indexFromNumber(int number)
{
    return number == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                     : number - 1;
}

// Runs a reader's body: a thrown `errors` code is the result and any other exception gives 1,
// each after `logFailure` wrote the reader's debug line; nothing escapes.
template <class Body, class Log>
int guardedRead(Body body, Log logFailure)
{
    return runGuarded(
        [&] {
            body();
            return int(NO_ERROR);
        },
        logFailure);
}

// The debug line of a failed read whose line is not counted.
inline void logUncountedError()
{
    qDebug() << "Error number: not defined";
}

// What a reader may have changed in a model, put back when the read fails: the blocks
// appended, the function names and where the functions are.
class ModelRollback
{
public:
    explicit ModelRollback(ModelClass &m)
        : model(m), meshCount(m.meshes.size()), gridCount(m.grids.size()),
          vertexNames(m.vertexFunctionNames), cellNames(m.cellFunctionNames),
          location(m.functionLocation)
    {
    }
    void undo()
    {
        model.meshes.resize(meshCount);
        model.grids.resize(gridCount);
        model.vertexFunctionNames = vertexNames;
        model.cellFunctionNames = cellNames;
        model.functionLocation = location;
    }

private:
    ModelClass &model;
    size_t meshCount;
    size_t gridCount;
    QStringList vertexNames;
    QStringList cellNames;
    int location;
};

// Runs a writer's body and returns its result; a thrown `errors` code is the result and any
// other exception gives 1. Writers log nothing.
template <class Body>
int guardedWrite(Body body)
{
    return runGuarded(body, [] {});
}

// Reads a new mesh from the file at `path` with read(lines, counter, mesh) and appends it to
// the model on success; a failure writes "Error number: " and the line count.
template <class Read>
int loadTextMesh(ModelClass &model, const QString &path, Read read)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ERROR_OPEN;
    LineReader in(&file);
    int counter = 0;
    auto mesh = std::make_unique<MeshClass>();
    mesh->zoneNumber = 0;
    const int result = guardedRead([&] { read(in, counter, *mesh); },
                                   [&] { logErrorLine(counter); });
    if (result == NO_ERROR)
        model.meshes.push_back(std::move(mesh));
    return result;
}

// Writes a text file with body(out) through the writers' output and returns the writer's
// result: 2 when the file cannot be opened or written. A body that returns a code has that
// code as the result when it is not 0; the file is committed either way.
template <class Body>
int writeTextFile(const QString &path, Body body)
{
    QSaveFile file(path);
    if (!openOutput(file))
        return ERROR_OPEN;
    return guardedWrite([&] {
        QTextStream out(&file);
        if constexpr (std::is_void_v<decltype(body(out))>) {
            body(out);
            return commitOutput(out, file);
        } else {
            const int result = body(out);
            const int committed = commitOutput(out, file);
            return result ? result : committed;
        }
    });
}

// Collects the cells of a mesh whose cell type is its number of corners (1 to 100), as the
// PLY and OBJ readers store faces: arrays grow by doubling and are cut to size by finish(),
// which drops the arrays of types without cells.
class CornerCellTable
{
public:
    explicit CornerCellTable(MeshClass &m) : mesh(m)
    {
        allocateOrThrow(mesh.cellVertices, CELL_TYPE_COUNT);
    }

    // Makes room for `count` cells of n corners at once, for a reader that knows how many
    // follow; the count must already be bounded by what the rest of the file can hold.
    void reserve(int n, size_t count)
    {
        reserveOrThrow(mesh.cellVertices[n], count * size_t(n));
    }

    // Appends a cell of n corners (1..100) and returns where its indices go.
    int *append(int n)
    {
        HeapArray<int> &cells = mesh.cellVertices[n];
        const size_t end = size_t(mesh.cellCount[n]) * size_t(n);
        if (end + size_t(n) > cells.size())
            reserveOrThrow(cells, std::max(end + size_t(n), size_t(n) * 1024));
        ++mesh.cellCount[n];
        return cells.data() + end;
    }

    void finish()
    {
        for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
            if (mesh.cellCount[t] == 0)
                mesh.cellVertices[t].clear();
            else
                trimOrThrow(mesh.cellVertices[t], size_t(mesh.cellCount[t]) * size_t(nodesOf(t)));
        }
    }

private:
    MeshClass &mesh;
};

// Number of vertices of all blocks of the model.
inline qint64 totalVertexCount(const ModelClass &model)
{
    qint64 count = 0;
    for (const auto &mesh : model.meshes)
        count += mesh->CountOfVertices;
    for (const auto &grid : model.grids)
        count += grid->CountOfVertices;
    return count;
}

// Calls vertex(xyz) for every vertex the writers write: those of every mesh in order, then
// those of every grid (i fastest, then j, then k).
template <class Vertex>
void forEachModelVertex(const ModelClass &model, Vertex vertex)
{
    for (const auto &mesh : model.meshes)
        for (int v = 0; v < mesh->CountOfVertices; ++v)
            vertex(mesh->vertices.data() + 3 * size_t(v));
    for (const auto &grid : model.grids)
        for (int v = 0; v < grid->CountOfVertices; ++v)
            vertex(grid->vertices.data() + 3 * size_t(v));
}
