/*
 * GUI tests of the intersection panel, run on a two-square mesh read from OFF text and on a
 * structured-points grid read from legacy VTK text. Each test writes its file into a temporary
 * directory, opens it in a fresh window, and drives the panel through its point and normal fields,
 * its check boxes and its buttons. Mesh models are cut in place by a cell filter, while grids are
 * cut into a child model that becomes current. Results are judged by model counts, parent links,
 * field texts, vertex coordinates and pixels read back from the view.
 */
#include "guifixture.h"

#include "panels/intersectcontrol.h"
#include "tests/support/failingallocation.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// Two squares side by side, both facing the viewer: the left one at z = 1, the right one at
// z = -1. A cut by z keeps one of them, a cut by x the other.
const QByteArray twoSquares = "OFF\n8 4 0\n"
                              "-3 -1 1\n-1 -1 1\n-1 1 1\n-3 1 1\n"
                              "1 -1 -1\n3 -1 -1\n3 1 -1\n1 1 -1\n"
                              "3 0 1 2\n3 0 2 3\n3 4 5 6\n3 4 6 7\n";

// A 5 x 5 x 5 grid over [0, 4]^3 with a vertex function.
QByteArray cubeGrid()
{
    // Vertices 0 to 3 span x in [-3, -1] and vertices 4 to 7 span x in [1, 3], which leaves a gap
    // over x in (-1, 1); each square is drawn as two triangles.
    QByteArray file = "# vtk DataFile Version 3.0\ngrid\nASCII\nDATASET STRUCTURED_POINTS\n"
                      "DIMENSIONS 5 5 5\nORIGIN 0 0 0\nSPACING 1 1 1\n"
                      "POINT_DATA 125\nSCALARS f float\nLOOKUP_TABLE default\n";
    // There are 125 = 5 x 5 x 5 values, one per vertex, and i % 7 makes them repeat from 0 to 6.
    for (int i = 0; i < 125; ++i)
        file += QByteArray::number(i % 7) + "\n";
    return file;
}

const QColor background(83, 88, 112);

// Selecting all before typing replaces the old text instead of appending to it, and Return then
// triggers the field's edit handling, which is what applies the plane in these tests.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// The colour drawn where the model has the point (x, 0, z) of its squares' planes.
QColor pixelAtModelX(GLWidget *view, const ModelClass *m, double x)
{
    // The colour from this first read is discarded; only the read at the mapped point is returned.
    paintedPixel(view, 0, 0);
    // z follows the square under x: x = -2 maps to (-2, 0, 1) on the left square, x = 2 maps to
    // (2, 0, -1) on the right square, and x = 0 maps to (0, 0, 0) in the gap.
    const QPoint at = drawnAt(m, x, 0, x < -0.5 ? 1 : x > 0.5 ? -1 : 0);
    return paintedPixel(view, at.x(), at.y());
}

bool sameTriple(const double *v, double x, double y, double z)
{
    // Each of the three parts is compared within 1e-9, so stored doubles that differ only by
    // rounding still match.
    return std::abs(v[0] - x) < 1e-9 && std::abs(v[1] - y) < 1e-9 && std::abs(v[2] - z) < 1e-9;
}

} // namespace

class TestIntersect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsTheTextForm_data();
    void readsTheTextForm();
    void writesTheTextForm();
    void meshIsFilteredInPlace();
    void typedPlaneIsTheClipPlane();
    void gridIsCutIntoAChild_data();
    void gridIsCutIntoAChild();
    void planeOutsideTheGrid_data();
    void planeOutsideTheGrid();
    void failedBuilderAppendsNothing_data();
    void failedBuilderAppendsNothing();
    void smoothNeedsGrids();
    void loadFromSelection();
    void panelFollowsTheCurrentModel();

private:
    // Writes the contents under the temporary directory as the given name and opens that file in a
    // shown window; each test checks the result before using it.
    std::unique_ptr<Vistrel> windowWith(const QString &name, const QByteArray &contents)
    {
        return showWindowWithFile(dir.path(), name, contents);
    }
    QTemporaryDir dir;
};

