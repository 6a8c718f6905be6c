/*
 * Drives the function panel of a shown window through clicks and keystrokes on mesh text files
 * built in memory, and checks both the widgets and the model they change. Each test opens a file
 * through open, which also switches the view to face function colours, then reads the panel's form
 * and the current model of the view's model list. The generators fix the function values so that
 * the expected triangle and cell counts can be worked out by hand. initTestCase must run first to
 * set up the GUI and the temporary directory that holds the files and HOME.
 */
#include "guifixture.h"
#include "tests/support/failingallocation.h"

#include "panels/functioncontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <limits>


namespace {

// Ten significant digits in 'g' form keep values such as 0.1234567 and 9.8765436, and the linear F
// between them, precise enough for the counts the tests compare.
QByteArray number(double v) { return QByteArray::number(v, 'g', 10); }

// A strip of 20 triangles over x = 0 .. 10, y = 0 .. 1 with the vertex function F(x) given
// at x = 0 and x = 10 and linear between.
QByteArray strip(double atStart, double atEnd)
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"F\"\n"
                      "ZONE N=22, E=20, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n";
    // Vertices go row by row: y = 0 gives numbers 1..11 and y = 1 gives 12..22, so vertex x+1 sits
    // below vertex x+12.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x <= 10; ++x)
            file += number(x) + ' ' + number(y) + " 0 " + number(atStart + (atEnd - atStart) * x / 10)
                    + '\n';
    for (int x = 0; x < 10; ++x) {
        // Column x splits its quad along the diagonal from bottom-left a to top-right c; for x = 0
        // the triangles are 1 2 13 and 1 13 12. Since F rises with x, a column survives a range
        // filter only if F at both x and x+1 lies inside the range.
        const int a = x + 1, b = x + 2, c = x + 13, d = x + 12;
        file += number(a) + ' ' + number(b) + ' ' + number(c) + '\n';
        file += number(a) + ' ' + number(c) + ' ' + number(d) + '\n';
    }
    return file;
}

// An 11 x 2 x 2 grid with vertex (i, j, k) at (i, j, k) and the function F = i.
QByteArray gridAlongX()
{
    QByteArray file = "VARIABLES = \"X\", \"Y\", \"Z\", \"F\"\n"
                      "ZONE I=11, J=2, K=2, DATAPACKING=POINT\n";
    // i varies fastest, so vertex (i, j, k) has F = i and each of the ten cells between i and i+1
    // holds only the values i and i+1.
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i <= 10; ++i)
                file += number(i) + ' ' + number(j) + ' ' + number(k) + ' ' + number(i) + '\n';
    return file;
}

// A 2 x 2 x 2 grid in BLOCK packing: with `vertexFunction` the vertex function P = x + 2, and
// the cell function Q = 7.
QByteArray cellGrid(bool vertexFunction)
{
    QByteArray file = vertexFunction ? "VARIABLES = \"X\" \"Y\" \"Z\" \"P\" \"Q\"\n"
                                       "ZONE I=2, J=2, K=2, VARLOCATION=(5=CELLCENTERED)\n"
                                     : "VARIABLES = \"X\" \"Y\" \"Z\" \"Q\"\n"
                                       "ZONE I=2, J=2, K=2, VARLOCATION=(4=CELLCENTERED)\n";
    // Block packing lists all eight X values, then all Y, then all Z; P is 2 at x = 0 and 3 at x =
    // 1, and the single cell gets Q = 7 last.
    file += "0 1 0 1 0 1 0 1\n0 0 1 1 0 0 1 1\n0 0 0 0 1 1 1 1\n";
    if (vertexFunction)
        file += "2 3 2 3 2 3 2 3\n";
    return file + "7\n";
}

// Two vertex functions, the second ranging from -4 to 4.
QByteArray twoFunctions()
{
    // A takes 1, 2, 3 and B takes -4, 0, 4 at the three corners of the single triangle 1 2 3.
    return "VARIABLES = \"X\", \"Y\", \"Z\", \"A\", \"B\"\n"
           "ZONE N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n"
           "0 0 0 1 -4\n1 0 0 2 0\n0 1 0 3 4\n1 2 3\n";
}

