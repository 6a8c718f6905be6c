#pragma once

#include <QDebug>
#include <QString>

// Result codes of reading, writing and building render data. 0 is success; inside a reader
// or builder a code is thrown as an `errors` value and caught by that same routine.
enum errors {
    NO_ERROR = 0,
    ERROR_UNKNOWN = 1,          // "Unknown error open file."
    ERROR_OPEN = 2,             // "Error opening file."
    ERROR_FILETYPE = 3,         // "Error filetype."
    ERROR_NO_MEMORY = 4,        // "Error: there is no memory."
    ERROR_FACE_POINTS = 5,      // "Error: there are less than two points in the face."
    ERROR_UNEXPECTED_END = 6,   // "Error: the file is unexpectedly ended."
    ERROR_NO_POINTS = 7,        // "Error: there is no points in file."
    ERROR_PRIMITIVE_TYPE = 8,   // "Error: cannot read this type of primitives."
    ERROR_TOO_MANY_BLOCKS = 9   // "Error: trying to save more than one block in OFF/MESH."
};

// The untranslated message of a code (empty for 0 and for codes outside 1..9); the main
// window translates it in its own context.
const char *errorMessage(int code);

// Runs `body` and returns the code it returns. A code thrown as an `errors` value is returned
// and any other exception gives 1, each after `onFailure()`; nothing escapes.
template <class Body, class Failure>
int runGuarded(Body &&body, Failure &&onFailure)
{
    try {
        return body();
    } catch (errors e) {
        onFailure();
        return e;
    } catch (...) {
        onFailure();
        return ERROR_UNKNOWN;
    }
}

// Runs the body of a builder step and returns its code, as runGuarded does, with the debug
// line "Error in function: " and the function's name on failure.
template <class Body>
int catchErrors(const char *function, Body &&body)
{
    return runGuarded(body, [function] {
        qDebug().nospace().noquote() << "Error in function: " << function;
    });
}
