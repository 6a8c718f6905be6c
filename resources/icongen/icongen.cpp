// Draws the program's icons with QPainter into PNG files: one consistent set of simple
// pictures, drawn on a 64 x 64 grid so that they stay legible when shown at 32 x 32.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Shared colours keep the set consistent; ink is the outline colour for most shapes, and the
// others fill them.
const QColor ink(40, 44, 60);
const QColor blue(66, 120, 220);
const QColor lightBlue(150, 185, 240);
const QColor red(215, 60, 50);
const QColor green(60, 165, 80);
const QColor yellow(240, 190, 40);
const QColor orange(240, 140, 40);
const QColor grey(150, 150, 160);
const QColor paper(250, 250, 245);

// The base mesh triangle with its apex at the top; meshLines and meshVertices use its corners and
// its edge midpoints (20, 32), (44, 32) and (32, 54).
const QPolygonF triangle({QPointF(8, 54), QPointF(56, 54), QPointF(32, 10)});

// Round caps and joins soften line ends and corners; the default width of 3 on the 64 grid becomes
// 1.5 px when shown at 32 x 32.
QPen pen(const QColor &c, double w = 3)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Leaves the pen and brush set, so a caller that draws more after a dot must set its own.
void dot(QPainter &p, QPointF c, double r, const QColor &fill)
{
    p.setPen(pen(ink, 2));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c, double w = 4)
{
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    // The head is built on the reversed line, so its angle points from the tip back along the
    // shaft.
    const QLineF l(to, from);
    const double a = qDegreesToRadians(l.angle());
    // QLineF::angle counts degrees counterclockwise with y up, so the sine is negated for screen
    // y; adding and subtracting 0.5 rad spreads the two barbs 10 units back. From (0, 32) to (56,
    // 32) the angle is 180 degrees, giving barbs at about (47.2, 36.8) and (47.2, 27.2).
    const QPointF h1 = to + QPointF(std::cos(a + 0.5) * 10, -std::sin(a + 0.5) * 10);
    const QPointF h2 = to + QPointF(std::cos(a - 0.5) * 10, -std::sin(a - 0.5) * 10);
    // The arrowhead is filled with the shaft colour, and that brush stays set after return.
    p.setBrush(c);
    p.drawPolygon(QPolygonF({to, h1, h2}));
}

// A circular arrow around (32, 32) from angle a0 over the span, in degrees.
void turnArrow(QPainter &p, double r, double a0, double span, const QColor &c)
{
    p.setPen(pen(c, 4));
    p.setBrush(Qt::NoBrush);
    // The square that bounds the circle of radius r centred on (32, 32).
    const QRectF box(32 - r, 32 - r, 2 * r, 2 * r);
    // drawArc takes angles in sixteenths of a degree, counterclockwise from three o'clock, so a
    // positive span turns counterclockwise.
    p.drawArc(box, int(a0 * 16), int(span * 16));
    const double end = qDegreesToRadians(a0 + span);
    // The arc's end point, with y flipped to screen coordinates; for r 20, a0 100 and span 150 the
    // end is at 250 degrees, about (25.2, 50.8).
    const QPointF tip(32 + r * std::cos(end), 32 - r * std::sin(end));
    // The direction of travel at the arc's end: a quarter turn ahead of the end angle for a
    // counterclockwise span, a quarter turn behind for a clockwise one.
    const double dir = end + (span > 0 ? M_PI / 2 : -M_PI / 2);
    // Steps 9 units back along that direction, again with the y sign flipped, to find the middle
    // of the arrowhead's base.
    const QPointF back(tip.x() - 9 * std::cos(dir), tip.y() + 9 * std::sin(dir));
    // A perpendicular to the 9-unit tip-to-base line, scaled by 0.6 to 5.4 units, so the base is
    // 10.8 units wide.
    const QPointF side(-(tip.y() - back.y()) * 0.6, (tip.x() - back.x()) * 0.6);
    p.setBrush(c);
    p.setPen(pen(c, 2));
    p.drawPolygon(QPolygonF({tip, back + side, back - side}));
}

void letter(QPainter &p, const QString &text, QRectF box, const QColor &c, int size = 22)
{
    // Pixel size keeps the text in grid units at any screen resolution; if this family is missing,
    // Qt's font matching chooses another.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size);
    f.setBold(true);
    p.setFont(f);
    // Text is drawn with the pen colour, so only the pen is set here.
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
}

