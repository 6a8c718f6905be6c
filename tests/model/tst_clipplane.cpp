/*
 * Checks ClipPlaneClass through its public fields and methods. setPlane writes a point and a
 * normal straight into the plane. fitToBox then cuts the plane with the box (0..10)^3 grown to
 * -1..11, and leaves the outline in `count` xyz triples of `polygon`. The tests check the corners
 * and the order of that outline, check that clone copies the plane deeply, and check that
 * copyTransform copies a transform. draw() is run in OpenGL feedback mode so that its segments and
 * triangles can be counted.
 */
#include "model/clipplaneclass.h"
#include "tests/support/testsupport.h"

#include <QGLWidget>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Grown by a tenth of their size, these bounds put the outline coordinates at -1 and 11, which the
// checks below compare exactly.
const float boxLo[3] = {0, 0, 0};
const float boxHi[3] = {10, 10, 10};

// The normal is stored as given and is not normalised, so (1, 1, 1) still describes the plane x +
// y + z = 15 through (5, 5, 5).
void setPlane(ClipPlaneClass &c, double px, double py, double pz, double nx, double ny, double nz)
{
    c.point[0] = px;
    c.point[1] = py;
    c.point[2] = pz;
    c.normal[0] = nx;
    c.normal[1] = ny;
    c.normal[2] = nz;
}

// Four outline points in the plane `axis` = value, at the grown box's -1 or 11 on the other
// axes, each neighbour differing in one coordinate: the points go round, not across.
void verifyRectangle(const ClipPlaneClass &c, int axis, float value)
{
    QCOMPARE(c.count, 4);
    // b and d are the other two axes in cyclic order: for axis 2 they are 0 and 1.
    const int b = (axis + 1) % 3;
    const int d = (axis + 2) % 3;
    for (int i = 0; i < 4; ++i) {
        const float *p = c.polygon.data() + 3 * i;
        const float *q = c.polygon.data() + 3 * ((i + 1) % 4);
        QCOMPARE(p[axis], value);
        QVERIFY(p[b] == -1.0f || p[b] == 11.0f);
        QVERIFY(p[d] == -1.0f || p[d] == 11.0f);
        // A neighbour that changed both coordinates would cross the face diagonally, so exactly
        // one must stay the same.
        QVERIFY((p[b] == q[b]) != (p[d] == q[d]));
    }
}

// Number of segments and triangles that draw() sends, caught in feedback mode.
void countPrimitives(const ClipPlaneClass &c, int &lines, int &triangles)
{
    GLfloat buffer[4096];
    // The feedback buffer has to be set before the switch to GL_FEEDBACK.
    glFeedbackBuffer(4096, GL_3D, buffer);
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The ±20 volume contains the grown box at -1..11, so no primitive is clipped or split, which
    // would change the counts.
    glOrtho(-20, 20, -20, 20, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With culling off, polygons of either winding reach the buffer.
    glDisable(GL_CULL_FACE);
    c.draw();
    // Going back to GL_RENDER returns the number of floats written in feedback.
    const int n = glRenderMode(GL_RENDER);
    lines = triangles = 0;
    for (int i = 0; i < n;) {
        const int token = int(buffer[i]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            ++lines;
            // In GL_3D, a line token is followed by two vertices of three floats: 1 + 6 values.
            i += 1 + 2 * 3;
        } else if (token == GL_POLYGON_TOKEN) {
            ++triangles;
            // A polygon token is followed by its vertex count and then that many xyz triples. For
            // a triangle this is 2 + 3·3 = 11.
            i += 2 + int(buffer[i + 1]) * 3;
        } else {
            // Any other token is skipped as a point token is, one token plus one vertex.
            i += 1 + 3;
        }
    }
}

} // namespace

