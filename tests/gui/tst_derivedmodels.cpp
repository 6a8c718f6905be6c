#include "guifixture.h"

#include "model/selectionfrustum.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

namespace {

// Three triangles of materials 0, 1 and 2 with a vertex function.
const QByteArray withMaterials = "COFF\n5 3 0\n0 0 0 1\n1 0 0 2\n1 1 0 3\n0 1 0 4\n2 0 0 5\n"
                                 "3 0 1 2 0\n3 0 2 3 1\n3 1 4 2 2\n";
// One triangle without materials, with a vertex function, beside the first.
const QByteArray withoutMaterials = "COFF\n3 1 0\n3 0 0 7\n4 0 0 8\n4 1 0 9\n3 0 1 2\n";
// The same triangle without a vertex function.
const QByteArray plainTriangle = "OFF\n3 1 0\n3 0 0\n4 0 0\n4 1 0\n3 0 1 2\n";

// Two triangles of a square, with a vertex function.
const QByteArray squareMesh = "COFF\n4 2 0\n0 0 0 0.0\n1 0 0 0.5\n1 1 0 1.0\n0 1 0 0.25\n"
                              "3 0 1 2 1\n3 0 2 3 2\n";

// Two 2 x 2 x 2 grids side by side.
QByteArray twoGrids()
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\"\n";
    for (int g = 0; g < 2; ++g) {
        file += "ZONE I=2, J=2, K=2, DATAPACKING=POINT\n";
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    file += QByteArray::number(i + 2 * g) + " " + QByteArray::number(j) + " "
                            + QByteArray::number(k) + "\n";
    }
    return file;
}

// The rubber band over x0..x1, y0..y1 through every depth, as the view unprojects it.
SelectionFrustum band(double x0, double y0, double x1, double y1)
{
    const double corners[4][2] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}; // A, B, C, D
    SelectionFrustum f;
    for (int c = 0; c < 4; ++c) {
        for (int depth = 0; depth < 2; ++depth) {
            double *p = f.points[2 * c + depth];
            p[0] = depth ? 10 : -10;
            p[1] = corners[c][1];
            p[2] = corners[c][0];
        }
    }
    return f;
}

// Selects the cells of every mesh whose vertices all lie in the band.
void selectInBand(ModelClass *model, const SelectionFrustum &f)
{
    for (auto &mesh : model->meshes) {
        mesh->markVerticesInFrustum(f);
        mesh->selectCellsByMarkedVertices(true, false, false);
    }
}

QList<int> materialsOf(const MeshClass &mesh, int type)
{
    QList<int> out;
    for (int c = 0; c < mesh.cellCount[type]; ++c)
        out << mesh.cellMaterials[type][c];
    return out;
}

} // namespace

class TestDerivedModels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void joinToMesh_data();
    void joinToMesh();
    void joinAsZones();
    void joinedFunctions_data();
    void joinedFunctions();
    void nothingSelectedAddsNothing_data();
    void nothingSelectedAddsNothing();
    void selectionBecomesModel();
    void visibleCellsBecomeModel();
    void gridToMeshTakesCounter();
    void everyCommandAddsModelThatDraws_data();
    void everyCommandAddsModelThatDraws();
    void derivedModelIsAnnounced();

private:
    std::unique_ptr<Vistrel> windowWith(const QList<QByteArray> &files);
    QTemporaryDir dir;
    int written = 0;
};

void TestDerivedModels::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    qputenv("HOME", dir.path().toLocal8Bit());
}

// A window with each file opened in turn; a file's name ends in the extension its first
// bytes call for.
std::unique_ptr<Vistrel> TestDerivedModels::windowWith(const QList<QByteArray> &files)
{
    auto win = showWindow();
    if (!win)
        return nullptr;
    win->loadSettings(false);
    for (const QByteArray &contents : files) {
        const char *ext = contents.startsWith("COFF") || contents.startsWith("OFF") ? ".off"
                        : contents.startsWith("#") ? ".vtk"
                                                   : ".dat";
        const QString path = TestSupport::writeFile(dir.path(), QString::number(++written) + ext, contents);
        if (win->ui.glWidget->loadModel(path) != 0)
            return nullptr;
    }
    return win;
}

