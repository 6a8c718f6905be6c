#pragma once

// Amira files, which are only read. A binary surface (".surf") becomes one triangle mesh
// (ModelClass::loadSurf): after the keyword "Vertices", a blank and a count line come that many
// vertices of three big-endian 32-bit floats; after every "Triangles", a blank and a count line
// come that many triangles of three big-endian 32-bit 1-based vertex numbers, all patches adding
// to one list. The model is then named and coloured from keywords in its file name, so that
// organ surfaces exported one per file come up readable. A script (".hx") is no model:
// ModelClass::loadHx collects the names of the surfaces its "[ load ${SCRIPTDIR}/..." lines
// load, relative to the script's folder.

// One row of the surface naming: when one of `keywords` occurs in the name (without regard to
// case), what `pattern` matches is replaced by the translated display word and the model takes
// the colour. A regular-expression pattern matches with regard to case, a plain one without.
struct SurfKeyword {
    const char *keywords[4]; // unused entries are null
    const char *pattern;
    bool isExpression;
    const char *word;        // translated in the context "ModelClass"
    int red, green, blue;
};

constexpr int SURF_KEYWORD_ROWS = 10;
// The rows in the order they are tried; the first whose keyword occurs wins.
extern const SurfKeyword surfKeywordTable[SURF_KEYWORD_ROWS];
