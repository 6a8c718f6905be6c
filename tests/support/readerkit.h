#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QVector>

#include <functional>

class GridClass;
class MeshClass;
class ModelClass;

// Shared checks for the model-file readers and writers. A format's test adds rows to its own
// data tables with the helpers below and runs them with runMalformed / runRoundTrip.
namespace ReaderKit {

// Writes `contents` to a new file "model" + extension in a temporary folder that lives as long
// as the test, and loads it with ModelClass::loadFile.
int loadText(ModelClass &model, const QString &extension, const QByteArray &contents);
// Path of a new file in the test's temporary folder.
QString tempPath(const QString &name);

// The first difference between the blocks of two models, or an empty text when they hold the
// same blocks: counts, coordinates (to single precision), cells, materials, functions,
// extra vertex values and the model's function names.
QString compareBlocks(const ModelClass &a, const ModelClass &b);

// Collects what is written to the debug output while it lives.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    QStringList lines() const;
    bool contains(const QString &line) const;
};

// Malformed input. Columns: contents (QByteArray), code (int, the result of loadFile),
// errorLine (int, the line count the reader logs as "Error number: N"; -1 to skip) and
// prepare (int, the result of prepareData after a load that gave 0; -1 to skip).
void addMalformedColumns();
void addMalformedRow(const char *name, const QByteArray &contents, int code, int errorLine = -1,
                     int prepare = -1);
// A row per line of `valid` (named after `name`): the file cut after 0, 1, ... lines (all but the whole file).
// The empty file gives `emptyCode`, every other cut `cutCode`.
void addTruncatedRows(const char *name, const QByteArray &valid, int emptyCode, int cutCode);
// An empty file and a file of binary bytes under the format's text extension.
void addHostileRows(int emptyCode, int binaryCode);
// Loads the current row and checks its code, its log line, and that a failed load added
// no blocks or function names to the model.
void runMalformed(const QString &extension);

// Round trips. Column: contents. Reads the row's file, saves it with `save` under
// "out" + extension, reads that file, compares the blocks, and checks that saving the second
// model gives the same bytes again.
using Saver = std::function<int(ModelClass &model, const QString &path)>;
void addRoundTripColumns();
void runRoundTrip(const QString &extension, const Saver &save);

// Blocks built in memory for the writers' tests. Vertex v of a new block lies at (v, 2v, 3v);
// a grid's vertices are numbered i fastest.
MeshClass *addMesh(ModelClass &model, int vertexCount);
// Sets the cells of one type (nodesOf(type) indices per cell) and, when given, their
// materials (which makes the mesh's material table present).
void setCells(MeshClass &mesh, int type, const QVector<int> &indices,
              const QVector<int> &materials = {});
GridClass *addGrid(ModelClass &model, int I, int J, int K);

} // namespace ReaderKit
