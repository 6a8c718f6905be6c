#include "guifixture.h"

#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <GL/gl.h>

namespace {

// A square of side 2 about the origin.
const QByteArray square = "OFF\n4 1 0\n-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n4 0 1 2 3\n";
// Two squares crossing each other along the y axis.
const QByteArray crossingSquares = "OFF\n8 2 0\n-1 -1 -0.5\n1 -1 0.5\n1 1 0.5\n-1 1 -0.5\n"
                                   "-1 -1 0.5\n1 -1 -0.5\n1 1 -0.5\n-1 1 0.5\n"
                                   "4 0 1 2 3\n4 4 5 6 7\n";

const QColor background(83, 88, 112);

int distance(const QColor &a, const QColor &b)
{
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// Runs a program to its end; its exit code, or -1 when it could not run.
int run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

QByteArray head(const QString &path, int bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

// The width of the first run of pixels unlike the background in row y, from the left.
int firstRunWidth(const QImage &picture, int y)
{
    int x = 0;
    while (x < picture.width() && distance(picture.pixelColor(x, y), background) < 40)
        ++x;
    int width = 0;
    while (x + width < picture.width() && distance(picture.pixelColor(x + width, y), background) >= 40)
        ++width;
    return width;
}

// The bounding box of the pixels that are not white.
QRect inkBox(const QImage &page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (distance(page.pixelColor(x, y), Qt::white) > 30)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The fill colour of the last polygon of an SVG document that holds the point: the one on
// top, as the document paints in order.
QColor svgFillAt(const QString &path, const QPointF &point, int *polygons)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QColor();
    QXmlStreamReader xml(&f);
    QColor found;
    *polygons = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("polygon"))
            continue;
        ++*polygons;
        QPolygonF polygon;
        const QStringList pairs = xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts);
        for (const QString &pair : pairs) {
            const QStringList xy = pair.split(',');
            if (xy.size() == 2)
                polygon << QPointF(xy[0].toDouble(), xy[1].toDouble());
        }
        if (polygon.containsPoint(point, Qt::OddEvenFill))
            found = QColor(xml.attributes().value("fill").toString());
    }
    return xml.hasError() ? QColor() : found;
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enlargedRasterPicture();
    void vectorPictures_data();
    void vectorPictures();
    void suffixInAnyCase_data();
    void suffixInAnyCase();
    void sortSwitchesOnlyVectorPictures();
    void failedSavesWarn_data();
    void failedSavesWarn();
    void cancelledDialogSavesNothing();
    void printFitsPage();
    void printPreviewShowsOnePage();
    void axesWithoutLabels();

private:
    // Opens the square, shrinks it into the middle of the view and gives the view the size.
    ModelClass *openModel(const QByteArray &contents, const QSize &size = QSize(800, 600));
    // Saves the view through the save dialog under the name; the dialogs' titles and texts.
    DialogAnswerer *save(const QString &name);
    QImage savedRaster(const QString &name);

    QTemporaryDir dir;
    std::unique_ptr<Vistrel> win;
    GLWidget *view = nullptr;
    std::unique_ptr<DialogAnswerer> answers;
};

void TestExport::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestExport::init()
{
    win = showWindow();
    QVERIFY(win);
    view = win->ui.glWidget;
    QCOMPARE(win->loadSettings(false), 0);
    // The save dialog starts there, and the tests answer it with names relative to it.
    win->LastFolder = dir.path();
}

void TestExport::cleanup()
{
    answers.reset();
    win.reset();
}

ModelClass *TestExport::openModel(const QByteArray &contents, const QSize &size)
{
    const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("model.off"), contents);
    if (win->openFileByPath(path) != 1)
        return nullptr;
    win->resize(win->size() + size - view->size());
    for (int i = 0; i < 100 && view->size() != size; ++i)
        QTest::qWait(10);
    if (view->size() != size)
        return nullptr;
    ModelClass *m = view->modelList.current();
    m->scale(0.6f / m->transform->scaleFactor);
    view->reshape();
    view->updateGL();
    return m;
}

DialogAnswerer *TestExport::save(const QString &name)
{
    answers = std::make_unique<DialogAnswerer>();
    answers->file(name);
    view->save2pic();
    return answers.get();
}

