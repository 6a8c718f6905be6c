#pragma once

#include <QString>

class QTranslator;

// "~/.Vistrel/config.ini", the settings file.
QString settingsFilePath();

// The "language" of group "Config" in the settings file; 1 (Russian) when the file or
// the key is missing.
int readInterfaceLanguage();

// For language 1, loads Qt's "qt_ru" and the program's ":/ru_translate" into the two
// translators and installs both, found or not; any other language installs nothing.
void installTranslations(int language, QTranslator &qtCatalogue, QTranslator &ownCatalogue);

// Registers the icons and the catalogue compiled into the interface library.
void initResources();
