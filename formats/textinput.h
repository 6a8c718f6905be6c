#pragma once

#include "formats/linereader.h"
#include "model/errors.h"
#include "model/modelclass.h"

#include <QStringList>
#include <QVector>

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
    QVector<Field> tokens;
};

// What a reader may have added to a model, put back when the read fails: the blocks appended
// and the function names.
class ModelRollback
{
public:
    explicit ModelRollback(ModelClass &m)
        : model(m), meshCount(m.meshes.size()), gridCount(m.grids.size()),
          vertexNames(m.vertexFunctionNames), cellNames(m.cellFunctionNames)
    {
    }
    // Logs the failure with the line count, restores the model and gives the code back.
    int fail(int code, int counter)
    {
        logErrorLine(counter);
        model.meshes.resize(meshCount);
        model.grids.resize(gridCount);
        model.vertexFunctionNames = vertexNames;
        model.cellFunctionNames = cellNames;
        return code;
    }

private:
    ModelClass &model;
    size_t meshCount;
    size_t gridCount;
    QStringList vertexNames;
    QStringList cellNames;
};
