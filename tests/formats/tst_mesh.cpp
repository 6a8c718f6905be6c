/*
 * Checks the MESH reader and writer by way of ModelClass, using text fed through loadText or
 * models saved with saveMESH and read back. Each read is checked for flat xyz coordinates, cells
 * filed by type number with 0-based corners and a material per cell, and a "Material" vertex
 * function built from the vertex references. A Companion must be built before loading, so that its
 * ".bb" is on disk when the reader looks for the values it adds. Malformed rows pair an error code
 * with the logged line in the mesh and in the ".bb".
 */
#include "formats/mesh.h"
#include "model/modelclass.h"
#include "tests/formats/formatfixtures.h"
#include "tests/support/readerkit.h"
#include "tests/support/testsupport.h"

#include <QFileInfo>
#include <QtTest>

using ReaderKit::loadText;

namespace {

// Each vertex line is x y z and a reference; the references 1, 1, 2 differ, so the reader keeps
// them as the "Material" vertex function {1, 1, 2}.
const QByteArray vertices3 = "Vertices\n3\n0 0 0 1\n1 0 0 1\n0 1 0 2\n";
// One triangle over the 1-based vertices 1 2 3 with reference 5, read back as corners {0, 1, 2}
// and material 5.
const QByteArray triangle5 = vertices3 + "Triangles\n1\n1 2 3 5\nEnd\n";

// The ".bb" beside the file loadText writes, present while it lives (none for no contents).
class Companion
{
public:
    explicit Companion(const QByteArray &contents) : path(ReaderKit::tempPath("model.bb"))
    {
        // With no contents nothing is written, so the reader finds no companion; the destructor
        // still removes the path whether or not a file is there.
        if (!contents.isEmpty())
            TestSupport::writeFile(QFileInfo(path).path(), "model.bb", contents);
    }
    // Every Companion uses the same path, so removing it here keeps one data row's ".bb" from
    // being read by the next.
    ~Companion() { QFile::remove(path); }

private:
    QString path;
};

// Copies vertex function f into a QVector so that QCOMPARE can compare it with a literal and print
// both sides.
QVector<double> function(const MeshClass &m, int f)
{
    return QVector<double>(m.vertFuncs[f].begin(), m.vertFuncs[f].end());
}

// Gives saveMESH the form runRoundTrip takes as its save callback.
int saveMesh(ModelClass &model, const QString &path)
{
    return model.saveMESH(path, false);
}

// Saves the model as a MESH file of the given name and reads that file into `back`.
bool savedAndReadBack(ModelClass &model, const QString &name, ModelClass &back)
{
    const QString path = ReaderKit::tempPath(name);
    // The read is tried only if the save returned 0.
    return model.saveMESH(path, false) == 0 && back.loadFile(path, nullptr) == 0;
}

} // namespace

