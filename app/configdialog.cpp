/*
 * Builds and runs the settings dialog: an icon list switches a stack of four pages, and a row of
 * buttons applies, reloads or resets the view's settings. Two tables drive it. colorBindings pairs
 * each colour name in the view's settings with its label on the Colors page, so showing and
 * storing colours are one loop each. pageIcons gives the list entries in stack order, so list row
 * i shows page i. Apply copies the pages into the view's ViewSettings, pushes them into each
 * model, redraws and saves; Reload reads the settings back into the view and every page.
 */
#include "app/configdialog.h"

#include "app/mainwindow.h"
#include "app/settingspages.h"
#include "app/startup.h"
#include "view/glwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Each colour name of the view with its label on the Colors page, in the field order of
// ColorNames.
struct ColorBinding {
    // Member pointers let one loop reach any colour field and its label by table row.
    QString ColorNames::*name;
    QLabel *ColorsPage::*label;
};

// Adding a colour takes one row here; showColors and apply_config both pick it up.
const ColorBinding colorBindings[] = {
    {&ColorNames::points, &ColorsPage::pointsLabel},
    {&ColorNames::edges, &ColorsPage::edgesLabel},
    {&ColorNames::background, &ColorsPage::backgroundLabel},
    {&ColorNames::frontFaces, &ColorsPage::frontFacesLabel},
    {&ColorNames::backFaces, &ColorsPage::backFacesLabel},
    {&ColorNames::boundaryEdges, &ColorsPage::boundaryEdgesLabel},
    {&ColorNames::selection, &ColorsPage::selectionLabel},
    {&ColorNames::axis, &ColorsPage::axisLabel},
    {&ColorNames::clipPlane, &ColorsPage::clipPlaneLabel},
    {&ColorNames::selectionEdges, &ColorsPage::selectionEdgesLabel},
    {&ColorNames::pointCell, &ColorsPage::pointCellLabel},
    {&ColorNames::isolines, &ColorsPage::isolinesLabel},
};

// The page list's entries, in the order of the page stack.
struct PageIcon {
    const char *icon;
    const char *text;
};

// The order must match the addWidget calls in the constructor, because changePage uses the list
// row as the stack index.
const PageIcon pageIcons[] = {
    {":/draw", QT_TRANSLATE_NOOP("ConfigDialog", "Draw")},
    {":/selection", QT_TRANSLATE_NOOP("ConfigDialog", "Selection")},
    {":/settings", QT_TRANSLATE_NOOP("ConfigDialog", "Settings")},
    {":/colors", QT_TRANSLATE_NOOP("ConfigDialog", "Colors")},
};

} // namespace

