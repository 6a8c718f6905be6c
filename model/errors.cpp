/*
 * Maps the numeric result codes to untranslated message strings for the main window to translate.
 */
#include "model/errors.h"

#include <QtGlobal>

// The messages of the codes 1 to 9; the main window shows them translated in its context.
const char *errorMessage(int code)
{
    // Slot 0 is empty so that a code indexes its message directly, and the strings are only marked
    // for the translation tool, not translated here.
    static const char *const messages[] = {
        "",
        QT_TRANSLATE_NOOP("Vistrel", "Unknown error open file."),
        QT_TRANSLATE_NOOP("Vistrel", "Error opening file."),
        QT_TRANSLATE_NOOP("Vistrel", "Error filetype."),
        QT_TRANSLATE_NOOP("Vistrel", "Error: there is no memory."),
        QT_TRANSLATE_NOOP("Vistrel", "Error: there are less than two points in the face."),
        QT_TRANSLATE_NOOP("Vistrel", "Error: the file is unexpectedly ended."),
        QT_TRANSLATE_NOOP("Vistrel", "Error: there is no points in file."),
        QT_TRANSLATE_NOOP("Vistrel", "Error: cannot read this type of primitives."),
        QT_TRANSLATE_NOOP("Vistrel", "Error: trying to save more than one block in OFF/MESH."),
    };
    // Codes outside 1..9 give an empty string instead of reading past the ten slots.
    if (code < 1 || code > 9)
        return "";
    return messages[code];
}
