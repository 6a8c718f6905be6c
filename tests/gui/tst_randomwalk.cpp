// A seeded random walk through the window: steps a user can take (actions, the objects tree
// and its menu, the Panels menu, values typed into the docks' fields, the docks' buttons, the
// mouse in the view) picked from what the window shows after each step, on models of seven
// kinds. Every step is a line of text that replays it; a failing walk prints its seed and its
// steps.
//
// VISTREL_WALK_SEED=kind:seed walks that seed alone (kind is a name of `kinds`, or its index),
// VISTREL_WALK_KEPT=1 with every frame kept, VISTREL_WALK_STEPS sets the number of steps of
// each walk.

#include "guifixture.h"

#include "panels/intersectcontrol.h"
#include "panels/objectscontrol.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
// Set only when the sanitizer interface header is present; initTestCase then registers
// printWalkOnDeath with it.
#define WALK_HAS_SANITIZER_CALLBACK 1
#endif
#endif

namespace {

// --- the models ---

// A closed surface of four triangles with a vertex function, as OFF with colours.
const QByteArray triangleSurface = "COFF\n4 4 0\n0 0 0 1\n1 0 0 2\n0 1 0 3\n0 0 1 4\n"
                                   "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";

// A 5 x 4 x 3 structured grid with one point scalar, as legacy VTK.
QByteArray vtkGrid()
{
    // Points run with i fastest, then j, then k, giving 5 * 4 * 3 = 60 points as POINTS and
    // POINT_DATA state.
    QByteArray file = "# vtk DataFile Version 3.0\nvtk output\nASCII\nDATASET STRUCTURED_GRID\n"
                      "DIMENSIONS 5 4 3\nPOINTS 60 float\n";
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 5; ++i)
                file += QByteArray::number(i) + " " + QByteArray::number(j) + " "
                        + QByteArray::number(k) + "\n";
    file += "POINT_DATA 60\nSCALARS s float\nLOOKUP_TABLE default\n";
    // Each scalar is v % 7, so the values repeat 0 to 6 along the points.
    for (int v = 0; v < 60; ++v)
        file += QByteArray::number(v % 7) + "\n";
    return file;
}

// Twenty points and no faces, as PLY.
QByteArray pointCloud()
{
    // The face element is declared with a count of 0, so the file carries vertices only.
    QByteArray file = "ply\nformat ascii 1.0\nelement vertex 20\nproperty float x\nproperty float y\n"
                      "property float z\nelement face 0\nproperty list uchar int vertex_indices\nend_header\n";
    // Coordinates are v % 4, v / 4 % 3 and v % 3; vertex 5, for example, lies at (1, 1, 2).
    for (int v = 0; v < 20; ++v)
        file += QByteArray::number(v % 4) + " " + QByteArray::number(v / 4 % 3) + " "
                + QByteArray::number(v % 3) + "\n";
    return file;
}

bool open(Vistrel *win, const QString &dir, const QString &name, const QByteArray &contents)
{
    // The file is written into the walk's folder first; only a return of 1 from openFileByPath
    // counts as opened.
    return win->openFileByPath(TestSupport::writeFile(dir, name, contents)) == 1;
}

// A cut and an isosurface of the grid, through the intersection panel and the isosurfaces
// action, both children of the grid.
bool deriveFromGrid(Vistrel *win)
{
    ModelListClass &list = win->ui.glWidget->modelList;
    // The grid is remembered and made current again after the cut, so the isosurface action
    // applies to it whatever the cut left current.
    ModelClass *grid = list.current();
    // Any missing panel, button or disabled action returns false, which makes windowOfKind fail
    // and the walk stop at its QVERIFY.
    if (!win->ui.intersectControl)
        return false;
    auto *apply = win->ui.intersectControl->findChild<QPushButton *>(QStringLiteral("pushButton_OK"));
    if (!apply)
        return false;
    QTest::mouseClick(apply, Qt::LeftButton, Qt::NoModifier, apply->rect().center());
    list.setCurrentModel(grid);
    win->ui.glWidget->updateInterface();
    if (!win->ui.actionViewIsoIntersect->isEnabled())
        return false;
    win->ui.actionViewIsoIntersect->trigger();
    // Success needs exactly four entries in the model list after both derived models were added.
    return list.count() == 4;
}

// name labels rows and seeds and is matched by kindIndex; build loads the kind's files into a
// shown window and reports whether all of them opened.
struct Kind {
    const char *name;
    std::function<bool(Vistrel *, const QString &)> build;
};

