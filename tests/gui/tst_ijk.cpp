#include "guifixture.h"

#include "panels/ijkcontrol.h"
#include "panels/objectscontrol.h"
#include "panels/pointcontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeWidget>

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

// A legacy VTK structured grid of I x J x K points at (i, j, k) with the point scalar s = k.
QByteArray vtkStructuredGrid(int I, int J, int K)
{
    QByteArray file = "# vtk DataFile Version 3.0\nvtk output\nASCII\nDATASET STRUCTURED_GRID\n";
    const QByteArray n = QByteArray::number(I * J * K);
    file += "DIMENSIONS " + QByteArray::number(I) + ' ' + QByteArray::number(J) + ' '
            + QByteArray::number(K) + "\nPOINTS " + n + " float\n";
    for (int k = 0; k < K; ++k)
        for (int j = 0; j < J; ++j)
            for (int i = 0; i < I; ++i)
                file += QByteArray::number(i) + ' ' + QByteArray::number(j) + ' '
                        + QByteArray::number(k) + '\n';
    file += "POINT_DATA " + n + "\nSCALARS s float\nLOOKUP_TABLE default\n";
    for (int v = 0; v < I * J * K; ++v)
        file += QByteArray::number(v / (I * J)) + '\n';
    return file;
}

// A Tecplot ordered grid of I x J x K points at (i, j, k) with the functions P = i + j + k
// and T = j.
QByteArray tecplotOrderedGrid(int I, int J, int K)
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"P\", \"T\"\nZONE I="
                      + QByteArray::number(I) + ", J=" + QByteArray::number(J)
                      + ", K=" + QByteArray::number(K) + ", DATAPACKING=POINT\n";
    for (int k = 0; k < K; ++k)
        for (int j = 0; j < J; ++j)
            for (int i = 0; i < I; ++i)
                file += QByteArray::number(i) + ' ' + QByteArray::number(j) + ' '
                        + QByteArray::number(k) + ' ' + QByteArray::number(i + j + k) + ' '
                        + QByteArray::number(j) + '\n';
    return file;
}

// A Tecplot file of a 4 x 4 x 4 grid at (i, j, k) and a triangle beside it, both with the
// function F = x + y.
QByteArray gridAndTriangle()
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"F\"\n"
                      "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
                      "6 0 0 6\n7 0 0 7\n6 1 0 7\n1 2 3\n"
                      "ZONE I=4, J=4, K=4, DATAPACKING=POINT\n";
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                file += QByteArray::number(i) + ' ' + QByteArray::number(j) + ' '
                        + QByteArray::number(k) + ' ' + QByteArray::number(i + j) + '\n';
    return file;
}

// A click or double click on a column of the model's row in the objects tree.
void clickTree(Vistrel *win, ModelClass *m, int column, bool twice)
{
    QTreeWidget *tree = win->ui.objectsControl->ui->treeWidget_objects;
    const QRect row = tree->visualItemRect(m->treeItem);
    const QHeaderView *header = tree->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    row.center().y());
    if (twice)
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// The number of distinct hues among the pixels of the frame that are not the background:
// the colour map paints a varying function in several, a material colour in one.
int huesDrawn(const QImage &frame)
{
    QSet<int> hues;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            if (c != background && c.hsvSaturation() > 60 && c.value() > 40)
                hues.insert(c.hsvHue() / 20);
        }
    return hues.size();
}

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
    void sliceThenFunctionsOnAnotherModel();
    void editsRedrawTheBoundary_data();
    void editsRedrawTheBoundary();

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

// A slice on one of two open grids, the other hidden and the sliced one made current again,
// then function colours: the colour-map coordinates are made for the triangles drawn.
void TestIJK::sliceThenFunctionsOnAnotherModel()
{
    auto win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->loadSettings(false), 0);
    const QString vtk = TestSupport::writeFile(dir.path(), "grid.vtk", vtkStructuredGrid(20, 30, 40));
    const QString dat = TestSupport::writeFile(dir.path(), "grid.dat", tecplotOrderedGrid(8, 6, 4));
    QCOMPARE(win->openFileByPath(vtk), 1);
    QCOMPARE(win->openFileByPath(dat), 1);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(view->modelList.count(), 3);
    ModelClass *first = view->modelList.at(1);
    ModelClass *second = view->modelList.at(2);
    QCOMPARE(view->modelList.current(), second);

    typeInto(win->ui.ijkControl->ui->set_i, 3);
    QCOMPARE(second->planeI, 3);
    QVERIFY(allOnPlaneI(*second->grids[0], 3));
    clickTree(win.get(), first, 1, false);
    QVERIFY(!first->visible);
    clickTree(win.get(), second, 0, true);
    QCOMPARE(view->modelList.current(), second);
    const QPoint centre = view->rect().center();
    mouseDrag(view, centre, centre + QPoint(40, 25), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, centre + QPoint(40, 25), Qt::LeftButton,
              Qt::NoButton);
    // Shortcuts go to the active window, made Qt's active one (no window manager here).
    win->activateWindow();
    QApplication::setActiveWindow(win.get());
    QVERIFY(win->isActiveWindow());
    QTest::keyClick(win.get(), Qt::Key_U, Qt::AltModifier);

    QCOMPARE(second->facesMode, 5);
    const GridClass &grid = *second->grids[0];
    QVERIFY(allOnPlaneI(grid, 3));
    QCOMPARE(grid.texCoords.size(), size_t(grid.triangleVertexCount));
    // The panel made again for the current model shows the slice the view draws.
    const Ui::IJKControl &form = *win->ui.ijkControl->ui;
    QVERIFY(form.radioButton_surface->isChecked());
    QCOMPARE(form.set_i->value(), 3);
    QVERIFY(huesDrawn(paintedFrame(view)) >= 3);
}

