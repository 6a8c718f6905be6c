#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QGLWidget>

namespace TestSupport {

QGLWidget *glWidget()
{
    static QGLWidget *widget = nullptr;
    if (!widget) {
        widget = new QGLWidget(QGLFormat(QGL::DoubleBuffer | QGL::DepthBuffer));
        widget->resize(64, 64);
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->show();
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

} // namespace TestSupport
