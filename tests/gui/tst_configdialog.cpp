/*
 * Tests the preferences dialog against a temporary HOME. Before each test the settings folder is
 * removed. A test may write config.ini by hand, opens a main window that loads it, then drives the
 * dialog's pages and buttons with real mouse clicks. Results are read in three places: the
 * widgets, the view's settings and models, and the file parsed back with QSettings. Message boxes
 * and colour pickers the dialog raises are answered through DialogAnswerer. Buttons are found by
 * their exact visible text.
 */
#include "guifixture.h"

#include "app/configdialog.h"
#include "app/settingspages.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// A single-triangle OFF file, used where a model must exist for settings to reach.
const QByteArray triangle = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

QPushButton *buttonOf(QWidget *dialog, const QString &text)
{
    // Exact text match, so a label with a mnemonic ampersand would need it too. Returns null when
    // no button matches.
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// A click on a radio button or check box lands on its indicator, which is where such a
// button takes clicks whatever its width.
void check(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void click(QWidget *dialog, const QString &text)
{
    QPushButton *b = buttonOf(dialog, text);
    // QVERIFY2 in a helper returns only from the helper. The failure is still recorded, but the
    // caller goes on.
    QVERIFY2(b, qPrintable("no button " + text));
    QTest::mouseClick(b, Qt::LeftButton);
}

// The "..." button of a row of the Colors page.
QPushButton *colorButton(ColorsPage *page, int row)
{
    // The first group box of the Colors page must lay out its rows in a grid, where column 2 holds
    // the "..." button. Returns null when the layout is not a grid.
    auto *grid = qobject_cast<QGridLayout *>(page->findChild<QGroupBox *>()->layout());
    return grid ? qobject_cast<QPushButton *>(grid->itemAtPosition(row, 2)->widget()) : nullptr;
}

} // namespace

class TestConfigDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void preferencesOpensDialog();
    void applyRewritesFileAndModels();
    void okAppliesAndCloses();
    void resetThenCancelLeavesNoFile();
    void languageChangeAsksForRestart_data();
    void languageChangeAsksForRestart();
    void handWrittenValuesComeBackInRange();
    void reversedRadios();
    void joinButtons_data();
    void joinButtons();
    void colorLabel_data();
    void colorLabel();
    void pickedColorReachesView();
    void greyMapRebuiltOnlyOnChange();
    void reloadKeepsLanguageAndWritesNothing();
    void russianHasNoEnglishLeft();

private:
    // The settings file the program keeps under HOME, which initTestCase points at `home`.
    QString config() const { return home.path() + "/.Vistrel/config.ini"; }
    void writeConfig(const QByteArray &text);
    std::unique_ptr<Vistrel> window();
    static std::unique_ptr<ConfigDialog> showDialog(GLWidget *view);
    QTemporaryDir home;
    QTemporaryDir dir;
};

void TestConfigDialog::initTestCase()
{
    initGuiTest();
    QVERIFY(home.isValid() && dir.isValid());
    // HOME is set before any window exists, so every settings read and write lands in the
    // temporary folder.
    qputenv("HOME", home.path().toLocal8Bit());
}

void TestConfigDialog::init()
{
    // Runs before each test function and each data row, so every one starts with no settings file.
    QDir(home.path() + "/.Vistrel").removeRecursively();
}

void TestConfigDialog::writeConfig(const QByteArray &text)
{
    QDir().mkpath(home.path() + "/.Vistrel");
    TestSupport::writeFile(home.path() + "/.Vistrel", "config.ini", text);
}

std::unique_ptr<Vistrel> TestConfigDialog::window()
{
    auto win = showWindow();
    // Settings are loaded before any dialog opens, so the dialog shows the file's values. A failed
    // load yields null, which fails the caller's QVERIFY.
    if (win && win->loadSettings(false) != 0)
        return nullptr;
    return win;
}