void sheet(QPainter &p)
{
    QPainterPath page;
    page.moveTo(14, 6);
    page.lineTo(40, 6);
    page.lineTo(52, 18);
    page.lineTo(52, 58);
    page.lineTo(14, 58);
    page.closeSubpath();
    p.setPen(pen(ink, 3));
    p.setBrush(paper);
    p.drawPath(page);
    p.drawLine(QPointF(40, 6), QPointF(40, 18));
    p.drawLine(QPointF(40, 18), QPointF(52, 18));
}

// The mesh triangle split into four, used by the view-mode icons.
void meshLines(QPainter &p, const QColor &c, double w)
{
    p.setPen(pen(c, w));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(triangle);
    // The inner triangle joins the three edge midpoints and splits the outline into four smaller
    // triangles.
    const QPointF a(20, 32), b(44, 32), m(32, 54);
    p.drawPolygon(QPolygonF({a, b, m}));
}

void meshVertices(QPainter &p)
{
    // The three corners of the triangle and its three edge midpoints, the same six points that
    // meshLines joins.
    for (QPointF v : {QPointF(8, 54), QPointF(56, 54), QPointF(32, 10), QPointF(20, 32),
                      QPointF(44, 32), QPointF(32, 54)})
        dot(p, v, 4.5, yellow);
}

// The function palette from blue at the bottom to red at the top.
QLinearGradient rainbow(double bottom, double top)
{
    // The gradient runs along y only; callers pass a bottom larger than top because screen y grows
    // downward, which puts stop 0 (blue) at the bottom.
    QLinearGradient g(0, bottom, 0, top);
    g.setColorAt(0, blue);
    g.setColorAt(0.35, green);
    g.setColorAt(0.65, yellow);
    g.setColorAt(1, red);
    return g;
}

void functionFill(QPainter &p, const QPolygonF &shape)
{
    p.setPen(pen(ink, 3));
    // From y 54 to y 10 spans the base triangle from its base to its apex.
    p.setBrush(rainbow(54, 10));
    p.drawPolygon(shape);
}

void axes(QPainter &p, bool labels)
{
    // The x axis points right and the y axis up from the origin (20, 44); the blue arrow runs down
    // and left as the third axis and is never labelled.
    const QPointF o(20, 44);
    arrow(p, o, QPointF(56, 44), red);
    arrow(p, o, QPointF(20, 8), green);
    arrow(p, o, QPointF(6, 58), blue);
    if (labels) {
        letter(p, QStringLiteral("x"), QRectF(44, 46, 18, 18), red, 14);
        letter(p, QStringLiteral("y"), QRectF(24, 2, 18, 18), green, 14);
    }
}

// A square plane seen at an angle, with the two axes that span it.
void plane(QPainter &p, const QString &a, const QString &b, const QColor &fill)
{
    QColor f = fill;
    // An alpha of 170 out of 255 lets the outline colour show slightly through the fill.
    f.setAlpha(170);
    p.setPen(pen(ink, 3));
    p.setBrush(f);
    p.drawPolygon(QPolygonF({QPointF(6, 44), QPointF(36, 52), QPointF(58, 30), QPointF(28, 22)}));
    // The two axis letters sit side by side above the plane, each in a 30 x 24 box.
    letter(p, a, QRectF(2, 2, 30, 24), ink, 20);
    letter(p, b, QRectF(32, 2, 30, 24), ink, 20);
}

void box(QPainter &p, const QColor &c, double w, bool dashed)
{
    QPen q = pen(c, w);
    // Qt dash lengths are in units of the pen width, so {2, 2} at width 2.5 gives 5 px dashes and
    // 5 px gaps.
    if (dashed)
        q.setDashPattern({2, 2});
    p.setPen(q);
    p.setBrush(Qt::NoBrush);
    // The front face runs from (8, 20) to (42, 54); the top and right faces are parallelograms
    // offset by (14, -12), which gives the box its depth.
    p.drawRect(QRectF(8, 20, 34, 34));
    p.drawPolygon(QPolygonF({QPointF(8, 20), QPointF(22, 8), QPointF(56, 8), QPointF(42, 20)}));
    p.drawPolygon(QPolygonF({QPointF(42, 20), QPointF(56, 8), QPointF(56, 42), QPointF(42, 54)}));
}