// The array's order is part of the replay format, since a seed may name a kind by its index.
const Kind kinds[] = {
    {"surface", [](Vistrel *w, const QString &d) { return open(w, d, "surface.off", triangleSurface); }},
    {"mixed", [](Vistrel *w, const QString &d) { return open(w, d, "cells.mesh", mixedCellsMesh()); }},
    {"grids", [](Vistrel *w, const QString &d) { return open(w, d, "grids.dat", twoGridsWithFunctions()); }},
    {"vtk", [](Vistrel *w, const QString &d) { return open(w, d, "grid.vtk", vtkGrid()); }},
    {"points", [](Vistrel *w, const QString &d) { return open(w, d, "cloud.ply", pointCloud()); }},
    {"meshgrid",
     [](Vistrel *w, const QString &d) {
         // Both files are opened into the same window; && skips the second when the first fails.
         return open(w, d, "cells.mesh", mixedCellsMesh()) && open(w, d, "grids.dat", twoGridsWithFunctions());
     }},
    {"derived",
     [](Vistrel *w, const QString &d) { return open(w, d, "grids.dat", twoGridsWithFunctions()) && deriveFromGrid(w); }},
};
constexpr int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));

// Matches either the name or the decimal index, so "grids" and "2" both give 2; unknown text gives
// -1, which walk rejects.
int kindIndex(const QString &name)
{
    for (int k = 0; k < kindCount; ++k) {
        if (name == QLatin1String(kinds[k].name) || name == QString::number(k))
            return k;
    }
    return -1;
}

// --- what a failing walk prints ---

// The walk under way, kept where a crash handler can print it.
struct WalkLog {
    // Guards header and steps between start and add; print reads them without it.
    std::mutex lock;
    std::string header;
    bool kept = false; // every frame kept
    std::vector<std::string> steps;
    // Seconds on the steady clock at the last start or add; atomic because the watchdog thread
    // reads it.
    std::atomic<long long> lastStep{0};
    // True from start until the test ends its walk; print does nothing while it is false.
    std::atomic<bool> running{false};

    void start(const std::string &h)
    {
        std::lock_guard<std::mutex> g(lock);
        header = h;
        steps.clear();
        // lastStep is refreshed before running is set, so the watchdog never sees a running walk
        // with an old time.
        touch();
        running = true;
    }
    void add(const QString &step)
    {
        std::lock_guard<std::mutex> g(lock);
        steps.push_back(step.toStdString());
        touch();
    }
    void touch()
    {
        // Only differences of these values are used, so the clock's epoch does not matter.
        lastStep = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
    }
    // Printed without taking the lock: a crash may come from inside a step.
    void print(const char *why)
    {
        if (!running)
            return;
        // The header kind:seed fills both the description and VISTREL_WALK_SEED, and
        // VISTREL_WALK_STEPS is the count logged so far; a failure in step 57 of grids:2 prints
        // VISTREL_WALK_SEED=grids:2 VISTREL_WALK_STEPS=57.
        std::fprintf(stderr, "\nWALK FAILED (%s): %s\nreplay: VISTREL_WALK_SEED=%s%s "
                             "VISTREL_WALK_STEPS=%zu test_gui_randomwalk walk\nsteps:\n",
                     why, header.c_str(), header.c_str(), kept ? " VISTREL_WALK_KEPT=1" : "",
                     steps.size());
        for (size_t i = 0; i < steps.size(); ++i)
            std::fprintf(stderr, "  %zu: %s\n", i + 1, steps[i].c_str());
        std::fflush(stderr);
    }
};

WalkLog walkLog;

// Registered as the sanitizer's death callback, so a sanitizer report is followed by the steps
// that led to it.
extern "C" void printWalkOnDeath()
{
    walkLog.print("sanitizer report or crash");
}

extern "C" void printWalkOnSignal(int sig)
{
    walkLog.print("signal");
    // The default handler is restored and the signal raised again, so the process still ends by
    // that signal after the steps are printed.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Stops a walk that no longer moves on, with its steps.
void startWatchdog()
{
    // The static flag keeps a second call from starting a second thread.
    static bool started = false;
    if (started)
        return;
    started = true;
    // The detached thread checks every five seconds, so a walk stuck for more than 300 seconds is
    // aborted 300 to 305 seconds after its last logged step.
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count();
            if (walkLog.running && now - walkLog.lastStep > 300) {
                walkLog.print("hang: a step ran for five minutes");
                std::abort();
            }
        }
    }).detach();
}

