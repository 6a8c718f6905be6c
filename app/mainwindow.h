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
    void createFunctionControl();
    void closeFunctionControl();
    void createGradientControl();
    void closeGradientControl();
    void createZonesControl();
    void closeZonesControl();
    void createNeighboursControl();
    void closeNeighboursControl();
    void createIJKControl();
    void closeIJKControl();
    void createIntersectControl();
    void closeIntersectControl();
    void createColorSizeControl();
    void closeColorSizeControl();
    void createMaterialsControl();
    void closeMaterialsControl();
    void createOpacityControl();
    void closeOpacityControl();
    void createPrimitivesControl();
    void closePrimitivesControl();
    void createStereo3DControl();
    void closeStereo3DControl();
    void createIsoControl();
    void closeIsoControl();
    void createPointControl();
    void closePointControl();

    // --- opening files ---
    int openFileByPath(const QString &path);
    // The translated message of a result code, empty for 0 and unknown codes.
    static QString codeMessage(int code);
    void updateRecentFileActions();

    // --- settings file ---
    int loadSettings(bool askReopen);
    void saveSettings();

    QStringList RecentFiles;
    QString LastFile;
    QString LastFolder;
    QString prevLastFile;
    Ui::MainWindow ui;

    // While one lives, closing and creating panels fits the dock areas and the view once, when
    // it ends, instead of after every panel.
    class DockFitBatch
    {
    public:
        explicit DockFitBatch(Vistrel *window);
        ~DockFitBatch();
        DockFitBatch(const DockFitBatch &) = delete;
        DockFitBatch &operator=(const DockFitBatch &) = delete;

    private:
        Vistrel *window;
    };

public slots:
    void resizeSlot();

private slots:
    void about();
    void preferences();
    void model_info();
    void openFile();
    void saveAsMESH();
    void saveAsOFF();
    void saveAsVTK();
    void saveAsOBJ();
    void saveAsPLY();
    void saveAsDAT();
    void saveAsStarCD();
    void saveAsBinarySTL();
    void saveAsTextSTL();
    // Asks for a file name and saves the current model with the writer the filter names;
    // a failed write is reported in a warning box.
    void saveAs(const QString &filter, bool binary = false);
    void refreshFile();
    void clearRecentFileList();
    void openRecentFile();
    void closeFile();
    void changeShowFullScreen();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    template <class Panel> void createControl(Panel *Ui::MainWindow::*pointer);
    template <class Panel> void closeControl(Panel *Ui::MainWindow::*pointer);
    void dockPanel(QDockWidget *panel);
    void undockPanel(QDockWidget *panel);
    // Lets the panels of each dock area share it without covering one another.
    void fitDockAreas();
    void fitDockArea(Qt::DockWidgetArea area);
    void scheduleDockFit();
    // Fits the view between the docked panels.
    void relayoutView();
    // The kind of panel shown last comes to the front of its tab group.
    void bringToFront(const QString &kind);
    void panelTabClicked(int index);
    void tuneTabBars();
    // Opens the surface files an Amira script lists, one by one.
    void openScript(const QString &path);

    // Kinds of panel (class names), the one the user had last in front first.
    QStringList recentPanels;
    bool fittingDocks = false;
    bool dockFitPending = false;
    int dockFitHolds = 0;
    bool dockFitHeld = false;
    bool layoutHeld = false;
};