std::unique_ptr<ConfigDialog> TestConfigDialog::showDialog(GLWidget *view)
{
    // Shown without exec, so the test can click in the dialog and inspect it while the call has
    // returned.
    auto dialog = std::make_unique<ConfigDialog>(view);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

// Options > Preferences runs the dialog modally: four pages in the icon list, the button row
// in its order, and Apply with nothing changed writes the settings file.
void TestConfigDialog::preferencesOpensDialog()
{
    auto win = window();
    QVERIFY(win);
    QVERIFY(win->ui.menuOptions->actions().contains(win->ui.actionPreferences));
    QVERIFY(!QFileInfo::exists(config()));
    QStringList pages;
    QList<int> buttonsX;
    int stack = 0;
    DialogAnswerer answers;
    // Preferences runs the dialog modally, so all inspection and clicks happen inside this
    // callback. Cancel at the end closes the dialog so trigger returns.
    answers.then([&](QWidget *w) {
        auto *dialog = qobject_cast<ConfigDialog *>(w);
        QVERIFY(dialog);
        for (int i = 0; i < dialog->contentsWidget->count(); ++i)
            pages << dialog->contentsWidget->item(i)->text();
        stack = dialog->pagesWidget->count();
        // X positions are gathered in the expected left-to-right order; comparing with a sorted
        // copy proves that order.
        for (const char *text : {"Reset", "Reload", "Ok", "Apply", "Cancel"})
            buttonsX << buttonOf(dialog, text)->mapTo(dialog, QPoint()).x();
        click(dialog, "Apply");
        click(dialog, "Cancel");
    });
    win->ui.actionPreferences->trigger();
    QVERIFY(answers.done());
    QCOMPARE(answers.titles, QStringList{"Config Dialog"});
    QCOMPARE(pages, QStringList({"Draw", "Selection", "Settings", "Colors"}));
    QCOMPARE(stack, 4);
    QList<int> sorted = buttonsX;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(buttonsX, sorted);
    // Apply with untouched defaults is enough to create the file.
    QVERIFY(QFileInfo::exists(config()));
    QVERIFY(win->isVisible());
}

// Apply stores the pages, pushes the three model settings into every model and rewrites the
// whole file, dropping keys the program does not know.
void TestConfigDialog::applyRewritesFileAndModels()
{
    // handMade is a key the program does not know, so the rewrite at Apply must drop it.
    writeConfig("[Config]\ndrawAllPoints=false\nshade_type=false\nhandMade=1\n");
    auto win = window();
    QVERIFY(win);
    QCOMPARE(win->openFileByPath(TestSupport::writeFile(dir.path(), "t.off", triangle)), 1);
    ModelClass *model = win->ui.glWidget->modelList.at(1);
    // The model opened after loading takes its flags from the file: both false.
    QVERIFY(!model->drawAllPoints && !model->shade_type);
    auto shown = showDialog(win->ui.glWidget);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    QVERIFY(dialog.configurationPage->drawVisiblePointsButton->isChecked());
    check(dialog.configurationPage->drawAllPointsButton);
    check(dialog.configurationPage->phongButton);
    dialog.configurationPage->pointThicknessBox->setValue(12);
    click(&dialog, "Apply");
    // Apply updates the model that is already open, not only models opened later.
    QVERIFY(model->drawAllPoints && model->shade_type);
    QCOMPARE(win->ui.glWidget->settings.pointThickness, 12);
    // Apply keeps the dialog open; only Ok closes it.
    QVERIFY(dialog.isVisible());
    QSettings file(config(), QSettings::IniFormat);
    QCOMPARE(file.value("Config/drawAllPoints").toBool(), true);
    QCOMPARE(file.value("Config/pointThickness").toInt(), 12);
    QVERIFY(!file.contains("Config/handMade"));
}

void TestConfigDialog::okAppliesAndCloses()
{
    auto win = window();
    QVERIFY(win);
    auto shown = showDialog(win->ui.glWidget);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    dialog.settingsPage->printingQualityBox->setValue(9);
    click(&dialog, "Ok");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(win->ui.glWidget->settings.printingQuality, 9);
    QCOMPARE(QSettings(config(), QSettings::IniFormat).value("Config/printingQuality").toInt(), 9);
}

// Reset deletes the file and reloads the defaults; Cancel undoes nothing, and the file comes
// back only when the window closes.
void TestConfigDialog::resetThenCancelLeavesNoFile()
{
    // The Window section stores a 700 by 500 window that is not maximized.
    writeConfig("[Config]\npointThickness=9\n[Window]\nMaximized=false\nWidth=700\nHeight=500\n");
    auto win = window();
    QVERIFY(win);
    QCOMPARE(win->ui.glWidget->settings.pointThickness, 9);
    {
        ConfigDialog dialog(win->ui.glWidget);
        dialog.show();
        QCOMPARE(dialog.configurationPage->pointThicknessBox->value(), 9);
        click(&dialog, "Reset");
        QVERIFY(!QFileInfo::exists(config()));
        // Reset puts the default of 4 into both the widget and the view.
        QCOMPARE(dialog.configurationPage->pointThicknessBox->value(), 4);
        QCOMPARE(win->ui.glWidget->settings.pointThickness, 4);
        click(&dialog, "Cancel");
        QVERIFY(!dialog.isVisible());
    }
    QVERIFY(!QFileInfo::exists(config()));
    QCOMPARE(win->ui.glWidget->settings.pointThickness, 4);
    // With the Window keys gone, the defaults that Reset reloads leave the window maximized.
    QTRY_VERIFY(win->windowState() & Qt::WindowMaximized);
    win->close();
    // Closing the main window writes the settings back.
    QVERIFY(QFileInfo::exists(config()));
}

void TestConfigDialog::languageChangeAsksForRestart_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stillOpen");
    // The answer is stored as an int because the data column needs a plain type.
    QTest::newRow("no") << int(QMessageBox::No) << true;
    QTest::newRow("yes") << int(QMessageBox::Yes) << false;
}

