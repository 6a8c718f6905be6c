/*
 * Checks the colour size panel shown in function colour mode: its two spin boxes, its repeat,
 * exact and white faces boxes, and what they rebuild. Most tests use stripInFunctionColours, which
 * opens a 10 x 2 strip whose vertex function runs 0 to 10 and switches faces to function colours,
 * and that switch creates the panel. Input goes through simulated clicks and key presses so the
 * panel's own handlers run. Results are read from the view's colorMap, the mesh's isoline points
 * and painted frames located with drawnAt. Two tests build a panel directly on a window, one to
 * call exactLevel, one to change sizes outside function colours.
 */
#include "guifixture.h"

#include "panels/colorsizecontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A 10 x 2 strip in the plane z = 0 whose vertex function equals x, so that it runs 0..10.
const QByteArray linearStrip =
    "COFF\n4 2 0\n0 0 0 0\n10 0 0 10\n10 2 0 10\n0 2 0 0\n3 0 1 2\n3 0 2 3\n";

void click(QAbstractButton *box)
{
    // The click lands near the left edge and halfway down the box.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// Replaces the spin box's value by typing it.
void typeValue(QSpinBox *box, int value)
{
    // Ctrl+A selects the old text so the typed digits replace it. Return then commits the value.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
}

// True when some pixel within two pixels of the point is black.
bool blackNear(const QImage &frame, QPoint at)
{
    // Scans a 5 x 5 square centred on the point and skips pixels outside the frame. The alpha byte
    // is masked off, so only RGB must be zero.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (frame.rect().contains(p) && (frame.pixel(p) & 0xffffff) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

class TestColorSize : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openingShowsTheColourMap();
    void paletteAndFunctionSize_data();
    void paletteAndFunctionSize();
    void exactValueDrawsOneIsoline();
    void exactLevel_data();
    void exactLevel();
    void exactFieldFollowsItsBox();
    void whiteFacesShowOnlyIsolines();
    void otherFaceModeKeepsTheIsolines();
    void panelFollowsTheFaceMode();
    void isolineActionSwitchesLines();

private:
    // A fresh window with the strip open and shown in function colours.
    std::unique_ptr<Vistrel> stripInFunctionColours()
    {
        auto win = showWindow();
        if (!win || win->loadSettings(false) != 0)
            return nullptr;
        const QString path = TestSupport::writeFile(dir.path(), "strip.off", linearStrip);
        if (win->openFileByPath(path) != 1)
            return nullptr;
        win->ui.actionViewFacesFunction->trigger();
        return win;
    }
    QTemporaryDir dir;
};

void TestColorSize::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    // HOME points at the temporary directory, so anything written under the home folder lands
    // there.
    qputenv("HOME", dir.path().toLocal8Bit());
}

// Opening function colours gives a function size and palette size of 9 and leaves every box
// unchecked. The exact field and its label are hidden, and the colour map holds 9 entries with
// period 9, no repeat and no white faces.
void TestColorSize::openingShowsTheColourMap()
{
    auto win = stripInFunctionColours();
    QVERIFY(win);
    ColorSizeControl *panel = win->ui.colorSizeControl;
    QVERIFY(panel);
    QCOMPARE(panel->windowTitle(), QStringLiteral("Color size control"));
    QCOMPARE(panel->ui.spinBox_func_size->value(), 9);
    QCOMPARE(panel->ui.spinBox_palette_size->value(), 9);
    QVERIFY(!panel->ui.checkBox_repeat->isChecked());
    QVERIFY(!panel->ui.checkBox_color->isChecked());
    QVERIFY(!panel->ui.checkBox_exact->isChecked());
    QVERIFY(panel->ui.lineEdit_exact->isHidden());
    QVERIFY(panel->ui.label_exact->isHidden());
    const ColorMapClass &map = win->ui.glWidget->colorMap;
    QCOMPARE(map.count, 9);
    QCOMPARE(map.period, 9);
    QCOMPARE(map.repeat, 0);
    QCOMPARE(map.facesWhite, 0);
}

// Without repeat, the count follows the palette size and the function size does not count: 20 and
// 5 give 5 entries. With repeat, the count is the function size and the period is the palette
// size: 20 entries of period 5.
void TestColorSize::paletteAndFunctionSize_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("functionSize");
    QTest::addColumn<int>("paletteSize");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("period");
    QTest::newRow("no repeat: one entry per colour") << false << 20 << 5 << 5 << 5;
    QTest::newRow("repeat: five colours four times") << true << 20 << 5 << 20 << 5;
    QTest::newRow("repeat, smallest sizes") << true << 2 << 2 << 2 << 2;
    QTest::newRow("no repeat, largest palette") << false << 3 << 110 << 110 << 110;
}

