/*
 * Checks how the main window reads its INI configuration from a private home folder and writes it
 * back. initTestCase points HOME at a temporary folder, and init deletes the .Vistrel folder
 * before every case, so each case starts either with no file or with one it writes itself. Each
 * case builds a Vistrel window and calls loadSettings, then compares the view's settings, the
 * window geometry or the file written on close with fixed values. The tests expect loadSettings to
 * return 0 after a normal read and 1 when the configuration path cannot be read as a file.
 */
#include "guifixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include <cmath>

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void freshStartAndClose();
    void valuesKeptInRange_data();
    void valuesKeptInRange();
    void commandLineFilesAndRecent();
    void reopenQuestion_data();
    void reopenQuestion();
    void unreadableFileReadsAndWritesNothing();
    void windowStaysOnTheScreen_data();
    void windowStaysOnTheScreen();
    void isolineBrightnessNotANumber();

private:
    // The path is built from the same temporary folder that initTestCase exports as HOME, so the
    // tests read the file at the place the window is expected to write it.
    QString config() const { return home.path() + "/.Vistrel/config.ini"; }
    QTemporaryDir home;
};

void TestSettings::initTestCase()
{
    initGuiTest();
    QVERIFY(home.isValid());
    // HOME is set before any window exists, so every case in this class reads and writes under the
    // temporary folder.
    qputenv("HOME", home.path().toLocal8Bit());
}

void TestSettings::init()
{
    // Cases that write their own config.ini must first recreate this folder with mkpath, because
    // it is gone at the start of each case.
    QDir(home.path() + "/.Vistrel").removeRecursively();
}

void TestSettings::freshStartAndClose()
{
    {
        Vistrel win;
        win.show();
        // With no file present, the read still succeeds and leaves the defaults checked below.
        QCOMPARE(win.loadSettings(true), 0);
        const ViewSettings &s = win.ui.glWidget->settings;
        QVERIFY(s.selVisiblePrims && s.isBSPenable);
        QCOMPARE(s.colors.background, QStringLiteral("#535870"));
        // Closing writes the file, and the block destroys the window before QSettings opens that
        // file.
        QVERIFY(win.close());
    }
    QSettings file(config(), QSettings::IniFormat);
    // The file must hold exactly these five groups, in sorted order.
    QCOMPARE(file.childGroups(), QStringList({"Colors", "Config", "Stats", "View", "Window"}));
    QCOMPARE(file.value("Window/Maximized").toBool(), true);
    QCOMPARE(file.value("Config/selVisiblePrims").toBool(), true);
    QCOMPARE(file.value("Config/printingQuality").toInt(), 4);
    QCOMPARE(file.value("Colors/background").toString(), QStringLiteral("#535870"));
    QCOMPARE(file.value("Colors/frontFaces").toString(), QStringLiteral("#0000DD"));
    QCOMPARE(file.value("Config/isoline_V").toFloat(), 0.8f);
    file.beginGroup("Config");
    // Adding or removing a Config setting changes this count.
    QCOMPARE(file.childKeys().size(), 27);
}

void TestSettings::valuesKeptInRange_data()
{
    // Each row writes one config fragment and expects printingQuality, pointThickness and the
    // background colour after loading. A key the fragment leaves out keeps its default, which is 4
    // for both numbers.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("background");
    // Out-of-range numbers are clamped rather than rejected: quality 0 becomes 1 and 10000 becomes
    // 64, while point thickness -4 becomes 1 and 99 becomes 30.
    QTest::newRow("zero") << QByteArray("[Config]\nprintingQuality=0\npointThickness=-4\n") << 1 << 1 << "#535870";
    QTest::newRow("huge") << QByteArray("[Config]\nprintingQuality=10000\npointThickness=99\n") << 64 << 30 << "#535870";
    // A colour counts only as "#" plus six hex digits in either case. "red" and the five-digit
    // "#12345" leave the default in place.
    QTest::newRow("bad colour") << QByteArray("[Colors]\nbackground=red\n") << 4 << 4 << "#535870";
    QTest::newRow("short colour") << QByteArray("[Colors]\nbackground=#12345\n") << 4 << 4 << "#535870";
    QTest::newRow("good colour") << QByteArray("[Colors]\nbackground=#0a0B0c\n") << 4 << 4 << "#0a0B0c";
}