void TestIJK::editsRedrawTheBoundary_data()
{
    QTest::addColumn<bool>("splice");
    QTest::newRow("Edit Point") << false;
    QTest::newRow("Splice") << true;
}

// Editing a point or splicing draws the grid's outer faces again in place of its slice: the
// planes, the colour-map coordinates, the picks and the panel made again all follow them.
void TestIJK::editsRedrawTheBoundary()
{
    QFETCH(bool, splice);
    auto win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->loadSettings(false), 0);
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "both.dat", gridAndTriangle())), 1);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    QCOMPARE(int(m->meshes.size()), 1);
    QCOMPARE(int(m->grids.size()), 1);
    const GridClass &grid = *m->grids[0];
    win->ui.actionViewFacesFunction->trigger();
    typeInto(win->ui.ijkControl->ui->set_k, 3);
    QCOMPARE(m->planeK, 3);
    QCOMPARE(grid.triangleVertexCount, 6 * 3 * 3);

    if (splice) {
        DialogAnswerer answers;
        answers.then([](QWidget *w) {
            auto *d = qobject_cast<QInputDialog *>(w);
            QVERIFY(d);
            d->accept();
        });
        win->ui.actionSplice->trigger();
        QCOMPARE(answers.titles, QStringList{"Change Eps"});
    } else {
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(view, m, 0, 0, 3));
        QCOMPARE(m->pickKind, 2);
        QCOMPARE(m->pickElement, grid.vertexIndex(0, 0, 3));
        QVERIFY(win->ui.actionEditPoint->isEnabled());
        win->ui.actionEditPoint->trigger();
        QLineEdit *z = win->ui.pointControl->ui->lnEd_Z;
        z->selectAll();
        QTest::keyClicks(z, QStringLiteral("3.25"));
        QTest::keyClick(z, Qt::Key_Return);
        QCOMPARE(grid.vertices[3 * size_t(grid.vertexIndex(0, 0, 3)) + 2], 3.25);
    }

    // The outer faces, with the planes that describe them and a coordinate per vertex.
    QCOMPARE(grid.triangleVertexCount, 6 * 9 * 6);
    QVERIFY(!grid.trianglePlanes().slices);
    QCOMPARE(m->planeI, -1);
    QCOMPARE(m->planeJ, -1);
    QCOMPARE(m->planeK, -1);
    QCOMPARE(grid.texCoords.size(), size_t(grid.triangleVertexCount));
    QVERIFY(huesDrawn(paintedFrame(view)) >= 3);

    // The top face is the second of the outer faces; a click on it reads its cell.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, screenPoint(view, m, 2.5, 1.5, 3));
    QCOMPARE(m->pickKind, 2);
    QCOMPARE(m->pickMode, 2);
    QCOMPARE(m->pickedElementInfo(), QStringLiteral("; IJK=(2;1;2)"));

    // The panel made again shows the boundary the view draws, and keeps the index.
    IJKControl *before = win->ui.ijkControl;
    view->updateInterface();
    QVERIFY(win->ui.ijkControl != before);
    const Ui::IJKControl &form = *win->ui.ijkControl->ui;
    QVERIFY(form.radioButton_boundary->isChecked());
    QVERIFY(!form.radioButton_surface->isChecked());
    QCOMPARE(form.set_k->value(), 3);
    // Function colours chosen again keep the outer faces coloured.
    win->ui.actionViewFacesNormal->trigger();
    win->ui.actionViewFacesFunction->trigger();
    QCOMPARE(m->planeK, -1);
    QCOMPARE(grid.texCoords.size(), size_t(grid.triangleVertexCount));
}

QTEST_MAIN(TestIJK)
#include "tst_ijk.moc"
