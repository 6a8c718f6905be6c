#include "guifixture.h"

#include "panels/ijkcontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// A Tecplot file of ordered zones, one per size n (an n x n x n grid over [-1, 1]³) with
// the function F = x.
QByteArray cubeZones(const QList<int> &sizes)
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"F\"\n";
    for (int n : sizes) {
        file += "ZONE I=" + QByteArray::number(n) + ", J=" + QByteArray::number(n)
                + ", K=" + QByteArray::number(n) + ", DATAPACKING=POINT\n";
        const auto at = [n](int i) { return QByteArray::number(-1 + 2.0 * i / (n - 1)); };
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    file += at(i) + ' ' + at(j) + ' ' + at(k) + ' ' + at(i) + '\n';
    }
    return file;
}

// Types a value into a spin box as a user does, ending with Return.
void typeInto(QSpinBox *spin, int value)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
}

// Whether every triangle vertex of the grid lies in its lattice plane i.
bool allOnPlaneI(const GridClass &g, int i)
{
    const float value = float(g.vertices[3 * size_t(g.vertexIndex(i, 0, 0))]);
    for (int v = 0; v < g.triangleVertexCount; ++v) {
        if (g.triangleVertices[size_t(3 * v)] != value)
            return false;
    }
    return g.triangleVertexCount > 0;
}

const QColor background(83, 88, 112);

} // namespace

class TestIJK : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void panelOpensFromTheModel();
    void sliceReplacesTheBoundary();
    void zoneLimitsTheIndices();
    void boundaryKeepsTheIndex();
    void cutLinesFollowTheEdges();

private:
    // A shown window with the grids of the given sizes open, or null.
    std::unique_ptr<Vistrel> open(const QList<int> &sizes)
    {
        auto win = showWindow();
        if (!win || win->loadSettings(false) != 0)
            return nullptr;
        const QString path = TestSupport::writeFile(dir.path(), "cubes.dat", cubeZones(sizes));
        if (win->openFileByPath(path) != 1)
            return nullptr;
        return win;
    }
    QTemporaryDir dir;
};

void TestIJK::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestIJK::panelOpensFromTheModel()
{
    auto win = open({10});
    QVERIFY(win);
    IJKControl *panel = win->ui.ijkControl;
    QVERIFY(panel);
    const Ui::IJKControl &form = *panel->ui;
    QCOMPARE(panel->windowTitle(), QStringLiteral("IJK control"));
    QCOMPARE(form.label_i->text(), QStringLiteral("I [0:9]"));
    QCOMPARE(form.label_k->text(), QStringLiteral("K [0:9]"));
    QCOMPARE(form.label_z->text(), QStringLiteral("Zone [0:0]"));
    QCOMPARE(form.set_i->minimum(), -1);
    QCOMPARE(form.set_i->maximum(), 9);
    QCOMPARE(form.set_z->maximum(), 0);
    QVERIFY(form.radioButton_boundary->isChecked());

    // A new panel starts from the values kept in the model and changes nothing.
    ModelClass *m = win->ui.glWidget->modelList.current();
    m->ijkJ = 4;
    const int triangles = m->grids[0]->triangleVertexCount;
    win->ui.glWidget->updateInterface();
    QVERIFY(win->ui.ijkControl != panel);
    QCOMPARE(win->ui.ijkControl->ui->set_j->value(), 4);
    QCOMPARE(m->grids[0]->triangleVertexCount, triangles);
    QCOMPARE(m->planeJ, -1);
}

void TestIJK::sliceReplacesTheBoundary()
{
    auto win = open({10});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    const GridClass &grid = *m->grids[0];
    const Ui::IJKControl &form = *win->ui.ijkControl->ui;
    win->ui.actionViewFacesFunction->trigger();
    QVERIFY(win->ui.actionViewColorLines->isEnabled());
    // The grid fills the middle of the view; a point left of the centre shows its faces.
    const QPoint left(view->width() / 2 - view->height() / 8, view->height() / 2);
    QVERIFY(paintedPixel(view, left.x(), left.y()) != background);

    typeInto(form.set_i, 5);
    QVERIFY(form.radioButton_surface->isChecked());
    QVERIFY(!form.radioButton_boundary->isChecked());
    QVERIFY(!win->ui.actionViewColorLines->isChecked());
    QVERIFY(!win->ui.actionViewColorLines->isEnabled());
    QCOMPARE(m->ijkI, 5);
    QCOMPARE(m->planeI, 5);
    QCOMPARE(grid.triangleVertexCount, 6 * 9 * 9);
    QVERIFY(allOnPlaneI(grid, 5));
    QCOMPARE(grid.texCoords.size(), size_t(grid.triangleVertexCount));
    // The slice x = const is seen edge-on: the faces that were left of the centre are gone.
    QCOMPARE(paintedPixel(view, left.x(), left.y()), background);

    typeInto(form.set_i, -1);
    QVERIFY(form.radioButton_boundary->isChecked());
    QCOMPARE(m->ijkI, -1);
    QCOMPARE(m->planeI, -1);
    QVERIFY(win->ui.actionViewColorLines->isEnabled());
    QCOMPARE(grid.triangleVertexCount, 6 * 9 * 9 * 6);
    QVERIFY(paintedPixel(view, left.x(), left.y()) != background);

    // A slice facing the view covers the place of the boundary's front face.
    typeInto(form.set_k, 9);
    QCOMPARE(grid.triangleVertexCount, 6 * 9 * 9);
    QVERIFY(paintedPixel(view, left.x(), left.y()) != background);
}

