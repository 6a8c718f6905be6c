#include "guifixture.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QScopeGuard>
#include <QWindow>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace {

QList<bool> lightsOn()
{
    QList<bool> on;
    for (int i = 0; i < 4; ++i)
        on << bool(glIsEnabled(GL_LIGHT0 + i));
    return on;
}

// Waits until the view has drawn no frame for a while: the window system's own exposes of a
// window just shown come late on a busy machine.
void settle(GLWidget *view)
{
    for (int i = 0; i < 30; ++i) {
        const int frames = view->framesDrawn;
        QTest::qWait(200);
        if (view->framesDrawn == frames)
            return;
    }
}

// Counts the events of the given types that reach an object while it lives.
class EventCount : public QObject
{
public:
    EventCount(QObject *target, std::initializer_list<QEvent::Type> types)
        : types(types)
    {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (std::find(types.begin(), types.end(), event->type()) != types.end())
            ++count;
        return false;
    }
    int count = 0;

private:
    std::vector<QEvent::Type> types;
};

} // namespace

class TestView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void lightsMenu();
    void lightSetWithoutGroup();
    void orthographicBox_data();
    void orthographicBox();
    void onlySceneLeavesProjection();
    void backgroundFromSettings();
    void pickedPointInStatus();
    void refreshKeepsTheFrame();
    void hidingRepaintsOnce_data();
    void hidingRepaintsOnce();
    void exposedViewShowsKeptFrame_data();
    void exposedViewShowsKeptFrame();
};

void TestView::lightsMenu()
{
    auto win = showWindow();
    QVERIFY(win);
    QStringList names;
    QList<bool> checked;
    for (QAction *a : win->ui.menuLight->actions()) {
        names << a->text();
        checked << a->isChecked();
        QVERIFY(a->isCheckable());
    }
    QCOMPARE(names, QStringList({"Monochrome", "Front", "Top", "TopRight"}));
    QCOMPARE(checked, QList<bool>({false, true, false, false}));
    GLWidget *view = win->ui.glWidget;
    view->makeCurrent();
    QCOMPARE(lightsOn(), QList<bool>({false, true, false, false}));

    QSignalSpy repaint(&view->light, &Light::changedLights);
    win->ui.menuLight->actions().at(3)->trigger();
    QCOMPARE(repaint.count(), 1);
    view->makeCurrent();
    QCOMPARE(lightsOn(), QList<bool>({false, false, false, true}));
    checked.clear();
    for (QAction *a : win->ui.menuLight->actions())
        checked << a->isChecked();
    QCOMPARE(checked, QList<bool>({false, false, false, true}));
}

void TestView::lightSetWithoutGroup()
{
    QVERIFY(TestSupport::makeCurrent());
    const float pos[4] = {0, 0, 1, 0}, col[4] = {0.5f, 0.5f, 0.5f, 1};
    {
        Light lights;
        QCOMPARE(lights.addLight("a", pos, col, col, col, true), 0);
        QCOMPARE(lights.addLight("b", pos, col, col, col, false), 1);
        QVERIFY(!lights.lights.front().action);
        QCOMPARE(lights.setLight(7, "x", pos, col, col, col, true), 1);
        QCOMPARE(lights.indexOf(1), 1);
        QVERIFY(!lights.contains(2));
        QVERIFY(glIsEnabled(GL_LIGHT0));
        QMetaObject::invokeMethod(&lights, "switchLight");
        QVERIFY(glIsEnabled(GL_LIGHT0)); // a light without an entry is left alone
    }
    // Destroying the lights switches them off.
    QVERIFY(!glIsEnabled(GL_LIGHT0));
}

void TestView::orthographicBox_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("radius");
    QTest::addColumn<float>("ex");
    QTest::addColumn<float>("ey");
    QTest::addColumn<float>("depth");
    QTest::newRow("wide") << QSize(800, 600) << 5.0f << 4.0f / 3 << 1.0f << 5.0f;
    QTest::newRow("tall") << QSize(600, 800) << 5.0f << 1.0f << 4.0f / 3 << 5.0f;
    QTest::newRow("small scene") << QSize(800, 600) << 0.2f << 4.0f / 3 << 1.0f << 1.0f;
}

void TestView::orthographicBox()
{
    QFETCH(QSize, size);
    QFETCH(float, radius);
    QFETCH(float, ex);
    QFETCH(float, ey);
    QFETCH(float, depth);
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = addModel(view, QStringLiteral("m"), radius);
    view->makeCurrent();
    view->resizeGL(size.width(), size.height());
    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    QVERIFY(qFuzzyCompare(p[0], 1 / ex));
    QVERIFY(qFuzzyCompare(p[5], 1 / ey));
    QVERIFY(qFuzzyCompare(p[10], -1 / depth));
    QCOMPARE(view->viewport[2], size.width());
    QVERIFY(qFuzzyCompare(float(m->orthoExtent), depth));
    QVERIFY(qFuzzyCompare(float(m->stereoExtent), ex));
}

void TestView::onlySceneLeavesProjection()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    view->makeCurrent();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2, 2, 2);
    view->resizeGL(300, 200);
    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    QCOMPARE(p[0], 2.0f);
    win->ui.statusbar->showMessage(QStringLiteral("kept"));
    view->updateGL();
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("kept"));
}