// --- the steps ---

bool isTitleButton(const QWidget *w)
{
    // Buttons whose parent is the dock itself, such as its float and close buttons, are left out
    // of button steps.
    return qobject_cast<const QDockWidget *>(w->parentWidget()) != nullptr;
}

// The widgets of the shown docks of one class, in a stable order, each with the name a step
// gives it: the dock's class and the widget's object name, or its place among its kind.
template <class W> QList<QPair<QString, W *>> dockWidgets(Vistrel *win, std::function<bool(W *)> keep)
{
    QList<QDockWidget *> docks = win->findChildren<QDockWidget *>();
    // Docks are ordered by class name so the same docks give the same names and order whatever
    // order findChildren returns them in.
    std::sort(docks.begin(), docks.end(), [](QDockWidget *a, QDockWidget *b) {
        return qstrcmp(a->metaObject()->className(), b->metaObject()->className()) < 0;
    });
    QList<QPair<QString, W *>> out;
    for (QDockWidget *dock : docks) {
        if (!dock->isVisible())
            continue;
        // place counts every kept widget of the dock, named or not, so an unnamed widget following
        // one named widget is called #1.
        int place = 0;
        for (W *w : dock->findChildren<W *>()) {
            if (!w->isVisible() || !w->isEnabled() || !keep(w))
                continue;
            // Empty names and names starting with qt_ are replaced by the place; others yield
            // names such as IntersectControl/pushButton_OK.
            const QString name = w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
                ? QStringLiteral("#") + QString::number(place)
                : w->objectName();
            ++place;
            out.append({QString::fromLatin1(dock->metaObject()->className()) + "/" + name, w});
        }
    }
    return out;
}

QList<QPair<QString, QWidget *>> fields(Vistrel *win)
{
    QList<QPair<QString, QWidget *>> out;
    for (const auto &p : dockWidgets<QAbstractSpinBox>(win, [](QAbstractSpinBox *) { return true; }))
        out.append({p.first, p.second});
    // Line edits inside a spin box or a combo box are left out, the spin box being listed already;
    // read-only edits take no typing.
    for (const auto &p : dockWidgets<QLineEdit>(win, [](QLineEdit *e) {
             return !qobject_cast<QAbstractSpinBox *>(e->parentWidget())
                    && !qobject_cast<QComboBox *>(e->parentWidget()) && !e->isReadOnly();
         }))
        out.append({p.first, p.second});
    return out;
}

QList<QPair<QString, QAbstractButton *>> buttons(Vistrel *win)
{
    return dockWidgets<QAbstractButton>(win, [](QAbstractButton *b) { return !isTitleButton(b); });
}

QList<QAction *> windowActions(Vistrel *win)
{
    QList<QAction *> out;
    for (QAction *a : win->findChildren<QAction *>()) {
        // Only enabled actions named with the action prefix are offered, sorted by name so a roll
        // picks the same action from the same set.
        if (a->objectName().startsWith(QLatin1String("action")) && a->isEnabled())
            out.append(a);
    }
    std::sort(out.begin(), out.end(),
              [](QAction *a, QAction *b) { return a->objectName() < b->objectName(); });
    return out;
}

QTreeWidget *objectsTree(Vistrel *win)
{
    return win->ui.objectsControl ? win->ui.objectsControl->ui->treeWidget_objects : nullptr;
}

// Texts handed to answers.menu as the context-menu item a context step chooses.
const QStringList contextTexts = {"Set active", "Delete", "Join models", "Show/Hide", "Change color",
                                  "Change name"};

// One walk: its window, the generator of its steps and the runner of a step's text.
class Walker
{
public:
    Walker(Vistrel *win, const QString &dir)
        : win(win)
        , dir(dir)
    {
        // Every dialog not claimed otherwise during a step goes to answer.
        answers.otherwise([this](QWidget *w) { answer(w); });
    }

