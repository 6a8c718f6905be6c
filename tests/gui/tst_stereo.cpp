/*
 * Checks the stereo settings panel against the model it drives. Each test starts from a fresh
 * window with one model and a panel made by createStereo3DControl. The test then types into the
 * three spin boxes or clicks the radio buttons and check box, and reads the model's factors, ortho
 * flag, focal length and channel inversion back. Because panel() reads the window's ui pointer, it
 * always names the latest panel, or null once the panel is closed.
 */
#include "guifixture.h"

#include "panels/stereo3dcontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Returns the three spin box captions in panel order, so a test can compare them with one list in
// ortho or frustum mode.
QStringList labelTexts(const Ui::Stereo3DControl &form)
{
    return {form.label_eye_x->text(), form.label_eye_z->text(), form.label_focus_z->text()};
}

// Types a value into a spin box as a user does.
void typeValue(QDoubleSpinBox *box, const QString &text)
{
    // Focus and select-all make the typed text replace the current value instead of being appended
    // to it.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

void clickButton(QAbstractButton *button)
{
    // Clicks 5 pixels in from the left at mid-height, where a radio button or check box draws its
    // indicator, so the click lands on the control whatever its text width.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
}

} // namespace

// The display has no stereo buffers, so the panel is created directly rather than through
// the disabled stereo action.
class TestStereo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void init();
    void cleanup() { win.reset(); }
    void factorsFollowTheSpinBoxes();
    void reopenedPanelWritesItsOwnValues();
    void frustumChangesLabelsAndFocalLength();
    void invertSwapsOnlyTheCurrentModel();
    void stereoSlotOpensAndClosesThePanel();

private:
    // Null once the panel has been closed; tests use this to tell whether a panel exists.
    Stereo3DControl *panel() const { return win->ui.stereo3DControl; }

    std::unique_ptr<Vistrel> win;
    ModelClass *model = nullptr;
};

void TestStereo::init()
{
    // The disabled show-in-3D action confirms that the display has no stereo buffers.
    win = showWindow();
    QVERIFY(win);
    QVERIFY(!win->ui.actionShowIn3D->isEnabled());
    model = addModel(win->ui.glWidget, QStringLiteral("m"));
    win->createStereo3DControl();
    QVERIFY(panel());
}

void TestStereo::factorsFollowTheSpinBoxes()
{
    Ui::Stereo3DControl &form = *panel()->ui;
    QCOMPARE(panel()->windowTitle(), QStringLiteral("Stereo 3D settings"));
    QCOMPARE(win->dockWidgetArea(panel()), Qt::LeftDockWidgetArea);
    // The captions are the ortho ones, matching the ortho radio button that starts out checked.
    QCOMPARE(labelTexts(form), (QStringList{"Eye X-diff", "Eye Z", "Focus Z"}));
    QVERIFY(form.rb_ortho->isChecked());
    QCOMPARE(form.set_eye_x->singleStep(), 0.05);
    QCOMPARE(form.set_eye_z->maximum(), 50.0);
    typeValue(form.set_eye_x, "2");
    typeValue(form.set_eye_z, "3");
    typeValue(form.set_focus_z, "4");
    // Each spin box writes one factor: eye X-diff to nearFactor, eye Z to focalFactor, focus Z to
    // farFactor.
    QCOMPARE(model->nearFactor, 2.0);
    QCOMPARE(model->focalFactor, 3.0);
    QCOMPARE(model->farFactor, 4.0);
    // A spin box leaves the labels as they are.
    QCOMPARE(labelTexts(form), (QStringList{"Eye X-diff", "Eye Z", "Focus Z"}));
}

void TestStereo::reopenedPanelWritesItsOwnValues()
{
    Ui::Stereo3DControl &form = *panel()->ui;
    typeValue(form.set_eye_x, "2");
    typeValue(form.set_eye_z, "3");
    typeValue(form.set_focus_z, "4");
    clickButton(form.rb_frustrum);
    QVERIFY(!model->ortho);
    // Making a second panel gives default widgets (1.0 and ortho), and they are written straight
    // into the model. The 2, 3, 4 typed earlier and the frustum mode are overwritten.
    win->createStereo3DControl();
    Ui::Stereo3DControl &fresh = *panel()->ui;
    QCOMPARE(fresh.set_eye_x->value(), 1.0);
    QCOMPARE(fresh.set_focus_z->value(), 1.0);
    QCOMPARE(model->nearFactor, 1.0);
    QCOMPARE(model->focalFactor, 1.0);
    QCOMPARE(model->farFactor, 1.0);
    QVERIFY(model->ortho);
    QVERIFY(fresh.rb_ortho->isChecked());
}

void TestStereo::frustumChangesLabelsAndFocalLength()
{
    Ui::Stereo3DControl &form = *panel()->ui;
    clickButton(form.rb_frustrum);
    QVERIFY(form.rb_frustrum->isChecked());
    QVERIFY(!model->ortho);
    QCOMPARE(labelTexts(form), (QStringList{"Near", "Focus", "Far"}));
    // The focal length scales with focalFactor: 15 at the default factor 1, then 30 after typing
    // 2.
    QCOMPARE(model->stereoFocalLength, 15.0);
    typeValue(form.set_eye_z, "2");
    QCOMPARE(model->focalFactor, 2.0);
    QCOMPARE(model->stereoFocalLength, 30.0);
    QCOMPARE(labelTexts(form), (QStringList{"Near", "Focus", "Far"}));
    clickButton(form.rb_ortho);
    QVERIFY(model->ortho);
    QCOMPARE(labelTexts(form), (QStringList{"Eye X-diff", "Eye Z", "Focus Z"}));
}

void TestStereo::invertSwapsOnlyTheCurrentModel()
{
    ModelClass *other = model;
    // The newly added model becomes the one the panel acts on, and the first is kept to show that
    // it stays unchanged.
    model = addModel(win->ui.glWidget, QStringLiteral("n"));
    QVERIFY(!model->invertChannel);
    QCheckBox *box = panel()->ui->checkBox_invertChanel;
    QCOMPARE(box->text(), QStringLiteral("Invert R vs L"));
    clickButton(box);
    QVERIFY(model->invertChannel);
    QVERIFY(!other->invertChannel);
    clickButton(box);
    QVERIFY(!model->invertChannel);
}

void TestStereo::stereoSlotOpensAndClosesThePanel()
{
    GLWidget *view = win->ui.glWidget;
    // The panel is closed first, so the later value of ortho can only come from the panel that
    // changeShowIn3D opens.
    win->closeStereo3DControl();
    model->ortho = false;
    view->changeShowIn3D();
    QVERIFY(model->showIn3D);
    QVERIFY(panel());
    QVERIFY(model->ortho); // the new panel's values
    clickButton(panel()->ui->rb_frustrum);
    QVERIFY(!model->ortho);
    // Toggling again turns 3D off and closes the panel, and ortho is back to true even though
    // frustum was clicked.
    view->changeShowIn3D();
    QVERIFY(!model->showIn3D);
    QVERIFY(!panel());
    QVERIFY(model->ortho);
}

QTEST_MAIN(TestStereo)
#include "tst_stereo.moc"
