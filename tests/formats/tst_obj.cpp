/*
 * Tests the OBJ reader and writer through ReaderKit. Each test loads text with loadText and then
 * inspects the single mesh the reader builds, where a face of n corners lands in cellVertices[n]
 * with each one-based index lowered by one. Table-driven slots pair a _data method that adds rows
 * with a body that fetches them. The malformed and round-trip slots hand the whole check to
 * ReaderKit's shared runners, and saveObj adapts saveOBJ to the writer callback that runRoundTrip
 * takes.
 */
#include "formats/obj.h"
#include "model/modelclass.h"
#include "tests/support/readerkit.h"

#include <QtTest>

using ReaderKit::loadText;

namespace {

const QByteArray vertices4 = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n";

// Builds an "f" line of the given number of corners that cycles through vertices 1 to 4, so it
// only names the four vertices of vertices4. The form is appended to each index: face(5, "/1/1")
// gives "f 1/1/1 2/1/1 3/1/1 4/1/1 1/1/1".
QByteArray face(int corners, const char *form = "")
{
    QByteArray line = "f";
    for (int k = 0; k < corners; ++k)
        line += " " + QByteArray::number(k % 4 + 1) + form;
    return line + "\n";
}

int saveObj(ModelClass &model, const QString &path)
{
    return model.saveOBJ(path);
}

} // namespace

class TestObj : public QObject
{
    Q_OBJECT
private slots:
    void facesRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("cells");
        QTest::newRow("triangle") << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n") << 3
                                  << QVector<int>{0, 1, 2};
        // Only the number before the first slash is a vertex: "f 2/4/7 4/5/8 3/6/9" keeps 2, 4 and
        // 3, which become 1, 3 and 2.
        QTest::newRow("texture and normal numbers")
            << vertices4 + "f 1/1/1 2/2/2 3/3/3\nf 2/4/7 4/5/8 3/6/9\n" << 3
            << QVector<int>{0, 1, 2, 1, 3, 2};
        QTest::newRow("normals only") << vertices4 + "f 1//7 2//8 3//9\n" << 3 << QVector<int>{0, 1, 2};
        QTest::newRow("comments, other kinds and capital V")
            << QByteArray("# vertices\nv 0 0 0\nvn 0 0 1\nV 5 5 5\nv 1 0 0\n\ng part\nusemtl red\n"
                          "v 0 1 0\nvt 0.5 0.5\ns off\nf 1 2 3\n")
            << 3 << QVector<int>{0, 1, 2};
        QTest::newRow("segment") << vertices4 + "f 1 2\n" << 2 << QVector<int>{0, 1};
        QTest::newRow("point") << vertices4 + "f 4\n" << 1 << QVector<int>{3};
        QTest::newRow("quad with w") << QByteArray("v 0 0 0 1\nv 1 0 0 1\nv 1 1 0 1\nv 0 1 0 1\nf 1 2 3 4\n") << 4
                                     << QVector<int>{0, 1, 2, 3};
        // Indices are not counted from the end; each is just lowered by one, so -1, -2, -3 become
        // -2, -3, -4.
        QTest::newRow("negative index taken as it is") << vertices4 + "f -1 -2 -3\n" << 3
                                                       << QVector<int>{-2, -3, -4};
        QTest::newRow("face without corners adds nothing") << vertices4 + "f\nf 1 2 3\n" << 3
                                                           << QVector<int>{0, 1, 2};
    }
    void facesRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, type);
        QFETCH(QVector<int>, cells);
        ModelClass model;
        QCOMPARE(loadText(model, ".obj", text), 0);
        QCOMPARE(int(model.meshes.size()), 1);
        const MeshClass &m = *model.meshes[0];
        for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
            // For the matching type the count is the number of cells, for example 6 indices / 3
            // corners = 2 in the texture row; every other type must stay at 0.
            QCOMPARE(m.cellCount[t], t == type ? cells.size() / type : 0);
            // Types without cells have no array.
            QCOMPARE(bool(m.cellVertices[t]), t == type);
        }
        QCOMPARE(QVector<int>(m.cellVertices[type].begin(), m.cellVertices[type].end()), cells);
        QVERIFY(!m.cellMaterials);
        QCOMPARE(m.CountOfFunctions, 0);
        QCOMPARE(m.zoneNumber, 0);
    }

    void verticesGrowAndAreTrimmed()
    {
        QByteArray text;
        for (int v = 0; v < 2500; ++v)
            text += "v " + QByteArray::number(v) + " -" + QByteArray::number(v) + " 0.5\n";
        text += "v 7 8\n"; // a short line: the missing coordinate is 0
        ModelClass model;
        QCOMPARE(loadText(model, ".obj", text), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 2501);
        // The array holds exactly three doubles per vertex, 7503 here, after growing well past the
        // first 2500 lines.
        QCOMPARE(m.vertices.size(), size_t(3 * 2501));
        QCOMPARE(m.vertices[3 * 2499 + 1], -2499.0);
        QCOMPARE(m.vertices[3 * 2500 + 0], 7.0);
        QCOMPARE(m.vertices[3 * 2500 + 1], 8.0);
        QCOMPARE(m.vertices[3 * 2500 + 2], 0.0);
    }

    void malformed_data()
    {
        ReaderKit::addMalformedColumns();
        ReaderKit::addHostileRows(7, 7);
        using ReaderKit::addMalformedRow;
        // The text has three lines and no v line, yet the expected line is 4, one past the last,
        // so this error is reported at the end of the text.
        addMalformedRow("no v line", "# nothing\nvn 0 0 1\nf 1 2 3\n", 7, 4);
        addMalformedRow("face of 101 corners", vertices4 + face(101), 8, 5);
        addMalformedRow("face of 101 corners with slashes", vertices4 + face(101, "/1/1"), 8, 5);
        addMalformedRow("100 corners", vertices4 + face(100), 0, -1, 0);
        addMalformedRow("tab is no separator", "v\t0\t0\t0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 0, -1, 1);
        // These rows read with 0 and line -1; the final 1 is the outcome expected later, when the
        // model is prepared.
        addMalformedRow("index out of range", vertices4 + "f 1 2 5\n", 0, -1, 1);
        addMalformedRow("index not a number", vertices4 + "f a 2 3\n", 0, -1, 1);
        addMalformedRow("index beyond int", vertices4 + "f 1 2 -2147483648\n", 0, -1, 1);
    }
    void malformed()
    {
        ReaderKit::runMalformed(".obj");
    }

    void roundTrip_data()
    {
        ReaderKit::addRoundTripColumns();
        QTest::newRow("two triangles") << vertices4 + "f 1/1/1 2/2/2 3/3/3\nf 2 4 3\n";
        // Covers a 99-corner polygon, a segment and a point, plus a vertex of six significant
        // digits and a tiny exponent.
        QTest::newRow("polygons, segments and points")
            << vertices4 + "v 0.333333 12.3457 -1e-07\n" + face(5) + face(99) + "f 1 5\nf 3\n";
    }
    void roundTrip()
    {
        ReaderKit::runRoundTrip(".obj", saveObj);
    }
};

QTEST_MAIN(TestObj)
#include "tst_obj.moc"
