/*
 * Builds the "Stereo 3D settings" panel and copies its values into the current model's stereo
 * factors. Three spin boxes in a grid set the near, focal and far factors. Two radio buttons
 * choose ortho or frustum projection and rename the grid's labels to match. A check box sets the
 * model's invertChannel flag and repaints. The factorRows table drives both the building of the
 * spin boxes and their connection to ChangeView.
 */
#include "panels/stereo3dcontrol.h"

#include "panels/panelform.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

// The rows of the factor grid: label, spin box, range, step. Every box starts at 1.
struct FactorRow {
    QLabel *Ui::Stereo3DControl::*label;
    const char *labelName;
    QDoubleSpinBox *Ui::Stereo3DControl::*box;
    const char *boxName;
    double limit;
    double step;
};

// Example: eye X runs from -5 to 5 in steps of 0.05; the two Z rows run from -50 to 50 in steps of
// 0.1.
const FactorRow factorRows[] = {
    {&Ui::Stereo3DControl::label_eye_x, "label_eye_x", &Ui::Stereo3DControl::set_eye_x,
     "set_eye_x", 5, 0.05},
    {&Ui::Stereo3DControl::label_eye_z, "label_eye_z", &Ui::Stereo3DControl::set_eye_z,
     "set_eye_z", 50, 0.1},
    {&Ui::Stereo3DControl::label_focus_z, "label_focus_z", &Ui::Stereo3DControl::set_focus_z,
     "set_focus_z", 50, 0.1},
};

// The factor labels of each projection, in row order.
const char *const orthoLabels[] = {QT_TRANSLATE_NOOP("Stereo3DControl", "Eye X-diff"),
                                   QT_TRANSLATE_NOOP("Stereo3DControl", "Eye Z"),
                                   QT_TRANSLATE_NOOP("Stereo3DControl", "Focus Z")};
// QT_TRANSLATE_NOOP only marks the texts for translation. setLabels translates them when they are
// shown, in the same "Stereo3DControl" context.
const char *const frustumLabels[] = {QT_TRANSLATE_NOOP("Stereo3DControl", "Near"),
                                     QT_TRANSLATE_NOOP("Stereo3DControl", "Focus"),
                                     QT_TRANSLATE_NOOP("Stereo3DControl", "Far")};

// Row i of texts goes to the label of factorRows[i]; both tables hold three rows.
void setLabels(Ui::Stereo3DControl &form, const char *const (&texts)[3])
{
    for (int row = 0; row < 3; ++row)
        (form.*factorRows[row].label)
            ->setText(QCoreApplication::translate("Stereo3DControl", texts[row]));
}

} // namespace

void Ui::Stereo3DControl::setupUi(QDockWidget *dock)
{
    PanelForm::fixSize(dock, 160, 180);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dockWidgetContents = PanelForm::beginSetup(dock, "Stereo3DControl");
    layoutWidget = new QWidget(dockWidgetContents);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    // finishSetup scales only this container; the labels and boxes inside follow its grid layout.
    layoutWidget->setGeometry(5, 5, 150, 84);
    gridLayout = new QGridLayout(layoutWidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const FactorRow &factor : factorRows) {
        QLabel *label = new QLabel(layoutWidget);
        label->setObjectName(QLatin1String(factor.labelName));
        gridLayout->addWidget(label, row, 0);
        this->*factor.label = label;
        QDoubleSpinBox *box = new QDoubleSpinBox(layoutWidget);
        box->setObjectName(QLatin1String(factor.boxName));
        box->setMaximumWidth(50);
        box->setDecimals(2);
        box->setRange(-factor.limit, factor.limit);
        box->setSingleStep(factor.step);
        // Set before the constructor connects the boxes, so this start value does not call
        // ChangeView.
        box->setValue(1.0);
        gridLayout->addWidget(box, row, 1);
        this->*factor.box = box;
        ++row;
    }
    rb_frustrum = new QRadioButton(dockWidgetContents);
    rb_frustrum->setObjectName(QStringLiteral("rb_frustrum"));
    rb_frustrum->setGeometry(5, 95, 150, 20);
    rb_ortho = new QRadioButton(dockWidgetContents);
    rb_ortho->setObjectName(QStringLiteral("rb_ortho"));
    rb_ortho->setGeometry(5, 117, 150, 20);
    // Ortho is checked at start, matching the ortho labels that retranslateUi puts up.
    rb_ortho->setChecked(true);
    checkBox_invertChanel = new QCheckBox(dockWidgetContents);
    checkBox_invertChanel->setObjectName(QStringLiteral("checkBox_invertChanel"));
    checkBox_invertChanel->setGeometry(5, 139, 150, 20);
    PanelForm::finishSetup(*this, dock);
}

void Ui::Stereo3DControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("Stereo3DControl", "Stereo 3D settings"));
    setLabels(*this, orthoLabels);
    checkBox_invertChanel->setText(QCoreApplication::translate("Stereo3DControl", "Invert R vs L"));
    rb_ortho->setText(QCoreApplication::translate("Stereo3DControl", "ortho"));
    rb_frustrum->setText(QCoreApplication::translate("Stereo3DControl", "frustrum"));
}

Stereo3DControl::Stereo3DControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , ui(new Ui::Stereo3DControl)
    , glWidget(view)
{
    ui->setupUi(this);
    for (const FactorRow &factor : factorRows)
        connect(ui.get()->*factor.box, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
                this, &Stereo3DControl::ChangeView);
    connect(ui->rb_ortho, &QRadioButton::toggled, this, &Stereo3DControl::ChangeView);
    // A switch toggles both buttons, so ChangeView runs twice. The second run finds the model's
    // ortho already equal and leaves the labels alone.
    connect(ui->rb_frustrum, &QRadioButton::toggled, this, &Stereo3DControl::ChangeView);
    // A new panel writes its own values into the model rather than reading the model's.
    ChangeView();
    show();
}

Stereo3DControl::~Stereo3DControl() = default;

void Stereo3DControl::ChangeView()
{
    ModelClass *m = glWidget->modelList.current();
    if (!m)
        return;
    // The boxes map in row order: eye X to the near factor, eye Z to the focal factor and focus Z
    // to the far factor, matching the frustum labels Near, Focus and Far.
    m->nearFactor = ui->set_eye_x->value();
    m->focalFactor = ui->set_eye_z->value();
    m->farFactor = ui->set_focus_z->value();
    const bool ortho = ui->rb_ortho->isChecked();
    // Labels change only when the projection differs from the model's, so value changes in the
    // boxes do not rewrite them.
    if (ortho != m->ortho) {
        setLabels(*ui, ortho ? orthoLabels : frustumLabels);
        m->ortho = ortho;
    }
    glWidget->updateStereo();
}

void Stereo3DControl::on_checkBox_invertChanel_toggled(bool checked)
{
    ModelClass *m = glWidget->modelList.current();
    if (!m)
        return;
    // This slot is reached through the name-based connection made in finishSetup.
    m->invertChannel = checked;
    glWidget->updateGL();
}
