/*
 * Tests the legacy ASCII VTK reader and writer of ModelClass as Qt Test slots. Helpers in the
 * anonymous namespace build VTK text around a unit cube, write it to a temporary file and load it
 * with ModelClass::loadVTK, or save a model and read the saved bytes back. Read tests check the
 * meshes or grids that result, with their cells, point functions, cell functions and materials.
 * Write tests pin exact output text and often reload it with loadFile, so the writer and reader
 * are shown to agree. Each *_data slot fills the table for the slot of the same name; the
 * malformed and round-trip tables are run by ReaderKit helpers.
 */
#include "formats/vtk.h"
#include "model/modelclass.h"
#include "model/viewsettings.h"
#include "tests/formats/formatfixtures.h"
#include "tests/formats/peers.h"
#include "tests/support/readerkit.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QtTest>

using ReaderKit::addGrid;
using ReaderKit::addMesh;
using ReaderKit::setCells;

namespace {

// Legacy VTK header: version line, title line and ASCII mode. Test 77 shows that the title "cube"
// becomes the model name.
const QByteArray header = "# vtk DataFile Version 3.0\ncube\nASCII\n";

// The eight corners of the unit cube, as flat x y z triples; point k starts at vertices[3 * k].
const QByteArray cubePoints = "POINTS 8 float\n0 0 0 1 0 0 1 1 0 0 1 0\n0 0 1 1 0 1 1 1 1 0 1 1\n";

// The hexahedron "cube" with a cell type of its own and what follows.
QByteArray cube(int cellType, const QByteArray &rest = QByteArray())
{
    // CELLS 1 9 counts one cell and nine integers: the corner count 8 plus its eight ids.
    // CELL_TYPES then holds the single VTK type that the caller passes, for example 12 for a
    // hexahedron or 11 for a voxel.
    return header + "DATASET UNSTRUCTURED_GRID\n" + cubePoints
         + "CELLS 1 9\n8 0 1 2 3 4 5 6 7\nCELL_TYPES 1\n" + QByteArray::number(cellType) + "\n"
         + rest;
}

// Point data with one value per cube corner: point k gets 10 + k, so point 7 holds 17.
const QByteArray temperature = "POINT_DATA 8\nSCALARS temperature float\nLOOKUP_TABLE default\n"
                               "10 11 12 13 14 15 16 17\n";

// A cell field with one integer array "material" of one component and one value (5), for the
// single cube cell.
const QByteArray material = "CELL_DATA 1\nFIELD FieldData 1\nmaterial 1 1 int\n5\n";

// Loads VTK text with loadAsCellFunc on or off.
int loadVtk(ModelClass &model, const QByteArray &contents, bool asCellFunc)
{
    // The file is always named model.vtk, so each call overwrites the previous one in the same
    // temporary directory.
    const QString path = TestSupport::writeFile(ReaderKit::tempPath(QString()), "model.vtk", contents);
    // loadAsCellFunc decides whether a cell field becomes materials (false) or a named cell
    // function (true); materialField covers both cases.
    ViewSettings settings;
    settings.loadAsCellFunc = asCellFunc;
    return model.loadVTK(path, &settings);
}

// Returns an empty array when the file cannot be opened, so a comparison against expected text
// fails instead of crashing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves to the fixed temp path saved.vtk and returns its bytes, or empty bytes on a nonzero save
// result. Some tests later reload that same path.
QByteArray savedVtk(ModelClass &model)
{
    const QString path = ReaderKit::tempPath("saved.vtk");
    return model.saveVTK(path) == 0 ? readAll(path) : QByteArray();
}

// Has the signature that ReaderKit::runRoundTrip takes as its save callback.
int saveVtk(ModelClass &model, const QString &path)
{
    return model.saveVTK(path);
}

// Copies the flat connectivity of one cell type: all ids of its cells, one after another, in
// stored order.
QVector<int> ids(const MeshClass &m, int type)
{
    return QVector<int>(m.cellVertices[type].begin(), m.cellVertices[type].end());
}

} // namespace

