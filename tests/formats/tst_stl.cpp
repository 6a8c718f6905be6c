/*
 * Exercises the STL reader in text and binary form, and the two writers. Text inputs are built
 * from textFacet blocks and binary ones with binaryStl. loadText from the reader kit writes them
 * to a temporary file and loads them. The checks cover the mesh name taken from the header, the
 * flat vertex array with three unshared vertices per facet, triangle ids, how several solids merge
 * into one mesh, and how header and file size choose between binary and text. They also cover
 * failure codes and log messages, and the facet counts read back from saveTextSTL and
 * saveBinarySTL output.
 */
#include "formats/stl.h"
#include "model/modelclass.h"
#include "tests/support/readerkit.h"

#include <QDataStream>
#include <QtTest>

using ReaderKit::loadText;

namespace {

// A single facet with the fixed normal 0 0 1 and the three vertex texts given, indented as facets
// usually are.
QByteArray textFacet(const char *a, const char *b, const char *c)
{
    return QByteArray("  facet normal 0 0 1\n    outer loop\n      vertex ") + a + "\n      vertex " + b
         + "\n      vertex " + c + "\n    endloop\n  endfacet\n";
}

// Two triangles covering the unit square at z = 0: six vertices, because facets share none.
const QByteArray cube = "solid cube\n" + textFacet("0 0 0", "1 0 0", "1 1 0")
                      + textFacet("0 0 0", "1 1 0", "0 1 0") + "endsolid cube\n";

// A binary file of the facets given (nine coordinates each) under an 80-byte header.
QByteArray binaryStl(const QByteArray &header, const QVector<QVector<float>> &facets,
                     quint32 count)
{
    // The layout is an 80-byte header, a 32-bit facet count, and 50 bytes per facet. One facet
    // gives 80 + 4 + 50 = 134 bytes.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Binary STL stores little-endian 32-bit floats; without these two settings QDataStream writes
    // big-endian doubles.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // Passing true truncates as well as pads, so the header is exactly 80 bytes whatever text is
    // given.
    QByteArray head = header.leftJustified(80, '\0', true);
    out.writeRawData(head.constData(), 80);
    // The count is written apart from the facets, so a test can claim more facets than the bytes
    // hold.
    out << count;
    for (const QVector<float> &f : facets) {
        // Normal, nine coordinates, then the 16-bit attribute word: 12 + 36 + 2 = 50 bytes.
        out << 0.0f << 0.0f << 1.0f;
        for (float v : f)
            out << v;
        out << quint16(7);
    }
    return bytes;
}

// 9.5 is exact in single precision, so it compares exactly after widening to double.
const QVector<float> facet1{1, 2, 3, 4, 5, 6, 7, 8, 9.5f};

// The text form carries the model's name, which follows the file read: the same name
// writes the same bytes.
int saveText(ModelClass &model, const QString &path)
{
    model.setName(QStringLiteral("part"));
    return model.saveTextSTL(path);
}

// The binary form stores no name; binary files load with an empty mesh name.
int saveBinary(ModelClass &model, const QString &path)
{
    return model.saveBinarySTL(path);
}

} // namespace

