/*
 * Fills ColorMapClass's RGBA palette and loads it into a 1D texture. build writes count entries
 * that are all white, a grey ramp, or hues running from 240 down to 0 degrees; they repeat every
 * period entries and take the set alpha. upload creates the texture name once, then reloads the
 * palette with linear filtering and clamping. bind only selects the texture, so build and upload
 * must come first.
 */
#include "view/render/colormap.h"

#include "model/utils.h"

#include <GL/gl.h>

#include <algorithm>

void ColorMapClass::build(float brightness, bool grey)
{
    if (count <= 0)
        return;
    if (!palette.allocate(size_t(count) * 4))
        return;
    // A period below 2 has a single colour: entry 0's.
    const int cycle = std::max(period, 1);
    const float steps = float(std::max(cycle - 1, 1));
    for (int b = 0; b < count; ++b) {
        // Entries count down. With count 9 and period 9, entry 0 has t 8 and hue 240, and entry 8
        // has t 0 and hue 0. With period 3, t runs 2, 1, 0 three times.
        const int t = (count - b - 1) % cycle;
        float rgb[3];
        if (facesWhite) {
            rgb[0] = rgb[1] = rgb[2] = 1.0f;
        } else if (grey) {
            rgb[0] = rgb[1] = rgb[2] = float(t) / steps;
        } else {
            hsvToRgb(float(t) * 240.0f / steps, 0.9f, 1.0f, rgb[0], rgb[1], rgb[2]);
        }
        unsigned char *entry = palette.data() + 4 * b;
        for (int c = 0; c < 3; ++c)
            entry[c] = static_cast<unsigned char>(int(rgb[c] * 255.0f));
        entry[3] = static_cast<unsigned char>(alpha & 0xff);
    }
    isolineBrightness = brightness;
}

void ColorMapClass::upload()
{
    if (!textureMade) {
        glGenTextures(1, &texture);
        textureMade = true;
    }
    glBindTexture(GL_TEXTURE_1D, texture);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The palette's own length, in case count changed since the last build.
    const int width = palette ? int(palette.size() / 4) : count;
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, width, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 palette ? palette.data() : nullptr);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void ColorMapClass::bind() const
{
    glBindTexture(GL_TEXTURE_1D, texture);
}