void eye(QPainter &p, bool open)
{
    QPainterPath lid;
    lid.moveTo(4, 32);
    // Both lids run between the corners (4, 32) and (60, 32); control points at y 6 and 58 give an
    // open eye, while 18 and 46 make a narrower closed one.
    lid.quadTo(32, open ? 6 : 18, 60, 32);
    lid.quadTo(32, open ? 58 : 46, 4, 32);
    p.setPen(pen(ink, 3));
    p.setBrush(open ? paper : QColor(210, 210, 215));
    p.drawPath(lid);
    if (open) {
        dot(p, QPointF(32, 32), 10, blue);
        p.setBrush(ink);
        p.drawEllipse(QPointF(32, 32), 4, 4);
    } else {
        p.setPen(pen(red, 5));
        p.drawLine(QPointF(10, 54), QPointF(54, 10));
    }
}

void palette(QPainter &p, QPointF c, double r)
{
    const QColor colors[] = {red, orange, yellow, green, blue, QColor(150, 70, 200)};
    // Six pie slices of 60 degrees each cover the full circle, with angles in sixteenths of a
    // degree.
    for (int i = 0; i < 6; ++i) {
        p.setPen(pen(ink, 1.5));
        p.setBrush(colors[i]);
        p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), i * 60 * 16, 60 * 16);
    }
}

void pencil(QPainter &p, QPointF tip)
{
    // save and restore keep the translate and rotate from reaching later drawing.
    p.save();
    p.translate(tip);
    // The pencil is drawn along +x from the tip at the origin; rotating by -45 turns it
    // counterclockwise on screen, so the body runs up and to the right from the tip.
    p.rotate(-45);
    p.setPen(pen(ink, 2.5));
    p.setBrush(yellow);
    p.drawRect(QRectF(10, -6, 30, 12));
    p.setBrush(QColor(240, 200, 160));
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(10, -6), QPointF(10, 6)}));
    p.setBrush(red);
    p.drawRect(QRectF(40, -6, 6, 12));
    p.restore();
}

void cursorArrow(QPainter &p, QPointF at)
{
    p.setPen(pen(ink, 2.5));
    p.setBrush(paper);
    // The cursor outline starts at its tip, `at`, and every other point is given relative to it.
    p.drawPolygon(QPolygonF({at, at + QPointF(0, 24), at + QPointF(6, 18), at + QPointF(11, 28),
                             at + QPointF(15, 26), at + QPointF(10, 16), at + QPointF(18, 16)}));
}

void rubberBand(QPainter &p)
{
    QPen q = pen(blue, 3);
    // At width 3 this pattern gives 6 px dashes and 4.5 px gaps.
    q.setDashPattern({2, 1.5});
    p.setPen(q);
    p.setBrush(QColor(66, 120, 220, 50));
    p.drawRect(QRectF(6, 6, 40, 32));
}

void gear(QPainter &p)
{
    QPainterPath g;
    // Sixteen steps of 22.5 degrees each alternate between radius 27 (teeth) and radius 20 (gaps);
    // each step adds two points 11.25 degrees apart, so both teeth and gaps have flat ends.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2 == 0) ? 27 : 20;
        const double a1 = a - M_PI / 16, a2 = a + M_PI / 16;
        const QPointF p1(32 + r * std::cos(a1), 32 + r * std::sin(a1));
        const QPointF p2(32 + r * std::cos(a2), 32 + r * std::sin(a2));
        if (i == 0)
            g.moveTo(p1);
        else
            g.lineTo(p1);
        g.lineTo(p2);
    }
    g.closeSubpath();
    // QPainterPath fills with the odd-even rule by default, so this inner circle becomes a hole in
    // the gear.
    g.addEllipse(QPointF(32, 32), 8, 8);
    p.setPen(pen(ink, 2.5));
    p.setBrush(grey);
    p.drawPath(g);
}

// name is the output file name without its extension; draw paints onto a fresh, transparent 64 x
// 64 image.
struct Icon {
    const char *name;
    std::function<void(QPainter &)> draw;
};