void TestSettings::valuesKeptInRange()
{
    QFETCH(QByteArray, line);
    QDir().mkpath(home.path() + "/.Vistrel");
    TestSupport::writeFile(home.path() + "/.Vistrel", "config.ini", line);
    Vistrel win;
    QCOMPARE(win.loadSettings(false), 0);
    const ViewSettings &s = win.ui.glWidget->settings;
    QTEST(s.printingQuality, "quality");
    QTEST(s.pointThickness, "points");
    QTEST(s.colors.background, "background");
    float rgb[3];
    colorFromText(s.colors.background, rgb);
    // The GL clear colour follows the loaded background. Only the first channel is compared with
    // the value colorFromText parses.
    QCOMPARE(win.ui.glWidget->clearColor[0], rgb[0]);
}

void TestSettings::commandLineFilesAndRecent()
{
    QTemporaryDir dir;
    // A one-triangle OFF mesh that both files share.
    const QByteArray tri = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
    const QString a = TestSupport::writeFile(dir.path(), "a.off", tri);
    const QString b = TestSupport::writeFile(dir.path(), "b.off", tri);
    {
        auto win = showWindow();
        QVERIFY(win);
        win->loadSettings(false);
        win->openFileByPath(a);
        win->openFileByPath(b);
        // Closing writes Stats: the last file opened becomes LastFile, and only the earlier file
        // stays in RecentFiles.
        win->close();
    }
    QSettings file(config(), QSettings::IniFormat);
    QCOMPARE(file.value("Stats/LastFile").toString(), b);
    QCOMPARE(file.value("Stats/RecentFiles").toStringList(), QStringList{a});
}

void TestSettings::reopenQuestion_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("title");
    QTest::newRow("english") << false << "Do you want reopen last file?";
    QTest::newRow("russian") << true << "Открыть последний файл?";
}

void TestSettings::reopenQuestion()
{
    QFETCH(bool, russian);
    QTemporaryDir dir;
    const QString last = TestSupport::writeFile(dir.path(), "last.off",
                                                "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    QDir().mkpath(home.path() + "/.Vistrel");
    // The file holds only LastFile, so the reopen question is the only effect loadSettings can
    // have here.
    TestSupport::writeFile(home.path() + "/.Vistrel", "config.ini",
                           "[Stats]\nLastFile=" + last.toUtf8() + "\n");
    QTranslator qt, own;
    // Index 1 selects the Russian translation and 0 the English one, which changes the expected
    // question title.
    installTranslations(russian ? 1 : 0, qt, own);
    auto win = showWindow();
    QVERIFY(win);
    {
        // The catcher answers Yes to the question and records each box's title and text. The text
        // must be exactly the last file's path.
        BoxCatcher boxes(QMessageBox::Yes);
        QCOMPARE(win->loadSettings(true), 0);
        QTEST(boxes.titles.value(0), "title");
        QCOMPARE(boxes.texts, QStringList{last});
    }
    // Two entries means the scene entry plus the reopened model. LastFolder then becomes the
    // folder that file lies in.
    QCOMPARE(win->ui.glWidget->modelList.count(), 2);
    QCOMPARE(win->LastFolder, dir.path());
    // Without the question (files on the command line, or the dialog's Reload) nothing opens.
    BoxCatcher none;
    // Passing false neither asks nor opens anything, so the model count stays at 2.
    win->loadSettings(false);
    QVERIFY(none.titles.isEmpty());
    QCOMPARE(win->ui.glWidget->modelList.count(), 2);
}

void TestSettings::unreadableFileReadsAndWritesNothing()
{
    // Making a folder named config.ini leaves nothing that QSettings can read.
    QDir().mkpath(config()); // a folder where the file should be
    Vistrel win;
    // On a failed read nothing is applied: the flags stay false, the background stays empty and
    // the window keeps 640x480.
    QCOMPARE(win.loadSettings(true), 1);
    const ViewSettings &s = win.ui.glWidget->settings;
    QVERIFY(!s.selVisiblePrims && !s.isBSPenable);
    QVERIFY(s.colors.background.isEmpty());
    QCOMPARE(win.size(), QSize(640, 480));
    // Saving must also leave the folder untouched rather than replace it with a file.
    win.saveSettings();
    QVERIFY(QFileInfo(config()).isDir());
}

void TestSettings::windowStaysOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QRect>("geometry");
    // Each row keeps the window neither maximized nor full screen, so the stored position and size
    // are the ones applied.
    const QByteArray prefix = "[Window]\nMaximized=false\nFullScreen=false\n";
    QTest::newRow("fits") << prefix + "PositionX=100\nPositionY=80\nWidth=640\nHeight=480\n"
                          << QRect(100, 80, 640, 480);
    // When both position and size are unusable, the window falls back to 50,50 with size 750x550.
    QTest::newRow("largest integers")
        << prefix + "PositionX=2147483647\nPositionY=2147483647\nWidth=2147483647\nHeight=2147483647\n"
        << QRect(50, 50, 750, 550);
    // Here only the position is unusable, so it becomes 50,50 while the 700x500 size is kept.
    QTest::newRow("off every screen")
        << prefix + "PositionX=-99999\nPositionY=-99999\nWidth=700\nHeight=500\n"
        << QRect(50, 50, 700, 500);
    // Here a size too large or not positive becomes 750x550, while the position 10,20 is kept.
    QTest::newRow("wider than the screen")
        << prefix + "PositionX=10\nPositionY=20\nWidth=100000\nHeight=400\n"
        << QRect(10, 20, 750, 550);
    QTest::newRow("no size") << prefix + "PositionX=10\nPositionY=20\nWidth=-5\nHeight=0\n"
                             << QRect(10, 20, 750, 550);
    // On a screen narrower than 1640, a 640-wide window at x=1000 runs off the edge, so it moves
    // to 50,50 at its stored size.
    QTest::newRow("hanging over the edge")
        << prefix + "PositionX=1000\nPositionY=20\nWidth=640\nHeight=480\n"
        << QRect(50, 50, 640, 480);
}

