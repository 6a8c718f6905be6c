/*
 * Starts the application: creates the QApplication, reads the interface language and installs its
 * translation catalogues, which live until the event loop ends, then shows the main window and
 * runs the loop.
 */
#include "app/mainwindow.h"
#include "app/startup.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int language = readInterfaceLanguage();
    initResources();
    QTranslator qtCatalogue;
    QTranslator ownCatalogue;
    installTranslations(language, qtCatalogue, ownCatalogue);
    QCoreApplication::setApplicationName(QStringLiteral("Vistrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.259"));
    Vistrel window(nullptr);
    window.show();
    return app.exec();
}
