/*
 * Tests the gradient legend panel of the main window. Each case writes a small data file into the
 * temporary directory, opens it in a shown window and usually switches the faces to function
 * colours. It then grabs the panel as an image and checks it: text regions against pictures drawn
 * here, bar ends against the colour map's palette, or every pixel against one background colour.
 * initTestCase must run first, since it readies the GUI fixture and the directory that open()
 * writes into.
 */
#include "guifixture.h"

#include "panels/gradientcontrol.h"

#include <QAction>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A triangle with the vertex function "height" over lo .. hi.
QByteArray triangle(double lo, double hi)
{
    // The middle vertex gets the mean of the extremes, so triangle(0, 6) carries heights 0, 3 and
    // 6.
    const QByteArray mid = QByteArray::number((lo + hi) / 2);
    return "VARIABLES = \"X\", \"Y\", \"Z\", \"height\"\n"
           "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
           "0 0 0 " + QByteArray::number(lo) + "\n1 0 0 " + mid + "\n0 1 0 "
           + QByteArray::number(hi) + "\n1 2 3\n";
}

// The legend's texts as the panel should show them, drawn over its blank picture: the
// values from the top down at their base lines, the extremes and the name in bold.
QImage expectedLegend(const QImage &blank, const QFont &font, const QStringList &values,
                      const QString &name)
{
    QImage out = blank.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&out);
    painter.setFont(font);
    // Only the five inner values go at these fixed base lines, about 33 pixels apart. With {"6",
    // ..., "0"}, "5" lands at y 58 and "1" at y 191, while the first and last values are drawn
    // separately below.
    const int baseLines[] = {58, 91, 124, 158, 191};
    for (int k = 1; k <= 5; ++k)
        painter.drawText(QPoint(45, baseLines[k - 1]), values.at(k));
    // The bold font prefers Arial and falls back to Liberation Sans when Arial is not installed.
    const QString family = QFontDatabase().families().contains(QStringLiteral("Arial"))
                               ? QStringLiteral("Arial")
                               : QStringLiteral("Liberation Sans");
    painter.setFont(QFont(family, 12, QFont::Bold));
    painter.drawText(QPoint(45, 35), values.first());
    painter.drawText(QPoint(45, 230), values.last());
    painter.setFont(QFont(family, 14, QFont::Bold));
    painter.drawText(QPoint(2, 20), name);
    return out;
}

// The mean difference per channel over the rectangle.
double meanDifference(const QImage &a, const QImage &b, const QRect &area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green())
                   + std::abs(p.blue() - q.blue());
        }
    // The sum spans three channels per pixel, so the result is a mean channel difference on the
    // 0..255 scale. For the 110 x 250 text area that is 82500 channel values.
    return sum / (3.0 * area.width() * area.height());
}

bool nearColour(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestGradient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void legendOfTheFunction();
    void barRunsThroughThePalette();
    void blankWithoutFunction();
    void followsTheFaceMode();

private:
    std::unique_ptr<Vistrel> open(const QByteArray &contents, const QString &name = "t.dat")
    {
        return showWindowWithFile(dir.path(), name, contents);
    }
    QTemporaryDir dir;
};