// Qt Test case for VTK reading and writing. Each private slot is one test, and a slot with the
// _data suffix supplies rows to its namesake.
class TestVtk : public QObject
{
    Q_OBJECT
private slots:
    void hexahedronWithTemperature()
    {
        // A hexahedron with one scalar point array loads as a single mesh with no grids.
        ModelClass model;
        QCOMPARE(loadVtk(model, cube(12, temperature), false), 0);
        QCOMPARE(model.name, QString("cube"));
        QCOMPARE(int(model.meshes.size()), 1);
        QVERIFY(model.grids.empty());
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfVertices, 8);
        // y of point 6, the corner (1, 1, 1); the stride of 3 is the xyz layout.
        QCOMPARE(m.vertices[3 * 6 + 1], 1.0);
        QCOMPARE(m.cellCount[CELL_HEXAHEDRON], 1);
        QCOMPARE(ids(m, CELL_HEXAHEDRON), (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        // The reader appends the component number to the array name, so a one-component array
        // becomes "temperature 0".
        QCOMPARE(model.vertexFunctionNames, QStringList{"temperature 0"});
        QCOMPARE(m.CountOfFunctions, 1);
        QCOMPARE(m.vertFuncs[0][7], 17.0);
        QCOMPARE(int(m.vertFuncFlags.size()), 1);
        // Without a cell field no material array is allocated, so cellMaterials is null.
        QVERIFY(!m.cellMaterials);
        // prepareData returning 0 shows that the loaded model passes the later preparation step as
        // well.
        QCOMPARE(model.prepareData(), 0);
    }

    // Names are UTF-8 text and come back as they were written, their blanks as "_".
    void namesInUtf8()
    {
        // The é is written as its two UTF-8 bytes, both in the input and in the expected saved
        // line. This checks that the name is decoded as UTF-8 and encoded the same way on save.
        ModelClass model;
        const QByteArray rest = "POINT_DATA 8\nSCALARS Temp\xc3\xa9rature float\nLOOKUP_TABLE default\n"
                                "1 2 3 4 5 6 7 8\n";
        QCOMPARE(loadVtk(model, cube(12, rest), false), 0);
        QCOMPARE(model.vertexFunctionNames, QStringList{QString::fromUtf8("Temp\xc3\xa9rature 0")});
        const QString path = ReaderKit::tempPath("names.vtk");
        QCOMPARE(model.saveVTK(path), 0);
        // The saved name joins name and component with "_", because a VTK array name is read as
        // one word.
        QVERIFY(readAll(path).contains("SCALARS Temp\xc3\xa9rature_0 float\n"));
    }

    // A VTK voxel (type 11) orders its corners differently from a hexahedron. The reader swaps
    // corners 2 and 3 and corners 6 and 7, so 0 1 2 3 4 5 6 7 is stored as 0 1 3 2 4 5 7 6.
    void voxelCornersExchanged()
    {
        ModelClass model;
        QCOMPARE(loadVtk(model, cube(11), false), 0);
        QCOMPARE(ids(*model.meshes[0], CELL_HEXAHEDRON), (QVector<int>{0, 1, 3, 2, 4, 5, 7, 6}));
    }

    // A three-component array is stored per point: point v gives v, 10 + v and 20 + v.
    void interleavedComponents()
    {
        ModelClass model;
        QByteArray rest = "POINT_DATA 8\nSCALARS velocity float 3\nLOOKUP_TABLE default\n";
        // Builds eight lines of three values, one line per point.
        for (int v = 0; v < 8; ++v)
            rest += QByteArray::number(v) + " " + QByteArray::number(10 + v) + " "
                  + QByteArray::number(20 + v) + "\n";
        QCOMPARE(loadVtk(model, cube(12, rest), false), 0);
        // Each component becomes its own point function, named with its component number.
        QCOMPARE(model.vertexFunctionNames,
                 (QStringList{"velocity 0", "velocity 1", "velocity 2"}));
        const MeshClass &m = *model.meshes[0];
        QCOMPARE(m.CountOfFunctions, 3);
        // Component 1 of point 3 is 10 + 3 = 13, and component 2 of point 7 is 20 + 7 = 27. This
        // proves the interleaved values are split per component and not read in sequence.
        QCOMPARE(m.vertFuncs[1][3], 13.0);
        QCOMPARE(m.vertFuncs[2][7], 27.0);
    }

    // A cell field becomes the materials, or with loadAsCellFunc a cell function.
    void materialField()
    {
        ModelClass asMaterial;
        // Read as materials: the integer 5 lands in the hexahedron material array, and no cell
        // function or name is created.
        QCOMPARE(loadVtk(asMaterial, cube(12, material), false), 0);
        const MeshClass &m = *asMaterial.meshes[0];
        QCOMPARE(m.cellMaterials[CELL_HEXAHEDRON][0], 5);
        QVERIFY(!m.cellFuncs);
        QVERIFY(asMaterial.cellFunctionNames.isEmpty());

        ModelClass asFunction;
        // The same file with loadAsCellFunc set gives one cell function named after the array,
        // holding 5.0 as a real, and no materials.
        QCOMPARE(loadVtk(asFunction, cube(12, material), true), 0);
        const MeshClass &f = *asFunction.meshes[0];
        QVERIFY(!f.cellMaterials);
        QCOMPARE(f.countOfCF, 1);
        QCOMPARE(f.cellFuncs[CELL_HEXAHEDRON][0], 5.0);
        QCOMPARE(asFunction.cellFunctionNames, QStringList{"material"});
        QCOMPARE(asFunction.prepareData(), 0);
    }

    // Cell values are reals: a float field is not read as zeros, materials truncate.
    void realCellValues()
    {
        // Two triangles on four points. The float cell scalars 0.5 and -1.75 must survive as
        // reals.
        const QByteArray file = header + "DATASET POLYDATA\nPOINTS 4 float\n0 0 0 1 0 0 1 1 0 0 1 0\n"
                              + "POLYGONS 2 8\n3 0 1 2\n3 0 2 3\nCELL_DATA 2\n"
                              + "SCALARS pressure float 1\nLOOKUP_TABLE default\n0.5 -1.75\n";
        ModelClass functions;
        // Loaded as cell functions, the values keep their fractions.
        QCOMPARE(loadVtk(functions, file, true), 0);
        const MeshClass &f = *functions.meshes[0];
        QCOMPARE(functions.cellFunctionNames, QStringList{"pressure"});
        QCOMPARE(f.cellFuncs[CELL_TRIANGLE][0], 0.5);
        QCOMPARE(f.cellFuncs[CELL_TRIANGLE][1], -1.75);
        ModelClass materials;
        // Loaded as materials, the values are truncated toward zero: 0.5 becomes 0 and -1.75
        // becomes -1, not -2.
        QCOMPARE(loadVtk(materials, file, false), 0);
        QCOMPARE(materials.meshes[0]->cellMaterials[CELL_TRIANGLE][0], 0);
        QCOMPARE(materials.meshes[0]->cellMaterials[CELL_TRIANGLE][1], -1);
    }

    // Under CELL_DATA an array with as many values as cells is cell data, even when the
    // points are as many; elsewhere such an array is point data.
    void fieldWithEqualCounts_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<bool>("cellData");
        // Three points and three triangles, so the array length alone cannot tell point data from
        // cell data. Only the section keyword decides.
        QTest::newRow("cell data") << QByteArray("CELL_DATA 3\n") << true;
        QTest::newRow("point data") << QByteArray("POINT_DATA 3\n") << false;
    }
    void fieldWithEqualCounts()
    {
        QFETCH(QByteArray, section);
        QFETCH(bool, cellData);
        // The same file in both rows except for the section line before the FIELD. The array mat
        // holds 4 5 6.
        const QByteArray file = header + "DATASET POLYDATA\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n"
                              + "POLYGONS 3 12\n3 0 1 2\n3 1 2 0\n3 2 0 1\n" + section
                              + "FIELD FieldData 1\nmat 1 3 int\n4 5 6\n";
        ModelClass model;
        QCOMPARE(loadVtk(model, file, false), 0);
        const MeshClass &m = *model.meshes[0];
        // Cell data gives materials and no point functions. Point data gives a point function
        // whose value for point 2 is 6.
        QCOMPARE(bool(m.cellMaterials), cellData);
        QCOMPARE(model.vertexFunctionNames.isEmpty(), cellData);
        if (cellData)
            QCOMPARE(m.cellMaterials[CELL_TRIANGLE][2], 6);
        else
            QCOMPARE(m.vertFuncs[0][2], 6.0);
    }

