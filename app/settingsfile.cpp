/*
 * Reads and writes the INI settings file: window geometry, last and recent files, view options and
 * colours. Tables of keys with member pointers drive both directions, so GLWidget::readConfig and
 * saveSettings visit the same Config and Colors keys, with the float isoline_V handled by hand
 * between the two Config tables. Every value read is checked: integers are clamped to the dialog's
 * ranges, isoline_V to 0..1, colours must be "#" plus six hex digits, and a window size or place
 * that fits no screen falls back to defaults. closeEvent saves the settings before the window
 * closes.
 */
#include "app/mainwindow.h"

#include "app/startup.h"
#include "view/glwidget.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <limits>

// --- settings file ---

namespace {

// The "Config" keys in field order with their file defaults; the integer keys also carry
// the range the settings dialog allows, to which a value read from the file is held.
struct IntKey {
    const char *key;
    // Member pointer to the ViewSettings field the key fills, so one table entry serves both
    // reading and writing.
    int ViewSettings::*field;
    // Stored when the key is absent; low and high bound what a read may store, whatever the file
    // holds.
    int fallback;
    int low;
    int high;
};

struct BoolKey {
    const char *key;
    bool ViewSettings::*field;
    bool fallback;
};

// Exactly one of the two pointers is set in each entry; readKey and writeKey test intKey and
// otherwise use boolKey.
struct ConfigKey {
    const IntKey *intKey;
    const BoolKey *boolKey;
};

const IntKey pointThickness{"pointThickness", &ViewSettings::pointThickness, 4, 1, 30};
const IntKey selPointThickness{"selPointThickness", &ViewSettings::selPointThickness, 8, 1, 30};
const IntKey lineThickness{"lineThickness", &ViewSettings::lineThickness, 1, 1, 20};
const IntKey boundLineThickness{"boundLineThickness", &ViewSettings::boundLineThickness, 3, 1, 20};
const IntKey axisThickness{"axisThickness", &ViewSettings::axisThickness, 1, 1, 20};
const IntKey printingQuality{"printingQuality", &ViewSettings::printingQuality, 4, 1, 64};
const BoolKey selActiveMat{"selActiveMat", &ViewSettings::selActiveMat, false};
const BoolKey selAllPoints{"selAllPoints", &ViewSettings::selAllPoints, true};
const BoolKey selVisiblePrims{"selVisiblePrims", &ViewSettings::selVisiblePrims, true};
const BoolKey saveColorAsMat{"saveColorAsMat", &ViewSettings::saveColorAsMat, true};
const BoolKey isBSPenable{"isBSPenable", &ViewSettings::isBSPenable, true};
const BoolKey visOnlyOneModel{"visOnlyOneModel", &ViewSettings::visOnlyOneModel, false};
const BoolKey drawAllPoints{"drawAllPoints", &ViewSettings::drawAllPoints, false};
const BoolKey shadeType{"shade_type", &ViewSettings::shade_type, false};
const BoolKey saveMatInOFF{"saveMatInOFF", &ViewSettings::saveMatInOFF, true};
const BoolKey scaleToScreen{"scaleToScreen", &ViewSettings::scaleToScreen, true};
// Any language value is kept: the start-up takes every value but 1 as English, and the
// settings dialog shows no entry for one it does not list.
const IntKey language{"language", &ViewSettings::language, 1, std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max()};
const BoolKey autocenter{"autocenter", &ViewSettings::autocenter, true};
const BoolKey tmatrix{"tmatrix", &ViewSettings::tmatrix, false};
const BoolKey neighOnFly{"neighOnFly", &ViewSettings::neighOnFly, false};
const BoolKey loadAsCellFunc{"loadAsCellFunc", &ViewSettings::loadAsCellFunc, true};
const BoolKey onlyIntersectPlane{"onlyIntersectPlane", &ViewSettings::onlyIntersectPlane, true};
// join is held to 0..2, the three join choices of the settings page.
const IntKey join{"join", &ViewSettings::join, 0, 0, 2};
const BoolKey funcIsolines{"func_isolines", &ViewSettings::func_isolines, true};
// isoline_V, a float, stands between these two.
const IntKey isolineWidth{"isoline_width", &ViewSettings::isoline_width, 1, 1, 10};
const BoolKey grayScaleTexture{"grayScaleTexture", &ViewSettings::grayScaleTexture, false};

// Keys are looked up by name, so the split into two tables is needed only because isoline_V is
// read and written outside them.
const ConfigKey configBeforeIsoline[] = {
    {&pointThickness, nullptr}, {&selPointThickness, nullptr}, {&lineThickness, nullptr},
    {&boundLineThickness, nullptr}, {&axisThickness, nullptr}, {&printingQuality, nullptr},
    {nullptr, &selActiveMat}, {nullptr, &selAllPoints}, {nullptr, &selVisiblePrims},
    {nullptr, &saveColorAsMat}, {nullptr, &isBSPenable}, {nullptr, &visOnlyOneModel},
    {nullptr, &drawAllPoints}, {nullptr, &shadeType}, {nullptr, &saveMatInOFF},
    {nullptr, &scaleToScreen}, {&language, nullptr}, {nullptr, &autocenter},
    {nullptr, &tmatrix}, {nullptr, &neighOnFly}, {nullptr, &loadAsCellFunc},
    {nullptr, &onlyIntersectPlane}, {&join, nullptr}, {nullptr, &funcIsolines},
};
const ConfigKey configAfterIsoline[] = {{&isolineWidth, nullptr}, {nullptr, &grayScaleTexture}};

const char isolineKey[] = "isoline_V";
// Stands in when isoline_V is missing or reads as NaN.
constexpr double isolineFallback = 0.8;

// The "Window" defaults: where and how large a window that is neither maximised nor full
// screen opens.
constexpr int windowX = 50;
constexpr int windowY = 50;
constexpr int windowWidth = 750;
constexpr int windowHeight = 550;

// Whether a window of the size fits on one of the available screens, and whether, placed at
// the position, it lies whole on one of them. Computed wide, so no value of the file can
// overflow.
bool sizeFits(qint64 width, qint64 height)
{
    // A zero or negative size never fits, so it falls back to the defaults.
    if (width <= 0 || height <= 0)
        return false;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // One screen wide and tall enough suffices; with no screens at all any_of yields false.
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        const QRect area = screen->availableGeometry();
        return width <= area.width() && height <= area.height();
    });
}