// Another language and Apply ask to restart; the new language is saved either way, and Yes
// closes the main window.
void TestConfigDialog::languageChangeAsksForRestart()
{
    QFETCH(int, answer);
    auto win = window();
    QVERIFY(win);
    auto shown = showDialog(win->ui.glWidget);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    QComboBox *languages = dialog.settingsPage->languageList;
    // With no file, the language list starts at index 1.
    QCOMPARE(languages->currentIndex(), 1);
    QCOMPARE(languages->currentText(), QStringLiteral("Русский"));
    languages->setCurrentIndex(0);
    DialogAnswerer answers;
    answers.button(QMessageBox::StandardButton(answer));
    click(&dialog, "Apply");
    QVERIFY(answers.done());
    QCOMPARE(answers.titles, QStringList{"Attention"});
    QCOMPARE(answers.texts, QStringList{"To change language you must restart the program."});
    // Only Yes closes the main window; the dialog stays a separate object either way.
    QTEST(win->isVisible(), "stillOpen");
    QCOMPARE(win->ui.glWidget->settings.language, 0);
    QCOMPARE(QSettings(config(), QSettings::IniFormat).value("Config/language").toInt(), 0);
    // Apply again: the language has not changed since, so no question.
    DialogAnswerer none;
    click(&dialog, "Apply");
    QVERIFY(none.titles.isEmpty());
}

