#include "guifixture.h"

#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QGLFramebufferObject>
#include <QImageReader>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <GL/gl.h>
#include <gl2ps.h>

#include <cmath>
#include <cstdio>

namespace {

// A square of side 2 about the origin.
const QByteArray square = "OFF\n4 1 0\n-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n4 0 1 2 3\n";
// Two squares crossing each other along the y axis.
const QByteArray crossingSquares = "OFF\n8 2 0\n-1 -1 -0.5\n1 -1 0.5\n1 1 0.5\n-1 1 -0.5\n"
                                   "-1 -1 0.5\n1 -1 -0.5\n1 1 -0.5\n-1 1 0.5\n"
                                   "4 0 1 2 3\n4 4 5 6 7\n";

// The square and, in front of it, a speck of a triangle far smaller than a pixel that holds
// no pixel centre.
const QByteArray squareAndSpeck = "OFF\n7 2 0\n-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n"
                                  "0.2 0.1 0.3\n0.20004 0.1 0.3\n0.2 0.10004 0.3\n"
                                  "4 0 1 2 3\n3 4 5 6\n";

const QColor background(83, 88, 112);

// A sphere of radius 1 (slices around, stacks from pole to pole) and a square of side 3
// behind it at z = -1.5: the back of the sphere and the middle of the square are hidden,
// and no triangle is smaller than a pixel.
QByteArray sphereBeforeSquare(int slices, int stacks)
{
    QByteArray off;
    const int rings = stacks - 1;
    const int triangles = 2 * slices * (stacks - 1);
    off += "OFF\n" + QByteArray::number(rings * slices + 2 + 4) + ' '
           + QByteArray::number(triangles + 1) + " 0\n";
    for (int r = 1; r <= rings; ++r) {
        const double theta = M_PI * r / stacks;
        for (int i = 0; i < slices; ++i) {
            const double phi = 2 * M_PI * i / slices;
            off += QByteArray::number(std::sin(theta) * std::cos(phi), 'g', 9) + ' '
                   + QByteArray::number(std::sin(theta) * std::sin(phi), 'g', 9) + ' '
                   + QByteArray::number(std::cos(theta), 'g', 9) + '\n';
        }
    }
    off += "0 0 1\n0 0 -1\n-1.5 -1.5 -1.5\n1.5 -1.5 -1.5\n1.5 1.5 -1.5\n-1.5 1.5 -1.5\n";
    const int north = rings * slices, south = north + 1, square = south + 1;
    auto face = [&](int a, int b, int c) {
        off += "3 " + QByteArray::number(a) + ' ' + QByteArray::number(b) + ' '
               + QByteArray::number(c) + '\n';
    };
    for (int i = 0; i < slices; ++i)
        face(north, i, (i + 1) % slices);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int i = 0; i < slices; ++i) {
            const int a = r * slices + i, b = r * slices + (i + 1) % slices;
            face(a, a + slices, b + slices);
            face(a, b + slices, b);
        }
    }
    for (int i = 0; i < slices; ++i)
        face(south, (rings - 1) * slices + (i + 1) % slices, (rings - 1) * slices + i);
    off += "4 " + QByteArray::number(square) + ' ' + QByteArray::number(square + 1) + ' '
           + QByteArray::number(square + 2) + ' ' + QByteArray::number(square + 3) + '\n';
    return off;
}