// With a single screen at (0,0) sized 1920x1080, x = 1800 and width = 750 give 2550 > 1920, so the
// place fails and the default position is used even though the size fits.
bool placeFits(qint64 x, qint64 y, qint64 width, qint64 height)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        const QRect area = screen->availableGeometry();
        return x >= area.x() && y >= area.y() && x + width <= qint64(area.x()) + area.width()
            && y + height <= qint64(area.y()) + area.height();
    });
}

// The "Colors" keys in the order they are read and written, with their defaults.
struct ColorKey {
    const char *key;
    QString ColorNames::*field;
    const char *fallback;
};

// The fallbacks themselves pass isColorName, so a rejected value always ends in a valid colour.
const ColorKey colorKeys[] = {
    {"axis", &ColorNames::axis, "#000000"},
    {"backFaces", &ColorNames::backFaces, "#00DD00"},
    {"background", &ColorNames::background, "#535870"},
    {"boundaryEdges", &ColorNames::boundaryEdges, "#FF0000"},
    {"clipPlane", &ColorNames::clipPlane, "#A0A0A0"},
    {"frontFaces", &ColorNames::frontFaces, "#0000DD"},
    {"edges", &ColorNames::edges, "#000000"},
    {"points", &ColorNames::points, "#000000"},
    {"selection", &ColorNames::selection, "#FFFFFF"},
    {"selectionEdges", &ColorNames::selectionEdges, "#000000"},
    {"pointCell", &ColorNames::pointCell, "#000000"},
    {"isolines", &ColorNames::isolines, "#000000"},
};