QImage TestExport::savedRaster(const QString &name)
{
    save(name);
    return QImage(dir.filePath(name));
}

void TestExport::enlargedRasterPicture()
{
    ModelClass *m = openModel(square, QSize(800, 600));
    QVERIFY(m);
    view->settings.lineThickness = 2;
    if (m->getViewFaces() != 0)
        win->ui.facesModeGroup->checkedAction()->trigger();
    win->ui.actionViewSurfaceEdges->trigger();
    QCOMPARE(m->getViewFaces(), 0);
    view->makeCurrent();
    view->reshape();
    GLfloat projection[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);

    view->settings.printingQuality = 1;
    const QImage small = savedRaster("small.png");
    view->settings.printingQuality = 4;
    const QImage large = savedRaster("large.png");
    QCOMPARE(answers->titles, QStringList{"Save image As..."});
    QCOMPARE(small.size(), QSize(800, 600));
    QCOMPARE(large.size(), QSize(3200, 2400));
    QVERIFY(!large.hasAlphaChannel());

    // The view keeps its size, projection, viewport and widths.
    QCOMPARE(view->size(), QSize(800, 600));
    view->makeCurrent();
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    QCOMPARE(QByteArray((const char *)after, sizeof after), QByteArray((const char *)projection, sizeof projection));
    QCOMPARE(view->viewport[2], 800);
    QCOMPARE(view->viewport[3], 600);
    QCOMPARE(view->settings.lineThickness, 2);
    QCOMPARE(view->settings.pointThickness, 4);

    // The square's left edge, four times as wide.
    const int thin = firstRunWidth(small, 300);
    const int wide = firstRunWidth(large, 1200);
    QVERIFY2(thin >= 1 && thin <= 3, qPrintable(QString::number(thin)));
    QVERIFY2(wide >= 6 && wide <= 10 && qAbs(wide - 4 * thin) <= 4, qPrintable(QString::number(wide)));

    // Away from the edges the large picture is the small one scaled up.
    int compared = 0;
    for (int y = 5; y < 600; y += 10) {
        for (int x = 5; x < 800; x += 10) {
            const QColor c = small.pixelColor(x, y);
            bool uniform = true;
            for (int dy = -3; dy <= 3 && uniform; ++dy)
                for (int dx = -3; dx <= 3 && uniform; ++dx)
                    uniform = distance(small.pixelColor(x + dx, y + dy), c) < 8;
            if (!uniform)
                continue;
            ++compared;
            QVERIFY2(distance(large.pixelColor(4 * x + 2, 4 * y + 2), c) < 8,
                     qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(compared > 4000);
}

void TestExport::vectorPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("encapsulated");
    QTest::newRow("svg") << "shot.svg" << QByteArray("<?xml") << false;
    QTest::newRow("pdf") << "shot.pdf" << QByteArray("%PDF") << false;
    QTest::newRow("ps") << "shot.ps" << QByteArray("%!PS-Adobe-3.0\n") << false;
    QTest::newRow("eps") << "shot.eps" << QByteArray("%!PS-Adobe-3.0 EPSF-3.0") << true;
}

void TestExport::vectorPictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, header);
    QFETCH(bool, encapsulated);
    QVERIFY(openModel(square));
    const QColor shown = paintedPixel(view, 400, 300);
    QVERIFY(distance(shown, background) > 30);

    save(name);
    QCOMPARE(answers->titles, QStringList{"Save image As..."});
    const QString path = dir.filePath(name);
    QVERIFY2(head(path, 64).startsWith(header), head(path, 64).constData());
    QCOMPARE(head(path, 200).contains("EPSF"), encapsulated);
    QCOMPARE(view->size(), QSize(800, 600));

    QColor drawn;
    const QString png = dir.filePath("rendered");
    if (name.endsWith(".svg")) {
        QCOMPARE(run("xmllint", {"--noout", path}), 0);
        int polygons = 0;
        drawn = svgFillAt(path, QPointF(400, 300), &polygons);
        QVERIFY(polygons > 0);
    } else {
        if (name.endsWith(".pdf"))
            QCOMPARE(run("pdftoppm", {"-r", "72", "-png", "-singlefile", path, png}), 0);
        else
            // An EPS page is its bounding box; PostScript is printed on a page of the view's size.
            QCOMPARE(run("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72", "-sDEVICE=png16m",
                                encapsulated ? "-dEPSCrop" : "-dFIXEDMEDIA", "-dDEVICEWIDTHPOINTS=800",
                                "-dDEVICEHEIGHTPOINTS=600", "-o", png + ".png", path}), 0);
        const QImage page(png + ".png");
        QCOMPARE(page.size(), QSize(800, 600));
        drawn = page.pixelColor(400, 300);
        // Outside the square the page keeps its paper.
        QVERIFY(distance(page.pixelColor(10, 10), Qt::white) < 10);
    }
    QVERIFY2(distance(drawn, shown) < 12, qPrintable(drawn.name() + " " + shown.name()));
}

