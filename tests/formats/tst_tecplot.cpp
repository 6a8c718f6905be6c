/*
 * Exercises the Tecplot ASCII ".dat" reader and writer. Inputs are built as strings and loaded
 * with loadText. Companion "<base>_data.dat" files carrying extra variables are written into a
 * QTemporaryDir and loaded with loadFile. Finite-element zones become meshes and ordered I/J/K
 * zones become grids; coordinate variables fill the vertices and the other variables become vertex
 * or cell functions named on the model. Writer tests take saveDAT's text through savedDat and
 * check its lines, read it back, or pass it to meshio through Peers when that is available.
 */
#include "formats/tecplot.h"
#include "model/modelclass.h"
#include "tests/formats/formatfixtures.h"
#include "tests/formats/peers.h"
#include "tests/support/readerkit.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ReaderKit::addGrid;
using ReaderKit::addMesh;
using ReaderKit::loadText;
using ReaderKit::setCells;

namespace {

const QByteArray xyz = "VARIABLES = \"X\", \"Y\", \"Z\"\n";

// The unit cube's corners in the order a brick element's ids 1..8 list them.
const QByteArray brickNodes = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n";

// One FEBRICK element over the eight 1-based nodes, in POINT packing.
const QByteArray box = xyz + "ZONE T=\"box\", N=8, E=1, DATAPACKING=POINT, ZONETYPE=FEBRICK\n"
                     + brickNodes + "1 2 3 4 5 6 7 8\n";

// Twelve x, twelve y and twelve values of P for a 4 x 3 zone in BLOCK packing.
QByteArray blockValues()
{
    // BLOCK packing lists every x, then every y, then every P, one variable per line. Vertex v
    // sits at (v % 4, v / 4) with P = v + 1, so vertex 7 is at (3,1) with P = 8.
    QByteArray x, y, p;
    for (int v = 0; v < 12; ++v) {
        x += QByteArray::number(v % 4) + ' ';
        y += QByteArray::number(v / 4) + ' ';
        p += QByteArray::number(v + 1) + ' ';
    }
    return x + "\n" + y + "\n" + p + "\n";
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so the text checks that use it fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray savedDat(ModelClass &model)
{
    const QString path = ReaderKit::tempPath("saved.dat");
    // A failed save also yields an empty array.
    return model.saveDAT(path) == 0 ? readAll(path) : QByteArray();
}

// A free function with the signature runRoundTrip takes as its writer.
int saveDat(ModelClass &model, const QString &path)
{
    return model.saveDAT(path);
}

// Copies one type's corner ids into a QVector, which QCOMPARE can print.
QVector<int> ids(const MeshClass &m, int type)
{
    return QVector<int>(m.cellVertices[type].begin(), m.cellVertices[type].end());
}

QVector<double> values(const HeapArray<double> &a)
{
    return QVector<double>(a.begin(), a.end());
}

// Gives the block one vertex function; v must hold one value per vertex of the block.
void setFunction(BasicClass &b, const QVector<double> &v)
{
    b.CountOfFunctions = 1;
    b.vertFuncs.allocate(1);
    b.vertFuncs[0].assign(v.constData(), size_t(v.size()));
}

} // namespace

class TestTecplot : public QObject
{
    Q_OBJECT
private slots:
    // The zone's T= shares its line with the other keys, and the mesh is left unnamed.
    void brickZone()
    {
        ModelClass model;
        QCOMPARE(loadText(model, ".dat", box), 0);
        QCOMPARE(int(model.meshes.size()), 1);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 8);
        QCOMPARE(m.cellCount[CELL_HEXAHEDRON], 1);
        QCOMPARE(ids(m, CELL_HEXAHEDRON), (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        // Every element gets material 0.
        QCOMPARE(m.cellMaterials[CELL_HEXAHEDRON][0], 0);
        QVERIFY(m.name.isEmpty());
        // The first zone is zone number 0.
        QCOMPARE(m.zoneNumber, 0);
        QCOMPARE(m.vertices[3 * 6 + 2], 1.0);
        QVERIFY(model.vertexFunctionNames.isEmpty());
        // With no extra variables, no function names are recorded and the location is 0. The
        // ordered zone below, with P, gives 1.
        QCOMPARE(model.functionLocation, 0);
        QCOMPARE(model.prepareData(), 0);
    }

    void orderedBlockZone()
    {
        ModelClass model;
        // TITLE names the model. Variable P is not a coordinate, so z is 0 and P becomes a vertex
        // function.
        const QByteArray file = "TITLE = \"sheet\"\nVARIABLES = \"X\", \"Y\", \"P\"\nZONE I=4, J=3\n"
                              + blockValues();
        QCOMPARE(loadText(model, ".dat", file), 0);
        QCOMPARE(model.name, QString("sheet"));
        QCOMPARE(int(model.grids.size()), 1);
        const GridClass &g = *model.grids[0];
        QCOMPARE(g.I, 4);
        QCOMPARE(g.J, 3);
        // A zone without K gets K = 1.
        QCOMPARE(g.K, 1);
        QCOMPARE(g.CountOfVertices, 12);
        // Vertex 7 is at (3,1,0), as blockValues lays out.
        QCOMPARE(g.vertices[3 * 7], 3.0);
        QCOMPARE(g.vertices[3 * 7 + 1], 1.0);
        QCOMPARE(g.vertices[3 * 7 + 2], 0.0);
        QCOMPARE(model.vertexFunctionNames, QStringList{"P"});
        QCOMPARE(g.CountOfFunctions, 1);
        QCOMPARE(values(g.vertFuncs[0]), (QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(model.functionLocation, 1);
        QCOMPARE(model.prepareData(), 0);
    }

    // A title on a line of its own before the sizes names the grid.
    void titledPointZone()
    {
        ModelClass model;
        const QByteArray file = xyz + "ZONE T=\"grid\"\nDATAPACKING=POINT, I=3, J=2, K=1\n"
                                      "0 0 0\n1 0 0\n2 0 0\n0 1 0\n1 1 0\n2 1 5\n";
        QCOMPARE(loadText(model, ".dat", file), 0);
        const GridClass &g = *model.grids[0];
        QCOMPARE(g.name, QString("grid"));
        QCOMPARE(g.I * g.J * g.K, 6);
        QCOMPARE(g.vertices[3 * 5 + 2], 5.0);
        QCOMPARE(g.CountOfFunctions, 0);
    }

    void companionFile()
    {
        QTemporaryDir dir;
        // BLOCK values for two vertices: x is 0 1, y is 0 0, z is 0 0.
        TestSupport::writeFile(dir.path(), "case.dat", xyz + "ZONE I=2, J=1, K=1\n0 1\n0 0\n0 0\n");
        // The companion carries only P, with one value per vertex of the main grid. Its sizes
        // match the main zone's.
        TestSupport::writeFile(dir.path(), "case_data.dat",
                               "VARIABLES = \"P\"\nZONE I=2, J=1, K=1\n5 6\n");
        ModelClass model;
        QCOMPARE(model.loadFile(dir.filePath("case.dat"), nullptr), 0);
        QCOMPARE(model.vertexFunctionNames, QStringList{"P"});
        const GridClass &g = *model.grids[0];
        QCOMPARE(g.CountOfFunctions, 1);
        QCOMPARE(values(g.vertFuncs[0]), (QVector<double>{5, 6}));
    }

    void companionCellCentred()
    {
        QTemporaryDir dir;
        TestSupport::writeFile(dir.path(), "c.dat",
                               xyz + "ZONE I=2, J=2, K=2\n0 1 0 1 0 1 0 1\n0 0 1 1 0 0 1 1\n0 0 0 0 1 1 1 1\n");
        // Variable 2 of the companion, Q, is cell-centred, so it holds one value, 9, for the only
        // cell.
        TestSupport::writeFile(dir.path(), "c_data.dat",
                               "VARIABLES = \"P\" \"Q\"\nZONE I=2, J=2, K=2, VARLOCATION=(2=CELLCENTERED)\n"
                               "1 2 3 4 5 6 7 8\n9\n");
        ModelClass model;
        QCOMPARE(model.loadFile(dir.filePath("c.dat"), nullptr), 0);
        QCOMPARE(model.vertexFunctionNames, QStringList{"P"});
        QCOMPARE(model.cellFunctionNames, QStringList{"Q"});
        const GridClass &g = *model.grids[0];
        QCOMPARE(g.CountOfFunctions, 1);
        QCOMPARE(g.countOfCF, 1);
        QCOMPARE(g.cellFuncs[0][0], 9.0);
        QCOMPARE(model.prepareData(), 0);
    }

    // The listed variables among the zone's functions are cell-centred when the zone says
    // CELLCENTERED; numbers outside them mark nothing.
    void cellCentredVariables_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QStringList>("vertexNames");
        QTest::addColumn<QStringList>("cellNames");
        const QStringList all{"A", "B", "C", "D"};
        // Variables are numbered from 1 over X and Y too, so 3-5 marks A, B and C.
        QTest::newRow("range") << QByteArray("VARLOCATION=([3-5]=CELLCENTERED)")
                               << QStringList{"D"} << QStringList{"A", "B", "C"};
        // Coordinates 1 and 2 are never cell-centred. The repeated 4 counts once, and 99 matches
        // nothing, so only A and B are marked.
        QTest::newRow("coordinates and numbers beyond the variables")
            << QByteArray("VARLOCATION=([1-3,4,4,99]=CELLCENTERED)") << QStringList{"C", "D"}
            << QStringList{"A", "B"};
        // A range far beyond the six variables marks only D and leaves the others.
        QTest::newRow("huge range") << QByteArray("VARLOCATION=([6-2000000000]=CELLCENTERED)")
                                    << QStringList{"A", "B", "C"} << QStringList{"D"};
        QTest::newRow("list without CELLCENTERED") << QByteArray("VARLOCATION=([3]=NODAL)")
                                                   << all << QStringList();
        QTest::newRow("no list") << QByteArray("DATAPACKING=BLOCK") << all << QStringList();
    }
    void cellCentredVariables()
    {
        QFETCH(QByteArray, location);
        QFETCH(QStringList, vertexNames);
        QFETCH(QStringList, cellNames);
        // A 3 x 2 grid: six vertices and two cells.
        QByteArray data = "0 1 2 0 1 2\n0 0 0 1 1 1\n";
        // Function k (from 0) at position i holds 10*(k+1) + i: two values when cell-centred, six
        // when at the vertices. For D at the vertices that is 40 to 45.
        QStringList names{"A", "B", "C", "D"};
        for (const QString &n : names) {
            const int count = cellNames.contains(n) ? 2 : 6;
            for (int i = 0; i < count; ++i)
                data += QByteArray::number(10 * (names.indexOf(n) + 1) + i) + ' ';
            data += '\n';
        }
        const QByteArray file = "VARIABLES = \"X\" \"Y\" \"A\" \"B\" \"C\" \"D\"\nZONE I=3, J=2, "
                              + location + "\n" + data;
        ModelClass model;
        QCOMPARE(loadText(model, ".dat", file), 0);
        QCOMPARE(model.vertexFunctionNames, vertexNames);
        QCOMPARE(model.cellFunctionNames, cellNames);
        const GridClass &g = *model.grids[0];
        QCOMPARE(g.CountOfFunctions, vertexNames.size());
        QCOMPARE(g.countOfCF, cellNames.size());
        if (!cellNames.isEmpty())
            QCOMPARE(g.cellFuncs[cellNames.size() - 1][1], 10.0 * (names.indexOf(cellNames.last()) + 1) + 1);
        // The last vertex function's sixth vertex holds 10*(k+1) + 5.
        QCOMPARE(g.vertFuncs[vertexNames.size() - 1][5], 10.0 * (names.indexOf(vertexNames.last()) + 1) + 5);
        QCOMPARE(model.prepareData(), 0);
    }

    void elementTypeKey_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("cellType");
        // The long ET= spelling under F=FEPOINT and the ZONETYPE= spelling give the same
        // quadrilateral.
        QTest::newRow("ET=QUADRILATERAL") << QByteArray("ZONE N=4, E=1, F=FEPOINT, ET=QUADRILATERAL") << 4;
        QTest::newRow("ZONETYPE=FEQUADRILATERAL")
            << QByteArray("ZONE NODES=4, ELEMENTS=1, DATAPACKING=POINT, ZONETYPE=FEQUADRILATERAL") << 4;
        // An FEPOLYGON zone with FACES=1 is read as quadrilaterals here.
        QTest::newRow("FEPOLYGON") << QByteArray("ZONE NODES=4, ELEMENTS=1, DATAPACKING=POINT, ZONETYPE=FEPOLYGON, FACES=1") << 4;
        QTest::newRow("FETRIANGLE") << QByteArray("ZONE N=4, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE") << 3;
        QTest::newRow("FETETRAHEDRON") << QByteArray("ZONE N=4, E=1, DATAPACKING=POINT, ZONETYPE=FETETRAHEDRON") << 101;
    }
    void elementTypeKey()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, cellType);
        ModelClass model;
        // The element line holds eight ids. A type takes only its first nodesOf(type) ids, and the
        // rest are ignored.
        const QByteArray file = xyz + zone + "\n0 0 0\n1 0 0\n1 1 0\n0 0 1\n4 3 2 1 1 1 1 1\n";
        QCOMPARE(loadText(model, ".dat", file), 0);
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.cellCount[cellType], 1);
        // The reversed 1-based ids 4 3 2 1 become 3 2 1 0. A triangle takes 3 2 1.
        QCOMPARE(ids(m, cellType), QVector<int>({3, 2, 1, 0}).mid(0, nodesOf(cellType)));
        QCOMPARE(model.prepareData(), 0);
    }

    // The short form ET=TRIANGLE names no type: the zone stays ordered.
    void shortElementTypeIsOrdered()
    {
        ModelClass model;
        // The zone reads as a grid with I = 2, and no mesh is made.
        QCOMPARE(loadText(model, ".dat", xyz + "ZONE ET=TRIANGLE, I=2, F=POINT\n0 0 0\n1 0 0\n"), 0);
        QVERIFY(model.meshes.empty());
        QCOMPARE(model.grids[0]->I, 2);
    }

    void secondZone()
    {
        ModelClass model;
        const QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"P\"\n"
                                "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
                                "0 0 0 1\n1 0 0 2\n0 1 0 3\n1 2 3\n"
                                "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
                                "0 0 1 4\n1 0 1 5\n0 1 1 6\n3 2 1\n";
        // Each zone becomes its own mesh with its own P values, and the function names are listed
        // once.
        QCOMPARE(loadText(model, ".dat", file), 0);
        QCOMPARE(int(model.meshes.size()), 2);
        // The second zone is zone number 1, and its third node's P is 6.
        QCOMPARE(model.meshes[1]->zoneNumber, 1);
        QCOMPARE(model.meshes[1]->CountOfFunctions, 1);
        QCOMPARE(model.meshes[1]->vertFuncs[0][2], 6.0);
        QCOMPARE(model.vertexFunctionNames, QStringList{"P"});
    }

    // Finite-element and ordered zones share the coordinate names, taken out once.
    void mixedZonesTakeCoordinatesOnce()
    {
        ModelClass model;
        const QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"P\"\n"
                                "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
                                "0 0 0 1\n1 0 0 2\n0 1 0 3\n1 2 3\n"
                                "ZONE I=2, J=2, K=1, DATAPACKING=POINT\n0 0 0 7\n1 0 0 8\n0 1 0 9\n1 1 0 10\n";
        QCOMPARE(loadText(model, ".dat", file), 0);
        QCOMPARE(model.vertexFunctionNames, QStringList{"P"});
        // The grid keeps its zone number 1 after the mesh zone 0. Its fourth vertex's P is 10.
        QCOMPARE(model.grids[0]->zoneNumber, 1);
        QCOMPARE(model.grids[0]->vertFuncs[0][3], 10.0);
        QCOMPARE(model.prepareData(), 0);
    }

    // A header line that also starts the zone ends the header.
    void titleOnTheZoneLine()
    {
        ModelClass model;
        // The model is named "t", and the grid's single vertex reads as (1,2,3).
        QCOMPARE(loadText(model, ".dat", "TITLE=\"t\" ZONE I=1, J=1, K=1, F=POINT\n1 2 3\n"), 0);
        QCOMPARE(model.name, QString("t"));
        QCOMPARE(model.grids[0]->vertices[1], 2.0);
    }

    void malformed_data()
    {
        ReaderKit::addMalformedColumns();
        ReaderKit::addHostileRows(7, 1);
        using ReaderKit::addMalformedRow;
        addMalformedRow("short node line",
                        xyz + "ZONE I=2, F=POINT\n0 0 0\n1 0\n", 6, 4);
        addMalformedRow("short element line",
                        xyz + "ZONE N=3, E=1, F=FEPOINT, ET=QUADRILATERAL\n0 0 0\n1 0 0\n0 1 0\n1 2 3\n", 6, 6);
        // FELINESEG zones are rejected with code 1.
        addMalformedRow("line segments", xyz + "ZONE N=2, E=1, F=FEPOINT, ZONETYPE=FELINESEG\n0 0 0\n1 0 0\n1 2\n", 1, 6);
        // A finite-element zone without POINT packing fails with code 8.
        addMalformedRow("finite elements in BLOCK packing",
                        xyz + "ZONE N=3, E=1, ZONETYPE=FETRIANGLE\n0 1 0\n0 0 1\n0 0 0\n1 2 3\n", 8, 3);
        // A negative size and a zero size both fail with code 7.
        addMalformedRow("no sizes", xyz + "ZONE I=-1, F=POINT\n0 0 0\n", 7, 2);
        addMalformedRow("size 0", xyz + "ZONE I=0, F=POINT\n0 0 0\n", 7, 3);
        // A ZONE record with only a title before the values fails with code 1.
        addMalformedRow("no zone start", xyz + "ZONE T=\"a\"\n0 0 0\n", 1, 4);
        // A key that the zone's header lines do not hold is not looked for in its values.
        addMalformedRow("no node count", xyz + "ZONE E=1, ZONETYPE=FETRIANGLE\n0 0 0\n", 1, 3);
        addMalformedRow("no FACES record",
                        xyz + "ZONE N=3, E=1, F=FEPOINT, ZONETYPE=FEPOLYGON\n0 0 0\n", 1, 3);
        addMalformedRow("record after the data", box + "DATASETAUXDATA a=\"b\"\n", 1, 13);
        addMalformedRow("BLOCK values ending early", xyz + "ZONE I=3\n0 1 2\n0 0\n", 6, 5);
        // 10^15 vertices cannot be filled by one value and fail with code 6.
        addMalformedRow("huge grid", xyz + "ZONE I=100000, J=100000, K=100000\n0\n", 6, 3);
        // A size beyond int fails with code 7, not as a short read.
        addMalformedRow("grid beyond int", xyz + "ZONE I=3000000000, F=POINT\n0 0 0\n", 7, 3);
        addMalformedRow("huge node count",
                        xyz + "ZONE N=2000000000, E=1, F=FEPOINT, ET=QUADRILATERAL\n0 0 0\n", 6, 3);
        // A negative element count fails with code 6, like the node count beyond the data.
        addMalformedRow("negative element count",
                        xyz + "ZONE N=3, E=-5, F=FEPOINT, ZONETYPE=FETRIANGLE\n0 0 0\n", 6, 3);
        // Indices are checked when the model is prepared.
        addMalformedRow("element index beyond the nodes",
                        xyz + "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n0 0 0\n1 0 0\n0 1 0\n1 2 4\n",
                        0, -1, 1);
    }
    void malformed()
    {
        ReaderKit::runMalformed(".dat");
    }

    // A file without a zone has no points, as with the other readers.
    void noZone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines and comments") << QByteArray("\n  \n# nothing here\n");
        QTest::newRow("title only") << QByteArray("TITLE = \"t\"\n");
        QTest::newRow("title and variables") << "TITLE = \"t\"\n" + xyz;
    }
    void noZone()
    {
        QFETCH(QByteArray, contents);
        ModelClass model;
        // Each row fails with code 7 and leaves no block and no function names.
        QCOMPARE(loadText(model, ".dat", contents), 7);
        QVERIFY(model.meshes.empty() && model.grids.empty());
        QVERIFY(model.vertexFunctionNames.isEmpty());
    }

    // Zone records whose keys run over lines: what the reader takes gives the right zones,
    // what it does not take gives a code, never a zone made of another one's lines.
    void splitZoneHeader_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("zones"); // name/vertex count of each block, in order
        const QByteArray quad = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n1 2 3 4\n";
        const QByteArray triangleZone = "ZONE T=\"b\", N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
                                        "0 0 0\n1 0 0\n0 1 0\n1 2 3\n";
        const QByteArray gridZone = "ZONE T=\"h\", I=2, J=2, K=1, DATAPACKING=POINT\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n";
        // When a zone's counts or type continue on the next line, the reader returns code 1 and
        // keeps no block rather than building one from mixed lines.
        QTest::newRow("counts at the start of the next line")
            << xyz + "ZONE T=\"a\"\nN=4, E=1, ZONETYPE=FEQUADRILATERAL, DATAPACKING=POINT\n" + quad
                   + triangleZone
            << 1 << QStringList();
        QTest::newRow("type on the next line")
            << xyz + "ZONE T=\"a\", N=4, E=1\nZONETYPE=FEQUADRILATERAL, DATAPACKING=POINT\n" + quad
                   + triangleZone
            << 1 << QStringList();
        QTest::newRow("keys continued after a comma")
            << xyz + "ZONE N=4, E=1\n, DATAPACKING=POINT, ZONETYPE=FEQUADRILATERAL\n" + quad + triangleZone
            << 1 << QStringList();
        QTest::newRow("sizes at the start of the next line")
            << xyz + "ZONE T=\"g\"\nI=2, J=2, K=1, DATAPACKING=POINT\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
                   + gridZone
            << 1 << QStringList();
        // (Once its keys are taken the line begins with a value, which ends the header
        // before the packing.)
        QTest::newRow("type first on the line after the title's")
            << xyz + "ZONE T=\"a\"\nZONETYPE=FEQUADRILATERAL, N=4, E=1, DATAPACKING=POINT\n" + quad
                   + triangleZone
            << 8 << QStringList();
        // With the title alone on the first line and DATAPACKING first on the next, all the keys
        // are taken. The triangle zone's T= shares its line with other keys, so it stays unnamed
        // ("/3").
        QTest::newRow("packing, type and counts after the title's line")
            << xyz + "ZONE T=\"a\"\nDATAPACKING=POINT, ZONETYPE=FEQUADRILATERAL, N=4, E=1\n" + quad
                   + triangleZone
            << 0 << QStringList{"a/4", "/3"};
        QTest::newRow("sizes after the title's line")
            << xyz + "ZONE T=\"g\"\nDATAPACKING=POINT, I=2, J=2, K=1\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
                   + gridZone
            << 0 << QStringList{"g/4", "/4"};
    }
    void splitZoneHeader()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, code);
        QFETCH(QStringList, zones);
        ModelClass model;
        QCOMPARE(loadText(model, ".dat", contents), code);
        QStringList read;
        // Visits every mesh and grid, and here lists them in zone order.
        model.forEachBlock([&](BasicClass &b) {
            read << b.name + QLatin1Char('/') + QString::number(b.CountOfVertices);
        });
        QCOMPARE(read, zones);
        // prepareData is called only when reading succeeded.
        if (code == 0)
            QCOMPARE(model.prepareData(), 0);
    }

    void companionSizesDiffer()
    {
        QTemporaryDir dir;
        TestSupport::writeFile(dir.path(), "s.dat", xyz + "ZONE I=2, J=1, K=1\n0 1\n0 0\n0 0\n");
        // The companion's three values do not match the two vertices. The load fails with code 7
        // and keeps neither the grid nor any names.
        TestSupport::writeFile(dir.path(), "s_data.dat", "VARIABLES = \"P\"\nZONE I=3\n5 6 7\n");
        ModelClass model;
        QCOMPARE(model.loadFile(dir.filePath("s.dat"), nullptr), 7);
        QVERIFY(model.grids.empty());
        QVERIFY(model.vertexFunctionNames.isEmpty());
    }

    void roundTrip_data()
    {
        ReaderKit::addRoundTripColumns();
        QTest::newRow("brick") << box;
        const QByteArray withP = "TITLE = \"zones\"\nVARIABLES = \"x\" \"y\" \"z\" \"P\"\n";
        // The element lines end with a blank, and the coordinate names are lowercase.
        QTest::newRow("triangles and tetrahedra")
            << (withP + "ZONE NODES=4 ELEMENTS=2 DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
                        "0 0 0 1.5\n1 0 0 -2\n0 1 0 1e-30\n0 0 1 3\n1 2 3 \n2 3 4 \n"
                        "ZONE NODES=4 ELEMENTS=1 DATAPACKING=POINT, ZONETYPE=FETETRAHEDRON\n"
                        "0 0 0 1\n1 0 0 2\n0 1 0 3\n0 0 1 4\n1 2 3 4\n");
        QTest::newRow("quadrilaterals")
            << (withP + "ZONE N=4, E=1, F=FEPOINT, ET=QUADRILATERAL\n0 0 0 1\n1 0 0 2\n1 1 0 3\n0 1 0 4\n1 2 3 4\n");
        QTest::newRow("ordered POINT zone")
            << (withP + "ZONE I=3, J=2, K=1, DATAPACKING=POINT\n0 0 0 1\n1 0 0 2\n2 0 0 3\n"
                        "0 1 0 4\n1 1 0 5\n2 1 0 6.25\n");
        // A BLOCK zone followed by a second ordered zone, each with its own P values.
        QTest::newRow("ordered BLOCK zone")
            << (withP + "ZONE I=2, J=2, K=2\n0 1 0 1 0 1 0 1\n0 0 1 1 0 0 1 1\n0 0 0 0 1 1 1 1\n"
                        "1 2 3 4 5 6 7 8\nZONE I=2, J=1, K=1\n0 1\n0 0\n0 0\n9 10\n");
    }
    void roundTrip()
    {
        ReaderKit::runRoundTrip(".dat", saveDat);
    }

    void writeGrid()
    {
        ModelClass model;
        model.name = "g";
        addGrid(model, 3, 2, 1);
        const QByteArray text = savedDat(model);
        // The writer emits TITLE, lowercase coordinate names, and an ordered zone in POINT
        // packing. Each value uses eight decimals with an exponent and is followed by a blank.
        // Vertex 1 of addGrid is at (1,2,3).
        QVERIFY(text.startsWith("TITLE = \"g\"\nVARIABLES = \"x\" \"y\" \"z\"\n"
                                "ZONE I=3, J=2, K=1, DATAPACKING=POINT\n"
                                "0.00000000e+00 0.00000000e+00 0.00000000e+00 \n"
                                "1.00000000e+00 2.00000000e+00 3.00000000e+00 \n"));
        // Three header lines and six vertex lines, so nothing follows the last vertex.
        QCOMPARE(text.count('\n'), 3 + 6);
    }

    // A mesh of triangles and quadrilaterals gives a zone per type, each with all nodes.
    void writeMixedMesh()
    {
        ModelClass model;
        model.name = "m";
        model.vertexFunctionNames = QStringList{"P"};
        MeshClass &m = *addMesh(model, 5);
        setCells(m, CELL_TRIANGLE, {0, 1, 2, 2, 3, 4});
        setCells(m, CELL_QUAD, {0, 1, 2, 3, 1, 2, 3, 4, 0, 2, 3, 4});
        setFunction(m, {1, 2, 3, 4, 5});
        const QByteArray text = savedDat(model);
        // With an unnamed mesh the ZONE line has no T=. Every zone repeats all five nodes with
        // their P values before its elements.
        QVERIFY(text.startsWith("TITLE = \"m\"\nVARIABLES = \"x\" \"y\" \"z\" \"P\"\n"
                                "ZONE NODES=5, ELEMENTS=2, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
                                "0.00000000e+00 0.00000000e+00 0.00000000e+00 1.00000000e+00 \n"));
        // The triangle ids are written 1-based right after the last node's P value of 5.
        QVERIFY(text.contains("5.00000000e+00 \n1 2 3 \n3 4 5 \n"
                              "ZONE NODES=5, ELEMENTS=3, DATAPACKING=POINT, ZONETYPE=FEQUADRILATERAL\n"));
        // The three quadrilaterals end the file, since each type gets one zone.
        QVERIFY(text.endsWith("5.00000000e+00 \n1 2 3 4 \n2 3 4 5 \n1 3 4 5 \n"));
    }

    // Polygons of 5 corners or more are triangle fans, pyramids and prisms bricks with
    // repeated corners; points and segments stay FEPOLYGON lines padded to eight ids. A
    // title is followed by the separator of the next key.
    void writePolygonZones()
    {
        ModelClass model;
        MeshClass &m = *addMesh(model, 6);
        m.name = "cells";
        setCells(m, CELL_SEGMENT, {4, 5});
        setCells(m, 6, {0, 1, 2, 3, 4, 5});
        setCells(m, CELL_PYRAMID, {0, 1, 2, 3, 4});
        setCells(m, CELL_PRISM, {5, 4, 3, 2, 1, 0});
        const QByteArray text = savedDat(model);
        // The segment {4,5} becomes one FEPOLYGON element padded to eight ids, written as 5 6 6 6
        // 6 6 6 6.
        QVERIFY(text.contains("ZONE T=\"cells\", NODES=6, ELEMENTS=1, DATAPACKING=POINT, "
                              "ZONETYPE=FEPOLYGON, FACES = 1\n"));
        QVERIFY(text.contains(" \n5 6 6 6 6 6 6 6 \nZONE"));
        QVERIFY(text.contains("ZONE T=\"cells\", NODES=6, ELEMENTS=4, DATAPACKING=POINT, "
                              "ZONETYPE=FETRIANGLE\n"));
        // The hexagon 0..5 becomes a fan from its first corner: 1 2 3, 1 3 4, 1 4 5, 1 5 6.
        QVERIFY(text.contains(" \n1 2 3 \n1 3 4 \n1 4 5 \n1 5 6 \nZONE"));
        QVERIFY(text.contains("ZONE T=\"cells\", NODES=6, ELEMENTS=1, DATAPACKING=POINT, "
                              "ZONETYPE=FEBRICK\n"));
        // The pyramid 0..4 repeats its apex: 1 2 3 4 5 5 5 5.
        QVERIFY(text.contains(" \n1 2 3 4 5 5 5 5 \nZONE"));
        // The prism's ids a b c d e f are written as a b c c d e f f: 6 5 4 4 3 2 1 1.
        QVERIFY(text.endsWith(" \n6 5 4 4 3 2 1 1 \n"));
        // Four zones: the polygon, the fan, and one brick zone each for the pyramid and the prism.
        QCOMPARE(text.count("ZONE "), 4);
    }

    // What the writer makes of pyramids, prisms and larger polygons reads back as the same
    // surface and cells: a dodecahedron as the fans of its pentagons, bricks with the
    // corners of a pyramid or a prism as those cells (only bricks with exactly that pattern).
    void polygonsAndCollapsedBricksComeBack()
    {
        ModelClass model;
        // The OFF dodecahedron loads as twelve pentagons, type 5, which the writer fans into 12 ×
        // 3 = 36 triangles.
        QCOMPARE(loadText(model, ".off", FormatFixtures::dodecahedronOff()), 0);
        MeshClass &m = *model.meshes[0];
        // Two pyramids, the second on corners 19 down to 15.
        setCells(m, CELL_PYRAMID, {0, 1, 2, 3, 4, 19, 18, 17, 16, 15});
        setCells(m, CELL_PRISM, {5, 6, 7, 8, 9, 10});
        // Three bricks: the first has the collapsed pyramid pattern, the second the collapsed
        // prism pattern, and the third is a regular hexahedron.
        setCells(m, CELL_HEXAHEDRON, {0, 1, 2, 3, 4, 4, 4, 4, 0, 1, 2, 2, 3, 4, 5, 5,
                                      0, 1, 2, 3, 4, 5, 6, 7});
        const QString path = ReaderKit::tempPath("shapes.dat");
        QCOMPARE(model.saveDAT(path), 0);
        ModelClass back;
        QCOMPARE(back.loadFile(path, nullptr), 0);
        QCOMPARE(back.meshes.size(), size_t(4)); // fans, pyramids, prisms, hexahedra
        const MeshClass &fans = *back.meshes[0];
        QCOMPARE(fans.cellCount[CELL_TRIANGLE], 36);
        // The last pentagon starts at 5 * 11 in the pentagon ids. Its fan's last triangle is
        // corners 0, 3 and 4.
        const int *p = m.cellVertices[5].data() + 5 * 11;
        QCOMPARE(ids(fans, CELL_TRIANGLE).mid(3 * 35), (QVector<int>{p[0], p[3], p[4]}));
        QCOMPARE(ids(*back.meshes[1], CELL_PYRAMID), (QVector<int>{0, 1, 2, 3, 4, 19, 18, 17, 16, 15}));
        QCOMPARE(back.meshes[1]->cellCount[CELL_HEXAHEDRON], 0);
        QCOMPARE(ids(*back.meshes[2], CELL_PRISM), (QVector<int>{5, 6, 7, 8, 9, 10}));
        // Bricks written as such come back as they were, collapsed ones of the patterns too.
        const MeshClass &bricks = *back.meshes[3];
        QCOMPARE(ids(bricks, CELL_PYRAMID), (QVector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(ids(bricks, CELL_PRISM), (QVector<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(ids(bricks, CELL_HEXAHEDRON), (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        for (int t : {CELL_PYRAMID, CELL_PRISM, CELL_HEXAHEDRON})
            QCOMPARE(bricks.cellMaterials[t][0], 0);
        QCOMPARE(back.prepareData(), 0);
    }

    // Another program takes the zones: the title's separator and the bricks of pyramids and
    // prisms with their repeated corners.
    void peerReadsZones_data()
    {
        QTest::addColumn<int>("cellType");
        QTest::addColumn<QByteArray>("cells");
        QTest::newRow("pyramid") << int(CELL_PYRAMID) << QByteArray("cells hexahedron 1 0 1 2 3 4 4 4 4");
        QTest::newRow("prism") << int(CELL_PRISM) << QByteArray("cells hexahedron 1 0 1 2 2 3 4 5 5");
        QTest::newRow("pentagon") << 5 << QByteArray("cells triangle 3 0 1 2 0 2 3 0 3 4");
    }
    void peerReadsZones()
    {
        QFETCH(int, cellType);
        QFETCH(QByteArray, cells);
        // Without meshio the test returns early and passes.
        if (!Peers::meshioAvailable())
            return;
        ModelClass model;
        model.vertexFunctionNames = QStringList{"P"};
        MeshClass &m = *addMesh(model, 6);
        m.name = "patch";
        QVector<int> corners;
        for (int k = 0; k < nodesOf(cellType); ++k)
            corners << k;
        setCells(m, cellType, corners);
        setFunction(m, {1, 2, 3, 4, 5, 6.5});
        const QString path = ReaderKit::tempPath("peer.dat");
        QCOMPARE(model.saveDAT(path), 0);
        const Peers::Output o = Peers::meshioRead(path, "tecplot");
        QVERIFY2(o.ok, o.err.constData());
        // meshio reports 0-based ids for the brick with its repeated corners, or for the
        // pentagon's three fan triangles, followed by P at each vertex.
        QCOMPARE(o.out, cells + "\npoint P 1 2 3 4 5 6.5\n");
    }

    void writeGridsOnly()
    {
        ModelClass model;
        // A triangle mesh alongside the grid.
        setCells(*addMesh(model, 3), CELL_TRIANGLE, {0, 1, 2});
        GridClass &g = *addGrid(model, 2, 1, 1);
        g.name = "second";
        const QByteArray text = savedDat(model);
        // With a grid in the model only grid zones are written, so the mesh's triangles give no
        // NODES zone.
        QVERIFY(text.contains("ZONE T=\"second\", I=2, J=1, K=1, DATAPACKING=POINT\n"));
        QVERIFY(!text.contains("NODES"));
    }

    void zoneTypeTable_data()
    {
        QTest::addColumn<int>("cellType");
        QTest::addColumn<QString>("zoneType");
        QTest::newRow("3") << 3 << "FETRIANGLE";
        QTest::newRow("4") << 4 << "FEQUADRILATERAL";
        QTest::newRow("101") << 101 << "FETETRAHEDRON";
        QTest::newRow("108") << 108 << "FEBRICK";
        QTest::newRow("1") << 1 << "FEPOLYGON";
        QTest::newRow("2") << 2 << "FEPOLYGON";
        // Polygons of five corners and type 100 both map to FETRIANGLE, pyramids and prisms to
        // FEBRICK, and points and segments to FEPOLYGON.
        QTest::newRow("5") << 5 << "FETRIANGLE";
        QTest::newRow("100") << 100 << "FETRIANGLE";
        QTest::newRow("103") << 103 << "FEBRICK";
        QTest::newRow("104") << 104 << "FEBRICK";
    }
    void zoneTypeTable()
    {
        QFETCH(int, cellType);
        QFETCH(QString, zoneType);
        // tecplotZoneType is compared through QString so QCOMPARE compares text, not pointers.
        QCOMPARE(QString(tecplotZoneType(cellType)), zoneType);
    }
};

QTEST_MAIN(TestTecplot)
#include "tst_tecplot.moc"
