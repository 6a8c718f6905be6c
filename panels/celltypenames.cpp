/*
 * Maps the listed cell types to row texts and back. The four volume types go through one table of
 * pointers to the name members, so both directions read the same table and always agree. Any other
 * type is written and read as its decimal number.
 */
#include "panels/celltypenames.h"

namespace {

// Each volume type with the member that names it.
struct VolumeName {
    int type;
    QString CellTypeNames::*text;
};

const VolumeName volumeNames[] = {
    {CELL_PYRAMID, &CellTypeNames::pyramidText},
    {CELL_PRISM, &CellTypeNames::prismText},
    {CELL_TETRAHEDRON, &CellTypeNames::tetrahedronText},
    {CELL_HEXAHEDRON, &CellTypeNames::hexahedronText},
};

} // namespace

const int CellTypeNames::volumeOrder[4] = {CELL_PYRAMID, CELL_PRISM, CELL_TETRAHEDRON,
                                           CELL_HEXAHEDRON};

CellTypeNames::CellTypeNames(const QString &pyramid, const QString &prism,
                             const QString &hexahedron, const QString &tetrahedron)
    : pyramidText(pyramid)
    , prismText(prism)
    , hexahedronText(hexahedron)
    , tetrahedronText(tetrahedron)
{
}

QString CellTypeNames::textOf(int type) const
{
    // The table is searched before any number is formed, so a volume type always gets its name.
    for (const VolumeName &name : volumeNames) {
        if (name.type == type)
            return this->*name.text;
    }
    // Every type not in the table, the polygons included, is written as its type number.
    return QString::number(type);
}

int CellTypeNames::typeOf(const QString &text) const
{
    for (const VolumeName &name : volumeNames) {
        if (text == this->*name.text)
            return name.type;
    }
    bool ok = false;
    const int type = text.toInt(&ok);
    // A text that matches no name is read as a number and kept only inside 1..CELL_TYPE_COUNT-1.
    // So "abc", "0" or "-3" all give 0.
    return ok && type > 0 && type < CELL_TYPE_COUNT ? type : 0;
}
