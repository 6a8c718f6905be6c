#pragma once

#include <QString>

// The twelve colour settings ("#RRGGBB"), group "Colors" of the settings file.
struct ColorNames {
    QString points;
    QString edges;
    QString background;
    QString frontFaces;
    QString backFaces;
    QString boundaryEdges;
    QString selection;
    QString axis;
    QString clipPlane;
    QString selectionEdges;
    QString pointCell;
    QString isolines;
};

// The "Config" settings held by the view and handed to loading and drawing.
// The member initialisers are the values at construction.
struct ViewSettings {
    int pointThickness = 4;
    int selPointThickness = 8;
    int lineThickness = 1;
    int boundLineThickness = 3;
    int axisThickness = 1;
    int printingQuality = 4;
    bool selActiveMat = false;
    bool selAllPoints = true;
    bool selVisiblePrims = false;
    bool saveColorAsMat = true;
    bool isBSPenable = false;
    bool visOnlyOneModel = false;
    bool drawAllPoints = false;
    bool shade_type = false;
    bool saveMatInOFF = true;
    bool scaleToScreen = true;
    ColorNames colors;
    int language = 1;
    bool autocenter = true;
    bool tmatrix = false;
    bool neighOnFly = false;
    bool loadAsCellFunc = true;
    bool onlyIntersectPlane = true;
    int join = 0;
    bool func_isolines = true;
    float isoline_V = 0.8f;
    int isoline_width = 1;
    bool grayScaleTexture = false;
};
