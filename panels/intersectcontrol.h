#pragma once

#include "model/utils.h"

#include <QDockWidget>
#include <QString>

class GLWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {

class IntersectControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QLineEdit *lineEdit_point = nullptr;
    QLabel *label_point = nullptr;
    QLineEdit *lineEdit_normal = nullptr;
    QLabel *label_normal = nullptr;
    QCheckBox *checkBox_smooth = nullptr;
    QCheckBox *checkBox_clipping_r = nullptr;
    QCheckBox *checkBox_include = nullptr;
    QCheckBox *checkBox_invert = nullptr;
    QPushButton *reloadSelectButton = nullptr;
    QPushButton *pushButton_OK = nullptr;
};

} // namespace Ui

// The "Intersection" panel: a plane typed as a point and a normal, or dragged in the view
// while "Draw clipping rectangle" is checked. Apply filters the cells of a mesh-only model
// in place and cuts the grids of any other model into a new child model.
class IntersectControl : public QDockWidget
{
    Q_OBJECT
public:
    IntersectControl(QWidget *parent, GLWidget *view);
    ~IntersectControl() override;

private:
    GLWidget *glWidget;

public:
    Ui::IntersectControl *ui;

public slots:
    // A field of three numbers split at ";" overwrites the triple; any other field leaves it.
    void get_point(_DREAL3 &point);
    void get_normal(_DREAL3 &normal);
    void set_point(const _DREAL3 &point);
    void set_normal(const _DREAL3 &normal);
    void ChangeView();
    void ChangeSurf();
    void initialize();

private slots:
    void on_reloadSelectButton_clicked();

private:
    void showPoint(const QString &text);
    void showNormal(const QString &text);
    // The plane of the fields over the clip plane's own. A field still showing the text the
    // panel wrote keeps the clip plane's exact value behind it, so that dragging the plane
    // loses nothing to the decimals shown.
    void typedPlane(_DREAL3 &point, _DREAL3 &normal);

    QString shownPoint;
    QString shownNormal;
};
