#include "formats/ply.h"
#include "model/modelclass.h"
#include "tests/support/readerkit.h"

#include <QtTest>

using ReaderKit::loadText;

namespace {

const QByteArray header = "ply\nformat ascii 1.0\n";

// The four-vertex square with colours: two triangles.
const QByteArray square = header
    + "comment made by hand\nelement vertex 4\nproperty float x\nproperty float y\n"
      "property float z\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
      "element face 2\nproperty list uchar int vertex_index\nend_header\n"
      "0 0 0 255 0 0\n1 0 0 0 255 0\n1 1 0 0 0 255\n0 1 0 9 9 9\n3 0 1 2\n3 0 2 3\n";

// A file of `vertices` lines and the face lines given.
QByteArray plyFile(int vertices, const QByteArrayList &faces)
{
    // Vertex v is written as "v v%7 0.5"; for vertex 1 that gives "1 1 0.5", the text that the
    // vertex-of-two-numbers row edits.
    QByteArray text = header + "element vertex " + QByteArray::number(vertices)
                    + "\nproperty float x\nproperty float y\nproperty float z\nelement face "
                    + QByteArray::number(faces.size())
                    + "\nproperty list uchar int vertex_index\nend_header\n";
    for (int v = 0; v < vertices; ++v)
        text += QByteArray::number(v) + " " + QByteArray::number(v % 7) + " 0.5\n";
    for (const QByteArray &f : faces)
        text += f + "\n";
    return text;
}

QByteArray polygon(int corners)
{
    // Index k%4 keeps every corner within the first four vertices: polygon(6) gives "6 0 1 2 3 0
    // 1".
    QByteArray line = QByteArray::number(corners);
    for (int k = 0; k < corners; ++k)
        line += " " + QByteArray::number(k % 4);
    return line;
}

int savePly(ModelClass &model, const QString &path)
{
    return model.savePLY(path);
}

} // namespace

