/*
 * Checks how mouse drags, wheel turns and zoom commands on the view change a model's transform:
 * its matrix and its scale factor. Each test opens a fresh window with showWindow, adds a model
 * with addModel, then either sends synthetic input or calls a view method directly. Afterwards it
 * reads the model's TransformClass fields. Selection in the objects tree decides which models a
 * zoom reaches. The model's pick fields decide where moveCenter moves it.
 */
#include "guifixture.h"

#include "panels/objectscontrol.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cmath>

class TestCamera : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTest(); }
    void leftDragTurnsAboutY();
    void wheelSteps_data();
    void wheelSteps();
    void rightDragMoves();
    void onlySelectedModelsMove();
    void zeroRotationIsSilent();
    void moveCenterOnPickedVertex();
};

// The model is selected first, so the drag reaches it. A 360 pixel drag to the right turns it by
// -pi about Y: diagonal entries 0 and 10 become -1 and entry 5 stays 1. The moved flag records
// that the view changed.
void TestCamera::leftDragTurnsAboutY()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = addModel(view, "m");
    m->treeItem->setSelected(true);
    mouseDrag(view, QPoint(10, 50), QPoint(370, 50), Qt::LeftButton);
    const float *a = m->transform->matrix;
    QVERIFY(std::abs(a[0] + 1) < 1e-5f);  // cos(-pi)
    QVERIFY(std::abs(a[10] + 1) < 1e-5f);
    QVERIFY(std::abs(a[5] - 1) < 1e-5f);  // the Y axis stays
    QVERIFY(view->moved);
}

// One wheel event gives one step of 1.1 or 0.9, whatever its size. Ten notches in a single event
// still give 1.1, and a half notch of 60 leaves the scale at 1.0.
void TestCamera::wheelSteps_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<float>("scale");
    QTest::newRow("one notch") << 120 << 1.1f;
    QTest::newRow("ten notches") << 1200 << 1.1f;
    QTest::newRow("back") << -120 << 0.9f;
    QTest::newRow("half notch") << 60 << 1.0f;
}

void TestCamera::wheelSteps()
{
    QFETCH(int, delta);
    auto win = showWindow();
    QVERIFY(win);
    ModelClass *m = addModel(win->ui.glWidget, "m");
    wheelTurn(win->ui.glWidget, delta);
    QTEST(m->transform->scaleFactor, "scale");
}

// The view is resized so that its shorter side is 300. A 100 pixel drag then moves the model by
// 100 * 2 / 300 = 2/3 along X (matrix entry 12) and not at all along Y (entry 13).
void TestCamera::rightDragMoves()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = addModel(view, "m");
    view->resize(400, 300);
    mouseDrag(view, QPoint(100, 100), QPoint(200, 100), Qt::RightButton);
    QVERIFY(std::abs(m->transform->matrix[12] - 2.0f / 3) < 1e-5f);
    QCOMPARE(m->transform->matrix[13], 0.0f);
}

// With only b selected, zoomIn reaches b alone. Selecting the scene entry, the first in modelList,
// then lets zoomOut reach a as well.
void TestCamera::onlySelectedModelsMove()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *a = addModel(view, "a");
    ModelClass *b = addModel(view, "b");
    win->ui.objectsControl->ui->treeWidget_objects->clearSelection();
    b->treeItem->setSelected(true);
    view->zoomIn();
    QCOMPARE(b->transform->scaleFactor, 1.1f);
    QCOMPARE(a->transform->scaleFactor, 1.0f);
    // Selecting the scene selects everything.
    view->modelList.first()->treeItem->setSelected(true);
    view->zoomOut();
    QCOMPARE(a->transform->scaleFactor, 0.9f);
}

// A zero rotation emits no RotationChanged, while rotateXY emits it exactly once.
void TestCamera::zeroRotationIsSilent()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    addModel(view, "m");
    QSignalSpy turned(view, &GLWidget::RotationChanged);
    view->addXRotation(0);
    QCOMPARE(turned.count(), 0);
    view->rotateXY();
    QCOMPARE(turned.count(), 1);
}

// The pick fields name element 1 of block 0, whose coordinates are set to 1, 2, 3. With scale 2,
// moveCenter translates the model by minus the scaled point: -2, -4, -6. With pickMode 2 the
// model's center is used instead, so a center x of 5 gives -10.
void TestCamera::moveCenterOnPickedVertex()
{
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = addModel(view, "m");
    auto mesh = std::make_unique<MeshClass>();
    mesh->CountOfVertices = 2;
    // Six floats hold the two vertices of three coordinates each. Only the second vertex is
    // filled.
    QVERIFY(mesh->vertices.allocate(6));
    mesh->vertices[3] = 1;
    mesh->vertices[4] = 2;
    mesh->vertices[5] = 3;
    m->meshes.push_back(std::move(mesh));
    m->transform->scale(2);
    m->pickKind = 1;
    m->pickBlock = 0;
    m->pickElement = 1;
    m->pickMode = 1;
    view->moveCenter();
    QCOMPARE(m->transform->matrix[12], -2.0f);
    QCOMPARE(m->transform->matrix[13], -4.0f);
    QCOMPARE(m->transform->matrix[14], -6.0f);
    m->pickMode = 2;
    m->center[0] = 5;
    view->moveCenter();
    QCOMPARE(m->transform->matrix[12], -10.0f);
}

QTEST_MAIN(TestCamera)
#include "tst_camera.moc"
