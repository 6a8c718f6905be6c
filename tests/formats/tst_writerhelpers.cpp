/*
 * Checks the text-writing helpers shared by the output formats, such as path renaming, number
 * formatting, and face and cell lines for meshes and grids, by comparing exact output strings.
 * Each test builds a ModelClass through ReaderKit's addMesh, addGrid and setCells and writes it
 * into a QString through a QTextStream. Face lines come in two forms: with withCount a line starts
 * with its corner count and base 0 is passed, otherwise it starts with "f" and base 1 is passed.
 * writtenFaceCount is checked against the number of lines writeFaces emits, so the two must stay
 * in step.
 */
#include "formats/writerhelpers.h"
#include "model/modelclass.h"
#include "tests/support/readerkit.h"

#include <QTextStream>
#include <QtTest>

using ReaderKit::addGrid;
using ReaderKit::addMesh;
using ReaderKit::setCells;

namespace {

// Runs writeFaces over the whole model with the given line form, index base and material switch,
// and returns the exact text.
QString facesOf(ModelClass &model, bool withCount, int base, bool withMaterials)
{
    QString text;
    QTextStream out(&text);
    model.writeFaces(out, withCount, base, withMaterials);
    // QTextStream buffers its output, so the string holds nothing reliable until this flush.
    out.flush();
    return text;
}

template <class Writer>
QString gridText(int I, int J, int K, Writer write)
{
    ModelClass model;
    GridClass *grid = addGrid(model, I, J, K);
    QString text;
    QTextStream out(&text);
    write(out, grid);
    out.flush();
    return text;
}

} // namespace

