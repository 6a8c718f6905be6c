#pragma once

#include "view/busystatus.h"

#include <QString>

class GLWidget;
class ModelClass;
class QWidget;

// One build of new models by a panel: the function-range cut, the plane cuts of grids and the
// isosurfaces. From construction on the status bar says "Building model..."; every result a
// builder returns is adopted into the model list, or its failure reported, the same way for
// all of them.
class ModelBuild
{
public:
    // Remembers the status bar's message and shows "Building model..." in the panel's context,
    // under the wait cursor.
    ModelBuild(GLWidget *view, QWidget *panel);

    // What a builder returned. Code 0 with a new model: the model takes the view's
    // "drawAllPoints", "shade_type" and "func_isolines" (and, with `rebuildLists`, builds its
    // display lists again with them), is appended as a child of `source` (which hides the
    // source), takes the colour settings, advances the display-list counter by five per block
    // and becomes current; it is returned. Any other code: a model the builder left behind is
    // deleted, the failure is kept for reportFailure() and null is returned. A result that is
    // the source itself (filtered in place) is neither adopted nor a failure.
    ModelClass *adopt(int code, ModelClass *result, ModelClass *source, bool rebuildLists = false);

    // Why nothing was built, in a warning box titled "Warning", parent the panel: "Error: there
    // is no memory." when a builder ran out of memory (the builders' only positive code),
    // otherwise "There is no points".
    // The wait cursor is put back before the box opens.
    void reportFailure();
    bool failed() const { return failure != 0; }

    // The message from before the build shown again, and the cursor as it was.
    void restoreStatus();

private:
    GLWidget *view;
    QWidget *panel;
    BusyStatus busy;
    int failure = 0;
};