// Values out of the widgets' ranges, written into the file by hand, come back from one Apply
// as the widgets hold them.
void TestConfigDialog::handWrittenValuesComeBackInRange()
{
    // Each value lies outside what its widget accepts: join 5, thickness 40, isoline 0.805,
    // language 7.
    writeConfig("[Config]\njoin=5\npointThickness=40\nisoline_V=0.805\nlanguage=7\n");
    auto win = window();
    QVERIFY(win);
    auto shown = showDialog(win->ui.glWidget);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    QVERIFY(dialog.settingsPage->joinSeveralZonesButton->isChecked());
    // The spin box clamps 40 to its maximum, 30.
    QCOMPARE(dialog.configurationPage->pointThicknessBox->value(), 30);
    // 0.805 is shown as 0.81 by the brightness box.
    QCOMPARE(dialog.configurationPage->isolineBrightnessBox->value(), 0.81);
    // Language 7 matches no list item, so the list shows no selection (-1).
    QCOMPARE(dialog.settingsPage->languageList->currentIndex(), -1);
    DialogAnswerer answers;
    answers.button(QMessageBox::No);
    click(&dialog, "Apply");
    // The list's -1 differs from the stored 7, so Apply asks for a restart.
    QCOMPARE(answers.titles, QStringList{"Attention"});
    QSettings file(config(), QSettings::IniFormat);
    // join 5 checked the third button, which stores 2.
    QCOMPARE(file.value("Config/join").toInt(), 2);
    QCOMPARE(file.value("Config/pointThickness").toInt(), 30);
    QCOMPARE(file.value("Config/isoline_V").toFloat(), 0.81f);
    QCOMPARE(file.value("Config/language").toInt(), -1);
}

// "Select all materials" and "Select all primitives" stand for the false values.
void TestConfigDialog::reversedRadios()
{
    // For the first two keys false is the "all" choice, so the "all" buttons must start checked.
    writeConfig("[Config]\nselActiveMat=false\nselVisiblePrims=false\nselAllPoints=true\nneighOnFly=false\n");
    auto win = window();
    QVERIFY(win);
    auto shown = showDialog(win->ui.glWidget);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    SelectionPage *page = dialog.selectionPage;
    QVERIFY(page->allMaterialsButton->isChecked() && !page->activeMaterialButton->isChecked());
    QVERIFY(page->allPrimitivesButton->isChecked() && !page->visiblePrimitivesButton->isChecked());
    QVERIFY(page->allPointsButton->isChecked());
    QVERIFY(!page->neighOnFlyBox->isChecked());
    // Row 1 of the icon list is the Selection page, which must be current before clicking its
    // buttons.
    dialog.contentsWidget->setCurrentRow(1);
    QCOMPARE(dialog.pagesWidget->currentWidget(), page);
    check(page->activeMaterialButton);
    check(page->visiblePrimitivesButton);
    check(page->anyPointButton);
    check(page->neighOnFlyBox);
    click(&dialog, "Apply");
    const ViewSettings &s = win->ui.glWidget->settings;
    // Each click flips its setting: both reversed radios turn true, allPoints turns false and
    // neighOnFly true.
    QVERIFY(s.selActiveMat && s.selVisiblePrims && !s.selAllPoints && s.neighOnFly);
}

void TestConfigDialog::joinButtons_data()
{
    QTest::addColumn<int>("join");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("2") << 2 << 2 << 2;
    // A negative join, like 5 in handWrittenValuesComeBackInRange, checks the third button and
    // stores 2.
    QTest::newRow("negative") << -3 << 2 << 2;
}

void TestConfigDialog::joinButtons()
{
    QFETCH(int, join);
    QFETCH(int, checked);
    auto win = window();
    QVERIFY(win);
    win->ui.glWidget->settings.join = join;
    auto shown = showDialog(win->ui.glWidget);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    SettingsPage *page = dialog.settingsPage;
    QRadioButton *buttons[] = {page->joinKeepMaterialsButton, page->joinUniqueMaterialsButton,
                               page->joinSeveralZonesButton};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(buttons[i]->isChecked(), i == checked);
    click(&dialog, "Apply");
    QTEST(win->ui.glWidget->settings.join, "stored");
}

void TestConfigDialog::colorLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("textColor");
    // White text only when all three channels are below 0x80 (128): #7f7f7f is 127 in each and
    // gets white. #800000 and #000080 each reach 128 in one channel and get black.
    QTest::newRow("default background") << "#535870" << "white";
    QTest::newRow("clip plane") << "#A0A0A0" << "black";
    QTest::newRow("all below half") << "#7f7f7f" << "white";
    QTest::newRow("red at half") << "#800000" << "black";
    QTest::newRow("blue at half") << "#000080" << "black";
    QTest::newRow("black") << "#000000" << "white";
}

