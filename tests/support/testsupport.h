#pragma once

#include <QString>

class QGLWidget;

namespace TestSupport {

// A hidden OpenGL widget whose context is made current, for tests whose code compiles or
// deletes display lists. Created on first use and kept for the whole test run.
QGLWidget *glWidget();

// Makes the shared test context current; false when no OpenGL is available.
bool makeCurrent();

// Path of a file under tests/data.
QString dataPath(const QString &relative);

// Writes text (or bytes) to a new file in the given folder and returns its path.
QString writeFile(const QString &folder, const QString &name, const QByteArray &contents);

// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace TestSupport