void TestColorSize::paletteAndFunctionSize()
{
    QFETCH(bool, repeat);
    QFETCH(int, functionSize);
    QFETCH(int, paletteSize);
    auto win = stripInFunctionColours();
    QVERIFY(win);
    ColorSizeControl *panel = win->ui.colorSizeControl;
    QVERIFY(panel);
    if (repeat)
        click(panel->ui.checkBox_repeat);
    QCOMPARE(panel->ui.checkBox_repeat->isChecked(), repeat);
    typeValue(panel->ui.spinBox_func_size, functionSize);
    typeValue(panel->ui.spinBox_palette_size, paletteSize);
    const ColorMapClass &map = win->ui.glWidget->colorMap;
    QTEST(map.count, "count");
    QTEST(map.period, "period");
    QCOMPARE(map.repeat, repeat ? 1 : 0);
    // The palette was rebuilt with the new sizes: entry 0 is blue, the last of a period red.
    QCOMPARE(int(map.palette.size()), map.count * 4);
    QCOMPARE(int(map.palette[2]), 229);
    QCOMPARE(int(map.palette[(map.period - 1) * 4]), 229);
    QCOMPARE(int(map.palette[(map.period - 1) * 4 + 2]), 0);
}

// The isoline action is turned on first, so band isolines exist before the exact value is typed.
void TestColorSize::exactValueDrawsOneIsoline()
{
    auto win = stripInFunctionColours();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    QVERIFY(win->ui.actionViewColorLines->isEnabled());
    win->ui.actionViewColorLines->trigger();
    QVERIFY(m->getViewColorLines());
    ColorSizeControl *panel = win->ui.colorSizeControl;
    QVERIFY(panel);
    MeshClass *mesh = m->meshes.front().get();
    // Band isolines first: several levels.
    QVERIFY(mesh->isolinePointCount > 2);

    QImage frame = paintedFrame(view);
    const QPoint at = drawnAt(m, 2.5, 1, 0);
    // Before the exact value, no band line passes near x = 2.5.
    QVERIFY2(!blackNear(frame, at), "no line at x = 2.5 before the exact value");

    // Checking the exact box shows its field. Typing 2.5 and pressing Return replaces the band
    // lines with the single level 2.5.
    click(panel->ui.checkBox_exact);
    QVERIFY(panel->ui.lineEdit_exact->isVisible());
    panel->ui.lineEdit_exact->setFocus();
    QTest::keyClicks(panel->ui.lineEdit_exact, QStringLiteral("2.5"));
    QTest::keyClick(panel->ui.lineEdit_exact, Qt::Key_Return);

    // One segment per triangle, every point at x = 2.5.
    QCOMPARE(mesh->isolinePointCount, 4);
    for (int i = 0; i < mesh->isolinePointCount; ++i)
        QVERIFY(std::abs(mesh->isolinePoints[3 * i] - 2.5f) < 1e-5f);
    frame = paintedFrame(view);
    QVERIFY2(blackNear(frame, drawnAt(m, 2.5, 1, 0)), "the isoline is drawn at x = 2.5");
    // Nothing is drawn at x = 6 once only the 2.5 level is left.
    QVERIFY(!blackNear(frame, drawnAt(m, 6, 1, 0)));
}

// exactLevel maps the typed value onto the function's range: (2.5 - 0) / 10 = 0.25. Values outside
// the range are not clamped: 15 gives 1.5 and -5 gives -0.5. A constant function gives 0. Text
// that is not a number reads as 0: (0 - 2) / (4 - 2) = -1.
void TestColorSize::exactLevel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("lo");
    QTest::addColumn<float>("hi");
    QTest::addColumn<double>("level");
    QTest::newRow("inside") << "2.5" << 0.0f << 10.0f << 0.25;
    QTest::newRow("above the range") << "15" << 0.0f << 10.0f << 1.5;
    QTest::newRow("below the range") << "-5" << 0.0f << 10.0f << -0.5;
    QTest::newRow("constant function") << "3" << 3.0f << 3.0f << 0.0;
    QTest::newRow("not a number reads 0") << "abc" << 2.0f << 4.0f << -1.0;
}

void TestColorSize::exactLevel()
{
    QFETCH(QString, text);
    QFETCH(float, lo);
    QFETCH(float, hi);
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = addModel(win->ui.glWidget, "m");
    m->vertexFunctionNames << "f";
    QVERIFY(m->vertFuncMin.allocate(1) && m->vertFuncMax.allocate(1));
    m->vertFuncMin[0] = lo;
    m->vertFuncMax[0] = hi;
    // The panel is built on the stack for this window and view. The function range it uses comes
    // from entry 0 of vertFuncMin and vertFuncMax.
    ColorSizeControl panel(win.get(), win->ui.glWidget);
    panel.ui.lineEdit_exact->setText(text);
    QTEST(panel.exactLevel(m), "level");
}

