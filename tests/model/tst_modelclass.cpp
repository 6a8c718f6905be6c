/*
 * Exercises ModelClass with Qt Test: opacity and colour settings spreading to every block,
 * prepareData's bounding box, function ranges and display-list numbering, naming, visibility
 * signals, the parent tree and its radii, copying settings, and the release of display lists and
 * shared transforms on destruction. The helpers build a triangle mesh and a 2 x 2 x 2 grid whose
 * coordinates and function values are small enough to work out every expected range by hand. A GL
 * context is made current once before all tests because several of them create, build or query
 * display lists.
 */
#include "model/modelclass.h"
#include "model/viewsettings.h"

#include "tests/support/blockfixtures.h"
#include "tests/support/testsupport.h"

#include <QtTest>

#include <GL/gl.h>

using namespace BlockFixtures;

namespace {

// A triangle (0..1 in x and y) with one vertex function (1, 2, 3) and one cell function (5),
// in zone 1.
std::unique_ptr<MeshClass> makeTriangle()
{
    auto m = std::make_unique<MeshClass>();
    setVertices(*m, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    setCells(*m, 3, {0, 1, 2});
    setVertexFunctions(*m, {{1, 2, 3}});
    m->countOfCF = 1;
    // The mesh keeps one cell-function array per cell type; the value goes into slot 3 because
    // setCells placed the triangle under type 3.
    m->cellFuncs.allocate(CELL_TYPE_COUNT);
    const double value = 5;
    m->cellFuncs[3].assign(&value, 1);
    m->zoneNumber = 1;
    return m;
}

// A 2 x 2 x 2 grid over x 2..3, y and z 0..1 with the vertex function 10..17 and the cell
// function -4, in zone 2.
std::unique_ptr<GridClass> makeUnitGrid()
{
    const double lo[3] = {2, 0, 0}, hi[3] = {3, 1, 1};
    auto g = makeGrid(2, 2, 2, lo, hi);
    setVertexFunctions(*g, {{10, 11, 12, 13, 14, 15, 16, 17}});
    g->countOfCF = 1;
    // The grid holds a single cell-function array rather than one per cell type.
    g->cellFuncs.allocate(1);
    const double value = -4;
    g->cellFuncs[0].assign(&value, 1);
    g->zoneNumber = 2;
    return g;
}

// The triangle (x 0..1, z 0) and the grid (x 2..3, z 0..1) give a union box of 0..3 by 0..1 by
// 0..1; one name per list matches the single vertex and cell function of each block.
void addMeshAndGrid(ModelClass &model)
{
    model.meshes.push_back(makeTriangle());
    model.grids.push_back(makeUnitGrid());
    model.vertexFunctionNames = QStringList{"f"};
    model.cellFunctionNames = QStringList{"c"};
}

} // namespace

class TestModelClass : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::makeCurrent(); }

    // The rows fix the stored value: a transparent model clamps to 0..1 (1.5 gives 1, -0.2 gives
    // 0), an opaque one stores 1, yet a negative value still stores 0 when opaque.
    void setOpacity_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("above one") << true << 1.5 << 1.0;
        QTest::newRow("negative") << true << -0.2 << 0.0;
        QTest::newRow("opaque") << false << 0.3 << 1.0;
        QTest::newRow("in range") << true << 0.4 << 0.4;
        QTest::newRow("negative while opaque") << false << -1.0 << 0.0;
    }

    // Besides the model's own fields, every block must receive the flag and the stored value, and
    // the alpha of its front-face and single colours must follow it; with no material colours no
    // colour rebuild is requested.
    void setOpacity()
    {
        QFETCH(bool, transparent);
        QFETCH(double, value);
        QFETCH(double, stored);
        ModelClass model;
        addMeshAndGrid(model);
        model.setOpacity(transparent, value);
        QCOMPARE(model.transparent, transparent);
        QCOMPARE(model.opacity, stored);
        QVERIFY(!model.rebuildColors);
        model.forEachBlock([&](BasicClass &b) {
            QCOMPARE(b.transparent, transparent);
            QCOMPARE(b.opacity, stored);
            QCOMPARE(b.frontFacesColor[3], float(stored));
            QCOMPARE(b.singleColor[3], float(stored));
        });
    }

    // In material mode the vertex colours carry the alpha: the lists are rebuilt.
    void setOpacityRebuildsMaterialColours()
    {
        ModelClass model;
        const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
        model.meshes.push_back(makeHexahedron(lo, hi));
        setMaterials(*model.meshes[0], 108, {3});
        model.listBase = int(glGenLists(5));
        QCOMPARE(model.prepareData(), 0);
        model.setViewFaces(4);
        // A plane index set beforehand shows that the rebuild resets planeI to -1.
        model.planeI = 2;
        model.setOpacity(true, 0.5);
        QVERIFY(model.rebuildColors);
        QCOMPARE(model.planeI, -1);
        const MeshClass &mesh = *model.meshes[0];
        QVERIFY(mesh.vertexColors);
        // 0.5 × 255 is 127.5, and the colour byte holds 127.
        QCOMPARE(int(mesh.vertexColors[3]), 127); // alpha 0.5 in the material colour
        // The block's third list must exist after the rebuild.
        QVERIFY(glIsList(GLuint(model.listBase + 2)));
    }

    void prepareMeshAndGrid()
    {
        ModelClass model;
        addMeshAndGrid(model);
        // With base 11 the mesh takes names 11..15 and the grid starts at 16: each block takes
        // five consecutive names, meshes before grids.
        model.listBase = 11;
        QCOMPARE(model.prepareData(), 0);
        QCOMPARE(model.meshes[0]->listBase, 11);
        QCOMPARE(model.grids[0]->listBase, 16);
        // Expected box: x from 0 (triangle) to 3 (grid), y and z from 0 to 1; the centre is the
        // midpoint and the clip plane is placed through it.
        const float lo[3] = {0, 0, 0}, hi[3] = {3, 1, 1}, mid[3] = {1.5f, 0.5f, 0.5f};
        for (int a = 0; a < 3; ++a) {
            QCOMPARE(model.bboxMin[a], lo[a]);
            QCOMPARE(model.bboxMax[a], hi[a]);
            QCOMPARE(model.center[a], mid[a]);
            QCOMPARE(model.clipPlane->point[a], double(mid[a]));
        }
        // The vertex range spans both blocks: 1 from the triangle's (1, 2, 3), 17 from the grid's
        // 10..17; the cell range runs from -4 (grid) to 5 (triangle).
        QCOMPARE(model.vertFuncMin[0], 1.0f);
        QCOMPARE(model.vertFuncMax[0], 17.0f);
        QCOMPARE(model.cellFuncMin[0], -4.0f);
        QCOMPARE(model.cellFuncMax[0], 5.0f);
        // The grid's 2 x 2 x 2 size gives the index limits.
        QCOMPARE(model.maxI, 2);
        QCOMPARE(model.maxK, 2);
        // The model radius is the larger of the two block sizes.
        QCOMPARE(model.radius, std::max(model.meshes[0]->size, model.grids[0]->size));
    }

    void prepareGridOnly()
    {
        ModelClass model;
        model.grids.push_back(makeUnitGrid());
        model.vertexFunctionNames = QStringList{"f"};
        QCOMPARE(model.prepareData(), 0);
        QCOMPARE(model.bboxMin[0], 2.0f);
        QCOMPARE(model.bboxMax[0], 3.0f);
        QCOMPARE(model.vertFuncMin[0], 10.0f);
        QCOMPARE(model.vertFuncMax[0], 17.0f);
        // The grid has a cell function, but with no cell function names no cell range is
        // allocated: the ranges follow the name lists.
        QVERIFY(!model.cellFuncMin);
    }

    // No blocks: an empty box at the origin and nothing read from a block.
    void prepareWithoutBlocks()
    {
        ModelClass model;
        // A stale value that prepareData must overwrite with the empty box.
        model.bboxMax[0] = 7;
        model.vertexFunctionNames = QStringList{"f", "g"};
        QCOMPARE(model.prepareData(), 0);
        QCOMPARE(model.bboxMax[0], 0.0f);
        QCOMPARE(model.radius, 0.0f);
        // The range arrays are still sized by the name list, two entries here, though no block
        // supplies values.
        QCOMPARE(int(model.vertFuncMin.size()), 2);
    }

    void prepareStopsAtBlockFault()
    {
        ModelClass model;
        addMeshAndGrid(model);
        // The triangle now refers to a vertex the three-vertex mesh lacks.
        setCells(*model.meshes[0], 3, {0, 1, 3}); // vertex 3 does not exist
        // The expected debug message is registered before the call; Qt Test fails the test if it
        // is then not emitted.
        QTest::ignoreMessage(QtDebugMsg, "Error in function: prepareData");
        QCOMPARE(model.prepareData(), int(ERROR_UNKNOWN));
        // Meshes are prepared before grids, so a grid list base of 0 shows prepareData returned at
        // the first faulty block.
        QCOMPARE(model.grids[0]->listBase, 0); // the grid was not reached
    }

    void displayName()
    {
        ModelClass model;
        // Without a file or model name the display name falls back to the object's address in
        // hexadecimal.
        const QString address = QString::number(reinterpret_cast<quintptr>(&model), 16);
        QCOMPARE(model.displayName(), address);
        model.fileName = "/data/a.off";
        QCOMPARE(model.displayName(), QString("/data/a.off"));
        // A set name takes precedence over the file name.
        model.setName("mine");
        QCOMPARE(model.displayName(), QString("mine"));
    }

    void switchVisibleTwice()
    {
        ModelClass model;
        // One changeVisible emission is expected per toggle and per setVisible call.
        QSignalSpy spy(&model, &ModelClass::changeVisible);
        model.switchVisible();
        QVERIFY(!model.isVisible());
        model.switchVisible();
        QVERIFY(model.isVisible());
        QCOMPARE(spy.count(), 2);
        model.setVisible(true);
        QCOMPARE(spy.count(), 3); // emitted even without a change
    }

    void colours()
    {
        ModelClass model;
        addMeshAndGrid(model);
        // The default model colour is pure blue.
        QCOMPARE(model.getColor(), QColor(0, 0, 255));
        // Components are 0..255 integers; blocks store them as 0..1 floats, so 255 gives 1.0 and
        // 51 gives 0.2 in both face colours, with alpha 1.
        model.setColor(255, 0, 51);
        QCOMPARE(model.getColor(), QColor(255, 0, 51));
        model.forEachBlock([](BasicClass &b) {
            QCOMPARE(b.modelColor[2], 51);
            QCOMPARE(b.frontFacesColor[0], 1.0f);
            QCOMPARE(b.backFacesColor[2], 0.2f);
            QCOMPARE(b.backFacesColor[3], 1.0f);
        });

        // Colour names are hex strings; each one set here overwrites one model colour, and the
        // edge colour goes into every grid's edgesColor.
        ColorNames names;
        names.selection = "#FF0000";
        names.axis = "#00FF00";
        names.clipPlane = "#0000FF";
        names.edges = "#FFFFFF";
        model.applyColorSettings(names);
        QCOMPARE(model.selectionColor[0], 1.0f);
        QCOMPARE(model.axisColor[1], 1.0f);
        QCOMPARE(model.clipPlaneColor[2], 1.0f);
        QCOMPARE(model.clipPlaneColor[3], 0.5f); // alpha stays
        QCOMPARE(model.grids[0]->edgesColor[0], 1.0f);
    }

    void displaySetters()
    {
        ModelClass model;
        addMeshAndGrid(model);
        model.setViewPoint(true);
        model.setViewEdges(2);
        model.setViewFaces(3);
        model.setViewColorLines(true);
        model.setMassSelect(true);
        // Each setter forwards its value to every block; the model's getters report the last edge
        // and face modes set.
        model.forEachBlock([](BasicClass &b) {
            QVERIFY(b.showPoints);
            QCOMPARE(b.edgesMode, 2);
            QCOMPARE(b.facesMode, 3);
            QVERIFY(b.colorLines);
            QCOMPARE(int(b.accumulateSelection), 1);
        });
        QCOMPARE(model.getViewEdges(), 2);
        QCOMPARE(model.getViewFaces(), 3);
    }

    void treeAndRadii()
    {
        ModelClass scene;
        auto *a = new ModelClass, *b = new ModelClass, *a1 = new ModelClass,
             *b1 = new ModelClass;
        a->setParentModel(&scene);
        b->setParentModel(&scene);
        a1->setParentModel(a);
        b1->setParentModel(a);
        // Reparenting removes b1 from a's children, and repeating the same parent adds no
        // duplicate, hence one child each.
        b1->setParentModel(b); // moves from a to b
        b1->setParentModel(b);
        QCOMPARE(a->children.size(), 1);
        QCOMPARE(b->children.size(), 1);
        // countDescendants counts every level below the scene: a, b, a1 and b1.
        QCOMPARE(scene.countDescendants(), 4);

        scene.radius = 2;
        a->radius = 1;
        a->moveX(3);
        // Scaling also multiplies the translation already applied, so moving by 3 and scaling by 2
        // leaves a translation of 6.
        a->scale(2); // translation 6, scale 2
        // Placed radius = translation 6 + radius 1 × scale 2 = 8.
        QCOMPARE(a->getPlacedRadius(), 6.0f + 2.0f);
        // The full radius takes the largest of the scene's own radius 2 and its children's placed
        // radii, here 8.
        QCOMPARE(scene.getFullRadius(), 8.0f);
        b->radius = 0.25f;
        // A full radius below 1 (0.25) is raised to 1; 8 is left as it is.
        QCOMPARE(b->getClampedFullRadius(), 1.0f);
        QCOMPARE(scene.getClampedFullRadius(), 8.0f);
        // The scene's destructor deletes its children and theirs.
    }

    void copySettings()
    {
        ModelClass source;
        addMeshAndGrid(source);
        QCOMPARE(source.prepareData(), 0);
        source.name = "src";
        source.facesMode = 5;
        source.currentFunction = 0;
        source.nearFactor = 3;
        source.leftFrustum[4] = 0.25;
        source.moveX(2);
        source.clipPlane->normal[1] = 1;
        source.modelColor[0] = 9;
        source.listBase = 40;
        source.pickKind = 1;
        source.shownZones = QList<int>{1};

        ModelClass other;
        ModelClass out;
        delete out.transform;
        out.transform = other.transform; // shared: must not be deleted by the copy
        // The shared flag tells the copy not to delete the transform it replaces.
        out.transformShared = true;
        source.copySettingsTo(&out);

        QCOMPARE(out.name, QString("src"));
        QCOMPARE(out.facesMode, 5);
        QCOMPARE(out.nearFactor, 3.0);
        QCOMPARE(out.leftFrustum[4], 0.25);
        // The copy's radius is the source's full radius, not its radius field.
        QCOMPARE(out.radius, source.getFullRadius());
        QCOMPARE(out.vertFuncMax[0], 17.0f);
        // The function ranges are copied into new storage, not shared.
        QVERIFY(out.vertFuncMax.data() != source.vertFuncMax.data());
        QCOMPARE(out.cellFuncMin[0], -4.0f);
        QCOMPARE(out.center[0], 1.5f);
        // The copy gets a transform of its own, carrying the source's translation, and is no
        // longer marked shared.
        QVERIFY(out.transform != source.transform && out.transform != other.transform);
        QVERIFY(!out.transformShared);
        // Element 12 of the column-major 4 x 4 matrix holds the x translation set by moveX(2).
        QCOMPARE(out.transform->matrix[12], 2.0f);
        // The clip plane is cloned rather than shared.
        QVERIFY(out.clipPlane.get() != source.clipPlane.get());
        QCOMPARE(out.clipPlane->normal[1], 1.0);
        // Not copied.
        QCOMPARE(out.modelColor[0], -1);
        QCOMPARE(out.listBase, 0);
        QCOMPARE(out.pickKind, -1);
        QVERIFY(out.shownZones.isEmpty());
        QVERIFY(out.meshes.empty());
        // This would touch freed memory if copySettingsTo had deleted the shared transform.
        other.moveX(1); // the shared transform is still alive
    }

    void destructorReleasesEverything()
    {
        auto *model = new ModelClass;
        model->meshes.push_back(makeTriangle());
        model->grids.push_back(makeUnitGrid());
        // Ten names, five for each of the two blocks.
        model->listBase = int(glGenLists(10));
        // Each name gets an empty compiled list so that glIsList reports it before the delete.
        for (int i = 0; i < 10; ++i) {
            glNewList(GLuint(model->listBase + i), GL_COMPILE);
            glEndList();
        }
        const int base = model->listBase;
        auto *child = new ModelClass;
        child->setParentModel(model);
        // The child shares the parent's transform and is marked shared so that only one destructor
        // deletes it.
        child->transformShared = true;
        delete child->transform;
        child->transform = model->transform;
        delete model; // the child goes with it, the shared transform once
        // Every one of the ten lists must be gone once the model is deleted.
        for (int i = 0; i < 10; ++i)
            QVERIFY(!glIsList(GLuint(base + i)));
    }

    // A model that never got a list base leaves the first model's lists (names 1..5) alone.
    void modelWithoutListBase()
    {
        for (GLuint name = 1; name <= 5; ++name) {
            glNewList(name, GL_COMPILE);
            glEndList();
        }
        auto *model = new ModelClass;
        model->meshes.push_back(makeTriangle());
        model->setViewPoint(true);
        // Building lists without a list base must neither take nor free names 1..5.
        model->buildDisplayLists();
        delete model;
        for (GLuint name = 1; name <= 5; ++name)
            QVERIFY(glIsList(name));
        // The test removes its own lists and checks that no GL error was raised along the way.
        glDeleteLists(1, 5);
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    void materials()
    {
        ModelClass model;
        model.meshes.push_back(makeTriangle());
        model.meshes.push_back(makeTriangle());
        model.meshes[1]->zoneNumber = 2;
        // The second mesh has two triangles, which get materials 7 and 4.
        setCells(*model.meshes[1], 3, {0, 1, 2, 2, 1, 0});
        setMaterials(*model.meshes[1], 3, {7, 4});
        // Only the mesh without a table is given one, holding material 0 for its single triangle;
        // existing tables are kept, and materialsPresent then lists only 0.
        model.fillMissingMaterials();
        QCOMPARE(model.materialsPresent, QList<int>{0});
        QVERIFY(model.meshes[0]->cellMaterials);
        QCOMPARE(int(model.meshes[0]->cellMaterials[3].size()), 1);
        QCOMPARE(model.meshes[0]->cellMaterials[3][0], 0);
        QCOMPARE(model.meshes[1]->cellMaterials[3][0], 7); // kept

        // With shownZones limited to zone 2 only the second mesh counts, and the result comes out
        // in ascending order.
        model.shownZones = QList<int>{2};
        model.collectMaterials();
        QCOMPARE(model.materialsPresent, (QList<int>{4, 7}));
        model.shownZones.clear();
        // An empty zone list means every zone is shown.
        model.collectMaterials();
        QCOMPARE(model.materialsPresent, (QList<int>{0, 4, 7}));
    }

    void clearPicksAndLines()
    {
        ModelClass model;
        addMeshAndGrid(model);
        model.pickKind = 1;
        model.prevPickElement = 3;
        MeshClass &mesh = *model.meshes[0];
        mesh.cellSelected.allocate(CELL_TYPE_COUNT);
        mesh.selectedFaceVertexCount = 3;
        mesh.selectedFaceVertices.allocate(9);
        GridClass &grid = *model.grids[0];
        grid.selectedFaceVertexCount = 3;
        grid.selectedFaceVertices.allocate(9);
        grid.isolinePointCount = 2;
        grid.isolinePoints.allocate(6);
        // Resets the pick state to -1, frees the mesh's cell selection and empties the selected
        // faces of both blocks.
        model.clearPicksAndSelection();
        QCOMPARE(model.pickKind, -1);
        QCOMPARE(model.prevPickElement, -1);
        QVERIFY(!mesh.cellSelected);
        QCOMPARE(mesh.selectedFaceVertexCount, 0);
        QCOMPARE(grid.selectedFaceVertexCount, 0);
        QVERIFY(!grid.selectedFaceVertices);
        // Isoline points are freed and their count reset.
        model.clearColorLines();
        QCOMPARE(grid.isolinePointCount, 0);
        QVERIFY(!grid.isolinePoints);
    }
};

QTEST_MAIN(TestModelClass)
#include "tst_modelclass.moc"
