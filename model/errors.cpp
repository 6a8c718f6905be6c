#include "model/errors.h"

const char *errorMessage(int code)
{
    static const char *const messages[] = {
        "",
        "Unknown error open file.",
        "Error opening file.",
        "Error filetype.",
        "Error: there is no memory.",
        "Error: there are less than two points in the face.",
        "Error: the file is unexpectedly ended.",
        "Error: there is no points in file.",
        "Error: cannot read this type of primitives.",
        "Error: trying to save more than one block in OFF/MESH.",
    };
    if (code < 1 || code > 9)
        return "";
    return messages[code];
}