// The enlarged capture as it was made before its framebuffers were kept: a new multisampled
// target of that size with the widths scaled, resolved into a new plain one.
QImage capturedAsBefore(GLWidget *view, int q)
{
    view->makeCurrent();
    const QSize size(q * view->width(), q * view->height());
    QGLFramebufferObjectFormat drawFormat;
    drawFormat.setAttachment(QGLFramebufferObject::CombinedDepthStencil);
    drawFormat.setInternalTextureFormat(GL_RGB8);
    drawFormat.setSamples(view->format().sampleBuffers() ? qMax(0, view->format().samples()) : 0);
    QGLFramebufferObject target(size, drawFormat);
    QGLFramebufferObjectFormat plainFormat;
    plainFormat.setInternalTextureFormat(GL_RGB8);
    QGLFramebufferObject resolved(size, plainFormat);
    ViewSettings &s = view->settings;
    int *widths[] = {&s.pointThickness, &s.selPointThickness, &s.lineThickness,
                     &s.boundLineThickness, &s.axisThickness, &s.isoline_width};
    for (int *w : widths)
        *w *= q;
    target.bind();
    glViewport(0, 0, size.width(), size.height());
    glLineWidth(float(s.lineThickness));
    glPointSize(float(s.pointThickness));
    view->resizeGL(size.width(), size.height());
    view->paintGL();
    target.release();
    for (int *w : widths)
        *w /= q;
    QImage picture;
    if (drawFormat.samples() > 0) {
        const QRect all(QPoint(0, 0), size);
        QGLFramebufferObject::blitFramebuffer(&resolved, all, &target, all);
        picture = resolved.toImage();
    } else {
        picture = target.toImage();
    }
    glViewport(0, 0, view->width(), view->height());
    glLineWidth(float(s.lineThickness));
    glPointSize(float(s.pointThickness));
    view->reshape();
    return picture.convertToFormat(QImage::Format_RGB32);
}

// A vector page as it was written before only the faces that can show went to GL2PS: the
// whole drawing captured with the same title, options and buffer.
QByteArray pageAsBefore(GLWidget *view, const QString &path, int format)
{
    view->makeCurrent();
    view->paintGL();
    const bool bsp = view->settings.isBSPenable;
    FILE *stream = std::fopen(QFile::encodeName(path).constData(), "w+");
    if (!stream)
        return QByteArray();
    GLint state = gl2psBeginPage("ScreenShot", "Vistrel", nullptr, format,
                                 bsp ? GL2PS_BSP_SORT : GL2PS_SIMPLE_SORT, bsp ? 538 : 528, GL_RGBA,
                                 0, nullptr, 0, 0, 0, 9999999, stream,
                                 QFile::encodeName(path).constData());
    if (state == GL2PS_SUCCESS) {
        view->paintGL();
        state = gl2psEndPage();
    }
    std::fclose(stream);
    QFile f(path);
    return state == GL2PS_SUCCESS && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page without the line that holds the time it was written.
QByteArray withoutDate(const QByteArray &page)
{
    QList<QByteArray> lines = page.split('\n');
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QByteArray &l) { return l.contains("CreationDate"); }),
                lines.end());
    return lines.join('\n');
}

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
    void rasterPixelsAsBefore_data();
    void rasterPixelsAsBefore();
    void keptFramePicture_data();
    void keptFramePicture();
    void vectorPageAsBefore_data();
    void vectorPageAsBefore();
    void savingAnnounced_data();
    void savingAnnounced();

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

void TestExport::rasterPixelsAsBefore_data()
{
    QTest::addColumn<int>("quality");
    QTest::newRow("view size") << 1;
    QTest::newRow("twice the size") << 2;
}

// The picture keeps every pixel it had when each export made its own framebuffers, also
// when the framebuffers of an earlier picture are used again.
void TestExport::rasterPixelsAsBefore()
{
    QFETCH(int, quality);
    ModelClass *m = openModel(crossingSquares);
    QVERIFY(m);
    win->ui.actionViewSurfaceEdges->trigger();
    view->addYRotation(0.4f);
    view->addXRotation(0.3f);
    view->settings.printingQuality = quality;
    const QImage before = capturedAsBefore(view, quality);
    QCOMPARE(before.size(), quality * QSize(800, 600));
    for (const char *name : {"first", "again"}) {
        const QString file = QString("%1-%2.png").arg(name).arg(quality);
        const QImage saved = savedRaster(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), before.size());
        QVERIFY2(saved == before, qPrintable(file));
    }
    // Another size gets framebuffers of its own.
    view->settings.printingQuality = quality + 1;
    QCOMPARE(savedRaster(QString("larger-%1.png").arg(quality)).size(), (quality + 1) * QSize(800, 600));
}

void TestExport::keptFramePicture_data()
{
    // What changes while the save dialog is up, whether big frames are kept, and whether
    // the model shows its axes.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("axes");
    QTest::addColumn<bool>("fromKeptFrame");
    // A change no repaint was asked for shows only in a picture that is drawn.
    QTest::newRow("behind the view") << "colour" << true << false << true;
    // A change whose repaint is still to come is drawn before the picture is read.
    QTest::newRow("update asked") << "update" << true << false << false;
    QTest::newRow("repaint soon") << "soon" << true << false << false;
    // Frames with text are drawn in the window and never kept, nor are small ones.
    QTest::newRow("axes") << "colour" << true << true << false;
    QTest::newRow("small scene") << "colour" << false << false << false;
}

