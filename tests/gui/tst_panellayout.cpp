#include "guifixture.h"

#include "panels/intersectcontrol.h"
#include "panels/isocontrol.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

namespace {

// A cube whose six faces carry the materials 1 to 6.
const QByteArray cubeWithMaterials = "OFF\n8 6 0\n"
                                     "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n"
                                     "4 0 2 3 1 1\n4 4 5 7 6 2\n4 0 1 5 4 3\n"
                                     "4 2 6 7 3 4\n4 0 4 6 2 5\n4 1 3 7 5 6\n";

// Two 4 x 4 x 4 grids side by side with a vertex function.
QByteArray twoGridsWithFunction()
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"P\"\n";
    for (int g = 0; g < 2; ++g) {
        file += "ZONE I=4, J=4, K=4, DATAPACKING=POINT\n";
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    file += QByteArray::number(i + 4 * g) + " " + QByteArray::number(j) + " "
                            + QByteArray::number(k) + " " + QByteArray::number(i * j + k) + "\n";
    }
    return file;
}

// Where a widget lies in the window's coordinates.
QRect inWindow(const QWidget *w, const QWidget *window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// A docked panel the user sees: shown and inside the window (the panels behind the front
// tab of a group are moved out of it).
bool onScreen(const QDockWidget *dock, const QWidget *window)
{
    return dock->isVisible() && !dock->isFloating() && inWindow(dock, window).intersects(window->rect());
}

// The tab that brings a docked panel to the front, or -1 when the panel is alone.
int tabOf(const QWidget *window, const QDockWidget *dock, QTabBar **bar)
{
    for (QTabBar *b : window->findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!b->isVisible())
            continue;
        for (int i = 0; i < b->count(); ++i) {
            if (b->tabText(i) == dock->windowTitle()) {
                *bar = b;
                return i;
            }
        }
    }
    return -1;
}

// Clicks the tab of a panel that shares its place, as the user would, until it is in front.
void bringToFront(QWidget *window, QDockWidget *dock)
{
    QTabBar *bar = nullptr;
    const int tab = tabOf(window, dock, &bar);
    if (tab < 0)
        return;
    for (int tries = 0; tries < 20 && !bar->tabRect(tab).intersected(bar->rect()).contains(bar->tabRect(tab).center()); ++tries) {
        // Scrolled out of the bar: its arrows bring it in.
        for (QToolButton *arrow : bar->findChildren<QToolButton *>()) {
            const bool right = bar->tabRect(tab).center().x() > bar->width();
            if (arrow->isVisible() && arrow->isEnabled()
                && (arrow->arrowType() == (right ? Qt::RightArrow : Qt::LeftArrow)))
                QTest::mouseClick(arrow, Qt::LeftButton);
        }
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    QTest::qWait(30);
}

// The part of a widget that its dock panel shows, in the window's coordinates.
QRect shownPart(const QWidget *w, const QDockWidget *dock, const QWidget *window)
{
    QRect part = inWindow(w, window);
    for (const QWidget *p = w->parentWidget(); p && p != dock; p = p->parentWidget())
        part &= inWindow(p, window);
    return part & inWindow(dock->widget(), window) & window->rect();
}

// The room a label, check box or radio button gives its text.
int textRoom(const QWidget *w, int shownWidth)
{
    const QStyle *style = w->style();
    if (qobject_cast<const QCheckBox *>(w))
        return shownWidth - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
               - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    if (qobject_cast<const QRadioButton *>(w))
        return shownWidth - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
               - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    if (auto *label = qobject_cast<const QLabel *>(w))
        return shownWidth - (label->width() - label->contentsRect().width());
    // A line edit: its frame and the margins around its text.
    auto *field = qobject_cast<const QLineEdit *>(w);
    const QMargins margins = field->textMargins();
    const int frame = field->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
    return shownWidth - 2 * frame - 4 - margins.left() - margins.right();
}

QString textOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *field = qobject_cast<const QLineEdit *>(w))
        return field->text();
    return static_cast<const QAbstractButton *>(w)->text();
}

