/*
 * Brings models into and out of the GLWidget's model list. loadModel reads a file into a new
 * ModelClass that carries the view's draw settings, prepares it and hands it to addModel. addModel
 * appends the model, compiles its display lists from displayListCounter and selects it.
 * openHxScript runs a script through a temporary model, dropped files and folders go through the
 * main window's open path, and saveModel picks a writer for the current model from the save
 * filter.
 */
#include "view/glwidget.h"

#include "app/mainwindow.h"
#include "panels/objectscontrol.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUrl>

// --- models in the view ---

namespace {

// 3 / radius brings a model to the view's size; a model of radius 0 (a single point, or all
// its vertices at one place) keeps its size.
float screenScale(float radius)
{
    // Example: a radius of 1.5 gives 2. A radius of 0, a negative one or NaN fails the test and
    // gives 1.
    return radius > 0 ? float(3.0 / double(radius)) : 1.0f;
}

} // namespace

float GLWidget::fitScale(const ModelClass *model)
{
    return screenScale(model->getFullRadius());
}

int GLWidget::loadModel(const QString &path)
{
    Ui::MainWindow &ui = mainWin->ui;
    auto *model = new ModelClass;
    model->drawAllPoints = settings.drawAllPoints;
    model->shade_type = settings.shade_type;
    model->func_isolines = settings.func_isolines;
    int code = model->loadFile(path, &settings);
    ui.statusbar->showMessage(tr("Preparing data for draw..."));
    makeCurrent();
    if (code == 0) {
        massSelect = false;
        // The edge mode resets to 0, then becomes 1 for contour edges, then 2 for surface edges.
        // With both actions checked the later call wins and the mode is 2.
        model->setViewEdges(0);
        if (ui.actionViewContourEdges->isChecked())
            model->setViewEdges(1);
        if (ui.actionViewSurfaceEdges->isChecked())
            model->setViewEdges(2);
        model->setViewPoint(ui.actionViewPoint->isChecked());
        ui.statusbar->showMessage(tr("Drawing..."));
        // The list names start at the view's counter. addModel later moves the counter past the
        // five names this model takes per block.
        model->setListBase(displayListCounter);
        // A model whose data cannot be prepared (a cell naming a vertex its block does not
        // have, a grid with nothing to draw) fails to open like an unreadable file.
        code = model->prepareData();
    }
    // A model that failed to load or prepare was never listed, so it is simply deleted.
    if (code != 0) {
        delete model;
    } else {
        // With only one visible model allowed, every entry from index 1 on is hidden before the
        // new one joins. Entry 0 is not touched.
        if (settings.visOnlyOneModel && modelList.count() > 1) {
            for (int i = 1; i < modelList.count(); ++i) {
                if (modelList.at(i)->isVisible())
                    modelList.at(i)->setVisible(false);
            }
        }
        placeLikeCurrent(model);
        // These run after placeLikeCurrent: the clip plane is sized to the model's box and copies
        // its transform, so both start out together.
        model->clipPlane->fitToBox(model->bboxMin, model->bboxMax);
        model->clipPlane->copyTransform(*model->transform);
        model->rebuildColors = true;
        addModel(model, true);
    }
    QApplication::restoreOverrideCursor();
    resizeGL(width(), height());
    updateGL();
    return code;
}

void GLWidget::addModel(ModelClass *model, bool recentre)
{
    modelList.append(model);
    applyColors();
    model->clearPlanes();
    makeCurrent();
    model->buildDisplayLists();
    // The appended model is the last entry, so it becomes current.
    modelList.setCurrent(modelList.count() - 1);
    displayListCounter += 5 * model->blockCount();
    // With an objects panel, the tree ends with only the new model's item selected, or with
    // nothing selected when the model has no item.
    if (ObjectsControl *objects = mainWin->ui.objectsControl) {
        objects->ui->treeWidget_objects->clearSelection();
        if (model->treeItem)
            model->treeItem->setSelected(true);
    }
    if (recentre && settings.autocenter && !settings.tmatrix)
        moveCenter();
    updateInterface();
    // The repaint draws the new model with the others and keeps the matrices the rubber
    // band unprojects with.
    updateGL();
}