    // A step picked among what the window offers now.
    QString pick(std::mt19937 &rng)
    {
        // roll(n) gives 0 to n - 1, and 0 for n <= 0, so an empty model list still yields row 0.
        auto roll = [&](int n) { return n > 0 ? int(rng() % unsigned(n)) : 0; };
        GLWidget *view = win->ui.glWidget;
        // A case that finds nothing to act on breaks out of the switch and rolls again; after 20
        // misses the fixed wheel step below is returned, so pick always returns a step.
        for (int attempt = 0; attempt < 20; ++attempt) {
            // Ten outcomes weight the choices: action 1, tree 2, context 1, panels 1, typing 2,
            // button 1, view 2.
            switch (roll(10)) {
            case 0: {
                const QList<QAction *> actions = windowActions(win);
                if (!actions.isEmpty())
                    return QStringLiteral("action ") + actions.at(roll(actions.size()))->objectName();
                break;
            }
            case 1:
            case 2: {
                if (!objectsTree(win) || !objectsTree(win)->isVisible())
                    break;
                static const char *how[] = {"click", "double", "ctrl", "shift"};
                // Row rolls over the model count and column over 0 to 2; runTree checks both
                // against the window when the step runs.
                return QStringLiteral("tree %1 %2 %3")
                    .arg(roll(view->modelList.count()))
                    .arg(roll(3))
                    .arg(QLatin1String(how[roll(4)]));
            }
            case 3:
                if (!objectsTree(win) || !objectsTree(win)->isVisible())
                    break;
                // The item text may contain spaces, as in Change color; run rejoins every word
                // after the row before calling runContext.
                return QStringLiteral("context %1 %2")
                    .arg(roll(view->modelList.count()))
                    .arg(contextTexts.at(roll(contextTexts.size())));
            case 4: {
                const QList<QAction *> panels = win->ui.menuPanels->actions();
                if (!panels.isEmpty())
                    return QStringLiteral("panels ") + QString::number(roll(panels.size()));
                break;
            }
            case 5:
            case 6: {
                const auto list = fields(win);
                if (list.isEmpty())
                    break;
                static const char *values[] = {"0", "1", "2", "3", "-1", "5", "100", "99999", "-99999",
                                               "0.5", "1e300", "abc", "", "1;2;3", "0;0;1", "1,5", "nan",
                                               "-0", "7 8", ";;"};
                // run takes the field name as the second word and everything after the second
                // space as the text, so 7 8 stays whole and an empty value stays empty.
                return QStringLiteral("type %1 %2")
                    .arg(list.at(roll(list.size())).first)
                    .arg(QLatin1String(values[roll(int(sizeof(values) / sizeof(values[0])))]));
            }
            case 7: {
                const auto list = buttons(win);
                if (!list.isEmpty())
                    return QStringLiteral("button ") + list.at(roll(list.size())).first;
                break;
            }
            default: {
                static const char *mouse[] = {"drag", "drag", "click", "wheel"};
                static const char *keys[] = {"none", "shift", "ctrl", "alt"};
                static const char *held[] = {"left", "right", "middle", "left+right"};
                // Coordinates are kept on a 0 to 999 scale and converted by runView against the
                // view's size at run time, so the step text does not depend on the window size.
                return QStringLiteral("view %1 %2 %3 %4 %5 %6 %7")
                    .arg(QLatin1String(mouse[roll(4)]))
                    .arg(QLatin1String(held[roll(4)]))
                    .arg(QLatin1String(keys[roll(4)]))
                    .arg(roll(1000))
                    .arg(roll(1000))
                    .arg(roll(1000))
                    .arg(roll(1000));
            }
            }
        }
        return QStringLiteral("view wheel left none 500 500 500 500");
    }

    // Runs a step's text; false when the window does not offer what it names.
    bool run(const QString &step)
    {
        // Dialog answers draw from their own generator, seeded from the step text alone, so they
        // do not consume the walk's sequence.
        answerRng.seed(uint(qHash(step)));
        const QStringList w = step.split(QLatin1Char(' '));
        const QString what = w.value(0);
        bool done = false;
        if (what == QLatin1String("action"))
            done = runAction(w.value(1));
        else if (what == QLatin1String("tree"))
            done = runTree(w.value(1).toInt(), w.value(2).toInt(), w.value(3));
        else if (what == QLatin1String("context"))
            done = runContext(w.value(1).toInt(), QStringList(w.mid(2)).join(QLatin1Char(' ')));
        else if (what == QLatin1String("panels"))
            done = runPanels(w.value(1).toInt());
        else if (what == QLatin1String("type"))
            done = runType(w.value(1), step.section(QLatin1Char(' '), 2));
        else if (what == QLatin1String("button"))
            done = runButton(w.value(1));
        else if (what == QLatin1String("view"))
            done = runView(w.mid(1));
        // settle runs after every step, even one the window did not offer.
        settle();
        return done;
    }