// The widgets a user works with: buttons, fields, spin boxes and combo boxes, but not the
// parts that a spin box or a combo box is made of.
bool isControl(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return false;
    }
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

// What is wrong with the docked panels the user sees now, one line per fault.
QStringList faults(QWidget *window)
{
    QStringList out;
    QList<QDockWidget *> shown;
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        if (onScreen(dock, window))
            shown << dock;
    }
    for (int a = 0; a < shown.size(); ++a) {
        for (int b = a + 1; b < shown.size(); ++b) {
            if (inWindow(shown[a], window).intersects(inWindow(shown[b], window)))
                out << shown[a]->objectName() + " overlaps " + shown[b]->objectName();
        }
    }
    for (QDockWidget *dock : qAsConst(shown)) {
        for (QWidget *w : dock->widget()->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window))
                continue;
            const QString where = dock->objectName() + "/" + w->objectName();
            const QRect part = shownPart(w, dock, window);
            if (isControl(w) && w->isEnabled()) {
                if (part != inWindow(w, window))
                    out << where + " lies partly outside its panel";
                const QPoint centre = inWindow(w, window).center();
                // Found in the window itself, whatever other windows share the screen.
                QWidget *found = window->childAt(centre);
                if (found != w && !w->isAncestorOf(found))
                    out << where + " is covered by " + (found ? found->objectName() : QString("nothing"));
            }
            const bool text = qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w)
                              || qobject_cast<QRadioButton *>(w)
                              || (qobject_cast<QLineEdit *>(w) && isControl(w));
            if (text && !textOf(w).isEmpty()) {
                const int advance = w->fontMetrics().horizontalAdvance(textOf(w));
                if (advance > textRoom(w, part.width()))
                    out << where + " cuts \"" + textOf(w) + "\"";
            }
        }
    }
    return out;
}

} // namespace

class TestPanelLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyPanelWholeAndReachable_data();
    void everyPanelWholeAndReachable();
    void realClicksReachApplyAndIsosurfaces_data();
    void realClicksReachApplyAndIsosurfaces();

private:
    // A window of the given size in the given language with the model opened and the
    // panels of its kind made; null when a step fails.
    std::unique_ptr<Vistrel> windowWith(const QString &model, const QSize &size);
    void addRows(bool withModels);

    QTemporaryDir home;
    QTranslator qtCatalogue, ownCatalogue;
};

void TestPanelLayout::initTestCase()
{
    initGuiTest();
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
}

void TestPanelLayout::addRows(bool withModels)
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    const QStringList models = withModels ? QStringList{"materials", "functions", "two grids", "cut child", "isosurfaces"}
                                          : QStringList{"functions"};
    for (const QString &model : models) {
        for (int language : {0, 1}) {
            for (const QSize &size : {QSize(1280, 1024), QSize(1024, 768)}) {
                const QString name = model + (language ? " ru " : " en ") + QString::number(size.width());
                QTest::newRow(qPrintable(name)) << model << language << size;
            }
        }
    }
}

std::unique_ptr<Vistrel> TestPanelLayout::windowWith(const QString &model, const QSize &size)
{
    QCoreApplication::removeTranslator(&qtCatalogue);
    QCoreApplication::removeTranslator(&ownCatalogue);
    QFETCH(int, language);
    installTranslations(language, qtCatalogue, ownCatalogue);
    const bool mesh = model == QLatin1String("materials");
    const QByteArray contents = mesh ? cubeWithMaterials
                                : model == QLatin1String("two grids") ? twoGridsWithFunction()
                                                                      : gridWithFunctionFile();
    const QString name = mesh ? "cube.off" : model == QLatin1String("two grids") ? "two.dat" : "grid.vtk";
    auto win = showWindowWithFile(home.path(), name, contents);
    if (!win)
        return nullptr;
    win->showNormal();
    win->setGeometry(0, 0, size.width(), size.height());
    for (int i = 0; i < 50 && win->size() != size; ++i)
        QTest::qWait(10);
    Ui::MainWindow &ui = win->ui;
    if (mesh) {
        ui.actionViewFacesMaterial->trigger();
        ui.actionViewTransparent->trigger();
    } else {
        ui.actionViewFacesFunction->trigger();
    }
    if (model == QLatin1String("cut child") && ui.intersectControl) {
        ui.intersectControl->ChangeView();
    } else if (model == QLatin1String("isosurfaces") && ui.isoControl) {
        ui.isoControl->ChangeView();
    }
    ui.glWidget->updateInterface();
    // And every panel the Panels menu can still show.
    for (QAction *action : ui.menuPanels->actions()) {
        if (!action->isChecked())
            action->trigger();
    }
    QTest::qWait(50);
    return win;
}

