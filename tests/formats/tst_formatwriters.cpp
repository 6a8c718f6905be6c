// The texts the MESH, PLY, OBJ, STL and StarCD writers produce, byte for byte.
#include "model/modelclass.h"
#include "tests/support/readerkit.h"

#include <QDataStream>
#include <QFile>
#include <QtTest>

using ReaderKit::addGrid;
using ReaderKit::addMesh;
using ReaderKit::setCells;

namespace {

enum Model {
    MeshFileWithMaterials, // read from a MESH file: material 5 and the "Material" function
    Pyramid,
    Grid222,
    Grid331,
    Grid333,
    PolygonsAndPoint,
    Hexahedron,
    Vertex12345678,
    TwoTriangleMeshes,
    Grid221,
    Triangle,
    Grid411,
    GridsOfEveryShape, // 2x2x2, 3x3x1 and 4x1x1
};

enum Writer { Mesh, Ply, Obj, TextStl, BinaryStl, StarCD };

// The models the rows name. addMesh gives each vertex v the position (v, 2v, 3v), which the
// expected texts show. setCells takes the cell type, the vertex indices, and optionally materials.
void build(ModelClass &model, int which)
{
    switch (which) {
    case MeshFileWithMaterials:
        QCOMPARE(ReaderKit::loadText(model, ".mesh",
                                     "Vertices\n3\n0 0 0 1\n1 0 0 1\n0 1 0 2\nTriangles\n1\n1 2 3 5\nEnd\n"),
                 0);
        break;
    case Pyramid:
        setCells(*addMesh(model, 5), 103, {0, 1, 2, 3, 4});
        break;
    case Grid222:
        addGrid(model, 2, 2, 2);
        break;
    case Grid331:
        addGrid(model, 3, 3, 1);
        break;
    case Grid333:
        addGrid(model, 3, 3, 3);
        break;
    case PolygonsAndPoint: {
        MeshClass *mesh = addMesh(model, 5);
        setCells(*mesh, 1, {4});
        // The material 9 shows up as the fourth number of the first MESH triangle.
        setCells(*mesh, 3, {0, 1, 2}, {9});
        setCells(*mesh, 5, {0, 1, 2, 3, 4});
        // A 100-corner polygon with every corner at vertex 0 becomes 98 fan triangles "1 1 1 0".
        setCells(*mesh, 100, QVector<int>(100, 0));
        break;
    }
    case Hexahedron:
        setCells(*addMesh(model, 8), 108, {0, 1, 2, 3, 4, 5, 6, 7});
        break;
    case Vertex12345678:
        // Only x is set, so PLY shows how the writer rounds: 12.345678 becomes 12.3457.
        addMesh(model, 1)->vertices[0] = 12.345678;
        break;
    case TwoTriangleMeshes:
        setCells(*addMesh(model, 3), 3, {0, 1, 2});
        setCells(*addMesh(model, 3), 3, {0, 1, 2});
        break;
    case Grid221:
        addGrid(model, 2, 2, 1);
        break;
    case Triangle:
        setCells(*addMesh(model, 3), 3, {0, 1, 2});
        break;
    case Grid411:
        addGrid(model, 4, 1, 1);
        break;
    case GridsOfEveryShape:
        addGrid(model, 2, 2, 2);
        addGrid(model, 3, 3, 1);
        addGrid(model, 4, 1, 1);
        break;
    }
    // The name "part" appears in the text STL's solid and endsolid lines.
    model.setName(QStringLiteral("part"));
}

int write(ModelClass &model, int writer, const QString &path)
{
    switch (writer) {
    case Mesh:
        return model.saveMESH(path, false);
    case Ply:
        return model.savePLY(path);
    case Obj:
        return model.saveOBJ(path);
    case TextStl:
        return model.saveTextSTL(path);
    case BinaryStl:
        return model.saveBinarySTL(path);
    case StarCD:
        return model.saveStarCD(path);
    }
    return -1;
}

// MESH vertex lines of vertices first .. first + count - 1 placed at (v, 2v, 3v), reference 0.
QByteArray meshVertexLines(int count, int first = 0)
{
    QByteArray text;
    for (int v = first; v < first + count; ++v) {
        for (int c = 1; c <= 3; ++c)
            text += QString::number(double(v * c), 'e', 8).toLatin1() + (c < 3 ? " " : "");
        text += " 0\n";
    }
    return text;
}

const QByteArray meshHeader = "MeshVersionFormatted 1\nDimension\n3\nVertices\n";
const QByteArray plyHeader = "ply\nformat ascii 1.0\nelement vertex ";
const QByteArray plyProperties = "\nproperty float x\nproperty float y\nproperty float z\nelement face ";
const QByteArray plyFaceList = "\nproperty list uchar int vertex_index\nend_header\n";

// The first facet of a 3x3x3 grid in binary form, after its header and count.
QByteArray binaryGridStart()
{
    // The 80-byte STL header is all zeros, followed by the facet count, the normal, three vertices
    // and a 16-bit attribute. The count of 72 is the 36 distinct faces of the 2x2x2 cells, two
    // triangles each.
    QByteArray bytes(80, '\0');
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(72) << 1.0f << 0.0f << 0.0f;
    for (int v : {0, 1, 4})
        out << float(v) << float(2 * v) << float(3 * v);
    out << quint16(0);
    return bytes;
}

} // namespace

