/*
 * Opens small meshes and grids written into a temporary folder, then compares the view's model
 * information text with expected lines, in full and in order. Most inputs are OFF meshes or ASCII
 * VTK files whose counts are easy to check by hand, and structuredPoints builds a grid header of
 * any size. getModelInfo fills the title and returns the text. The Model Info action must show
 * that same pair in a box. HOME points at the same folder, so settings written by the windows stay
 * there too.
 */
#include "guifixture.h"

#include "model/meshclass.h"
#include "model/modelclass.h"

#include <QAction>
#include <QTemporaryDir>

namespace {

QByteArray structuredPoints(int i, int j, int k)
{
    // Only the header is written, with no point data, so a grid of i by j by k has i*j*k points
    // and no cells.
    return "# vtk DataFile Version 3.0\ngrid\nASCII\nDATASET STRUCTURED_POINTS\nDIMENSIONS "
           + QByteArray::number(i) + " " + QByteArray::number(j) + " " + QByteArray::number(k)
           + "\nORIGIN 0 0 0\nSPACING 1 1 1\n";
}

// All edges are of length sqrt 2, so every face has area sqrt3/2 ≈ 0.866025. The Euler
// characteristic is 6 - 12 + 8 = 2, and no edge is a border.
const QByteArray octahedron = "OFF\n6 8 0\n1 0 0\n-1 0 0\n0 1 0\n0 -1 0\n0 0 1\n0 0 -1\n"
                              "3 0 2 4\n3 2 1 4\n3 1 3 4\n3 3 0 4\n"
                              "3 2 0 5\n3 1 2 5\n3 3 1 5\n3 0 3 5\n";
// Two right triangles of area 2 each. The Euler characteristic is 4 - 5 + 2 = 1, and the square's
// four sides are border edges.
const QByteArray openSquare = "OFF\n4 2 0\n0 0 0\n2 0 0\n2 2 0\n0 2 0\n3 0 1 2\n3 0 2 3\n";
// Vertex (5,5,5) belongs to no face, so it is counted as lost and inner, and the Euler
// characteristic rises to 5 - 5 + 2 = 2.
const QByteArray squareAndFreeVertex =
    "OFF\n5 2 0\n0 0 0\n2 0 0\n2 2 0\n0 2 0\n5 5 5\n3 0 1 2\n3 0 2 3\n";
// Two tetrahedra of volumes 1/6 and 8/6 sharing no vertex, beside one triangle.
const QByteArray tetrahedra = "# vtk DataFile Version 3.0\ntets\nASCII\nDATASET UNSTRUCTURED_GRID\n"
                              "POINTS 8 float\n0 0 0 1 0 0 0 1 0 0 0 1\n5 0 0 7 0 0 5 2 0 5 0 2\n"
                              "CELLS 3 14\n4 0 1 2 3\n4 4 5 6 7\n3 0 1 2\nCELL_TYPES 3\n10\n10\n5\n";

} // namespace

// The "Model Info" text of models opened from files, compared whole.
class TestStatistics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeText_data();
    void wholeText();
    void sceneHasNoModel();
    void countingDropsBorderEdges();
    void modelInfoCommandShowsTheText();

private:
    // The folder holds the mesh files and also serves as HOME.
    QTemporaryDir dir;
};