// A picture of the view's size is read from the frame the window shows when that frame was
// kept, with every pixel the picture drawn on its own has; the window shows the same pixels.
void TestExport::keptFramePicture()
{
    QFETCH(QString, change);
    QFETCH(bool, keep);
    QFETCH(bool, axes);
    QFETCH(bool, fromKeptFrame);
    const auto restore = qScopeGuard([corners = GLWidget::keptFrameCorners] {
        GLWidget::keptFrameCorners = corners;
    });
    GLWidget::keptFrameCorners = keep ? 0 : 1 << 30;
    ModelClass *m = openModel(crossingSquares);
    QVERIFY(m);
    win->ui.actionViewSurfaceEdges->trigger();
    m->showAxes = axes;
    view->addYRotation(0.4f);
    view->settings.printingQuality = 1;
    const QImage before = capturedAsBefore(view, 1);
    if (keep && !axes)
        QCOMPARE(view->grabFrameBuffer().convertToFormat(QImage::Format_RGB32), before);

    const float clear = view->clearColor[0];
    const QString name = QString("kept-%1.png").arg(QTest::currentDataTag()).replace(' ', '-');
    answers = std::make_unique<DialogAnswerer>();
    answers->then([&](QWidget *w) {
        if (change == "colour") {
            view->clearColor[0] = 1;
        } else {
            m->rotateX(0.3f);
            if (change == "update")
                view->update();
            else
                view->repaintSoon();
        }
        DialogAnswerer::acceptFile(qobject_cast<QFileDialog *>(w), name);
    });
    view->save2pic();
    const QImage saved = QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
    const QImage after = capturedAsBefore(view, 1);
    view->clearColor[0] = clear;
    QVERIFY(after != before);
    QVERIFY(saved == (fromKeptFrame ? before : after));
}

void TestExport::vectorPageAsBefore_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("edges");
    QTest::addColumn<QByteArray>("primitive");
    QTest::addColumn<bool>("speck");
    // Faces drawn from vertex buffers, as a big block's are, instead of lists.
    QTest::addColumn<bool>("buffered");
    const QByteArray polygon("<polygon ");
    // A triangle, or the colour that the next one takes.
    const QByteArray triangle(" T| C");
    QTest::newRow("svg") << "page.svg" << int(GL2PS_SVG) << false << polygon << false << false;
    QTest::newRow("eps") << "page.eps" << int(GL2PS_EPS) << false << triangle << false << false;
    QTest::newRow("pdf") << "page.pdf" << int(GL2PS_PDF) << false << QByteArray() << false << false;
    QTest::newRow("svg with edges") << "edges.svg" << int(GL2PS_SVG) << true << polygon << false << false;
    QTest::newRow("svg, speck") << "speck.svg" << int(GL2PS_SVG) << false << polygon << true << false;
    QTest::newRow("eps, speck") << "speck.eps" << int(GL2PS_EPS) << false << triangle << true << false;
    QTest::newRow("svg, buffers") << "buffers.svg" << int(GL2PS_SVG) << false << polygon << false << true;
    QTest::newRow("eps, buffers") << "buffers.eps" << int(GL2PS_EPS) << true << triangle << false << true;
}

