/*
 * Builds the "Opacity" dock panel and passes its slider's value straight to the view's
 * changeOpacity. The slider is set from the current model's opacity when the panel opens and
 * whenever initFields is called. Every later move of the slider calls ChangeView.
 */
#include "panels/opacitycontrol.h"

#include "panels/panelform.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QSlider>
#include <QVBoxLayout>

void Ui::OpacityControl::setupUi(QDockWidget *dock)
{
    dock->setEnabled(true);
    dock->resize(160, 44);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    dock->setSizePolicy(policy);
    dock->setMinimumSize(160, 44);
    dock->setMaximumSize(99999, 44);
    dock->setFloating(false);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                      | QDockWidget::DockWidgetFloatable);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dockWidgetContents = PanelForm::beginSetup(dock, "OpacityControl");
    verticalLayout = new QVBoxLayout(dockWidgetContents);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    horizontalSlider = new QSlider(dockWidgetContents);
    horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    horizontalSlider->setMinimumSize(50, 10);
    horizontalSlider->setMaximum(255);
    // This 110 stays only while no model is current; otherwise the constructor replaces it with
    // the model's value.
    horizontalSlider->setValue(110);
    horizontalSlider->setOrientation(Qt::Horizontal);
    verticalLayout->addWidget(horizontalSlider);
    PanelForm::finishSetup(*this, dock);
}

void Ui::OpacityControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("OpacityControl", "Opacity"));
}

OpacityControl::OpacityControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , ui(new Ui::OpacityControl)
    , glWidget(view)
{
    ui->setupUi(this);
    // Example: an opacity of 0.5 gives int(127.5) = 127. An opacity of 1.0 gives 255, which is
    // above 250 and so becomes 128.
    const int value = currentSliderValue();
    // An opaque model starts half transparent when the panel opens.
    ui->horizontalSlider->setValue(value > 250 ? 128 : value);
    // Connected only after the slider has its start value, so setting that value does not call
    // ChangeView. The next line sends it to the view once instead.
    connect(ui->horizontalSlider, &QSlider::valueChanged, this, &OpacityControl::ChangeView);
    glWidget->changeOpacity(ui->horizontalSlider->value());
    show();
}

OpacityControl::~OpacityControl() = default;

int OpacityControl::currentSliderValue() const
{
    const ModelClass *m = glWidget->modelList.current();
    return m ? int(m->opacity * 255) : ui->horizontalSlider->value();
}

void OpacityControl::ChangeView()
{
    glWidget->changeOpacity(ui->horizontalSlider->value());
}

void OpacityControl::initFields()
{
    ui->horizontalSlider->setValue(currentSliderValue());
}
