#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

// Runs `draw` in OpenGL feedback mode with an orthographic box of +-100 on every axis and
// calls onPolygon(n, values) with the n window-coordinate x, y, z triples of every polygon it
// sent down the pipeline. Needs a current context.
template <class Draw, class OnPolygon>
void walkFeedback(Draw &&draw, OnPolygon &&onPolygon)
{
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw();
    const int values = glRenderMode(GL_RENDER);
    for (int at = 0; at < values;) {
        const GLfloat token = buffer[at++];
        if (token == GL_POLYGON_TOKEN) {
            const int n = int(buffer[at++]);
            if (at + 3 * n <= values)
                onPolygon(n, buffer.data() + at);
            at += 3 * n;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            at += 6;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN
                   || token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            at += 3;
        } else {
            at += 1; // pass-through value
        }
    }
}

// The number of polygons `draw` sends down the pipeline.
template <class Draw>
int countDrawnPolygons(Draw &&draw)
{
    int polygons = 0;
    walkFeedback(draw, [&](int, const GLfloat *) { ++polygons; });
    return polygons;
}

// The corners of the polygons `draw` sends, back in model coordinates (the box maps onto
// the viewport).
template <class Draw>
std::vector<std::array<float, 3>> drawnPolygonCorners(Draw &&draw)
{
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<std::array<float, 3>> corners;
    walkFeedback(draw, [&](int n, const GLfloat *xyz) {
        for (int i = 0; i < n; ++i, xyz += 3)
            corners.push_back({(xyz[0] - viewport[0]) / viewport[2] * 200 - 100,
                               (xyz[1] - viewport[1]) / viewport[3] * 200 - 100,
                               100 - xyz[2] * 200});
    });
    return corners;
}