class TestWriterHelpers : public QObject
{
    Q_OBJECT
private slots:
    // The extension after the last dot of the file name is replaced, or added when there is none;
    // a dot inside a folder name, as in /a.b/model, is not taken for an extension.
    void outputPathRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("written");
        QTest::newRow("other extension") << "model.txt" << "model.off";
        QTest::newRow("two dots") << "model.old.off" << "model.old.off";
        QTest::newRow("no extension") << "model" << "model.off";
        QTest::newRow("dot in folder") << "/a.b/model" << "/a.b/model.off";
        QTest::newRow("folder and extension") << "/a.b/out.txt" << "/a.b/out.off";
    }
    void outputPathRule()
    {
        QFETCH(QString, path);
        QFETCH(QString, written);
        QCOMPARE(outputPath(path, ".off"), written);
    }

    // floatText gets the value narrowed to float, so the expected digits show float rounding: 0.1
    // becomes 1.00000001e-01 at eight decimals. realText keeps six significant digits, so
    // 12.345678 gives 12.3457 and 123456789 gives 1.23457e+08.
    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("exponentForm");
        QTest::addColumn<QString>("defaultForm");
        QTest::newRow("one") << 1.0 << "1.00000000e+00" << "1";
        QTest::newRow("a tenth") << 0.1 << "1.00000001e-01" << "0.1";
        QTest::newRow("six digits") << 12.345678 << "1.23456783e+01" << "12.3457";
        QTest::newRow("negative") << -2.5 << "-2.50000000e+00" << "-2.5";
        QTest::newRow("zero") << 0.0 << "0.00000000e+00" << "0";
        QTest::newRow("small") << 1e-5 << "9.99999975e-06" << "1e-05";
        QTest::newRow("tiny") << 1e-7 << "1.00000001e-07" << "1e-07";
        QTest::newRow("a third") << 1.0 / 3 << "3.33333343e-01" << "0.333333";
        QTest::newRow("million") << 1e6 << "1.00000000e+06" << "1e+06";
        QTest::newRow("large") << 123456789.0 << "1.23456792e+08" << "1.23457e+08";
    }
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, exponentForm);
        QFETCH(QString, defaultForm);
        QCOMPARE(floatText(float(value)), exponentForm);
        QCOMPARE(realText(value), defaultForm);
        // The default form is what a text stream writes by itself.
        QString streamed;
        QTextStream(&streamed) << value;
        QCOMPARE(realText(value), streamed);
    }

    // Each row gives a cell type code, an optional material, the line form and the index base. A
    // material, when set, is the last number on every line, as 5 in the hexahedron row.
    void meshFaceLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("materials");
        QTest::addColumn<bool>("withCount");
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("lines");
        QTest::newRow("hexahedron with material")
            << 108 << QVector<int>{5} << true << 0
            << "4 0 1 2 3 5\n4 5 4 7 6 5\n4 4 5 1 0 5\n4 5 6 2 1 5\n4 6 7 3 2 5\n4 7 4 0 3 5\n";
        QTest::newRow("pyramid") << 103 << QVector<int>{} << true << 0
                                 << "3 0 1 4\n3 1 2 4\n3 2 3 4\n3 3 0 4\n4 0 1 2 3\n";
        QTest::newRow("pyramid with material, f form")
            << 103 << QVector<int>{2} << false << 1
            << "f 1 2 5 2\nf 2 3 5 2\nf 3 4 5 2\nf 4 1 5 2\nf 1 2 3 4 2\n";
        QTest::newRow("tetrahedron with material")
            << 101 << QVector<int>{9} << true << 0 << "3 0 1 2 9\n3 1 2 3 9\n3 2 3 0 9\n3 3 0 1 9\n";
        QTest::newRow("tetrahedron, f form")
            << 101 << QVector<int>{} << false << 1 << "f 1 2 3 \nf 2 3 4 \nf 3 4 1 \nf 4 1 2 \n";
        QTest::newRow("prism with material")
            << 104 << QVector<int>{2} << true << 0
            << "3 0 1 2 2\n3 3 4 5 2\n4 0 2 5 3 2\n4 2 1 4 5 2\n4 1 0 3 4 2\n";
        QTest::newRow("quadrilateral with material") << 4 << QVector<int>{7} << true << 0 << "4 0 1 2 3 7\n";
        QTest::newRow("point") << 1 << QVector<int>{} << true << 0 << "1 0 \n";
        QTest::newRow("segment, f form") << 2 << QVector<int>{} << false << 1 << "f 1 2 \n";
    }
    void meshFaceLines()
    {
        QFETCH(int, type);
        QFETCH(QVector<int>, materials);
        QFETCH(bool, withCount);
        QFETCH(int, base);
        QFETCH(QString, lines);
        ModelClass model;
        // Eight nodes are enough for the largest cell used here, the hexahedron.
        MeshClass *mesh = addMesh(model, 8);
        QVector<int> corners;
        // Corners are numbered 0 to n-1, so the expected lines show each type's face corner order
        // directly.
        for (int c = 0; c < nodesOf(type); ++c)
            corners << c;
        setCells(*mesh, type, corners, materials);
        QCOMPARE(facesOf(model, withCount, base, true), lines);
        // The count must equal the lines actually written, one per newline.
        QCOMPARE(writtenFaceCount(model), qint64(lines.count('\n')));
    }

    // The cells carry materials, yet none are written when the switch is off. The triangle's line
    // comes before the hexahedron's faces even though its cell was set second.
    void materialsOnlyWhenAsked()
    {
        ModelClass model;
        MeshClass *mesh = addMesh(model, 8);
        setCells(*mesh, 108, {0, 1, 2, 3, 4, 5, 6, 7}, {5});
        setCells(*mesh, 3, {0, 1, 2}, {6});
        QCOMPARE(facesOf(model, true, 0, false).section('\n', 0, 1), QString("3 0 1 2 \n4 0 1 2 3"));
        QCOMPARE(facesOf(model, true, 0, true).section('\n', 0, 1), QString("3 0 1 2 6\n4 0 1 2 3 5"));
    }

    // Indices of the second mesh are shifted by the first mesh's three nodes, giving 3 4 5, and by
    // one more in the base-1 f form.
    void meshesAreNumberedInOrder()
    {
        ModelClass model;
        setCells(*addMesh(model, 3), 3, {0, 1, 2});
        setCells(*addMesh(model, 4), 3, {0, 1, 2});
        QCOMPARE(facesOf(model, true, 0, true), QString("3 0 1 2 \n3 3 4 5 \n"));
        QCOMPARE(facesOf(model, false, 1, true), QString("f 1 2 3 \nf 4 5 6 \n"));
    }

    // A cell of 100 corners gets no line and is not counted, while one of 99 is written.
    void polygonsOfAHundredCornersAreLeftOut()
    {
        ModelClass model;
        MeshClass *mesh = addMesh(model, 100);
        QVector<int> corners;
        for (int c = 0; c < 100; ++c)
            corners << c;
        setCells(*mesh, 100, corners);
        setCells(*mesh, 99, corners.mid(0, 99));
        QCOMPARE(writtenFaceCount(model), qint64(1));
        const QString text = facesOf(model, true, 0, false);
        QVERIFY(text.startsWith("99 0 1 2 "));
        QCOMPARE(text.count('\n'), 1);
    }

    // The grid's quads are numbered after the mesh's ten nodes. Its first quad is therefore 10 11
    // 13 12 at base 0 and 11 12 14 13 at base 1.
    void gridFacesFollowMeshes()
    {
        ModelClass model;
        addMesh(model, 10);
        addGrid(model, 2, 2, 2);
        QCOMPARE(writtenFaceCount(model), qint64(6));
        QCOMPARE(facesOf(model, true, 0, true),
                 QString("4 10 11 13 12\n4 14 15 17 16\n4 10 11 15 14\n4 12 13 17 16\n"
                         "4 10 14 16 12\n4 11 15 17 13\n"));
        const QString obj = facesOf(model, false, 1, true);
        QVERIFY(obj.startsWith("f 11 12 14 13\n"));
        QCOMPARE(obj.count('\n'), 6);
    }

    // The expected counts match I(J-1)(K-1) + (I-1)J(K-1) + (I-1)(J-1)K, so interior faces count
    // too. For 3x2x2 this is 3 + 4 + 4 = 11, and a grid one node thick in two directions gives 0.
    void gridFaceCounts_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("faces");
        QTest::newRow("2x2x2") << 2 << 2 << 2 << 6;
        QTest::newRow("3x2x2") << 3 << 2 << 2 << 11;
        QTest::newRow("flat 3x4x1") << 3 << 4 << 1 << 6;
        QTest::newRow("line 5x1x1") << 5 << 1 << 1 << 0;
    }
    void gridFaceCounts()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(int, faces);
        ModelClass model;
        addGrid(model, I, J, K);
        QCOMPARE(writtenFaceCount(model), qint64(faces));
        QCOMPARE(facesOf(model, true, 0, false).count('\n'), faces);
        // writeGridQuads on the grid alone must yield as many lines as writeFaces counts for the
        // model.
        const QString quads = gridText(I, J, K, [](QTextStream &out, GridClass *g) {
            writeGridQuads(out, g, 0, true);
        });
        QCOMPARE(quads.count('\n'), faces);
    }

    void gridCellLines()
    {
        // The mesh form lists a cell's eight corners numbered from 1 and ends with 0. The other
        // form starts with the count 8 and adds the offset to those same numbers, so with offset 9
        // the corner 5 becomes 14.
        auto hexahedra = [](int I, int J, int K, int offset, bool meshForm) {
            return gridText(I, J, K, [=](QTextStream &out, GridClass *g) {
                writeGridHexahedra(out, g, offset, meshForm);
            });
        };
        QCOMPARE(hexahedra(2, 2, 2, 0, true), QString("5 6 2 1 7 8 4 3 0\n"));
        QCOMPARE(hexahedra(2, 2, 2, 9, false), QString("8 14 15 11 10 16 17 13 12\n"));
        // A grid one node thick in k has no cells, so nothing is written.
        QCOMPARE(hexahedra(3, 4, 1, 0, true), QString());
        // i varies slowest: the second line of a 3x2x2 grid is the cell at i = 1.
        QCOMPARE(hexahedra(3, 2, 2, 0, true).section('\n', 1, 1), QString("8 9 3 2 11 12 6 5 0"));

        // Quads use the same numbering: from 1 with a final 0 in mesh form, and with the offset
        // added and no count or final value otherwise, so offset 10 gives 11 12 14 13.
        const QString quads = gridText(2, 2, 2, [](QTextStream &out, GridClass *g) {
            writeGridQuads(out, g, 0, true);
        });
        QCOMPARE(quads, QString("1 2 4 3 0\n5 6 8 7 0\n1 2 6 5 0\n3 4 8 7 0\n1 5 7 3 0\n2 6 8 4 0\n"));
        const QString plain = gridText(2, 2, 2, [](QTextStream &out, GridClass *g) {
            writeGridQuads(out, g, 10, false);
        });
        QVERIFY(plain.startsWith("11 12 14 13\n15 16 18 17\n"));
    }
};

QTEST_MAIN(TestWriterHelpers)
#include "tst_writerhelpers.moc"
