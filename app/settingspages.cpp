/*
 * Builds four pages of the settings dialog and moves values between their widgets and a
 * ViewSettings. Each page is described by static tables of rows holding member pointers both to
 * the page's widget fields and to ViewSettings fields; small templates create widgets from those
 * rows, store them into the page's members and copy values in either direction. A constructor has
 * to create every widget before it calls showSettings, which dereferences the members those
 * templates fill. All texts go through translate in the QWidget context, and the QT_TRANSLATE_NOOP
 * marks let the translation tools collect the strings.
 */
#include "app/settingspages.h"

#include "view/glwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// The pages have no meta-object of their own: their texts use QWidget's context.
QString text(const char *source)
{
    // Translation happens at call time, so the string is looked up in whatever translator is
    // installed when a page is built.
    return QCoreApplication::translate("QWidget", source);
}

// A spin box with its label, the field it shows and its range.
template <class Page> struct SpinRow {
    // Member pointer into the page: makeSpin writes the created box there, and showSpins reads it
    // back.
    QSpinBox *Page::*box;
    const char *label;
    int ViewSettings::*field;
    int low;
    int high;
};

// Two radio buttons in a group box for one bool field; `firstShows` is the value for which
// the first button is checked.
template <class Page> struct ChoiceRow {
    const char *group;
    QRadioButton *Page::*first;
    const char *firstText;
    QRadioButton *Page::*second;
    const char *secondText;
    bool ViewSettings::*field;
    // drawAllPoints has firstShows true, so "Draw all points" is checked when the field is true;
    // selActiveMat has firstShows false, so "Select all materials" is checked when the field is
    // false.
    bool firstShows;
};

// A check box checked when its field is true.
template <class Page> struct CheckRow {
    QCheckBox *Page::*box;
    const char *text;
    bool ViewSettings::*field;
};

// The row's range is set on the box, so a value outside it passed later by showSpins is held to
// the range by QSpinBox.
template <class Page> QSpinBox *makeSpin(Page *page, const SpinRow<Page> &row)
{
    auto *box = new QSpinBox(page);
    box->setRange(row.low, row.high);
    box->setSingleStep(1);
    page->*row.box = box;
    return box;
}

// Both buttons share the group box as parent, which makes Qt's auto-exclusive radio buttons act as
// one pair; the caller lays out the returned group.
template <class Page> QGroupBox *makeChoice(Page *page, const ChoiceRow<Page> &row)
{
    auto *group = new QGroupBox(text(row.group), page);
    auto *layout = new QVBoxLayout(group);
    page->*row.first = new QRadioButton(text(row.firstText), group);
    page->*row.second = new QRadioButton(text(row.secondText), group);
    layout->addWidget(page->*row.first);
    layout->addWidget(page->*row.second);
    return group;
}

template <class Page> QCheckBox *makeCheck(Page *page, const CheckRow<Page> &row)
{
    auto *box = new QCheckBox(text(row.text), page);
    page->*row.box = box;
    return box;
}

// A group box holding the given widgets one under the other.
QGroupBox *stackGroup(QWidget *page, const char *title, std::initializer_list<QWidget *> widgets)
{
    auto *group = new QGroupBox(text(title), page);
    auto *layout = new QVBoxLayout(group);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return group;
}

// A group box holding a label and a widget side by side.
QGroupBox *pairGroup(QWidget *page, const char *title, const char *label, QWidget *widget)
{
    auto *group = new QGroupBox(text(title), page);
    auto *layout = new QHBoxLayout(group);
    layout->addWidget(new QLabel(text(label), group));
    layout->addWidget(widget);
    return group;
}

// The page's groups top to bottom, then a stretch of 1.
void stackPage(QWidget *page, std::initializer_list<QWidget *> groups)
{
    auto *layout = new QVBoxLayout(page);
    for (QWidget *g : groups)
        layout->addWidget(g);
    // The stretch keeps the groups at the top when the page is taller than its content.
    layout->addStretch(1);
}

// N is deduced from the array, so each table is walked whole.
template <class Page, size_t N> void showSpins(const Page *page, const SpinRow<Page> (&rows)[N], const ViewSettings &s)
{
    for (const SpinRow<Page> &row : rows)
        (page->*row.box)->setValue(s.*row.field);
}

template <class Page, size_t N> void showChoices(const Page *page, const ChoiceRow<Page> (&rows)[N], const ViewSettings &s)
{
    // Both buttons are set explicitly, so the pair shows the field even before either button was
    // ever checked.
    for (const ChoiceRow<Page> &row : rows) {
        (page->*row.first)->setChecked(s.*row.field == row.firstShows);
        (page->*row.second)->setChecked(s.*row.field != row.firstShows);
    }
}