    // Lets the window finish what the step started, as the event loop would.
    void settle()
    {
        QCoreApplication::processEvents();
        // Deferred deletions are delivered explicitly so widgets removed by the step are gone
        // before the next pick lists what is shown; the second processEvents handles what those
        // deletions posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (!win->isVisible()) {
            // Closed by a step: shown again, as a user may bring a window back.
            win->show();
            // A window that never shows again leaves the next steps nothing to reach; they
            // go on all the same.
            (void)QTest::qWaitForWindowExposed(win);
        }
    }

private:
    bool runAction(const QString &name)
    {
        // Actions are looked up by object name when run, so a replayed step fails if the action is
        // gone or disabled.
        auto *a = win->findChild<QAction *>(name);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }

    QPoint cellOf(QTreeWidget *tree, QTreeWidgetItem *item, int column)
    {
        // Scrolling first makes the row's rectangle valid in the viewport; x is the middle of the
        // column from the header's position.
        tree->scrollToItem(item);
        const QRect row = tree->visualItemRect(item);
        return QPoint(tree->header()->sectionViewportPosition(column) + tree->columnWidth(column) / 2,
                      row.center().y());
    }

    bool runTree(int row, int column, const QString &how)
    {
        QTreeWidget *tree = objectsTree(win);
        ModelClass *m = win->ui.glWidget->modelList.at(row);
        // The model's tree item must belong to this tree; otherwise the step is not offered.
        if (!tree || !tree->isVisible() || !m || !m->treeItem || m->treeItem->treeWidget() != tree)
            return false;
        const QPoint at = cellOf(tree, m->treeItem, column);
        // The click may rebuild the tree and delete its viewport, so each later event checks the
        // QPointer first.
        QPointer<QWidget> viewport = tree->viewport();
        const Qt::KeyboardModifiers keys = how == QLatin1String("ctrl")    ? Qt::ControlModifier
                                           : how == QLatin1String("shift") ? Qt::ShiftModifier
                                                                           : Qt::NoModifier;
        QTest::mouseClick(viewport, Qt::LeftButton, keys, at);
        // A double step sends a single click, then a double-click and a release, each only while
        // the viewport exists.
        if (how == QLatin1String("double") && viewport) {
            QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
            if (viewport)
                QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        }
        return true;
    }

    bool runContext(int row, const QString &text)
    {
        QTreeWidget *tree = objectsTree(win);
        ModelClass *m = win->ui.glWidget->modelList.at(row);
        if (!tree || !tree->isVisible() || !m || !m->treeItem || m->treeItem->treeWidget() != tree)
            return false;
        // The point is mapped to window coordinates because the right click is sent to the window
        // handle, which delivers it to the widget under that point.
        const QPoint at = tree->viewport()->mapTo(win, cellOf(tree, m->treeItem, 0));
        // The menu choice is armed before the click, since the menu may run its own event loop
        // until the choice is made.
        answers.menu(text);
        QTest::mouseClick(win->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        // The menu's own loop runs the action; what it opens is answered meanwhile.
        QElapsedTimer t;
        t.start();
        // Polls for up to two seconds; an unused answer is cleared so it cannot fire on a later
        // menu.
        while (!answers.done() && t.elapsed() < 2000)
            QTest::qWait(5);
        if (!answers.done())
            answers.clearAnswers();
        // The step counts as run even when the menu never offered the text.
        return true;
    }

    bool runPanels(int index)
    {
        const QList<QAction *> panels = win->ui.menuPanels->actions();
        if (index < 0 || index >= panels.size())
            return false;
        panels.at(index)->trigger();
        return true;
    }

    template <class W> W *named(const QList<QPair<QString, W *>> &list, const QString &name)
    {
        for (const auto &p : list) {
            if (p.first == name)
                return p.second;
        }
        return nullptr;
    }

    bool runType(const QString &name, const QString &text)
    {
        // Held in a QPointer because any key may delete the field; each later key checks it.
        QPointer<QWidget> field = named(fields(win), name);
        if (!field)
            return false;
        field->setFocus();
        // Ctrl+A then Delete clears the field; an empty text sends no characters, so Return meets
        // an empty field.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (field)
            QTest::keyClick(field, Qt::Key_Delete);
        if (field && !text.isEmpty())
            QTest::keyClicks(field, text);
        if (field)
            QTest::keyClick(field, Qt::Key_Return);
        return true;
    }

    bool runButton(const QString &name)
    {
        QAbstractButton *b = named(buttons(win), name);
        if (!b)
            return false;
        // Push and tool buttons are clicked at their centre; other buttons, such as check and
        // radio buttons, 6 pixels from the left edge at half height.
        const QPoint at = qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)
            ? b->rect().center()
            : QPoint(6, b->height() / 2);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }

    bool runView(const QStringList &w)
    {
        QPointer<GLWidget> view = win->ui.glWidget;
        // A view step needs seven words: kind, held buttons, modifier and two points.
        if (!view || !view->isVisible() || w.size() < 7)
            return false;
        auto at = [&](int i) {
            // Maps 0 to 999 onto 0 to width - 1; with a view 801 pixels wide, 500 becomes 500 *
            // 800 / 999 = 400.
            return QPoint(w.value(i).toInt() * (view->width() - 1) / 999,
                          w.value(i + 1).toInt() * (view->height() - 1) / 999);
        };
        const QString keyName = w.value(2);
        const Qt::KeyboardModifiers keys = keyName == QLatin1String("shift") ? Qt::ShiftModifier
                                           : keyName == QLatin1String("ctrl") ? Qt::ControlModifier
                                           : keyName == QLatin1String("alt")  ? Qt::AltModifier
                                                                              : Qt::NoModifier;
        const QString heldName = w.value(1);
        const Qt::MouseButtons held = heldName == QLatin1String("right")       ? Qt::RightButton
                                      : heldName == QLatin1String("middle")    ? Qt::MiddleButton
                                      : heldName == QLatin1String("left+right") ? Qt::LeftButton | Qt::RightButton
                                                                                : Qt::LeftButton;
        // The button pressed and released: left whenever left is held, including left+right, then
        // right, then middle.
        const Qt::MouseButton first = held & Qt::LeftButton ? Qt::LeftButton
                                      : held & Qt::RightButton ? Qt::RightButton
                                                               : Qt::MiddleButton;
        const QPoint from = at(3), to = at(5);
        // Events are sent synchronously with local and global positions, and nothing is sent once
        // the view is gone.
        auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            if (!view)
                return;
            QMouseEvent e(type, p, view->mapToGlobal(p), button, buttons, keys);
            QApplication::sendEvent(view, &e);
        };
        const QString kind = w.value(0);
        if (kind == QLatin1String("wheel")) {
            // One notch of 120 whose sign depends only on whether the second point lies below the
            // first: from y 300 to y 700 gives +120.
            QWheelEvent e(QPointF(from), QPointF(view->mapToGlobal(from)), QPoint(),
                          QPoint(0, to.y() > from.y() ? 120 : -120), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &e);
        } else if (kind == QLatin1String("click")) {
            send(QEvent::MouseButtonPress, from, first, first);
            send(QEvent::MouseButtonRelease, from, first, Qt::NoButton);
        } else {
            // drag, the remaining kind, presses with every held button, moves through the midpoint
            // to the end and releases the first button there.
            send(QEvent::MouseButtonPress, from, first, held);
            send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, held);
            send(QEvent::MouseMove, to, Qt::NoButton, held);
            send(QEvent::MouseButtonRelease, to, first, Qt::NoButton);
        }
        return true;
    }

    // Answers whatever dialog a step opens, by a choice seeded from the step's text. Files
    // are read from and written into the walk's folder only.
    void answer(QWidget *w)
    {
        auto roll = [&](int n) { return n > 0 ? int(answerRng() % unsigned(n)) : 0; };
        // A message box gets one of its buttons at random, or done(0) when it has none.
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            const QList<QAbstractButton *> choices = box->buttons();
            if (choices.isEmpty())
                box->done(0);
            else
                choices.at(roll(choices.size()))->click();
        } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
            // A third of input dialogs are rejected; the rest get an int in -50 to 149, a double
            // in -50.0 to 149.9 or one of the texts.
            if (roll(3) == 0)
                return input->reject();
            static const char *texts[] = {"walk", "", "0", "-5", "1e9", "x y"};
            switch (input->inputMode()) {
            case QInputDialog::IntInput: input->setIntValue(roll(200) - 50); break;
            case QInputDialog::DoubleInput: input->setDoubleValue((roll(2000) - 500) / 10.0); break;
            default: input->setTextValue(QLatin1String(texts[roll(6)])); break;
            }
            input->accept();
        } else if (auto *files = qobject_cast<QFileDialog *>(w)) {
            if (roll(3) == 0)
                return files->reject();
            // A third of file dialogs are rejected; the others pick a filter at random.
            const QStringList filters = files->nameFilters();
            if (!filters.isEmpty())
                files->selectNameFilter(filters.at(roll(filters.size())));
            QString path;
            if (files->acceptMode() == QFileDialog::AcceptSave) {
                static const char *ext[] = {".off", ".mesh", ".vtk", ".obj", ".ply", ".dat", ".stl",
                                            ".vrt", ".png", ".jpg", ".bmp", ".svg", ".pdf", ".eps", ""};
                // Save paths are saved0 to saved3 with one of the extensions, possibly none,
                // inside the walk's folder, so later saves may overwrite earlier ones and open
                // dialogs can find them.
                path = dir + QStringLiteral("/saved") + QString::number(roll(4))
                       + QLatin1String(ext[roll(int(sizeof(ext) / sizeof(ext[0])))]);
            } else {
                // Open dialogs choose among the folder's files sorted by name and reject when the
                // folder is empty.
                QStringList present = QDir(dir).entryList(QDir::Files, QDir::Name);
                if (present.isEmpty())
                    return files->reject();
                path = dir + QLatin1Char('/') + present.at(roll(present.size()));
            }
            DialogAnswerer::acceptFile(files, path);
        } else if (auto *colors = qobject_cast<QColorDialog *>(w)) {
            if (roll(2) == 0)
                return colors->reject();
            colors->setCurrentColor(QColor(roll(256), roll(256), roll(256)));
            colors->accept();
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            d->reject();
        } else {
            w->close();
        }
    }

    Vistrel *win;
    QString dir;
    // Reseeded by run for every step.
    std::mt19937 answerRng;

