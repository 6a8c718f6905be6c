#pragma once

#include "app/mainwindow.h"
#include "app/startup.h"
#include "view/glwidget.h"
#include "tests/support/testsupport.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QAbstractButton>
#include <QBitArray>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

// Registers the resources and loads the GL driver for good, so that its own leaks are
// suppressed by name.
inline void initGuiTest()
{
    initResources();
    TestSupport::makeCurrent();
}

// A fresh main window, shown so that the view has its OpenGL context.
inline std::unique_ptr<Vistrel> showWindow()
{
    auto win = std::make_unique<Vistrel>();
    win->show();
    if (!QTest::qWaitForWindowExposed(win.get()))
        return nullptr;
    win->ui.glWidget->makeCurrent();
    return win;
}

// A shown window with its settings loaded and, unless `name` is empty, `contents` written to
// folder/name and opened; null when a step fails.
inline std::unique_ptr<Vistrel> showWindowWithFile(const QString &folder, const QString &name,
                                                   const QByteArray &contents)
{
    auto win = showWindow();
    if (!win || win->loadSettings(false) != 0)
        return nullptr;
    if (!name.isEmpty()
        && win->openFileByPath(TestSupport::writeFile(folder, name, contents)) != 1)
        return nullptr;
    return win;
}

// Paints a frame into the back buffer and reads the pixel at (x, y) from the top left.
inline QColor paintedPixel(GLWidget *view, int x, int y)
{
    view->makeCurrent();
    view->paintGL();
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(x, view->height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return QColor(rgba[0], rgba[1], rgba[2]);
}

// Paints a frame into the back buffer and reads it whole, top row first.
inline QImage paintedFrame(GLWidget *view)
{
    view->makeCurrent();
    view->paintGL();
    QImage image(view->width(), view->height(), QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, view->width(), view->height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image.mirrored();
}

// The pixels of a frame that models cover, those not of the view's background colour, one
// bit per pixel row by row.
inline QBitArray coveredPixels(GLWidget *view, const QImage &frame)
{
    const QColor background = QColor::fromRgbF(view->clearColor[0], view->clearColor[1],
                                               view->clearColor[2]);
    QBitArray covered(frame.width() * frame.height());
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            covered.setBit(y * frame.width() + x,
                           qAbs(c.red() - background.red()) > 2
                               || qAbs(c.green() - background.green()) > 2
                               || qAbs(c.blue() - background.blue()) > 2);
        }
    }
    return covered;
}

// A 3 x 3 x 3 grid with a point function, as legacy VTK.
inline QByteArray gridWithFunctionFile()
{
    QByteArray file = "# vtk DataFile Version 3.0\ngrid\nASCII\nDATASET STRUCTURED_POINTS\n"
                      "DIMENSIONS 3 3 3\nORIGIN 0 0 0\nSPACING 1 1 1\n"
                      "POINT_DATA 27\nSCALARS f float\nLOOKUP_TABLE default\n";
    for (int i = 0; i < 27; ++i)
        file += QByteArray::number(i % 5) + (i % 9 == 8 ? "\n" : " ");
    return file;
}

// Two zones of one triangle each, as Tecplot: a model of two meshes.
inline QByteArray twoZonesFile()
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"P\"\n";
    for (int z = 0; z < 2; ++z)
        file += "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n0 0 " + QByteArray::number(z)
                + " 1\n1 0 0 2\n0 1 0 3\n1 2 3\n";
    return file;
}

// Tetrahedra, a hexahedron, triangles and a quadrilateral of four materials, as MESH.
inline QByteArray mixedCellsMesh()
{
    return "Vertices\n10\n0 0 0 1\n1 0 0 1\n1 1 0 1\n0 1 0 1\n0 0 1 1\n1 0 1 1\n1 1 1 1\n0 1 1 1\n"
           "2 0 0 2\n2 1 0 2\nTriangles\n2\n2 9 10 3\n2 10 3 3\nQuadrilaterals\n1\n1 2 6 5 4\n"
           "Tetrahedra\n2\n2 9 3 6 2\n1 2 4 5 1\nHexahedra\n1\n1 2 3 4 5 6 7 8 3\nEnd\n";
}

// Two 4 x 3 x 3 ordered grids side by side over 0..7 x 0..2 x 0..2 with the functions P = x
// and T = y + z, as Tecplot.
inline QByteArray twoGridsWithFunctions()
{
    QByteArray file = "TITLE = \"test grid\"\nVARIABLES = \"X\", \"Y\", \"Z\", \"P\", \"T\"\n";
    for (int g = 0; g < 2; ++g) {
        file += "ZONE I=4, J=3, K=3, DATAPACKING=POINT\n";
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 4 * g; i < 4 * g + 4; ++i)
                    file += QByteArray::number(i) + " " + QByteArray::number(j) + " " + QByteArray::number(k)
                            + " " + QByteArray::number(i) + " " + QByteArray::number(j + k) + "\n";
    }
    return file;
}