// Only the first button is read: when neither is checked the field gets the second button's value.
template <class Page, size_t N> void storeChoices(const Page *page, const ChoiceRow<Page> (&rows)[N], ViewSettings &s)
{
    for (const ChoiceRow<Page> &row : rows)
        s.*row.field = (page->*row.first)->isChecked() ? row.firstShows : !row.firstShows;
}

template <class Page, size_t N> void showChecks(const Page *page, const CheckRow<Page> (&rows)[N], const ViewSettings &s)
{
    for (const CheckRow<Page> &row : rows)
        (page->*row.box)->setChecked(s.*row.field);
}

template <class Page, size_t N> void storeChecks(const Page *page, const CheckRow<Page> (&rows)[N], ViewSettings &s)
{
    // Each field takes its box's current state directly.
    for (const CheckRow<Page> &row : rows)
        s.*row.field = (page->*row.box)->isChecked();
}

// --- "Draw" ---

using CP = ConfigurationPage;

// The grid of "The thickness", in its row order; the isoline width is the last row.
const SpinRow<CP> thicknessRows[] = {
    {&CP::pointThicknessBox, QT_TRANSLATE_NOOP("QWidget", "Points thickness:"), &ViewSettings::pointThickness, 1, 30},
    {&CP::selPointThicknessBox, QT_TRANSLATE_NOOP("QWidget", "Selected points thickness:"), &ViewSettings::selPointThickness, 1, 30},
    {&CP::lineThicknessBox, QT_TRANSLATE_NOOP("QWidget", "Edges thickness:"), &ViewSettings::lineThickness, 1, 20},
    {&CP::boundLineThicknessBox, QT_TRANSLATE_NOOP("QWidget", "Boundary edges thickness:"), &ViewSettings::boundLineThickness, 1, 20},
    {&CP::axisThicknessBox, QT_TRANSLATE_NOOP("QWidget", "Axis thickness:"), &ViewSettings::axisThickness, 1, 20},
    {&CP::isolineWidthBox, QT_TRANSLATE_NOOP("QWidget", "Isolines width:"), &ViewSettings::isoline_width, 1, 10},
};

// The constructor builds these three groups by index 0, 1, 2, which is their order on the page.
const ChoiceRow<CP> drawChoices[] = {
    {QT_TRANSLATE_NOOP("QWidget", "Draw settings"),
     &CP::drawAllPointsButton, QT_TRANSLATE_NOOP("QWidget", "Draw all points"),
     &CP::drawVisiblePointsButton, QT_TRANSLATE_NOOP("QWidget", "Draw visible points"),
     &ViewSettings::drawAllPoints, true},
    {QT_TRANSLATE_NOOP("QWidget", "Shading settings"),
     &CP::phongButton, QT_TRANSLATE_NOOP("QWidget", "Phong shading (normals for vertices)"),
     &CP::gouraudButton, QT_TRANSLATE_NOOP("QWidget", "Gouraud shading (normals for faces)"),
     &ViewSettings::shade_type, true},
    {QT_TRANSLATE_NOOP("QWidget", "Isolines colors"),
     &CP::funcIsolinesButton, QT_TRANSLATE_NOOP("QWidget", "Draw isolines with function colors"),
     &CP::solidIsolinesButton, QT_TRANSLATE_NOOP("QWidget", "Draw isolines with colid color"),
     &ViewSettings::func_isolines, true},
};

// --- "Selection" ---

using SP = SelectionPage;

// selActiveMat and selVisiblePrims have firstShows false, so their first button stands for the
// false state.
const ChoiceRow<SP> selectionChoices[] = {
    {QT_TRANSLATE_NOOP("QWidget", "By material selection"),
     &SP::allMaterialsButton, QT_TRANSLATE_NOOP("QWidget", "Select all materials"),
     &SP::activeMaterialButton, QT_TRANSLATE_NOOP("QWidget", "Select active material"),
     &ViewSettings::selActiveMat, false},
    {QT_TRANSLATE_NOOP("QWidget", "By points selection"),
     &SP::allPointsButton, QT_TRANSLATE_NOOP("QWidget", "Select triangle, if all points are selected"),
     &SP::anyPointButton, QT_TRANSLATE_NOOP("QWidget", "Select triangle, if any point is selected"),
     &ViewSettings::selAllPoints, true},
    {QT_TRANSLATE_NOOP("QWidget", "By visible selection"),
     &SP::allPrimitivesButton, QT_TRANSLATE_NOOP("QWidget", "Select all primitives"),
     &SP::visiblePrimitivesButton, QT_TRANSLATE_NOOP("QWidget", "Select visible primitives"),
     &ViewSettings::selVisiblePrims, false},
};

