/*
 * Tests the Amira HyperSurface reader and the .hx script reader through ModelClass. The helpers
 * build binary surface files in memory: a text header, "Vertices N" with big-endian float triples,
 * then patches whose triangles are big-endian 1-based vertex numbers. The slots load these under
 * chosen file names, because the file name, not the content, decides the model's display name and
 * colour. They also check the result codes for malformed bytes through ReaderKit's shared table,
 * the logged message on failure, and how a script's load lines become a list of surface files.
 */
#include "formats/amira.h"
#include "model/modelclass.h"
#include "tests/support/readerkit.h"
#include "tests/support/testsupport.h"

#include <QFileInfo>
#include <QTranslator>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <limits>

using ReaderKit::loadText;

namespace {

// Writes the value most significant byte first, so 1 becomes 00 00 00 01. Both floats() and ints()
// go through here, so the whole binary body of a fixture is big-endian.
QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, reinterpret_cast<uchar *>(out.data()));
    return out;
}

// memcpy moves the float's bit pattern into an integer without converting the value, so 1.5f (bits
// 0x3FC00000) is written as 3F C0 00 00 and reads back bit for bit.
QByteArray floats(const QVector<float> &values)
{
    QByteArray out;
    for (float v : values) {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        out += bigEndian(bits);
    }
    return out;
}

// The cast to quint32 keeps the two's-complement bits, so -1 is written as FF FF FF FF; the
// malformed rows rely on this to place the smallest int in a triangle.
QByteArray ints(const QVector<qint32> &values)
{
    QByteArray out;
    for (qint32 v : values)
        out += bigEndian(quint32(v));
    return out;
}

// Every fixture starts with this header; malformed rows use header.size() as the offset where the
// "Vertices" line begins.
const QByteArray header = "# HyperSurface 0.1 BINARY\n\nParameters {\n    Materials {\n"
                          "        Exterior { Id 1 }\n        Inside { Id 2 }\n    }\n}\n\n";

// The count is printed as decimal text, so patchHeader(-1) puts "Triangles -1" into a file for the
// negative-count row.
QByteArray patchHeader(int triangles)
{
    return "{\nInnerRegion Inside\nOuterRegion Exterior\nBoundaryID 0\nBranchingPoints 0\n\n"
           "Triangles " + QByteArray::number(triangles) + "\n";
}

// A surface file as the exporter writes it: header, vertices, then one patch per entry of
// `patches` (1-based vertex numbers, three per triangle).
QByteArray surface(const QVector<float> &xyz, const QVector<QVector<qint32>> &patches)
{
    // The vertex count is xyz.size() / 3, so xyz must hold whole triples.
    QByteArray out = header + "Vertices " + QByteArray::number(xyz.size() / 3) + "\n" + floats(xyz);
    out += "NBranchingPoints 0\nNVerticesOnCurves 0\nBoundaryCurves 0\nPatches "
         + QByteArray::number(patches.size()) + "\n";
    // Each patch is closed by "}\n"; an empty entry gives "Triangles 0" with no data after it.
    for (const QVector<qint32> &p : patches)
        out += patchHeader(p.size() / 3) + ints(p) + "}\n";
    return out;
}

// The file is loaded and each coordinate is compared exactly with double(float), so the reader has
// to keep the stored float bits.
const QVector<float> threeVertices = {1.5f, -2.25f, 0.001f, 4, 5, 6, -7, 8e6f, 9};
const QByteArray kidney = surface(threeVertices, {{1, 2, 3}});

// A file with the given count line after "Vertices" and three vertices' data.
QByteArray withVertexCountLine(const QByteArray &line)
{
    // There are no branching-point or "Patches" lines, and the patch follows straight after the
    // vertex data; `line` must carry its own newline, as in "3\n".
    return header + "Vertices " + line + floats(threeVertices) + patchHeader(1) + ints({1, 2, 3});
}

QByteArray withIndices(const QVector<qint32> &indices)
{
    return surface(threeVertices, {indices});
}

// Loads `contents` under the file name `fileName` through the load dispatch.
int loadNamed(ModelClass &model, const QString &fileName, const QByteArray &contents)
{
    // The file is written into the temporary folder under exactly `fileName`, since the name
    // decides the model's name and colour.
    const QString folder = QFileInfo(ReaderKit::tempPath(fileName)).path();
    return model.loadFile(TestSupport::writeFile(folder, fileName, contents), nullptr);
}