// Clicks 5 pixels in from the left edge at half the widget's height.
void clickOn(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2)); }

void typeInto(QLineEdit *field, const QString &text)
{
    // Focus comes first so the keys reach this field; select-all followed by Delete empties it, so
    // the typed text replaces the old value instead of joining it.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

int drawnTriangleVertices(const ModelClass *m)
{
    // Returns -1 for a model without meshes, so a missing mesh is not mistaken for a filter that
    // left zero triangles; 60 means all 20 triangles of the strip.
    return m->meshes.empty() ? -1 : m->meshes.front()->triangleVertexCount;
}

} // namespace

class TestFunctions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void panelShowsTheCurrentFunction();
    void openingChangesNothing();
    void fieldsAreCorrected_data();
    void fieldsAreCorrected();
    void meshIsFilteredInPlace();
    void gridRangeAddsAChild();
    void emptyRangeAddsNothing();
    void failedBuildAddsNothing();
    void functionsInFaces();
    void onlyCellFunctions();

private:
    // A shown window with the file open in function colours, or null.
    std::unique_ptr<Vistrel> open(const QString &name, const QByteArray &contents)
    {
        auto win = showWindowWithFile(dir.path(), name, contents);
        if (!win)
            return nullptr;
        // The colour mode is switched only after a successful open, because a null window has no
        // actions.
        win->ui.actionViewFacesFunction->trigger();
        return win;
    }
    QTemporaryDir dir;
};

void TestFunctions::initTestCase()
{
    initGuiTest();
    QVERIFY(dir.isValid());
    // With HOME pointing at the temporary directory, paths built from the home directory land
    // inside it, and QTemporaryDir removes them with the fixture.
    qputenv("HOME", dir.path().toLocal8Bit());
}

void TestFunctions::panelShowsTheCurrentFunction()
{
    auto win = open("two.dat", twoFunctions());
    QVERIFY(win);
    FunctionControl *panel = win->ui.functionControl;
    QVERIFY(panel);
    const Ui::FunctionControl &form = *panel->ui;
    QCOMPARE(panel->windowTitle(), QStringLiteral("Functions"));
    QCOMPARE(form.comboBox->count(), 2);
    QCOMPARE(form.comboBox->itemText(1), QStringLiteral("B"));
    // Opening shows function A, whose values 1, 2, 3 give the limits; with All checked the limits
    // are shown but locked.
    QCOMPARE(form.lineEdit_min->text(), QStringLiteral("1"));
    QCOMPARE(form.lineEdit_max->text(), QStringLiteral("3"));
    QVERIFY(form.checkBox_all->isChecked());
    QVERIFY(!form.lineEdit_min->isEnabled());

    ModelClass *m = win->ui.glWidget->modelList.current();
    form.comboBox->setFocus();
    // Down in the focused combo box selects B, which must switch the model's current function and
    // refill the limits.
    QTest::keyClick(form.comboBox, Qt::Key_Down);
    QCOMPARE(m->currentFunction, 1);
    QCOMPARE(form.lineEdit_min->text(), QStringLiteral("-4"));
    QCOMPARE(form.lineEdit_max->text(), QStringLiteral("4"));
    const float *t = m->meshes[0]->texCoords.data();
    QVERIFY(t);
    // Texture coordinates map B linearly over -4 .. 4: the corners at -4, 0 and 4 give 0, 0.5 and
    // 1, which sum to 1.5.
    QCOMPARE(t[0] + t[1] + t[2], 1.5f);

    // "All" off enables the fields and keeps their texts.
    clickOn(form.checkBox_all);
    QVERIFY(form.lineEdit_min->isEnabled() && form.lineEdit_max->isEnabled());
    QCOMPARE(form.lineEdit_min->text(), QStringLiteral("-4"));
    clickOn(form.checkBox_all);
    QVERIFY(!form.lineEdit_max->isEnabled());
}

