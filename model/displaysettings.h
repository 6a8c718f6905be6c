#pragma once

// Copies the display-settings record, whose fields have the same names in a model and in
// each of its blocks: model to block, model to model or block to block.
template <class From, class To>
void copyDisplaySettings(const From &from, To &to)
{
    to.showPoints = from.showPoints;
    to.edgesMode = from.edgesMode;
    to.facesMode = from.facesMode;
    to.transparent = from.transparent;
    to.opacity = from.opacity;
    to.colorLines = from.colorLines;
    to.intersectionState = from.intersectionState;
    to.showAxes = from.showAxes;
    to.showIn3D = from.showIn3D;
    to.ijkI = from.ijkI;
    to.ijkJ = from.ijkJ;
    to.ijkK = from.ijkK;
    to.ijkZone = from.ijkZone;
    to.showBBox = from.showBBox;
    to.showInnerEdges = from.showInnerEdges;
}