void TestConfigDialog::colorLabel()
{
    QFETCH(QString, name);
    QFETCH(QString, textColor);
    QLabel label;
    ConfigDialog::setColorLabel(name, &label);
    QCOMPARE(label.text(), name);
    // The style sheet string is compared whole, including its leading space and missing separator
    // spaces.
    QCOMPARE(label.styleSheet(), " color: " + textColor + ";background-color: " + name);
}

// A colour picked with "..." shows in lower case on its label and, after Apply, paints the
// view; a cancelled pick changes nothing.
void TestConfigDialog::pickedColorReachesView()
{
    auto win = window();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    auto shown = showDialog(view);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    // Row 3 of the icon list is the Colors page.
    dialog.contentsWidget->setCurrentRow(3);
    ColorsPage *page = dialog.colorsPage;
    QCOMPARE(dialog.pagesWidget->currentWidget(), page);
    QCOMPARE(page->backgroundLabel->text(), QStringLiteral("#535870"));
    QCOMPARE(page->clipPlaneLabel->text(), QStringLiteral("#A0A0A0"));
    // Row 2 of the Colors grid is the background row.
    QPushButton *background = colorButton(page, 2);
    QVERIFY(background);

    QColor offered;
    DialogAnswerer answers;
    // Queued answers are used in order: the first picker accepts a new colour, and the second,
    // queued by cancel, is dismissed.
    answers.then([&](QWidget *w) {
        auto *d = qobject_cast<QColorDialog *>(w);
        QVERIFY(d);
        offered = d->currentColor();
        d->setCurrentColor(QColor(0x12, 0xAB, 0xCD));
        d->accept();
    });
    answers.cancel();
    QTest::mouseClick(background, Qt::LeftButton);
    // The picker opens on the colour currently in use.
    QCOMPARE(offered, QColor(0x53, 0x58, 0x70));
    QCOMPARE(page->backgroundLabel->text(), QStringLiteral("#12abcd"));
    QTest::mouseClick(background, Qt::LeftButton);
    QVERIFY(answers.done());
    // The cancelled pick leaves the label at the colour accepted before.
    QCOMPARE(page->backgroundLabel->text(), QStringLiteral("#12abcd"));
    // Not in the view before Apply.
    QCOMPARE(view->settings.colors.background, QStringLiteral("#535870"));

    click(&dialog, "Apply");
    QCOMPARE(view->settings.colors.background, QStringLiteral("#12abcd"));
    // The pixel at (2, 2) shows background once the view repaints with the applied colour.
    QCOMPARE(paintedPixel(view, 2, 2), QColor(0x12, 0xAB, 0xCD));
    QCOMPARE(QSettings(config(), QSettings::IniFormat).value("Colors/background").toString(),
             QStringLiteral("#12abcd"));
}

// The grey-scale box rebuilds the colour map when it changes, and only then.
void TestConfigDialog::greyMapRebuiltOnlyOnChange()
{
    auto win = window();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    auto shown = showDialog(view);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    QVERIFY(!dialog.colorsPage->grayScaleBox->isChecked());
    check(dialog.colorsPage->grayScaleBox);
    click(&dialog, "Apply");
    QVERIFY(view->settings.grayScaleTexture);
    const unsigned char *entry = view->colorMap.palette.data();
    QVERIFY(entry);
    // A grey palette entry has equal red, green and blue bytes.
    QVERIFY(entry[0] == entry[1] && entry[1] == entry[2]);
    // Marked by hand: a second Apply without a change leaves the map alone.
    view->colorMap.palette.data()[0] = 7;
    click(&dialog, "Apply");
    QCOMPARE(int(view->colorMap.palette.data()[0]), 7);
    // A second click unchecks the box, so this Apply is a real change and rebuilds a coloured map.
    check(dialog.colorsPage->grayScaleBox);
    click(&dialog, "Apply");
    entry = view->colorMap.palette.data();
    QVERIFY(!(entry[0] == entry[1] && entry[1] == entry[2]));
    QVERIFY(!view->settings.grayScaleTexture);
}