// The order of entries fixes only the order in which files are written; an entry that repeats an
// earlier name overwrites that file.
const Icon icons[] = {
    {"open", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         // The back of the folder is a darker shade of the front flap, drawn first so the front
         // covers it.
         p.setBrush(yellow.darker(115));
         p.drawPolygon(QPolygonF({QPointF(4, 14), QPointF(22, 14), QPointF(27, 20), QPointF(52, 20),
                                  QPointF(52, 54), QPointF(4, 54)}));
         p.setBrush(yellow);
         p.drawPolygon(QPolygonF({QPointF(12, 28), QPointF(60, 28), QPointF(52, 54), QPointF(4, 54)}));
     }},
    {"refresh", [](QPainter &p) {
         // Two arcs of 150 degrees each, starting 180 degrees apart, leave two 30-degree gaps
         // between the arrowheads.
         turnArrow(p, 20, 100, 150, green);
         turnArrow(p, 20, 280, 150, green);
     }},
    {"delete", [](QPainter &p) {
         p.setPen(pen(red, 9));
         p.drawLine(QPointF(14, 14), QPointF(50, 50));
         p.drawLine(QPointF(50, 14), QPointF(14, 50));
     }},
    {"save", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(blue);
         p.drawRoundedRect(QRectF(8, 8, 48, 48), 4, 4);
         p.setBrush(paper);
         // The paper label at the top and the grey shutter at the bottom sit over the blue body;
         // the ink bar is the slot in the label.
         p.drawRect(QRectF(16, 8, 32, 18));
         p.setBrush(grey);
         p.drawRect(QRectF(18, 38, 28, 18));
         p.setBrush(ink);
         p.drawRect(QRectF(38, 11, 6, 12));
     }},
    {"print", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(paper);
         p.drawRect(QRectF(18, 6, 28, 20));
         p.setBrush(grey);
         p.drawRoundedRect(QRectF(6, 24, 52, 22), 4, 4);
         p.setBrush(paper);
         p.drawRect(QRectF(18, 38, 28, 20));
         // The two lines stand for printed text on the sheet that comes out of the printer.
         p.drawLine(QPointF(23, 46), QPointF(41, 46));
         p.drawLine(QPointF(23, 52), QPointF(37, 52));
         dot(p, QPointF(50, 31), 2.5, green);
     }},
    {"ac_exit", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(QColor(160, 110, 70));
         p.drawRect(QRectF(8, 6, 28, 52));
         dot(p, QPointF(30, 34), 2.5, yellow);
         // The arrow starts at the door knob and leaves through the door's open side.
         arrow(p, QPointF(30, 32), QPointF(60, 32), red, 5);
     }},
    {"startposition", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(lightBlue);
         p.drawPolygon(QPolygonF({QPointF(32, 6), QPointF(58, 30), QPointF(50, 30), QPointF(50, 56),
                                  QPointF(14, 56), QPointF(14, 30), QPointF(6, 30)}));
         p.setBrush(paper);
         // The door is drawn after the house so that it covers the body's outline.
         p.drawRect(QRectF(26, 38, 12, 18));
     }},
    {"rescale", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(Qt::NoBrush);
         p.drawRect(QRectF(6, 6, 52, 52));
         // Each arrow starts near the centre and points out to a corner, showing the view scaled
         // to fit.
         arrow(p, QPointF(28, 28), QPointF(10, 10), blue);
         arrow(p, QPointF(36, 36), QPointF(54, 54), blue);
         arrow(p, QPointF(36, 28), QPointF(54, 10), blue);
         arrow(p, QPointF(28, 36), QPointF(10, 54), blue);
     }},
    {"view_points", [](QPainter &p) { meshVertices(p); }},
    {"view_surface_edges", [](QPainter &p) { meshLines(p, ink, 3); }},
    {"view_faces_normal", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(blue);
         p.drawPolygon(triangle);
     }},
    {"view_contour_edges", [](QPainter &p) {
         p.setPen(pen(ink, 4));
         p.setBrush(Qt::NoBrush);
         p.drawPolygon(triangle);
     }},
    {"view_faces_surface", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(blue);
         // The triangle is split down its middle into two differently filled halves.
         p.drawPolygon(QPolygonF({QPointF(8, 54), QPointF(32, 54), QPointF(32, 10)}));
         p.setBrush(red);
         p.drawPolygon(QPolygonF({QPointF(32, 54), QPointF(56, 54), QPointF(32, 10)}));
     }},
    {"view_faces_hidden", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(paper);
         p.drawPolygon(triangle);
         meshLines(p, ink, 2);
     }},
    {"view_faces_material", [](QPainter &p) {
         p.setPen(pen(ink, 2.5));
         p.setBrush(red);
         // The four sub-triangles are the same pieces that meshLines outlines, each with its own
         // fill.
         p.drawPolygon(QPolygonF({QPointF(32, 10), QPointF(20, 32), QPointF(44, 32)}));
         p.setBrush(green);
         p.drawPolygon(QPolygonF({QPointF(8, 54), QPointF(20, 32), QPointF(32, 54)}));
         p.setBrush(yellow);
         p.drawPolygon(QPolygonF({QPointF(32, 54), QPointF(44, 32), QPointF(56, 54)}));
         p.setBrush(blue);
         p.drawPolygon(QPolygonF({QPointF(20, 32), QPointF(44, 32), QPointF(32, 54)}));
     }},
    {"view_faces_function", [](QPainter &p) { functionFill(p, triangle); }},
    {"view_iso", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(lightBlue);
         // The three ellipses share a centre and are drawn from largest to smallest so that each
         // one stays visible.
         p.drawEllipse(QPointF(32, 34), 26, 20);
         p.setBrush(yellow);
         p.drawEllipse(QPointF(32, 34), 17, 13);
         p.setBrush(red);
         p.drawEllipse(QPointF(32, 34), 8, 6);
     }},
    {"view_intersect", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(blue);
         // Only the part of the triangle below the red cutting line at y 32 is filled; the
         // cut-away top is dashed.
         p.drawPolygon(QPolygonF({QPointF(8, 54), QPointF(56, 54), QPointF(44, 32), QPointF(20, 32)}));
         p.setBrush(Qt::NoBrush);
         QPen d = pen(ink, 2);
         d.setDashPattern({2, 2});
         p.setPen(d);
         p.drawPolyline(QPolygonF({QPointF(20, 32), QPointF(32, 10), QPointF(44, 32)}));
         p.setPen(pen(red, 4));
         p.drawLine(QPointF(4, 32), QPointF(60, 32));
     }},
    {"view_color_lines", [](QPainter &p) {
         const QColor c[] = {blue, green, yellow, red};
         for (int i = 0; i < 4; ++i) {
             p.setPen(pen(c[i], 5));
             p.setBrush(Qt::NoBrush);
             QPainterPath w;
             // The waves sit 13 apart from y 52 upward, in the same blue-to-red order as the
             // gradient.
             const double y = 52 - i * 13;
             w.moveTo(6, y);
             w.cubicTo(22, y - 10, 42, y + 10, 58, y);
             p.drawPath(w);
         }
     }},
    {"view_transparent", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(QColor(66, 120, 220, 200));
         p.drawRect(QRectF(6, 6, 34, 34));
         p.setBrush(QColor(215, 60, 50, 120));
         p.drawRect(QRectF(24, 24, 34, 34));
     }},
    {"gradient", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         // The gradient runs from 58 to 6, matching the bar's full height, with five ticks 12
         // apart beside it.
         p.setBrush(rainbow(58, 6));
         p.drawRect(QRectF(20, 6, 18, 52));
         for (int i = 0; i < 5; ++i)
             p.drawLine(QPointF(40, 8 + i * 12), QPointF(48, 8 + i * 12));
     }},
    {"boundarybox", [](QPainter &p) {
         box(p, ink, 2.5, true);
         p.setPen(pen(ink, 3));
         p.setBrush(blue);
         p.drawEllipse(QPointF(28, 34), 11, 11);
     }},
    {"edit", [](QPainter &p) {
         meshLines(p, grey, 2.5);
         dot(p, QPointF(32, 10), 6, red);
         pencil(p, QPointF(36, 28));
     }},
    {"show_axes", [](QPainter &p) { axes(p, true); }},
    {"move_center", [](QPainter &p) {
         arrow(p, QPointF(32, 32), QPointF(32, 6), blue);
         arrow(p, QPointF(32, 32), QPointF(32, 58), blue);
         arrow(p, QPointF(32, 32), QPointF(6, 32), blue);
         arrow(p, QPointF(32, 32), QPointF(58, 32), blue);
         dot(p, QPointF(32, 32), 6, red);
     }},
    {"rotateX", [](QPainter &p) {
         // A 280-degree arc from 200 degrees ends at 120 degrees and leaves an 80-degree gap,
         // which is the same for all three rotate icons.
         turnArrow(p, 22, 200, 280, red);
         letter(p, QStringLiteral("X"), QRectF(16, 16, 32, 32), red);
     }},
    {"rotateY", [](QPainter &p) {
         turnArrow(p, 22, 200, 280, green);
         letter(p, QStringLiteral("Y"), QRectF(16, 16, 32, 32), green);
     }},
    {"rotateZ", [](QPainter &p) {
         turnArrow(p, 22, 200, 280, blue);
         letter(p, QStringLiteral("Z"), QRectF(16, 16, 32, 32), blue);
     }},
    {"3d_stereo", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(Qt::NoBrush);
         // The bar is drawn before the lenses so that they cover it; the short line at 681 is the
         // bridge.
         p.drawLine(QPointF(4, 26), QPointF(60, 26));
         p.setBrush(red);
         p.drawRoundedRect(QRectF(6, 22, 22, 18), 5, 5);
         p.setBrush(QColor(40, 190, 210));
         p.drawRoundedRect(QRectF(36, 22, 22, 18), 5, 5);
         p.drawLine(QPointF(28, 28), QPointF(36, 28));
     }},
    {"fullscreen", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(lightBlue);
         p.drawRect(QRectF(6, 10, 52, 40));
         for (QPointF c : {QPointF(10, 14), QPointF(54, 14), QPointF(10, 46), QPointF(54, 46)})
             arrow(p, QPointF(32, 30) + (c - QPointF(32, 30)) * 0.35, c, ink, 3);
     }},
    {"ruler", [](QPainter &p) {
         p.save();
         p.translate(32, 32);
         p.rotate(-35);
         p.setPen(pen(ink, 3));
         p.setBrush(yellow);
         p.drawRect(QRectF(-28, -9, 56, 18));
         for (int i = 0; i < 7; ++i)
             p.drawLine(QPointF(-22 + i * 7.5, -9), QPointF(-22 + i * 7.5, i % 2 ? -3 : 1));
         p.restore();
     }},
    {"splice", [](QPainter &p) {
         arrow(p, QPointF(6, 14), QPointF(26, 28), blue, 3);
         arrow(p, QPointF(58, 14), QPointF(38, 28), blue, 3);
         arrow(p, QPointF(32, 58), QPointF(32, 40), blue, 3);
         dot(p, QPointF(32, 32), 7, red);
     }},
    {"select", [](QPainter &p) {
         rubberBand(p);
         cursorArrow(p, QPointF(34, 28));
     }},
    {"massc", [](QPainter &p) {
         rubberBand(p);
         p.setPen(pen(ink, 3));
         p.setBrush(QColor(66, 120, 220, 50));
         QPen q = pen(blue, 3);
         q.setDashPattern({2, 1.5});
         p.setPen(q);
         // A second dashed rectangle overlaps the first, and the plus sign sits at their lower
         // right.
         p.drawRect(QRectF(20, 22, 36, 28));
         letter(p, QStringLiteral("+"), QRectF(36, 36, 28, 28), ink, 28);
     }},
    {"clean", [](QPainter &p) {
         rubberBand(p);
         p.save();
         p.translate(40, 40);
         p.rotate(-40);
         p.setPen(pen(ink, 2.5));
         p.setBrush(QColor(240, 150, 170));
         // The eraser is drawn after the rubber band and overlaps its lower right corner; the
         // paper rectangle is its sleeve.
         p.drawRoundedRect(QRectF(-16, -8, 32, 16), 3, 3);
         p.setBrush(paper);
         p.drawRect(QRectF(4, -8, 12, 16));
         p.restore();
     }},
    {"editMat", [](QPainter &p) {
         palette(p, QPointF(26, 36), 20);
         pencil(p, QPointF(40, 24));
     }},
    {"fmz", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(paper);
         p.drawRect(QRectF(6, 10, 52, 44));
         // Two halves labelled 0 and 1; the green right half is drawn after the 0 so that it
         // covers that side.
         letter(p, QStringLiteral("0"), QRectF(6, 10, 26, 44), grey, 26);
         p.setBrush(green);
         p.drawRect(QRectF(32, 10, 26, 44));
         letter(p, QStringLiteral("1"), QRectF(32, 10, 26, 44), paper, 26);
     }},
    {"setPlaneXY", [](QPainter &p) { plane(p, QStringLiteral("X"), QStringLiteral("Y"), blue); }},
    {"setPlaneXZ", [](QPainter &p) { plane(p, QStringLiteral("X"), QStringLiteral("Z"), green); }},
    {"setPlaneYZ", [](QPainter &p) { plane(p, QStringLiteral("Y"), QStringLiteral("Z"), red); }},
    {"changeBackColor", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(QColor(83, 88, 112));
         p.drawRect(QRectF(6, 6, 52, 40));
         p.setBrush(blue);
         p.drawPolygon(QPolygonF({QPointF(16, 38), QPointF(40, 38), QPointF(28, 16)}));
         // A small palette in the corner over the dark backdrop.
         palette(p, QPointF(46, 46), 13);
     }},
    {"draw", [](QPainter &p) {
         meshLines(p, ink, 2.5);
         pencil(p, QPointF(30, 34));
     }},
    {"selection", [](QPainter &p) {
         meshLines(p, grey, 2.5);
         p.setPen(pen(ink, 2));
         p.setBrush(red);
         p.drawPolygon(QPolygonF({QPointF(20, 32), QPointF(44, 32), QPointF(32, 54)}));
         cursorArrow(p, QPointF(34, 30));
     }},
    {"settings", [](QPainter &p) { gear(p); }},
    {"colors", [](QPainter &p) { palette(p, QPointF(32, 32), 26); }},
    {"show", [](QPainter &p) { eye(p, true); }},
    {"hide", [](QPainter &p) { eye(p, false); }},
    {"logo", [](QPainter &p) {
         functionFill(p, triangle);
         meshLines(p, ink, 2.5);
         // Paper-coloured letter over the function-filled mesh.
         letter(p, QStringLiteral("V"), QRectF(18, 26, 28, 28), paper, 22);
     }},
    {"active", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(green);
         p.drawEllipse(QPointF(32, 32), 24, 24);
         p.setPen(pen(paper, 6));
         // A wide paper-coloured tick over the green disc.
         p.drawPolyline(QPolygonF({QPointF(20, 32), QPointF(29, 42), QPointF(45, 22)}));
     }},
    {"show_grid", [](QPainter &p) {
         p.setPen(pen(ink, 2.5));
         p.setBrush(lightBlue);
         p.drawRect(QRectF(8, 8, 48, 48));
         // Inner lines at 20, 32 and 44 split the square into a 4 x 4 grid.
         for (int i = 1; i < 4; ++i) {
             p.drawLine(QPointF(8 + i * 12, 8), QPointF(8 + i * 12, 56));
             p.drawLine(QPointF(8, 8 + i * 12), QPointF(56, 8 + i * 12));
         }
     }},
    {"remove", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(grey);
         p.drawRect(QRectF(14, 18, 36, 40));
         p.drawRect(QRectF(10, 10, 44, 8));
         p.drawRect(QRectF(26, 5, 12, 5));
         // The three lines mark the bin's slats, 9 units apart.
         for (int x : {23, 32, 41})
             p.drawLine(QPointF(x, 25), QPointF(x, 51));
     }},
    {"view_zones", [](QPainter &p) {
         p.setPen(pen(ink, 3));
         p.setBrush(blue);
         // Four 24 x 24 squares with 4-unit gaps, one for each zone colour.
         p.drawRect(QRectF(6, 6, 24, 24));
         p.setBrush(green);
         p.drawRect(QRectF(34, 6, 24, 24));
         p.setBrush(yellow);
         p.drawRect(QRectF(6, 34, 24, 24));
         p.setBrush(red);
         p.drawRect(QRectF(34, 34, 24, 24));
     }},
};

} // namespace

int main(int argc, char *argv[])
{
    // A QGuiApplication must exist before fonts can be used, and letter draws text.
    QGuiApplication app(argc, argv);
    // The first argument names the output folder; without it the icons go to "icons" under the
    // current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("icons");
    // Creates the parent folders as needed; if this fails, the first save fails and reports it.
    QDir().mkpath(folder);
    int written = 0;
    for (const Icon &icon : icons) {
        QImage image(64, 64, QImage::Format_ARGB32);
        // Filling with transparent keeps everything outside the drawn shapes see-through in the
        // PNG.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        icon.draw(p);
        // Ending the painter finishes drawing before the image is saved.
        p.end();
        const QString path = folder + QLatin1Char('/') + QLatin1String(icon.name) + QStringLiteral(".png");
        // The first failed write stops the run with exit code 1; files already written stay on
        // disk.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    std::printf("%d icons written to %s\n", written, qPrintable(folder));
    return 0;
}
