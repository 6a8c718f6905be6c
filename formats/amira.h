#pragma once

#include <QString>

// The display name and colour that an Amira surface's file name earns by its keywords.
struct SurfaceNaming {
    QString name;
    int red = -1;
    int green = -1;
    int blue = -1;
    bool matched() const { return red >= 0; }
};

// Applies the keyword table to a surface's name (its file name without ".surf").
SurfaceNaming nameSurface(const QString &baseName);