// Integers are clamped after conversion: a stored pointThickness of 99 becomes 30, and text toInt
// cannot read gives 0, which becomes the low bound 1.
void readKey(QSettings &file, const ConfigKey &k, ViewSettings &s)
{
    if (k.intKey) {
        const IntKey &i = *k.intKey;
        s.*i.field = std::clamp(file.value(QLatin1String(i.key), i.fallback).toInt(), i.low, i.high);
    } else {
        // Bools go through QVariant::toBool with no further check.
        s.*k.boolKey->field = file.value(QLatin1String(k.boolKey->key), k.boolKey->fallback).toBool();
    }
}

// Fields are written unchanged; ranges are applied only when reading.
void writeKey(QSettings &file, const ConfigKey &k, const ViewSettings &s)
{
    if (k.intKey)
        file.setValue(QLatin1String(k.intKey->key), s.*k.intKey->field);
    else
        file.setValue(QLatin1String(k.boolKey->key), s.*k.boolKey->field);
}

bool isColorName(const QString &text)
{
    // A single static pattern, anchored at both ends: "#a0B1c2" matches, while "red", "#FFF" or
    // "#FFFFFF " are replaced by the fallback.
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return form.match(text).hasMatch();
}

} // namespace

void GLWidget::readConfig(QSettings &file)
{
    // sync reloads the file so values written through another QSettings object are seen before
    // reading.
    file.sync();
    file.beginGroup(QStringLiteral("Config"));
    for (const ConfigKey &k : configBeforeIsoline)
        readKey(file, k, settings);
    // NaN would pass std::clamp unchanged, so it is replaced first; after that 1.7 becomes 1.0 and
    // -0.2 becomes 0.0.
    double isoline = file.value(QLatin1String(isolineKey), isolineFallback).toDouble();
    if (std::isnan(isoline))
        isoline = isolineFallback;
    settings.isoline_V = float(std::clamp(isoline, 0.0, 1.0));
    for (const ConfigKey &k : configAfterIsoline)
        readKey(file, k, settings);
    file.endGroup();

    file.beginGroup(QStringLiteral("Colors"));
    for (const ColorKey &c : colorKeys) {
        const QString text = file.value(QLatin1String(c.key), QLatin1String(c.fallback)).toString();
        settings.colors.*c.field = isColorName(text) ? text : QLatin1String(c.fallback);
    }
    file.endGroup();

    // The clear colour follows the background setting, with alpha forced to 1 whatever
    // colorFromText wrote there.
    colorFromText(settings.colors.background, clearColor);
    clearColor[3] = 1.0f;
    colorMap.isolineBrightness = settings.isoline_V;
    // The grey texture is built from isoline_V, so it is rebuilt whenever settings are read;
    // makeCurrent comes first so the build and upload run with this widget's context current.
    if (settings.grayScaleTexture) {
        makeCurrent();
        colorMap.build(settings.isoline_V, true);
        colorMap.upload();
    }
    updateInterface();
}

