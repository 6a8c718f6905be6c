#pragma once

// PLY in its ASCII form. ModelClass::loadPLY reads the vertex and face elements of a file
// into one new mesh (x, y, z of every vertex and the index list of every face; every other
// property is ignored); ModelClass::savePLY writes a whole model with coordinates only.

#include "model/modelclass.h"
