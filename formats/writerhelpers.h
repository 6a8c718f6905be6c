#pragma once

#include "formats/linereader.h"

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