void TestDerivedModels::joinToMesh_data()
{
    QTest::addColumn<int>("join");
    QTest::addColumn<bool>("collected");
    QTest::addColumn<QList<int>>("cellMaterials");
    QTest::addColumn<QList<int>>("materialList");
    QTest::newRow("renumbered") << 1 << true << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3};
    QTest::newRow("renumbered, list never collected")
        << 1 << false << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3};
    QTest::newRow("kept") << 0 << true << QList<int>{0, 1, 2, 0} << QList<int>{0, 1, 2};
}

// Joining into one mesh: vertices one after the other, the second model's cells moved past
// the first model's vertices, the materials as the setting "join" says.
void TestDerivedModels::joinToMesh()
{
    QFETCH(int, join);
    QFETCH(bool, collected);
    auto win = windowWith({withMaterials, plainTriangle});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    if (collected)
        view->modelList.at(1)->collectMaterials();
    view->settings.join = join;
    std::unique_ptr<ModelClass> joint(view->joinModels({1, 2}));
    QCOMPARE(joint->name, QStringLiteral("Joint model"));
    QCOMPARE(int(joint->meshes.size()), 1);
    QVERIFY(joint->grids.empty());
    const MeshClass &mesh = *joint->meshes[0];
    QCOMPARE(mesh.name, QStringLiteral("0"));
    QCOMPARE(mesh.CountOfVertices, 8);
    QCOMPARE(mesh.vertices[3 * 5], 3.0);
    QCOMPARE(mesh.cellCount[CELL_TRIANGLE], 4);
    const QList<int> ids(mesh.cellVertices[CELL_TRIANGLE].begin(), mesh.cellVertices[CELL_TRIANGLE].end());
    QCOMPARE(ids, (QList<int>{0, 1, 2, 0, 2, 3, 1, 4, 2, 5, 6, 7}));
    QTEST(materialsOf(mesh, CELL_TRIANGLE), "cellMaterials");
    QTEST(joint->materialsPresent, "materialList");
    // Without a vertex function in the second model no function is joined.
    QCOMPARE(mesh.CountOfFunctions, 0);
    QVERIFY(joint->vertexFunctionNames.isEmpty());
    QCOMPARE(joint->prepareData(), 0);
}

// Any other value of "join" keeps each mesh as a zone of its own.
void TestDerivedModels::joinAsZones()
{
    auto win = windowWith({withMaterials, plainTriangle, gridWithFunctionFile()});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    view->modelList.at(1)->collectMaterials();
    view->settings.join = 2;
    std::unique_ptr<ModelClass> joint(view->joinModels({1, 2, 3}));
    QCOMPARE(joint->name, QStringLiteral("Joint model"));
    QCOMPARE(int(joint->meshes.size()), 2);
    QVERIFY(joint->grids.empty());
    QCOMPARE(joint->meshes[0]->name, QStringLiteral("0"));
    QCOMPARE(joint->meshes[1]->name, QStringLiteral("1"));
    QCOMPARE(joint->meshes[0]->CountOfVertices, 5);
    QCOMPARE(joint->meshes[1]->vertices[0], 3.0);
    QCOMPARE(joint->materialsPresent, (QList<int>{0, 1, 2}));
    QCOMPARE(joint->prepareData(), 0);
}

void TestDerivedModels::joinedFunctions_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("functions");
    QTest::newRow("as many in both") << withoutMaterials << 1;
    QTest::newRow("none in the second") << plainTriangle << 0;
}

void TestDerivedModels::joinedFunctions()
{
    QFETCH(QByteArray, second);
    QFETCH(int, functions);
    auto win = windowWith({withMaterials, second});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    view->settings.join = 0;
    std::unique_ptr<ModelClass> joint(view->joinModels({1, 2}));
    const MeshClass &mesh = *joint->meshes[0];
    QCOMPARE(mesh.CountOfFunctions, functions);
    QCOMPARE(joint->vertexFunctionNames.size(), functions);
    if (functions) {
        QCOMPARE(joint->functionLocation, 1);
        QCOMPARE(joint->vertexFunctionNames, view->modelList.at(1)->vertexFunctionNames);
        const QList<double> values(mesh.vertFuncs[0].begin(), mesh.vertFuncs[0].end());
        QCOMPARE(values, (QList<double>{1, 2, 3, 4, 5, 7, 8, 9}));
    }
    QCOMPARE(joint->prepareData(), 0);
}

void TestDerivedModels::nothingSelectedAddsNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("from selection") << "actionCloneSelectionIntoModel";
    QTest::newRow("from visible") << "actionCloneVisibleIntoModel";
}

