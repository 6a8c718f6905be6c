/*
 * Checks the opacity panel and the transparency action against one opened square. Before each
 * test, init opens a fresh window, loads the default settings and opens the square, then keeps its
 * model; cleanup destroys the window so no panel or model carries over. The slider runs from 0 to
 * 255, and the model's opacity is the slider value divided by 255. The tests check the slider and
 * the model together, and one also reads a painted pixel.
 */
#include "guifixture.h"

#include "panels/opacitycontrol.h"

#include <QAction>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// One square filling the middle of the view.
const QByteArray square = "OFF\n4 1 0\n-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n4 0 1 2 3\n";

// The view's clear colour: the square's opaque pixel must differ from it, and the blended pixel
// must lie between the two.
const QColor background(83, 88, 112);

// Inclusive in either order, so between(90, 100, 83) and between(90, 83, 100) both hold.
bool between(int value, int a, int b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

} // namespace

class TestOpacity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { win.reset(); }
    void opaqueModelStartsHalfTransparent();
    void halfTransparentModelKeepsItsValue();
    void refreshReadsTheModelWithoutTheHalfRule();
    void sliderSetsTheOpacity();
    void halfTransparentModelBlendsWithTheBackground();
    void switchingTransparencyOffClosesThePanel();

private:
    QTemporaryDir dir;
    std::unique_ptr<Vistrel> win;
    ModelClass *model = nullptr;
};

void TestOpacity::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    // Points the home directory at the temporary folder, so anything the window keeps under home
    // stays out of the user's own.
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestOpacity::init()
{
    win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->loadSettings(false), 0);
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "square.off", square)), 1);
    model = win->ui.glWidget->modelList.current();
    // No opacity panel exists until transparency is switched on.
    QVERIFY(!win->ui.opacityControl);
}

void TestOpacity::opaqueModelStartsHalfTransparent()
{
    QCOMPARE(model->opacity, 1.0);
    win->ui.actionViewTransparent->trigger();
    OpacityControl *panel = win->ui.opacityControl;
    QVERIFY(panel);
    QCOMPARE(panel->windowTitle(), QStringLiteral("Opacity"));
    QCOMPARE(win->dockWidgetArea(panel), Qt::LeftDockWidgetArea);
    // An opaque model does not open at 255: it starts at 128, and its opacity becomes 128/255 ≈
    // 0.502.
    QCOMPARE(panel->ui->horizontalSlider->value(), 128);
    QVERIFY(model->transparent);
    QCOMPARE(model->opacity, 128 / 255.0);
}

void TestOpacity::halfTransparentModelKeepsItsValue()
{
    win->ui.actionViewTransparent->setChecked(true);
    model->setOpacity(true, 0.5);
    win->createOpacityControl();
    // 0.5 × 255 = 127.5 lands on 127, not 128, and the model is written back as 127/255 ≈ 0.498.
    QCOMPARE(win->ui.opacityControl->ui->horizontalSlider->value(), 127);
    QCOMPARE(model->opacity, 127 / 255.0);
}

void TestOpacity::refreshReadsTheModelWithoutTheHalfRule()
{
    win->ui.actionViewTransparent->trigger();
    OpacityControl *panel = win->ui.opacityControl;
    model->setOpacity(true, 1.0);
    // initFields rereads the model, so an opacity of 1.0 shows as 255 instead of the 128 used when
    // the panel first opens.
    panel->initFields();
    QCOMPARE(panel->ui->horizontalSlider->value(), 255);
    // 255 means opaque, whatever the transparency action says.
    QVERIFY(!model->transparent);
    QCOMPARE(model->opacity, 1.0);
}

void TestOpacity::sliderSetsTheOpacity()
{
    win->ui.actionViewTransparent->trigger();
    QSlider *slider = win->ui.opacityControl->ui->horizontalSlider;
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    // One Right key moves the slider one step, from 128 to 129.
    QCOMPARE(slider->value(), 129);
    QCOMPARE(model->opacity, 129 / 255.0);
    QTest::keyClick(slider, Qt::Key_Home);
    // Home drives the slider to 0: a fully clear model still counts as transparent.
    QCOMPARE(model->opacity, 0.0);
    QVERIFY(model->transparent);
    // The interface refresh keeps the value the user chose.
    win->ui.glWidget->updateInterface();
    QVERIFY(win->ui.opacityControl);
    QCOMPARE(win->ui.opacityControl->ui->horizontalSlider->value(), 0);
    QCOMPARE(model->opacity, 0.0);
}

void TestOpacity::halfTransparentModelBlendsWithTheBackground()
{
    GLWidget *view = win->ui.glWidget;
    const QPoint centre = screenPoint(view, model, 0, 0, 0);
    QVERIFY(view->rect().contains(centre));
    const QColor opaque = paintedPixel(view, centre.x(), centre.y());
    QVERIFY(opaque != background);
    win->ui.actionViewTransparent->trigger();
    const QColor blended = paintedPixel(view, centre.x(), centre.y());
    QVERIFY2(blended != opaque && blended != background, qPrintable(blended.name()));
    QVERIFY(between(blended.red(), opaque.red(), background.red()));
    QVERIFY(between(blended.green(), opaque.green(), background.green()));
    QVERIFY(between(blended.blue(), opaque.blue(), background.blue()));
}

void TestOpacity::switchingTransparencyOffClosesThePanel()
{
    win->ui.actionViewTransparent->trigger();
    QVERIFY(win->ui.opacityControl);
    // A second trigger unchecks the action, removes the panel and gives the model back full
    // opacity.
    win->ui.actionViewTransparent->trigger();
    QVERIFY(!win->ui.actionViewTransparent->isChecked());
    QVERIFY(!win->ui.opacityControl);
    QVERIFY(!model->transparent);
    QCOMPARE(model->opacity, 1.0);
}

QTEST_MAIN(TestOpacity)
#include "tst_opacity.moc"