void TestExport::suffixInAnyCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("PNG") << "upper.PNG" << QByteArray("\x89PNG");
    QTest::newRow("Jpeg") << "mixed.Jpeg" << QByteArray("\xff\xd8\xff");
    QTest::newRow("BMP") << "upper.BMP" << QByteArray("BM");
    QTest::newRow("Pdf") << "mixed.Pdf" << QByteArray("%PDF");
    QTest::newRow("EPS") << "upper.EPS" << QByteArray("%!PS-Adobe-3.0 EPSF");
}

void TestExport::suffixInAnyCase()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, header);
    QVERIFY(openModel(square));
    view->settings.printingQuality = 1;
    save(name);
    QCOMPARE(answers->titles, QStringList{"Save image As..."});
    QVERIFY(head(dir.filePath(name), 32).startsWith(header));
}

void TestExport::sortSwitchesOnlyVectorPictures()
{
    QVERIFY(openModel(crossingSquares));
    view->addYRotation(0.4f);
    view->settings.printingQuality = 2;
    QList<QByteArray> raster;
    QList<int> polygons;
    for (bool bsp : {false, true}) {
        view->settings.isBSPenable = bsp;
        const QString png = QString("sort%1.png").arg(bsp);
        save(png);
        raster << head(dir.filePath(png), 1 << 24);
        const QString svg = QString("sort%1.svg").arg(bsp);
        save(svg);
        int count = 0;
        svgFillAt(dir.filePath(svg), QPointF(0, 0), &count);
        polygons << count;
    }
    QVERIFY(!raster[0].isEmpty());
    QCOMPARE(raster[0], raster[1]);
    // Sorting by a BSP tree splits the crossing squares where they meet.
    QVERIFY2(polygons[1] > polygons[0], qPrintable(QString("%1 %2").arg(polygons[0]).arg(polygons[1])));
}

void TestExport::failedSavesWarn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("tif") << "shot.tif" << "Unknown picture format: %1";
    QTest::newRow("no suffix") << "shot" << "Unknown picture format: %1";
    QTest::newRow("png dot inside") << "shot.png.txt" << "Unknown picture format: %1";
    // A regular file stands where the folder should be, so nothing can be created in it.
    QTest::newRow("png in a file") << "plain/shot.png" << "Cannot save the picture %1";
    QTest::newRow("jpg in a file") << "plain/shot.jpg" << "Cannot save the picture %1";
    QTest::newRow("pdf in a file") << "plain/shot.pdf" << "Cannot save the picture %1";
    QTest::newRow("eps in a file") << "plain/shot.eps" << "Cannot save the picture %1";
}

void TestExport::failedSavesWarn()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QVERIFY(openModel(square));
    TestSupport::writeFile(dir.path(), "plain", "not a folder");
    view->settings.printingQuality = 2;
    const QColor before = paintedPixel(view, 400, 300);
    save(name);
    const QString path = dir.filePath(name);
    QCOMPARE(answers->titles, QStringList({"Save image As...", "Warning"}));
    QCOMPARE(answers->texts.last(), message.arg(path));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(head(dir.filePath("plain"), 64), QByteArray("not a folder"));
    QCOMPARE(view->size(), QSize(800, 600));
    QCOMPARE(paintedPixel(view, 400, 300), before);
}

