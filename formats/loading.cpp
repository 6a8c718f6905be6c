/*
 * Loads a model file by its ending. isSupportedFile accepts any ending in the list; loadFile also
 * resets the transform before calling readFile. readFile empties an earlier model, records the
 * path and file name, and runs the first reader whose ending matches. It then sets
 * functionLocation from the function names the reader left.
 */
#include "model/modelclass.h"
#include "model/transformclass.h"

#include <QFileInfo>

namespace {

// Endings a model file may have, in the order they are tested.
const char *const supportedEndings[] = {".surf", ".hx",  ".off", ".mesh", ".dat", ".tec",
                                        ".vtk",  ".ply", ".obj", ".stl",  ".vrt", ".cel"};

// The reader of each ending, first match wins. Scripts (".hx") are run by the main window
// and read nothing here.
struct Reader {
    const char *ending;
    int (*read)(ModelClass &model, const QString &path, ViewSettings *settings);
};

const Reader readers[] = {
    {".off", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadOFF(p); }},
    {".mesh", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadMESH(p); }},
    {".ply", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadPLY(p); }},
    {".obj", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadOBJ(p); }},
    {".stl", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadSTL(p); }},
    {".vrt", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadStarCD(p); }},
    {".cel", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadStarCD(p); }},
    {".dat", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadDAT(p); }},
    {".tec", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadDAT(p); }},
    {".vtk", [](ModelClass &m, const QString &p, ViewSettings *s) { return m.loadVTK(p, s); }},
    {".surf", [](ModelClass &m, const QString &p, ViewSettings *) { return m.loadSurf(p); }},
};

} // namespace

bool ModelClass::isSupportedFile(const QString &path)
{
    for (const char *ending : supportedEndings)
        if (path.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

int ModelClass::loadFile(const QString &path, ViewSettings *settings)
{
    if (!isSupportedFile(path))
        return ERROR_FILETYPE;
    // Only loadFile resets the transform, so a direct call to readFile keeps the current one.
    if (transform)
        transform->reset();
    return readFile(path, settings);
}

int ModelClass::readFile(const QString &path, ViewSettings *settings)
{
    // Only a model that already holds a file is emptied; a fresh model skips clearData.
    if (!fileName.isEmpty()) {
        fileName.clear();
        clearData();
    }
    fileName = path;
    name = QFileInfo(path).fileName();

    // With no matching reader (a ".hx" path), the result stays NO_ERROR and only the path and name
    // change.
    int result = NO_ERROR;
    for (const Reader &reader : readers)
        if (path.endsWith(QLatin1String(reader.ending), Qt::CaseInsensitive)) {
            result = reader.read(*this, path, settings);
            break;
        }

    // Vertex functions win over cell functions. With neither, functionLocation keeps its earlier
    // value.
    if (!vertexFunctionNames.isEmpty())
        functionLocation = 1;
    else if (!cellFunctionNames.isEmpty())
        functionLocation = 2;
    return result;
}
