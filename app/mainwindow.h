#pragma once

#include "app/mainwindowform.h"

#include <QMainWindow>
#include <QStringList>

class QDockWidget;

// The program's main window: the form with the 3D view, the dock panels it creates and
// closes, and the recent-file state.
class Vistrel : public QMainWindow
{
    Q_OBJECT
public:
    explicit Vistrel(QWidget *parent = nullptr);
    ~Vistrel() override;

    // --- dock panels ---
    void createObjectsControl();
    void closeObjectsControl();
    void createZonesControl();
    void closeZonesControl();
    void createNeighboursControl();
    void closeNeighboursControl();
    void createPointControl();
    void closePointControl();

    // --- opening files ---
    int openFileByPath(const QString &path);
    void updateRecentFileActions();

    // --- settings file ---
    int loadSettings(bool askReopen);
    void saveSettings();

    QStringList RecentFiles;
    QString LastFile;
    QString LastFolder;
    QString prevLastFile;
    Ui::MainWindow ui;

public slots:
    void resizeSlot();

private slots:
    void openFile();
    void refreshFile();
    void clearRecentFileList();
    void openRecentFile();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    template <class Panel> void createControl(Panel *Ui::MainWindow::*pointer);
    template <class Panel> void closeControl(Panel *Ui::MainWindow::*pointer);
    void dockPanel(QDockWidget *panel);
    void undockPanel(QDockWidget *panel);
    // Opens the surface files an Amira script lists, one by one.
    void openScript(const QString &path);
    static QString codeMessage(int code);
};
