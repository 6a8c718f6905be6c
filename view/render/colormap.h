#pragma once

#include "model/heaparray.h"

// The palette of function colours, from blue for the lowest value to red for the highest (or
// white to black in grey scale), and the one-dimensional texture it is drawn with.
class ColorMapClass
{
public:
    ColorMapClass() = default;

    // Recomputes the palette in memory; no OpenGL call. Nothing changes while count is 0.
    void build(float brightness, bool grey);
    // Loads the palette into the texture; the view's context must be current.
    void upload();
    void bind() const;

    int count = 9;          // entries, also the texture's width
    int repeat = 0;         // the panel's "Repeat colors" box; not read here
    int period = 9;         // distinct colours before the palette starts again
    int facesWhite = 0;     // every entry white: only the isolines show the function
    HeapArray<unsigned char> palette; // RGBA per entry
    unsigned int texture = 1;
    int alpha = 255;
    double isolineBrightness = 0.8;

private:
    bool textureMade = false; // the texture name is ours, reused by later uploads
};
