/*
 * Reads the interface language from the per-user INI settings file and installs the matching
 * translation catalogues. Both translators belong to the caller and must stay alive while
 * installed. initResources must run first so that ":/ru_translate" resolves from the compiled
 * resources.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

QString settingsFilePath()
{
    return QDir::homePath() + QStringLiteral("/.Vistrel/config.ini");
}

int readInterfaceLanguage()
{
    QSettings file(settingsFilePath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Config"));
    // A key that holds non-numeric text reads as 0, not as the default, so no catalogue is
    // installed.
    const int language = file.value(QStringLiteral("language"), 1).toInt();
    file.endGroup();
    return language;
}

void installTranslations(int language, QTranslator &qtCatalogue, QTranslator &ownCatalogue)
{
    if (language != 1)
        return;
    qtCatalogue.load(QStringLiteral("qt_ru"), QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(&qtCatalogue);
    ownCatalogue.load(QStringLiteral(":/ru_translate"));
    QCoreApplication::installTranslator(&ownCatalogue);
}

void initResources()
{
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(translations);
}