public:
    // menu arms the context step's choice and otherwise sends the remaining dialogs to answer.
    DialogAnswerer answers;
};

// A shown window with its settings and the models of the kind, built in the folder.
std::unique_ptr<Vistrel> windowOfKind(int kind, const QString &dir)
{
    auto win = showWindow();
    // loadSettings(false) must return 0 and build must succeed; any failure gives null, which the
    // caller's QVERIFY reports.
    if (!win || win->loadSettings(false) != 0 || !kinds[kind].build(win.get(), dir))
        return nullptr;
    return win;
}

int stepsPerWalk(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VISTREL_WALK_STEPS", &ok);
    // Unset, unparsable or non-positive values give the fallback, so VISTREL_WALK_STEPS=0 walks
    // the default count.
    return ok && n > 0 ? n : fallback;
}

} // namespace

class TestRandomWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void walk_data();
    void walk();
    void replay_data();
    void replay();

private:
    // Set as HOME in initTestCase, so whatever the window writes under HOME during the walks goes
    // into this temporary folder.
    QTemporaryDir home;
};

void TestRandomWalk::initTestCase()
{
    initGuiTest();
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
#ifdef WALK_HAS_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(printWalkOnDeath);
#endif
    // Crashes by these signals print the walk under way before the process ends.
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS})
        std::signal(sig, printWalkOnSignal);
    startWatchdog();
}

