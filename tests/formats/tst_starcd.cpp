/*
 * Exercises the STAR-CD reader and writer, where a ".vrt" vertex file is paired with a ".cel" cell
 * file of the same base name. Tests put both files in the temporary folder, either directly or
 * through CelFile beside the ".vrt" that loadText writes, then load through ModelClass::loadFile.
 * They check the single mesh's flat vertex array, cell counts and corner ids. prepareData is often
 * called last, since that is where corner indices are checked. Writer tests save with saveStarCD
 * and read back, finding each cell as a type 108 hexahedron with padded corners.
 */
#include "formats/starcd.h"
#include "model/modelclass.h"
#include "tests/support/readerkit.h"
#include "tests/support/testsupport.h"

#include <QFileInfo>
#include <QtTest>

using ReaderKit::loadText;

namespace {

// Each line is a vertex number and then x y z. These are the unit cube's eight corners, so vertex
// 7 is (1,1,1) and vertex 8 is (0,1,1).
const QByteArray cubeVrt = "  1  0  0  0\n  2  1  0  0\n  3  1  1  0\n  4  0  1  0\n"
                           "  5  0  0  1\n  6  1  0  1\n  7  1  1  1\n  8  0  1  1\n";
// Cell number 1, eight 1-based corners, then three more fields joined by tabs. The hexahedron test
// reads this with code 0 and records no materials.
const QByteArray cubeCel = "  1  1  2  3  4  5  6  7  8  7\t1\t1\n";

// The ".cel" beside the ".vrt" loadText writes, present while it lives (none for no contents).
class CelFile
{
public:
    // A null QByteArray writes no file, which gives the "no .cel" case. An empty but non-null one
    // such as "" writes an empty file, which gives the "empty .cel" case.
    explicit CelFile(const QByteArray &contents) : path(ReaderKit::tempPath("model.cel"))
    {
        if (!contents.isNull())
            TestSupport::writeFile(QFileInfo(path).path(), "model.cel", contents);
    }
    // Removing the file on scope exit keeps a later test from finding a stale companion beside its
    // own ".vrt".
    ~CelFile() { QFile::remove(path); }

private:
    QString path;
};

// A free function with the signature runRoundTrip takes as its writer.
int saveStarCD(ModelClass &model, const QString &path)
{
    return model.saveStarCD(path);
}

} // namespace