void TestView::backgroundFromSettings()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    view->settings.colors.background = QStringLiteral("#ff8000");
    view->reloadColors();
    QCOMPARE(view->clearColor[0], 1.0f);
    QCOMPARE(view->clearColor[1], 128 / 255.0f);
    QCOMPARE(view->clearColor[2], 0.0f);
    QCOMPARE(paintedPixel(view, 5, 5), QColor(255, 128, 0));
}

void TestView::pickedPointInStatus()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = addModel(view, QStringLiteral("m"));
    auto mesh = std::make_unique<MeshClass>();
    mesh->CountOfVertices = 2;
    QVERIFY(mesh->vertices.allocate(6));
    for (int i = 0; i < 6; ++i)
        mesh->vertices[i] = i + 0.5;
    m->meshes.push_back(std::move(mesh));
    m->pickKind = 1;
    m->pickBlock = 0;
    m->pickElement = 1;
    m->pickMode = 1;
    view->updateGL();
    QCOMPARE(win->ui.statusbar->currentMessage(),
             QStringLiteral("X in [0;0]; Y in [0;0]; Z in [0;0]; Point: (3.5;4.5;5.5); "
                            "(Zone number=0; Vertex number=1)"));
    // A pick outside the block shows only the box.
    m->pickElement = 5;
    view->updateGL();
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("X in [0;0]; Y in [0;0]; Z in [0;0]"));
}

// A refresh that brings back the same panels leaves the view where it was, not even moving
// it on the way, so the display has nothing to expose and the view is not drawn again.
// (Windows of other programs on the same display may still expose it.)
void TestView::refreshKeepsTheFrame()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    addModel(view, QStringLiteral("m"));
    settle(view);
    const QRect central = win->ui.centralwidget->geometry();
    const QRect placed = view->geometry();
    const int frames = view->framesDrawn;
    EventCount moves(win->ui.centralwidget, {QEvent::Move, QEvent::Resize});
    EventCount exposes(view->windowHandle(), {QEvent::Expose});
    view->updateInterface();
    QTest::qWait(100);
    QCOMPARE(moves.count, 0);
    QCOMPARE(win->ui.centralwidget->geometry(), central);
    QCOMPARE(view->geometry(), placed);
    QVERIFY(view->framesDrawn - frames <= exposes.count);
}

void TestView::hidingRepaintsOnce_data()
{
    QTest::addColumn<bool>("drawnAtOnce");
    QTest::addColumn<bool>("updateAsked");
    QTest::newRow("alone") << false << false;
    QTest::newRow("command draws itself") << true << false;
    QTest::newRow("command asks for an update") << false << true;
}

// A model hidden or shown repaints the view once control returns to the event loop, and not
// again when the command that hid it has drawn a frame or asked for one by then.
void TestView::hidingRepaintsOnce()
{
    QFETCH(bool, drawnAtOnce);
    QFETCH(bool, updateAsked);
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *a = addModel(view, QStringLiteral("a"));
    addModel(view, QStringLiteral("b"));
    settle(view);
    const int frames = view->framesDrawn;
    // Windows of other programs on the same display may expose the view: it draws for those.
    EventCount exposes(view->windowHandle(), {QEvent::Expose});
    a->setVisible(false);
    QCOMPARE(view->framesDrawn, frames);
    if (drawnAtOnce)
        view->updateGL();
    if (updateAsked)
        view->update();
    QTRY_VERIFY(view->framesDrawn > frames);
    QTest::qWait(100);
    QVERIFY2(view->framesDrawn - frames <= 1 + exposes.count,
             qPrintable(QStringLiteral("%1 frames, %2 exposes")
                            .arg(view->framesDrawn - frames)
                            .arg(exposes.count)));
}

void TestView::exposedViewShowsKeptFrame_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("kept frame") << true;
    QTest::newRow("small scene") << false;
}

// A window that covered the view and goes away exposes it: a kept frame is shown again as it
// was, without drawing the scene; a frame that was not kept is drawn anew.
void TestView::exposedViewShowsKeptFrame()
{
    QFETCH(bool, keep);
    const auto restore = qScopeGuard([corners = GLWidget::keptFrameCorners] {
        GLWidget::keptFrameCorners = corners;
    });
    GLWidget::keptFrameCorners = keep ? 0 : 1 << 30;
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    addModel(view, QStringLiteral("m"));
    view->updateGL();
    settle(view);
    const QImage shown = view->grabFrameBuffer();
    const int frames = view->framesDrawn;
    const int shownAgain = view->keptFramesShown;
    EventCount exposes(view->windowHandle(), {QEvent::Expose});
    {
        // Over the middle of the view, taking no focus from the main window.
        QWidget cover(nullptr, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
        cover.setAttribute(Qt::WA_ShowWithoutActivating);
        cover.setGeometry(QRect(view->mapToGlobal(QPoint(view->width() / 4, view->height() / 4)),
                                view->size() / 2));
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
    }
    // The display may be slow to expose when other tests' windows share it; those windows
    // may expose the view too.
    QTRY_VERIFY_WITH_TIMEOUT(exposes.count > 0, 60000);
    if (keep) {
        QTRY_VERIFY(view->keptFramesShown > shownAgain);
        QVERIFY(view->framesDrawn - frames <= exposes.count - (view->keptFramesShown - shownAgain));
        QCOMPARE(view->grabFrameBuffer(), shown);
    } else {
        QTRY_VERIFY(view->framesDrawn > frames);
        QCOMPARE(view->keptFramesShown, shownAgain);
    }
}

QTEST_MAIN(TestView)
#include "tst_view.moc"
