#pragma once

// STL in both encodings: text ("solid" ... "endsolid") and binary (an 80-byte header, a
// facet count and 50-byte facets, little-endian). ModelClass::loadSTL tells them apart and
// reads either into one triangle mesh whose facets keep vertices of their own;
// ModelClass::saveTextSTL and ModelClass::saveBinarySTL write a whole model, every facet with
// the normal 1, 0, 0 and every grid as all its cell faces, inner ones included.

#include "model/modelclass.h"

class QIODevice;

// True when a file whose first bytes hold "solid" is binary all the same: its size is exactly
// that of the facet count at byte 80 and no line begins with "facet". Leaves the position
// where it was.
bool isBinaryStlWithTextHeader(QIODevice &file);