void TestDerivedModels::nothingSelectedAddsNothing()
{
    QFETCH(QString, action);
    auto win = windowWith({squareMesh});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    const int counter = view->displayListCounter;
    BoxCatcher boxes;
    win->findChild<QAction *>(action)->trigger();
    QCOMPARE(boxes.texts, QStringList{"There is no selected elements."});
    QCOMPARE(boxes.titles, QStringList{QString()});
    QCOMPARE(view->modelList.count(), 2);
    QCOMPARE(view->displayListCounter, counter);
}

// The cells a rubber band selected become a model of exactly those cells.
void TestDerivedModels::selectionBecomesModel()
{
    auto win = windowWith({withMaterials});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *source = view->modelList.current();
    // Only the third triangle (vertices 1, 4, 2) lies wholly in the band.
    selectInBand(source, band(0.9, -0.1, 2.1, 1.1));
    const int counter = view->displayListCounter;
    win->ui.actionCloneSelectionIntoModel->trigger();
    QCOMPARE(view->modelList.count(), 3);
    ModelClass *part = view->modelList.current();
    QVERIFY(part != source);
    QCOMPARE(part->listBase, counter);
    QCOMPARE(part->parent, view->modelList.first());
    QCOMPARE(int(part->meshes.size()), 1);
    const MeshClass &mesh = *part->meshes[0];
    QCOMPARE(mesh.CountOfVertices, 3);
    for (int t = 0; t < CELL_TYPE_COUNT; ++t)
        QCOMPARE(mesh.cellCount[t], t == CELL_TRIANGLE ? 1 : 0);
    const QList<double> xy = {mesh.vertices[0], mesh.vertices[1], mesh.vertices[3], mesh.vertices[4],
                              mesh.vertices[6], mesh.vertices[7]};
    QCOMPARE(xy, (QList<double>{1, 0, 1, 1, 2, 0}));
    QCOMPARE(mesh.cellMaterials[CELL_TRIANGLE][0], 2);
    // The former index of the cell is its last cell function.
    QCOMPARE(mesh.cellFuncs[CELL_TRIANGLE][mesh.countOfCF - 1], 2.0);
    QCOMPARE(part->vertexFunctionNames.last(), QStringLiteral("OldVrtIndx"));
    source->setVisible(false);
    QVERIFY(coveredPixels(view, paintedFrame(view)).count(true) > 0);
}

// The cells a plane cut lets pass become a model.
void TestDerivedModels::visibleCellsBecomeModel()
{
    auto win = windowWith({withMaterials});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *source = view->modelList.current();
    const double point[3] = {0.95, 0, 0}, normal[3] = {1, 0, 0};
    view->makeCurrent();
    QCOMPARE(source->setPlaneIntersection(point, normal, false, false), 0);
    win->ui.actionCloneVisibleIntoModel->trigger();
    QCOMPARE(view->modelList.count(), 3);
    const MeshClass &mesh = *view->modelList.current()->meshes[0];
    QCOMPARE(mesh.cellCount[CELL_TRIANGLE], 1);
    QCOMPARE(mesh.cellMaterials[CELL_TRIANGLE][0], 2);
}

