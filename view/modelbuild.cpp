/*
 * Carries one model build from a panel to the view. The constructor shows the panel's translated
 * "Building model..." through a BusyStatus, adopt() takes each builder's code and result, and
 * reportFailure() or restoreStatus() ends the build. On success the new model gets the view's draw
 * settings, is appended under its source and becomes current. On failure any partial model is
 * deleted and a code is kept for the report.
 */
#include "view/modelbuild.h"

#include "app/mainwindow.h"
#include "model/errors.h"
#include "model/modelclass.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// The texts of a build, which every panel that builds translates in its own context.
[[maybe_unused]] const char *const panelTexts[] = {
    QT_TRANSLATE_NOOP("FunctionControl", "Building model..."),
    QT_TRANSLATE_NOOP("FunctionControl", "Warning"),
    QT_TRANSLATE_NOOP("FunctionControl", "There is no points"),
    QT_TRANSLATE_NOOP("IntersectControl", "Building model..."),
    QT_TRANSLATE_NOOP("IntersectControl", "Warning"),
    QT_TRANSLATE_NOOP("IntersectControl", "There is no points"),
    QT_TRANSLATE_NOOP("IsoControl", "Building model..."),
    QT_TRANSLATE_NOOP("IsoControl", "Warning"),
    QT_TRANSLATE_NOOP("IsoControl", "There is no points"),
};

// The panels translate their texts in their own class's context.
QString panelText(const QWidget *panel, const char *text)
{
    // Uses the panel's runtime class name as the context, which is why the strings above are
    // listed once under each panel class.
    return QCoreApplication::translate(panel->metaObject()->className(), text);
}

QStatusBar *statusBar(const GLWidget *view)
{
    Vistrel *mw = view->mainWindow();
    return mw ? mw->ui.statusbar : nullptr;
}

} // namespace

ModelBuild::ModelBuild(GLWidget *view, QWidget *panel)
    : view(view)
    , panel(panel)
    , busy(statusBar(view), panelText(panel, "Building model..."))
{
}

ModelClass *ModelBuild::adopt(int code, ModelClass *result, ModelClass *source, bool rebuildLists)
{
    // Example of the kept code: failures of -1, then 1, then -1 leave 1, so the report names
    // memory.
    if (code != 0) {
        // A builder that failed half-way leaves nothing behind.
        if (result && result != source) {
            // The model is unlinked from its parent first, so the parent's children never hold the
            // deleted pointer.
            if (result->parent)
                result->parent->children.removeAll(result);
            delete result;
        }
        // Running out of memory outweighs finding nothing in the report.
        if (code > 0 || failure <= 0)
            failure = code;
        return nullptr;
    }
    if (!result || result == source)
        return nullptr;
    const ViewSettings &settings = view->settings;
    result->drawAllPoints = settings.drawAllPoints;
    result->shade_type = settings.shade_type;
    result->func_isolines = settings.func_isolines;
    if (rebuildLists) {
        result->rebuildColors = true;
        result->clearPlanes();
        view->makeCurrent();
        result->buildDisplayLists();
    }
    ModelListClass &list = view->modelList;
    list.append(result, source);
    view->applyColors();
    // Each block takes five list names, from the base to +4, so a model of three blocks moves the
    // counter by 15.
    view->displayListCounter += 5 * result->blockCount();
    list.setCurrentModel(result);
    return result;
}

void ModelBuild::reportFailure()
{
    busy.stopWaiting();
    const QString text = failure > 0 ? Vistrel::codeMessage(ERROR_NO_MEMORY)
                                     : panelText(panel, "There is no points");
    QMessageBox::warning(panel, panelText(panel, "Warning"), text, QMessageBox::Ok);
}

void ModelBuild::restoreStatus()
{
    busy.done();
}