class TestStl : public QObject
{
    Q_OBJECT
private slots:
    // The name is what follows "solid" on the trimmed header line, leading blanks kept. "   solid
    // x  " gives "  x". A second "solid" ends it, so "solid a solid b" gives " a ".
    void textNames_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("name");
        QTest::newRow("solid cube") << QByteArray("solid cube") << " cube";
        QTest::newRow("solid alone") << QByteArray("solid") << "";
        QTest::newRow("name with solid") << QByteArray("solid a solid b") << " a ";
        QTest::newRow("blanks around") << QByteArray("   solid  x  ") << "  x";
    }
    void textNames()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, name);
        ModelClass model;
        // A bare "endsolid" closes the solid whatever its name.
        QCOMPARE(loadText(model, ".stl", header + "\n" + textFacet("0 0 0", "1 0 0", "1 1 0") + "endsolid\n"), 0);
        QCOMPARE(model.meshes[0]->name, name);
    }

    void textCube()
    {
        ModelClass model;
        QCOMPARE(loadText(model, ".stl", cube), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.name, QString(" cube"));
        QCOMPARE(m.CountOfVertices, 6);
        // Vertex (0,0,0) appears twice, at positions 0 and 3, once for each facet.
        QCOMPARE(QVector<double>(m.vertices.begin(), m.vertices.end()),
                 (QVector<double>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0}));
        // Only type 3 holds cells: the two facets.
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], t == 3 ? 2 : 0);
        QCOMPARE(QVector<int>(m.cellVertices[3].begin(), m.cellVertices[3].end()),
                 (QVector<int>{0, 1, 2, 3, 4, 5}));
        QVERIFY(!m.cellMaterials);
        QCOMPARE(m.CountOfFunctions, 0);
        QCOMPARE(model.prepareData(), 0);
    }

    // 334 facets give 1002 vertices, and the second solid's facet adds 3, making 1005. "ENDSOLID"
    // in capitals closes the first solid.
    void manyTextFacets()
    {
        QByteArray text = "solid big\n";
        for (int f = 0; f < 334; ++f)
            text += textFacet("0 0 0", QByteArray::number(f) + " 0 0", "1 1 0");
        text += "ENDSOLID big\nsolid second\n" + textFacet("5 5 5", "5 5 5", "5 5 5");
        ModelClass model;
        QCOMPARE(loadText(model, ".stl", text), 0);
        const MeshClass &m = *model.meshes[0];
        // The facets of the first solid, then the one of the second.
        QCOMPARE(m.CountOfVertices, 1005);
        QCOMPARE(m.vertices.size(), size_t(3 * 1005));
        QCOMPARE(m.cellVertices[3].size(), size_t(1005));
        // Facet f's second vertex has x = f. Facet 333 puts it at vertex 3 * 333 + 1 = 1000.
        QCOMPARE(m.vertices[3 * (3 * 333 + 1)], 333.0);
        QCOMPARE(m.cellVertices[3][1001], 1001);
        // Vertex 1004 is the second solid's last vertex, at (5,5,5).
        QCOMPARE(m.vertices[3 * 1004], 5.0);
    }

    // Surface files hold one solid per patch: every solid's facets go into the one mesh in
    // file order, under the first solid's name; the header is "solid" in any case.
    void severalSolids_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVector<double>>("firstX"); // x of each facet's first vertex
        const QByteArray a = textFacet("1 0 0", "1 1 0", "1 1 1");
        const QByteArray b = textFacet("2 0 0", "2 1 0", "2 1 1");
        const QByteArray c = textFacet("3 0 0", "3 1 0", "3 1 1");
        QTest::newRow("two solids") << "solid inlet\n" + a + "endsolid inlet\nsolid wall\n" + b + c
                                           + "endsolid wall\n"
                                    << " inlet" << QVector<double>{1, 2, 3};
        QTest::newRow("three solids, blank lines and comments between")
            << "solid p1\n" + a + "endsolid p1\n\n# next patch\nsolid p2\n" + b
                   + "endsolid p2\n   \nsolid p3\n" + c + "endsolid p3"
            << " p1" << QVector<double>{1, 2, 3};
        // The empty solid between the others contributes no facets and does not stop reading.
        QTest::newRow("solid without facets between") << "solid a\n" + a + "endsolid a\nsolid empty\n"
                                                             "endsolid empty\nsolid c\n" + c + "endsolid c\n"
                                                      << " a" << QVector<double>{1, 3};
        QTest::newRow("header in capitals") << "SOLID PART\n" + a + b + "ENDSOLID PART\n"
                                            << " PART" << QVector<double>{1, 2};
        QTest::newRow("header in mixed case, second solid in capitals")
            << "Solid Mixed\n" + a + "endSolid Mixed\nSOLID TWO\n" + b + "ENDSOLID TWO\n"
            << " Mixed" << QVector<double>{1, 2};
        // A line after "endsolid" that starts no solid ends reading, so the facet after it is not
        // taken.
        QTest::newRow("lines after the last solid are not read")
            << "solid a\n" + a + "endsolid a\nnot a solid\n" + b << " a" << QVector<double>{1};
        // The second solid breaks off inside its only facet: that facet is dropped and the load
        // still returns 0.
        QTest::newRow("second solid cut in its facet")
            << "solid a\n" + a + "endsolid a\nsolid b\n" + b.left(b.indexOf("      vertex 2 1 1"))
            << " a" << QVector<double>{1};
    }
    void severalSolids()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QVector<double>, firstX);
        ModelClass model;
        QCOMPARE(loadText(model, ".stl", file), 0);
        QCOMPARE(model.meshes.size(), size_t(1));
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.name, name);
        QCOMPARE(m.cellCount[CELL_TRIANGLE], firstX.size());
        QCOMPARE(m.CountOfVertices, 3 * firstX.size());
        for (int f = 0; f < firstX.size(); ++f) {
            // Facet f's first vertex starts at offset 9 * f. Triangle ids are 0, 1, 2, … in vertex
            // order, so id 3f+2 ends facet f.
            QCOMPARE(m.vertices[size_t(9 * f)], firstX[f]);
            QCOMPARE(m.cellVertices[CELL_TRIANGLE][size_t(3 * f + 2)], 3 * f + 2);
        }
        QCOMPARE(model.prepareData(), 0);
    }

    void binary_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("vertices");
        QTest::newRow("134 bytes") << binaryStl("", {facet1}, 1) << 3;
        // A header that does not start with "solid" is read as binary.
        QTest::newRow("text header") << binaryStl("made by hand, not solid", {facet1}, 1) << 3;
        // Headers starting with "solid" in either case are still read as binary when the size is
        // exactly 84 + 50 * count.
        QTest::newRow("solid header of the right size")
            << binaryStl("solid part", {facet1, facet1}, 2) << 6;
        QTest::newRow("SOLID header of the right size")
            << binaryStl("SOLID PART", {facet1, facet1}, 2) << 6;
        QTest::newRow("no facets") << binaryStl("", {}, 0) << 0;
        // Bytes beyond the counted facets are ignored.
        QTest::newRow("bytes after the facets") << binaryStl("", {facet1}, 1) + "trailer" << 3;
    }
    void binary()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, vertices);
        ModelClass model;
        QCOMPARE(loadText(model, ".stl", file), 0);
        const MeshClass &m = *model.meshes[0];
        QVERIFY(m.name.isEmpty());
        QCOMPARE(m.CountOfVertices, vertices);
        // One triangle for each three vertices; no facets gives an empty mesh, still with code 0.
        QCOMPARE(m.cellCount[3], vertices / 3);
        if (vertices == 0)
            return;
        QCOMPARE(QVector<double>(m.vertices.begin(), m.vertices.begin() + 9),
                 (QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9.5}));
        QCOMPARE(m.cellVertices[3][2], 2);
        QCOMPARE(model.prepareData(), 0);
    }

    // Binary failures give code 6. Text failures give code 7 with the line reached, and the kit's
    // checks come after.
    void malformed_data()
    {
        ReaderKit::addMalformedColumns();
        using ReaderKit::addMalformedRow;
        addMalformedRow("empty file", "", 6);
        addMalformedRow("shorter than a header", QByteArray(40, 'x'), 6);
        // A count of 2 with only one facet written fails the binary size check.
        addMalformedRow("count beyond the file", binaryStl("", {facet1}, 2), 6);
        addMalformedRow("count of 2^32 - 1", binaryStl("", {facet1}, 0xffffffffu), 6);
        // 120 bytes stops inside the only facet, which needs 134.
        addMalformedRow("cut in a facet", binaryStl("", {facet1}, 1).left(120), 6);
        // A "solid" header with a size that fits no binary layout is read as text, and the first
        // line, holding binary bytes, fails.
        addMalformedRow("solid header of another size", binaryStl("solid part", {facet1}, 2), 7, 1);
        addMalformedRow("Solid header of another size", binaryStl("Solid part", {facet1}, 2), 7, 1);
        // (The line after "endsolid", where a further solid would begin, is read too.)
        addMalformedRow("text without facets", "solid empty\nendsolid empty\n", 7, 3);
        addMalformedRow("text header only", "solid", 7, 1);
        // The cut falls before the third vertex line of the first facet.
        addMalformedRow("text cut in the first facet", cube.left(cube.indexOf("      vertex 1 1 0")), 7, 6);
        addMalformedRow("text facet cut by endsolid",
                        "solid a\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\nendsolid a\n", 7, 6);
        // A complete first facet is kept when the second is cut, and both reading and prepare
        // succeed.
        addMalformedRow("text cut in the second facet", cube.left(cube.lastIndexOf("vertex")), 0, -1, 0);
        // A vertex line with only one number is still accepted by reading and by prepare.
        addMalformedRow("vertex line of two words", QByteArray(cube).replace("vertex 1 0 0", "vertex 1"), 0, -1, 0);
    }
    void malformed()
    {
        ReaderKit::runMalformed(".stl");
    }

    void binaryFailureLog()
    {
        // The log collects the messages sent while it lives.
        ReaderKit::MessageLog log;
        ModelClass model;
        // A count of 3 with one facet written fails with code 6, and the log reports the count.
        QCOMPARE(loadText(model, ".stl", binaryStl("", {facet1}, 3)), 6);
        QVERIFY(log.contains("Error number: not defined"));
        QVERIFY(log.contains("count =  3"));
    }

    // Each expected value matches every grid face, interior ones included, taken as two triangles
    // of three corners. A 2x2x2 grid has 6 faces, giving 36. A 3x3x3 grid has 36 faces, giving
    // 216. A 3x3x1 sheet has 4, giving 24. A 4x1x1 line has no faces, giving 0.
    void gridFaceVertices_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("corners");
        QTest::newRow("2x2x2") << 2 << 2 << 2 << 36;
        QTest::newRow("3x3x3") << 3 << 3 << 3 << 216;
        QTest::newRow("3x3x1") << 3 << 3 << 1 << 24;
        QTest::newRow("4x1x1") << 4 << 1 << 1 << 0;
    }
    void gridFaceVertices()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(int, corners);
        ModelClass model;
        QCOMPARE(ReaderKit::addGrid(model, I, J, K)->countFaceVertices(), corners);
    }

    // Every writer's facets read back as facets of their own: a hexahedron as 12, a 2x2x2
    // grid as 12, and points and segments as none.
    void writtenFacets_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("facets");
        for (bool binary : {false, true}) {
            const char *form = binary ? "binary " : "text ";
            // The facet counts come from splitting faces into triangles. A hexahedron gives 6
            // quads × 2 = 12, a tetrahedron 4 triangles, a pyramid 4 + 2 = 6, a prism 2 + 3 × 2 =
            // 8, and the hexagon a fan of 4.
            QTest::newRow(QByteArray(form + QByteArray("hexahedron")).constData()) << binary << 108 << 12;
            QTest::newRow(QByteArray(form + QByteArray("tetrahedron")).constData()) << binary << 101 << 4;
            QTest::newRow(QByteArray(form + QByteArray("pyramid")).constData()) << binary << 103 << 6;
            QTest::newRow(QByteArray(form + QByteArray("prism")).constData()) << binary << 104 << 8;
            QTest::newRow(QByteArray(form + QByteArray("hexagon")).constData()) << binary << 6 << 4;
            QTest::newRow(QByteArray(form + QByteArray("2x2x2 grid")).constData()) << binary << 0 << 12;
        }
    }
    void writtenFacets()
    {
        QFETCH(bool, binary);
        QFETCH(int, cells);
        QFETCH(int, facets);
        ModelClass model;
        // cells == 0 selects the grid row; the other rows give a cell type.
        if (cells == 0) {
            ReaderKit::addGrid(model, 2, 2, 2);
        } else {
            MeshClass *mesh = ReaderKit::addMesh(model, 8);
            QVector<int> corners;
            for (int k = 0; k < nodesOf(cells); ++k)
                corners << k;
            ReaderKit::setCells(*mesh, cells, corners);
            // A point and a segment are added to every cell row to show that they add no facets.
            ReaderKit::setCells(*mesh, 1, {7});
            ReaderKit::setCells(*mesh, 2, {6, 7});
        }
        const QString path = ReaderKit::tempPath("facets.stl");
        QCOMPARE(binary ? model.saveBinarySTL(path) : model.saveTextSTL(path), 0);
        ModelClass back;
        QCOMPARE(back.loadFile(path, nullptr), 0);
        QCOMPARE(back.meshes[0]->cellCount[3], facets);
        // Facets read back with three unshared vertices each.
        QCOMPARE(back.meshes[0]->CountOfVertices, 3 * facets);
    }

    // A mesh with only points and segments writes no facets. The binary file is then just the 84
    // bytes of header and count, and reads back empty with code 0. The text file is a solid with
    // no facets, which the reader rejects with code 7.
    void pointsAndSegmentsOnly()
    {
        ModelClass model;
        MeshClass *mesh = ReaderKit::addMesh(model, 3);
        ReaderKit::setCells(*mesh, 1, {0, 1});
        ReaderKit::setCells(*mesh, 2, {1, 2});
        const QString path = ReaderKit::tempPath("points.stl");
        ModelClass back;
        QCOMPARE(model.saveBinarySTL(path), 0);
        QCOMPARE(QFileInfo(path).size(), qint64(84));
        QCOMPARE(back.loadFile(path, nullptr), 0);
        QCOMPARE(back.meshes[0]->CountOfVertices, 0);
        QCOMPARE(model.saveTextSTL(path), 0);
        QCOMPARE(ModelClass().loadFile(path, nullptr), 7);
    }

    void roundTrip_data()
    {
        ReaderKit::addRoundTripColumns();
        QTest::newRow("text cube") << cube;
        QTest::newRow("text six digits") << "solid x\n" + textFacet("0.333333 12.3457 -1e-07", "1e+30 0 0", "1 1 1")
                                             + "endsolid";
        // The binary row includes 1e-30 and -1e30 to check single-precision extremes through the
        // writers.
        QTest::newRow("binary") << binaryStl("", {facet1, {0.1f, 0.2f, 0.3f, 1e-30f, -1e30f, 0, 1, 1, 1}}, 2);
    }
    void roundTrip()
    {
        // Every row goes through both writers, so text inputs are also written as binary and
        // binary inputs as text.
        ReaderKit::runRoundTrip(".stl", saveText);
        ReaderKit::runRoundTrip(".stl", saveBinary);
    }
};

QTEST_MAIN(TestStl)
#include "tst_stl.moc"
