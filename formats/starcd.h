#pragma once

// StarCD: a pair of text files with one base name, "<base>.vrt" with a numbered vertex per
// line and "<base>.cel" with a numbered cell per line. ModelClass::loadStarCD reads the pair
// (either name names it) into one mesh of hexahedra; ModelClass::saveStarCD writes every mesh
// cell and every grid cell of a model.

#include "model/modelclass.h"

#include <QByteArrayList>

// Splits words in which numbers ran together without a blank ("1.5-2.5" for 1.5 and -2.5),
// taking each number after the first to have one digit, and an optional "-", before its
// point; words with at most one point are left alone.
void repairFusedNumbers(QByteArrayList &words);
