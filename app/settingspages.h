#pragma once

#include <QWidget>

class GLWidget;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;
struct ViewSettings;

// The four pages of the settings dialog. Each shows the view's settings in its widgets when
// it is built; the dialog reads the widgets back on Apply and sets them again on Reload.
// Their texts are translated in the context "QWidget".

// "Draw": thicknesses, points, shading and isolines.
class ConfigurationPage : public QWidget
{
public:
    ConfigurationPage(GLWidget *view, QWidget *parent = nullptr);
    void showSettings(const ViewSettings &s);
    // Every field the page shows but the isoline colour choice and width, which the dialog
    // stores later in its Apply.
    void storeSettings(ViewSettings &s) const;

    GLWidget *glWidget;
    QSpinBox *pointThicknessBox;
    QSpinBox *selPointThicknessBox;
    QSpinBox *lineThicknessBox;
    QSpinBox *boundLineThicknessBox;
    QSpinBox *axisThicknessBox;
    QRadioButton *drawAllPointsButton;
    QRadioButton *drawVisiblePointsButton;
    QRadioButton *phongButton;
    QRadioButton *gouraudButton;
    QRadioButton *funcIsolinesButton;
    QRadioButton *solidIsolinesButton;
    QDoubleSpinBox *isolineBrightnessBox;
    QSpinBox *isolineWidthBox;
};

// "Selection": how rubber-band and neighbour selection treat materials, points and hidden cells.
class SelectionPage : public QWidget
{
public:
    SelectionPage(GLWidget *view, QWidget *parent = nullptr);
    void showSettings(const ViewSettings &s);
    void storeSettings(ViewSettings &s) const;

    GLWidget *glWidget;
    QRadioButton *allMaterialsButton;
    QRadioButton *activeMaterialButton;
    QRadioButton *allPointsButton;
    QRadioButton *anyPointButton;
    QRadioButton *allPrimitivesButton;
    QRadioButton *visiblePrimitivesButton;
    QCheckBox *neighOnFlyBox;
};

// "Settings": printing, opening, saving, intersection, joining and the interface language.
class SettingsPage : public QWidget
{
public:
    SettingsPage(GLWidget *view, QWidget *parent = nullptr);
    // Every widget but the language list, which the dialog sets only once.
    void showSettings(const ViewSettings &s);
    // Every field but the language, which the dialog compares before it stores it.
    void storeSettings(ViewSettings &s) const;

    GLWidget *glWidget;
    QCheckBox *saveColorAsMatBox;
    QCheckBox *bspBox;
    QCheckBox *visOnlyOneModelBox;
    QCheckBox *saveMatInOFFBox;
    QCheckBox *autocenterBox;
    QCheckBox *scaleToScreenBox;
    QCheckBox *tmatrixBox;
    QCheckBox *loadAsCellFuncBox;
    QCheckBox *onlyIntersectPlaneBox;
    QSpinBox *printingQualityBox;
    QComboBox *languageList;
    QRadioButton *joinKeepMaterialsButton;
    QRadioButton *joinUniqueMaterialsButton;
    QRadioButton *joinSeveralZonesButton;
};

// "Colors": the twelve colour labels with their "..." buttons and the grey-scale texture box.
// The buttons call the dialog's colour slots, so the dialog is the page's parent.
class ColorsPage : public QWidget
{
public:
    ColorsPage(GLWidget *view, QWidget *dialog);
    // The grey-scale box; the colour labels are painted by the dialog.
    void showSettings(const ViewSettings &s);

    GLWidget *glWidget;
    QLabel *pointsLabel;
    QLabel *edgesLabel;
    QLabel *backgroundLabel;
    QLabel *frontFacesLabel;
    QLabel *backFacesLabel;
    QLabel *boundaryEdgesLabel;
    QLabel *selectionLabel;
    QLabel *axisLabel;
    QLabel *clipPlaneLabel;
    QLabel *selectionEdgesLabel;
    QLabel *pointCellLabel;
    QLabel *isolinesLabel;
    QCheckBox *grayScaleBox;
};
