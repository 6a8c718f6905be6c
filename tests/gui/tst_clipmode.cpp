/*
 * Checks the mouse while the intersection panel's clipping rectangle box is checked. Left, right
 * and middle drags change the current model's clip plane normal or point and leave its transform
 * as it was. The panel's normal and point fields show the new values. Each test gets its window
 * from clipWindow, which loads settings, opens a square over [-1, 1]^2 and clicks the box. The
 * helpers snapshot a matrix, test for identity and compare three coordinates within a tolerance.
 * Unchecking the box gives the mouse back to the model.
 */
#include "guifixture.h"

#include "panels/intersectcontrol.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A square in the plane z = 0 over [-1, 1]^2.
const QByteArray square = "OFF\n4 2 0\n-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n3 0 1 2\n3 0 2 3\n";

// Copies the 16 entries so that a before and an after can be compared with QCOMPARE.
std::vector<float> matrixOf(const TransformClass *t)
{
    return std::vector<float>(t->matrix, t->matrix + 16);
}

// The diagonal entries are those with i % 5 == 0, that is 0, 5, 10 and 15. They must be exactly 1
// and every other entry exactly 0.
bool isIdentity(const TransformClass *t)
{
    for (int i = 0; i < 16; ++i) {
        if (t->matrix[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    }
    return true;
}

// Each coordinate must lie within the tolerance on its own. The default is 1e-5.
bool near(const double *v, double x, double y, double z, double tolerance = 1e-5)
{
    return std::abs(v[0] - x) < tolerance && std::abs(v[1] - y) < tolerance
           && std::abs(v[2] - z) < tolerance;
}

} // namespace

// While "Draw clipping rectangle" is checked the mouse works on the current model's clip
// plane, and the panel's fields follow every move.
class TestClipMode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void leftDragTurnsThePlane();
    void rightDragMovesThePlane();
    void middleDragPushesThePlane();
    void zoomingLeavesEverything();
    void bothButtonsStillZoom();
    void withoutTheBoxTheModelTurns();

private:
    // The square open, the clipping rectangle shown.
    std::unique_ptr<Vistrel> clipWindow()
    {
        // Every failed step returns null, so the caller's QVERIFY(win) stops the test.
        auto win = showWindow();
        if (!win || win->loadSettings(false) != 0)
            return nullptr;
        const QString path = TestSupport::writeFile(dir.path(), "square.off", square);
        if (win->openFileByPath(path) != 1 || !win->ui.intersectControl)
            return nullptr;
        QCheckBox *box = win->ui.intersectControl->ui->checkBox_clipping_r;
        // The click lands near the left edge and halfway down the box.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        // The window is returned only if the click left the box checked.
        return box->isChecked() ? std::move(win) : nullptr;
    }
    QTemporaryDir dir;
};

void TestClipMode::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    // HOME points at the temporary directory, so anything written under the home folder lands
    // there.
    qputenv("HOME", dir.path().toLocal8Bit());
}

// Starts from the normal (1, 0, 0) and checks that a left drag turns only the plane.
void TestClipMode::leftDragTurnsThePlane()
{
    auto win = clipWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    IntersectControl *panel = win->ui.intersectControl;
    const std::vector<float> before = matrixOf(m->transform);
    QVERIFY(near(m->clipPlane->normal, 1, 0, 0));
    // 60 pixels to the right: -pi/6 about Y.
    mouseDrag(view, QPoint(100, 100), QPoint(160, 100), Qt::LeftButton);
    QCOMPARE(matrixOf(m->transform), before);
    QVERIFY(near(m->clipPlane->normal, std::cos(M_PI / 6), 0, 0.5));
    // The normal field shows the turned normal, and the point field still shows the origin.
    QCOMPARE(panel->ui->lineEdit_normal->text(), QStringLiteral("0.866;0.000;0.50"));
    QCOMPARE(panel->ui->lineEdit_point->text(), QStringLiteral("0.00;0.00;0.00"));
    // The plane's own transform holds no more than one move.
    QVERIFY(isIdentity(m->clipPlane->transform.get()));
    // The rectangle is fitted to the turned plane.
    QVERIFY(m->clipPlane->count >= 3);
    // A second move turns on from there, at full precision.
    sendMouse(view, QEvent::MouseMove, QPoint(220, 100), Qt::NoButton, Qt::LeftButton);
    // 120 pixels from the press in all gives -pi/3, so the normal becomes (cos pi/3, 0, sin pi/3).
    // The model's matrix is still untouched.
    QVERIFY(near(m->clipPlane->normal, std::cos(M_PI / 3), 0, std::sin(M_PI / 3)));
    QCOMPARE(matrixOf(m->transform), before);
}

