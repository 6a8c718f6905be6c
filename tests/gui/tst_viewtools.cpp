/*
 * Drives the view's mesh tools through the main window's actions and real mouse input on small
 * test meshes. The tools covered are rubber-band selection and deselection, material editing of
 * selected cells, the ruler's two-point picks, vertex splicing, border and material-border edges,
 * and filling missing materials. squareRow builds a row of unit squares with known vertex numbers
 * and materials. Screen positions come from model coordinates, so each band or click can be traced
 * to exact cells or vertices. Dialogs are answered ahead of time by a DialogAnswerer that records
 * their titles and texts.
 */
#include "guifixture.h"

#include "tests/support/blockfixtures.h"

#include <QAction>
#include <QStatusBar>

using namespace BlockFixtures;

namespace {

// `count` unit squares in a row along x at z = 0, with materials 1, 1, 2, 2, ...; vertex 2i is
// (i, 0, 0) and vertex 2i + 1 is (i, 1, 0).
std::unique_ptr<MeshClass> squareRow(int count, bool materials = true)
{
    // For count 4 the mesh has 10 vertices, 16 quad indices and 4 materials.
    auto mesh = std::make_unique<MeshClass>();
    mesh->CountOfVertices = 2 * (count + 1);
    mesh->vertices.allocate(size_t(3 * mesh->CountOfVertices));
    for (int i = 0; i <= count; ++i) {
        // Only x of the bottom vertex and x and y of the top vertex are written; vertex 2i starts
        // at index 6i and vertex 2i + 1 at 6i + 3.
        mesh->vertices[size_t(6 * i)] = i;
        mesh->vertices[size_t(6 * i + 3)] = i;
        mesh->vertices[size_t(6 * i + 4)] = 1;
    }
    // One slot per cell type is allocated, but only the quad slot is filled.
    mesh->cellVertices.allocate(CELL_TYPE_COUNT);
    mesh->cellVertices[CELL_QUAD].allocate(size_t(4 * count));
    // Without materials the mesh has no cellMaterials at all, which fillMissingMaterials relies on
    // to start with the material tools disabled.
    if (materials) {
        mesh->cellMaterials.allocate(CELL_TYPE_COUNT);
        mesh->cellMaterials[CELL_QUAD].allocate(size_t(count));
    }
    for (int i = 0; i < count; ++i) {
        // The corners go (i,0), (i+1,0), (i+1,1), (i,1), so square i is bounded by x = i and x = i
        // + 1.
        const int ids[4] = {2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1};
        std::copy(ids, ids + 4, mesh->cellVertices[CELL_QUAD].data() + 4 * i);
        // Integer division gives materials 1, 1, 2, 2 for squares 0 to 3.
        if (materials)
            mesh->cellMaterials[CELL_QUAD][size_t(i)] = 1 + i / 2;
    }
    mesh->cellCount[CELL_QUAD] = count;
    return mesh;
}

QList<int> selectedSquares(const MeshClass &mesh)
{
    QList<int> out;
    // An empty list stands for no selection at all, whether or not the selection arrays exist.
    if (!mesh.cellSelected || !mesh.cellSelected[CELL_QUAD])
        return out;
    for (int c = 0; c < mesh.cellCount[CELL_QUAD]; ++c)
        if (mesh.cellSelected[CELL_QUAD][size_t(c)])
            out << c;
    return out;
}

// A rubber band dragged with the button from one model point to another.
void band(GLWidget *view, const ModelClass *m, Qt::MouseButton button, double x1, double y1,
          double x2, double y2)
{
    // Both corners sit on the z = 0 plane of the squares.
    const QPoint from = screenPoint(m, x1, y1, 0), to = screenPoint(m, x2, y2, 0);
    QTest::mousePress(view, button, Qt::NoModifier, from);
    // One move at the midpoint is sent with the button held in the buttons state, so the view sees
    // a drag between press and release.
    QMouseEvent move(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, button, Qt::NoModifier, to);
}

ModelWindow open(MeshClass *mesh)
{
    // The raw mesh pointer goes into a one-mesh model shown in a new window.
    return showModelWindow(modelOf({mesh}));
}

QString boxText(const ModelClass *m)
{
    // Six significant digits, in the same semicolon format the status line uses for the bounding
    // box.
    auto n = [](float v) { return QString::number(v, 'g', 6); };
    return QStringLiteral("X in [%1;%2]; Y in [%3;%4]; Z in [%5;%6]")
        .arg(n(m->bboxMin[0]), n(m->bboxMax[0]), n(m->bboxMin[1]), n(m->bboxMax[1]),
             n(m->bboxMin[2]), n(m->bboxMax[2]));
}

} // namespace

class TestViewTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void rubberBandSelectsHeldCells();
    void rightButtonBandDeselects();
    void emptyBandEndsMassSelection();
    void clearSelection();
    void editSelectedMaterial();
    void editMaterialWithoutSelection();
    void rulerBetweenTwoPoints();
    void rulerAfterCellPick();
    void uncheckingRulerClearsPicks();
    void spliceProposesQuarterEdge();
    void spliceCancelled();
    void borderEdges();
    void materialBorderDialog();
    void fillMissingMaterials();
};

void TestViewTools::rubberBandSelectsHeldCells()
{
    ModelWindow s = open(squareRow(4).release());
    QVERIFY(s.win);
    QVERIFY(s.win->ui.actionMassSelect->isEnabled());
    // Mass selection has to be switched on first, or a drag is not treated as a band.
    s.win->ui.actionMassSelect->trigger();
    QVERIFY(s.view->massSelect);
    band(s.view, s.model, Qt::LeftButton, -0.2, 1.2, 2.2, -0.2);
    const MeshClass &mesh = *s.model->meshes[0];
    // Squares 0 and 1 have every vertex in the band; square 2 only two of its four.
    QCOMPARE(selectedSquares(mesh), QList<int>({0, 1}));
    QVERIFY(mesh.selectedFaceVertexCount > 0);
    QVERIFY(s.view->selectionFrustum);
    QCOMPARE(s.model->frustum, s.view->selectionFrustum);
    QVERIFY(s.view->massSelect);
    QVERIFY(s.win->ui.actionMassSelect->isChecked());
    QVERIFY(s.win->ui.actionEditSelectMaterial->isEnabled());
    QVERIFY(s.win->ui.actionMassSelectClean->isEnabled());

    // Without accumulating, the next band replaces the selection.
    band(s.view, s.model, Qt::LeftButton, 2.8, 1.2, 4.2, -0.2);
    // The band from x 2.8 to 4.2 holds square 3 whole; square 2's corners at x = 2 fall outside
    // it.
    QCOMPARE(selectedSquares(mesh), QList<int>({3}));
}

void TestViewTools::rightButtonBandDeselects()
{
    ModelWindow s = open(squareRow(4).release());
    QVERIFY(s.win);
    // Turning on accumulation makes later bands add to the selection rather than replace it.
    s.win->ui.actionMassSelectCheck->trigger();
    QVERIFY(s.model->meshes[0]->accumulateSelection);
    s.win->ui.actionMassSelect->trigger();
    band(s.view, s.model, Qt::LeftButton, -0.2, 1.2, 2.2, -0.2);
    band(s.view, s.model, Qt::LeftButton, 2.8, 1.2, 4.2, -0.2);
    QCOMPARE(selectedSquares(*s.model->meshes[0]), QList<int>({0, 1, 3}));
    // The right-button band from x -0.2 to 1.2 holds only square 0 whole, so only square 0 is
    // deselected.
    band(s.view, s.model, Qt::RightButton, -0.2, 1.2, 1.2, -0.2);
    QCOMPARE(selectedSquares(*s.model->meshes[0]), QList<int>({1, 3}));
}

void TestViewTools::emptyBandEndsMassSelection()
{
    ModelWindow s = open(squareRow(4).release());
    QVERIFY(s.win);
    s.win->ui.actionMassSelect->trigger();
    QVERIFY(s.win->ui.actionMassSelect->isChecked());
    // This band lies inside square 0 and holds no vertex. The empty result switches mass selection
    // off and leaves no selection arrays.
    band(s.view, s.model, Qt::LeftButton, 0.3, 0.7, 0.7, 0.3);
    QVERIFY(!s.view->massSelect);
    QVERIFY(!s.win->ui.actionMassSelect->isChecked());
    QVERIFY(!s.model->meshes[0]->cellSelected);
}

void TestViewTools::clearSelection()
{
    ModelWindow s = open(squareRow(4).release());
    QVERIFY(s.win);
    s.win->ui.actionMassSelect->trigger();
    band(s.view, s.model, Qt::LeftButton, -0.2, 1.2, 2.2, -0.2);
    QVERIFY(s.win->ui.actionMassSelectClean->isEnabled());
    s.win->ui.actionMassSelectClean->trigger();
    const MeshClass &mesh = *s.model->meshes[0];
    QVERIFY(!mesh.cellSelected);
    QCOMPARE(mesh.selectedFaceVertexCount, 0);
    QVERIFY(!mesh.selectedFaceVertices);
    QVERIFY(!s.win->ui.actionMassSelectClean->isEnabled());
    QVERIFY(!s.win->ui.actionEditSelectMaterial->isEnabled());
}