// Reload reads the file into the pages but keeps the language list and writes nothing; the
// language left in the list is reported by the next Apply.
void TestConfigDialog::reloadKeepsLanguageAndWritesNothing()
{
    writeConfig("[Config]\npointThickness=5\nlanguage=1\n");
    auto win = window();
    QVERIFY(win);
    auto shown = showDialog(win->ui.glWidget);
    QVERIFY(shown);
    ConfigDialog &dialog = *shown;
    // Unsaved edits in the dialog, made before the file changes on disk behind it.
    dialog.settingsPage->languageList->setCurrentIndex(0);
    dialog.configurationPage->pointThicknessBox->setValue(20);
    writeConfig("[Config]\npointThickness=7\nlanguage=1\n");
    const QByteArray before = TestSupport::readFile(config());
    {
        BoxCatcher none;
        click(&dialog, "Reload");
        QVERIFY(none.titles.isEmpty());
    }
    // Reload only reads; the file is byte for byte what was written.
    QCOMPARE(TestSupport::readFile(config()), before);
    QCOMPARE(dialog.configurationPage->pointThicknessBox->value(), 7);
    // The edit to 20 is lost: both the widget and the view take 7 from the file.
    QCOMPARE(win->ui.glWidget->settings.pointThickness, 7);
    // The list keeps index 0 although the file says 1.
    QCOMPARE(dialog.settingsPage->languageList->currentIndex(), 0);
    DialogAnswerer answers;
    answers.button(QMessageBox::No);
    click(&dialog, "Apply");
    // The list's 0 differs from the stored 1, so this Apply asks for a restart.
    QCOMPARE(answers.titles, QStringList{"Attention"});
}

// Under "language" 1 no text of the dialog's pages or of the window's menus is left in English
// where the catalogue has its translation.
void TestConfigDialog::russianHasNoEnglishLeft()
{
    QTranslator qt, own;
    // Language 1 installs the program's own translation for the window and dialog.
    installTranslations(1, qt, own);
    QTranslator ru;
    // A second translator on the same catalogue, used only to look texts up.
    QVERIFY(ru.load(QStringLiteral(":/ru_translate")));
    auto win = window();
    QVERIFY(win);
    ConfigDialog dialog(win->ui.glWidget);
    QStringList shown{dialog.windowTitle()};
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            shown << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            shown << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            shown << group->title();
        // Every widget's tooltip is collected too, empty ones included.
        shown << w->toolTip();
    }
    for (int i = 0; i < dialog.contentsWidget->count(); ++i)
        shown << dialog.contentsWidget->item(i)->text();
    for (QMenu *menu : win->findChildren<QMenu *>()) {
        shown << menu->title();
        for (QAction *action : menu->actions())
            shown << action->text();
    }
    shown << win->ui.menuLight->title();
    // Proves the collected texts are actually translated, and that "Ok" stays as it is under this
    // language.
    QVERIFY(shown.contains(QStringLiteral("Толщина осей:")));
    QVERIFY(shown.contains(QStringLiteral("Ok")));
    for (const QString &text : qAsConst(shown)) {
        for (const char *context : {"QWidget", "ConfigDialog", "MainWindow"}) {
            // An empty result means the catalogue has no entry in that context. A result differing
            // from the text means a translation exists but the English stayed on screen.
            const QString russian = ru.translate(context, text.toUtf8().constData());
            QVERIFY2(russian.isEmpty() || russian == text, qPrintable("left in English: " + text));
        }
    }
}

QTEST_MAIN(TestConfigDialog)
#include "tst_configdialog.moc"
