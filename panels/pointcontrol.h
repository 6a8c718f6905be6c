#pragma once

#include <QDockWidget>
#include <QString>

#include <memory>

class GLWidget;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {

class PointControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *lnEd_X = nullptr;
    QLineEdit *lnEd_Y = nullptr;
    QLineEdit *lnEd_Z = nullptr;
    QPushButton *pushButton = nullptr;
};

} // namespace Ui

// The "Point control" panel: the coordinates of the picked vertex in three fields; "Save" or
// Return in a field moves the vertex to them.
class PointControl : public QDockWidget
{
    Q_OBJECT
public:
    PointControl(QWidget *parent, GLWidget *view);
    ~PointControl() override;

    // Fills the fields with six significant digits. A field left as shown keeps the vertex's
    // exact coordinate when saved, so the rounding loses nothing.
    void showPoint(float x, float y, float z);

    std::unique_ptr<Ui::PointControl> ui;

private slots:
    void on_pushButton_clicked();
    void on_lnEd_X_returnPressed();
    void on_lnEd_Y_returnPressed();
    void on_lnEd_Z_returnPressed();

private:
    GLWidget *glWidget;
    // The texts last shown: a field still holding its text keeps the vertex's coordinate.
    QString shown[3];
};