void TestPanelLayout::everyPanelWholeAndReachable_data()
{
    addRows(true);
}

// Whatever panels are open, in either language, at the common screen sizes: no panel covers
// another, every control can be reached where it is drawn, and every text is whole. Each
// panel that shares its place with others is brought to the front in turn.
void TestPanelLayout::everyPanelWholeAndReachable()
{
    QFETCH(QString, model);
    QFETCH(QSize, size);
    BoxCatcher boxes;
    auto win = windowWith(model, size);
    QVERIFY(win);
    const int models = win->ui.glWidget->modelList.count();
    QCOMPARE(models, model == "cut child" || model == "isosurfaces" ? 3 : 2);
    QCOMPARE(win->size(), size);
    QList<QPointer<QDockWidget>> docks;
    for (QDockWidget *dock : win->findChildren<QDockWidget *>()) {
        if (dock->isVisible() && win->ui.menuPanels->actions().contains(dock->toggleViewAction()))
            docks << dock;
    }
    QVERIFY(docks.size() >= 5);
    for (const QPointer<QDockWidget> &dock : qAsConst(docks)) {
        QVERIFY(dock);
        bringToFront(win.get(), dock);
        QVERIFY2(onScreen(dock, win.get()), qPrintable(dock->objectName() + " cannot be brought to the front"));
        const QStringList found = faults(win.get());
        QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
    }
    QVERIFY(boxes.titles.isEmpty());
}

void TestPanelLayout::realClicksReachApplyAndIsosurfaces_data()
{
    addRows(false);
}

// With a grid open the intersection panel's Apply and the isosurfaces panel's count can be
// clicked where they are drawn: the click through the window cuts the grid, and a click on
// the count's up arrow builds an isosurface model.
void TestPanelLayout::realClicksReachApplyAndIsosurfaces()
{
    QFETCH(QSize, size);
    BoxCatcher boxes;
    auto win = windowWith(QStringLiteral("grid"), size);
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *grid = view->modelList.current();
    QVERIFY(!grid->grids.empty());

    IntersectControl *intersect = win->ui.intersectControl;
    QVERIFY(intersect);
    bringToFront(win.get(), intersect);
    QPushButton *apply = intersect->ui->pushButton_OK;
    QPoint at = inWindow(apply, win.get()).center();
    QCOMPARE(win->childAt(at), apply);
    QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(view->modelList.count(), 3);
    QCOMPARE(view->modelList.current()->parent, grid);
    QVERIFY(boxes.titles.isEmpty());

    // Back to the grid, whose panels come again.
    view->modelList.setCurrent(1);
    view->updateInterface();
    QTest::qWait(30);
    IsoControl *iso = win->ui.isoControl;
    QVERIFY(iso);
    bringToFront(win.get(), iso);
    QSpinBox *count = iso->ui->spinBox_count;
    QVERIFY(count->isEnabled());
    QStyleOptionSpinBox option;
    option.initFrom(count);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.buttonSymbols = count->buttonSymbols();
    option.frame = count->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = count->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, count);
    at = count->mapTo(win.get(), up.center());
    QWidget *under = win->childAt(at);
    QVERIFY(under == count || count->isAncestorOf(under));
    QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(view->modelList.count(), 4);
    QVERIFY(view->modelList.current()->isIsosurfaceModel);
    QCOMPARE(view->modelList.current()->parent, grid);
    QVERIFY(boxes.titles.isEmpty());
}

QTEST_MAIN(TestPanelLayout)
#include "tst_panellayout.moc"