// A fresh panel fills itself from the model without applying anything; a current function
// beyond the names shows the first one.
void TestFunctions::openingChangesNothing()
{
    auto win = open("two.dat", twoFunctions());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *m = view->modelList.current();
    // rebuildColors is cleared by hand, so the later checks show that filling the panel requests
    // no rebuild.
    m->currentFunction = 1;
    m->rebuildColors = false;
    view->updateInterface();
    QCOMPARE(win->ui.functionControl->ui->comboBox->currentIndex(), 1);
    QCOMPARE(win->ui.functionControl->ui->lineEdit_max->text(), QStringLiteral("4"));
    QVERIFY(!m->rebuildColors);

    // Index 2 is past the two names A and B; the combo falls back to 0, but the model's value must
    // stay untouched.
    m->currentFunction = 2;
    view->updateInterface();
    QCOMPARE(win->ui.functionControl->ui->comboBox->currentIndex(), 0);
    QCOMPARE(m->currentFunction, 2);
    QVERIFY(!m->rebuildColors);
}

void TestFunctions::fieldsAreCorrected_data()
{
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("correctedMin");
    QTest::addColumn<QString>("correctedMax");
    QTest::addColumn<int>("triangleVertices");
    // With F = x on the strip, the range 2 .. 5 keeps columns 2, 3 and 4: 3 columns times 2
    // triangles times 3 vertices is 18. The range 3.5 .. 9 keeps columns 4 to 8, giving 30.
    QTest::newRow("exchanged") << "5" << "2" << "2" << "5" << 18;
    // A limit beyond the data range 0 .. 10 comes back as a data extreme: a MIN of 20 becomes 0
    // and a MAX of -3 becomes 10, so each of these rows keeps all 60 vertices.
    QTest::newRow("MIN above the maximum") << "20" << "10" << "0" << "10" << 60;
    QTest::newRow("MAX below the minimum") << "0" << "-3" << "0" << "10" << 60;
    QTest::newRow("both outside") << "-1" << "11" << "0" << "10" << 60;
    QTest::newRow("inside") << "3.5" << "9" << "3.5" << "9" << 30;
}

void TestFunctions::fieldsAreCorrected()
{
    QFETCH(QString, min);
    QFETCH(QString, max);
    auto win = open("strip.dat", strip(0, 10));
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    const Ui::FunctionControl &form = *win->ui.functionControl->ui;
    // Unchecking All enables the fields; a disabled line edit would not take the typed keys.
    clickOn(form.checkBox_all);
    typeInto(form.lineEdit_min, min);
    typeInto(form.lineEdit_max, max);
    // The corrections must happen without any message box, so the catcher's record stays empty.
    BoxCatcher boxes;
    QTest::mouseClick(form.pushButton, Qt::LeftButton);
    QTEST(form.lineEdit_min->text(), "correctedMin");
    QTEST(form.lineEdit_max->text(), "correctedMax");
    QVERIFY(boxes.titles.isEmpty());
    // The mesh keeps the triangles whose corners all lie in the range, in place.
    QCOMPARE(win->ui.glWidget->modelList.count(), 2);
    QTEST(drawnTriangleVertices(m), "triangleVertices");
}

// Return in a field applies like the button; "All" brings back every cell, those at the
// exact minimum and maximum (which have no six-digit text) included.
void TestFunctions::meshIsFilteredInPlace()
{
    // F runs from 0.1234567 to 9.8765436 in steps of about 0.9753087. F(2) is about 2.074 and F(6)
    // about 5.975, while F(1) and F(7) fall outside 2 .. 6.
    auto win = open("strip.dat", strip(0.1234567, 9.8765436));
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    QCOMPARE(drawnTriangleVertices(m), 60);
    const Ui::FunctionControl &form = *win->ui.functionControl->ui;
    // The message must still be there after the filter applies, so filtering writes nothing to the
    // status bar.
    win->ui.statusbar->showMessage(QStringLiteral("ready"));
    clickOn(form.checkBox_all);
    typeInto(form.lineEdit_min, QStringLiteral("2"));
    typeInto(form.lineEdit_max, QStringLiteral("6"));
    // Return in the max field applies the range without the button.
    QTest::keyClick(form.lineEdit_max, Qt::Key_Return);
    // F(6) is just below 6: four columns of two triangles.
    QCOMPARE(drawnTriangleVertices(m), 4 * 2 * 3);
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("ready"));

    clickOn(form.checkBox_all);
    QCOMPARE(drawnTriangleVertices(m), 24); // nothing before Apply
    QTest::mouseClick(form.pushButton, Qt::LeftButton);
    // Applying again with All checked restores all 20 triangles, and the fields show the limits
    // rounded to six significant digits.
    QCOMPARE(drawnTriangleVertices(m), 60);
    QCOMPARE(form.lineEdit_min->text(), QStringLiteral("0.123457"));
    QCOMPARE(form.lineEdit_max->text(), QStringLiteral("9.87654"));
    // Filtering a mesh adds no model: the list keeps the two entries it had after opening.
    QCOMPARE(win->ui.glWidget->modelList.count(), 2);
}

