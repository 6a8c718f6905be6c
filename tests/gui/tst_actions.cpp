#include "guifixture.h"

#include "panels/colorsizecontrol.h"
#include "panels/intersectcontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// A mesh with materials and a vertex function.
const QByteArray meshWithFunction =
    "OFF\n4 2 0\n0 0 0 0.0\n1 0 0 0.5\n1 1 0 1.0\n0 1 0 0.25\n3 0 1 2 1\n3 0 2 3 2\n";

// Actions that open a dialog of their own (a file, colour or print dialog) or end the program.
bool opensDialog(const QString &name)
{
    static const char *const names[] = {"actionOpen", "actionClose", "actionPrint",
                                        "actionPreferences", "actionChangeBackgroundColor",
                                        "actionSaveAs"};
    for (const char *n : names) {
        if (name.startsWith(QLatin1String(n)))
            return true;
    }
    return false;
}

// The commands that add a model made from the current one.
bool makesModel(const QString &name)
{
    static const QStringList names = {"actionCloneFullModel", "actionCloneSelectionIntoModel",
                                      "actionCloneVisibleIntoModel", "actionGridToMesh",
                                      "action6CellFuncsTo2VertFuncs", "actionCreateSurface",
                                      "actionTopologyMergeVertices"};
    return names.contains(name);
}

// The actions that add a model besides those: the face modes that build a child of a grid
// (the cut of the intersection mode, the isosurfaces) and Refresh, which opens the current
// model's file again (an isosurface model's file is its grid's).
bool buildsChild(const QString &name)
{
    return name == QLatin1String("actionViewCubeIntersect")
           || name == QLatin1String("actionViewIsoIntersect") || name == QLatin1String("actionRefresh");
}

// The actions a turn leaves out: those that open a dialog or end the program, the close
// action (triggered last), and those the user cannot reach now.
bool skipped(const QAction *action)
{
    const QString id = action->objectName();
    return id.isEmpty() || opensDialog(id) || id == QLatin1String("actionRemove")
           || !action->isEnabled() || !action->isVisible();
}

} // namespace

// Every action a user can reach, triggered in turn on each kind of model, leaves the window
// able to draw.
class TestActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyEnabledActionRuns_data();
    void everyEnabledActionRuns();
    void actionsRunWithBothPanels_data();
    void actionsRunWithBothPanels();

private:
    // A window with the model file of the current data row open (none for the scene alone).
    std::unique_ptr<Vistrel> windowWithRowModel();
    QTemporaryDir dir;
};

void TestActions::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    qputenv("HOME", dir.path().toLocal8Bit());
}

// The model files of the rows, after the scene alone when asked for.
static void addModelRows(bool sceneAlone)
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    if (sceneAlone)
        QTest::newRow("only the scene") << QString() << QByteArray();
    QTest::newRow("mesh with function") << "mesh.off" << meshWithFunction;
    QTest::newRow("grid with function") << "grid.vtk" << gridWithFunctionFile();
    QTest::newRow("two zones") << "zones.dat" << twoZonesFile();
}

std::unique_ptr<Vistrel> TestActions::windowWithRowModel()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    return showWindowWithFile(dir.path(), name, contents);
}

void TestActions::everyEnabledActionRuns_data()
{
    addModelRows(true);
}

void TestActions::everyEnabledActionRuns()
{
    QFETCH(QString, name);
    auto win = windowWithRowModel();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    BoxCatcher boxes;
    QStringList triggered;
    int added = 0;
    // Twice round, so that every switch is turned on and off again.
    for (int round = 0; round < 2; ++round) {
        // A panel's actions go with the panel when a new model closes it.
        QList<QPointer<QAction>> actions;
        for (QAction *action : win->findChildren<QAction *>())
            actions << action;
        for (const QPointer<QAction> &action : qAsConst(actions)) {
            if (!action || skipped(action))
                continue;
            const QString id = action->objectName();
            const int before = view->modelList.count();
            action->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            paintedPixel(view, view->width() / 2, view->height() / 2);
            triggered << id;
            // Only the commands that make a model add one, and one at most.
            const int grown = view->modelList.count() - before;
            QVERIFY2(grown == 0 || (grown == 1 && (makesModel(id) || buildsChild(id))),
                     qPrintable(id));
            added += grown;
        }
    }
    QVERIFY(!triggered.isEmpty());
    // The scene alone is nothing to make a model from.
    if (name.isEmpty())
        QCOMPARE(added, 0);
    QCOMPARE(view->modelList.count(), (name.isEmpty() ? 1 : 2) + added);
    // Closing the model last returns to the scene alone.
    if (!name.isEmpty() && win->ui.actionRemove->isEnabled()) {
        win->ui.actionRemove->trigger();
        paintedPixel(view, view->width() / 2, view->height() / 2);
    }
}

void TestActions::actionsRunWithBothPanels_data()
{
    addModelRows(false);
}

// With the colour-size and intersection panels open, the clipping rectangle shown every
// other turn and both panels closed and made again after each action, every action leaves
// the window able to draw; every third turn also drags in the view and works the panels'
// own controls.
void TestActions::actionsRunWithBothPanels()
{
    auto win = windowWithRowModel();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    BoxCatcher boxes;
    auto reopen = [&] {
        win->closeColorSizeControl();
        win->closeIntersectControl();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        win->createColorSizeControl();
        win->createIntersectControl();
    };
    // The panels' own actions die with the panels.
    QList<QPointer<QAction>> actions;
    for (QAction *action : win->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        actions << action;
    int turn = 0;
    for (int round = 0; round < 2; ++round) {
        for (QAction *action : qAsConst(actions)) {
            if (!action || skipped(action))
                continue;
            if (!win->ui.colorSizeControl || !win->ui.intersectControl)
                reopen();
            win->ui.intersectControl->ui->checkBox_clipping_r->setChecked(turn % 2 == 1);
            action->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            reopen();
            if (turn++ % 3 != 0)
                continue;
            mouseDrag(view, QPoint(60, 60), QPoint(80, 70), Qt::LeftButton);
            mouseDrag(view, QPoint(60, 60), QPoint(60, 80), Qt::MiddleButton);
            ColorSizeControl *colorSize = win->ui.colorSizeControl;
            colorSize->ui.checkBox_repeat->click();
            colorSize->ui.spinBox_func_size->setValue(2 + turn % 30);
            colorSize->ui.checkBox_exact->click();
            colorSize->ui.lineEdit_exact->setText(QString::number(turn % 5));
            emit colorSize->ui.lineEdit_exact->returnPressed();
            colorSize->ui.checkBox_color->click();
            if (turn % 7 == 1 && view->modelList.count() < 5) {
                IntersectControl *intersect = win->ui.intersectControl;
                intersect->ui->checkBox_smooth->setChecked(turn % 2 == 0);
                intersect->ui->reloadSelectButton->click();
                intersect->ui->pushButton_OK->click();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            paintedPixel(view, view->width() / 2, view->height() / 2);
        }
    }
    QVERIFY(turn > 0);
    QCOMPARE(win->findChildren<ColorSizeControl *>().size(), 1);
    QCOMPARE(win->findChildren<IntersectControl *>().size(), 1);
}

QTEST_MAIN(TestActions)
#include "tst_actions.moc"