ConfigDialog::ConfigDialog(GLWidget *view)
    : QDialog(nullptr), glWidget(view)
{
    contentsWidget = new QListWidget(this);
    contentsWidget->setViewMode(QListView::IconMode);
    contentsWidget->setIconSize(QSize(80, 80));
    contentsWidget->setMovement(QListView::Static);
    contentsWidget->setMaximumWidth(110);
    contentsWidget->setSpacing(12);

    // Only the Colors page gets the dialog as parent here; the stack's addWidget reparents the
    // other pages.
    configurationPage = new ConfigurationPage(view);
    selectionPage = new SelectionPage(view);
    settingsPage = new SettingsPage(view);
    colorsPage = new ColorsPage(view, this);

    pagesWidget = new QStackedWidget(this);
    pagesWidget->addWidget(configurationPage);
    pagesWidget->addWidget(selectionPage);
    pagesWidget->addWidget(settingsPage);
    pagesWidget->addWidget(colorsPage);

    // showColors fills the Colors page's labels, so it must come after that page is created.
    showColors();

    auto *okButton = new QPushButton(QStringLiteral("Ok"), this);
    auto *cancelButton = new QPushButton(tr("Cancel"), this);
    auto *applyButton = new QPushButton(tr("Apply"), this);
    auto *resetButton = new QPushButton(tr("Reset"), this);
    auto *reloadButton = new QPushButton(tr("Reload"), this);

    // createIcons connects currentItemChanged first, so setting row 0 below runs changePage and
    // shows the first page.
    createIcons();
    contentsWidget->setCurrentRow(0);

    connect(resetButton, SIGNAL(clicked()), this, SLOT(reset_config()));
    connect(reloadButton, SIGNAL(clicked()), this, SLOT(reload_config()));
    connect(okButton, SIGNAL(clicked()), this, SLOT(ok_config()));
    // Cancel only closes: whatever Apply already stored in the view stays.
    connect(cancelButton, SIGNAL(clicked()), this, SLOT(close()));
    connect(applyButton, SIGNAL(clicked()), this, SLOT(apply_config()));

    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->addWidget(contentsWidget);
    horizontalLayout->addWidget(pagesWidget, 1);

    auto *buttonsLayout = new QHBoxLayout;
    buttonsLayout->addStretch(1);
    buttonsLayout->addWidget(resetButton);
    buttonsLayout->addWidget(reloadButton);
    // The large stretch pushes Ok, Apply and Cancel to the right, away from Reset and Reload.
    buttonsLayout->addStretch(12);
    buttonsLayout->addWidget(okButton);
    buttonsLayout->addWidget(applyButton);
    buttonsLayout->addWidget(cancelButton);

    auto *mainLayout = new QVBoxLayout;
    mainLayout->addLayout(horizontalLayout);
    mainLayout->addStretch(1);
    mainLayout->addSpacing(12);
    mainLayout->addLayout(buttonsLayout);
    setLayout(mainLayout);

    setWindowTitle(tr("Config Dialog"));
}