void TestFunctions::gridRangeAddsAChild()
{
    auto win = open("grid.dat", gridAlongX());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *source = view->modelList.current();
    // The counter is read before Apply so the test can check that the child's display lists start
    // where it stood and take five of them.
    const int counter = view->displayListCounter;
    const Ui::FunctionControl &form = *win->ui.functionControl->ui;
    clickOn(form.checkBox_all);
    typeInto(form.lineEdit_min, QStringLiteral("2"));
    typeInto(form.lineEdit_max, QStringLiteral("5"));
    BoxCatcher boxes;
    QTest::mouseClick(form.pushButton, Qt::LeftButton);
    QVERIFY(boxes.titles.isEmpty());
    // On F = i, the range 2 .. 5 keeps the cells between i = 2 and i = 5, three hexahedra. For a
    // grid this becomes a new child model, appended and made current, while the source is hidden.
    QCOMPARE(view->modelList.count(), 3);
    ModelClass *child = view->modelList.current();
    QCOMPARE(view->modelList.currentIndex(), 2);
    QCOMPARE(child->parent, source);
    QCOMPARE(source->children, QList<ModelClass *>{child});
    QVERIFY(!source->isVisible());
    QCOMPARE(child->meshes.size(), size_t(1));
    QCOMPARE(child->meshes[0]->cellCount[CELL_HEXAHEDRON], 3);
    QCOMPARE(child->listBase, counter);
    QCOMPARE(view->displayListCounter, counter + 5);
    QVERIFY(win->ui.objectsControl);
    // The interface follows the new current model.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(win->ui.functionControl);
    QCOMPARE(win->ui.functionControl->ui->lineEdit_min->text(), QStringLiteral("2"));
    QCOMPARE(win->ui.functionControl->ui->lineEdit_max->text(), QStringLiteral("5"));
}

void TestFunctions::emptyRangeAddsNothing()
{
    auto win = open("grid.dat", gridAlongX());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    const int counter = view->displayListCounter;
    const Ui::FunctionControl &form = *win->ui.functionControl->ui;
    clickOn(form.checkBox_all);
    // F takes only whole values, so no vertex lies between 2.2 and 2.8, and the build must warn
    // instead of adding a child.
    typeInto(form.lineEdit_min, QStringLiteral("2.2"));
    typeInto(form.lineEdit_max, QStringLiteral("2.8"));
    win->ui.statusbar->showMessage(QStringLiteral("ready"));
    BoxCatcher boxes;
    QTest::mouseClick(form.pushButton, Qt::LeftButton);
    QCOMPARE(boxes.titles, QStringList{"Warning"});
    QCOMPARE(boxes.texts, QStringList{"There is no points"});
    QCOMPARE(view->modelList.count(), 2);
    QCOMPARE(view->modelList.currentIndex(), 1);
    QVERIFY(view->modelList.current()->isVisible());
    QVERIFY(view->modelList.current()->children.isEmpty());
    // An empty result reserves no display lists and leaves the status message alone.
    QCOMPARE(view->displayListCounter, counter);
    QCOMPARE(win->ui.statusbar->currentMessage(), QStringLiteral("ready"));
}