// Returns 1 if the settings file reports an error status on opening, otherwise 0. With askReopen
// the user is offered LastFile once all settings are applied.
int Vistrel::loadSettings(bool askReopen)
{
    ui.statusbar->showMessage(tr("Load settings"));
    QSettings file(settingsFilePath(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        ui.statusbar->clearMessage();
        return 1;
    }
    file.beginGroup(QStringLiteral("Window"));
    // Maximized defaults to true, so a missing key opens the window maximised; FullScreen is
    // consulted only when Maximized is false.
    if (file.value(QStringLiteral("Maximized"), true).toBool()) {
        showMaximized();
    } else if (file.value(QStringLiteral("FullScreen"), false).toBool()) {
        showFullScreen();
    } else {
        // A size or a place that does not fit on an available screen would push the window
        // out of reach: the defaults stand in for it.
        int width = file.value(QStringLiteral("Width"), windowWidth).toInt();
        int height = file.value(QStringLiteral("Height"), windowHeight).toInt();
        if (!sizeFits(width, height)) {
            width = windowWidth;
            height = windowHeight;
        }
        // The place is checked with the size already corrected, so a size that fell back to
        // 750x550 is the one tested against the screen.
        int x = file.value(QStringLiteral("PositionX"), windowX).toInt();
        int y = file.value(QStringLiteral("PositionY"), windowY).toInt();
        if (!placeFits(x, y, width, height)) {
            x = windowX;
            y = windowY;
        }
        move(x, y);
        resize(width, height);
    }
    file.endGroup();
    file.beginGroup(QStringLiteral("Stats"));
    LastFolder = file.value(QStringLiteral("LastFolder"), QDir::currentPath()).toString();
    LastFile = file.value(QStringLiteral("LastFile"), QString()).toString();
    // updateRecentFileActions runs at once, dropping paths that no longer exist before the menu is
    // filled.
    RecentFiles = file.value(QStringLiteral("RecentFiles"), QString()).toStringList();
    file.endGroup();
    updateRecentFileActions();
    // Config and Colors are read through the same QSettings object after the Window and Stats
    // groups are closed.
    ui.glWidget->readConfig(file);
    ui.statusbar->clearMessage();
    // Only an existing LastFile is offered, with Yes as the default answer; its folder becomes
    // LastFolder either way.
    if (askReopen && QFileInfo::exists(LastFile)) {
        LastFolder = QFileInfo(LastFile).absolutePath();
        const auto answer = QMessageBox::question(this, tr("Do you want reopen last file?"), LastFile,
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            openFileByPath(LastFile);
        ui.statusbar->clearMessage();
    }
    return 0;
}

void Vistrel::saveSettings()
{
    ui.statusbar->showMessage(tr("Saving settings"));
    QSettings file(settingsFilePath(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        ui.statusbar->clearMessage();
        return;
    }
    // Every key is wiped before writing, so keys this function does not write are dropped from the
    // file.
    file.clear();
    file.beginGroup(QStringLiteral("Window"));
    file.setValue(QStringLiteral("Maximized"), isMaximized());
    file.setValue(QStringLiteral("FullScreen"), isFullScreen());
    // Position and size are saved even when the window is maximised or full screen; loadSettings
    // uses them only when neither flag is set.
    file.setValue(QStringLiteral("PositionX"), x());
    file.setValue(QStringLiteral("PositionY"), y());
    file.setValue(QStringLiteral("Width"), width());
    file.setValue(QStringLiteral("Height"), height());
    file.endGroup();
    file.beginGroup(QStringLiteral("Stats"));
    file.setValue(QStringLiteral("LastFolder"), LastFolder);
    file.setValue(QStringLiteral("LastFile"), LastFile);
    file.setValue(QStringLiteral("RecentFiles"), RecentFiles);
    file.endGroup();
    file.beginGroup(QStringLiteral("View"));
    file.setValue(QStringLiteral("Axes"), ui.actionShowAxes->isChecked());
    file.setValue(QStringLiteral("ViewTransparent"), ui.actionViewTransparent->isChecked());
    file.setValue(QStringLiteral("ShowIn3D"), ui.actionShowIn3D->isChecked());
    file.endGroup();
    const ViewSettings &s = ui.glWidget->settings;
    file.beginGroup(QStringLiteral("Config"));
    for (const ConfigKey &k : configBeforeIsoline)
        writeKey(file, k, s);
    // Written between the two tables, in the same place readConfig reads it.
    file.setValue(QLatin1String(isolineKey), s.isoline_V);
    for (const ConfigKey &k : configAfterIsoline)
        writeKey(file, k, s);
    file.endGroup();
    file.beginGroup(QStringLiteral("Colors"));
    for (const ColorKey &c : colorKeys)
        file.setValue(QLatin1String(c.key), s.colors.*c.field);
    file.endGroup();
    // Flushes the file to storage before the status message is cleared.
    file.sync();
    ui.statusbar->clearMessage();
}

void Vistrel::closeEvent(QCloseEvent *event)
{
    // Settings are saved on every close, before the base class handles the event.
    saveSettings();
    QMainWindow::closeEvent(event);
}
