/*
 * Tests TransformClass, whose 4x4 float arrays are indexed flat with the translation in entries 12
 * to 14. The tests check that a fresh transform is the identity and that each axis rotation writes
 * the expected entries. They also check that rotations and scaling act after earlier moves, that
 * the derived rotation and linear matrices change only when their update methods are called, and
 * that a clone is independent of its source.
 */
#include "model/transformclass.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

bool near(float a, float b)
{
    return std::fabs(a - b) < 1e-6f;
}

bool isIdentity(const float m[16])
{
    // Indices with i % 5 == 0 are 0, 5, 10 and 15, the diagonal of the flattened 4x4 matrix.
    for (int i = 0; i < 16; ++i)
        if (!near(m[i], i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

} // namespace

class TestTransform : public QObject
{
    Q_OBJECT
private slots:
    void fresh()
    {
        TransformClass t;
        QVERIFY(isIdentity(t.matrix));
        QVERIFY(isIdentity(t.linearMatrix));
        QVERIFY(isIdentity(t.rotationMatrix));
        QCOMPARE(t.scaleFactor, 1.0f);
        QCOMPARE(t.getTranslationLength(), 0.0f);
    }

    // Each rotation by +90 degrees turns by -90 about its axis.
    void rotations_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("minusOne");
        QTest::addColumn<int>("plusOne");
        // minusOne and plusOne are the flat indices of the two off-diagonal entries that become -1
        // and +1; for x these are 6 and 9.
        QTest::newRow("x") << 0 << 6 << 9;
        QTest::newRow("y") << 1 << 8 << 2;
        QTest::newRow("z") << 2 << 1 << 4;
    }
    void rotations()
    {
        QFETCH(int, axis);
        QFETCH(int, minusOne);
        QFETCH(int, plusOne);
        TransformClass t;
        // M_PI / 2 rounded to float leaves cosines slightly off zero, so entries are checked with
        // near() rather than compared exactly.
        const float quarter = float(M_PI / 2);
        if (axis == 0)
            t.rotateX(quarter);
        else if (axis == 1)
            t.rotateY(quarter);
        else
            t.rotateZ(quarter);
        QVERIFY(near(t.matrix[minusOne], -1));
        QVERIFY(near(t.matrix[plusOne], 1));
        // axis * 5 is the diagonal entry of the axis being turned about (0, 5 or 10), which stays
        // 1.
        QVERIFY(near(t.matrix[axis * 5], 1));
        QVERIFY(near(t.matrix[15], 1));
        // The derived matrices are refreshed only on request.
        QVERIFY(isIdentity(t.rotationMatrix));
        t.updateRotationMatrix();
        QVERIFY(near(t.rotationMatrix[minusOne], -1));
    }

    // Rotations apply after the existing transform, so they turn the translation too.
    void rotationTurnsTranslation()
    {
        TransformClass t;
        t.moveX(1);
        t.rotateZ(float(M_PI / 2));
        QVERIFY(near(t.matrix[12], 0));
        // The translation (1, 0, 0) turned by -90 degrees about z becomes (0, -1, 0), keeping its
        // length of 1.
        QVERIFY(near(t.matrix[13], -1));
        QVERIFY(near(t.getTranslationLength(), 1));
    }

    void scaleAfterMove()
    {
        TransformClass t;
        t.moveX(1);
        t.moveY(-2);
        t.moveZ(2);
        // Scaling after the moves scales the translation too: (1, -2, 2) becomes (2, -4, 4), whose
        // length is sqrt(4 + 16 + 16) = 6.
        t.scale(2);
        QCOMPARE(t.matrix[12], 2.0f);
        QCOMPARE(t.matrix[0], 2.0f);
        QCOMPARE(t.matrix[15], 1.0f);
        QCOMPARE(t.scaleFactor, 2.0f);
        QCOMPARE(t.getTranslationLength(), 6.0f);
        t.updateRotationMatrix();
        // The rotation matrix has the scale divided out, so pure scaling leaves it the identity.
        QVERIFY(isIdentity(t.rotationMatrix));
        t.updateLinearMatrix();
        // The linear matrix keeps the scale but drops the translation in entries 12 to 14.
        QCOMPARE(t.linearMatrix[0], 2.0f);
        QCOMPARE(t.linearMatrix[12], 0.0f);
        t.reset();
        QVERIFY(isIdentity(t.matrix));
        QCOMPARE(t.scaleFactor, 1.0f);
    }

    void cloneIsIndependent()
    {
        TransformClass t;
        t.rotateY(0.3f);
        t.scale(3);
        // The unique_ptr takes ownership of the copy returned by clone.
        std::unique_ptr<TransformClass> c(t.clone());
        for (int i = 0; i < 16; ++i)
            QCOMPARE(c->matrix[i], t.matrix[i]);
        QCOMPARE(c->scaleFactor, 3.0f);
        c->moveX(5);
        QCOMPARE(t.matrix[12], 0.0f);
    }
};

// QTEST_APPLESS_MAIN runs the tests without an application object.
QTEST_APPLESS_MAIN(TestTransform)
#include "tst_transform.moc"