// What the file says of the window is used only where the window fits on the screen; the
// file written on exit then holds a place and a size that fit too.
void TestSettings::windowStaysOnTheScreen()
{
    QFETCH(QByteArray, window);
    QFETCH(QRect, geometry);
    QDir().mkpath(home.path() + "/.Vistrel");
    TestSupport::writeFile(home.path() + "/.Vistrel", "config.ini", window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Every expected rectangle assumes that the fallback 50,50,750,550 fits within the available
    // screen area.
    QVERIFY(screen.contains(QRect(50, 50, 750, 550)));
    {
        Vistrel win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        QCOMPARE(win.loadSettings(false), 0);
        QCOMPARE(QRect(win.pos(), win.size()), geometry);
        // The frame, including its decorations, must fit as well, not just the client area.
        QVERIFY(screen.contains(win.frameGeometry()));
        // The window answers its keys: Ctrl+Q closes it. With no window manager the display
        // may not hand it the focus in time, so it is made Qt's active window.
        win.activateWindow();
        QApplication::setActiveWindow(&win);
        QVERIFY(win.isActiveWindow());
        QTest::keyClick(&win, Qt::Key_Q, Qt::ControlModifier);
        // The shortcut hides the window, and the close writes the geometry that is read back
        // below.
        QVERIFY(!win.isVisible());
    }
    QSettings file(config(), QSettings::IniFormat);
    file.beginGroup("Window");
    const QRect written(file.value("PositionX").toInt(), file.value("PositionY").toInt(),
                        file.value("Width").toInt(), file.value("Height").toInt());
    QCOMPARE(written, geometry);
}

void TestSettings::isolineBrightnessNotANumber()
{
    QDir().mkpath(home.path() + "/.Vistrel");
    // A "nan" brightness must be replaced by the 0.8 default, both in the settings and in the
    // colour map.
    TestSupport::writeFile(home.path() + "/.Vistrel", "config.ini",
                           "[Config]\nisoline_V=nan\ngrayScaleTexture=true\n");
    {
        auto win = showWindow();
        QVERIFY(win);
        QCOMPARE(win->loadSettings(false), 0);
        QCOMPARE(win->ui.glWidget->settings.isoline_V, 0.8f);
        QCOMPARE(float(win->ui.glWidget->colorMap.isolineBrightness), 0.8f);
        QVERIFY(win->close());
    }
    QSettings file(config(), QSettings::IniFormat);
    const double written = file.value("Config/isoline_V").toDouble();
    // The saved value must be a finite number equal to the default, not "nan" written back.
    QVERIFY(std::isfinite(written));
    QCOMPARE(float(written), 0.8f);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