class TestClipPlane : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        ClipPlaneClass c;
        QCOMPARE(c.count, 1);
        QCOMPARE(int(c.flag), 0);
        QVERIFY(!c.polygon);
        QCOMPARE(c.normal[0], 1.0);
        QCOMPARE(c.point[2], 0.0);
    }

    // x = 5 through the box (0..10)^3 grown by a tenth: a rectangle at x = 5.
    void fitAxisPlane()
    {
        ClipPlaneClass c;
        setPlane(c, 5, 5, 5, 1, 0, 0);
        c.fitToBox(boxLo, boxHi);
        verifyRectangle(c, 0, 5);
    }

    void fitDiagonalPlane()
    {
        ClipPlaneClass c;
        // The plane x + y + z = 15 crosses six faces of the grown box, so the outline is a
        // hexagon.
        setPlane(c, 5, 5, 5, 1, 1, 1);
        c.fitToBox(boxLo, boxHi);
        QCOMPARE(c.count, 6);
        for (int i = 0; i < 6; ++i) {
            const float *p = c.polygon.data() + 3 * i;
            QVERIFY(std::fabs(p[0] + p[1] + p[2] - 15) < 1e-4f);
            const float *q = c.polygon.data() + 3 * ((i + 1) % 6);
            // Consecutive points lie on a common face of the grown box.
            bool common = false;
            for (int a = 0; a < 3; ++a)
                common |= (p[a] == q[a]) && (p[a] == -1.0f || p[a] == 11.0f);
            QVERIFY(common);
        }
    }

    // A plane in a face of the grown box meets it in the four corners of that face.
    void fitPlaneInFace()
    {
        ClipPlaneClass c;
        // z = -1 is the lower face of the grown box, so the outline is that face's four corners.
        setPlane(c, 5, 5, -1, 0, 0, 1);
        c.fitToBox(boxLo, boxHi);
        verifyRectangle(c, 2, -1);
    }

    void fitMissingPlane()
    {
        ClipPlaneClass c;
        // x = 20 lies beyond the grown box's 11, so nothing is cut and the outline has no points.
        setPlane(c, 20, 0, 0, 1, 0, 0);
        c.fitToBox(boxLo, boxHi);
        QCOMPARE(c.count, 0);
    }

    void cloneAndTransform()
    {
        ClipPlaneClass c;
        setPlane(c, 5, 5, 5, 1, 0, 0);
        c.flag = 1;
        c.fitToBox(boxLo, boxHi);
        std::unique_ptr<ClipPlaneClass> copy(c.clone());
        QCOMPARE(copy->count, 4);
        QCOMPARE(int(copy->flag), 1);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(copy->polygon[i], c.polygon[i]);
        // The copy owns a transform of its own, so moving the copy by 3 must leave entry 12 of the
        // original's matrix at 0.
        QVERIFY(copy->transform.get() != c.transform.get());
        copy->moveX(3);
        QCOMPARE(c.transform->matrix[12], 0.0f);

        TransformClass t;
        t.scale(2);
        // The rotation matrix is updated before the copy, so matrix[0] already holds the scale of
        // 2.
        t.updateRotationMatrix();
        c.copyTransform(t);
        QCOMPARE(c.transform->matrix[0], 2.0f);
        QCOMPARE(c.transform->scaleFactor, 2.0f);
    }

    void draw_data()
    {
        QTest::addColumn<double>("nx");
        QTest::addColumn<double>("px");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("triangles");
        // The normal is (1, nx, nx). With nx 0 the outline is a rectangle at x = 5, drawn as 4
        // edge lines and 2 triangles. With nx 1 it is a hexagon, drawn as 6 lines and 4 triangles,
        // that is n − 2. With x = 50 the plane misses the box.
        QTest::newRow("rectangle") << 0.0 << 5.0 << 4 << 2;
        QTest::newRow("hexagon") << 1.0 << 5.0 << 6 << 4;
        QTest::newRow("outside") << 0.0 << 50.0 << 0 << 0;
    }
    void draw()
    {
        QFETCH(double, nx);
        QFETCH(double, px);
        QFETCH(int, lines);
        QFETCH(int, triangles);
        // Feedback needs a current GL context, so the case is skipped when none can be made.
        if (!TestSupport::makeCurrent())
            QSKIP("no OpenGL");
        ClipPlaneClass c;
        setPlane(c, px, 5, 5, 1, nx, nx);
        c.fitToBox(boxLo, boxHi);
        // The counts start at -1 so that values countPrimitives never wrote would fail the
        // comparison.
        int l = -1, t = -1;
        countPrimitives(c, l, t);
        QCOMPARE(l, lines);
        QCOMPARE(t, triangles);
    }
};

QTEST_MAIN(TestClipPlane)
#include "tst_clipplane.moc"