// A drag 50 pixels right and 20 up moves the plane's point by 50 * 2 / s and 20 * 2 / s view
// units. Both are divided by the model's scale factor, and s is the shorter side of the view.
void TestClipMode::rightDragMovesThePlane()
{
    auto win = clipWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    const std::vector<float> before = matrixOf(m->transform);
    const double s = std::min(view->width(), view->height());
    const double f = m->transform->scaleFactor;
    mouseDrag(view, QPoint(100, 100), QPoint(150, 80), Qt::RightButton);
    QCOMPARE(matrixOf(m->transform), before);
    // The float casts reproduce the single-precision rounding of the expected value.
    QVERIFY(near(m->clipPlane->point, float(float(50 * 2 / s) / f), float(float(20 * 2 / s) / f), 0));
    QVERIFY(near(m->clipPlane->normal, 1, 0, 0));
    QVERIFY(isIdentity(m->clipPlane->transform.get()));
    const double *p = m->clipPlane->point;
    // The point field shows each coordinate with two decimals, separated by semicolons.
    QCOMPARE(win->ui.intersectControl->ui->lineEdit_point->text(),
             QString::number(p[0], 'f', 2) + ";" + QString::number(p[1], 'f', 2) + ";0.00");
}

void TestClipMode::middleDragPushesThePlane()
{
    auto win = clipWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    IntersectControl *panel = win->ui.intersectControl;
    // ChangeSurf reads the typed normal 0;0;1 into the clip plane. This puts the plane facing the
    // viewer before the middle drag.
    panel->ui->lineEdit_normal->setText(QStringLiteral("0;0;1"));
    panel->ChangeSurf();
    QVERIFY(near(m->clipPlane->normal, 0, 0, 1));
    const std::vector<float> before = matrixOf(m->transform);
    const double s = std::min(view->width(), view->height());
    const double f = m->transform->scaleFactor;
    // The drag goes 30 pixels straight down, so only the push along the normal is expected.
    mouseDrag(view, QPoint(100, 100), QPoint(100, 130), Qt::MiddleButton);
    QCOMPARE(matrixOf(m->transform), before);
    // Along the normal, towards the viewer for a downward drag: -2 view units per s pixels.
    const double dz = float(float(30 * -2 / s) / f);
    QVERIFY(near(m->clipPlane->point, 0, 0, dz));
    QVERIFY(near(m->clipPlane->normal, 0, 0, 1));
    QVERIFY(isIdentity(m->clipPlane->transform.get()));
}

// The wheel turns and the zoom commands leave the matrix, the point and the normal as they were.
void TestClipMode::zoomingLeavesEverything()
{
    auto win = clipWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    const std::vector<float> before = matrixOf(m->transform);
    for (int delta : {120, -240})
        wheelTurn(view, delta);
    view->zoomIn();
    view->zoomOut();
    QCOMPARE(matrixOf(m->transform), before);
    QVERIFY(near(m->clipPlane->point, 0, 0, 0));
    QVERIFY(near(m->clipPlane->normal, 1, 0, 0));
    QVERIFY(isIdentity(m->clipPlane->transform.get()));
}

// With both buttons held, a 10 pixel drag downward still scales the model by 1.02 and leaves the
// normal alone.
void TestClipMode::bothButtonsStillZoom()
{
    auto win = clipWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    const float scale = m->transform->scaleFactor;
    mouseDrag(view, QPoint(100, 100), QPoint(100, 110), Qt::LeftButton | Qt::RightButton);
    QCOMPARE(m->transform->scaleFactor, scale * 1.02f);
    QVERIFY(near(m->clipPlane->normal, 1, 0, 0));
}

// A second click unchecks the box. The same left drag then changes the model's matrix, the plane
// and its normal field stay, and the wheel scales by 1.1 as usual.
void TestClipMode::withoutTheBoxTheModelTurns()
{
    auto win = clipWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    QCheckBox *box = win->ui.intersectControl->ui->checkBox_clipping_r;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    QVERIFY(!box->isChecked());
    const std::vector<float> before = matrixOf(m->transform);
    const QString normalText = win->ui.intersectControl->ui->lineEdit_normal->text();
    mouseDrag(view, QPoint(100, 100), QPoint(160, 100), Qt::LeftButton);
    QVERIFY(matrixOf(m->transform) != before);
    QVERIFY(near(m->clipPlane->normal, 1, 0, 0));
    QCOMPARE(win->ui.intersectControl->ui->lineEdit_normal->text(), normalText);
    const float scale = m->transform->scaleFactor;
    wheelTurn(view, 120);
    QCOMPARE(m->transform->scaleFactor, scale * 1.1f);
}

QTEST_MAIN(TestClipMode)
#include "tst_clipmode.moc"
