/*
 * Opens model files and .hx scripts in the main window and keeps the recent-files menu in step.
 * The file dialog, the recent-file actions and refresh all lead to openFileByPath, which hands
 * scripts to openScript and every other file to the view's loadModel. openScript opens each file
 * its script names through openFileByPath again. LastFile names the file opened last, is moved to
 * the front of RecentFiles just before the next load, and is the path refresh reopens.
 * updateRecentFileActions drops paths that no longer exist and maps the list onto the fixed set of
 * menu actions.
 */
#include "app/mainwindow.h"

#include "model/errors.h"
#include "view/glwidget.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

// --- opening files ---

namespace {

// Matches by suffix only and ignores case: "scene.HX" counts, "scenehx" does not.
bool isScript(const QString &path)
{
    return path.endsWith(QLatin1String(".hx"), Qt::CaseInsensitive);
}

} // namespace

// Yields an empty string when errorMessage gives an empty text for the code; any other text goes
// through translation.
QString Vistrel::codeMessage(int code)
{
    const char *message = errorMessage(code);
    return *message ? tr(message) : QString();
}

// Each name the script reports is joined to the script's absolute folder and opened in turn, so a
// name that is itself an .hx file runs that script too. LastFile points at the script only after
// all its files are loaded, so refresh reopens the whole script. The view then selects entry 1 of
// its model list, recentres, transforms and redraws.
void Vistrel::openScript(const QString &path)
{
    QStringList names;
    ui.glWidget->openHxScript(path, names);
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    for (const QString &name : qAsConst(names))
        openFileByPath(folder + name);
    LastFile = path;
    ui.glWidget->modelList.setCurrent(1);
    ui.glWidget->moveCenter();
    ui.glWidget->transformAll();
    ui.glWidget->reshape();
    ui.glWidget->updateGL();
}

// Returns 1 when a model file loads and 0 when it fails, but also 0 for a script, so 0 alone does
// not mean failure. The wait cursor set below is restored on both the success and the error path.
int Vistrel::openFileByPath(const QString &path)
{
    if (isScript(path)) {
        openScript(path);
        return 0;
    }
    ui.statusbar->showMessage(tr("Loading file..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file opened before this one goes to the front of the recent list, not the one being
    // opened; it is removed first so each path appears once.
    if (!LastFile.isEmpty()) {
        RecentFiles.removeAll(LastFile);
        RecentFiles.prepend(LastFile);
        updateRecentFileActions();
    }
    const int code = ui.glWidget->loadModel(path);
    if (code == 0) {
        LastFile = path;
        ui.updateViewActions();
        ui.glWidget->update();
        QApplication::restoreOverrideCursor();
        return 1;
    }
    // On failure the title is reset and a modal box shows "path: message"; the cursor is restored
    // only after the box is dismissed.
    setWindowTitle(QCoreApplication::translate("MainWindow", "Vistrel v1.1.259"));
    QMessageBox box(QMessageBox::NoIcon, QString(), path + QStringLiteral(": ") + codeMessage(code),
                    QMessageBox::Ok);
    box.exec();
    QApplication::restoreOverrideCursor();
    return 0;
}

void Vistrel::openFile()
{
    ui.statusbar->showMessage(tr("Opening file"));
    // Several files may be picked; if the first is a script, only that script is opened and the
    // rest are ignored.
    const QStringList names = QFileDialog::getOpenFileNames(
        this, tr("Open File"), LastFolder,
        QStringLiteral("All models(*.off *.mesh *.dat *.tec *.vtk *.ply *.obj *.stl *.vrt *.cel "
                       "*surf *hx);;OFF(*.off);;Tecplot file(*.dat *.tec);;VTK(*.vtk);;"
                       "MESH(*.mesh);;PLY(*.ply);;Wavefront OBJ(*.obj);;STL(*.stl);;"
                       "StarCD(*.vrt *.cel);;Amira(*.surf *.hx);;All(*)"));
    if (!names.isEmpty() && isScript(names.first())) {
        openScript(names.first());
    } else {
        for (const QString &name : names) {
            // LastFolder follows each file so the next dialog starts in its folder.
            LastFile = name;
            LastFolder = QFileInfo(name).absolutePath();
            openFileByPath(name);
        }
    }
    ui.statusbar->clearMessage();
}

void Vistrel::openRecentFile()
{
    // Each recent-file action carries its path in data(), set by updateRecentFileActions.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    LastFile = action->data().toString();
    LastFolder = QFileInfo(LastFile).absolutePath();
    openFileByPath(LastFile);
    ui.statusbar->clearMessage();
}

void Vistrel::refreshFile()
{
    if (LastFile.isEmpty())
        return;
    // The path is copied before removeMesh and written back afterwards, so the reopen uses this
    // path whatever removeMesh does to LastFile.
    const QString last = LastFile;
    ui.glWidget->removeMesh();
    LastFile = last;
    ui.statusbar->showMessage(tr("Reopening file"));
    openFileByPath(LastFile);
    ui.statusbar->clearMessage();
}

void Vistrel::clearRecentFileList()
{
    RecentFiles.clear();
    updateRecentFileActions();
}

void Vistrel::updateRecentFileActions()
{
    // Walks backwards so that removeAt does not shift entries still to be checked.
    for (int i = RecentFiles.size() - 1; i >= 0; --i) {
        if (!QFileInfo::exists(RecentFiles.at(i)))
            RecentFiles.removeAt(i);
    }
    // Paths beyond the number of actions stay in the list but get no menu entry; spare actions are
    // hidden.
    for (int i = 0; i < ui.recentFileActs.size(); ++i) {
        QAction *action = ui.recentFileActs.at(i);
        if (i < RecentFiles.size()) {
            action->setText(RecentFiles.at(i));
            action->setData(RecentFiles.at(i));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    ui.menuRecentFiles->setEnabled(!RecentFiles.isEmpty());
}
