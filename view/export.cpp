#include "view/glwidget.h"

#include "app/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGLFramebufferObject>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

#include <GL/gl.h>
#include <gl2ps.h>

#include <cstdio>
#include <iterator>
#include <memory>

// --- picture export and printing ---

namespace {

// The picture files the view writes, by the suffix of the name. Raster formats name Qt's
// image writer, vector formats GL2PS's. ".eps" comes before ".ps", which it also ends with.
struct PictureFormat {
    const char *suffix;
    const char *raster;
    int vector;
};
const PictureFormat pictureFormats[] = {
    {".jpg", "JPG", -1},        {".jpeg", "JPG", -1},       {".png", "PNG", -1},
    {".bmp", "BMP", -1},        {".svg", nullptr, GL2PS_SVG}, {".pdf", nullptr, GL2PS_PDF},
    {".eps", nullptr, GL2PS_EPS}, {".ps", nullptr, GL2PS_PS},
};

const PictureFormat *pictureFormatOf(const QString &name)
{
    for (const PictureFormat &f : pictureFormats) {
        if (name.endsWith(QLatin1String(f.suffix), Qt::CaseInsensitive))
            return &f;
    }
    return nullptr;
}

const char pictureFilter[] =
    "JPG - JPEG(*.jpg *.jpeg);;PNG - portable network graphics(*.png);;BMP - Bitmap "
    "Picture(*.bmp);;SVG - Scalable Vector Graphics(*.svg);;PDF - Portable Document Format "
    "(*.pdf);;PS - PostScript(*.ps);;EPS - Encapsulated PostScript(*.eps);;";

const int rasterQuality = 95;

// Every width the drawing takes from the settings; an enlarged picture scales them all, so
// that it shows the view as it is, only larger.
int ViewSettings::*const drawnWidths[] = {
    &ViewSettings::pointThickness, &ViewSettings::selPointThickness,
    &ViewSettings::lineThickness,  &ViewSettings::boundLineThickness,
    &ViewSettings::axisThickness,  &ViewSettings::isoline_width,
};

// GL2PS's feedback buffer, in floats, for the first drawing of a vector page; a page that
// overflows it is drawn again with a buffer twice as large, at most this many times.
const GLint firstFeedbackBuffer = 9999999;
const int feedbackDoublings = 5;

} // namespace

void GLWidget::warnPicture(const QString &text)
{
    QMessageBox::warning(this, tr("Warning"), text);
}

QImage GLWidget::enlargedCapture()
{
    makeCurrent();
    const int q = qMax(1, settings.printingQuality);
    const int w = width(), h = height();
    const QSize size(q * w, q * h);
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    if (w <= 0 || h <= 0 || size.width() > qMin(largest[0], renderbuffer)
        || size.height() > qMin(largest[1], renderbuffer) || !QGLFramebufferObject::hasOpenGLFramebufferObjects())
        return QImage();

    // Drawn into a multisampled target when the view is, then resolved into a plain one
    // that has no alpha channel.
    QGLFramebufferObjectFormat drawFormat;
    drawFormat.setAttachment(QGLFramebufferObject::CombinedDepthStencil);
    drawFormat.setInternalTextureFormat(GL_RGB8);
    drawFormat.setSamples(format().sampleBuffers() ? qMax(0, format().samples()) : 0);
    QGLFramebufferObject target(size, drawFormat);
    QGLFramebufferObjectFormat plainFormat;
    plainFormat.setInternalTextureFormat(GL_RGB8);
    std::unique_ptr<QGLFramebufferObject> resolved;
    if (drawFormat.samples() > 0)
        resolved = std::make_unique<QGLFramebufferObject>(size, plainFormat);
    if (!target.isValid() || (resolved && !resolved->isValid()))
        return QImage();

    ViewSettings &s = settings;
    int kept[std::size(drawnWidths)];
    for (size_t i = 0; i < std::size(drawnWidths); ++i) {
        kept[i] = s.*drawnWidths[i];
        s.*drawnWidths[i] = kept[i] * q;
    }
    target.bind();
    exporting = true;
    glViewport(0, 0, size.width(), size.height());
    glLineWidth(float(s.lineThickness));
    glPointSize(float(s.pointThickness));
    resizeGL(size.width(), size.height());
    paintGL();
    exporting = false;
    target.release();
    for (size_t i = 0; i < std::size(drawnWidths); ++i)
        s.*drawnWidths[i] = kept[i];

    QImage picture;
    if (resolved) {
        const QRect all(QPoint(0, 0), size);
        QGLFramebufferObject::blitFramebuffer(resolved.get(), all, &target, all);
        picture = resolved->toImage();
    } else {
        picture = target.toImage();
    }

    glViewport(0, 0, w, h);
    glLineWidth(float(s.lineThickness));
    glPointSize(float(s.pointThickness));
    resizeGL(w, h);
    updateGL();
    return picture.convertToFormat(QImage::Format_RGB32);
}