class TestMesh : public QObject
{
    Q_OBJECT
private slots:
    void triangleWithMaterial()
    {
        ModelClass model;
        // The version and dimension header comes before the sections and adds nothing to the data
        // checked below.
        QCOMPARE(loadText(model, ".mesh", "MeshVersionFormatted 1\nDimension\n3\n" + triangle5), 0);
        QCOMPARE(int(model.meshes.size()), 1);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 3);
        // Coordinates are stored three per vertex, so index 3 * 2 + 1 = 7 is the y of the third
        // vertex, which is 1.
        QCOMPARE(m.vertices[3 * 2 + 1], 1.0);
        QCOMPARE(m.cellCount[3], 1);
        // The 1-based corners 1 2 3 in the file become 0, 1, 2.
        QCOMPARE(QVector<int>(m.cellVertices[3].begin(), m.cellVertices[3].end()), (QVector<int>{0, 1, 2}));
        QCOMPARE(m.cellMaterials[3][0], 5);
        QVERIFY(m.cellVertices && m.cellMaterials);
        QCOMPARE(model.vertexFunctionNames, QStringList{"Material"});
        QCOMPARE(m.CountOfFunctions, 1);
        QCOMPARE(function(m, 0), (QVector<double>{1, 1, 2}));
        QCOMPARE(int(m.vertFuncFlags[0]), 1);
        QCOMPARE(model.functionLocation, 1);
        // The model as read must also pass prepareData, which returns 0 when it does.
        QCOMPARE(model.prepareData(), 0);
    }

    void vertexForms_data()
    {
        QTest::addColumn<QByteArray>("vertices");
        QTest::addColumn<QVector<double>>("xyz");
        QTest::addColumn<QVector<double>>("references");
        // The first line has a fifth number, 9, which is skipped: coordinates come from the first
        // three and the reference from the fourth.
        QTest::newRow("x y z ref and more") << QByteArray("0 0 0 1 9\n1 2 3 1\n4 5 6 3\n")
                                            << QVector<double>{0, 0, 0, 1, 2, 3, 4, 5, 6}
                                            << QVector<double>{1, 1, 3};
        // With three numbers the last is the reference and z reads as 0; with two, y and z both
        // read as 0.
        QTest::newRow("x y ref") << QByteArray("0 0 1\n1 2 1\n4 5 7\n")
                                 << QVector<double>{0, 0, 0, 1, 2, 0, 4, 5, 0} << QVector<double>{1, 1, 7};
        QTest::newRow("x ref") << QByteArray("0 1\n1 1\n4 2\n")
                               << QVector<double>{0, 0, 0, 1, 0, 0, 4, 0, 0} << QVector<double>{1, 1, 2};
        // When all references are equal (here all 1), no Material function is made at all.
        QTest::newRow("one reference drops the function")
            << QByteArray("0 0 0 1\n1 0 0 1\n0 1 0 1\n") << QVector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0}
            << QVector<double>{};
    }
    void vertexForms()
    {
        QFETCH(QByteArray, vertices);
        QFETCH(QVector<double>, xyz);
        QFETCH(QVector<double>, references);
        ModelClass model;
        // A comment line between the last vertex and End is accepted.
        QCOMPARE(loadText(model, ".mesh", "Vertices\n3\n" + vertices + "# comment\nEnd\n"), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(QVector<double>(m.vertices.begin(), m.vertices.end()), xyz);
        // An empty reference list stands for a mesh with no vertex function: count 0, null
        // vertFuncs and no names.
        if (references.isEmpty()) {
            QCOMPARE(m.CountOfFunctions, 0);
            QVERIFY(!m.vertFuncs);
            QVERIFY(model.vertexFunctionNames.isEmpty());
        } else {
            QCOMPARE(function(m, 0), references);
        }
    }

    void sections()
    {
        ModelClass model;
        // Section names match in any case ("quadrilaterals", "END"), and a word after a
        // quadrilateral's reference is ignored.
        QCOMPARE(loadText(model, ".mesh",
                          "Vertices\n8\n0 0 0 0\n1 0 0 0\n1 1 0 0\n0 1 0 0\n0 0 1 0\n1 0 1 0\n1 1 1 0\n0 1 1 0\n"
                          "RequiredEdges\n1\n1 2 4\nquadrilaterals\n1\n1 2 3 4 6 extra\n"
                          "Tetrahedra\n1\n1 2 3 5 7\nHexahedra\n1\n1 2 3 4 5 6 7 8 8\nEND\n"),
                 0);
        const MeshClass &m = *model.meshes[0];
        // Cell type numbers of the four sections read: RequiredEdges 2, quadrilaterals 4,
        // Tetrahedra 101, Hexahedra 108, with materials in the same order.
        const QVector<int> types{2, 4, 101, 108};
        const QVector<int> materials{4, 6, 7, 8};
        // Every other type slot must stay empty.
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], types.contains(t) ? 1 : 0);
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(m.cellMaterials[types[i]][0], materials[i]);
            // Each cell's second corner is "2" in the file, which becomes 1.
            QCOMPARE(m.cellVertices[types[i]][1], 1);
        }
        // The hexahedron's eighth corner, 8, becomes 7; the last 8 on its line is the material.
        QCOMPARE(m.cellVertices[108][7], 7);
        QCOMPARE(model.prepareData(), 0);
    }

    void companion_data()
    {
        QTest::addColumn<QByteArray>("bb");
        QTest::addColumn<QStringList>("vertexNames");
        QTest::addColumn<QVector<double>>("values");   // the last vertex function
        QTest::addColumn<QStringList>("cellNames");
        QTest::addColumn<QVector<double>>("cellValues"); // the triangle's
        QTest::addColumn<int>("location");
        // Header "3 1 3 2" as these rows use it: one value per entry for 3 entries, and 2 for
        // vertex values, so each vertex gets one more function after Material.
        QTest::newRow("one vertex value") << QByteArray("3 1 3 2\n0.5 1.5 2.5")
                                          << QStringList{"Material", "Variable0"}
                                          << QVector<double>{0.5, 1.5, 2.5} << QStringList{}
                                          << QVector<double>{} << 1;
        // Vertex values come grouped by vertex, so in "1 10", "2 20", "3 30" the second function
        // is 10, 20, 30.
        QTest::newRow("two vertex values on three lines")
            << QByteArray("3 2 3 2\n1 10\n2 20\n3 30\n") << QStringList{"Material", "Variable0", "Variable1"}
            << QVector<double>{10, 20, 30} << QStringList{} << QVector<double>{} << 1;
        // Line breaks in the value list do not matter: the same six numbers split differently give
        // the same functions.
        QTest::newRow("values across lines") << QByteArray("3 2 3 2\n1 10 2\n20\n3 30")
                                             << QStringList{"Material", "Variable0", "Variable1"}
                                             << QVector<double>{10, 20, 30} << QStringList{}
                                             << QVector<double>{} << 1;
        // With 1 as the fourth field the values belong to the one triangle: two values give two
        // cell functions named Function0 and Function1.
        QTest::newRow("cell values") << QByteArray("3 2 1 1\n4.5 -1\n") << QStringList{"Material"}
                                     << QVector<double>{1, 1, 2} << QStringList{"Function0", "Function1"}
                                     << QVector<double>{4.5, -1} << 1;
        // A value missing at the end of the file reads as 0.
        QTest::newRow("cell values missing") << QByteArray("3 2 1 1\n4.5\n") << QStringList{"Material"}
                                             << QVector<double>{1, 1, 2}
                                             << QStringList{"Function0", "Function1"}
                                             << QVector<double>{4.5, 0} << 1;
        // Any other type number, 4 here, still names the cell functions but leaves their values 0.
        QTest::newRow("other type: names, no values")
            << QByteArray("3 1 1 4\n4.5\n") << QStringList{"Material"} << QVector<double>{1, 1, 2}
            << QStringList{"Function0"} << QVector<double>{0} << 1;
        // With no Material function, the cell values set functionLocation to 2 instead of 1.
        QTest::newRow("cell values without Material")
            << QByteArray("3 1 1 1\n7\n") << QStringList{} << QVector<double>{}
            << QStringList{"Function0"} << QVector<double>{7} << 2;
        // A count of 4 that is not the mesh's 3 vertices makes the whole ".bb" be skipped, as does
        // a header of only three fields.
        QTest::newRow("another vertex count is ignored")
            << QByteArray("3 1 4 2\n0.5 1.5 2.5 3.5") << QStringList{"Material"}
            << QVector<double>{1, 1, 2} << QStringList{} << QVector<double>{} << 1;
        QTest::newRow("short header is ignored") << QByteArray("3 1 3\n0.5 1.5 2.5")
                                                 << QStringList{"Material"} << QVector<double>{1, 1, 2}
                                                 << QStringList{} << QVector<double>{} << 1;
    }
    void companion()
    {
        QFETCH(QByteArray, bb);
        QFETCH(QStringList, vertexNames);
        QFETCH(QVector<double>, values);
        QFETCH(QStringList, cellNames);
        QFETCH(QVector<double>, cellValues);
        QFETCH(int, location);
        // The companion must exist before loadText, since the reader looks for it while reading.
        Companion file(bb);
        ModelClass model;
        // Without "Material" the references are all 1.
        const QByteArray text = vertexNames.isEmpty() ? QByteArray(triangle5).replace("0 1 0 2", "0 1 0 1")
                                                      : triangle5;
        QCOMPARE(loadText(model, ".mesh", text), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(model.vertexFunctionNames, vertexNames);
        QCOMPARE(m.CountOfFunctions, vertexNames.size());
        if (!values.isEmpty()) {
            QCOMPARE(function(m, m.CountOfFunctions - 1), values);
            // Only the Material function has flag 1; the functions from the ".bb" must have 0.
            QCOMPARE(int(m.vertFuncFlags[0]), 1);
        }
        for (int f = 1; f < m.CountOfFunctions; ++f)
            QCOMPARE(int(m.vertFuncFlags[f]), 0);
        QCOMPARE(model.cellFunctionNames, cellNames);
        QCOMPARE(m.countOfCF, cellNames.size());
        QCOMPARE(bool(m.cellFuncs), !cellNames.isEmpty());
        if (m.cellFuncs)
            QCOMPARE(QVector<double>(m.cellFuncs[3].begin(), m.cellFuncs[3].end()), cellValues);
        QCOMPARE(model.functionLocation, location);
        QCOMPARE(model.prepareData(), 0);
    }

    // Most mesh generators end the file after the last section, without "End": the data are
    // whole all the same.
    void endOfFileEndsTheData_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QVector<int>>("triangles");
        QTest::addColumn<int>("edges");
        // The same triangle is read whether the file stops right after it, without a last line
        // break, or after blank and comment lines.
        QTest::newRow("after the last section") << vertices3 + "Triangles\n1\n1 2 3 5\n"
                                                << QVector<int>{0, 1, 2} << 0;
        QTest::newRow("without a last line break") << vertices3 + "Triangles\n1\n1 2 3 5"
                                                   << QVector<int>{0, 1, 2} << 0;
        QTest::newRow("after blank lines and a comment")
            << vertices3 + "Triangles\n1\n1 2 3 5\n\n   \n# written by a generator\n"
            << QVector<int>{0, 1, 2} << 0;
        // The edge 1 2 with reference 3 gives one segment, and the triangle 3 2 1 keeps its order
        // as {2, 1, 0}.
        QTest::newRow("after two sections with a blank line between")
            << vertices3 + "Edges\n1\n1 2 3\n\nTriangles\n1\n3 2 1 5\n" << QVector<int>{2, 1, 0} << 1;
        QTest::newRow("after the vertices") << vertices3 << QVector<int>{} << 0;
    }
    void endOfFileEndsTheData()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QVector<int>, triangles);
        QFETCH(int, edges);
        ModelClass model;
        QCOMPARE(loadText(model, ".mesh", contents), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 3);
        QCOMPARE(function(m, 0), (QVector<double>{1, 1, 2}));
        // Three corners make one triangle, so the count is triangles.size() / 3, and 0 when the
        // file ends after the vertices.
        QCOMPARE(m.cellCount[CELL_TRIANGLE], triangles.size() / 3);
        QCOMPARE(m.cellCount[CELL_SEGMENT], edges);
        if (!triangles.isEmpty()) {
            QCOMPARE(QVector<int>(m.cellVertices[3].begin(), m.cellVertices[3].end()), triangles);
            QCOMPARE(m.cellMaterials[3][0], 5);
        }
    }

    // Polygons of 5 corners or more have no section: a dodecahedron comes back as the fans
    // of its twelve pentagons, with their materials.
    void polygonsComeBackAsFans()
    {
        ModelClass model;
        // The OFF reader files the twelve pentagons in type slot 5.
        QCOMPARE(loadText(model, ".off", FormatFixtures::dodecahedronOff()), 0);
        MeshClass &pentagons = *model.meshes[0];
        QCOMPARE(pentagons.cellCount[5], 12);
        // The pentagons get materials 20 to 31 here so that the fans can be checked to carry them.
        QVERIFY(pentagons.cellMaterials.allocate(CELL_TYPE_COUNT));
        QVERIFY(pentagons.cellMaterials[5].allocate(12));
        for (int c = 0; c < 12; ++c)
            pentagons.cellMaterials[5][size_t(c)] = 20 + c;
        ModelClass back;
        QVERIFY(savedAndReadBack(model, "dodecahedron.mesh", back));
        const MeshClass &m = *back.meshes[0];
        QCOMPARE(m.CountOfVertices, 20);
        // Each pentagon is written as three triangles, so 12 pentagons give 36.
        QCOMPARE(m.cellCount[CELL_TRIANGLE], 36);
        for (int c = 0; c < 12; ++c)
            for (int j = 0; j < 3; ++j) {
                const int *p = pentagons.cellVertices[5].data() + 5 * c;
                const int *t = m.cellVertices[3].data() + 3 * (3 * c + j);
                // Triangle j of pentagon c is at 3c + j and is (p0, p[j+1], p[j+2]); for c = 1, j
                // = 2 that is triangle 5, made of corners 0, 3 and 4 of the second pentagon.
                QCOMPARE((QVector<int>{t[0], t[1], t[2]}), (QVector<int>{p[0], p[j + 1], p[j + 2]}));
                QCOMPARE(m.cellMaterials[3][size_t(3 * c + j)], 20 + c);
            }
        QCOMPARE(back.prepareData(), 0);
    }

    void malformed_data()
    {
        ReaderKit::addMalformedColumns();
        QTest::addColumn<int>("meshLine"); // the line logged as "Error line number: "
        QTest::addColumn<QByteArray>("bb");
        QTest::addColumn<int>("bbLine");  // the line logged as "Line number in .bb: ", 0: none
        // `line` is the prepareData result when the code is 0.
        auto row = [](const char *name, const QByteArray &text, int code, int line,
                      const QByteArray &bb = QByteArray(), int bbLine = 0) {
            // The third value is always -1, and the fourth is `line` only for code 0; the logged
            // mesh line is `line` in every row.
            QTest::newRow(name) << text << code << -1 << (code == 0 ? line : -1) << line << bb
                                << bbLine;
        };
        row("empty file", "", 6, 1);
        row("no vertices", "MeshVersionFormatted 1\nDimension\n3\n", 6, 4);
        row("count on the Vertices line", "Vertices 3\n0 0 0 1\n1 0 0 1\n0 1 0 2\nEnd\n", 7, 2);
        row("no vertex", "Vertices\n0\nEnd\n", 7, 2);
        row("negative vertex count", "Vertices\n-4\nEnd\n", 7, 2);
        row("huge vertex count", "Vertices\n2000000000\n0 0 0 1\nEnd\n", 6, 2);
        row("cut in the vertices", "Vertices\n3\n0 0 0 1\n1 0 0 1\n", 6, 5);
        row("Corners section", vertices3 + "Corners\n1\n1\nEnd\n", 8, 6);
        row("Ridges section", vertices3 + "Ridges\n1\n1\nEnd\n", 8, 6);
        row("cut in the elements without End", vertices3 + "Triangles\n2\n1 2 3 5\n", 6, 7);
        row("short triangle line", vertices3 + "Triangles\n1\n1 2 3\nEnd\n", 6, 8);
        row("two Triangles sections", vertices3 + "Triangles\n1\n1 2 3 5\nTriangles\n0\nEnd\n", 1, 9);
        row("huge element count", vertices3 + "Triangles\n2000000000\n1 2 3 5\nEnd\n", 6, 7);
        row("negative element count", vertices3 + "Triangles\n-1\nEnd\n", 6, 7);
        row("vertex values cut short", triangle5, 6, 5, "3 1 3 2\n0.5 1.5\n", 3);
        row("vertex values claimed beyond the file", triangle5, 6, 5, "3 4 3 2\n0.5 1.5\n", 2);
        row("fields beyond the file are ignored", triangle5, 0, 0, "3 100 3 1\n0.5\n", 0);
        // Indices are checked when the model is prepared, not while reading.
        row("index out of range", vertices3 + "Triangles\n1\n1 2 4 5\nEnd\n", 0, 1);
        row("index zero", vertices3 + "Edges\n1\n0 2 5\nEnd\n", 0, 1);
    }
    void malformed()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, code);
        QFETCH(int, meshLine);
        QFETCH(QByteArray, bb);
        QFETCH(int, bbLine);
        Companion file(bb);
        // The shared checks run first; rows with code 0 end there, since they read without error.
        ReaderKit::runMalformed(".mesh");
        if (code == 0)
            return;
        // The log must be built before loading to catch the reader's messages.
        ReaderKit::MessageLog log;
        ModelClass model;
        QCOMPARE(loadText(model, ".mesh", contents), code);
        QVERIFY2(log.contains(QStringLiteral("Error line number: %1").arg(meshLine)),
                 qPrintable(log.lines().join('\n')));
        QCOMPARE(log.contains(QStringLiteral("Line number in .bb: %1").arg(bbLine)), bbLine != 0);
        // The last message the reader logs begins with the vertex count.
        QVERIFY(log.lines().last().startsWith("CountOfVertices: "));
    }

    // What the writer writes, its reader takes back: points are left out, pyramids and
    // prisms come back as their faces, a pentagon as its fan, and the values of every block
    // go into the ".bb".
    void writtenFileReadsBack()
    {
        ModelClass model;
        // A mesh of six vertices with a point, a pentagon with no material, a pyramid with
        // material 3 and a prism with material 4, followed by a grid.
        MeshClass *mesh = ReaderKit::addMesh(model, 6);
        ReaderKit::setCells(*mesh, 1, {4});
        ReaderKit::setCells(*mesh, 5, {0, 1, 2, 3, 4});
        ReaderKit::setCells(*mesh, 103, {0, 1, 2, 3, 4}, {3});
        ReaderKit::setCells(*mesh, 104, {0, 1, 2, 3, 4, 5}, {4});
        ReaderKit::addGrid(model, 2, 2, 1);
        // Both blocks get one vertex function 0.5 * v, so the written ".bb" must hold the values
        // of each.
        for (BasicClass *block : {static_cast<BasicClass *>(mesh), static_cast<BasicClass *>(model.grids[0].get())}) {
            QVERIFY(block->vertFuncs.allocate(1));
            QVERIFY(block->vertFuncs[0].allocate(size_t(block->CountOfVertices)));
            for (int v = 0; v < block->CountOfVertices; ++v)
                block->vertFuncs[0][size_t(v)] = 0.5 * v;
            block->CountOfFunctions = 1;
        }
        ModelClass back;
        QVERIFY(savedAndReadBack(model, "written.mesh", back));
        const MeshClass &m = *back.meshes[0];
        // The grid's 4 vertices follow the mesh's 6, and the point cell is not written.
        QCOMPARE(m.CountOfVertices, 10);
        QCOMPARE(m.cellCount[1], 0);
        QCOMPARE(m.cellCount[5], 0);
        // Triangles: 4 from the pyramid, 2 from the prism and 3 from the pentagon's fan;
        // quadrilaterals: 1 from the pyramid, 3 from the prism and 1 from the grid.
        QCOMPARE(m.cellCount[3], 4 + 2 + 3);
        QCOMPARE(m.cellCount[4], 1 + 3 + 1);
        QCOMPARE(m.cellMaterials[3][0], 4); // prisms first
        // The prism's two triangles are 0 and 1, so triangle 5 is the pyramid's last, material 3.
        QCOMPARE(m.cellMaterials[3][5], 3);
        QCOMPARE(m.cellMaterials[3][6], 0); // then the fan of the pentagon
        // Triangle 8 is the fan's third, (0, 3, 4), so its second corner is 3.
        QCOMPARE(m.cellVertices[3][3 * 8 + 1], 3);
        QCOMPARE(back.vertexFunctionNames, QStringList{"Variable0"});
        // The grid's values restart at 0 for its own vertices, after the mesh's six.
        QCOMPARE(function(m, 0), (QVector<double>{0, 0.5, 1, 1.5, 2, 2.5, 0, 0.5, 1, 1.5}));
        QCOMPARE(back.prepareData(), 0);
    }

    void roundTrip_data()
    {
        ReaderKit::addRoundTripColumns();
        // Each row is read, saved with saveMesh and read again by runRoundTrip; this one has every
        // section, a negative material and a non-integer vertex.
        QTest::newRow("all sections")
            << QByteArray("Vertices\n8\n0 0 0 0\n1 0 0 0\n1 1 0 0\n0 1 0 0\n0 0 1 0\n1 0 1 0\n1 1 1 0\n"
                          "0.1 0.2 0.3 0\nEdges\n1\n1 2 4\nTriangles\n2\n1 2 3 5\n3 4 5 -6\n"
                          "Quadrilaterals\n1\n1 2 3 4 6\nTetrahedra\n1\n1 2 3 5 7\n"
                          "Hexahedra\n1\n1 2 3 4 5 6 7 8 8\nEnd\n");
        // Three numbers per vertex make this a 2-D mesh of x y and reference.
        QTest::newRow("2-D") << QByteArray("Vertices\n3\n0.5 0.25 1\n-1e-05 3 1\n12345.7 0 1\nTriangles\n1\n1 2 3 0\nEnd\n");
    }
    void roundTrip()
    {
        ReaderKit::runRoundTrip(".mesh", saveMesh);
    }
};

// QTEST_MAIN builds main() to run the slots, and the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestMesh)
#include "tst_mesh.moc"
