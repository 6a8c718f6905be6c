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

// Number of cell faces of a grid, inner faces included (the faces forEachGridFace gives).
qint64 gridFaceCount(const GridClass &g);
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

// The cells a grid is written with: hexahedra when it spans three axes, quadrilaterals when
// it is flat (two axes of two or more vertices), segments when it is a line, none for a
// single vertex.
enum class GridCellShape { None = 0, Segments = 2, Quads = 4, Hexahedra = 8 };
GridCellShape gridCellShape(const GridClass &g);
// Number of cells of that shape.
qint64 gridShapeCellCount(const GridClass &g);

// Calls cell(corners, count) with the local vertex numbers of every cell of the grid in its
// shape: the hexahedra of forEachGridHexahedron, the faces of forEachGridFace (the only faces
// a flat grid has) or the segments along a line grid.
template <class Cell>
void forEachGridCell(const GridClass &g, Cell cell)
{
    switch (gridCellShape(g)) {
    case GridCellShape::Hexahedra:
        forEachGridHexahedron(g, [&](const int corners[8]) { cell(corners, 8); });
        break;
    case GridCellShape::Quads:
        forEachGridFace(g, [&](int a, int b, int c, int d) {
            const int corners[4] = {a, b, c, d};
            cell(corners, 4);
        });
        break;
    case GridCellShape::Segments: {
        // The other two sizes are 1: the vertices along the line are `stride` apart.
        const int length = g.I >= 2 ? g.I : g.J >= 2 ? g.J : g.K;
        const int stride = g.I >= 2 ? 1 : g.J >= 2 ? g.I : g.I * g.J;
        for (int s = 0; s + 1 < length; ++s) {
            const int corners[2] = {s * stride, (s + 1) * stride};
            cell(corners, 2);
        }
        break;
    }
    case GridCellShape::None:
        break;
    }
}