void TestStatistics::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestStatistics::wholeText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("octahedron")
        << "octahedron.off" << octahedron
        << QStringList{"File info:", "Count of zones = 1", "Count of points = 6",
                       "Count of 3 -gons = 8", "", "Model info:", "Min area of N-gon = 0.866025",
                       "Max area of N-gon = 0.866025", "Euler characteristic = 2",
                       "Count of lost vertices = 0", "Count of outer vertices = 6",
                       "Count of inner vertices = 0", "Count of boundary edges = 0",
                       "Count of boundary vertices = 0"};
    QTest::newRow("open square")
        << "square.off" << openSquare
        << QStringList{"File info:", "Count of zones = 1", "Count of points = 4",
                       "Count of 3 -gons = 2", "", "Model info:", "Min area of N-gon = 2",
                       "Max area of N-gon = 2", "Euler characteristic = 1",
                       "Count of lost vertices = 0", "Count of outer vertices = 4",
                       "Count of inner vertices = 0", "Count of boundary edges = 4",
                       "Count of boundary vertices = 4"};
    QTest::newRow("free vertex")
        << "free.off" << squareAndFreeVertex
        << QStringList{"File info:", "Count of zones = 1", "Count of points = 5",
                       "Count of 3 -gons = 2", "", "Model info:", "Min area of N-gon = 2",
                       "Max area of N-gon = 2", "Euler characteristic = 2",
                       "Count of lost vertices = 1", "Count of outer vertices = 4",
                       "Count of inner vertices = 1", "Count of boundary edges = 4",
                       "Count of boundary vertices = 4"};
    // Grids have no cells, so no area or Euler lines appear. In a 3x3x3 grid, only the centre
    // point is not on a face.
    QTest::newRow("grid 3x3x3")
        << "cube.vtk" << structuredPoints(3, 3, 3)
        << QStringList{"File info:", "Count of zones = 1", "Count of points = 27", "",
                       "Model info:", "Count of outer vertices = 26",
                       "Count of inner vertices = 1", "Count of boundary edges = 0",
                       "Count of boundary vertices = 0"};
    // A flat grid has no vertex inside: all twelve lie on its faces.
    QTest::newRow("grid 4x3x1")
        << "flat.vtk" << structuredPoints(4, 3, 1)
        << QStringList{"File info:", "Count of zones = 1", "Count of points = 12", "",
                       "Model info:", "Count of outer vertices = 12",
                       "Count of inner vertices = 0", "Count of boundary edges = 0",
                       "Count of boundary vertices = 0"};
    QTest::newRow("tetrahedra")
        << "tets.vtk" << tetrahedra
        << QStringList{"File info:", "Count of zones = 1", "Count of points = 8",
                       "Count of 3 -gons = 1", "Count of tetrahedrons = 2", "", "Model info:",
                       "Min area of N-gon = 0.5", "Max area of N-gon = 0.5",
                       "Min volume of tetrahedron = 0.166667",
                       "Max volume of tetrahedron = 1.33333", "Count of lost vertices = 0",
                       "Count of outer vertices = 8", "Count of inner vertices = 0",
                       "Count of boundary edges = 3", "Count of boundary vertices = 3"};
}

void TestStatistics::wholeText()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, lines);
    auto win = showWindow();
    QVERIFY(win);
    const QString path = TestSupport::writeFile(dir.path(), name, contents);
    // A return of 1 means the file opened and became the current model.
    QCOMPARE(win->openFileByPath(path), 1);
    GLWidget *view = win->ui.glWidget;
    QString title;
    const QString text = view->getModelInfo(title);
    QCOMPARE(title, "Model: " + view->modelList.current()->displayName());
    // Splitting on newlines makes the blank line between the two sections an empty entry in the
    // list.
    QCOMPARE(text.split('\n'), lines);
}

void TestStatistics::sceneHasNoModel()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QString title;
    QCOMPARE(view->getModelInfo(title), QStringLiteral("There is no selected model."));
    QCOMPARE(title, QStringLiteral("Model: Scene"));

    // A model open but the scene current: still nothing to describe.
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "o.off", octahedron)), 1);
    // Index 0 is the scene entry, which has no model to describe.
    view->modelList.setCurrent(0);
    QCOMPARE(view->getModelInfo(title), QStringLiteral("There is no selected model."));
    QCOMPARE(title, QStringLiteral("Model: Scene"));
}

// Counting the boundary leaves no border edges behind, even where they were shown.
void TestStatistics::countingDropsBorderEdges()
{
    auto win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "s.off", openSquare)), 1);
    ModelClass *m = win->ui.glWidget->modelList.current();
    // Border edges are switched on first, so the count below has to clear them.
    m->switchBorderEdges();
    QVERIFY(bool(m->meshes.front()->borderEdges));
    QString title;
    QVERIFY(win->ui.glWidget->getModelInfo(title).contains("Count of boundary edges = 4"));
    QVERIFY(!m->meshes.front()->borderEdges);
}

// Options > Model Info shows the same title and text in an information box.
void TestStatistics::modelInfoCommandShowsTheText()
{
    auto win = showWindow();
    QVERIFY(win);
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "q.off", openSquare)), 1);
    QString title;
    const QString text = win->ui.glWidget->getModelInfo(title);
    // DialogAnswerer records the title and text of each box that opens while it exists.
    DialogAnswerer boxes;
    win->ui.actionModelInfo->trigger();
    QCOMPARE(boxes.titles, QStringList{title});
    QCOMPARE(boxes.texts, QStringList{text});
}

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