class TestFormatWriters : public QObject
{
    Q_OBJECT
private slots:
    void writtenBytes_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("extension"); // of the file compared
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("whole");        // else the file begins with `expected`
        QTest::addColumn<int>("size");          // -1: not checked

        // The vertex references 1 1 2 and triangle material 5 of the read file are written back
        // unchanged.
        QTest::newRow("MESH of a read MESH file")
            << int(MeshFileWithMaterials) << int(Mesh) << ".mesh"
            << meshHeader + "3\n0.00000000e+00 0.00000000e+00 0.00000000e+00 1\n"
                            "1.00000000e+00 0.00000000e+00 0.00000000e+00 1\n"
                            "0.00000000e+00 1.00000000e+00 0.00000000e+00 2\n"
                            "Triangles\n1\n1 2 3 5\nEnd\n"
            << true << -1;
        // The vertex values of the read "Material" function (1, 1, 2) go to the .bb file next to
        // the .mesh.
        QTest::newRow(".bb of a read MESH file")
            << int(MeshFileWithMaterials) << int(Mesh) << ".bb"
            << QByteArray("3 1 3 2\n 1.00000000e+00 1.00000000e+00 2.00000000e+00") << true << -1;
        // The numbers are 1-based: the base quadrilateral is 1 2 3 4 and each side triangle joins
        // two base corners to apex 5.
        QTest::newRow("MESH pyramid")
            << int(Pyramid) << int(Mesh) << ".mesh"
            << meshHeader + "5\n" + meshVertexLines(5)
                   + "Triangles\n4\n1 2 5 0\n2 3 5 0\n3 4 5 0\n4 1 5 0\nQuadrilaterals\n1\n1 2 3 4 0\nEnd\n"
            << true << -1;
        QTest::newRow("MESH 2x2x2 grid") << int(Grid222) << int(Mesh) << ".mesh"
                                         << meshHeader + "8\n" + meshVertexLines(8)
                                                + "Hexahedra\n1\n5 6 2 1 7 8 4 3 0\nEnd\n"
                                         << true << -1;
        QTest::newRow("MESH flat 3x3x1 grid")
            << int(Grid331) << int(Mesh) << ".mesh"
            << meshHeader + "9\n" + meshVertexLines(9)
                   + " Quadrilaterals\n4\n1 2 5 4 0\n4 5 8 7 0\n2 3 6 5 0\n5 6 9 8 0\nEnd\n"
            << true << -1;
        // Points have no section; polygons of 5 to 100 corners go as fans from their first
        // corner into the triangles.
        QTest::newRow("MESH leaves out points and writes polygons as triangle fans")
            << int(PolygonsAndPoint) << int(Mesh) << ".mesh"
            << meshHeader + "5\n" + meshVertexLines(5) + "Triangles\n102\n1 2 3 9\n"
                   + "1 2 3 0\n1 3 4 0\n1 4 5 0\n" + QByteArray("1 1 1 0\n").repeated(98) + "End\n"
            << true << -1;
        QTest::newRow("MESH line 4x1x1 grid") << int(Grid411) << int(Mesh) << ".mesh"
                                              << meshHeader + "4\n" + meshVertexLines(4)
                                                     + "Edges\n3\n1 2 0\n2 3 0\n3 4 0\nEnd\n"
                                              << true << -1;
        // Vertices are numbered across all grids: 8 + 9 + 4 = 21. The line grid's edges therefore
        // start at 18 and the flat grid's quadrilaterals at 9. The sections run Edges,
        // Quadrilaterals, Hexahedra.
        QTest::newRow("MESH grids of every shape")
            << int(GridsOfEveryShape) << int(Mesh) << ".mesh"
            << meshHeader + "21\n" + meshVertexLines(8) + meshVertexLines(9) + meshVertexLines(4)
                   + "Edges\n3\n18 19 0\n19 20 0\n20 21 0\n"
                     "Quadrilaterals\n4\n9 10 13 12 0\n12 13 16 15 0\n10 11 14 13 0\n13 14 17 16 0\n"
                     "Hexahedra\n1\n5 6 2 1 7 8 4 3 0\nEnd\n"
            << true << -1;
        // PLY indices are 0-based, and the hexahedron is written as its six quadrilateral faces.
        QTest::newRow("PLY hexahedron")
            << int(Hexahedron) << int(Ply) << ".ply"
            << plyHeader + "8" + plyProperties + "6" + plyFaceList
                   + "0 0 0\n1 2 3\n2 4 6\n3 6 9\n4 8 12\n5 10 15\n6 12 18\n7 14 21\n"
                     "4 0 1 2 3\n4 5 4 7 6\n4 4 5 1 0\n4 5 6 2 1\n4 6 7 3 2\n4 7 4 0 3\n"
            << true << -1;
        QTest::newRow("PLY six digits") << int(Vertex12345678) << int(Ply) << ".ply"
                                        << plyHeader + "1" + plyProperties + "0" + plyFaceList + "12.3457 0 0\n"
                                        << true << -1;
        // The second mesh's vertices follow the first's, so its triangle is numbered 4 5 6.
        QTest::newRow("OBJ two meshes")
            << int(TwoTriangleMeshes) << int(Obj) << ".obj"
            << QByteArray("v 0 0 0\nv 1 2 3\nv 2 4 6\nv 0 0 0\nv 1 2 3\nv 2 4 6\nf 1 2 3 \nf 4 5 6 \n")
            << true << -1;
        QTest::newRow("OBJ 2x2x1 grid") << int(Grid221) << int(Obj) << ".obj"
                                        << QByteArray("v 0 0 0\nv 1 2 3\nv 2 4 6\nv 3 6 9\nf 1 2 4 3\n")
                                        << true << -1;
        QTest::newRow("text STL triangle")
            << int(Triangle) << int(TextStl) << ".stl"
            << QByteArray("solid part\n  facet normal 1 0 0\n    outer loop\n      vertex 0 0 0\n"
                          "      vertex 1 2 3\n      vertex 2 4 6\n    endloop\n  endfacet\nendsolid part")
            << true << -1;
        // 3684 bytes = 80 header + 4 count + 72 facets × 50 bytes.
        QTest::newRow("binary STL 3x3x3 grid") << int(Grid333) << int(BinaryStl) << ".stl"
                                               << binaryGridStart() << false << 3684;
        // Each cell line holds its number, eight 1-based vertex numbers, then 7, 1 and 1 separated
        // by tabs; only the start of the file is compared.
        QTest::newRow("StarCD 3x3x3 grid cells") << int(Grid333) << int(StarCD) << ".cel"
                                                 << QByteArray("  1  10 11 2 1 13 14 5 4  7\t1\t1\n  2  ")
                                                 << false << -1;
        QTest::newRow("StarCD 3x3x3 grid vertices") << int(Grid333) << int(StarCD) << ".vrt"
                                                    << QByteArray("  1  0  0  0\n  2  1  2  3\n  3  2  4  6\n")
                                                    << false << -1;
        // Cells with fewer than eight corners repeat their last vertex to fill the eight places.
        QTest::newRow("StarCD flat 3x3x1 grid as padded quadrilaterals")
            << int(Grid331) << int(StarCD) << ".cel"
            << QByteArray("  1  1  2  5  4  4  4  4  4  7\t1\t1\n  2  4  5  8  7  7  7  7  7  7\t1\t1\n"
                          "  3  2  3  6  5  5  5  5  5  7\t1\t1\n  4  5  6  9  8  8  8  8  8  7\t1\t1\n")
            << true << -1;
        QTest::newRow("StarCD line 4x1x1 grid as padded segments")
            << int(Grid411) << int(StarCD) << ".cel"
            << QByteArray("  1  1  2  2  2  2  2  2  2  7\t1\t1\n  2  2  3  3  3  3  3  3  3  7\t1\t1\n"
                          "  3  3  4  4  4  4  4  4  4  7\t1\t1\n")
            << true << -1;
        QTest::newRow("StarCD triangle padded")
            << int(Triangle) << int(StarCD) << ".cel"
            << QByteArray("  1  1  2  3  3  3  3  3  3  7\t1\t1\n") << true << -1;
        QTest::newRow("StarCD hexahedron")
            << int(Hexahedron) << int(StarCD) << ".cel"
            << QByteArray("  1  1  2  3  4  5  6  7  8  7\t1\t1\n") << true << -1;
    }
    void writtenBytes()
    {
        QFETCH(int, model);
        QFETCH(int, writer);
        QFETCH(QString, extension);
        QFETCH(QByteArray, expected);
        QFETCH(bool, whole);
        QFETCH(int, size);
        ModelClass m;
        build(m, model);
        // The name's extension gives way to the format's.
        QCOMPARE(write(m, writer, ReaderKit::tempPath("written.txt")), 0);
        QFile file(ReaderKit::tempPath("written" + extension));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (whole)
            QCOMPARE(bytes, expected);
        else
            QCOMPARE(bytes.left(expected.size()), expected);
        if (size >= 0)
            QCOMPARE(bytes.size(), size);
        file.close();
        // Removing the file keeps a later row from reading an older file of the same name.
        QFile::remove(file.fileName());
    }

    void meshWithoutFunctionsHasNoBb()
    {
        ModelClass model;
        build(model, Pyramid);
        QCOMPARE(model.saveMESH(ReaderKit::tempPath("plain"), false), 0);
        QVERIFY(QFile::exists(ReaderKit::tempPath("plain.mesh")));
        // The pyramid has no functions, so saveMESH writes no .bb file.
        QVERIFY(!QFile::exists(ReaderKit::tempPath("plain.bb")));
    }

    // The values of a model read from an OFF file are its colours: they get no ".bb".
    void offModelHasNoBb()
    {
        ModelClass model;
        QCOMPARE(ReaderKit::loadText(model, ".off", "COFF\n3 1\n0 0 0 1\n1 0 0 2\n0 1 0 3\n3 0 1 2\n"), 0);
        // The COFF colours are counted as one function, yet no .bb is written for them.
        QCOMPARE(model.meshes[0]->CountOfFunctions, 1);
        QCOMPARE(model.saveMESH(ReaderKit::tempPath("colours"), false), 0);
        QVERIFY(QFile::exists(ReaderKit::tempPath("colours.mesh")));
        QVERIFY(!QFile::exists(ReaderKit::tempPath("colours.bb")));
    }

    void unwritableFolderGivesTwo()
    {
        const QString path = ReaderKit::tempPath("missing/out.txt");
        for (int writer : {Mesh, Ply, Obj, TextStl, BinaryStl, StarCD}) {
            ModelClass model;
            build(model, Triangle);
            // A path inside a folder that does not exist gives 2 from each of the six writers.
            QCOMPARE(write(model, writer, path), 2);
        }
    }
};

QTEST_MAIN(TestFormatWriters)
#include "tst_formatwriters.moc"
