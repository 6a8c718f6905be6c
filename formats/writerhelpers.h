#pragma once

#include "formats/linereader.h"
#include "model/gridclass.h"

#include <QString>

class GridClass;
class ModelClass;
class QSaveFile;
class QTextStream;

// The path a writer writes to: the extension of the file name (from its last dot on) replaced
// by `extension` (with its dot, e.g. ".off"), or `extension` appended when the name has none.
QString outputPath(const QString &path, const QString &extension);

// A single-precision value in exponent form with eight digits after the point.
QString floatText(float value);
// A real in a text stream's default form: six significant digits, as %g would write it.
QString realText(double value);

// Number of lines ModelClass::writeFaces writes for the model.
qint64 writtenFaceCount(const ModelClass &model);

// One line per cell of the grid (MESH and VTK forms), vertices numbered from offset + 1.
void writeGridHexahedra(QTextStream &out, GridClass *grid, int offset, bool meshForm);
// One line per cell face of the grid, inner faces included, vertices numbered from offset + 1.
void writeGridQuads(QTextStream &out, GridClass *grid, int offset, bool meshForm);

// Opens a writer's output write-only in text mode, replacing the file only when it is
// committed.
bool openOutput(QSaveFile &file);
// Flushes the stream and commits the file; ERROR_OPEN when anything failed on the way.
int commitOutput(QTextStream &out, QSaveFile &file);

// Calls face(a, b, c, d) with the local vertex numbers of every cell face of the grid: faces
// of constant k, then of constant j, then of constant i, each family with i outermost and k
// innermost.
template <class Face>
void forEachGridFace(const GridClass &g, Face face)
{
    const int I = g.I, J = g.J, K = g.K;
    for (int i = 0; i < I - 1; ++i)
        for (int j = 0; j < J - 1; ++j)
            for (int k = 0; k < K; ++k)
                face(g.vertexIndex(i, j, k), g.vertexIndex(i + 1, j, k),
                     g.vertexIndex(i + 1, j + 1, k), g.vertexIndex(i, j + 1, k));
    for (int i = 0; i < I - 1; ++i)
        for (int j = 0; j < J; ++j)
            for (int k = 0; k < K - 1; ++k)
                face(g.vertexIndex(i, j, k), g.vertexIndex(i + 1, j, k),
                     g.vertexIndex(i + 1, j, k + 1), g.vertexIndex(i, j, k + 1));
    for (int i = 0; i < I; ++i)
        for (int j = 0; j < J - 1; ++j)
            for (int k = 0; k < K - 1; ++k)
                face(g.vertexIndex(i, j, k), g.vertexIndex(i, j, k + 1),
                     g.vertexIndex(i, j + 1, k + 1), g.vertexIndex(i, j + 1, k));
}

// Calls cell(corners) with the eight local vertex numbers of every cell of the grid, i
// outermost and k innermost, in the corner order (i,j,k+1) (i+1,j,k+1) (i+1,j,k) (i,j,k)
// (i,j+1,k+1) (i+1,j+1,k+1) (i+1,j+1,k) (i,j+1,k).
template <class Cell>
void forEachGridHexahedron(const GridClass &g, Cell cell)
{
    for (int i = 0; i < g.I - 1; ++i)
        for (int j = 0; j < g.J - 1; ++j)
            for (int k = 0; k < g.K - 1; ++k) {
                const int corners[8] = {
                    g.vertexIndex(i, j, k + 1),     g.vertexIndex(i + 1, j, k + 1),
                    g.vertexIndex(i + 1, j, k),     g.vertexIndex(i, j, k),
                    g.vertexIndex(i, j + 1, k + 1), g.vertexIndex(i + 1, j + 1, k + 1),
                    g.vertexIndex(i + 1, j + 1, k), g.vertexIndex(i, j + 1, k)};
                cell(corners);
            }
}