void TestIntersect::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    // HOME points at the temporary directory, so any settings the window reads or writes stay
    // there.
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestIntersect::readsTheTextForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    // The triple starts as (7, 8, 9); fields that do not hold three parts leave it.
    QTest::newRow("three numbers") << "0;0;1" << 0.0 << 0.0 << 1.0;
    QTest::newRow("two numbers") << "1;2" << 7.0 << 8.0 << 9.0;
    QTest::newRow("four numbers") << "1;2;3;4" << 7.0 << 8.0 << 9.0;
    // Empty parts are dropped before the parts are counted, so "1;;2;3" and "1;2;3;" both give
    // three parts.
    QTest::newRow("empty part dropped") << "1;;2;3" << 1.0 << 2.0 << 3.0;
    QTest::newRow("trailing separator") << "1;2;3;" << 1.0 << 2.0 << 3.0;
    // A part that does not parse reads as 0, and scientific notation is accepted, so 2e1 reads as
    // 20.
    QTest::newRow("not a number reads 0") << "a;-1.5;2e1" << 0.0 << -1.5 << 20.0;
    QTest::newRow("empty") << "" << 7.0 << 8.0 << 9.0;
    // ";;;" leaves no parts once the empty ones are dropped, and "1,2,3" is a single part, so both
    // rows keep (7, 8, 9).
    QTest::newRow("only separators") << ";;;" << 7.0 << 8.0 << 9.0;
    QTest::newRow("comma is no separator") << "1,2,3" << 7.0 << 8.0 << 9.0;
}

void TestIntersect::readsTheTextForm()
{
    QFETCH(QString, text);
    auto win = windowWith("squares.off", twoSquares);
    QVERIFY(win);
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    // Both fields go through the same parse, so each row is checked once through get_point and
    // once through get_normal.
    for (QLineEdit *field : {panel->ui->lineEdit_point, panel->ui->lineEdit_normal}) {
        field->setText(text);
        // Seeding with (7, 8, 9) lets a row tell a read that kept the triple from one that
        // overwrote it.
        _DREAL3 v = {7, 8, 9};
        if (field == panel->ui->lineEdit_point)
            panel->get_point(v);
        else
            panel->get_normal(v);
        QTEST(v.x, "x");
        QTEST(v.y, "y");
        QTEST(v.z, "z");
    }
}

void TestIntersect::writesTheTextForm()
{
    auto win = windowWith("squares.off", twoSquares);
    QVERIFY(win);
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    const _DREAL3 v = {0.1234, -2, 3.14159};
    // Point parts get two decimals: 0.1234 becomes 0.12, -2 becomes -2.00 and 3.14159 becomes
    // 3.14.
    panel->set_point(v);
    QCOMPARE(panel->ui->lineEdit_point->text(), QStringLiteral("0.12;-2.00;3.14"));
    // The test expects the normal's first two parts with three decimals and its third part with
    // two: 0.1234 becomes 0.123, -2 becomes -2.000 and 3.14159 becomes 3.14.
    panel->set_normal(v);
    QCOMPARE(panel->ui->lineEdit_normal->text(), QStringLiteral("0.123;-2.000;3.14"));
    // The panel starts from the model's plane, two decimals each.
    panel->initialize();
    QCOMPARE(panel->ui->lineEdit_point->text(), QStringLiteral("0.00;0.00;0.00"));
    QCOMPARE(panel->ui->lineEdit_normal->text(), QStringLiteral("1.00;0.00;0.00"));
}

void TestIntersect::meshIsFilteredInPlace()
{
    auto win = windowWith("squares.off", twoSquares);
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    // Before any cut, a point on each square maps to a pixel that differs from the background, so
    // both squares are drawn.
    QVERIFY(pixelAtModelX(view, m, -2) != background);
    QVERIFY(pixelAtModelX(view, m, 2) != background);

    // A known status text lets the test show that applying the plane writes no status message.
    win->ui.statusbar->showMessage(QStringLiteral("before"));
    // The point field still holds (0, 0, 0) from initialize, so the normal (0, 0, 1) splits the
    // model at z = 0.
    typeInto(panel->ui->lineEdit_normal, QStringLiteral("0;0;1"));
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("before"));
    // No model is added: the list keeps its two entries and m stays current.
    QCOMPARE(view->modelList.count(), 2);
    QCOMPARE(view->modelList.current(), m);
    // State 2, together with a set cellFilter on the first mesh, is what the action below toggles
    // off and on again.
    QCOMPARE(int(m->intersectionState), 2);
    QVERIFY(win->ui.actionViewCubeIntersect->isChecked());
    QVERIFY(m->meshes.front()->cellFilter);
    // z >= 0 is kept: the left square stays, the right one is cut away.
    QVERIFY(pixelAtModelX(view, m, -2) != background);
    QCOMPARE(pixelAtModelX(view, m, 2), background);

    // Two numbers keep the plane's own normal, (1, 0, 0): now x >= 0 is kept.
    QVERIFY(win->ui.intersectControl);
    typeInto(win->ui.intersectControl->ui->lineEdit_normal, QStringLiteral("1;2"));
    QCOMPARE(pixelAtModelX(view, m, -2), background);
    QVERIFY(pixelAtModelX(view, m, 2) != background);

    // The face mode of the cut, chosen again, brings every cell back.
    win->ui.actionViewCubeIntersect->trigger();
    QCOMPARE(int(m->intersectionState), 0);
    QVERIFY(!m->meshes.front()->cellFilter);
    QVERIFY(pixelAtModelX(view, m, -2) != background);
    QVERIFY(pixelAtModelX(view, m, 2) != background);
    // And once more applies the panel's plane.
    win->ui.actionViewCubeIntersect->trigger();
    QCOMPARE(int(m->intersectionState), 2);
}