// Grid to mesh from the menu: the new model's blocks take the counter's names, five each.
void TestDerivedModels::gridToMeshTakesCounter()
{
    auto win = windowWith({twoGrids()});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(int(view->modelList.current()->grids.size()), 2);
    const int counter = view->displayListCounter;
    QVERIFY(win->ui.actionGridToMesh->isEnabled());
    // Shortcuts go to the active window; with the windows of other tests on the same display
    // and no window manager, the window is made Qt's active one rather than waited for.
    win->activateWindow();
    QApplication::setActiveWindow(win.get());
    QVERIFY(win->isActiveWindow());
    QTest::keyClick(win.get(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(view->modelList.count(), 3);
    ModelClass *mesh = view->modelList.current();
    QCOMPARE(mesh->listBase, counter);
    QCOMPARE(int(mesh->meshes.size()), 2);
    QVERIFY(mesh->grids.empty());
    QCOMPARE(mesh->meshes[0]->listBase, counter);
    QCOMPARE(mesh->meshes[1]->listBase, counter + 5);
    QCOMPARE(mesh->meshes[1]->cellCount[CELL_HEXAHEDRON], 1);
    QCOMPARE(view->displayListCounter, counter + 10);
    QCOMPARE(mesh->parent, view->modelList.first());
}

void TestDerivedModels::everyCommandAddsModelThatDraws_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("meshes");
    QTest::newRow("mesh") << squareMesh << true;
    QTest::newRow("grid") << gridWithFunctionFile() << false;
    QTest::newRow("two zones") << twoZonesFile() << true;
}

// Each command of the Operations menu that makes a model adds one (after a selection and a
// cut where it takes their cells) that becomes current and draws on its own.
void TestDerivedModels::everyCommandAddsModelThatDraws()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, meshes);
    auto win = windowWith({file});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *source = view->modelList.current();
    const double point[3] = {-1, 0, 0}, normal[3] = {1, 0, 0};
    const struct {
        const char *action;
        bool onMeshesOnly; // grids have no cell selection or cut filter to take cells from
    } commands[] = {{"actionCloneFullModel", false},         {"actionCloneSelectionIntoModel", true},
                    {"actionCloneVisibleIntoModel", true},   {"actionGridToMesh", false},
                    {"action6CellFuncsTo2VertFuncs", false}, {"actionCreateSurface", false},
                    {"actionTopologyMergeVertices", false}};
    for (const auto &c : commands) {
        const QString name = QLatin1String(c.action);
        view->modelList.setCurrent(1);
        for (int i = 2; i < view->modelList.count(); ++i)
            view->modelList.at(i)->setVisible(false);
        source->setVisible(true);
        // Every cell selected and let through a cut.
        selectInBand(source, band(-0.5, -0.5, 1.5, 1.5));
        view->makeCurrent();
        source->setPlaneIntersection(point, normal, false, false);
        QAction *command = win->findChild<QAction *>(name);
        QVERIFY2(command, c.action);
        // Grid to mesh is offered for grids only.
        if (!command->isEnabled()) {
            QVERIFY2(name == QLatin1String("actionGridToMesh") && source->grids.empty(), c.action);
            continue;
        }
        const int count = view->modelList.count();
        const int counter = view->displayListCounter;
        BoxCatcher boxes;
        QSignalSpy messages(win->ui.statusbar, &QStatusBar::messageChanged);
        command->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!meshes && c.onMeshesOnly) {
            QCOMPARE(view->modelList.count(), count);
            QCOMPARE(boxes.texts, QStringList{"There is no selected elements."});
            continue;
        }
        QVERIFY2(boxes.texts.isEmpty(), c.action);
        // The build was announced, under the wait cursor, which is gone again.
        QStringList shown;
        for (const QList<QVariant> &message : messages)
            shown << message.at(0).toString();
        QVERIFY2(shown.contains(QStringLiteral("Building model...")), qPrintable(shown.join('|')));
        QVERIFY2(!QApplication::overrideCursor(), c.action);
        QVERIFY2(view->modelList.count() == count + 1, c.action);
        ModelClass *made = view->modelList.current();
        QCOMPARE(view->modelList.currentIndex(), count);
        QCOMPARE(made->listBase, counter);
        QCOMPARE(view->displayListCounter, counter + 5 * made->blockCount());
        QVERIFY2(made->blockCount() > 0, c.action);
        QVERIFY2(made->treeItem && made->treeItem->isSelected(), c.action);
        source->setVisible(false);
        QVERIFY2(coveredPixels(view, paintedFrame(view)).count(true) > 0, c.action);
    }
}

// While the new model is added the wait cursor and "Building model..." are shown; then the
// cursor and the earlier message come back.
void TestDerivedModels::derivedModelIsAnnounced()
{
    auto win = windowWith({squareMesh});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    win->ui.statusbar->showMessage(QStringLiteral("before"));
    QString message;
    int cursor = -1;
    const auto seen = connect(&view->modelList, &ModelListClass::updateList, [&] {
        message = win->ui.statusbar->currentMessage();
        cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
    });
    win->findChild<QAction *>(QStringLiteral("actionCreateSurface"))->trigger();
    disconnect(seen);
    QCOMPARE(view->modelList.count(), 3);
    QCOMPARE(message, QCoreApplication::translate("GLWidget", "Building model..."));
    QCOMPARE(cursor, int(Qt::WaitCursor));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("before"));
}

QTEST_MAIN(TestDerivedModels)
#include "tst_derivedmodels.moc"