void TestViewTools::editSelectedMaterial()
{
    ModelWindow s = open(squareRow(4).release());
    QVERIFY(s.win);
    s.win->ui.actionMassSelect->trigger();
    // The band from x 0.8 to 3.2 holds squares 1 and 2; squares 0 and 3 each have corners at x = 0
    // or x = 4 outside it.
    band(s.view, s.model, Qt::LeftButton, 0.8, 1.2, 3.2, -0.2);
    QCOMPARE(selectedSquares(*s.model->meshes[0]), QList<int>({1, 2}));
    DialogAnswerer answers;
    answers.input(7);
    s.win->ui.actionEditSelectMaterial->trigger();
    QCOMPARE(answers.titles, QStringList{"Change Materil Number"});
    QCOMPARE(answers.texts, QStringList{"Input new material number:"});
    const HeapArray<int> &materials = s.model->meshes[0]->cellMaterials[CELL_QUAD];
    // Squares 1 and 2 go from materials 1 and 2 to 7, and the unselected squares keep 1 and 2.
    QCOMPARE(QList<int>({materials[0], materials[1], materials[2], materials[3]}),
             QList<int>({1, 7, 7, 2}));
    QVERIFY(s.model->materialsPresent.contains(7));
}

void TestViewTools::editMaterialWithoutSelection()
{
    ModelWindow s = open(squareRow(2).release());
    QVERIFY(s.win);
    DialogAnswerer answers;
    // The slot is called directly because the action is disabled without a selection; the short
    // wait lets any dialog that was queued appear before the check.
    s.view->massSelectEditMaterialClick();
    QTest::qWait(50);
    QVERIFY(answers.titles.isEmpty());
}

// Two Shift-picks with the ruler on: the first becomes the ruler's other end; the distance is
// drawn in the scene, and the status line keeps only the box.
void TestViewTools::rulerBetweenTwoPoints()
{
    ModelWindow s = open(squareRow(4).release());
    QVERIFY(s.win);
    s.win->ui.actionRuler->trigger();
    QVERIFY(s.win->ui.actionRuler->isChecked());
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(s.model, 0, 0, 0));
    // The click at (0,0,0) picks vertex 0, and (4,1,0) is vertex 2·4 + 1 = 9.
    QCOMPARE(s.model->pickElement, 0);
    QVERIFY(s.win->ui.statusbar->currentMessage().contains("; Point: (0;0;0)"));
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(s.model, 4, 1, 0));
    QCOMPARE(s.model->pickElement, 9);
    QCOMPARE(s.model->prevPickKind, 1);
    QCOMPARE(s.model->prevPickElement, 0);
    QCOMPARE(s.model->prevPickMode, 1);
    QCOMPARE(s.win->ui.statusbar->currentMessage(), boxText(s.model));
    // Unchecking the ruler drops the earlier pick.
    s.win->ui.actionRuler->trigger();
    QCOMPARE(s.model->prevPickKind, -1);
}

// A cell pick names a triangle, not a vertex: a point pick after it starts the ruler afresh.
void TestViewTools::rulerAfterCellPick()
{
    ModelWindow s = open(squareRow(8).release());
    QVERIFY(s.win);
    s.win->ui.actionRuler->trigger();
    // Control picks a cell instead of a vertex. The click is in the last of eight squares, so the
    // picked triangle index is at least 14.
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ControlModifier,
                      screenPoint(s.model, 7.5, 0.5, 0));
    QCOMPARE(s.model->pickMode, 2);
    const int triangle = s.model->pickElement;
    QVERIFY(triangle >= 14);
    // (1,1,0) is vertex 2·1 + 1 = 3; since the pick before it was a cell, no earlier end is kept.
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(s.model, 1, 1, 0));
    QCOMPARE(s.model->pickMode, 1);
    QCOMPARE(s.model->pickElement, 3);
    QCOMPARE(s.model->prevPickKind, -1);
    QCOMPARE(s.model->prevPickElement, -1);
    QVERIFY(s.win->ui.statusbar->currentMessage().contains(
        "; Point: (1;1;0); (Zone number=0; Vertex number=3)"));
}

void TestViewTools::uncheckingRulerClearsPicks()
{
    ModelWindow s = open(squareRow(2).release());
    QVERIFY(s.win);
    s.win->ui.actionRuler->trigger();
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(s.model, 0, 0, 0));
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(s.model, 2, 0, 0));
    // Checking it again keeps what is there; unchecking clears both ends.
    s.view->rulerClick();
    QCOMPARE(s.model->prevPickElement, 0);
    s.win->ui.actionRuler->trigger();
    QCOMPARE(s.model->pickKind, -1);
    QCOMPARE(s.model->pickElement, -1);
    QCOMPARE(s.model->prevPickKind, -1);
    QCOMPARE(s.model->prevPickElement, -1);
}