// With the clipping rectangle shown, a typed plane is stored in the model's clip plane, so
// that Return, Apply and the mouse all work on it.
void TestIntersect::typedPlaneIsTheClipPlane()
{
    auto win = windowWith("squares.off", twoSquares);
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    // x = 0 lies in the gap between the squares, so only background shows there before the
    // rectangle appears.
    const QColor gap = pixelAtModelX(view, m, 0);
    QCOMPARE(gap, background);
    click(panel->ui->checkBox_clipping_r);
    QVERIFY(panel->ui->checkBox_clipping_r->isChecked());
    panel->ui->lineEdit_point->setText(QStringLiteral("0;0;0.5"));
    panel->ui->lineEdit_normal->setText(QStringLiteral("0;0;2"));
    // ChangeSurf is called directly, so the texts set above are applied without a Return key
    // event.
    panel->ChangeSurf();
    QVERIFY(sameTriple(m->clipPlane->point, 0, 0, 0.5));
    // The normal is stored as typed, (0, 0, 2), and is not scaled to unit length.
    QVERIFY(sameTriple(m->clipPlane->normal, 0, 0, 2));
    QCOMPARE(m->clipPlane->count, 4);
    // The rectangle covers the gap between the squares.
    QVERIFY(pixelAtModelX(view, m, 0) != background);

    // A two-part normal does not have three parts, so the stored normal keeps (0, 0, 2).
    typeInto(panel->ui->lineEdit_normal, QStringLiteral("1;2"));
    QVERIFY(sameTriple(m->clipPlane->normal, 0, 0, 2));
    // The mesh path leaves the box as it was.
    QVERIFY(win->ui.intersectControl->ui->checkBox_clipping_r->isChecked());

    // Without the rectangle: z >= 0.5 kept the left square only.
    click(win->ui.intersectControl->ui->checkBox_clipping_r);
    QCOMPARE(pixelAtModelX(view, m, 0), background);
    QVERIFY(pixelAtModelX(view, m, -2) != background);
    QCOMPARE(pixelAtModelX(view, m, 2), background);
}

void TestIntersect::gridIsCutIntoAChild_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::newRow("whole cells") << false;
    QTest::newRow("smooth") << true;
}

