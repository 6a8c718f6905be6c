/*
 * Tests ColorMapClass, whose build call fills palette with count RGBA byte entries and stores its
 * first argument as isolineBrightness. With colour mode the entries run from blue through green to
 * red, repeating every period entries; grey mode gives greys, and the facesWhite and alpha
 * settings override the colours and alpha. A later upload copies the palette into a reused 1D
 * texture. Only the upload test needs an OpenGL context, and it is skipped when none can be made
 * current.
 */
#include "view/render/colormap.h"

#include "tests/support/blockfixtures.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <GL/gl.h>

using namespace BlockFixtures;

namespace {

Rgb entry(const ColorMapClass &map, int b)
{
    // The palette stores four bytes per entry, so entry b starts at 4 * b; the alpha byte is
    // ignored here.
    const unsigned char *e = map.palette.data() + 4 * b;
    return Rgb{e[0], e[1], e[2]};
}

} // namespace

class TestColorMap : public QObject
{
    Q_OBJECT
private slots:
    void defaultPalette()
    {
        ColorMapClass map;
        map.build(0.5f, false);
        // The nine default hues step from 240 down to 0 by 30; hue 210, for example, gives green
        // at half of 229, which is 114.
        const Rgb expected[9] = {{0, 0, 229},   {0, 114, 229}, {0, 229, 229},
                                 {0, 229, 114}, {0, 229, 0},   {114, 229, 0},
                                 {229, 229, 0}, {229, 114, 0}, {229, 0, 0}};
        QCOMPARE(int(map.palette.size()), 9 * 4);
        for (int b = 0; b < 9; ++b) {
            QCOMPARE(entry(map, b), expected[b]);
            QCOMPARE(int(map.palette[4 * b + 3]), 255);
        }
        QCOMPARE(map.isolineBrightness, 0.5);
    }

    void greyPalette()
    {
        ColorMapClass map;
        map.build(0.8f, true);
        // The greys fall from white by 32 a step, ending at black.
        const int levels[9] = {255, 223, 191, 159, 127, 95, 63, 31, 0};
        for (int b = 0; b < 9; ++b)
            QCOMPARE(entry(map, b), (Rgb{levels[b], levels[b], levels[b]}));
    }

    void periodRepeats()
    {
        ColorMapClass map;
        map.count = 12;
        map.period = 4;
        map.build(0.8f, false);
        QCOMPARE(int(map.palette.size()), 12 * 4);
        // Hues 240, 160, 80 and 0, three times over.
        const Rgb hues[4] = {{0, 0, 229}, {0, 229, 153}, {153, 229, 0}, {229, 0, 0}};
        for (int b = 0; b < 12; ++b)
            QVERIFY2(near(entry(map, b), hues[b % 4], 1), qPrintable(QString::number(b)));
    }

    void whiteFacesAndAlpha_data()
    {
        QTest::addColumn<bool>("grey");
        QTest::addColumn<int>("facesWhite");
        QTest::addColumn<int>("alpha");
        QTest::newRow("white, colour mode") << false << 1 << 255;
        QTest::newRow("white, grey mode") << true << 1 << 40;
        QTest::newRow("half alpha keeps the colours") << false << 0 << 128;
        // Only the low byte of alpha reaches the palette, so 0x1ff becomes 255.
        QTest::newRow("alpha keeps its low byte") << false << 0 << 0x1ff;
    }

    void whiteFacesAndAlpha()
    {
        QFETCH(bool, grey);
        QFETCH(int, facesWhite);
        QFETCH(int, alpha);
        ColorMapClass reference;
        reference.build(0.8f, grey);
        ColorMapClass map;
        map.facesWhite = facesWhite;
        map.alpha = alpha;
        map.build(0.8f, grey);
        for (int b = 0; b < map.count; ++b) {
            QCOMPARE(entry(map, b), facesWhite ? (Rgb{255, 255, 255}) : entry(reference, b));
            QCOMPARE(int(map.palette[4 * b + 3]), alpha & 0xff);
        }
    }

    void emptyCountChangesNothing()
    {
        ColorMapClass map;
        map.build(0.3f, false);
        const Rgb first = entry(map, 0);
        map.count = 0;
        // A count of 0 makes build a no-op: the earlier palette and brightness stay.
        map.build(0.9f, true);
        QCOMPARE(int(map.palette.size()), 9 * 4);
        QCOMPARE(entry(map, 0), first);
        // The brightness was stored from the float 0.3f, so it is compared against that value
        // widened to double.
        QCOMPARE(map.isolineBrightness, double(0.3f));

        ColorMapClass fresh;
        fresh.count = 0;
        fresh.build(0.9f, false);
        // A map never built with a nonzero count has no palette and keeps the default brightness
        // of 0.8.
        QVERIFY(!fresh.palette);
        QCOMPARE(fresh.isolineBrightness, 0.8);
    }

    // A period of one (or less) has a single colour instead of dividing by zero.
    void degeneratePeriod()
    {
        ColorMapClass map;
        map.count = 5;
        // Periods of 1, 0 and -3 all give every entry the same red.
        for (int period : {1, 0, -3}) {
            map.period = period;
            map.build(0.8f, false);
            for (int b = 0; b < 5; ++b)
                QCOMPARE(entry(map, b), (Rgb{229, 0, 0}));
        }
    }

    void uploadMakesTheTexture()
    {
        if (!TestSupport::makeCurrent())
            QSKIP("no OpenGL context");
        ColorMapClass map;
        map.build(0.8f, false);
        map.upload();
        const unsigned int first = map.texture;
        QVERIFY(glIsTexture(first));

        map.count = 4;
        map.period = 4;
        map.alpha = 100;
        map.build(0.8f, false);
        map.upload();
        // A second upload keeps the same texture name and replaces its contents.
        QCOMPARE(map.texture, first); // the texture object is reused

        // Unbinding first means the binding read below can only come from bind.
        glBindTexture(GL_TEXTURE_1D, 0);
        map.bind();
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound);
        QCOMPARE(GLuint(bound), map.texture);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
        // The texture width equals count, here 4.
        QCOMPARE(width, 4);
        unsigned char texels[16] = {};
        glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(texels), 16),
                 QByteArray(reinterpret_cast<const char *>(map.palette.data()), 16));
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        // The texture environment mode is set to GL_REPLACE, so texels replace the lit fragment
        // colour.
        QCOMPARE(mode, GLint(GL_REPLACE));
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }
};

// Unlike the model tests' appless main, QTEST_MAIN constructs an application object before the
// tests run.
QTEST_MAIN(TestColorMap)
#include "tst_colormap.moc"
