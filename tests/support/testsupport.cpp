#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QGLWidget>

#include <dlfcn.h>
#include <link.h>

namespace {

// Marks every shared library loaded so far as never to be unloaded. The GL driver leaks a
// little by design; kept loaded, its leaks carry its name and lsan.supp can suppress them.
void pinLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

namespace TestSupport {

QGLWidget *glWidget()
{
    static QGLWidget *widget = nullptr;
    if (!widget) {
        widget = new QGLWidget(QGLFormat(QGL::DoubleBuffer | QGL::DepthBuffer));
        widget->resize(64, 64);
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->show();
        if (widget->isValid()) {
            widget->makeCurrent();
            pinLoadedLibraries();
        }
    }
    return widget;
}

bool makeCurrent()
{
    QGLWidget *w = glWidget();
    if (!w->isValid())
        return false;
    w->makeCurrent();
    return true;
}

QString dataPath(const QString &relative)
{
    return QDir(QStringLiteral(VISTREL_TEST_DATA)).filePath(relative);
}

QString writeFile(const QString &folder, const QString &name, const QByteArray &contents)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contents);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace TestSupport
