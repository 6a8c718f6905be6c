// Times the "Model Info" statistics of a sheet of 1,000,000 triangles in the real window: the
// counts, the areas of every triangle, the lost vertices and the boundary-edge count. Runs
// under an X display (bench/run.sh starts Xvfb when none is set).

#include "app/mainwindow.h"
#include "app/startup.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initResources();
    QTextStream out(stdout);
    // A sheet of 500 x 1000 squares, two triangles each, opened as a file would be.
    const int rows = 500, cols = 1000, nx = cols + 1, ny = rows + 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.off"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray text = "OFF\n" + QByteArray::number(nx * ny) + " "
                          + QByteArray::number(2 * rows * cols) + " 0\n";
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                text += QByteArray::number(x) + " " + QByteArray::number(y) + " "
                        + QByteArray::number((x * y) % 7 * 0.1) + "\n";
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                const QByteArray a = QByteArray::number(x + nx * y), b = QByteArray::number(x + 1 + nx * y),
                                 d = QByteArray::number(x + nx * (y + 1)),
                                 e = QByteArray::number(x + 1 + nx * (y + 1));
                text += "3 " + a + " " + b + " " + e + "\n3 " + a + " " + e + " " + d + "\n";
            }
        file.write(text);
    }
    Vistrel win;
    win.show();
    if (win.openFileByPath(path) != 1) {
        out << "the sheet did not open\n";
        return 1;
    }
    GLWidget *view = win.ui.glWidget;

    for (int run = 0; run < 3; ++run) {
        QString title;
        QElapsedTimer timer;
        timer.start();
        const QString text = view->getModelInfo(title);
        const double ms = timer.nsecsElapsed() / 1e6;
        out << QStringLiteral("statistics of 1,000,000 triangles, run %1: %2 ms\n")
                   .arg(run + 1).arg(ms, 0, 'f', 1);
        if (run == 0)
            out << text << "\n";
        out.flush();
    }
    return 0;
}
