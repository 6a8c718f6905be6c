/*
 * Carries out the main window's menu commands: the about box, the settings dialog, the model
 * statistics, closing the mesh, switching full screen and saving the model. Every save command
 * goes through saveAs, which asks for a file name starting in LastFolder, hands the format's
 * filter string to the view's saveModel and turns a nonzero result into a warning through
 * codeMessage.
 */
#include "app/mainwindow.h"

#include "app/configdialog.h"
#include "buildinfo.h"
#include "view/glwidget.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QStatusBar>

// --- the main window's commands ---

namespace {

const char applicationName[] = "Vistrel";

// The moment this file was compiled, from the compiler's "Mmm dd yyyy" and "hh:mm:ss".
QString buildTime()
{
    // A day below 10 comes from the compiler with a leading space, so the stamp holds two spaces;
    // simplified() collapses them so the single-space pattern below can match.
    const QString stamp = QStringLiteral(__DATE__ " " __TIME__).simplified();
    // The C locale parses the English month abbreviation the compiler writes, whatever the user's
    // locale is.
    const QDateTime time = QLocale::c().toDateTime(stamp, QStringLiteral("MMM d yyyy hh:mm:ss"));
    // If parsing fails, the about box shows the raw compiler stamp instead.
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : stamp;
}

} // namespace

void Vistrel::about()
{
    const QString name = QLatin1String(applicationName);
    const QString version = QStringLiteral(VISTREL_VERSION);
    const QString text =
        tr("The <b>%1</b> is 3d viewer.<br/>").arg(name) +
        tr("Current version %2<br/>").arg(version) +
        tr("Build #%1, build time %2<br/>").arg(QStringLiteral(VISTREL_BUILD_NUMBER), buildTime()) +
        tr("Commit #%1, commit time %2<br/>").arg(QStringLiteral(VISTREL_COMMIT_ID), QStringLiteral(VISTREL_COMMIT_TIME)) +
        tr("Compiled in %3 %4.").arg(QStringLiteral(__TIME__), QStringLiteral(__DATE__));
    QMessageBox::about(this, tr("About %1 v %2").arg(name, version), text);
}

void Vistrel::preferences()
{
    // The dialog works directly on the view's settings; exec keeps it modal until it is closed.
    ConfigDialog dialog(ui.glWidget);
    dialog.exec();
}

// The statistics of the current model in an information box.
void Vistrel::model_info()
{
    QString title;
    // getModelInfo returns the body and fills the title through its reference argument.
    const QString text = ui.glWidget->getModelInfo(title);
    QMessageBox::about(this, title, text);
}

void Vistrel::closeFile()
{
    ui.glWidget->removeMesh();
}

void Vistrel::changeShowFullScreen()
{
    // Leaving full screen always goes to the maximized state, not to the window's earlier
    // geometry.
    if (ui.actionShowFullScreen->isChecked())
        showFullScreen();
    else
        showMaximized();
}

void Vistrel::saveAs(const QString &filter, bool binary)
{
    ui.statusbar->showMessage(tr("Saving file"));
    // Cancelling the dialog gives an empty name, so the status message is cleared and nothing is
    // written.
    const QString name = QFileDialog::getSaveFileName(this, tr("Save file As..."), LastFolder, filter);
    if (name.isEmpty()) {
        ui.statusbar->clearMessage();
        return;
    }
    // The view chooses the writer from the filter string; only the STL commands pass binary, and
    // the other formats rely on its declared default.
    const int code = ui.glWidget->saveModel(filter, name, binary);
    ui.statusbar->clearMessage();
    if (code != 0)
        QMessageBox::warning(this, tr("Warning"), name + QStringLiteral(": ") + codeMessage(code));
}

void Vistrel::saveAsMESH() { saveAs(QStringLiteral("MESH(*.mesh)")); }
void Vistrel::saveAsOFF() { saveAs(QStringLiteral("OFF(*.off)")); }
void Vistrel::saveAsVTK() { saveAs(QStringLiteral("VTK(*.vtk)")); }
void Vistrel::saveAsOBJ() { saveAs(QStringLiteral("OBJ(*.obj)")); }
void Vistrel::saveAsPLY() { saveAs(QStringLiteral("PLY(*.ply)")); }
void Vistrel::saveAsDAT() { saveAs(QStringLiteral("DAT(*.dat)")); }
void Vistrel::saveAsStarCD() { saveAs(QStringLiteral("StarCD(*.vrt)")); }
// Both STL commands share one filter and differ only in the binary flag.
void Vistrel::saveAsBinarySTL() { saveAs(QStringLiteral("STL(*.stl)"), true); }
void Vistrel::saveAsTextSTL() { saveAs(QStringLiteral("STL(*.stl)"), false); }
