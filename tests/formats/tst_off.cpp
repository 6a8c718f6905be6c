/*
 * Tests the OFF reader and writer. Texts are loaded through ReaderKit::loadText into one mesh
 * whose faces are grouped by corner count, each with an optional trailing material. For COFF and
 * NOFF, per-vertex values are kept and also become a vertex function named Variable0. Writing goes
 * through saveOFF into a fixed temporary path, and savedText returns that file's text. Several
 * tests then reload the same path with loadFile, so the save must come before the reload.
 */
#include "formats/off.h"
#include "formats/writerhelpers.h"
#include "model/modelclass.h"
#include "tests/formats/peers.h"
#include "tests/support/readerkit.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using ReaderKit::addGrid;
using ReaderKit::addMesh;
using ReaderKit::loadText;
using ReaderKit::setCells;

namespace {

// A unit cube with eight vertices and six quads. No face line carries a material.
const QByteArray cube = "OFF\n8 6 0\n"
                        "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n"
                        "4 0 1 2 3\n4 7 6 5 4\n4 0 4 5 1\n4 1 5 6 2\n4 2 6 7 3\n4 3 7 4 0\n";

// One triangle whose fifth token, 7, is read as its material.
const QByteArray triangle7 = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 7\n";

// A file of the given keyword whose vertices carry `extras` after x, y, z.
QByteArray withExtras(const char *keyword, const QByteArray &extras)
{
    // The three vertex lines carry identical extras and the triangle has no material, so only the
    // per-vertex values vary between rows.
    return QByteArray(keyword) + "\n3 1 0\n0 0 0 " + extras + "\n1 0 0 " + extras + "\n0.5 1 0 "
         + extras + "\n3 0 1 2\n";
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file yields an empty array, so a failed save shows up as a mismatch in the
    // caller's comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int saveOff(ModelClass &model, const QString &path)
{
    // Passes true for both flags, which savedText names saveColorAsMat and saveMatInOFF, so
    // materials are written in round trips.
    return model.saveOFF(path, true, true);
}

// The saved text of a model.
QByteArray savedText(ModelClass &model, bool saveColorAsMat = true, bool saveMatInOFF = true)
{
    // Every call overwrites the same saved.off. Tests that reload that path read whatever the
    // latest savedText call wrote.
    const QString path = ReaderKit::tempPath("saved.off");
    if (model.saveOFF(path, saveColorAsMat, saveMatInOFF) != 0)
        return QByteArray();
    return readFile(path);
}

} // namespace

class TestOff : public QObject
{
    Q_OBJECT
private slots:
    void cubeReadsToSixQuads()
    {
        ModelClass model;
        QCOMPARE(loadText(model, ".off", cube), 0);
        QCOMPARE(int(model.meshes.size()), 1);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 8);
        // Vertex 6 is "1 1 1", so its z at 3*6+2 is 1.
        QCOMPARE(m.vertices[3 * 6 + 2], 1.0);
        QCOMPARE(m.cellCount[4], 6);
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], t == 4 ? 6 : 0);
        // Cells are stored flat, four indices per quad. Index 4 is the first corner of the second
        // face "4 7 6 5 4", which is 7, and the array holds 6*4 = 24.
        QCOMPARE(m.cellVertices[4][4], 7);
        QCOMPARE(m.cellVertices[4].size(), size_t(24));
        // With only the count and four indices on each face line there is no material column, and
        // so no material array.
        QVERIFY(!m.cellMaterials);
        QVERIFY(!m.cellFuncs);
        QCOMPARE(m.vertexExtraCount, 0);
        QVERIFY(!m.vertexExtras);
        QCOMPARE(m.CountOfFunctions, 0);
        QCOMPARE(m.zoneNumber, 0);
        QVERIFY(model.vertexFunctionNames.isEmpty());
        QCOMPARE(model.prepareData(), 0);
    }

    void keywordAndFaces_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("cells");
        QTest::addColumn<QVector<int>>("materials");
        QTest::newRow("material column") << triangle7 << 3 << QVector<int>{0, 1, 2} << QVector<int>{7};
        QTest::newRow("lower-case keyword")
            << QByteArray("off\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n") << 3 << QVector<int>{0, 1, 2}
            << QVector<int>{};
        QTest::newRow("keyword with blanks")
            << QByteArray("\n  Coff  \r\n3 1 0\n0 0 0 1\n1 0 0 1\n0 1 0 1\n3 0 1 2\n") << 3
            << QVector<int>{0, 1, 2} << QVector<int>{};
        QTest::newRow("real index truncated")
            << QByteArray("OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1.5 2.9\n") << 3
            << QVector<int>{0, 1, 2} << QVector<int>{};
        QTest::newRow("types in file order")
            << QByteArray("OFF\n4 4 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2 4\n4 0 1 2 3 5\n"
                          "3 2 3 0 6\n2 1 3 8\n")
            << 3 << QVector<int>{0, 1, 2, 2, 3, 0} << QVector<int>{4, 6};
        QTest::newRow("material missing on a later line")
            << QByteArray("OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 7\n3 2 1 0\n") << 3
            << QVector<int>{0, 1, 2, 2, 1, 0} << QVector<int>{7, 0};
        QTest::newRow("more tokens than the material")
            << QByteArray("OFF\n3 1 0\n0 0 0 9 9\n1 0 0\n0 1 0\n3 0 1 2 7 1 1 1\n") << 3
            << QVector<int>{0, 1, 2} << QVector<int>{7};
    }
    void keywordAndFaces()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, type);
        QFETCH(QVector<int>, cells);
        QFETCH(QVector<int>, materials);
        ModelClass model;
        QCOMPARE(loadText(model, ".off", text), 0);
        const MeshClass &m = *model.meshes[0];
        const int nodes = nodesOf(type);
        QCOMPARE(m.cellCount[type], cells.size() / nodes);
        QCOMPARE(QVector<int>(m.cellVertices[type].begin(), m.cellVertices[type].end()), cells);
        // The material array exists only when some face carried a material.
        QCOMPARE(bool(m.cellMaterials), !materials.isEmpty());
        if (m.cellMaterials)
            QCOMPARE(QVector<int>(m.cellMaterials[type].begin(), m.cellMaterials[type].end()), materials);
    }

    void colourValuesBecomeVariable0_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("extraCount");
        QTest::addColumn<QVector<float>>("extras");
        QTest::addColumn<double>("value");
        // All of a COFF line's values stay in vertexExtras, and Variable0 takes the first one,
        // which is 0.25 for the four-value row.
        QTest::newRow("COFF one value") << withExtras("COFF", "0.5") << 1 << QVector<float>{0.5f} << 0.5;
        QTest::newRow("COFF four values kept")
            << withExtras("COFF", "0.25 0.5 0.75 1") << 4 << QVector<float>{0.25f, 0.5f, 0.75f, 1}
            << 0.25;
        // For NOFF, Variable0 follows the first three values: 1 0 0 gives 0, 0 1 0 gives 120 and 0
        // 0 1 gives 240. A fourth value does not change it.
        QTest::newRow("NOFF red") << withExtras("NOFF", "1 0 0") << 3 << QVector<float>{1, 0, 0} << 0.0;
        QTest::newRow("NOFF blue") << withExtras("NOFF", "0 0 1") << 3 << QVector<float>{0, 0, 1} << 240.0;
        QTest::newRow("NOFF four values")
            << withExtras("NOFF", "0 1 0 0.5") << 4 << QVector<float>{0, 1, 0, 0.5f} << 120.0;
    }
    void colourValuesBecomeVariable0()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, extraCount);
        QFETCH(QVector<float>, extras);
        QFETCH(double, value);
        ModelClass model;
        QCOMPARE(loadText(model, ".off", text), 0);
        QCOMPARE(model.vertexFunctionNames, QStringList{"Variable0"});
        QCOMPARE(model.functionLocation, 1);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.vertexExtraCount, extraCount);
        // vertexExtras keeps every value of every vertex in vertex order, three vertices times
        // extraCount.
        QCOMPARE(m.vertexExtras.size(), size_t(3 * extraCount));
        QCOMPARE(m.CountOfFunctions, 1);
        QCOMPARE(m.vertFuncFlags.size(), size_t(1));
        QCOMPARE(int(m.vertFuncFlags[0]), 0);
        for (int v = 0; v < 3; ++v) {
            QCOMPARE(m.vertFuncs[0][size_t(v)], value);
            for (int e = 0; e < extraCount; ++e)
                QCOMPARE(m.vertexExtras[size_t(v * extraCount + e)], extras[e]);
        }
        QCOMPARE(model.prepareData(), 0);
    }

    void emptyFaceListGivesBareVertices()
    {
        // Zero, negative and non-numeric face counts all mean no faces: the three vertices are
        // still read and every cell count stays 0.
        for (const QByteArray counts : {"3 0 0", "3 -4 0", "3 x"}) {
            ModelClass model;
            QCOMPARE(loadText(model, ".off", "OFF\n" + counts + "\n0 0 0\n1 0 0\n0 1 0\n"), 0);
            const MeshClass &m = *model.meshes[0];
            QCOMPARE(m.CountOfVertices, 3);
            for (int t = 0; t < CELL_TYPE_COUNT; ++t)
                QCOMPARE(m.cellCount[t], 0);
        }
    }

    void malformed_data()
    {
        ReaderKit::addMalformedColumns();
        ReaderKit::addTruncatedRows("OFF", triangle7, 3, 6);
        ReaderKit::addTruncatedRows("COFF", withExtras("COFF", "0.5"), 3, 6);
        ReaderKit::addHostileRows(3, 3);
        using ReaderKit::addMalformedRow;
        addMalformedRow("counts on the keyword line", "OFF 8 6 0\n0 0 0\n", 3, 1);
        addMalformedRow("comment as counts", "OFF\n#\n3 1 0\n", 6, 2);
        addMalformedRow("comment words as counts", "OFF\n# made by hand\n3 1 0\n", 7, 2);
        // A vertex count that is zero, negative or too large for int fails with 7. A count of two
        // billion fits in int and fails with 6 instead.
        addMalformedRow("no vertices", "OFF\n0 0 0", 7, 2);
        addMalformedRow("negative vertex count", "OFF\n-3 1 0\n0 0 0\n", 7, 2);
        addMalformedRow("vertex count beyond int", "OFF\n3000000000 1 0\n0 0 0\n", 7, 2);
        addMalformedRow("huge vertex count", "OFF\n2000000000 1 0\n0 0 0\n1 0 0\n0 1 0\n", 6, 2);
        addMalformedRow("huge face count", "OFF\n3 2000000000 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 6, 7);
        addMalformedRow("face of one point", "OFF\n3 2\n\n0 0 0\n1 0 0\n0 1 0\n1 5\n3 0 1 2\n", 5, 7);
        // A zero corner count fails with 6, and a negative or non-numeric one fails with 5. Counts
        // above 100, including two billion, fail with 8.
        addMalformedRow("face of no point", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n0\n", 6, 6);
        addMalformedRow("negative corner count", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n-3 0 1 2\n", 5, 6);
        addMalformedRow("corner count not a number", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\nx 0 1 2\n", 5, 6);
        // The 101 corners cycle over vertices 0 to 2, so only the count itself is out of bounds.
        QByteArray corners101 = "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n101";
        for (int i = 0; i < 101; ++i)
            corners101 += " " + QByteArray::number(i % 3);
        addMalformedRow("face of 101 corners", corners101, 8, 6);
        addMalformedRow("huge corner count", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n2000000000 0 1\n", 8, 6);
        addMalformedRow("face shorter than its corners", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 1\n", 6, 6);
        addMalformedRow("vertex of two numbers", "OFF\n3 1\n0 0 0\n1 0\n0 1 0\n3 0 1 2\n", 6, 4);
        addMalformedRow("tab is no separator", "OFF\n3 1\n0\t0\t0\n1 0 0\n0 1 0\n3 0 1 2\n", 6, 3);
        addMalformedRow("COFF without a value", "COFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 6, 3);
        addMalformedRow("COFF line losing its value", "COFF\n3 1\n0 0 0 1\n1 0 0\n0 1 0 1\n3 0 1 2\n", 6, 4);
        addMalformedRow("NOFF of two values", "NOFF\n3 1\n0 0 0 1 1\n1 0 0 1 1\n0 1 0 1 1\n3 0 1 2\n", 6, 3);
        addMalformedRow("NOFF line losing a value",
                        "NOFF\n3 1\n0 0 0 1 1 1\n1 0 0 1 1 1\n0 1 0 1 1\n3 0 1 2\n", 6, 5);
        // Indices are checked when the model is prepared, not while reading.
        addMalformedRow("index out of range", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", 0, -1, 1);
        addMalformedRow("negative index", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n", 0, -1, 1);
        addMalformedRow("index beyond int", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 1e20\n", 0, -1, 1);
        // Words in place of an index or coordinates pass both reading and preparing, with a final
        // 0, unlike the numeric out-of-range rows above.
        addMalformedRow("index not a number", "OFF\n3 1\n0 0 0\n1 0 0\n0 1 0\n3 x 1 2\n", 0, -1, 0);
        addMalformedRow("coordinates not numbers", "OFF\n3 1\nx y z\n1 0 0\n0 1 0\n3 0 1 2\n", 0, -1, 0);
    }
    void malformed()
    {
        ReaderKit::runMalformed(".off");
    }

    void failedReadKeepsEarlierBlocks()
    {
        ModelClass model;
        QCOMPARE(loadText(model, ".off", cube), 0);
        const QString bad = TestSupport::writeFile(QFileInfo(ReaderKit::tempPath("x")).path(),
                                                   "bad.off", "COFF\n3 1\n0 0 0 1\n");
        // The COFF file ends after its first vertex, so loadOFF returns 6. The cube read before
        // stays the only mesh, and no Variable0 name is left behind.
        QCOMPARE(model.loadOFF(bad), 6);
        QCOMPARE(int(model.meshes.size()), 1);
        QCOMPARE(model.meshes[0]->CountOfVertices, 8);
        QVERIFY(model.vertexFunctionNames.isEmpty());
    }

    void roundTrip_data()
    {
        ReaderKit::addRoundTripColumns();
        QTest::newRow("cube") << cube;
        QTest::newRow("material") << triangle7;
        // Includes a negative material, -2, a segment with material 0 and a five-corner polygon,
        // so that each is written and read back.
        QTest::newRow("polygons with materials")
            << QByteArray("OFF\n5 4 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0.1 0.2 0.3\n"
                          "3 0 1 2 4\n5 0 1 2 3 4 -2\n2 3 4 0\n3 2 3 4 4\n");
        QTest::newRow("COFF") << withExtras("COFF", "0.5");
        QTest::newRow("COFF two values") << withExtras("COFF", "0.5 -1e-3");
        QTest::newRow("COFF five values") << withExtras("COFF", "1 2 3 4 5");
        QTest::newRow("NOFF") << withExtras("NOFF", "0.2 0.4 0.9");
        QTest::newRow("NOFF four values") << withExtras("NOFF", "0.2 0.4 0.9 1");
        // Magnitudes from 1e-30 to 1e30 check that the exponent form written keeps such values.
        QTest::newRow("large and small numbers")
            << QByteArray("OFF\n3 1\n1e30 -1e-30 123456.789\n1 0 0\n0 1 0\n3 0 1 2\n");
    }
    void roundTrip()
    {
        ReaderKit::runRoundTrip(".off", saveOff);
    }

    void writtenText()
    {
        ModelClass model;
        QCOMPARE(loadText(model, ".off", triangle7), 0);
        // Coordinates are written in exponent form with eight digits after the point, and the
        // counts line carries an edge count of 0.
        QCOMPARE(savedText(model), QByteArray("OFF\n3 1 0\n"
                                              "0.00000000e+00 0.00000000e+00 0.00000000e+00\n"
                                              "1.00000000e+00 0.00000000e+00 0.00000000e+00\n"
                                              "0.00000000e+00 1.00000000e+00 0.00000000e+00\n"
                                              "3 0 1 2 7\n"));
        // Without materials, each face line ends in a space after its last index.
        QVERIFY(savedText(model, true, false).endsWith("\n3 0 1 2 \n"));
    }

    void keywordIsAlwaysWritten_data()
    {
        QTest::addColumn<int>("extraCount");
        QTest::addColumn<QByteArray>("keyword");
        // The keyword follows the number of extras: 0 gives OFF, 3 and 4 give NOFF, and 1, 2 and 5
        // give COFF.
        QTest::newRow("0") << 0 << QByteArray("OFF");
        QTest::newRow("1") << 1 << QByteArray("COFF");
        QTest::newRow("2") << 2 << QByteArray("COFF");
        QTest::newRow("3") << 3 << QByteArray("NOFF");
        QTest::newRow("4") << 4 << QByteArray("NOFF");
        QTest::newRow("5") << 5 << QByteArray("COFF");
    }
    void keywordIsAlwaysWritten()
    {
        QFETCH(int, extraCount);
        QFETCH(QByteArray, keyword);
        QCOMPARE(QByteArray(offKeyword(extraCount)), keyword);
        ModelClass model;
        MeshClass *mesh = addMesh(model, 3);
        setCells(*mesh, 3, {0, 1, 2});
        mesh->vertexExtraCount = extraCount;
        if (extraCount) {
            // Values of i/4 are exact in float, so the read-back comparison can demand equality.
            QVERIFY(mesh->vertexExtras.allocate(size_t(3 * extraCount)));
            for (int i = 0; i < 3 * extraCount; ++i)
                mesh->vertexExtras[size_t(i)] = float(i) / 4;
        }
        const QByteArray text = savedText(model);
        QCOMPARE(text.left(text.indexOf('\n')), keyword);
        // Every extra value is written, in order, and the file reads back with all of them.
        QCOMPARE(text.split('\n')[3].split(' ').size(), 3 + extraCount);
        ModelClass back;
        QCOMPARE(back.loadFile(ReaderKit::tempPath("saved.off"), nullptr), 0);
        QCOMPARE(back.meshes[0]->vertexExtraCount, extraCount);
        for (int i = 0; i < 3 * extraCount; ++i)
            QCOMPARE(back.meshes[0]->vertexExtras[size_t(i)], float(i) / 4);
    }

    // A file read and saved keeps its keyword and values: the same model for this reader
    // and, for COFF, the same colours for other programs.
    void keywordAndValuesWrittenBack_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("line"); // the first vertex line written
        QTest::newRow("COFF of four colour values") << withExtras("COFF", "0.25 0.5 0.75 1")
                                                    << QByteArray("0.00000000e+00 0.00000000e+00 0.00000000e+00 "
                                                                  "2.50000000e-01 5.00000000e-01 7.50000000e-01 "
                                                                  "1.00000000e+00");
        // Three values under COFF stay COFF when written, though offKeyword(3) is NOFF, and four
        // values also stay COFF. For a file that was read, the written keyword follows the file
        // rather than the count.
        QTest::newRow("COFF of three colour values") << withExtras("COFF", "1 0 0")
                                                     << QByteArray("0.00000000e+00 0.00000000e+00 0.00000000e+00 "
                                                                   "1.00000000e+00 0.00000000e+00 0.00000000e+00");
        QTest::newRow("NOFF of three values") << withExtras("NOFF", "0 0 1")
                                              << QByteArray("0.00000000e+00 0.00000000e+00 0.00000000e+00 "
                                                            "0.00000000e+00 0.00000000e+00 1.00000000e+00");
        QTest::newRow("NOFF of four values") << withExtras("NOFF", "0 1 0 1")
                                             << QByteArray("0.00000000e+00 0.00000000e+00 0.00000000e+00 "
                                                           "0.00000000e+00 1.00000000e+00 0.00000000e+00 "
                                                           "1.00000000e+00");
    }
    void keywordAndValuesWrittenBack()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, line);
        ModelClass model;
        QCOMPARE(loadText(model, ".off", file), 0);
        const QList<QByteArray> lines = savedText(model).split('\n');
        // file.left(4) is the keyword, since every row's text starts with a four-letter one.
        QCOMPARE(lines[0], file.left(4));
        QCOMPARE(lines[2], line);
        ModelClass back;
        QCOMPARE(back.loadFile(ReaderKit::tempPath("saved.off"), nullptr), 0);
        // An empty difference means the reloaded model matches the one that was read.
        const QString difference = ReaderKit::compareBlocks(model, back);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Another OFF reader takes the saved COFF file's colours as it takes the original's.
    void peerReadsColours()
    {
        // Without the assimp peer, the test returns early and counts as passed.
        if (!Peers::assimpAvailable())
            return;
        const QByteArray file = "COFF\n4 2 0\n0 0 0 1 0 0 1\n1 0 0 0 1 0 0.5\n1 1 0 0 0 1 1\n"
                                "0 1 0 0.25 0.5 0.75 0\n3 0 1 2\n3 0 2 3\n";
        ModelClass model;
        QCOMPARE(loadText(model, ".off", file), 0);
        const QString original = ReaderKit::tempPath("model.off");
        const QString saved = ReaderKit::tempPath("saved.off");
        QCOMPARE(model.saveOFF(saved, false, false), 0);
        // The original text is expected at model.off under the temporary path. Its converted
        // vertex lines are the reference, and they must end with a colours line for the comparison
        // to test colours at all.
        const QByteArray expected = Peers::assimpVertexLines(original, ReaderKit::tempPath("original.ply"));
        QVERIFY2(expected.endsWith("\ncolours\n"), expected.constData());
        QCOMPARE(Peers::assimpVertexLines(saved, ReaderKit::tempPath("saved.ply")), expected);
    }

    void coffValueWrittenBack()
    {
        ModelClass model;
        QCOMPARE(loadText(model, ".off", withExtras("COFF", "0.5")), 0);
        const QList<QByteArray> lines = savedText(model).split('\n');
        QCOMPARE(lines[0], QByteArray("COFF"));
        for (int v = 2; v < 5; ++v)
            QVERIFY(lines[v].endsWith(" 5.00000000e-01"));
    }

    void meshesAndGrids()
    {
        ModelClass model;
        // A three-vertex mesh with one triangle of material 4, followed by a 2×2×1 grid.
        setCells(*addMesh(model, 3), 3, {0, 1, 2}, {4});
        addGrid(model, 2, 2, 1);
        const QList<QByteArray> lines = savedText(model).split('\n');
        QCOMPARE(lines[0], QByteArray("OFF"));
        // The mesh's 3 vertices and the grid's 4 give 7, and the grid adds one quad, so there are
        // 2 faces.
        QCOMPARE(lines[1], QByteArray("7 2 0"));
        QCOMPARE(lines[5], QByteArray("0.00000000e+00 0.00000000e+00 0.00000000e+00"));
        QCOMPARE(lines[6], QByteArray("1.00000000e+00 2.00000000e+00 3.00000000e+00"));
        QCOMPARE(lines[9], QByteArray("3 0 1 2 4"));
        // The grid quad's indices are shifted by the mesh's 3 vertices, so grid vertices 0, 1, 3,
        // 2 become 3 4 6 5. The quad carries no material token.
        QCOMPARE(lines[10], QByteArray("4 3 4 6 5"));
        ModelClass back;
        QCOMPARE(back.loadFile(ReaderKit::tempPath("saved.off"), nullptr), 0);
        QCOMPARE(back.meshes[0]->CountOfVertices, 7);
        QCOMPARE(back.meshes[0]->cellCount[4], 1);
        // The grid quad had no material on its line, so it reads back with material 0.
        QCOMPARE(back.meshes[0]->cellMaterials[4][0], 0);

        ModelClass gridOnly;
        // A 2×2×2 grid alone is written as 8 vertices and 6 quads.
        addGrid(gridOnly, 2, 2, 2);
        QVERIFY(savedText(gridOnly).startsWith("OFF\n8 6 0\n"));
    }

    void flaggedFunctionColumn()
    {
        ModelClass model;
        MeshClass *mesh = addMesh(model, 3);
        setCells(*mesh, 3, {0, 1, 2});
        // Two functions, where only the second has its flag set. With the first saveOFF flag on,
        // that function's value is appended to each vertex line.
        mesh->CountOfFunctions = 2;
        QVERIFY(mesh->vertFuncs.allocate(2));
        QVERIFY(mesh->vertFuncFlags.allocate(2));
        mesh->vertFuncFlags[1] = 1;
        for (int f = 0; f < 2; ++f) {
            QVERIFY(mesh->vertFuncs[size_t(f)].allocate(3));
            for (int v = 0; v < 3; ++v)
                mesh->vertFuncs[size_t(f)][size_t(v)] = f * 10 + v + 1.0 / 3;
        }
        // Vertex 1 of function 1 is 1*10 + 1 + 1/3 = 11.3333, written with six significant digits
        // rather than in the exponent form of the coordinates.
        QCOMPARE(savedText(model, true).split('\n')[3],
                 QByteArray("1.00000000e+00 2.00000000e+00 3.00000000e+00 11.3333"));
        QCOMPARE(savedText(model, false).split('\n')[3],
                 QByteArray("1.00000000e+00 2.00000000e+00 3.00000000e+00"));
        // The column is ignored on reading.
        savedText(model, true);
        // The save just above leaves the flagged column in saved.off for this reload.
        ModelClass back;
        QCOMPARE(back.loadFile(ReaderKit::tempPath("saved.off"), nullptr), 0);
        QCOMPARE(back.meshes[0]->CountOfFunctions, 0);
    }

    void pointCellsDoNotReadBack()
    {
        ModelClass model;
        // Two point cells, one per vertex, written as "1 0 " and "1 1 " with no material, since
        // none exists.
        setCells(*addMesh(model, 2), 1, {0, 1});
        const QByteArray text = savedText(model);
        QVERIFY(text.endsWith("\n1 0 \n1 1 \n"));
        ModelClass back;
        // The reader rejects its own writer's point faces with 5, the code for a one-corner face.
        QCOMPARE(back.loadFile(ReaderKit::tempPath("saved.off"), nullptr), 5);
    }

    void outputPathAndFailures()
    {
        ModelClass model;
        QCOMPARE(loadText(model, ".off", cube), 0);
        const QString txt = ReaderKit::tempPath("out.txt");
        // A .txt name is replaced by .off: saveOFF returns 0, writes out.off and creates no
        // out.txt.
        QCOMPARE(model.saveOFF(txt, true, true), 0);
        QVERIFY(!QFile::exists(txt));
        QVERIFY(readFile(ReaderKit::tempPath("out.off")).startsWith("OFF\n8 6 0\n"));
        // A missing folder makes saveOFF return 2.
        QCOMPARE(model.saveOFF(ReaderKit::tempPath("no/such/folder/a.off"), true, true), 2);
        // A folder in the way: nothing is written and the folder stays.
        QVERIFY(QDir(ReaderKit::tempPath("")).mkpath("taken.off"));
        // taken.txt is saved as taken.off, which is a folder here, so the save fails with 2.
        QCOMPARE(model.saveOFF(ReaderKit::tempPath("taken.txt"), true, true), 2);
        QVERIFY(QFileInfo(ReaderKit::tempPath("taken.off")).isDir());
    }
};

QTEST_MAIN(TestOff)
#include "tst_off.moc"