void TestExport::cancelledDialogSavesNothing()
{
    QVERIFY(openModel(square));
    QString folder;
    QStringList filters;
    answers = std::make_unique<DialogAnswerer>();
    answers->then([&](QWidget *w) {
        if (auto *d = qobject_cast<QFileDialog *>(w)) {
            folder = d->directory().absolutePath();
            filters = d->nameFilters();
        }
        static_cast<QDialog *>(w)->reject();
    });
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    win->ui.actionSaveAsImage->trigger();
    QCOMPARE(answers->titles, QStringList{"Save image As..."});
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(filters, QStringList({"JPG - JPEG(*.jpg *.jpeg)", "PNG - portable network graphics(*.png)",
                                   "BMP - Bitmap Picture(*.bmp)", "SVG - Scalable Vector Graphics(*.svg)",
                                   "PDF - Portable Document Format (*.pdf)", "PS - PostScript(*.ps)",
                                   "EPS - Encapsulated PostScript(*.eps)", ""}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

void TestExport::printFitsPage()
{
    QVERIFY(openModel(square, QSize(1000, 500)));
    view->settings.printingQuality = 2;
    const QString path = dir.filePath("print.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        view->printGLprint(&printer);
    }
    QCOMPARE(view->size(), QSize(1000, 500));
    QProcess info;
    info.start("pdfinfo", {path});
    QVERIFY(info.waitForFinished(60000));
    QVERIFY(info.readAllStandardOutput().contains("Pages:           1\n"));
    QCOMPARE(run("pdftoppm", {"-r", "72", "-png", "-singlefile", path, dir.filePath("page")}), 0);
    const QImage page(dir.filePath("page.png"));
    QCOMPARE(page.size(), QSize(595, 842));
    // The picture, 2:1, as wide as the page allows between its margins, in the middle.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QRectF area = printer.pageLayout().paintRectPoints();
    const QRect box = inkBox(page);
    QVERIFY2(qAbs(box.width() - area.width()) <= 2, qPrintable(QString::number(box.width())));
    QVERIFY(qAbs(box.width() - 2 * box.height()) <= 3);
    QVERIFY(qAbs(box.center().x() - area.center().x()) <= 2);
    QVERIFY(qAbs(box.center().y() - area.center().y()) <= 2);
    QVERIFY(distance(page.pixelColor(box.left() + 3, box.top() + 3), background) < 10);
}

void TestExport::printPreviewShowsOnePage()
{
    QVERIFY(openModel(square));
    QVERIFY(win->ui.actionPrint->isEnabled());
    int pages = -1;
    QPrinter::Orientation orientation = QPrinter::Portrait;
    answers = std::make_unique<DialogAnswerer>();
    answers->then([&](QWidget *w) {
        auto *preview = w->findChild<QPrintPreviewWidget *>();
        if (preview) {
            pages = preview->pageCount();
            orientation = preview->orientation();
        }
        static_cast<QDialog *>(w)->reject();
    });
    win->ui.actionPrint->trigger();
    QVERIFY(answers->done());
    QCOMPARE(pages, 1);
    QCOMPARE(orientation, QPrinter::Landscape);
    QCOMPARE(view->size(), QSize(800, 600));
}

// Text is painted by Qt over the window: pictures show the axes and their tick points
// without the labels, and no label leaves a box behind in a vector picture.
void TestExport::axesWithoutLabels()
{
    ModelClass *m = openModel(square);
    QVERIFY(m);
    m->showAxes = true;
    view->settings.printingQuality = 1;
    const QImage picture = savedRaster("axes.png");
    // The x axis runs along the middle of the picture, between rows 299 and 300.
    QVERIFY(qMin(distance(picture.pixelColor(150, 299), Qt::black),
                 distance(picture.pixelColor(150, 300), Qt::black)) < 60);
    QVERIFY(distance(picture.pixelColor(150, 290), background) < 8);
    save("axes.svg");
    int polygons = 0;
    QCOMPARE(svgFillAt(dir.filePath("axes.svg"), QPointF(150, 300), &polygons), QColor());
    QCOMPARE(polygons, 2);
    const QByteArray svg = head(dir.filePath("axes.svg"), 1 << 20);
    QVERIFY(svg.count("<line") + svg.count("<polyline") >= 3);
    QVERIFY(svg.contains("<circle"));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
