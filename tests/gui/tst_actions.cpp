#include "guifixture.h"

#include <QAction>
#include <QTemporaryDir>

namespace {

// A mesh with materials and a vertex function.
const QByteArray meshWithFunction =
    "OFF\n4 2 0\n0 0 0 0.0\n1 0 0 0.5\n1 1 0 1.0\n0 1 0 0.25\n3 0 1 2 1\n3 0 2 3 2\n";

// A 3 x 3 x 3 grid with a point function.
QByteArray gridWithFunction()
{
    QByteArray file = "# vtk DataFile Version 3.0\ngrid\nASCII\nDATASET STRUCTURED_POINTS\n"
                      "DIMENSIONS 3 3 3\nORIGIN 0 0 0\nSPACING 1 1 1\n"
                      "POINT_DATA 27\nSCALARS f float\nLOOKUP_TABLE default\n";
    for (int i = 0; i < 27; ++i)
        file += QByteArray::number(i % 5) + (i % 9 == 8 ? "\n" : " ");
    return file;
}

QByteArray twoZones()
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"P\"\n";
    for (int z = 0; z < 2; ++z)
        file += "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n0 0 " + QByteArray::number(z)
                + " 1\n1 0 0 2\n0 1 0 3\n1 2 3\n";
    return file;
}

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
    QTest::newRow("grid with function") << "grid.vtk" << gridWithFunction();
    QTest::newRow("two zones") << "zones.dat" << twoZones();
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
    // Twice round, so that every switch is turned on and off again.
    for (int round = 0; round < 2; ++round) {
        for (QAction *action : win->findChildren<QAction *>()) {
            const QString id = action->objectName();
            if (id.isEmpty() || opensDialog(id) || id == QLatin1String("actionRemove")
                || !action->isEnabled() || !action->isVisible())
                continue;
            action->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            paintedPixel(view, view->width() / 2, view->height() / 2);
            triggered << id;
        }
    }
    QVERIFY(!triggered.isEmpty());
    // Besides the opened model only the isosurface action adds models, the isosurfaces of a
    // grid; with one of them current, Refresh opens the grid's file again.
    QCOMPARE(view->modelList.count() > 1, !name.isEmpty());
    const QString opened = view->modelList.count() > 1 ? view->modelList.at(1)->fileName : QString();
    for (int i = 2; i < view->modelList.count(); ++i) {
        const ModelClass *m = view->modelList.at(i);
        QVERIFY2(m->isIsosurfaceModel || m->fileName == opened, qPrintable(m->fileName));
    }
    QCOMPARE(view->modelList.count() > 2, name.startsWith(QLatin1String("grid")));
    // Closing the model last returns to the scene alone.
    if (!name.isEmpty() && win->ui.actionRemove->isEnabled()) {
        win->ui.actionRemove->trigger();
        paintedPixel(view, view->width() / 2, view->height() / 2);
    }
}

QTEST_MAIN(TestActions)
#include "tst_actions.moc"