bool GLWidget::saveRasterPicture(const QString &fileName, const char *format)
{
    const QImage picture = enlargedCapture();
    if (picture.isNull())
        return false;
    // Written beside the name and put in its place when complete, so that a failed save
    // leaves no broken file and an earlier picture of that name as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    writer.setQuality(rasterQuality);
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool GLWidget::saveVectorPicture(const QString &fileName, int format)
{
    const QByteArray path = QFile::encodeName(fileName);
    makeCurrent();
    paintGL();
    const GLint sort = settings.isBSPenable ? GL2PS_BSP_SORT : GL2PS_SIMPLE_SORT;
    const GLint options = settings.isBSPenable
                              ? GL2PS_SIMPLE_LINE_OFFSET | GL2PS_BEST_ROOT | GL2PS_OCCLUSION_CULL
                                    | GL2PS_USE_CURRENT_VIEWPORT
                              : GL2PS_OCCLUSION_CULL | GL2PS_USE_CURRENT_VIEWPORT;
    GLint state = GL2PS_OVERFLOW;
    GLint buffer = firstFeedbackBuffer;
    bool written = true;
    for (int attempt = 0; attempt <= feedbackDoublings && state == GL2PS_OVERFLOW; ++attempt) {
        // Every attempt starts the file afresh.
        FILE *stream = std::fopen(path.constData(), "w+");
        if (!stream) {
            if (attempt > 0)
                QFile::remove(fileName);
            return false;
        }
        exporting = true;
        state = gl2psBeginPage("ScreenShot", "Vistrel", nullptr, format, sort, options, GL_RGBA,
                               0, nullptr, 0, 0, 0, buffer, stream, path.constData());
        if (state == GL2PS_SUCCESS) {
            paintGL();
            state = gl2psEndPage();
        }
        exporting = false;
        written = std::fclose(stream) == 0 && written;
        buffer *= 2;
    }
    updateGL();
    // An empty view gives a page without primitives, which is a picture all the same.
    if (!written || (state != GL2PS_SUCCESS && state != GL2PS_NO_FEEDBACK
                     && state != GL2PS_INFO && state != GL2PS_WARNING)) {
        QFile::remove(fileName);
        return false;
    }
    return true;
}

void GLWidget::save2pic()
{
    Vistrel *mw = mainWindow();
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save image As..."), mw ? mw->LastFolder : QDir::currentPath(),
        QString::fromLatin1(pictureFilter));
    if (fileName.isEmpty())
        return;
    const PictureFormat *format = pictureFormatOf(fileName);
    if (!format) {
        warnPicture(tr("Unknown picture format: %1").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    const bool saved = format->raster ? saveRasterPicture(fileName, format->raster)
                                      : saveVectorPicture(fileName, format->vector);
    if (!saved)
        warnPicture(tr("Cannot save the picture %1").arg(QDir::toNativeSeparators(fileName)));
}

void GLWidget::printGLpreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &GLWidget::printGLprint);
    preview.exec();
}

void GLWidget::printGLprint(QPrinter *printer)
{
    const QImage picture = enlargedCapture();
    if (picture.isNull()) {
        warnPicture(tr("Cannot render the picture for printing"));
        return;
    }
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QSize fitted = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    QPainter painter;
    if (!painter.begin(printer)) {
        warnPicture(tr("Cannot print the picture"));
        return;
    }
    painter.setViewport((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    painter.setWindow(picture.rect());
    painter.drawImage(0, 0, picture);
    painter.end();
}