// Where a point of the model was drawn in the last painted frame, from the widget's top left
// (the model keeps the matrices it was drawn with).
inline QPoint drawnAt(const ModelClass *m, double x, double y, double z)
{
    double wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, m->modelview, m->projection, m->viewport, &wx, &wy, &wz);
    return QPoint(int(std::lround(wx)), m->viewport[3] - 1 - int(std::lround(wy)));
}

// The widget pixel (from the top left) where a point of the model is drawn, by the matrices
// the model captured in the last paint.
inline QPoint screenPoint(GLWidget *view, const ModelClass *m, double x, double y, double z)
{
    paintedPixel(view, 0, 0);
    double wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, m->modelview, m->projection, m->viewport, &wx, &wy, &wz);
    return QPoint(int(wx), view->height() - 1 - int(wy));
}

// Appends a block-less model under the scene, named and with the given radius, and makes it
// current.
inline ModelClass *addModel(GLWidget *view, const QString &name, float radius = 1)
{
    auto *m = new ModelClass;
    m->name = name;
    m->fileName = QStringLiteral("/data/") + name + QStringLiteral(".off");
    m->radius = radius;
    view->modelList.append(m);
    view->modelList.setCurrent(view->modelList.count() - 1);
    return m;
}

// Shows a model with blocks as opening a file does: prepared, scaled to the view, appended
// under the scene with its display lists, made current and drawn.
inline ModelClass *showModel(GLWidget *view, ModelClass *m)
{
    if (m->name.isEmpty())
        m->name = QStringLiteral("model");
    view->makeCurrent();
    m->setListBase(view->displayListCounter);
    m->prepareData();
    const float radius = m->getFullRadius();
    m->transform->scale(radius > 0 ? 3 / radius : 1);
    m->rebuildColors = true;
    view->addModel(m, true);
    view->resizeGL(view->width(), view->height());
    view->updateGL();
    return m;
}

// A fresh window showing one model with blocks (see showModel).
struct ModelWindow {
    std::unique_ptr<Vistrel> win;
    GLWidget *view = nullptr;
    ModelClass *model = nullptr;
};

inline ModelWindow showModelWindow(ModelClass *m)
{
    ModelWindow s;
    s.win = showWindow();
    if (!s.win) {
        delete m;
        return s;
    }
    s.view = s.win->ui.glWidget;
    s.model = showModel(s.view, m);
    return s;
}

// A model of the given meshes.
inline ModelClass *modelOf(std::initializer_list<MeshClass *> meshes)
{
    auto *m = new ModelClass;
    for (MeshClass *mesh : meshes)
        m->meshes.emplace_back(mesh);
    return m;
}

// Where a model point shows in the view (widget coordinates, y downwards), by the matrices
// of the model's last drawing.
inline QPoint screenPoint(const ModelClass *m, double x, double y, double z)
{
    double wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, m->modelview, m->projection, m->viewport, &wx, &wy, &wz);
    return QPoint(qRound(wx), m->viewport[3] - qRound(wy));
}

// Mouse events sent straight to a widget: one event, a press followed by one move with the
// buttons held, and a wheel turn.
inline void sendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                  Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void mouseDrag(QWidget *w, QPoint from, QPoint to, Qt::MouseButtons buttons)
{
    const Qt::MouseButton first = (buttons & Qt::LeftButton)    ? Qt::LeftButton
                                  : (buttons & Qt::RightButton) ? Qt::RightButton
                                                                : Qt::MiddleButton;
    sendMouse(w, QEvent::MouseButtonPress, from, first, buttons);
    sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, buttons);
}