void TestColorSize::exactFieldFollowsItsBox()
{
    auto win = stripInFunctionColours();
    QVERIFY(win);
    ColorSizeControl *panel = win->ui.colorSizeControl;
    QVERIFY(panel);
    // Each click on the exact box toggles its label and field, showing them and then hiding them
    // again.
    click(panel->ui.checkBox_exact);
    QVERIFY(panel->ui.label_exact->isVisible());
    QVERIFY(panel->ui.lineEdit_exact->isVisible());
    click(panel->ui.checkBox_exact);
    QVERIFY(panel->ui.label_exact->isHidden());
    QVERIFY(panel->ui.lineEdit_exact->isHidden());
}

// First checks that the face at x = 6.3 is coloured. Checking the box sets facesWhite, sets the
// second byte of every palette entry to 255 and paints that face white. Unchecking restores the
// colour.
void TestColorSize::whiteFacesShowOnlyIsolines()
{
    auto win = stripInFunctionColours();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    ColorSizeControl *panel = win->ui.colorSizeControl;
    QVERIFY(panel);
    paintedFrame(view);
    const QPoint face = drawnAt(m, 6.3, 1, 0);
    QVERIFY(QColor(paintedFrame(view).pixel(face)) != QColor(Qt::white));
    click(panel->ui.checkBox_color);
    QCOMPARE(view->colorMap.facesWhite, 1);
    for (size_t i = 0; i < view->colorMap.palette.size(); i += 4)
        QCOMPARE(int(view->colorMap.palette[i + 1]), 255);
    QCOMPARE(QColor(paintedFrame(view).pixel(face)), QColor(Qt::white));
    click(panel->ui.checkBox_color);
    QCOMPARE(view->colorMap.facesWhite, 0);
    QVERIFY(QColor(paintedFrame(view).pixel(face)) != QColor(Qt::white));
}

// Outside function colours the colour map changes, the model's lines and lists stay.
void TestColorSize::otherFaceModeKeepsTheIsolines()
{
    auto win = stripInFunctionColours();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    win->ui.actionViewColorLines->trigger();
    const int lines = m->meshes.front()->isolinePointCount;
    QVERIFY(lines > 0);
    // A second panel, made on the stack, works on the same view.
    ColorSizeControl panel(win.get(), view);
    // The faces leave function colours, and rebuildColors is cleared so that any later request to
    // rebuild would show.
    m->setViewFaces(1);
    m->rebuildColors = false;
    // A palette size of 3 still reaches the colour map. The isoline count and rebuildColors stay
    // as they were.
    typeValue(panel.ui.spinBox_palette_size, 3);
    QCOMPARE(view->colorMap.count, 3);
    QCOMPARE(m->meshes.front()->isolinePointCount, lines);
    QVERIFY(!m->rebuildColors);
}

void TestColorSize::panelFollowsTheFaceMode()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    const QString path = TestSupport::writeFile(dir.path(), "strip.off", linearStrip);
    // Opening the file does not create the panel; switching faces to function colours does.
    QCOMPARE(win->openFileByPath(path), 1);
    QVERIFY(!win->ui.colorSizeControl);
    win->ui.actionViewFacesFunction->trigger();
    QVERIFY(win->ui.colorSizeControl);
    typeValue(win->ui.colorSizeControl->ui.spinBox_palette_size, 6);
    // A new panel shows the colour map as it is now.
    view->updateInterface();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(win->findChildren<ColorSizeControl *>().size(), 1);
    QVERIFY(win->ui.colorSizeControl);
    QCOMPARE(win->ui.colorSizeControl->ui.spinBox_palette_size->value(), 6);
    QCOMPARE(win->ui.colorSizeControl->ui.spinBox_func_size->value(), 6);
    win->ui.actionViewFacesNormal->trigger();
    // Normal faces close the panel, but the colour map keeps period 6.
    QVERIFY(!win->ui.colorSizeControl);
    QCOMPARE(view->colorMap.period, 6);
}

// The isoline action switches lines on and off. The mesh holds isoline points only while it is on:
// none at first, some after the first trigger, none after the second.
void TestColorSize::isolineActionSwitchesLines()
{
    auto win = stripInFunctionColours();
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    MeshClass *mesh = m->meshes.front().get();
    QCOMPARE(mesh->isolinePointCount, 0);
    win->ui.actionViewColorLines->trigger();
    QVERIFY(win->ui.actionViewColorLines->isChecked());
    QVERIFY(mesh->isolinePointCount > 0);
    win->ui.actionViewColorLines->trigger();
    QVERIFY(!m->getViewColorLines());
    QCOMPARE(mesh->isolinePointCount, 0);
}

QTEST_MAIN(TestColorSize)
#include "tst_colorsize.moc"
