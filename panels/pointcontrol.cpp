/*
 * Shows the picked vertex of the current model in three fields and moves the vertex to the edited
 * values. showPoint fills the fields and remembers their texts. The "Save" button, or Return in
 * any field, runs on_pushButton_clicked. That slot sends the new coordinates to the view, shows
 * where the vertex ended up and reports any field that held no number.
 */
#include "panels/pointcontrol.h"
#include "panels/panelform.h"

#include "app/mainwindow.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

void Ui::PointControl::setupUi(QDockWidget *dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("PointControl"));
    PanelForm::fixSize(dock, 160, 110);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    struct Row {
        QLabel *Ui::PointControl::*label;
        const char *labelName;
        QLineEdit *Ui::PointControl::*field;
        const char *fieldName;
    };
    const Row rows[] = {
        {&Ui::PointControl::label, "label", &Ui::PointControl::lnEd_X, "lnEd_X"},
        {&Ui::PointControl::label_2, "label_2", &Ui::PointControl::lnEd_Y, "lnEd_Y"},
        {&Ui::PointControl::label_3, "label_3", &Ui::PointControl::lnEd_Z, "lnEd_Z"},
    };
    // Rows start 2 pixels down and 21 apart, each 20 high with a 1-pixel gap: tops 2, 23 and 44,
    // leaving top at 65 for the button below.
    int top = 2;
    for (const Row &row : rows) {
        QLabel *label = new QLabel(dockWidgetContents);
        label->setObjectName(QLatin1String(row.labelName));
        label->setGeometry(6, top, 20, 20);
        label->setFont(font);
        QLineEdit *field = new QLineEdit(dockWidgetContents);
        field->setObjectName(QLatin1String(row.fieldName));
        field->setGeometry(28, top, 126, 20);
        this->*row.label = label;
        this->*row.field = field;
        top += 21;
    }
    pushButton = new QPushButton(dockWidgetContents);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setGeometry(44, top + 1, 75, 23);
    // Also connects the slots named on_<object>_<signal>, which is how the button and the three
    // returnPressed slots are reached.
    PanelForm::finishSetup(*this, dock);
}

void Ui::PointControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("PointControl", "Point control"));
    label->setText(QCoreApplication::translate("PointControl", "X:"));
    label_2->setText(QCoreApplication::translate("PointControl", "Y:"));
    label_3->setText(QCoreApplication::translate("PointControl", "Z:"));
    pushButton->setText(QCoreApplication::translate("PointControl", "Save"));
}

PointControl::PointControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , ui(new Ui::PointControl)
    , glWidget(view)
{
    ui->setupUi(this);
    show();
}

PointControl::~PointControl() = default;

void PointControl::showPoint(float x, float y, float z)
{
    const float xyz[3] = {x, y, z};
    QLineEdit *fields[3] = {ui->lnEd_X, ui->lnEd_Y, ui->lnEd_Z};
    for (int a = 0; a < 3; ++a) {
        // Example: 0.123456789 is shown and stored as "0.123457".
        shown[a] = QString::number(xyz[a], 'g', 6);
        fields[a]->setText(shown[a]);
    }
}

void PointControl::on_pushButton_clicked()
{
    ModelClass *m = glWidget->modelList.current();
    const double *current = m ? m->pickedPoint() : nullptr;
    if (!current)
        return;
    const QLineEdit *fields[3] = {ui->lnEd_X, ui->lnEd_Y, ui->lnEd_Z};
    static const char *const axes[3] = {"X", "Y", "Z"};
    double xyz[3];
    QStringList refused;
    for (int a = 0; a < 3; ++a) {
        xyz[a] = current[a];
        const QString text = fields[a]->text().trimmed();
        // An untouched field keeps the exact coordinate rather than its rounded text. Before any
        // showPoint the stored texts are empty, so an empty field also keeps its coordinate.
        if (text == shown[a])
            continue;
        bool ok = false;
        const double value = text.toDouble(&ok);
        // A text that does not parse keeps the coordinate and adds its axis to the message.
        if (ok)
            xyz[a] = value;
        else
            refused << QLatin1String(axes[a]);
    }
    glWidget->changePointAttr(xyz[0], xyz[1], xyz[2]);
    // Read back after the move, so the fields show where the vertex actually is and become the new
    // texts to compare against.
    if (const double *moved = m->pickedPoint())
        showPoint(float(moved[0]), float(moved[1]), float(moved[2]));
    // The view writes its own status line when it paints: say what was kept after that.
    if (!refused.isEmpty()) {
        const QString message = tr("Not a number in %1: the coordinate is left unchanged")
                                    .arg(refused.join(QStringLiteral(", ")));
        // Posted to the event loop. With the view as context, the call is dropped if the view is
        // destroyed first.
        QTimer::singleShot(0, glWidget, [view = glWidget, message] {
            if (Vistrel *mw = view->mainWindow())
                mw->ui.statusbar->showMessage(message);
        });
    }
}

void PointControl::on_lnEd_X_returnPressed() { on_pushButton_clicked(); }
void PointControl::on_lnEd_Y_returnPressed() { on_pushButton_clicked(); }
void PointControl::on_lnEd_Z_returnPressed() { on_pushButton_clicked(); }