void TestRandomWalk::walk_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("steps");
    // Every frame drawn off the screen and kept, as a big model's are.
    QTest::addColumn<bool>("keptFrames");
    const QString chosen = qEnvironmentVariable("VISTREL_WALK_SEED");
    if (!chosen.isEmpty()) {
        // kind is the text before the first colon and seed the text after it; toUInt gives 0 when
        // the seed is missing or not a number.
        const int kind = kindIndex(chosen.section(QLatin1Char(':'), 0, 0));
        const uint seed = chosen.section(QLatin1Char(':'), 1).toUInt();
        QTest::newRow(qPrintable(chosen)) << kind << seed << stepsPerWalk(400)
                                          << qEnvironmentVariableIsSet("VISTREL_WALK_KEPT");
        return;
    }
    // The suite's fixed walks: two seeds of every kind.
    for (int k = 0; k < kindCount; ++k) {
        for (uint seed : {1u, 2u}) {
            const QString name = QString::fromLatin1(kinds[k].name) + QLatin1Char(':') + QString::number(seed);
            QTest::newRow(qPrintable(name)) << k << seed << stepsPerWalk(80) << false;
        }
    }
    // Three extra walks with seed 3 keep every frame, making 7 * 2 + 3 = 17 rows when the variable
    // is unset.
    for (const char *kind : {"surface", "grids", "derived"}) {
        const QString name = QString::fromLatin1(kind) + QLatin1String(":3 kept frames");
        QTest::newRow(qPrintable(name)) << kindIndex(QLatin1String(kind)) << 3u << stepsPerWalk(80)
                                        << true;
    }
}