inline void wheelTurn(QWidget *w, int delta)
{
    QWheelEvent e(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(),
                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Prepares a model built in memory and adds it to the view as an opened file is added.
inline void addBuiltModel(GLWidget *view, ModelClass *m)
{
    showModel(view, m);
}

// Answers modal dialogs (and, when asked to, popup menus) from a timer, so that a test can
// drive a slot that opens message boxes, input dialogs or file dialogs. Each dialog that becomes the active modal widget gets
// the next queued answer; a message box with no answer left gets the fallback button. The
// title and text of every dialog answered are kept, in order.
class DialogAnswerer : public QObject
{
public:
    using Answer = std::function<void(QWidget *)>;

    explicit DialogAnswerer(QMessageBox::StandardButton fallback = QMessageBox::Ok)
        : fallback(fallback)
    {
        connect(&timer, &QTimer::timeout, this, &DialogAnswerer::poll);
        timer.start(10);
    }

    // Queues an answer of one's own for the next dialog.
    DialogAnswerer &then(Answer answer)
    {
        answers.append(std::move(answer));
        return *this;
    }
    // A message box: clicks the given button.
    DialogAnswerer &button(QMessageBox::StandardButton b)
    {
        return then([b](QWidget *w) { clickBox(qobject_cast<QMessageBox *>(w), b); });
    }
    // An input dialog: types the value (text, int or double by the dialog's mode) and accepts.
    DialogAnswerer &input(const QVariant &value)
    {
        return then([value](QWidget *w) {
            auto *d = qobject_cast<QInputDialog *>(w);
            if (!d)
                return rejectDialog(w);
            switch (d->inputMode()) {
            case QInputDialog::IntInput: d->setIntValue(value.toInt()); break;
            case QInputDialog::DoubleInput: d->setDoubleValue(value.toDouble()); break;
            default: d->setTextValue(value.toString()); break;
            }
            d->accept();
        });
    }
    // A file dialog: chooses the path (and the name filter, when given) and accepts.
    DialogAnswerer &file(const QString &path, const QString &filter = QString())
    {
        return then([path, filter](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            if (!d)
                return rejectDialog(w);
            if (!filter.isEmpty())
                d->selectNameFilter(filter);
            acceptFile(d, path);
        });
    }
    // A popup menu: clicks its action of that text (or closes it when it has none).
    DialogAnswerer &menu(const QString &text)
    {
        return then([text](QWidget *w) {
            auto *m = qobject_cast<QMenu *>(w);
            QAction *chosen = nullptr;
            for (QAction *a : m ? m->actions() : QList<QAction *>()) {
                if (a->text() == text)
                    chosen = a;
            }
            if (!chosen)
                return rejectDialog(w);
            // Posted, so that the menu runs the action from its own event loop, where the
            // dialogs that the action opens can be answered in turn.
            const QPoint at = m->actionGeometry(chosen).center();
            QCoreApplication::postEvent(m, new QMouseEvent(QEvent::MouseButtonPress, at, m->mapToGlobal(at),
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(m, new QMouseEvent(QEvent::MouseButtonRelease, at, m->mapToGlobal(at),
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        });
    }

    // Accepts a file dialog with the path typed into its name field, which the dialog's own
    // start-up (the folder it lists) cannot clear as it can a selection.
    static void acceptFile(QFileDialog *d, const QString &path)
    {
        d->selectFile(path);
        if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        static_cast<QDialog *>(d)->accept(); // QFileDialog hides accept(); QDialog's dispatches to it
    }
    // Any dialog: Cancel.
    DialogAnswerer &cancel()
    {
        return then([](QWidget *w) { rejectDialog(w); });
    }

    // Answers, in place of the fallback, every dialog and popup menu that opens while no
    // answer is queued.
    DialogAnswerer &otherwise(Answer answer)
    {
        defaultAnswer = std::move(answer);
        return *this;
    }

    // Drops the answers still queued (for dialogs that never opened).
    void clearAnswers() { answers.clear(); }

    // True once every queued answer was given.
    bool done() const { return answers.isEmpty(); }

    QStringList titles;
    QStringList texts;
    QList<QStringList> menus; // the action texts of every menu answered

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        // A popup menu is answered only when an answer waits for it.
        if (!w && (!answers.isEmpty() || defaultAnswer))
            w = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!w || w == last)
            return;
        last = w;
        titles << w->windowTitle();
        if (auto *m = qobject_cast<QMenu *>(w)) {
            QStringList entries;
            for (QAction *a : m->actions())
                entries << a->text();
            menus << entries;
            texts << QString();
        } else if (auto *box = qobject_cast<QMessageBox *>(w))
            texts << box->text();
        else if (auto *input = qobject_cast<QInputDialog *>(w))
            texts << input->labelText();
        else
            texts << QString();
        if (!answers.isEmpty() || defaultAnswer) {
            // Given from the event loop rather than from this timer, which does not fire again
            // while its own handler runs: an answer that opens a further dialog (a file dialog
            // asking to overwrite) gets that one answered too.
            QPointer<QWidget> target(w);
            QTimer::singleShot(0, this, [answer = answers.isEmpty() ? defaultAnswer : answers.takeFirst(), target] {
                if (target)
                    answer(target);
            });
        } else if (auto *box = qobject_cast<QMessageBox *>(w))
            clickBox(box, fallback);
        else
            rejectDialog(w);
    }
    static void clickBox(QMessageBox *box, QMessageBox::StandardButton b)
    {
        if (!box)
            return;
        if (QAbstractButton *button = box->button(b))
            button->click();
        else
            box->done(b);
    }
    static void rejectDialog(QWidget *w)
    {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }

    QMessageBox::StandardButton fallback;
    QList<Answer> answers;
    Answer defaultAnswer;
    QPointer<QWidget> last;
    QTimer timer;
};

// Answers every modal message box that opens while it lives with the given button and
// keeps the boxes' titles and texts.
using BoxCatcher = DialogAnswerer;
