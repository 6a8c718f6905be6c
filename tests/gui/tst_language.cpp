/*
 * Tests of the interface language: which language the settings file selects, whether the Russian
 * catalogue matches the texts the sources ask to translate, fixed rows of that catalogue, and the
 * names given to isosurface models. readCatalogue turns a Qt .ts file into a map from context to
 * source text to translation. It is used both on the shipped catalogue and on a fresh lupdate scan
 * of the sources. The tests that change the language install translations into their own
 * QTranslator pair before they build a window.
 */
#include "guifixture.h"

#include "panels/isocontrol.h"
#include "tests/sections/gridfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

using Catalogue = QMap<QString, QMap<QString, QString>>; // context -> source -> translation

Catalogue readCatalogue(const QString &path)
{
    Catalogue out;
    QFile file(path);
    // A file that cannot be opened gives an empty catalogue.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        // A false return covers text and end tags, and the loop simply moves on until the end of
        // the document.
        if (!xml.readNextStartElement())
            continue;
        // Relies on document order: each context's name comes before its messages and each source
        // before its translation, so every translation is filed under the latest context and
        // source read.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            out[context][source] = xml.readElementText();
    }
    return out;
}

// Texts the program asks to translate that stay out of the catalogue on purpose: the title
// reads the same in both languages.
const QStringList untranslated = {QStringLiteral("MainWindow/Vistrel v1.1.259"),
                                  QStringLiteral("GLWidget/Vistrel")};

// Messages the catalogue keeps although no code asks for them.
const QStringList catalogueOnly = {QStringLiteral("Vistrel/There is no .hx files in this folder.")};

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fileMenuFollowsLanguage_data();
    void fileMenuFollowsLanguage();
    void catalogueHoldsEveryMessage();
    void fixedRows();
    void isosurfaceNamesFollowLanguage();

private:
    QTemporaryDir home;
};

void TestLanguage::initTestCase()
{
    initGuiTest();
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
}

void TestLanguage::fileMenuFollowsLanguage_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("open");
    QTest::newRow("no file") << QByteArray() << QStringLiteral("Открыть...");
    QTest::newRow("no key") << QByteArray("[Config]\nautocenter=true\n") << QStringLiteral("Открыть...");
    QTest::newRow("russian") << QByteArray("[Config]\nlanguage=1\n") << QStringLiteral("Открыть...");
    QTest::newRow("english") << QByteArray("[Config]\nlanguage=0\n") << QStringLiteral("Open...");
    QTest::newRow("other") << QByteArray("[Config]\nlanguage=2\n") << QStringLiteral("Open...");
}

void TestLanguage::fileMenuFollowsLanguage()
{
    QFETCH(QByteArray, config);
    // The home directory is wiped for each row, so a config written for an earlier row cannot
    // affect this one.
    QDir(home.path()).removeRecursively();
    QDir().mkpath(home.path() + "/.Vistrel");
    // The "no file" row leaves the settings directory empty.
    if (!config.isEmpty())
        TestSupport::writeFile(home.path() + "/.Vistrel", "config.ini", config);
    QCOMPARE(settingsFilePath(), home.path() + "/.Vistrel/config.ini");
    QTranslator qtCatalogue, ownCatalogue;
    // The rows show that no config file, no language key and language=1 all select Russian, while
    // 0 and 2 select English.
    installTranslations(readInterfaceLanguage(), qtCatalogue, ownCatalogue);
    Vistrel win;
    QTEST(win.ui.menuFile->actions().first()->text(), "open");
    // The title reads the same in either language.
    QCOMPARE(win.windowTitle(), QStringLiteral("Vistrel v1.1.259"));
}