void TestRandomWalk::walk()
{
    QFETCH(int, kind);
    QFETCH(uint, seed);
    QFETCH(int, steps);
    QFETCH(bool, keptFrames);
    QVERIFY2(kind >= 0 && kind < kindCount, "unknown kind");
    // The guard restores keptFrameCorners on any exit, including the early return of a failed
    // QVERIFY.
    const auto restore = qScopeGuard([corners = GLWidget::keptFrameCorners] {
        GLWidget::keptFrameCorners = corners;
    });
    if (keptFrames)
        GLWidget::keptFrameCorners = 0;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto win = windowOfKind(kind, dir.path());
    QVERIFY(win);

    const QString header = QString::fromLatin1(kinds[kind].name) + QLatin1Char(':') + QString::number(seed);
    walkLog.start(header.toStdString());
    // kept is set after start so the replay line of this walk carries VISTREL_WALK_KEPT=1 when
    // frames are kept.
    walkLog.kept = keptFrames;
    std::mt19937 rng(seed);
    Walker walker(win.get(), dir.path());
    int taken = 0;
    // Each step is picked from the window as the previous step left it, so the picks depend on the
    // window's state as well as on the seed.
    for (int i = 0; i < steps; ++i) {
        const QString step = walker.pick(rng);
        // Logged before it runs, so a crash inside the step prints it as the last step.
        walkLog.add(step);
        walker.run(step);
        ++taken;
    }
    // The window goes as it goes when the program ends.
    win->close();
    win.reset();
    // Deleting the window and flushing deferred deletions while running is still true keeps
    // crashes during teardown reported with the steps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    walkLog.running = false;
    std::fprintf(stderr, "WALKED %s steps %d\n", qPrintable(header), taken);
}

void TestRandomWalk::replay_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("steps");
    // Clones, clicks on every column of the tree, the Scene's colour dialog, the zones panel's
    // buttons and the Panels menu, then Show/Hide from the objects menu and more tree clicks.
    QTest::newRow("tree after derived models and the objects switch")
        << kindIndex(QStringLiteral("derived"))
        << QStringList{"action actionCloneFullModel", "tree 2 0 double", "action actionCreateSurface",
                       "tree 0 2 click", "tree 0 2 double", "tree 1 1 click", "tree 3 2 click",
                       "tree 1 0 double", "button ZonesControl/pushButton_selectAll",
                       "button ZonesControl/pushButton_deselectAll", "panels 0", "panels 0",
                       "context 2 Show/Hide", "tree 4 1 click", "tree 5 0 double", "context 0 Show/Hide",
                       "tree 3 2 double", "action actionShowFullScreen", "action actionClose"};
}

// Steps printed by a walk, run again in the window of their kind.
void TestRandomWalk::replay()
{
    QFETCH(int, kind);
    QFETCH(QStringList, steps);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto win = windowOfKind(kind, dir.path());
    QVERIFY(win);
    // The header is the data tag, so a crash prints the row's name with its steps.
    walkLog.start(std::string("replay of ") + QTest::currentDataTag());
    Walker walker(win.get(), dir.path());
    for (const QString &step : steps) {
        walkLog.add(step);
        // Every step must be offered by the window, since these steps were taken by a walk on the
        // same kind.
        QVERIFY2(walker.run(step), qPrintable(step));
    }
    ModelListClass &list = win->ui.glWidget->modelList;
    // The tree shows every model once, and the view draws.
    if (ObjectsControl *objects = win->ui.objectsControl) {
        // The tree is refreshed and deferred deletions delivered before its items are compared
        // with the model list.
        objects->updateFields();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < list.count(); ++i) {
            QTreeWidgetItem *item = list.at(i)->treeItem;
            QVERIFY(item);
            // Column 2 of each model's row must hold that model's own colour label.
            QCOMPARE(objects->ui->treeWidget_objects->itemWidget(item, 2), list.at(i)->colorLabel.data());
        }
    }
    // The pixel's value is unused; the call only has to draw a frame after the steps.
    paintedPixel(win->ui.glWidget, 0, 0);
    win->close();
    win.reset();
    walkLog.running = false;
}

QTEST_MAIN(TestRandomWalk)
#include "tst_randomwalk.moc"