// A model whose triangles all cover pixels gives the page it gave when GL2PS got the whole
// drawing, hidden faces included: the same lines in the same order, but for hidden faces
// that GL2PS's own culling let through, and the same picture. A triangle that holds no pixel
// centre is left out: it is all the page loses.
void TestExport::vectorPageAsBefore()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(bool, edges);
    QFETCH(QByteArray, primitive);
    QFETCH(bool, speck);
    QFETCH(bool, buffered);
    const auto restore = qScopeGuard([corners = BasicClass::faceBufferCorners] {
        BasicClass::faceBufferCorners = corners;
    });
    if (buffered)
        BasicClass::faceBufferCorners = 3;
    ModelClass *m = openModel(speck ? squareAndSpeck : sphereBeforeSquare(48, 24));
    QVERIFY(m);
    m->scale(2.0f);
    if (edges)
        win->ui.actionViewSurfaceEdges->trigger();
    view->addYRotation(0.5f);
    view->addXRotation(0.4f);
    view->settings.isBSPenable = false;
    const QString beforePath = dir.filePath("before-" + name);
    const QByteArray before = pageAsBefore(view, beforePath, format);
    QVERIFY(before.size() > 1000);
    save(name);
    const QString path = dir.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray page = f.readAll();
    if (!primitive.isEmpty()) {
        const QList<QByteArray> now = withoutDate(page).split('\n');
        const QList<QByteArray> then = withoutDate(before).split('\n');
        int at = 0, dropped = 0;
        for (const QByteArray &line : now) {
            while (at < then.size() && then[at] != line) {
                bool isPrimitive = false;
                for (const QByteArray &mark : primitive.split('|'))
                    isPrimitive = isPrimitive || then[at].startsWith(mark) || then[at].endsWith(mark);
                QVERIFY2(isPrimitive, then[at].constData());
                ++dropped;
                ++at;
            }
            QVERIFY2(at < then.size(), line.constData());
            ++at;
        }
        QVERIFY(dropped <= then.size() - now.size());
        QVERIFY2(dropped <= 4, qPrintable(QString::number(dropped)));
        if (speck)
            QVERIFY(dropped > 0);
    }
    if (format != GL2PS_SVG && !speck) {
        QList<QImage> pictures;
        for (const QString &p : {path, beforePath}) {
            const QString png = p + "-rendered";
            if (format == GL2PS_PDF)
                QCOMPARE(run("pdftoppm", {"-r", "72", "-png", "-singlefile", p, png}), 0);
            else
                QCOMPARE(run("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72", "-sDEVICE=png16m",
                                    "-dEPSCrop", "-o", png + ".png", p}), 0);
            pictures << QImage(png + ".png");
        }
        QVERIFY(!pictures[0].isNull());
        QVERIFY(pictures[0] == pictures[1]);
    }
    // The view keeps its matrices for the rubber band and its labels.
    QCOMPARE(m->viewport[2], 800);
    QCOMPARE(m->glWidget, static_cast<QGLWidget *>(view));
    QCOMPARE(m->meshes.front()->faceBuffer.name != 0, buffered);
}

void TestExport::savingAnnounced_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("repaintsFirst");
    QTest::newRow("png") << "busy.png" << false;
    QTest::newRow("svg") << "busy.svg" << true;
}

// While a picture is saved the status bar says so under the wait cursor; afterwards both
// are as they were. A long save first repaints the view that the dialog covered (its drawing
// writes the readout), then says again what it does.
void TestExport::savingAnnounced()
{
    QFETCH(QString, name);
    QFETCH(bool, repaintsFirst);
    QVERIFY(openModel(square));
    view->settings.printingQuality = 1;
    const QString shown = win->ui.statusbar->currentMessage();
    QVERIFY(shown.startsWith("X in ["));
    QStringList seen;
    QObject listening; // the connection ends with the test
    connect(win->ui.statusbar, &QStatusBar::messageChanged, &listening, [&](const QString &text) {
        const QCursor *cursor = QApplication::overrideCursor();
        seen << text + " / " + (cursor ? QString::number(cursor->shape()) : QString("none"));
    });
    answers = std::make_unique<DialogAnswerer>();
    answers->then([&](QWidget *w) {
        DialogAnswerer::acceptFile(qobject_cast<QFileDialog *>(w), name);
        view->update();
    });
    view->save2pic();
    QVERIFY(QFile::exists(dir.filePath(name)));
    const QString saving = QString("Saving file / %1").arg(int(Qt::WaitCursor));
    const int announced = seen.indexOf(saving);
    QVERIFY2(announced >= 0, qPrintable(seen.join(", ")));
    const int repainted = seen.indexOf(QString("%1 / %2").arg(shown).arg(int(Qt::WaitCursor)), announced);
    QCOMPARE(repainted > announced && seen.indexOf(saving, repainted) > repainted, repaintsFirst);
    QCOMPARE(seen.last(), shown + " / none");
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(win->ui.statusbar->currentMessage(), shown);
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