void TestIntersect::gridIsCutIntoAChild()
{
    QFETCH(bool, smooth);
    auto win = windowWith("grid.vtk", cubeGrid());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *source = view->modelList.current();
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    QVERIFY(panel->ui->checkBox_smooth->isEnabled());
    if (smooth)
        click(panel->ui->checkBox_smooth);
    QCOMPARE(panel->ui->checkBox_smooth->isChecked(), smooth);
    // The clipping box is checked before Apply so that the test can see Apply clear it again.
    click(panel->ui->checkBox_clipping_r);
    QVERIFY(panel->ui->checkBox_clipping_r->isChecked());
    // The spy is created after the test's own click, so a count of 0 later shows that the box was
    // unchecked without any clicked signal.
    QSignalSpy clicked(panel->ui->checkBox_clipping_r, &QCheckBox::clicked);
    // The plane x = 2 with normal (1, 0, 0) passes through the middle of the grid's x range [0,
    // 4].
    panel->ui->lineEdit_point->setText(QStringLiteral("2;1.5;1.5"));
    panel->ui->lineEdit_normal->setText(QStringLiteral("1;0;0"));
    // The counter is read before Apply so that the display lists the child adds can be counted.
    const int counter = view->displayListCounter;
    win->ui.statusbar->showMessage(QStringLiteral("before"));
    click(panel->ui->pushButton_OK);

    // There are three entries: index 0 is the scene, index 1 is the source grid and index 2 is the
    // new child, which becomes current.
    QCOMPARE(view->modelList.count(), 3);
    QCOMPARE(view->modelList.currentIndex(), 2);
    ModelClass *child = view->modelList.current();
    QCOMPARE(child->parent, source);
    QVERIFY(source->children.contains(child));
    QVERIFY(!source->isVisible());
    QVERIFY(win->ui.intersectControl);
    // The panel is fetched again from the window, since a change of current model can replace it.
    panel = win->ui.intersectControl;
    QVERIFY(!panel->ui->checkBox_clipping_r->isChecked());
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("before"));
    // The child adds five display lists per block, so a child with one block moves the counter by
    // 5.
    QCOMPARE(view->displayListCounter, counter + 5 * child->blockCount());
    const double *p = child->clipPlane->point;
    // The point field shows the child's clip plane point at two decimals, whatever point the child
    // was given.
    QCOMPARE(panel->ui->lineEdit_point->text(),
             QString::number(p[0], 'f', 2) + ";" + QString::number(p[1], 'f', 2) + ";"
                 + QString::number(p[2], 'f', 2));
    QCOMPARE(panel->ui->lineEdit_normal->text(), QStringLiteral("1.00;0.00;0.00"));
    QVERIFY(!child->meshes.empty());
    for (const auto &mesh : child->meshes) {
        // vertices holds x, y and z for each vertex, so 3 * v is the x of vertex v.
        for (int v = 0; v < mesh->CountOfVertices; ++v) {
            const double x = mesh->vertices[3 * v];
            // After a smooth cut every vertex lies on x = 2, while after a whole-cell cut every
            // vertex has x <= 2.
            if (smooth)
                QVERIFY2(std::abs(x - 2) < 1e-5, qPrintable(QString::number(x)));
            else
                QVERIFY2(x <= 2, qPrintable(QString::number(x)));
        }
    }
    // The grid has 4 x 4 x 4 = 64 cells; the cells between x = 0 and x = 2 form two layers of 4 x
    // 4, so the expected count is 32.
    if (!smooth)
        QCOMPARE(child->meshes.front()->cellCount[108], 2 * 4 * 4);
}

void TestIntersect::planeOutsideTheGrid_data()
{
    // Reuses the whole-cells and smooth rows, so both cut modes are tried with a plane outside the
    // grid.
    gridIsCutIntoAChild_data();
}

void TestIntersect::planeOutsideTheGrid()
{
    QFETCH(bool, smooth);
    auto win = windowWith("grid.vtk", cubeGrid());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    if (smooth)
        click(panel->ui->checkBox_smooth);
    win->ui.statusbar->showMessage(QStringLiteral("before"));
    // x = -10 lies beyond the grid's x range [0, 4], so the plane meets no cell.
    panel->ui->lineEdit_point->setText(QStringLiteral("-10;0;0"));
    // Set up before Return; its titles and texts record the box that the failed cut opens.
    DialogAnswerer boxes;
    typeInto(panel->ui->lineEdit_normal, QStringLiteral("1;0;0"));
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("Warning")});
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("There is no points")});
    // No child is added, and the grid keeps no children.
    QCOMPARE(view->modelList.count(), 2);
    QVERIFY(view->modelList.current()->children.isEmpty());
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("before"));
}

void TestIntersect::failedBuilderAppendsNothing_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<size_t>("failFrom");
    QTest::newRow("whole cells") << false << size_t(200); // the cell marks of the 64 cells
    QTest::newRow("smooth") << true << size_t(1);
}

// Either cut of a grid that runs out of memory adds nothing and says so.
void TestIntersect::failedBuilderAppendsNothing()
{
    QFETCH(bool, smooth);
    QFETCH(size_t, failFrom);
    auto win = windowWith("grid.vtk", cubeGrid());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *source = view->modelList.current();
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    if (smooth)
        click(panel->ui->checkBox_smooth);
    panel->ui->lineEdit_point->setText(QStringLiteral("2;2;2"));
    win->ui.statusbar->showMessage(QStringLiteral("before"));
    DialogAnswerer boxes;
    // Memory runs out until the message box shows.
    boxes.then([](QWidget *w) {
        // Allocations are restored before Ok is clicked, so closing the box and what follows run
        // without failures.
        TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    // Failures start only now, after the fields and the dialog hook are set up, so only the cut
    // itself is affected.
    TestSupport::failAllocationsFrom(failFrom);
    click(panel->ui->pushButton_OK);
    // Restored again in case no box opened, so the checks below can allocate.
    TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("Warning")});
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Error: there is no memory.")});
    // Unlike after a successful cut, the source stays visible and gets no child.
    QCOMPARE(view->modelList.count(), 2);
    QVERIFY(source->children.isEmpty());
    QVERIFY(source->isVisible());
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("before"));
}