class TestStarCD : public QObject
{
    Q_OBJECT
private slots:
    // The same pair of files is opened by either name; the reader finds the other file by swapping
    // the extension.
    void hexahedron_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("by the .vrt") << ".vrt";
        QTest::newRow("by the .cel") << ".cel";
    }
    void hexahedron()
    {
        QFETCH(QString, extension);
        const QString folder = QFileInfo(ReaderKit::tempPath("x")).path();
        TestSupport::writeFile(folder, "cube.vrt", cubeVrt);
        TestSupport::writeFile(folder, "cube.cel", cubeCel);
        ModelClass model;
        // Code 0 is success; no progress object is passed.
        QCOMPARE(model.loadFile(folder + "/cube" + extension, nullptr), 0);
        QCOMPARE(int(model.meshes.size()), 1);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 8);
        // Vertices are stored as flat xyz triples, so offset 18 starts the seventh vertex. The
        // last six values are vertices 7 and 8: (1,1,1) and (0,1,1).
        QCOMPARE(QVector<double>(m.vertices.begin() + 18, m.vertices.end()), (QVector<double>{1, 1, 1, 0, 1, 1}));
        // Only type 108 holds a cell; every other type count stays zero.
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], t == 108 ? 1 : 0);
        // The 1-based corners 1..8 of the file become 0-based ids 0..7.
        QCOMPARE(QVector<int>(m.cellVertices[108].begin(), m.cellVertices[108].end()),
                 (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(!m.cellMaterials);
        QCOMPARE(m.CountOfFunctions, 0);
        QCOMPARE(model.prepareData(), 0);
    }

    // repairFusedNumbers splits words where numbers ran together, in place. "1.5-2.5" splits
    // before the minus. "1.23452.5" splits so that the second piece is "2.5". A list already of
    // separate numbers is untouched. The result keeps at most four words, so "-3.3-4.4" comes out
    // as "-3.3-4". "...." becomes three empty words.
    void fusedNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("words");
        QTest::newRow("minus between") << QByteArray("7 1.5-2.5 3.0") << QByteArray("7|1.5|-2.5|3.0");
        QTest::newRow("three fused") << QByteArray("7 0.25-1.75-3.5") << QByteArray("7|0.25|-1.75|-3.5");
        QTest::newRow("digits run together") << QByteArray("7 1.23452.5 1") << QByteArray("7|1.2345|2.5|1");
        QTest::newRow("one point each is left") << QByteArray("7 1.5 2.5") << QByteArray("7|1.5|2.5");
        QTest::newRow("pieces beyond the fourth are lost")
            << QByteArray("7 1.1-2.2-3.3-4.4") << QByteArray("7|1.1|-2.2|-3.3-4");
        QTest::newRow("points alone") << QByteArray("....") << QByteArray("||");
    }
    void fusedNumbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, words);
        // Only single spaces separate the words handed to the repair.
        QByteArrayList list = line.split(' ');
        repairFusedNumbers(list);
        QCOMPARE(list.join('|'), words);
    }

    // The one vertex line holds fused numbers and is repaired while reading. Its number 7 does not
    // place it: it is stored first.
    void fusedVertexLine()
    {
        // A cell whose nine fields all name vertex 1 gives the reader something to pair with.
        CelFile cel("1 1 1 1 1 1 1 1 1\n");
        ModelClass model;
        QCOMPARE(loadText(model, ".vrt", "7 1.5-2.5 3.0\n"), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(QVector<double>(m.vertices.begin(), m.vertices.end()), (QVector<double>{1.5, -2.5, 3.0}));
    }

    // There are 2500 vertices numbered 100, 103, 106 and so on, with x equal to the line index.
    // They are stored in file order whatever their numbers, so vertex 2499 has x = 2499.
    void verticesInFileOrder()
    {
        QByteArray vrt;
        for (int v = 0; v < 2500; ++v)
            vrt += QByteArray::number(100 + 3 * v) + " " + QByteArray::number(v) + " 0 -1\n";
        // Trailing blank lines in the ".vrt" are accepted.
        vrt += "\n\n";
        // A blank line between the two cells is skipped. The second cell's corners 2500 and 2499
        // are 1-based positions in file order, not vertex numbers.
        CelFile cel("1 1 2 3 4 5 6 7 8\n\n2 2500 2499 1 1 1 1 1 1\n");
        ModelClass model;
        QCOMPARE(loadText(model, ".vrt", vrt), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 2500);
        QCOMPARE(m.vertices.size(), size_t(7500));
        QCOMPARE(m.vertices[3 * 2499], 2499.0);
        QCOMPARE(m.cellCount[108], 2);
        QCOMPARE(m.cellVertices[108].size(), size_t(16));
        // The second cell starts at index 8, and its first corner 2500 becomes id 2499.
        QCOMPARE(m.cellVertices[108][8], 2499);
        QCOMPARE(model.prepareData(), 0);
    }

    // The lambda fills the kit's columns in their order and then the extra ".cel" column. prepare
    // defaults to -1 for the rows whose reading fails.
    void malformed_data()
    {
        ReaderKit::addMalformedColumns();
        QTest::addColumn<QByteArray>("cel");
        auto row = [](const char *name, const QByteArray &vrt, const QByteArray &cel, int code,
                      int line, int prepare = -1) {
            QTest::newRow(name) << vrt << code << line << prepare << cel;
        };
        row("no .cel", cubeVrt, QByteArray(), 2, 8);
        row("empty .vrt", "", cubeCel, 7, 0);
        row("blank .vrt", "\n \n", cubeCel, 7, 2);
        row("short vertex line", "1 0 0 0\n2 0 0\n", cubeCel, 6, 2);
        row("short cell line", cubeVrt, "1 1 2 3 4 5 6 7\n", 6, 1);
        // A tab-separated vertex line is one word, so it is reported as short (code 6).
        row("tab is no separator", "1\t0\t0\t0\n", cubeCel, 6, 1);
        // An empty ".cel" reads and prepares with code 0, giving a mesh without cells.
        row("empty .cel", cubeVrt, "", 0, -1, 0);
        // Corners are checked when the model is prepared, not while reading.
        row("corner out of range", cubeVrt, "1 1 2 3 4 5 6 7 9\n", 0, -1, 1);
        row("corner not a number", cubeVrt, "1 1 2 3 4 5 6 7 x\n", 0, -1, 1);
        // The reader accepts the most negative int as a corner, and prepareData rejects it with
        // code 1.
        row("corner at the int limit", cubeVrt, "1 1 2 3 4 5 6 7 -2147483648\n", 0, -1, 1);
    }
    void malformed()
    {
        QFETCH(QByteArray, cel);
        // The companion must exist for the whole of runMalformed and is removed when it returns.
        CelFile file(cel);
        ReaderKit::runMalformed(".vrt");
    }

    void celWithoutVrt()
    {
        const QString folder = QFileInfo(ReaderKit::tempPath("x")).path();
        ModelClass model;
        // A ".cel" alone fails with the same code as a missing ".cel" and leaves no mesh.
        // writeFile returns the path it wrote.
        QCOMPARE(model.loadFile(TestSupport::writeFile(folder, "lonely.cel", cubeCel), nullptr), 2);
        QVERIFY(model.meshes.empty());
    }

    void roundTrip_data()
    {
        ReaderKit::addRoundTripColumns();
        QTest::addColumn<QByteArray>("cel");
        QTest::newRow("hexahedron") << cubeVrt << cubeCel;
        // The second row adds a ninth vertex with six significant digits and a cell whose first
        // four corners all repeat vertex 9.
        QTest::newRow("two cells, six digits")
            << cubeVrt + "9 0.333333 12.3457 -1e-07\n" << cubeCel + "2 9 9 9 9 1 2 3 4\n";
    }
    void roundTrip()
    {
        QFETCH(QByteArray, cel);
        // The companion is put in place before the kit writes and reads its ".vrt".
        CelFile file(cel);
        ReaderKit::runRoundTrip(".vrt", saveStarCD);
    }

    // Every cell is written with eight corners, repeating its last corner. A triangle 0,1,2 reads
    // back as 0,1,2,2,2,2,2,2, a point as eight zeros, and a pyramid as 0..4 and then 4 three more
    // times.
    void writtenCellsReadBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("hexahedron");
        QTest::newRow("triangle padded") << 3 << QVector<int>{0, 1, 2, 2, 2, 2, 2, 2};
        QTest::newRow("point padded") << 1 << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("pyramid padded") << 103 << QVector<int>{0, 1, 2, 3, 4, 4, 4, 4};
        QTest::newRow("hexahedron") << 108 << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }
    void writtenCellsReadBack()
    {
        QFETCH(int, type);
        QFETCH(QVector<int>, hexahedron);
        ModelClass model;
        // Eight vertices, so corners 0..7 are all valid for the largest cell.
        MeshClass *mesh = ReaderKit::addMesh(model, 8);
        QVector<int> corners;
        // Corners 0, 1, … up to nodesOf(type) - 1, so the padding pattern is easy to read back.
        for (int k = 0; k < nodesOf(type); ++k)
            corners << k;
        ReaderKit::setCells(*mesh, type, corners);
        const QString path = ReaderKit::tempPath("cells.vrt");
        QCOMPARE(model.saveStarCD(path), 0);
        ModelClass back;
        QCOMPARE(back.loadFile(path, nullptr), 0);
        const MeshClass &m = *back.meshes[0];
        QCOMPARE(m.cellCount[108], 1);
        QCOMPARE(QVector<int>(m.cellVertices[108].begin(), m.cellVertices[108].end()), hexahedron);
    }

    // A 3x3x3 grid has 27 vertices and 2x2x2 = 8 hexahedral cells. Both counts survive the trip
    // through STAR-CD, as does the last vertex's z value of 78.
    void gridReadsBackAsHexahedra()
    {
        ModelClass model;
        ReaderKit::addGrid(model, 3, 3, 3);
        const QString path = ReaderKit::tempPath("grid.vrt");
        QCOMPARE(model.saveStarCD(path), 0);
        ModelClass back;
        QCOMPARE(back.loadFile(path, nullptr), 0);
        const MeshClass &m = *back.meshes[0];
        QCOMPARE(m.CountOfVertices, 27);
        QCOMPARE(m.cellCount[108], 8);
        QCOMPARE(m.vertices[3 * 26 + 2], 78.0);
        QCOMPARE(back.prepareData(), 0);
    }
};

QTEST_MAIN(TestStarCD)
#include "tst_starcd.moc"