const CheckRow<SP> selectionChecks[] = {
    {&SP::neighOnFlyBox, QT_TRANSLATE_NOOP("QWidget", "Finding neighbours on fly"), &ViewSettings::neighOnFly},
};

// --- "Settings" ---

using GP = SettingsPage;

// The order here is only the order the boxes are created in; the constructor places them into
// groups by member name.
const CheckRow<GP> settingsChecks[] = {
    {&GP::saveColorAsMatBox, QT_TRANSLATE_NOOP("QWidget", "Save color as material (if possible)"), &ViewSettings::saveColorAsMat},
    {&GP::bspBox, QT_TRANSLATE_NOOP("QWidget", "Use BSP-sort"), &ViewSettings::isBSPenable},
    {&GP::visOnlyOneModelBox, QT_TRANSLATE_NOOP("QWidget", "Show only last model"), &ViewSettings::visOnlyOneModel},
    {&GP::saveMatInOFFBox, QT_TRANSLATE_NOOP("QWidget", "Save material in OFF (if possible)"), &ViewSettings::saveMatInOFF},
    {&GP::autocenterBox, QT_TRANSLATE_NOOP("QWidget", "Autocentering opening model"), &ViewSettings::autocenter},
    {&GP::scaleToScreenBox, QT_TRANSLATE_NOOP("QWidget", "Scale all models to screen"), &ViewSettings::scaleToScreen},
    {&GP::tmatrixBox, QT_TRANSLATE_NOOP("QWidget", "Copy transform matrix"), &ViewSettings::tmatrix},
    {&GP::loadAsCellFuncBox, QT_TRANSLATE_NOOP("QWidget", "Load materials as cell functions"), &ViewSettings::loadAsCellFunc},
    {&GP::onlyIntersectPlaneBox, QT_TRANSLATE_NOOP("QWidget", "Construct only intersection plane"), &ViewSettings::onlyIntersectPlane},
};

const SpinRow<GP> printingRow = {&GP::printingQualityBox, QT_TRANSLATE_NOOP("QWidget", "Printing quality:"),
                                 &ViewSettings::printingQuality, 1, 64};

// The join buttons in their order; the last stands for every value but 0 and 1.
QRadioButton *GP::*const joinButtons[] = {&GP::joinKeepMaterialsButton, &GP::joinUniqueMaterialsButton,
                                          &GP::joinSeveralZonesButton};
// Entry i labels joinButtons[i], and i is the join value that button stores.
const char *const joinTexts[] = {
    QT_TRANSLATE_NOOP("QWidget", "Join models in one zone without change material numbers"),
    QT_TRANSLATE_NOOP("QWidget", "Join models in one zone with unique material numbers"),
    QT_TRANSLATE_NOOP("QWidget", "Join models in several zone without change material numbers"),
};

// --- "Colors" ---

using OP = ColorsPage;

// The rows of the colour grid; the labels are members in the field order of ColorNames,
// which differs in rows 7 to 9.
struct ColorRow {
    const char *name;
    QLabel *OP::*label;
    // A SLOT() string for a slot of the dialog passed to the ColorsPage constructor, not of the
    // page itself.
    const char *slot;
};

const ColorRow colorRows[] = {
    {QT_TRANSLATE_NOOP("QWidget", "Points"), &OP::pointsLabel, SLOT(changePointsColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Edges"), &OP::edgesLabel, SLOT(changeLinesColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Background"), &OP::backgroundLabel, SLOT(changeBackgroundColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Front faces"), &OP::frontFacesLabel, SLOT(changeFrontFacesColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Back faces"), &OP::backFacesLabel, SLOT(changeBackFacesColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Boundary edges"), &OP::boundaryEdgesLabel, SLOT(changeBoundaryEdgesColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Selected primitives"), &OP::selectionLabel, SLOT(changeSelectionColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Selected edges"), &OP::selectionEdgesLabel, SLOT(changeSelectionEdgesColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Axis"), &OP::axisLabel, SLOT(changeAxisColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Clipping plane"), &OP::clipPlaneLabel, SLOT(changeClipPlaneColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Points and Cells numbers"), &OP::pointCellLabel, SLOT(changePointCellNumbersColor())},
    {QT_TRANSLATE_NOOP("QWidget", "Isolines"), &OP::isolinesLabel, SLOT(changeIsolinesColor())},
};

} // namespace