    // POLYGONS and TRIANGLE_STRIPS both keep their cells; polygons of five or more corners
    // are polygons of their corner count, each cell with its own value.
    void polygonsAndStrips()
    {
        // POLYGONS 3 15 counts 4 + 6 + 5 integers. The cells in order are a triangle, a pentagon
        // and a quad, and then a four-id strip. CELL_DATA gives the five cells the values 1 to 5
        // in file order, polygons before strips.
        const QByteArray file = header + "DATASET POLYDATA\nPOINTS 5 float\n"
                              + "0 0 0 1 0 0 1 1 0 0 1 0 2 2 0\n"
                              + "POLYGONS 3 15\n3 0 1 2\n5 0 1 2 3 4\n4 1 2 3 4\n"
                              + "TRIANGLE_STRIPS 1 5\n4 4 3 2 1\n"
                              + "CELL_DATA 5\nSCALARS m int 1\nLOOKUP_TABLE default\n1 2 3 4 5\n";
        ModelClass model;
        QCOMPARE(loadVtk(model, file, false), 0);
        const MeshClass &m = *model.meshes[0];
        // Three triangles: the polygon 0 1 2 plus the two that the strip 4 3 2 1 splits into, 4 3
        // 2 and 3 2 1.
        QCOMPARE(m.cellCount[CELL_TRIANGLE], 3);
        QCOMPARE(m.cellCount[CELL_QUAD], 1);
        // Type index 5 is where a five-corner polygon is kept, per the corner-count rule in the
        // comment above.
        QCOMPARE(m.cellCount[5], 1);
        QCOMPARE(ids(m, 5), (QVector<int>{0, 1, 2, 3, 4}));
        // The pentagon is the second cell in the file, so it carries value 2.
        QCOMPARE(m.cellMaterials[5][0], 2);
        QCOMPARE(ids(m, CELL_TRIANGLE), (QVector<int>{0, 1, 2, 4, 3, 2, 3, 2, 1}));
        QCOMPARE(ids(m, CELL_QUAD), (QVector<int>{1, 2, 3, 4}));
        // The first strip triangle is the fourth cell read, so it takes value 4. The quad, third
        // in the file, keeps value 3; values stay with their cells when cells are sorted by type.
        QCOMPARE(m.cellMaterials[CELL_TRIANGLE][1], 4);
        QCOMPARE(m.cellMaterials[CELL_QUAD][0], 3);
    }

    void unknownCellKeepsOthers()
    {
        // Three cells with VTK types 4, 9 and 5. Type 4 (a poly line) is not one the reader keeps,
        // but the quad and triangle after it must still be read.
        const QByteArray file = header + "DATASET UNSTRUCTURED_GRID\n" + cubePoints
                              + "CELLS 3 13\n2 0 1\n4 0 1 2 3\n3 5 6 7\nCELL_TYPES 3\n4\n9\n5\n";
        ModelClass model;
        QCOMPARE(loadVtk(model, file, false), 0);
        const MeshClass &m = *model.meshes[0];
        // The ids of the dropped cell do not shift the ids of the cells that follow it.
        QCOMPARE(ids(m, CELL_QUAD), (QVector<int>{0, 1, 2, 3}));
        QCOMPARE(ids(m, CELL_TRIANGLE), (QVector<int>{5, 6, 7}));
        // The dropped two-id cell is not turned into a segment.
        QCOMPARE(m.cellCount[CELL_SEGMENT], 0);
    }