int GLWidget::openHxScript(const QString &path, QStringList &names)
{
    // RecentFiles is saved and put back, so loading the script leaves it as it was. LastFile still
    // becomes the script's path.
    const QStringList recent = mainWin->RecentFiles;
    int code;
    {
        // The script's model is destroyed at the end of this block, before the view is touched.
        ModelClass script;
        code = script.loadHx(path, names);
    }
    modelList.setCurrent(1);
    updateGL();
    moveCenter();
    transformAll();
    updateGL();
    mainWin->RecentFiles = recent;
    mainWin->LastFile = path;
    return code;
}

void GLWidget::removeMesh()
{
    if (ObjectsControl *objects = mainWin->ui.objectsControl)
        objects->contextMenuDeleteElement();
    updateGL();
}

// --- drag and drop ---

void GLWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GLWidget::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        QStringList files;
        // A folder opens each readable file directly inside it, in name order, without entering
        // subfolders. For example, a folder with b.off and a.obj opens a.obj, then b.off.
        if (QFileInfo(path).isDir()) {
            const QFileInfoList entries =
                QDir(path).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
            for (const QFileInfo &entry : entries)
                files << entry.absoluteFilePath();
        } else {
            files << path;
        }
        for (const QString &file : qAsConst(files)) {
            mainWin->LastFile = file;
            mainWin->LastFolder = QFileInfo(file).absolutePath();
            mainWin->openFileByPath(file);
            mainWin->ui.statusbar->clearMessage();
        }
    }
}

// --- saving ---

namespace {

// The writers by the format name that the save dialog's filter holds, first match wins.
struct Writer {
    const char *format;
    int (*write)(ModelClass &model, const QString &fileName, const ViewSettings &settings,
                 bool binary);
};

// Only the STL writer reads the binary flag, which chooses binary or text output. A filter that
// names no format writes nothing.
const Writer writers[] = {
    {"OFF", [](ModelClass &m, const QString &f, const ViewSettings &s, bool) {
         return m.saveOFF(f, s.saveColorAsMat, s.saveMatInOFF);
     }},
    {"MESH", [](ModelClass &m, const QString &f, const ViewSettings &s, bool) {
         return m.saveMESH(f, s.saveColorAsMat);
     }},
    {"VTK", [](ModelClass &m, const QString &f, const ViewSettings &, bool) { return m.saveVTK(f); }},
    {"OBJ", [](ModelClass &m, const QString &f, const ViewSettings &, bool) { return m.saveOBJ(f); }},
    {"PLY", [](ModelClass &m, const QString &f, const ViewSettings &, bool) { return m.savePLY(f); }},
    {"DAT", [](ModelClass &m, const QString &f, const ViewSettings &, bool) { return m.saveDAT(f); }},
    {"StarCD", [](ModelClass &m, const QString &f, const ViewSettings &, bool) {
         return m.saveStarCD(f);
     }},
    {"STL", [](ModelClass &m, const QString &f, const ViewSettings &, bool binary) {
         return binary ? m.saveBinarySTL(f) : m.saveTextSTL(f);
     }},
};

} // namespace

int GLWidget::saveModel(const QString &filter, const QString &fileName, bool binary)
{
    ModelClass *model = modelList.current();
    // With no current model nothing is written and 0 is returned, the same as for a filter that
    // matches no writer.
    if (!model)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int code = 0;
    for (const Writer &writer : writers) {
        // The match is a case-insensitive substring, so either "*.off" or "OFF files" in the
        // filter picks the OFF writer.
        if (filter.contains(QLatin1String(writer.format), Qt::CaseInsensitive)) {
            code = writer.write(*model, fileName, settings, binary);
            break;
        }
    }
    QApplication::restoreOverrideCursor();
    return code;
}
