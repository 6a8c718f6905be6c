#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

// Runs `draw` in OpenGL feedback mode with an orthographic box of +-100 on every axis and
// returns the number of polygons it sent down the pipeline. Needs a current context.
template <class Draw>
int countDrawnPolygons(Draw &&draw)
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
    int polygons = 0;
    for (int at = 0; at < values;) {
        const GLfloat token = buffer[at++];
        if (token == GL_POLYGON_TOKEN) {
            ++polygons;
            at += 1 + 3 * int(buffer[at]);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            at += 6;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN
                   || token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            at += 3;
        } else {
            at += 1; // pass-through value
        }
    }
    return polygons;
}

// Runs `draw` in feedback mode as countDrawnPolygons does and returns the corners of the
// polygons it sent, back in model coordinates (the box maps onto the viewport).
template <class Draw>
std::vector<std::array<float, 3>> drawnPolygonCorners(Draw &&draw)
{
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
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
    std::vector<std::array<float, 3>> corners;
    for (int at = 0; at < values;) {
        const GLfloat token = buffer[at++];
        if (token == GL_POLYGON_TOKEN) {
            const int n = int(buffer[at++]);
            for (int i = 0; i < n && at + 3 <= values; ++i, at += 3)
                corners.push_back({(buffer[at] - viewport[0]) / viewport[2] * 200 - 100,
                                   (buffer[at + 1] - viewport[1]) / viewport[3] * 200 - 100,
                                   100 - buffer[at + 2] * 200});
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            at += 6;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN
                   || token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            at += 3;
        } else {
            at += 1;
        }
    }
    return corners;
}