namespace {

// A square of side 2 as two triangles, each with its own three vertices.
MeshClass *doubledSquare()
{
    auto *mesh = new MeshClass;
    // Vertices 0 and 3 share (0,0,0), and vertices 2 and 4 share (2,2,0), so splicing should merge
    // them into four.
    setVertices(*mesh, {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 0, 0, 2, 2, 0, 0, 2, 0});
    setCells(*mesh, CELL_TRIANGLE, {0, 1, 2, 3, 4, 5});
    return mesh;
}

} // namespace

void TestViewTools::spliceProposesQuarterEdge()
{
    ModelWindow s = open(doubledSquare());
    QVERIFY(s.win);
    double proposed = -1;
    int decimals = -1;
    DialogAnswerer answers;
    // The answer reads the value and precision the dialog proposes before accepting it unchanged.
    answers.then([&](QWidget *w) {
        auto *d = qobject_cast<QInputDialog *>(w);
        QVERIFY(d);
        proposed = d->doubleValue();
        decimals = d->doubleDecimals();
        d->accept();
    });
    s.win->ui.statusbar->showMessage(QStringLiteral("before"));
    QSignalSpy messages(s.win->ui.statusbar, &QStatusBar::messageChanged);
    s.win->ui.actionSplice->trigger();
    QCOMPARE(answers.titles, QStringList{"Change Eps"});
    QCOMPARE(answers.texts, QStringList{"Input Eps:"});
    // The proposed eps of 0.5 is a quarter of the side length 2.
    QCOMPARE(proposed, 0.5);
    QCOMPARE(decimals, 20);
    QCOMPARE(s.model->meshes[0]->CountOfVertices, 4);
    // "Splicing model..." while it runs, then the message from before.
    QStringList shown;
    for (const QList<QVariant> &m : messages)
        shown << m.value(0).toString();
    const int splicing = shown.indexOf(QStringLiteral("Splicing model..."));
    QVERIFY2(splicing >= 0, qPrintable(shown.join('|')));
    // The message shown just before the splice comes back after it.
    const QString before = splicing > 0 ? shown.at(splicing - 1) : QStringLiteral("before");
    QCOMPARE(shown.value(splicing + 1), before);
    QVERIFY(s.model->meshes[0]->checkIndices() == false);
}

void TestViewTools::spliceCancelled()
{
    ModelWindow s = open(doubledSquare());
    QVERIFY(s.win);
    DialogAnswerer answers;
    // A cancelled eps dialog must leave all six vertices in place.
    answers.cancel();
    s.win->ui.actionSplice->trigger();
    QCOMPARE(answers.titles.size(), 1);
    QCOMPARE(s.model->meshes[0]->CountOfVertices, 6);
}

void TestViewTools::borderEdges()
{
    ModelWindow s = open(squareRow(4).release());
    QVERIFY(s.win);
    const MeshClass &mesh = *s.model->meshes[0];
    s.win->ui.actionFindBorderEdges->trigger();
    // The outline of a row of four squares: ten edges.
    QCOMPARE(mesh.borderEdgeCount, 20);
    // A second trigger toggles the edges off and releases the edge array.
    s.win->ui.actionFindBorderEdges->trigger();
    QVERIFY(!mesh.borderEdges);
}

void TestViewTools::materialBorderDialog()
{
    ModelWindow s = open(squareRow(4).release());
    QVERIFY(s.win);
    QVERIFY(s.win->ui.actionFindBorderMaterialEdges->isEnabled());
    DialogAnswerer answers;
    // The first dialog is cancelled and produces no edges; the second is answered with material 1,
    // which squares 0 and 1 carry.
    answers.cancel().input(1);
    s.win->ui.actionFindBorderMaterialEdges->trigger();
    QVERIFY(!s.model->meshes[0]->borderEdges);
    s.win->ui.actionFindBorderMaterialEdges->trigger();
    QCOMPARE(answers.titles, QStringList({"Select material", "Select material"}));
    QCOMPARE(answers.texts.first(), QStringLiteral("Input material number:"));
    QVERIFY(s.model->meshes[0]->borderEdgeCount > 0);
}

void TestViewTools::fillMissingMaterials()
{
    ModelWindow s = open(squareRow(2, false).release());
    QVERIFY(s.win);
    // Mass selection stays disabled while the mesh has no materials.
    QVERIFY(!s.win->ui.actionMassSelect->isEnabled());
    QVERIFY(s.win->ui.actionFMZCM->isEnabled());
    // Filling materials swaps the enabled states: mass selection becomes usable and the fill
    // action is disabled.
    s.win->ui.actionFMZCM->trigger();
    QVERIFY(s.model->meshes[0]->cellMaterials);
    QVERIFY(s.win->ui.actionMassSelect->isEnabled());
    QVERIFY(!s.win->ui.actionFMZCM->isEnabled());
}

QTEST_MAIN(TestViewTools)
#include "tst_viewtools.moc"