// A builder that runs out of memory says so, and its half-built model is gone.
void TestFunctions::failedBuildAddsNothing()
{
    auto win = open("grid.dat", gridAlongX());
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    ModelClass *source = view->modelList.current();
    const Ui::FunctionControl &form = *win->ui.functionControl->ui;
    clickOn(form.checkBox_all);
    typeInto(form.lineEdit_min, QStringLiteral("2"));
    typeInto(form.lineEdit_max, QStringLiteral("5"));
    BoxCatcher boxes;
    // Memory runs out until the message box shows.
    boxes.then([](QWidget *w) {
        // Inside the box the limit is lifted, so the box and its Ok click can allocate; the click
        // closes the box and lets the Apply click return.
        TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    // With a limit of 1, allocations fail while the child is built.
    TestSupport::failAllocationsFrom(1);
    QTest::mouseClick(form.pushButton, Qt::LeftButton);
    // The limit is lifted again after the click in case no box appeared, so the checks and cleanup
    // run with normal allocation.
    TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
    QCOMPARE(boxes.titles, QStringList{"Warning"});
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Error: there is no memory.")});
    // The failed build leaves the list at two entries, and the source stays shown without a child.
    QCOMPARE(view->modelList.count(), 2);
    QVERIFY(source->children.isEmpty());
    QVERIFY(source->isVisible());
}

void TestFunctions::functionsInFaces()
{
    auto win = open("cells.dat", cellGrid(true));
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    // With both vertex and cell functions the model starts on vertex ones (location 1); P = x + 2
    // over x in 0 .. 1 has a maximum of 3.
    QCOMPARE(m->functionLocation, 1);
    const Ui::FunctionControl &form = *win->ui.functionControl->ui;
    QVERIFY(form.checkBox_inCells->isEnabled());
    QVERIFY(!form.checkBox_inCells->isChecked());
    QCOMPARE(form.comboBox->itemText(0), QStringLiteral("P"));
    QCOMPARE(form.lineEdit_max->text(), QStringLiteral("3"));

    // Checking the box moves the model to cell functions (location 2); the combo then lists only
    // Q, with the constant 7 as both limits.
    clickOn(form.checkBox_inCells);
    QCOMPARE(m->functionLocation, 2);
    QCOMPARE(form.comboBox->count(), 1);
    QCOMPARE(form.comboBox->itemText(0), QStringLiteral("Q"));
    QCOMPARE(form.lineEdit_min->text(), QStringLiteral("7"));
    QCOMPARE(form.lineEdit_max->text(), QStringLiteral("7"));
    // A constant cell function colours every face at the start of the map.
    const GridClass &grid = *m->grids[0];
    // There is one texture coordinate for each triangle vertex of the grid.
    QCOMPARE(grid.texCoords.size(), size_t(grid.triangleVertexCount));
    QCOMPARE(grid.texCoords[0], 0.0f);

    // A fresh panel shows the box as the model has it.
    win->ui.glWidget->updateInterface();
    QVERIFY(win->ui.functionControl->ui->checkBox_inCells->isChecked());
    // Unchecking the box in the fresh panel goes back to vertex functions and lists P again.
    clickOn(win->ui.functionControl->ui->checkBox_inCells);
    QCOMPARE(m->functionLocation, 1);
    QCOMPARE(win->ui.functionControl->ui->comboBox->itemText(0), QStringLiteral("P"));
}

// Cell functions alone: the box is shown checked and cannot be switched.
void TestFunctions::onlyCellFunctions()
{
    auto win = open("cells.dat", cellGrid(false));
    QVERIFY(win);
    ModelClass *m = win->ui.glWidget->modelList.current();
    // With Q the only function, the model starts on cell functions.
    QCOMPARE(m->functionLocation, 2);
    const Ui::FunctionControl &form = *win->ui.functionControl->ui;
    QVERIFY(!form.checkBox_inCells->isEnabled());
    QVERIFY(form.checkBox_inCells->isChecked());
    QCOMPARE(form.comboBox->itemText(0), QStringLiteral("Q"));
    // Clicking the disabled box changes neither the box nor the location.
    clickOn(form.checkBox_inCells);
    QVERIFY(form.checkBox_inCells->isChecked());
    QCOMPARE(m->functionLocation, 2);
}

// QTEST_MAIN supplies main with an application object for these widget tests; the moc include
// compiles the slots of the class declared in this file.
QTEST_MAIN(TestFunctions)
#include "tst_functions.moc"
