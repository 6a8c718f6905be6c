#pragma once

#include "model/celltype.h"

#include <QList>
#include <QString>

// How the primitives and cell-neighbours panels name the cell types they list: a polygon by its
// corner count in decimal, a volume cell by its name in the panel's interface language. Points,
// segments and the 100-corner polygons are never listed.
class CellTypeNames
{
public:
    CellTypeNames(const QString &pyramid, const QString &prism, const QString &hexahedron,
                  const QString &tetrahedron);

    // The listed types for which `present(type)` holds, in list order: the polygons by
    // increasing corner count, then pyramid, prism, tetrahedron, hexahedron.
    template <class Present>
    static QList<int> listedTypes(Present present)
    {
        QList<int> types;
        for (int t = CELL_TRIANGLE; t < CELL_MAX_POLYGON; ++t) {
            if (present(t))
                types.append(t);
        }
        for (int t : volumeOrder) {
            if (present(t))
                types.append(t);
        }
        return types;
    }

    // The row text of a listed type.
    QString textOf(int type) const;
    // The type a row text names; 0 for a text that names none.
    int typeOf(const QString &text) const;

    QString pyramidText;
    QString prismText;
    QString hexahedronText;
    QString tetrahedronText;

private:
    static const int volumeOrder[4];
};