void TestIntersect::smoothNeedsGrids()
{
    auto win = windowWith("grid.vtk", cubeGrid());
    QVERIFY(win);
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    QVERIFY(panel->ui->checkBox_smooth->isEnabled());
    // Smooth is checked on the grid first, so the test can see the mesh's panel clear the check.
    click(panel->ui->checkBox_smooth);
    QVERIFY(panel->ui->checkBox_smooth->isChecked());
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "squares.off", twoSquares)), 1);
    panel = win->ui.intersectControl;
    QVERIFY(panel);
    QVERIFY(!panel->ui->checkBox_smooth->isEnabled());
    QVERIFY(!panel->ui->checkBox_smooth->isChecked());
    // A fresh panel on a mesh starts so as well.
    win->closeIntersectControl();
    win->createIntersectControl();
    QVERIFY(!win->ui.intersectControl->ui->checkBox_smooth->isEnabled());
    QVERIFY(!win->ui.intersectControl->ui->checkBox_smooth->isChecked());
}

void TestIntersect::loadFromSelection()
{
    auto win = windowWith("squares.off", twoSquares);
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    IntersectControl *panel = win->ui.intersectControl;
    QVERIFY(panel);
    // Kept so the test can show the field unchanged after the reloads that should be ignored.
    const QString before = panel->ui->lineEdit_point->text();
    // No pick: nothing changes.
    click(panel->ui->reloadSelectButton);
    QCOMPARE(panel->ui->lineEdit_point->text(), before);
    // An element pick is no point.
    m->pickKind = 1;
    m->pickBlock = 0;
    m->pickElement = 6;
    m->pickMode = 2;
    click(panel->ui->reloadSelectButton);
    QCOMPARE(panel->ui->lineEdit_point->text(), before);
    // With pickMode 1, element 6 is read as vertex 6 of the OFF file, (3, 1, -1), and written at
    // two decimals.
    m->pickMode = 1;
    click(panel->ui->reloadSelectButton);
    QCOMPARE(panel->ui->lineEdit_point->text(), QStringLiteral("3.00;1.00;-1.00"));
    // The plane itself changes only with Apply.
    QVERIFY(sameTriple(m->clipPlane->point, 0, 0, 0));
    // A pick past the vertices is ignored.
    m->pickElement = 99;
    // The field is reset first so that an ignored pick leaves exactly this text.
    panel->ui->lineEdit_point->setText(before);
    click(panel->ui->reloadSelectButton);
    QCOMPARE(panel->ui->lineEdit_point->text(), before);
}

void TestIntersect::panelFollowsTheCurrentModel()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    // An empty window has no model and so no intersection panel.
    QVERIFY(!win->ui.intersectControl);
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "squares.off", twoSquares)), 1);
    QVERIFY(win->ui.intersectControl);
    QCOMPARE(win->ui.intersectControl->windowTitle(), QStringLiteral("Intersection"));
    ModelClass *m = view->modelList.current();
    // A direct change to the clip plane reaches the field only after updateInterface, and 1.256
    // reads back as 1.26 at two decimals.
    m->clipPlane->point[0] = 1.256;
    view->updateInterface();
    QCOMPARE(win->ui.intersectControl->ui->lineEdit_point->text(), QStringLiteral("1.26;0.00;0.00"));
    // Index 0 is the scene: making it current removes the panel, and making index 1 current brings
    // a panel back.
    view->modelList.setCurrent(0);
    view->updateInterface();
    QVERIFY(!win->ui.intersectControl);
    view->modelList.setCurrent(1);
    view->updateInterface();
    QVERIFY(win->ui.intersectControl);
    // Flushing deferred deletes removes any panel released with deleteLater, so exactly one
    // IntersectControl child remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(win->findChildren<IntersectControl *>().size(), 1);
}

QTEST_MAIN(TestIntersect)
#include "tst_intersect.moc"