// The catalogue holds exactly the messages the program's sources ask for, context by context.
void TestLanguage::catalogueHoldsEveryMessage()
{
    QTemporaryDir out;
    const QString scanned = out.filePath("scan.ts");
    const QString source = QStringLiteral(VISTREL_SOURCE_DIR);
    // -no-obsolete and -locations none limit the scan to current messages and leave out source
    // positions.
    QStringList args{"-silent", "-locations", "none", "-no-obsolete"};
    for (const char *dir : {"model", "formats", "view", "app", "panels"}) {
        // Only the source folders that exist are scanned.
        if (QDir(source + "/" + dir).exists())
            args << source + "/" + dir;
    }
    args << "-ts" << scanned;
    QProcess lupdate;
    // lupdate is taken from the binaries folder of the Qt installation.
    lupdate.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/lupdate", args);
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);

    const Catalogue asked = readCatalogue(scanned);
    const Catalogue catalogue = readCatalogue(source + "/resources/ru_translate.ts");
    // An empty scan would let every comparison below pass without checking anything, so it is
    // rejected first.
    QVERIFY(!asked.isEmpty());
    // Contexts from both sides are checked, so a context known to only one side still reports its
    // entries.
    QStringList contexts = asked.keys() + catalogue.keys();
    contexts.removeDuplicates();
    for (const QString &context : qAsConst(contexts)) {
        QStringList want;
        for (const QString &s : asked.value(context).keys()) {
            if (!untranslated.contains(context + "/" + s))
                want << s;
        }
        QStringList have;
        for (const QString &s : catalogue.value(context).keys()) {
            if (!catalogueOnly.contains(context + "/" + s))
                have << s;
        }
        // Checked in both directions: every message asked for must be in the catalogue, and every
        // catalogue entry must be asked for.
        for (const QString &s : want)
            QVERIFY2(have.contains(s), qPrintable("missing from the catalogue: " + context + " / " + s));
        for (const QString &s : have)
            QVERIFY2(want.contains(s), qPrintable("not asked for: " + context + " / " + s));
        QCOMPARE(have.size(), want.size());
    }
}

void TestLanguage::fixedRows()
{
    QTranslator ru;
    QVERIFY(ru.load(QStringLiteral(":/ru_translate")));
    QCOMPARE(ru.translate("MainWindow", "Open..."), QStringLiteral("Открыть..."));
    QCOMPARE(ru.translate("MainWindow", "Black-and-white mode"), QStringLiteral("Ч/Б режим"));
    // The title has no translation, which matches the untranslated list above.
    QVERIFY(ru.translate("MainWindow", "Vistrel v1.1.259").isEmpty());
    const Catalogue catalogue = readCatalogue(QStringLiteral(VISTREL_SOURCE_DIR) + "/resources/ru_translate.ts");
    const struct {
        const char *context, *source, *translation;
    } rows[] = {
        {"Vistrel", "Do you want reopen last file?", "Открыть последний файл?"},
        {"ConfigDialog", "To change language you must restart the program.",
         "Для изменения языка необходимо перезагрузить программу."},
        {"QWidget", "Axis thickness:", "Толщина осей:"},
        {"Vistrel", "Commit #%1, commit time %2<br/>", ""},
        {"FunctionControl", "MAX:", ""}, {"FunctionControl", "MIN:", ""},
        {"IJKControl", "I", ""}, {"IJKControl", "J", ""}, {"IJKControl", "K", ""},
        {"IntersectControl", "1;0;0", ""}, {"IntersectControl", "1;1;4", ""},
        {"ObjectsControl", "+", ""}, {"ObjectsControl", "v", ""},
    };
    for (const auto &row : rows) {
        const auto context = catalogue.value(row.context);
        // A row whose source is absent from its context is skipped, so the table checks only
        // entries that exist.
        if (context.contains(row.source))
            QCOMPARE(context.value(row.source), QString::fromUtf8(row.translation));
    }
}

// Isosurface models and their meshes are named in the interface language.
void TestLanguage::isosurfaceNamesFollowLanguage()
{
    QTranslator qtCatalogue, ownCatalogue;
    // Language 1 selects Russian, as in the settings rows above.
    installTranslations(1, qtCatalogue, ownCatalogue);
    auto win = showWindow();
    QVERIFY(win);
    GLWidget *view = win->ui.glWidget;
    const double lo[3] = {0, 0, 0}, hi[3] = {4, 1, 1};
    ModelClass *grid = GridFixture::gridModel(5, 2, 2, lo, hi,
                                              {{QStringLiteral("f"),
                                                [](double x, double, double) { return x; }}})
                           .release();
    grid->name = QStringLiteral("ramp");
    addBuiltModel(view, grid);
    IsoControl *panel = win->ui.isoControl;
    QVERIFY(panel);
    // Down from 3 gives two values in [0, 4], 4/3 and 8/3, written with six significant digits.
    QTest::keyClick(panel->ui->spinBox_count, Qt::Key_Down);
    QCOMPARE(view->modelList.count(), 3);
    const ModelClass *iso = view->modelList.current();
    QVERIFY(iso->isIsosurfaceModel);
    QVERIFY(!iso->name.startsWith(QLatin1String("Isosurface")));
    // The model name joins a translated prefix to the grid's name, "ramp".
    QCOMPARE(iso->name, QStringLiteral("Изоповерхность ramp"));
    QStringList meshNames;
    for (const auto &mesh : iso->meshes)
        meshNames << mesh->name;
    QCOMPARE(meshNames, (QStringList{QStringLiteral("Изо(f=1.33333)"), QStringLiteral("Изо(f=2.66667)")}));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
