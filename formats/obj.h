#pragma once

// Wavefront OBJ, read for its vertex ("v") and face ("f") lines only. ModelClass::loadOBJ
// reads a file into one new mesh; ModelClass::saveOBJ writes a whole model with 1-based face
// indices and nothing but "v" and "f" lines.

#include "model/modelclass.h"
