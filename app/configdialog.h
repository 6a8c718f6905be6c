#pragma once

#include <QDialog>

class ColorsPage;
class ConfigurationPage;
class GLWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class SelectionPage;
class SettingsPage;

// The settings dialog: the view's settings on four pages picked from an icon list. Ok and
// Apply store the pages into the view, push them into every model, redraw and write the
// settings file; Reload reads the file again, Reset deletes it first. Cancel undoes nothing.
class ConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigDialog(GLWidget *view);

    // Paints a colour label: its text is the name "#RRGGBB", its background that colour, its
    // text black when any component is 128 or more, white otherwise.
    static void setColorLabel(const QString &name, QLabel *label);
    // Lets the user pick the label's colour; a cancelled choice changes nothing.
    void pickColorFor(QLabel *label);

    GLWidget *glWidget;
    QListWidget *contentsWidget;
    QStackedWidget *pagesWidget;
    ConfigurationPage *configurationPage;
    SelectionPage *selectionPage;
    SettingsPage *settingsPage;
    ColorsPage *colorsPage;

public slots:
    void changePage(QListWidgetItem *current, QListWidgetItem *previous);
    void changeAxisColor();
    void changePointsColor();
    void changeLinesColor();
    void changeBackgroundColor();
    void changeFrontFacesColor();
    void changeBackFacesColor();
    void changeBoundaryEdgesColor();
    void changeSelectionColor();
    void changeClipPlaneColor();
    void changeSelectionEdgesColor();
    void changePointCellNumbersColor();
    void changeIsolinesColor();

private slots:
    void createIcons();
    void ok_config();
    void reset_config();
    void reload_config();
    void apply_config();

private:
    // Colour labels from the view's colour names.
    void showColors();
    // Every model takes the view's point, shading and isoline settings and rebuilds its lists;
    // the colour-size panel follows when the isolines are shown.
    void pushIntoModels();
};