void ConfigDialog::createIcons()
{
    for (const PageIcon &page : pageIcons) {
        auto *item = new QListWidgetItem(contentsWidget);
        item->setIcon(QIcon(QLatin1String(page.icon)));
        item->setText(tr(page.text));
        item->setTextAlignment(Qt::AlignHCenter);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    connect(contentsWidget, SIGNAL(currentItemChanged(QListWidgetItem*,QListWidgetItem*)), this,
            SLOT(changePage(QListWidgetItem*,QListWidgetItem*)));
}

void ConfigDialog::changePage(QListWidgetItem *current, QListWidgetItem *previous)
{
    // current is null when the list loses its current item; the previous item keeps the page
    // shown.
    QListWidgetItem *item = current ? current : previous;
    if (item)
        pagesWidget->setCurrentIndex(contentsWidget->row(item));
}

// --- colours ---

void ConfigDialog::setColorLabel(const QString &name, QLabel *label)
{
    bool light = false;
    // Offsets 1, 3 and 5 skip the '#' and read the red, green and blue pairs as hex. For
    // "#20A010": 0x20 is 32 and 0x10 is 16, but 0xA0 is 160, so light becomes true and the text is
    // black.
    for (int i = 1; i <= 5; i += 2)
        light = light || name.mid(i, 2).toInt(nullptr, 16) >= 128;
    label->setStyleSheet(QLatin1String(light ? " color: black;" : " color: white;") +
                         QStringLiteral("background-color: %1").arg(name));
    label->setText(name);
}

void ConfigDialog::pickColorFor(QLabel *label)
{
    // The picker starts from the colour named in the label's text; a cancelled picker returns an
    // invalid colour.
    const QColor color = QColorDialog::getColor(QColor(label->text()), this);
    if (color.isValid())
        setColorLabel(color.name(), label);
}

void ConfigDialog::showColors()
{
    // Used at construction and after Reload, so the labels always show the view's stored names.
    for (const ColorBinding &c : colorBindings)
        setColorLabel(glWidget->settings.colors.*c.name, colorsPage->*c.label);
}

void ConfigDialog::changeAxisColor() { pickColorFor(colorsPage->axisLabel); }
void ConfigDialog::changePointsColor() { pickColorFor(colorsPage->pointsLabel); }
void ConfigDialog::changeLinesColor() { pickColorFor(colorsPage->edgesLabel); }
void ConfigDialog::changeBackgroundColor() { pickColorFor(colorsPage->backgroundLabel); }
void ConfigDialog::changeFrontFacesColor() { pickColorFor(colorsPage->frontFacesLabel); }
void ConfigDialog::changeBackFacesColor() { pickColorFor(colorsPage->backFacesLabel); }
void ConfigDialog::changeBoundaryEdgesColor() { pickColorFor(colorsPage->boundaryEdgesLabel); }
void ConfigDialog::changeSelectionColor() { pickColorFor(colorsPage->selectionLabel); }
void ConfigDialog::changeClipPlaneColor() { pickColorFor(colorsPage->clipPlaneLabel); }
void ConfigDialog::changeSelectionEdgesColor() { pickColorFor(colorsPage->selectionEdgesLabel); }
void ConfigDialog::changePointCellNumbersColor() { pickColorFor(colorsPage->pointCellLabel); }
void ConfigDialog::changeIsolinesColor() { pickColorFor(colorsPage->isolinesLabel); }

// --- buttons ---

void ConfigDialog::pushIntoModels()
{
    // Display lists are built by GL calls, which need the view's context made current first.
    glWidget->makeCurrent();
    ModelListClass &models = glWidget->modelList;
    for (int i = 0; i < models.count(); ++i) {
        ModelClass *model = models.at(i);
        model->drawAllPoints = glWidget->settings.drawAllPoints;
        model->shade_type = glWidget->settings.shade_type;
        model->func_isolines = glWidget->settings.func_isolines;
        // The flag is set before buildDisplayLists so that the rebuild also recolours the model.
        model->rebuildColors = true;
        model->buildDisplayLists();
    }
}

void ConfigDialog::apply_config()
{
    // Each page writes its own controls into the shared settings object.
    ViewSettings &s = glWidget->settings;
    configurationPage->storeSettings(s);
    selectionPage->storeSettings(s);
    settingsPage->storeSettings(s);

    const bool grey = colorsPage->grayScaleBox->isChecked();
    // The comparison runs before grayScaleTexture is overwritten below; swapping the two steps
    // would never rebuild the colour map texture.
    if (grey != s.grayScaleTexture) {
        glWidget->makeCurrent();
        glWidget->colorMap.build(s.isoline_V, grey);
        glWidget->colorMap.upload();
    }
    s.grayScaleTexture = grey;

    // The labels' texts are the colour names chosen in the dialog; reloadColors then makes the
    // view use them.
    for (const ColorBinding &c : colorBindings)
        s.colors.*c.name = (colorsPage->*c.label)->text();
    glWidget->reloadColors();

    const int language = settingsPage->languageList->currentIndex();
    if (language != s.language) {
        // The new language index is stored whatever the answer, so saveSettings below writes it
        // even when the user does not restart now.
        s.language = language;
        const auto answer = QMessageBox::information(this, tr("Attention"),
                                                     tr("To change language you must restart the program."),
                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            glWidget->mainWindow()->close();
    }

    s.func_isolines = configurationPage->funcIsolinesButton->isChecked();
    s.isoline_width = configurationPage->isolineWidthBox->value();
    // Isoline brightness goes to the colour map, not to the settings object.
    glWidget->colorMap.isolineBrightness = configurationPage->isolineBrightnessBox->value();

    // Models take the new settings and the view redraws before the settings file is written.
    pushIntoModels();
    glWidget->updateGL();
    glWidget->mainWindow()->saveSettings();
}

void ConfigDialog::ok_config()
{
    apply_config();
    close();
}

void ConfigDialog::reload_config()
{
    // Reload refills the view first, then its colours and models, and only then the pages, which
    // read the reloaded settings.
    glWidget->mainWindow()->loadSettings(false);
    glWidget->reloadColors();
    pushIntoModels();
    const ViewSettings &s = glWidget->settings;
    configurationPage->showSettings(s);
    selectionPage->showSettings(s);
    settingsPage->showSettings(s);
    colorsPage->showSettings(s);
    showColors();
    glWidget->updateGL();
}

void ConfigDialog::reset_config()
{
    // Deleting the file first means the reload that follows cannot read the stored values back.
    QFile::remove(settingsFilePath());
    reload_config();
}
