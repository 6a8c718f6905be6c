/*
 * Drives the point panel through the main window on a one-triangle model. Each test shift-clicks a
 * model point at its projected screen position and opens the panel with Edit Point. It then checks
 * the panel's fields, or types into them and reads the mesh's vertex array back to see what moved.
 * The helpers run in order: open, then editPoint, then typing or Save. Control-click cell picks
 * check that the panel then edits nothing and closes.
 */
#include "guifixture.h"

#include "panels/panelform.h"
#include "panels/pointcontrol.h"
#include "tests/render/glfeedback.h"
#include "tests/support/blockfixtures.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

using namespace BlockFixtures;

namespace {

// The mesh pointer is kept only to read vertex coordinates back after the panel or the view
// changed them.
struct Session : ModelWindow {
    MeshClass *mesh = nullptr;
};

// A triangle with its corners at `a`, a + (10, 0, 0) and a + (0, 10, 0).
Session open(double ax, double ay, double az)
{
    auto *mesh = new MeshClass;
    // Flat x, y, z triples: vertex 0 at a, vertex 1 ten units along x, vertex 2 ten units along y.
    setVertices(*mesh, {ax, ay, az, ax + 10, ay, az, ax, ay + 10, az});
    setCells(*mesh, CELL_TRIANGLE, {0, 1, 2});
    Session s;
    // showModelWindow yields a plain ModelWindow, so only the base part of the Session is assigned
    // and the mesh pointer is set afterwards.
    static_cast<ModelWindow &>(s) = showModelWindow(modelOf({mesh}));
    s.mesh = mesh;
    return s;
}

QList<double> vertex(const MeshClass *mesh, int v)
{
    // Vertex v occupies indices 3v to 3v + 2; for v = 1 that is indices 3, 4 and 5, which open()
    // filled with ax + 10, ay and az.
    return {mesh->vertices[size_t(3 * v)], mesh->vertices[size_t(3 * v + 1)],
            mesh->vertices[size_t(3 * v + 2)]};
}

// Shift-picks a model point and opens the point panel through "Edit Point".
PointControl *editPoint(Session &s, double x, double y, double z)
{
    // A disabled Edit Point means the click picked no point; returning null lets the caller's
    // QVERIFY fail instead of reaching into a missing panel.
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ShiftModifier, screenPoint(s.model, x, y, z));
    if (!s.win->ui.actionEditPoint->isEnabled())
        return nullptr;
    s.win->ui.actionEditPoint->trigger();
    return s.win->ui.pointControl;
}

void typeAndReturn(QLineEdit *field, const QString &text)
{
    // Select-all plus Backspace empties the field, so an empty text reaches Return as an empty
    // field rather than as the old value.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestPointControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void form();
    void showsPickedVertex_data();
    void showsPickedVertex();
    void returnMovesVertex();
    void unchangedSaveKeepsVertex();
    void notANumberKeepsCoordinate_data();
    void notANumberKeepsCoordinate();
    void saveAfterCellPickChangesNothing();
    void withoutPointPickPanelCloses();
};

void TestPointControl::form()
{
    Session s = open(0, 0, 0);
    QVERIFY(s.win);
    PointControl *panel = editPoint(s, 0, 0, 0);
    QVERIFY(panel);
    QCOMPARE(panel->objectName(), QStringLiteral("PointControl"));
    QCOMPARE(panel->windowTitle(), QStringLiteral("Point control"));
    QCOMPARE(panel->size(), PanelForm::scaled(QSize(160, 110)));
    QCOMPARE(s.win->dockWidgetArea(panel), Qt::RightDockWidgetArea);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->ui->label->text(), QStringLiteral("X:"));
    QCOMPARE(panel->ui->label_2->text(), QStringLiteral("Y:"));
    QCOMPARE(panel->ui->label_3->text(), QStringLiteral("Z:"));
    QCOMPARE(panel->ui->pushButton->text(), QStringLiteral("Save"));
    QVERIFY(panel->ui->label->font().bold());
    QVERIFY(s.win->ui.menuPanels->actions().contains(panel->toggleViewAction()));
    // A second "Edit Point" refills the same panel.
    s.win->ui.actionEditPoint->trigger();
    QCOMPARE(s.win->ui.pointControl, panel);
}

void TestPointControl::showsPickedVertex_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("small values") << 0.1 << 2.0 << -3.5 << QStringList{"0.1", "2", "-3.5"};
    // 1234567 has seven significant digits and the expected field text keeps six, hence the
    // rounded 1.23457e+06.
    QTest::newRow("seven digits") << 1234567.0 << 0.0 << 0.0 << QStringList{"1.23457e+06", "0", "0"};
}

void TestPointControl::showsPickedVertex()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QStringList, fields);
    Session s = open(x, y, z);
    QVERIFY(s.win);
    PointControl *panel = editPoint(s, x, y, z);
    QVERIFY(panel);
    QCOMPARE(QStringList({panel->ui->lnEd_X->text(), panel->ui->lnEd_Y->text(),
                          panel->ui->lnEd_Z->text()}),
             fields);
}