// --- "Draw" ---

ConfigurationPage::ConfigurationPage(GLWidget *view, QWidget *parent)
    : QWidget(parent), glWidget(view)
{
    // Row r of the grid holds the label and spin box of thicknessRows[r]; the isoline width shares
    // this grid.
    auto *thickness = new QGroupBox(text(QT_TRANSLATE_NOOP("QWidget", "The thickness")), this);
    auto *grid = new QGridLayout(thickness);
    int r = 0;
    for (const SpinRow<CP> &row : thicknessRows) {
        grid->addWidget(new QLabel(text(row.label), thickness), r, 0);
        grid->addWidget(makeSpin(this, row), r, 1);
        ++r;
    }
    auto *isolines = new QGroupBox(text(QT_TRANSLATE_NOOP("QWidget", "Isolines settings")), this);
    auto *isolineGrid = new QGridLayout(isolines);
    // The 0..1 range with steps of 0.01 matches the clamp readConfig applies to isoline_V.
    isolineBrightnessBox = new QDoubleSpinBox(isolines);
    isolineBrightnessBox->setRange(0, 1);
    isolineBrightnessBox->setSingleStep(0.01);
    isolineBrightnessBox->setDecimals(2);
    isolineGrid->addWidget(new QLabel(text(QT_TRANSLATE_NOOP("QWidget", "Isolines brightness:")), isolines), 0, 0);
    isolineGrid->addWidget(isolineBrightnessBox, 0, 1);

    // Groups appear top to bottom in this order, the isoline brightness group last.
    stackPage(this, {thickness, makeChoice(this, drawChoices[0]), makeChoice(this, drawChoices[1]),
                     makeChoice(this, drawChoices[2]), isolines});
    // Called only after every widget member exists.
    showSettings(view->settings);
}

void ConfigurationPage::showSettings(const ViewSettings &s)
{
    showSpins(this, thicknessRows, s);
    showChoices(this, drawChoices, s);
    isolineBrightnessBox->setValue(s.isoline_V);
}

void ConfigurationPage::storeSettings(ViewSettings &s) const
{
    // Every thickness row is written back except isoline width.
    for (const SpinRow<CP> &row : thicknessRows) {
        if (row.field != &ViewSettings::isoline_width)
            s.*row.field = (this->*row.box)->value();
    }
    // func_isolines is skipped, so this loop stores the points and shading choices.
    for (const ChoiceRow<CP> &row : drawChoices) {
        if (row.field != &ViewSettings::func_isolines)
            s.*row.field = (this->*row.first)->isChecked() ? row.firstShows : !row.firstShows;
    }
    // The two-decimal box value is narrowed to float; 0.80 becomes 0.8f.
    s.isoline_V = float(isolineBrightnessBox->value());
}

// --- "Selection" ---

SelectionPage::SelectionPage(GLWidget *view, QWidget *parent)
    : QWidget(parent), glWidget(view)
{
    // The neighbour box sits alone in its own group below the three choice groups.
    stackPage(this, {makeChoice(this, selectionChoices[0]), makeChoice(this, selectionChoices[1]),
                     makeChoice(this, selectionChoices[2]),
                     stackGroup(this, QT_TRANSLATE_NOOP("QWidget", "Neighbours faces"), {makeCheck(this, selectionChecks[0])})});
    showSettings(view->settings);
}

void SelectionPage::showSettings(const ViewSettings &s)
{
    showChoices(this, selectionChoices, s);
    showChecks(this, selectionChecks, s);
}

void SelectionPage::storeSettings(ViewSettings &s) const
{
    storeChoices(this, selectionChoices, s);
    storeChecks(this, selectionChecks, s);
}

// --- "Settings" ---

