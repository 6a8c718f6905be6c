#pragma once

#include <QDockWidget>

#include <memory>

class GLWidget;
class ModelClass;
class QCheckBox;
class QGridLayout;
class QLabel;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace Ui {

class IJKControl
{
public:
    void setupUi(QDockWidget *dock);
    void retranslateUi(QDockWidget *dock);

    QWidget *dockWidgetContents = nullptr;
    QWidget *layoutWidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label_i = nullptr;
    QSpinBox *set_i = nullptr;
    QLabel *label_j = nullptr;
    QSpinBox *set_j = nullptr;
    QLabel *label_k = nullptr;
    QSpinBox *set_k = nullptr;
    QLabel *label_z = nullptr;
    QSpinBox *set_z = nullptr;
    QWidget *layoutWidget3 = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QRadioButton *radioButton_boundary = nullptr;
    QRadioButton *radioButton_surface = nullptr;
    QCheckBox *checkBox_edges = nullptr;
};

} // namespace Ui

// The "IJK control" panel: the grids of the current model show their coordinate surfaces
// at the chosen I, J and K indices (-1 for none) instead of their outer faces, optionally
// only in one zone (grid) and with the cut lines added to the edges.
class IJKControl : public QDockWidget
{
    Q_OBJECT
public:
    IJKControl(QWidget *parent, GLWidget *view);
    ~IJKControl() override;

    // The slice planes the model shows: the I, J and K values while "Coordinate surface"
    // is chosen, -1 each while the boundary is shown.
    void shownPlanes(int &i, int &j, int &k) const;

    std::unique_ptr<Ui::IJKControl> ui;

private slots:
    void ChangeView();
    void ChangeIJK();

public slots:
    void DrawEdges();

private:
    // The edge mode the main window's edge actions choose: 1 contour, 2 surface, 0 none.
    int edgeModeOfActions() const;
    // Shows the index ranges of the whole model (zone -1) or of grid `zone`.
    void setRanges(const ModelClass *m, int zone);

    GLWidget *glWidget;
};