QVector<int> colorOf(const ModelClass &model)
{
    return {model.modelColor[0], model.modelColor[1], model.modelColor[2]};
}

} // namespace

class TestAmira : public QObject
{
    Q_OBJECT
private slots:
    // The triangle's 1-based numbers 1 2 3 become the 0-based 0 1 2, and the mesh takes the
    // model's colour.
    void kidneyExample()
    {
        ModelClass model;
        QCOMPARE(loadNamed(model, "kidney_left.surf", kidney), 0);
        QCOMPARE(model.name, QString("Vena_left"));
        QCOMPARE(colorOf(model), (QVector<int>{108, 159, 237}));
        QCOMPARE(int(model.meshes.size()), 1);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(colorOf(model), (QVector<int>{m.modelColor[0], m.modelColor[1], m.modelColor[2]}));
        // frontFacesColor holds the colour scaled to 0..1, so the blue byte 237 becomes 237/255.
        QCOMPARE(m.frontFacesColor[2], 237 / 255.0f);
        QCOMPARE(m.zoneNumber, 0);
        QVERIFY(m.name.isEmpty());
        QCOMPARE(m.CountOfVertices, 3);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(m.vertices[size_t(i)], double(threeVertices[i]));
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], t == CELL_TRIANGLE ? 1 : 0);
        QCOMPARE(m.cellVertices[CELL_TRIANGLE].size(), size_t(3));
        QCOMPARE(m.cellVertices[CELL_TRIANGLE][0], 0);
        QCOMPARE(m.cellVertices[CELL_TRIANGLE][2], 2);
        QVERIFY(!m.cellMaterials);
        QVERIFY(!m.cellFuncs);
        QCOMPARE(m.CountOfFunctions, 0);
        QCOMPARE(model.prepareData(), 0);
    }

    void russianDisplayWord()
    {
        // The display word comes from the translation resource. The translator is removed before
        // any QCOMPARE, because a failing comparison returns at once and would leave it installed
        // for the later slots.
        Q_INIT_RESOURCE(translations);
        QTranslator ru;
        QVERIFY(ru.load(QStringLiteral(":/ru_translate")));
        QCoreApplication::installTranslator(&ru);
        ModelClass model;
        const int result = loadNamed(model, "kidney_left.surf", kidney);
        QCoreApplication::removeTranslator(&ru);
        QCOMPARE(result, 0);
        QCOMPARE(model.name, QString::fromUtf8("Вена_left"));
    }

    // The name and colour come from the file name whatever the result of the read.
    void namingOnFailure()
    {
        ModelClass model;
        // A header with no "Vertices" fails with 7, yet the name and colour are already set.
        QCOMPARE(loadNamed(model, "kidney_right.surf", header), 7);
        QCOMPARE(model.name, QString("Vena_right"));
        QCOMPARE(colorOf(model), (QVector<int>{108, 159, 237}));
    }

    // Matching ignores case. A matched keyword is either replaced by a display word at every
    // occurrence or left as written. When two keywords occur, only the row found first applies:
    // "bone_krov" gets the krov colour and keeps "bone". Unmatched names keep the whole file name
    // with its suffix.
    void naming_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVector<int>>("color");
        // -1 marks a colour the loader did not set.
        const QVector<int> unchanged{-1, -1, -1};
        const QVector<int> white{255, 255, 255};
        QTest::newRow("expression") << "Opuhol_2.surf" << "Obrazovanie_2" << QVector<int>{164, 5, 207};
        QTest::newRow("expression keeps case") << "OPUKHOL.surf" << "OPUKHOL" << QVector<int>{164, 5, 207};
        QTest::newRow("keyword only") << "opykol.surf" << "opykol" << QVector<int>{164, 5, 207};
        QTest::newRow("every occurrence") << "krov_KROV.surf" << "Arteria_Arteria" << QVector<int>{198, 30, 25};
        QTest::newRow("mixed case keyword") << "Blood.surf" << "Blood" << QVector<int>{198, 30, 25};
        QTest::newRow("vena") << "pochka.surf" << "Vena" << QVector<int>{108, 159, 237};
        QTest::newRow("plain ignores case") << "BONE.surf" << "Bone" << white;
        QTest::newRow("longest alternative") << "stones_3.surf" << "Kamni_3" << white;
        QTest::newRow("lokhanki") << "Lohanki_r.surf" << "Lokhanki_r" << QVector<int>{207, 156, 48};
        QTest::newRow("skin") << "outer_SKIN.surf" << "outer_Skin" << QVector<int>{255, 229, 187};
        QTest::newRow("bad") << "bad_zone.surf" << "BAD_zone" << QVector<int>{0, 229, 0};
        QTest::newRow("parenhima") << "Parenhima1.surf" << "Parenhima1" << QVector<int>{255, 191, 213};
        QTest::newRow("piramida") << "piramida.surf" << "Piramida" << QVector<int>{205, 192, 165};
        QTest::newRow("earlier row wins") << "bone_krov.surf" << "bone_Arteria" << QVector<int>{198, 30, 25};
        QTest::newRow("no row") << "liver.surf" << "liver.surf" << unchanged;
        QTest::newRow("upper-case suffix") << "Liver.SURF" << "Liver.SURF" << unchanged;
    }
    void naming()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QFETCH(QVector<int>, color);
        ModelClass model;
        // The same bytes are loaded for every row, so only the file name changes the outcome.
        QCOMPARE(loadNamed(model, fileName, kidney), 0);
        QCOMPARE(model.name, name);
        QCOMPARE(colorOf(model), color);
    }

    void patchesJoinAndZeroCountsPass()
    {
        QVector<qint32> ten, twenty;
        for (int t = 0; t < 10; ++t)
            ten << 1 << 2 << 3;
        for (int t = 0; t < 20; ++t)
            twenty << 3 << 2 << 1;
        // A zero-count "Vertices 0" line is followed by a second header and "Vertices 3". The
        // three patches are joined as 10 + 0 + 20 = 30 triangles and 90 indices.
        QByteArray file = header + "Vertices 0\n" + surface(threeVertices, {ten, {}, twenty});
        ModelClass model;
        QCOMPARE(loadText(model, ".surf", file), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 3);
        QCOMPARE(m.cellCount[CELL_TRIANGLE], 30);
        QCOMPARE(m.cellVertices[CELL_TRIANGLE].size(), size_t(90));
        // Index 29 is the last number of the tenth "1 2 3" triangle (3 → 2), and index 30 is the
        // first of the "3 2 1" triangles (3 → 2). Index 89 is the final 1, stored as 0.
        QCOMPARE(m.cellVertices[CELL_TRIANGLE][29], 2);
        QCOMPARE(m.cellVertices[CELL_TRIANGLE][30], 2);
        QCOMPARE(m.cellVertices[CELL_TRIANGLE][89], 0);
        QCOMPARE(model.prepareData(), 0);
    }

    void withoutTrianglesIsPoints()
    {
        ModelClass model;
        // With no patches the mesh keeps its three vertices, has no cells of any type, and still
        // has cellVertices allocated.
        QCOMPARE(loadText(model, ".surf", surface(threeVertices, {})), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 3);
        QVERIFY(m.cellVertices);
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], 0);
    }

    void malformed_data()
    {
        ReaderKit::addMalformedColumns();
        ReaderKit::addHostileRows(7, 7);
        using ReaderKit::addMalformedRow;
        addMalformedRow("no Vertices", header + patchHeader(1) + ints({1, 2, 3}), 7);
        // "Vertices 0\n" is 11 bytes after the header, so this cut leaves only a zero count and
        // nothing after it.
        addMalformedRow("only a zero count", withVertexCountLine("0\n").left(header.size() + 11), 7);
        addMalformedRow("count without digits", withVertexCountLine("three\n"), 7);
        // The explicit length of 12 keeps the zero byte, which construction from a plain C string
        // would stop at.
        addMalformedRow("zero byte after the keyword", header + QByteArray("Vertices\0 3\n", 12) + floats(threeVertices), 7);
        addMalformedRow("keyword at the end", header + "Vertices", 7);
        addMalformedRow("negative vertex count", withVertexCountLine("-3\n"), 3);
        addMalformedRow("negative triangle count",
                        header + "Vertices 3\n" + floats(threeVertices) + patchHeader(-1) + ints({1, 2, 3}), 3);
        // 98 spaces plus "3\n" make a 100-byte count line, which is refused with 3. The next row,
        // with 97 spaces, is 99 bytes and loads.
        addMalformedRow("count line of 100 bytes", withVertexCountLine(QByteArray(98, ' ') + "3\n"), 3);
        addMalformedRow("count line of 99 bytes", withVertexCountLine(QByteArray(97, ' ') + "3\n"), 0, -1, 0);
        addMalformedRow("count with trailing text", withVertexCountLine("+3 vertices\n"), 0, -1, 0);
        addMalformedRow("count line cut", header + "Vertices 3", 6);
        // 11 bytes of count line plus 35 of the 36 vertex bytes leave the last float one byte
        // short.
        addMalformedRow("vertices cut", kidney.left(header.size() + 11 + 35), 6);
        addMalformedRow("triangles cut", kidney.left(kidney.size() - 3), 6);
        // Adding 11 to the keyword's position cuts just before the newline after "Triangles 1".
        addMalformedRow("triangle count line cut", kidney.left(kidney.indexOf("Triangles 1") + 11), 6);
        addMalformedRow("count beyond the file", withVertexCountLine("1000000\n"), 6);
        addMalformedRow("count beyond 64 bits", withVertexCountLine("99999999999999999999999\n"), 6);
        addMalformedRow("triangle count beyond the file", surface(threeVertices, {}) + patchHeader(2) + ints({1, 2, 3}), 6);
        // A cut before the keyword is complete loads with 0.
        addMalformedRow("triangles cut before their keyword", surface(threeVertices, {}) + "Triangl", 0, -1, 0);
        // Vertex numbers are stored as they come; the model's index check refuses them.
        addMalformedRow("number beyond the vertices", withIndices({1, 2, 4}), 0, -1, 1);
        addMalformedRow("number 0", withIndices({0, 1, 2}), 0, -1, 1);
        addMalformedRow("smallest int as number", withIndices({1, std::numeric_limits<qint32>::min(), 2}), 0, -1, 1);
    }
    void malformed()
    {
        ReaderKit::runMalformed(".surf");
    }

    void failureIsLogged()
    {
        ReaderKit::MessageLog log;
        ModelClass model;
        // A count of -1 fails with 3 and writes the error to the message log.
        QCOMPARE(loadText(model, ".surf", header + "Vertices -1\n"), 3);
        QVERIFY(log.contains("Error number: not defined"));
    }

    void script()
    {
        // This script covers a skipped "#" comment line, a case-insensitive LOAD, leading spaces
        // with CRLF, an upper-case .SURF suffix, a non-surface file, a load without brackets, and
        // a path with a space on a final line without newline.
        const QByteArray text = "# Amira Script\nremove -all\n\n"
                                "[ load ${SCRIPTDIR}/heart.surf ] setLabel heart\n"
                                "# [ load ${SCRIPTDIR}/commented.surf ] setLabel c\n"
                                "   [ LOAD ${SCRIPTDIR}/Liver.SURF ] setLabel liver   \r\n"
                                "[ load ${SCRIPTDIR}/volume.am ] setLabel volume\n"
                                "load ${SCRIPTDIR}/plain.surf\n"
                                "[ load ${SCRIPTDIR}/sub/kidney left.surf ] setLabel \"kidney left\"";
        const QString path = TestSupport::writeFile(QFileInfo(ReaderKit::tempPath("a")).path(),
                                                    "organs.hx", text);
        ReaderKit::MessageLog log;
        ModelClass model;
        QStringList files{"earlier.surf"};
        QCOMPARE(model.loadHx(path, files), 0);
        // Found names are appended after the list's existing entry, with "${SCRIPTDIR}/" removed
        // and subfolders kept; the .am file and the unbracketed line are left out.
        QCOMPARE(files, (QStringList{"earlier.surf", "heart.surf", "Liver.SURF", "sub/kidney left.surf"}));
        QVERIFY(log.contains("endOfFile"));
        QVERIFY(model.meshes.empty());

        files.clear();
        // A missing script gives 2 and leaves the list untouched.
        QCOMPARE(model.loadHx(ReaderKit::tempPath("missing.hx"), files), 2);
        QVERIFY(files.isEmpty());
    }
};

QTEST_MAIN(TestAmira)
#include "tst_amira.moc"
