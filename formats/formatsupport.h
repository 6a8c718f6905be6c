#pragma once

#include "formats/linereader.h"
#include "model/celltype.h"
#include "model/errors.h"
#include "model/heaparray.h"
#include "model/meshclass.h"
#include "model/modelclass.h"
#include "formats/writerhelpers.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

// Small pieces the format readers and writers share: count checks against the bytes a file
// has left, allocation that throws the reader's out-of-memory code, the reader's catch,
// growable per-corner-count cell tables, and the vertex walk of the writers.

// Throws code 6 when `count` records of at least `minBytes` bytes each (line break included)
// cannot fit in `bytesLeft` bytes; the last line of a file needs no line break.
inline void requireRoom(qint64 count, qint64 minBytes, qint64 bytesLeft)
{
    if (count > 0 && count > (bytesLeft + 1) / minBytes)
        throw ERROR_UNEXPECTED_END;
}

// A line's bytes without a copy, for searches; valid as long as the line is.
inline QByteArray rawBytes(const Field &f)
{
    return QByteArray::fromRawData(f.p, f.n);
}

// Case-insensitive search for a word of lower-case letters (setting bit 5 turns exactly the
// capital letters into small ones and never makes a letter of anything else).
inline bool containsNoCase(const Field &line, const char *word)
{
    const int n = int(std::strlen(word));
    for (int i = 0; i + n <= line.n; ++i) {
        if ((line.p[i] | 0x20) != word[0])
            continue;
        int k = 1;
        while (k < n && (line.p[i + k] | 0x20) == word[k])
            ++k;
        if (k == n)
            return true;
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

template <class T>
void allocateOrThrow(HeapArray<T> &array, size_t count)
{
    if (!array.allocate(count))
        throw ERROR_NO_MEMORY;
}

// Grows `array` to hold at least `count` elements, doubling its capacity.
template <class T>
void reserveOrThrow(HeapArray<T> &array, size_t count)
{
    if (!array.reserveFor(count))
        throw ERROR_NO_MEMORY;
}

template <class T>
void trimOrThrow(HeapArray<T> &array, size_t count)
{
    if (array.size() != count && !array.resize(count))
        throw ERROR_NO_MEMORY;
}

// Runs a reader's body: a thrown `errors` code is the result and any other exception gives 1,
// each after `logFailure` wrote the reader's debug line; nothing escapes.
template <class Body, class Log>
int guardedRead(Body body, Log logFailure)
{
    try {
        body();
        return NO_ERROR;
    } catch (errors code) {
        logFailure();
        return code;
    } catch (...) {
        logFailure();
        return ERROR_UNKNOWN;
    }
}

// Runs a writer's body and returns its result; a thrown `errors` code is the result and any
// other exception gives 1. Writers log nothing.
template <class Body>
int guardedWrite(Body body)
{
    try {
        return body();
    } catch (errors code) {
        return code;
    } catch (...) {
        return ERROR_UNKNOWN;
    }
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
// result: 2 when the file cannot be opened or written.
template <class Body>
int writeTextFile(const QString &path, Body body)
{
    QSaveFile file(path);
    if (!openOutput(file))
        return ERROR_OPEN;
    return guardedWrite([&] {
        QTextStream out(&file);
        body(out);
        return commitOutput(out, file);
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