void TestGradient::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    // HOME points into the temporary directory, so settings the window reads or writes land there.
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestGradient::legendOfTheFunction()
{
    auto win = open(triangle(0, 6));
    QVERIFY(win);
    win->ui.actionViewFacesFunction->trigger();
    GradientControl *legend = win->ui.gradientControl;
    QVERIFY(legend);
    QCOMPARE(legend->size(), QSize(160, 250));
    QCOMPARE(legend->windowTitle(), QStringLiteral("Gradient"));
    ModelClass *m = win->ui.glWidget->modelList.current();

    // With functionLocation 0 the grab becomes the background that expectedLegend paints the texts
    // onto. Restoring 1 brings the legend back for the real grab.
    m->functionLocation = 0;
    const QImage blank = legend->grab().toImage();
    m->functionLocation = 1;
    const QImage shown = legend->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(160, 250));

    // Columns from x 45 onward hold only texts, so the coloured bar to the left does not enter the
    // comparison.
    const QRect texts(45, 0, 110, 250);
    const QImage expected = expectedLegend(blank, legend->font(),
                                           {"6", "5", "4", "3", "2", "1", "0"}, "height");
    const double difference = meanDifference(shown, expected, texts);
    QVERIFY2(difference < 1.0, qPrintable(QString::number(difference)));
    // The same texts the other way up do not pass for them.
    const QImage reversed = expectedLegend(blank, legend->font(),
                                           {"0", "1", "2", "3", "4", "5", "6"}, "height");
    const double other = meanDifference(shown, reversed, texts);
    // A ratio, not an absolute bound, shows the match depends on the order of the values rather
    // than on any text being present.
    QVERIFY2(other > 2 * difference,
             qPrintable(QString::number(other) + " " + QString::number(difference)));
    // The top 24 rows hold the function name drawn at (2, 20).
    QVERIFY(meanDifference(shown, expected, QRect(0, 0, 160, 24)) < 1.0);
}

void TestGradient::barRunsThroughThePalette()
{
    auto win = open(triangle(0, 6));
    QVERIFY(win);
    win->ui.actionViewFacesFunction->trigger();
    GradientControl *legend = win->ui.gradientControl;
    QVERIFY(legend);
    const QImage shown = legend->grab().toImage();
    const ColorMapClass &map = win->ui.glWidget->colorMap;
    QVERIFY(map.count > 1);
    // The palette holds four bytes per entry. Entry n starts at 4 * n; with a count of 256 the
    // last starts at byte 1020.
    const unsigned char *rgba = map.palette.data();
    const QColor first(rgba[0], rgba[1], rgba[2]);
    const int last = 4 * (map.count - 1);
    const QColor top(rgba[last], rgba[last + 1], rgba[last + 2]);
    // Near the top the bar shows the last palette colour and near the bottom the first, each
    // within 30 per channel.
    QVERIFY2(nearColour(shown.pixelColor(17, 27), top, 30), qPrintable(shown.pixelColor(17, 27).name()));
    QVERIFY2(nearColour(shown.pixelColor(17, 222), first, 30), qPrintable(shown.pixelColor(17, 222).name()));
    // The ticks beside the bar are white.
    QCOMPARE(shown.pixelColor(37, 26), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(37, 223), QColor(Qt::white));
}

void TestGradient::blankWithoutFunction()
{
    // An OFF file gives the model no function, so functionLocation stays 0.
    auto win = open("OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "t.off");
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    QCOMPARE(m->functionLocation, 0);
    // The panel is created directly here, because no function-colour mode was chosen to create it.
    win->createGradientControl();
    QVERIFY(win->ui.gradientControl);
    const QImage shown = win->ui.gradientControl->grab().toImage();
    // The reference colour is taken from a single pixel. Every pixel of the left 120 columns must
    // equal it, so no bar, tick or text appears.
    const QColor ground = shown.pixelColor(80, 240);
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 120; ++x)
            QCOMPARE(shown.pixelColor(x, y), ground);
}

// The legend is there while the faces show function colours, and gone with any other mode.
void TestGradient::followsTheFaceMode()
{
    auto win = open(triangle(0, 6));
    QVERIFY(win);
    QVERIFY(!win->ui.gradientControl);
    win->ui.actionViewFacesFunction->trigger();
    QVERIFY(win->ui.gradientControl);
    // Rebuilding the interface while function colours are on keeps the panel.
    win->ui.glWidget->updateInterface();
    QVERIFY(win->ui.gradientControl);
    win->ui.actionViewFacesNormal->trigger();
    QVERIFY(!win->ui.gradientControl);
}

QTEST_MAIN(TestGradient)
#include "tst_gradient.moc"