class TestPly : public QObject
{
    Q_OBJECT
private slots:
    void squareReadsToTwoTriangles()
    {
        ModelClass model;
        QCOMPARE(loadText(model, ".ply", square), 0);
        QCOMPARE(int(model.meshes.size()), 1);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 4);
        // The colour columns are read past; the coordinates are the first three numbers of each
        // vertex line.
        QCOMPARE(QVector<double>(m.vertices.begin(), m.vertices.end()),
                 (QVector<double>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], t == 3 ? 2 : 0);
        QCOMPARE(QVector<int>(m.cellVertices[3].begin(), m.cellVertices[3].end()),
                 (QVector<int>{0, 1, 2, 0, 2, 3}));
        QVERIFY(!m.cellMaterials);
        QCOMPARE(m.CountOfFunctions, 0);
        QCOMPARE(m.vertexExtraCount, 0);
        QVERIFY(model.vertexFunctionNames.isEmpty());
        QCOMPARE(model.prepareData(), 0);
    }

    void faceKinds_data()
    {
        QTest::addColumn<QByteArray>("face");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::newRow("segment") << QByteArray("2 0 1") << 2 << 1;
        QTest::newRow("point") << QByteArray("1 3") << 1 << 1;
        // Up to 100 corners are accepted and stored as cell type 100.
        QTest::newRow("100 corners") << polygon(100) << 100 << 1;
        // Tokens after the declared corners are ignored, including the two sevens that name no
        // vertex.
        QTest::newRow("extra tokens ignored") << QByteArray("3 0 1 2 7 7") << 3 << 1;
    }
    void faceKinds()
    {
        QFETCH(QByteArray, face);
        QFETCH(int, type);
        QFETCH(int, count);
        ModelClass model;
        QCOMPARE(loadText(model, ".ply", plyFile(4, {face})), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.cellCount[type], count);
        QCOMPARE(m.cellVertices[type].size(), size_t(type * count));
        // The first stored index equals the first number after the corner count.
        QCOMPARE(m.cellVertices[type][0], face.split(' ')[1].toInt());
    }

    void manyFacesKeepTheirOrder()
    {
        QByteArrayList faces;
        // 2500 triangles whose first index cycles from 0 to 9, followed by one quad, so the
        // triangle array must grow while keeping file order.
        for (int f = 0; f < 2500; ++f)
            faces << "3 " + QByteArray::number(f % 10) + " 1 2";
        faces << "4 0 1 2 3";
        ModelClass model;
        QCOMPARE(loadText(model, ".ply", plyFile(10, faces)), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.cellCount[3], 2500);
        QCOMPARE(m.cellCount[4], 1);
        QCOMPARE(m.cellVertices[3].size(), size_t(7500));
        for (int f = 0; f < 2500; ++f)
            QCOMPARE(m.cellVertices[3][size_t(3 * f)], f % 10);
    }

    void malformed_data()
    {
        ReaderKit::addMalformedColumns();
        ReaderKit::addHostileRows(3, 3);
        using ReaderKit::addMalformedRow;
        // The magic word is matched with case here, unlike the OFF keyword.
        addMalformedRow("upper-case magic", "PLY\nformat ascii 1.0\n", 3, 1);
        addMalformedRow("binary", "ply\nformat binary_little_endian 1.0\nelement vertex 1\n", 3, 2);
        addMalformedRow("no format line", "ply\n", 3, 2);
        addMalformedRow("no vertex", header + "element vertex 0\nend_header\n", 7, 3);
        addMalformedRow("negative vertex count", header + "element vertex -5\nend_header\n", 7, 3);
        addMalformedRow("no vertex element", header + "element face 0\nend_header\n", 7, 4);
        addMalformedRow("no end of header", header + "element vertex 1\n0 0 0\n", 6, 4);
        addMalformedRow("huge vertex count", header + "element vertex 2000000000\nend_header\n0 0 0\n", 6, 4);
        addMalformedRow("huge face count", plyFile(3, {"3 0 1 2"}).replace("face 1", "face 2000000000"), 6, 14);
        addMalformedRow("cut in the vertices", plyFile(3, {}).left(plyFile(3, {}).size() - 6), 6, 12);
        addMalformedRow("cut in the faces", plyFile(3, {"3 0 1 2"}).replace("face 1", "face 2"), 6, 14);
        addMalformedRow("vertex of two numbers", plyFile(3, {}).replace("1 1 0.5", "1 1"), 6, 11);
        addMalformedRow("face of 101 corners", plyFile(4, {polygon(101)}), 8, 14);
        addMalformedRow("face of no corner", plyFile(4, {"0"}), 5, 14);
        addMalformedRow("negative corner count", plyFile(4, {"-2 0 1"}), 5, 14);
        addMalformedRow("corner count not a number", plyFile(4, {"x 0 1"}), 5, 14);
        addMalformedRow("face shorter than its count", plyFile(4, {"3 0 1"}), 6, 14);
        // Indices are checked when the model is prepared, not while reading.
        addMalformedRow("index out of range", plyFile(3, {"3 0 1 3"}), 0, -1, 1);
        addMalformedRow("negative index", plyFile(3, {"3 0 -1 2"}), 0, -1, 1);
    }
    void malformed()
    {
        ReaderKit::runMalformed(".ply");
    }

    void roundTrip_data()
    {
        ReaderKit::addRoundTripColumns();
        QTest::newRow("square") << square;
        QTest::newRow("polygons, segments and points")
            << plyFile(6, {"5 0 1 2 3 4", "3 5 4 3", "2 0 5", "1 2", polygon(99)});
        // This file declares no property lines and no face element, and its vertex values carry
        // six significant digits and exponents.
        QTest::newRow("six digits") << header
            + "element vertex 3\nend_header\n12.3457 -0.333333 1e-07\n1e+30 2 3\n0 0 0\n";
    }
    void roundTrip()
    {
        ReaderKit::runRoundTrip(".ply", savePly);
    }
};

QTEST_MAIN(TestPly)
#include "tst_ply.moc"