void TestPointControl::returnMovesVertex()
{
    Session s = open(0, 0, 0);
    QVERIFY(s.win);
    // The pick at (10, 0, 0) lands on vertex 1, which the pickElement check confirms before any
    // edit.
    PointControl *panel = editPoint(s, 10, 0, 0);
    QVERIFY(panel);
    QCOMPARE(s.model->pickElement, 1);
    typeAndReturn(panel->ui->lnEd_X, QStringLiteral("20.5"));
    QCOMPARE(vertex(s.mesh, 1), QList<double>({20.5, 0, 0}));
    // The view was rebuilt: the box and the drawn triangle follow the vertex.
    QCOMPARE(s.model->bboxMax[0], 20.5f);
    s.view->makeCurrent();
    // Corners are read back from display list listBase + 2 and matched within 0.05 rather than
    // exactly.
    const auto corners = drawnPolygonCorners([&] { glCallList(GLuint(s.mesh->listBase + 2)); });
    QCOMPARE(int(corners.size()), 3);
    QVERIFY(std::any_of(corners.begin(), corners.end(),
                        [](const std::array<float, 3> &c) { return qAbs(c[0] - 20.5f) < 0.05f; }));
    s.view->updateGL();
    // Vertices 0 and 2 keep x = 0 and vertex 1 now has 20.5, which gives the range [0;20.5] shown
    // after the redraw.
    QVERIFY(s.win->ui.statusbar->currentMessage().startsWith(QStringLiteral("X in [0;20.5]")));

    typeAndReturn(panel->ui->lnEd_Z, QStringLiteral("-1e-3"));
    QCOMPARE(vertex(s.mesh, 1), QList<double>({20.5, 0, -0.001}));
    // setText sends no Return, so Y is applied only by the Save click below, which takes all three
    // fields at once.
    s.win->ui.pointControl->ui->lnEd_Y->setText(QStringLiteral("4"));
    QTest::mouseClick(panel->ui->pushButton, Qt::LeftButton);
    QCOMPARE(vertex(s.mesh, 1), QList<double>({20.5, 4, -0.001}));
}

// Saving fields the user did not touch leaves the vertex exactly where it was.
void TestPointControl::unchangedSaveKeepsVertex()
{
    Session s = open(1234567, 0.1, 0);
    QVERIFY(s.win);
    PointControl *panel = editPoint(s, 1234567, 0.1, 0);
    QVERIFY(panel);
    // The field shows a rounded 1.23457e+06; neither Save nor Return on an untouched field writes
    // that rounded text back into the vertex.
    QCOMPARE(panel->ui->lnEd_X->text(), QStringLiteral("1.23457e+06"));
    QTest::mouseClick(panel->ui->pushButton, Qt::LeftButton);
    QCOMPARE(vertex(s.mesh, 0), QList<double>({1234567, 0.1, 0}));
    QTest::keyClick(panel->ui->lnEd_Y, Qt::Key_Return);
    QCOMPARE(vertex(s.mesh, 0), QList<double>({1234567, 0.1, 0}));
}

void TestPointControl::notANumberKeepsCoordinate_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("emptied") << QString();
    QTest::newRow("letters") << QStringLiteral("abc");
}

void TestPointControl::notANumberKeepsCoordinate()
{
    QFETCH(QString, text);
    Session s = open(0, 0, 0);
    QVERIFY(s.win);
    // Vertex 2 is picked at (0, 10, 0); X is set to 3 without Return, and the Return in Y still
    // applies X while keeping Y at 10.
    PointControl *panel = editPoint(s, 0, 10, 0);
    QVERIFY(panel);
    panel->ui->lnEd_X->setText(QStringLiteral("3"));
    // The spy is attached before typing, and QTRY_VERIFY polls it, because the warning may reach
    // the status bar only after later events.
    QSignalSpy messages(s.win->ui.statusbar, &QStatusBar::messageChanged);
    typeAndReturn(panel->ui->lnEd_Y, text);
    QCOMPARE(vertex(s.mesh, 2), QList<double>({3, 10, 0}));
    const QVariant warning(QStringLiteral("Not a number in Y: the coordinate is left unchanged"));
    QTRY_VERIFY(std::any_of(messages.begin(), messages.end(),
                            [&](const QList<QVariant> &m) { return m.value(0) == warning; }));
    QCOMPARE(panel->ui->lnEd_Y->text(), QStringLiteral("10"));
}

// After a cell pick the pick names a triangle: neither the panel nor the view moves a vertex.
void TestPointControl::saveAfterCellPickChangesNothing()
{
    Session s = open(0, 0, 0);
    QVERIFY(s.win);
    PointControl *panel = editPoint(s, 0, 0, 0);
    QVERIFY(panel);
    // The panel narrowed the view: draw once more before aiming.
    s.view->updateGL();
    // Control-click at (2, 2, 0), inside the triangle, turns the pick into a pick of cell 0.
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ControlModifier, screenPoint(s.model, 2, 2, 0));
    QCOMPARE(s.model->pickMode, 2);
    QCOMPARE(s.model->pickElement, 0);
    panel->ui->lnEd_X->setText(QStringLiteral("5"));
    QTest::mouseClick(panel->ui->pushButton, Qt::LeftButton);
    // Calling changePointAttr directly covers the view's own edit path, which must also leave the
    // vertices alone after a cell pick.
    s.view->changePointAttr(7, 7, 7);
    QCOMPARE(vertex(s.mesh, 0), QList<double>({0, 0, 0}));
    QCOMPARE(vertex(s.mesh, 1), QList<double>({10, 0, 0}));
    QCOMPARE(vertex(s.mesh, 2), QList<double>({0, 10, 0}));
}

void TestPointControl::withoutPointPickPanelCloses()
{
    Session s = open(0, 0, 0);
    QVERIFY(s.win);
    QVERIFY(editPoint(s, 0, 0, 0));
    s.view->updateGL();
    QTest::mouseClick(s.view, Qt::LeftButton, Qt::ControlModifier, screenPoint(s.model, 2, 2, 0));
    // With a cell pick in place pointEditClick leaves no panel, and a second call with no panel
    // open keeps it that way.
    s.view->pointEditClick();
    QVERIFY(!s.win->ui.pointControl);
    s.view->pointEditClick();
    QVERIFY(!s.win->ui.pointControl);
}

QTEST_MAIN(TestPointControl)
#include "tst_pointcontrol.moc"