SettingsPage::SettingsPage(GLWidget *view, QWidget *parent)
    : QWidget(parent), glWidget(view)
{
    // Boxes are created with the page as parent; adding them to the group layouts below moves them
    // into those groups.
    for (const CheckRow<GP> &row : settingsChecks)
        makeCheck(this, row);
    visOnlyOneModelBox->setToolTip(text(QT_TRANSLATE_NOOP("QWidget", "Hide opened models (when opening new one)")));
    // The printing spin box sits beside its label in a horizontal group.
    QGroupBox *printing = pairGroup(this, QT_TRANSLATE_NOOP("QWidget", "Printing settings"), printingRow.label, makeSpin(this, printingRow));
    QGroupBox *opening = stackGroup(this, QT_TRANSLATE_NOOP("QWidget", "Open settings"), {visOnlyOneModelBox, scaleToScreenBox, autocenterBox,
                                                                 loadAsCellFuncBox, tmatrixBox});
    QGroupBox *saving = stackGroup(this, QT_TRANSLATE_NOOP("QWidget", "Saving settings"), {saveColorAsMatBox, saveMatInOFFBox, bspBox});
    QGroupBox *intersection = stackGroup(this, QT_TRANSLATE_NOOP("QWidget", "Intersection settings"), {onlyIntersectPlaneBox});
    QGroupBox *joining = stackGroup(this, QT_TRANSLATE_NOOP("QWidget", "Join settings"), {});
    // Three buttons in joinButtons order, all children of the joining group, so checking one
    // unchecks the others.
    for (int i = 0; i < 3; ++i) {
        this->*joinButtons[i] = new QRadioButton(text(joinTexts[i]), joining);
        joining->layout()->addWidget(this->*joinButtons[i]);
    }
    languageList = new QComboBox(this);
    languageList->addItem(QStringLiteral("English"));
    // Item indices 0 and 1 are the language values the constructor selects below.
    languageList->addItem(QStringLiteral("Русский"));
    QGroupBox *languages = pairGroup(this, QT_TRANSLATE_NOOP("QWidget", "Language settings"), QT_TRANSLATE_NOOP("QWidget", "Interface language:"), languageList);
    stackPage(this, {printing, opening, saving, intersection, joining, languages});

    showSettings(view->settings);
    const int language = view->settings.language;
    languageList->setCurrentIndex(language == 0 || language == 1 ? language : -1);
}

void SettingsPage::showSettings(const ViewSettings &s)
{
    showChecks(this, settingsChecks, s);
    printingQualityBox->setValue(s.printingQuality);
    // A stored join of 2 and one of -3 both check index 2.
    const int join = s.join == 0 || s.join == 1 ? s.join : 2;
    (this->*joinButtons[join])->setChecked(true);
}

void SettingsPage::storeSettings(ViewSettings &s) const
{
    storeChecks(this, settingsChecks, s);
    s.printingQuality = printingQualityBox->value();
    // Starts at 2 and is overwritten by whichever of the first two buttons is checked, so a
    // checked third button or no checked button stores 2.
    s.join = 2;
    for (int i = 0; i < 2; ++i) {
        if ((this->*joinButtons[i])->isChecked())
            s.join = i;
    }
}

// --- "Colors" ---

ColorsPage::ColorsPage(GLWidget *view, QWidget *dialog)
    : QWidget(dialog), glWidget(view)
{
    auto *colors = new QGroupBox(text(QT_TRANSLATE_NOOP("QWidget", "Colors")), this);
    auto *grid = new QGridLayout(colors);
    // Column 0 holds the names, column 1 the colour labels and column 2 the buttons; the first two
    // get at least 160 pixels.
    grid->setColumnMinimumWidth(0, 160);
    grid->setColumnMinimumWidth(1, 160);
    int r = 0;
    for (const ColorRow &row : colorRows) {
        auto *label = new QLabel(colors);
        // The label is stored in the page member the row names, for the dialog to fill.
        this->*row.label = label;
        auto *button = new QPushButton(QStringLiteral("..."), colors);
        // The string-based connect resolves row.slot on the dialog at run time; a name the dialog
        // lacks leaves the button without an effect.
        QObject::connect(button, SIGNAL(clicked()), dialog, row.slot);
        grid->addWidget(new QLabel(text(row.name), colors), r, 0);
        grid->addWidget(label, r, 1);
        grid->addWidget(button, r, 2);
        ++r;
    }
    grayScaleBox = new QCheckBox(text(QT_TRANSLATE_NOOP("QWidget", "Use grey scale texture")), this);
    QGroupBox *texture = stackGroup(this, QT_TRANSLATE_NOOP("QWidget", "Texture settings"), {grayScaleBox});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(colors);
    layout->addWidget(texture);
    // A fixed 160-pixel space below the texture group, then a stretch that takes any height left.
    layout->addSpacing(160);
    layout->addStretch(1);
    showSettings(view->settings);
}

void ColorsPage::showSettings(const ViewSettings &s)
{
    // Only the grey-scale box is set from s here.
    grayScaleBox->setChecked(s.grayScaleTexture);
}