    // Vertices, lines and polygons (3 to 100 corners) become points, segments and the
    // polygons of their corner count; cells they cannot be are left out without shifting
    // the others.
    void pointsSegmentsAndPolygons_data()
    {
        QTest::addColumn<QByteArray>("cells"); // CELLS and CELL_TYPES records
        QTest::addColumn<int>("cellType"); // -1: left out
        QTest::addColumn<QVector<int>>("ids");
        // Builds a two-cell record: the cell under test, then a triangle 5 6 7 of VTK type 5. The
        // CELLS size is the ids plus their count, plus four for the triangle line, hence
        // ids.size() + 5.
        auto oneCell = [](const QVector<int> &ids, int vtkType) {
            QByteArray line = QByteArray::number(ids.size());
            for (int id : ids)
                line += ' ' + QByteArray::number(id);
            return "CELLS 2 " + QByteArray::number(ids.size() + 5) + "\n" + line + "\n3 5 6 7\nCELL_TYPES 2\n"
                 + QByteArray::number(vtkType) + "\n5\n";
        };
        // VTK types 1, 3 and 7 are vertex, line and polygon. A polygon of three or four corners
        // becomes a triangle or quad, and one of five or more is kept under its corner count.
        QTest::newRow("vertex") << oneCell({7}, 1) << int(CELL_POINT) << QVector<int>{7};
        QTest::newRow("line") << oneCell({6, 2}, 3) << int(CELL_SEGMENT) << QVector<int>{6, 2};
        QTest::newRow("polygon of 3") << oneCell({0, 1, 2}, 7) << int(CELL_TRIANGLE) << QVector<int>{0, 1, 2};
        QTest::newRow("polygon of 4") << oneCell({0, 1, 2, 3}, 7) << int(CELL_QUAD) << QVector<int>{0, 1, 2, 3};
        QTest::newRow("pentagon") << oneCell({0, 1, 2, 3, 4}, 7) << 5 << QVector<int>{0, 1, 2, 3, 4};
        QVector<int> hundred, hundredOne;
        // k % 8 keeps all hundred ids within the eight cube points while reaching the upper limit
        // of 100 corners.
        for (int k = 0; k < 100; ++k)
            hundred << k % 8;
        hundredOne = hundred;
        hundredOne << 0;
        QTest::newRow("polygon of 100") << oneCell(hundred, 7) << 100 << hundred;
        // One corner past the limit drops the cell. The -1 row skips the id check, and only the
        // trailing triangle remains.
        QTest::newRow("polygon of 101 is left out") << oneCell(hundredOne, 7) << -1 << QVector<int>{};
        QTest::newRow("polygon of 2 is left out") << oneCell({0, 1}, 7) << -1 << QVector<int>{};
        // A vertex with a count of zero and no ids is dropped instead of read as an empty point
        // cell.
        QTest::newRow("vertex without an id is left out") << oneCell({}, 1) << -1 << QVector<int>{};
    }
    void pointsSegmentsAndPolygons()
    {
        QFETCH(QByteArray, cells);
        QFETCH(int, cellType);
        QFETCH(QVector<int>, ids);
        ModelClass model;
        // The material field gives the tested cell 8 and the trailing triangle 9, so each row also
        // checks that materials stay with their cells.
        QCOMPARE(loadVtk(model, header + "DATASET UNSTRUCTURED_GRID\n" + cubePoints + cells
                                    + "CELL_DATA 2\nFIELD FieldData 1\nmaterial 1 2 int\n8 9\n",
                         false),
                 0);
        const MeshClass &m = *model.meshes[0];
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], (t == cellType ? 1 : 0) + (t == CELL_TRIANGLE ? 1 : 0));
        if (cellType > 0) {
            // mid limits the check to the tested cell. When it is a triangle, the trailing
            // triangle's ids follow it in the same array.
            QCOMPARE(::ids(m, cellType).mid(0, ids.size()), ids);
            QCOMPARE(m.cellMaterials[cellType][0], 8);
        }
        // The triangle after it keeps its own ids and material.
        QCOMPARE(::ids(m, CELL_TRIANGLE).mid(cellType == CELL_TRIANGLE ? 3 : 0, 3), (QVector<int>{5, 6, 7}));
        QCOMPARE(m.cellMaterials[CELL_TRIANGLE][cellType == CELL_TRIANGLE ? 1 : 0], 9);
        QCOMPARE(model.prepareData(), 0);
    }

    // What the writer writes comes back: a dodecahedron's pentagons, points and segments.
    void writtenCellsComeBack()
    {
        ModelClass model;
        // Starts from a dodecahedron read from OFF text, whose twelve faces are pentagons.
        QCOMPARE(ReaderKit::loadText(model, ".off", FormatFixtures::dodecahedronOff()), 0);
        MeshClass &m = *model.meshes[0];
        // Adds two point cells and two segments, so the saved file also mixes in VTK vertex and
        // line cells.
        setCells(m, CELL_POINT, {19, 3});
        setCells(m, CELL_SEGMENT, {0, 1, 1, 2});
        const QString path = ReaderKit::tempPath("dodecahedron.vtk");
        QCOMPARE(model.saveVTK(path), 0);
        ModelClass back;
        // loadFile picks the reader itself, so this also checks that a .vtk path reaches the VTK
        // reader.
        QCOMPARE(back.loadFile(path, nullptr), 0);
        // compareBlocks returns an empty string when the two models match and text naming the
        // first difference otherwise; that text is shown when the test fails.
        const QString difference = ReaderKit::compareBlocks(model, back);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(back.meshes[0]->cellCount[5], 12);
    }

    void structuredPoints_data()
    {
        QTest::addColumn<QByteArray>("spacing");
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<double>("y1");
        // ASPECT_RATIO is read as spacing. With origin x = 1 and step 2, the three x values are 1,
        // 3 and 5; with step 0.5 they are 1, 1.5 and 2.
        QTest::newRow("aspect ratio") << QByteArray("ASPECT_RATIO 2 2 2") << QVector<double>{1, 3, 5} << 2.0;
        QTest::newRow("spacing") << QByteArray("SPACING 0.5 0.5 0.5") << QVector<double>{1, 1.5, 2} << 0.5;
    }
    void structuredPoints()
    {
        QFETCH(QByteArray, spacing);
        QFETCH(QVector<double>, x);
        QFETCH(double, y1);
        // Structured points need no POINTS record: 3 × 2 × 1 = 6 points come from DIMENSIONS,
        // ORIGIN and the step.
        const QByteArray file = header + "DATASET STRUCTURED_POINTS\nDIMENSIONS 3 2 1\n"
                              + "ORIGIN 1 0 0\n" + spacing + "\n";
        ModelClass model;
        QCOMPARE(loadVtk(model, file, false), 0);
        // A lattice loads as a grid, not a mesh.
        QVERIFY(model.meshes.empty());
        const GridClass &g = *model.grids[0];
        QCOMPARE(g.I, 3);
        QCOMPARE(g.J, 2);
        QCOMPARE(g.K, 1);
        QCOMPARE(g.CountOfVertices, 6);
        // Points 0 to 2 form the first row, x varying fastest, so x[i] is their x value.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(g.vertices[3 * i], x[i]);
        // Point 4 is i = 1, j = 1. Its y is one step from origin y = 0, so it equals the step, 2
        // or 0.5.
        QCOMPARE(g.vertices[3 * 4 + 1], y1);
        QCOMPARE(model.prepareData(), 0);
    }

    // The line after a short header of structured points is a section of its own.
    void structuredPointsShortHeader()
    {
        // DIMENSIONS is followed directly by POINT_DATA, with no ORIGIN or spacing line. The
        // reader must treat that line as the next section and not consume it as part of the
        // lattice header.
        const QByteArray file = header + "DATASET STRUCTURED_POINTS\nDIMENSIONS 2 1 1\n"
                              + "POINT_DATA 2\nSCALARS s float\nLOOKUP_TABLE default\n3 4\n";
        ModelClass model;
        QCOMPARE(loadVtk(model, file, false), 0);
        QCOMPARE(model.vertexFunctionNames, QStringList{"s 0"});
        QCOMPARE(model.grids[0]->vertFuncs[0][1], 4.0);
    }

    // A structured grid with point data and a cell field of one value per cell.
    void structuredGrid()
    {
        // Three by two points give two cells along x, so the cell field q has two values. Point p
        // gives point 5 the value 6.
        const QByteArray file = header + "DATASET STRUCTURED_GRID\nDIMENSIONS 3 2 1\n"
                              + "POINTS 6 float\n0 0 0 1 0 0 2 0 0 0 1 0 1 1 0 2 1 0\n"
                              + "POINT_DATA 6\nSCALARS p float\nLOOKUP_TABLE default\n1 2 3 4 5 6\n"
                              + "CELL_DATA 2\nFIELD FieldData 1\nq 1 2 float\n0.25 0.75\n";
        ModelClass model;
        // loadAsCellFunc is on, so q becomes a cell function instead of materials.
        QCOMPARE(loadVtk(model, file, true), 0);
        const GridClass &g = *model.grids[0];
        QCOMPARE(g.CountOfVertices, 6);
        // x of point 5, the last point, is 2.
        QCOMPARE(g.vertices[3 * 5], 2.0);
        QCOMPARE(g.vertFuncs[0][5], 6.0);
        QCOMPARE(model.cellFunctionNames, QStringList{"q"});
        QCOMPARE(g.countOfCF, 1);
        // A grid stores its cell function in slot 0. The second cell gets 0.75.
        QCOMPARE(g.cellFuncs[0][1], 0.75);
        QCOMPARE(model.prepareData(), 0);
    }

    // Unfinished or unusable data are passed over; the block is still built.
    void dataPassedOver_data()
    {
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<QStringList>("names");
        // Only three of eight values, so the function is dropped.
        QTest::newRow("point data ending early")
            << QByteArray("POINT_DATA 8\nSCALARS t float\nLOOKUP_TABLE default\n1 2 3\n") << QStringList();
        // The section count of 7 does not match the eight points, so the section is not used.
        QTest::newRow("point data of another count")
            << QByteArray("POINT_DATA 7\nSCALARS t float\nLOOKUP_TABLE default\n1 2 3 4 5 6 7\n") << QStringList();
        // A component count of two billion must not lead to a huge allocation; the array is
        // dropped with the data that follow.
        QTest::newRow("huge component count")
            << QByteArray("POINT_DATA 8\nSCALARS t float 2000000000\nLOOKUP_TABLE default\n1 2\n")
            << QStringList();
        // A three-component cell array stops the reading of data sections, so the temperature
        // after it is not read either.
        QTest::newRow("cell scalars of three components end the sections")
            << (QByteArray("CELL_DATA 1\nSCALARS c float 3\nLOOKUP_TABLE default\n1 2 3\n") + temperature)
            << QStringList();
        // The complete first function is kept even though the second one ends early.
        QTest::newRow("second function ending early")
            << (temperature + "SCALARS u float\nLOOKUP_TABLE default\n1 2\n")
            << QStringList{"temperature 0"};
    }
    void dataPassedOver()
    {
        QFETCH(QByteArray, rest);
        QFETCH(QStringList, names);
        ModelClass model;
        // Every row loads with result 0 and keeps the hexahedron. Only the function names in the
        // row survive, and no cell function appears even with loadAsCellFunc on.
        QCOMPARE(loadVtk(model, cube(12, rest), true), 0);
        QCOMPARE(model.vertexFunctionNames, names);
        QCOMPARE(model.meshes[0]->CountOfFunctions, names.size());
        QVERIFY(model.cellFunctionNames.isEmpty());
        QCOMPARE(model.meshes[0]->cellCount[CELL_HEXAHEDRON], 1);
        QCOMPARE(model.prepareData(), 0);
    }

    void malformed_data()
    {
        // The columns and the common hostile rows come from ReaderKit. Each row below pairs a name
        // with file text and numbers whose meaning those helper columns define.
        ReaderKit::addMalformedColumns();
        ReaderKit::addHostileRows(2, 2);
        using ReaderKit::addMalformedRow;
        // The header without a mode line. Each row adds its own mode and dataset and stops at or
        // just after the flawed record.
        const QByteArray start = "# vtk DataFile Version 3.0\nt\n";
        // Only the ASCII mode is taken, and only in upper case.
        addMalformedRow("binary", start + "BINARY\nDATASET POLYDATA\n", 2, 3);
        addMalformedRow("ascii in lower case", start + "ascii\nDATASET POLYDATA\n", 2, 3);
        addMalformedRow("rectilinear grid", start + "ASCII\nDATASET RECTILINEAR_GRID\n", 3, 4);
        // CELL_TYPES, POLYGONS and TRIANGLE_STRIPS are records that a structured grid or
        // structured points cannot take.
        addMalformedRow("cell types in a structured grid",
                        start + "ASCII\nDATASET STRUCTURED_GRID\nDIMENSIONS 2 1 1\nPOINTS 2 float\n"
                                "0 0 0 1 0 0\nCELL_TYPES 1\n12\n", 8, 8);
        addMalformedRow("polygons in structured points",
                        start + "ASCII\nDATASET STRUCTURED_POINTS\nDIMENSIONS 2 1 1\nPOLYGONS 1 4\n3 0 1 1\n", 8, 6);
        addMalformedRow("strips in a structured grid",
                        start + "ASCII\nDATASET STRUCTURED_GRID\nDIMENSIONS 2 1 1\nPOINTS 2 float\n"
                                "0 0 0 1 0 0\nTRIANGLE_STRIPS 1 4\n3 0 1 1\n", 8, 8);
        // Eight points are declared but only seven triples follow.
        addMalformedRow("7 of 8 points", start + "ASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 8 float\n"
                                                 "0 0 0 1 0 0 1 1 0 0 1 0\n0 0 1 1 0 1 1 1 1\n", 7, 7);
        addMalformedRow("no points record", start + "ASCII\nDATASET POLYDATA\nPOLYGONS 1 4\n", 7, 5);
        // Counts far beyond the data that follow: two billion points, a 100000 × 100000 × 100
        // lattice, and two billion cells further down.
        addMalformedRow("huge point count", start + "ASCII\nDATASET POLYDATA\nPOINTS 2000000000 float\n0 0 0\n", 7, 5);
        // A structured grid needs as many points as its dimensions give; here 2 × 2 × 1 = 4, but
        // only 3 are declared.
        addMalformedRow("points unlike the dimensions",
                        start + "ASCII\nDATASET STRUCTURED_GRID\nDIMENSIONS 2 2 1\nPOINTS 3 float\n"
                                "0 0 0 1 0 0 0 1 0\n", 3, 6);
        addMalformedRow("structured grid without dimensions",
                        start + "ASCII\nDATASET STRUCTURED_GRID\nPOINTS 1 float\n0 0 0\n", 3, 5);
        addMalformedRow("lattice without points",
                        start + "ASCII\nDATASET STRUCTURED_POINTS\nDIMENSIONS 0 2 2\n", 7, 5);
        addMalformedRow("huge lattice",
                        start + "ASCII\nDATASET STRUCTURED_POINTS\nDIMENSIONS 100000 100000 100\n", 4, 5);
        // A valid three-point unstructured grid that the cell rows build on.
        const QByteArray triangle = start + "ASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n";
        addMalformedRow("huge cell count", triangle + "CELLS 2000000000 4\n3 0 1 2\n", 6, 7);
        // The following rows break the CELLS and CELL_TYPES records themselves: too few ids, too
        // few cells or types, or a negative count.
        addMalformedRow("cell line short of its ids", triangle + "CELLS 1 4\n3 0 1\n", 6, 8);
        addMalformedRow("cells ending early", triangle + "CELLS 2 8\n3 0 1 2\n", 6, 8);
        addMalformedRow("cell types ending early", triangle + "CELLS 2 8\n3 0 1 2\n3 0 1 2\nCELL_TYPES 2\n5\n", 6, 11);
        addMalformedRow("negative id count", triangle + "CELLS 1 4\n-3 0 1 2\n", 6, 8);
        // Indices are checked when the model is prepared.
        addMalformedRow("index out of range", triangle + "CELLS 1 4\n3 0 1 3\nCELL_TYPES 1\n5\n", 0, -1, 1);
        addMalformedRow("negative index", triangle + "CELLS 1 4\n3 0 -1 2\nCELL_TYPES 1\n5\n", 0, -1, 1);
        // Here the flaw is an id that is not a number, in place of a range error.
        addMalformedRow("id not a number", triangle + "CELLS 1 4\n3 0 x 2\nCELL_TYPES 1\n5\n", 0, -1, 0);
    }
    void malformed()
    {
        // Runs every malformed row through the .vtk reader.
        ReaderKit::runMalformed(".vtk");
    }

    void roundTrip_data()
    {
        // Each row is VTK text that runRoundTrip loads, saves with saveVtk and compares with what
        // it reads back.
        ReaderKit::addRoundTripColumns();
        QTest::newRow("hexahedron") << cube(12);
        QTest::newRow("voxel with material") << cube(11, material);
        // One cell of each VTK type 5, 9, 10, 12, 13 and 14, with materials that include a
        // negative value (-4).
        QByteArray all = header + "DATASET UNSTRUCTURED_GRID\n" + cubePoints
                       + "CELLS 6 38\n3 0 1 2\n4 0 1 2 3\n4 0 1 2 4\n8 0 1 2 3 4 5 6 7\n"
                         "6 0 1 2 4 5 6\n5 0 1 2 3 4\n"
                         "CELL_TYPES 6\n5\n9\n10\n12\n13\n14\n"
                         "CELL_DATA 6\nFIELD FieldData 1\nmaterial 1 6 int\n1 2 3 -4 5 6\n";
        QTest::newRow("every cell type") << all;
        // Double coordinates with a small, an exact and a large value, which test the precision of
        // the written numbers.
        QTest::newRow("polygons") << (header + "DATASET POLYDATA\nPOINTS 4 double\n"
                                      "0.1 1e-07 12345.6\n1 0 0 1 1 0 0 1 0\nPOLYGONS 2 9\n3 0 1 2\n4 0 1 2 3\n");
        QTest::newRow("pentagons") << (header + "DATASET POLYDATA\n" + cubePoints
                                       + "POLYGONS 2 12\n5 0 1 2 3 4\n5 3 4 5 6 7\n");
        // A vertex, a line and two VTK polygons of five and six corners, each with its own
        // material.
        QTest::newRow("vertices, lines and polygons")
            << header + "DATASET UNSTRUCTURED_GRID\n" + cubePoints
                   + "CELLS 4 19\n1 7\n2 0 1\n5 0 1 2 3 4\n6 0 1 2 3 4 5\nCELL_TYPES 4\n1\n3\n7\n7\n"
                     "CELL_DATA 4\nFIELD FieldData 1\nmaterial 1 4 int\n1 2 3 4\n";
    }
    void roundTrip()
    {
        // saveVtk is the writer under test for every round-trip row.
        ReaderKit::runRoundTrip(".vtk", saveVtk);
    }

    // Point values come back, under their name as one word with the component number added:
    // each read and save adds one " 0" no more.
    void functionValuesComeBack()
    {
        ModelClass first;
        // After the first read the name is "temperature 0".
        QCOMPARE(loadVtk(first, cube(12, temperature), false), 0);
        const QString path = ReaderKit::tempPath("values.vtk");
        // Saving writes the name as temperature_0; reading it again adds " 0", giving
        // "temperature_0 0".
        QCOMPARE(first.saveVTK(path), 0);
        ModelClass second;
        QCOMPARE(second.loadFile(path, nullptr), 0);
        QCOMPARE(second.vertexFunctionNames, QStringList{"temperature_0 0"});
        // A second save and read adds exactly one more suffix, to "temperature_0_0 0". The suffix
        // grows by one per cycle and not faster.
        QCOMPARE(second.saveVTK(path), 0);
        ModelClass third;
        QCOMPARE(third.loadFile(path, nullptr), 0);
        QCOMPARE(third.vertexFunctionNames, QStringList{"temperature_0_0 0"});
        // The names differ by design, so the first model's names are copied in before
        // compareBlocks checks the values and everything else.
        second.vertexFunctionNames = first.vertexFunctionNames;
        const QString difference = ReaderKit::compareBlocks(first, second);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void writeTriangleWithMaterial()
    {
        ModelClass model;
        model.name = "tri";
        // A three-point mesh with one triangle of material 7. The expected text below pins the
        // coordinates that addMesh gives these three points.
        setCells(*addMesh(model, 3), CELL_TRIANGLE, {0, 1, 2}, {7});
        // Meshes are written as an unstructured grid with double points and VTK type 5 for the
        // triangle. Every material value is followed by a blank, hence "7 \n".
        QCOMPARE(savedVtk(model),
                 QByteArray("# vtk DataFile Version 3.0\ntri\nASCII\nDATASET UNSTRUCTURED_GRID\n"
                            "POINTS 3 double\n0 0 0\n1 2 3\n2 4 6\n"
                            "CELLS 1 4\n3 0 1 2\nCELL_TYPES 1\n5\n"
                            "CELL_DATA 1\nFIELD FieldData 1\nmaterial 1 1 int\n7 \n"));
    }

    void writeOffTriangle()
    {
        ModelClass model;
        // The trailing 7 on the OFF face line becomes the triangle's material.
        QCOMPARE(ReaderKit::loadText(model, ".off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 7\n"), 0);
        const QByteArray text = savedVtk(model);
        // The written title is the name taken from the loaded file, model.off.
        QVERIFY(text.startsWith("# vtk DataFile Version 3.0\nmodel.off\nASCII\n"));
        QVERIFY(text.endsWith("CELLS 1 4\n3 0 1 2\nCELL_TYPES 1\n5\n"
                              "CELL_DATA 1\nFIELD FieldData 1\nmaterial 1 1 int\n7 \n"));
    }

    void writeGrid()
    {
        ModelClass model;
        model.name = "lattice";
        // A 2 × 2 × 2 grid is written as one VTK hexahedron. Its corner ids 4 5 1 0 6 7 3 2 pin
        // how grid point indices are reordered into VTK corner order.
        addGrid(model, 2, 2, 2);
        const QByteArray text = savedVtk(model);
        QVERIFY(text.startsWith("# vtk DataFile Version 3.0\nlattice\nASCII\n"));
        QVERIFY(text.contains("POINTS 8 double\n"));
        QVERIFY(text.endsWith("CELLS 1 9\n8 4 5 1 0 6 7 3 2\nCELL_TYPES 1\n12\n"));
    }

    // Every cell type has its VTK type, so CELL_TYPES lists every cell of CELLS.
    void writeCellTypes()
    {
        ModelClass model;
        // An eight-point mesh with one cell of each type that the writer maps.
        MeshClass &m = *addMesh(model, 8);
        setCells(m, CELL_POINT, {7});
        setCells(m, CELL_SEGMENT, {0, 1});
        setCells(m, 5, {0, 1, 2, 3, 4});
        setCells(m, CELL_TETRAHEDRON, {0, 1, 2, 3});
        setCells(m, CELL_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7});
        setCells(m, CELL_PYRAMID, {0, 1, 2, 3, 4});
        setCells(m, CELL_PRISM, {0, 1, 2, 3, 4, 5});
        const QByteArray text = savedVtk(model);
        // CELLS 7 38 counts 2 + 3 + 6 + 5 + 6 + 7 + 9 integers. Cells are written in the writer's
        // own type order, not the order of the setCells calls: the hexahedron, set before the
        // pyramid and prism, comes last.
        QVERIFY(text.contains("CELLS 7 38\n1 7\n2 0 1\n5 0 1 2 3 4\n4 0 1 2 3\n5 0 1 2 3 4\n"
                              "6 0 1 2 3 4 5\n8 0 1 2 3 4 5 6 7\n"));
        QVERIFY(text.endsWith("CELL_TYPES 7\n1\n3\n7\n10\n14\n13\n12\n"));
    }

    // Flat grids are written as quadrilaterals and line grids as segments, in the order of
    // their cells; a single vertex has no cell.
    void writeFlatAndLineGrids_data()
    {
        QTest::addColumn<int>("I");
        QTest::addColumn<int>("J");
        QTest::addColumn<int>("K");
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<int>("cellType"); // of the cells read back
        QTest::addColumn<int>("count");
        // For a 3 × 3 × 1 grid the four quads go through j faster than i: cells (0,0), (0,1),
        // (1,0), (1,1).
        QTest::newRow("3x3x1") << 3 << 3 << 1
                               << QByteArray("CELLS 4 20\n4 0 1 4 3\n4 3 4 7 6\n4 1 2 5 4\n4 4 5 8 7\n"
                                             "CELL_TYPES 4\n9\n9\n9\n9\n")
                               << int(CELL_QUAD) << 4;
        // With J = 1 the flat grid lies in the I-K plane, so the next layer starts at index I = 3.
        QTest::newRow("3x1x2") << 3 << 1 << 2
                               << QByteArray("CELLS 2 10\n4 0 1 4 3\n4 1 2 5 4\nCELL_TYPES 2\n9\n9\n")
                               << int(CELL_QUAD) << 2;
        // With I = 1 the point index steps by 1 along j and by J = 2 along k, so the one quad is 0
        // 2 3 1.
        QTest::newRow("1x2x2") << 1 << 2 << 2 << QByteArray("CELLS 1 5\n4 0 2 3 1\nCELL_TYPES 1\n9\n")
                               << int(CELL_QUAD) << 1;
        // A grid with only one dimension above 1 becomes a chain of segments, one fewer than its
        // points.
        QTest::newRow("4x1x1") << 4 << 1 << 1
                               << QByteArray("CELLS 3 9\n2 0 1\n2 1 2\n2 2 3\nCELL_TYPES 3\n3\n3\n3\n")
                               << int(CELL_SEGMENT) << 3;
        QTest::newRow("1x3x1") << 1 << 3 << 1 << QByteArray("CELLS 2 6\n2 0 1\n2 1 2\nCELL_TYPES 2\n3\n3\n")
                               << int(CELL_SEGMENT) << 2;
        QTest::newRow("1x1x3") << 1 << 1 << 3 << QByteArray("CELLS 2 6\n2 0 1\n2 1 2\nCELL_TYPES 2\n3\n3\n")
                               << int(CELL_SEGMENT) << 2;
        // A single point gives no cells, so no CELLS record is written.
        QTest::newRow("1x1x1") << 1 << 1 << 1 << QByteArray() << 0 << 0;
    }
    void writeFlatAndLineGrids()
    {
        QFETCH(int, I);
        QFETCH(int, J);
        QFETCH(int, K);
        QFETCH(QByteArray, cells);
        QFETCH(int, cellType);
        QFETCH(int, count);
        ModelClass model;
        addGrid(model, I, J, K);
        const QByteArray text = savedVtk(model);
        // The failure message shows the full written text.
        QVERIFY2(text.contains(cells), text.constData());
        // A CELLS record is present exactly when the grid has cells.
        QCOMPARE(text.contains("CELLS"), count > 0);
        ModelClass back;
        // Reloads the file that savedVtk just wrote. The grid comes back as a mesh with all I × J
        // × K points and only the expected cell type.
        QCOMPARE(back.loadFile(ReaderKit::tempPath("saved.vtk"), nullptr), 0);
        const MeshClass &m = *back.meshes[0];
        QCOMPARE(m.CountOfVertices, I * J * K);
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            QCOMPARE(m.cellCount[t], t == cellType ? count : 0);
    }

    // Another program reads what the writer writes: names as one word, and the cells of a
    // flat grid.
    void peerReadsFile_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("expected");
        // which selects the model: 0 the loaded cube with temperature, 1 a flat 3 × 1 × 2 grid, 2
        // a 1 × 3 × 1 line grid. The expected text is the summary that the Peers helper prints of
        // what meshio read.
        QTest::newRow("point scalars read from VTK")
            << 0 << QByteArray("cells hexahedron 1 0 1 2 3 4 5 6 7\npoint temperature_0 10 11 12 13 14 15 16 17\n");
        QTest::newRow("flat grid") << 1 << QByteArray("cells quad 2 0 1 4 3 1 2 5 4\n");
        QTest::newRow("line grid") << 2 << QByteArray("cells line 2 0 1 1 2\n");
    }
    void peerReadsFile()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, expected);
        // The test returns early and passes when meshio cannot be run.
        if (!Peers::meshioAvailable())
            return;
        ModelClass model;
        if (which == 0)
            QCOMPARE(loadVtk(model, cube(12, temperature), false), 0);
        else if (which == 1)
            addGrid(model, 3, 1, 2);
        else
            addGrid(model, 1, 3, 1);
        const QString path = ReaderKit::tempPath("peer.vtk");
        QCOMPARE(model.saveVTK(path), 0);
        const Peers::Output o = Peers::meshioRead(path, "vtk");
        // On failure the peer's error output is shown.
        QVERIFY2(o.ok, o.err.constData());
        QCOMPARE(o.out, expected);
    }

    void writeMaterialLines()
    {
        ModelClass model;
        QVector<int> corners, materials;
        // Twenty-three point cells all on point 0, with materials 0 to 22.
        for (int c = 0; c < 23; ++c) {
            corners << 0;
            materials << c;
        }
        setCells(*addMesh(model, 1), CELL_POINT, corners, materials);
        const QByteArray text = savedVtk(model);
        // Material values are written ten per line, each followed by a blank, so 23 values take
        // lines of 10, 10 and 3.
        QVERIFY(text.endsWith("material 1 23 int\n0 1 2 3 4 5 6 7 8 9 \n10 11 12 13 14 15 16 17 18 19 \n"
                              "20 21 22 \n"));
    }

    // Meshes and grids: one run of values over all points, and a material for every cell.
    void writeMeshesAndGrids()
    {
        ModelClass model;
        // A mesh with one triangle of material 4, a four-point mesh with an unmaterialled
        // triangle, and a 2 × 2 × 2 grid: 3 + 4 + 8 = 15 points in all.
        MeshClass &m = *addMesh(model, 3);
        setCells(m, CELL_TRIANGLE, {0, 1, 2}, {4});
        MeshClass &plain = *addMesh(model, 4);
        setCells(plain, CELL_TRIANGLE, {0, 1, 2});
        GridClass &g = *addGrid(model, 2, 2, 2);
        model.vertexFunctionNames = QStringList{"p"};
        m.CountOfFunctions = 1;
        // Only the first mesh and the grid get values for function p; the plain mesh has none.
        m.vertFuncs.allocate(1);
        m.vertFuncs[0].assign(QVector<double>{1, 2, 3}.constData(), 3);
        g.CountOfFunctions = 1;
        g.vertFuncs.allocate(1);
        g.vertFuncs[0].assign(QVector<double>{10, 11, 12, 13, 14, 15, 16, 17}.constData(), 8);
        const QByteArray text = savedVtk(model);
        // Blocks share one point list, so each block's ids are shifted by the points before it:
        // the plain triangle by 3 and the grid hexahedron by 7 (4 5 1 0 6 7 3 2 becomes 11 12 8 7
        // 13 14 10 9).
        QVERIFY(text.contains("CELLS 3 17\n3 0 1 2\n3 3 4 5\n8 11 12 8 7 13 14 10 9\n"));
        // One SCALARS run over all 15 points. The plain mesh, with no function, fills its four
        // points with 0.
        QVERIFY(text.contains("POINT_DATA 15\nSCALARS p float\nLOOKUP_TABLE default\n"
                              "1\n2\n3\n0\n0\n0\n0\n10\n11\n12\n13\n14\n15\n16\n17\n"
                              "CELL_DATA 3\n"));
        QCOMPARE(text.count("SCALARS"), 1);
        // Every cell gets a material; cells with none are written as 0.
        QVERIFY(text.endsWith("material 1 3 int\n4 0 0 \n"));
        ModelClass back;
        QCOMPARE(back.loadFile(ReaderKit::tempPath("saved.vtk"), nullptr), 0);
        // All blocks read back as one mesh, with the grid's last value, 17, at point 14.
        QCOMPARE(back.meshes[0]->cellCount[CELL_HEXAHEDRON], 1);
        QCOMPARE(back.meshes[0]->vertFuncs[0][14], 17.0);
    }

    void cellTypeTable_data()
    {
        QTest::addColumn<int>("cellType");
        QTest::addColumn<int>("vtkType");
        // Each pair is an input cell type and the VTK type expected from vtkCellType. Inputs 5 and
        // 100 both map to the polygon type 7, and inputs 0 and 102 map to 0.
        const int table[][2] = {{1, 1}, {2, 3}, {3, 5}, {4, 9}, {5, 7}, {100, 7}, {101, 10},
                                {103, 14}, {104, 13}, {108, 12}, {0, 0}, {102, 0}};
        for (const auto &row : table)
            QTest::newRow(qPrintable(QString::number(row[0]))) << row[0] << row[1];
    }
    void cellTypeTable()
    {
        QFETCH(int, cellType);
        QFETCH(int, vtkType);
        QCOMPARE(vtkCellType(cellType), vtkType);
    }
};

QTEST_MAIN(TestVtk)
#include "tst_vtk.moc"