void TestIJK::zoneLimitsTheIndices()
{
    auto win = open({10, 4});
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    QCOMPARE(int(m->grids.size()), 2);
    const Ui::IJKControl &form = *win->ui.ijkControl->ui;
    QCOMPARE(form.label_z->text(), QStringLiteral("Zone [0:1]"));
    typeInto(form.set_i, 7);
    QCOMPARE(m->grids[0]->triangleVertexCount, 6 * 9 * 9);
    // The small grid has no plane i = 7.
    QCOMPARE(m->grids[1]->triangleVertexCount, 0);

    typeInto(form.set_z, 1);
    for (QLabel *label : {form.label_i, form.label_j, form.label_k})
        QCOMPARE(label->text().mid(1), QStringLiteral(" [0:3]"));
    QCOMPARE(form.label_i->text(), QStringLiteral("I [0:3]"));
    QCOMPARE(form.set_i->value(), 3);
    QCOMPARE(form.set_i->maximum(), 3);
    QCOMPARE(m->ijkI, 3);
    QCOMPARE(m->ijkZone, 1);
    QCOMPARE(m->grids[0]->triangleVertexCount, 0);
    QCOMPARE(m->grids[1]->triangleVertexCount, 6 * 3 * 3);

    typeInto(form.set_z, -1);
    QCOMPARE(form.label_i->text(), QStringLiteral("I [0:9]"));
    QCOMPARE(form.set_i->value(), 3);
    QCOMPARE(m->grids[0]->triangleVertexCount, 6 * 9 * 9);
    QCOMPARE(m->grids[1]->triangleVertexCount, 6 * 3 * 3);
}

// "Boundary" shows the outer faces again and keeps the index; the planes the model reports
// are those drawn, so function colours and picks follow the outer faces.
void TestIJK::boundaryKeepsTheIndex()
{
    auto win = open({10});
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    const GridClass &grid = *m->grids[0];
    const Ui::IJKControl &form = *win->ui.ijkControl->ui;
    win->ui.actionViewFacesFunction->trigger();
    typeInto(form.set_i, 5);
    QTest::mouseClick(form.radioButton_boundary, Qt::LeftButton, {},
                      QPoint(6, form.radioButton_boundary->height() / 2));
    QVERIFY(form.radioButton_boundary->isChecked());
    QCOMPARE(form.set_i->value(), 5);
    QCOMPARE(m->ijkI, -1);
    QCOMPARE(m->planeI, -1);
    QCOMPARE(grid.triangleVertexCount, 6 * 9 * 9 * 6);

    win->ui.actionViewPoint->trigger();
    QCOMPARE(m->planeI, -1);
    QCOMPARE(grid.texCoords.size(), size_t(grid.triangleVertexCount));

    // Choosing the surface again shows the slice of the kept index.
    QTest::mouseClick(form.radioButton_surface, Qt::LeftButton, {},
                      QPoint(6, form.radioButton_surface->height() / 2));
    QCOMPARE(m->planeI, 5);
    QVERIFY(allOnPlaneI(grid, 5));
}

void TestIJK::cutLinesFollowTheEdges()
{
    auto win = open({10});
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    const GridClass &grid = *m->grids[0];
    const Ui::IJKControl &form = *win->ui.ijkControl->ui;
    win->ui.actionViewContourEdges->trigger();
    QCOMPARE(m->edgesMode, 1);
    const int bound = grid.edgeLinePointCount;
    QCOMPARE(bound, 8 * 30 - 24);
    const int cut = 2 * (9 * 10 + 10 * 9);

    typeInto(form.set_i, 5);
    QTest::mouseClick(form.checkBox_edges, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(form.checkBox_edges->isChecked());
    QCOMPARE(m->edgesMode, 3);
    QCOMPARE(grid.edgeLinePointCount, bound + cut);
    // Every edit rebuilds the lines of the planes it shows, never adding to the old ones.
    typeInto(form.set_k, 3);
    QCOMPARE(grid.edgeLinePointCount, bound + 2 * cut);
    typeInto(form.set_k, -1);
    QCOMPARE(grid.edgeLinePointCount, bound + cut);

    // A new edge mode keeps the cut lines after its own lines.
    win->ui.actionViewSurfaceEdges->trigger();
    QCOMPARE(m->edgesMode, 3);
    QCOMPARE(grid.edgeLinePointCount, int(grid.countSurfEdgePoints()) + cut);

    QTest::mouseClick(form.checkBox_edges, Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(m->edgesMode, 2);
    QCOMPARE(grid.edgeLinePointCount, int(grid.countSurfEdgePoints()));
}

QTEST_MAIN(TestIJK)
#include "tst_ijk.moc"
