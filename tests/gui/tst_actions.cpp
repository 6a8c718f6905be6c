#include "guifixture.h"

#include <QAction>
#include <QPointer>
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

private:
    QTemporaryDir dir;
};

void TestActions::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestActions::everyEnabledActionRuns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("only the scene") << QString() << QByteArray();
    QTest::newRow("mesh with function") << "mesh.off" << meshWithFunction;
    QTest::newRow("grid with function") << "grid.vtk" << gridWithFunctionFile();
    QTest::newRow("two zones") << "zones.dat" << twoZonesFile();
}

void TestActions::everyEnabledActionRuns()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    QCOMPARE(win->loadSettings(false), 0);
    if (!name.isEmpty())
        QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), name, contents)), 1);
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
            if (!action)
                continue;
            const QString id = action->objectName();
            if (id.isEmpty() || opensDialog(id) || id == QLatin1String("actionRemove")
                || !action->isEnabled() || !action->isVisible())
                continue;
            const int before = view->modelList.count();
            action->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            paintedPixel(view, view->width() / 2, view->height() / 2);
            triggered << id;
            // Only the commands that make a model add one, and one at most.
            const int grown = view->modelList.count() - before;
            QVERIFY2(grown == 0 || (grown == 1 && makesModel(id)), qPrintable(id));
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

QTEST_MAIN(TestActions)
#include "tst_actions.moc"
