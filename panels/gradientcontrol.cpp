/*
 * Paints the colour legend of the current model straight onto the dock with QPainter. It draws a
 * vertical gradient from the colour map's RGBA palette, white ticks beside it, five intermediate
 * values, the maximum and minimum, and the current function's name. Nothing is drawn without a
 * current model or when its functionLocation is 0. The numbers and the name are left out when the
 * function has no range.
 */
#include "panels/gradientcontrol.h"

#include "model/modellistclass.h"
#include "view/glwidget.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

void Ui::GradientControl::setupUi(QDockWidget *dock)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("GradientControl"));
    dock->setEnabled(true);
    dock->resize(160, 250);
    dock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dock->setMinimumSize(160, 250);
    dock->setMaximumSize(160, 250);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    dock->setWidget(dockWidgetContents);
    retranslateUi(dock);
    QMetaObject::connectSlotsByName(dock);
}

void Ui::GradientControl::retranslateUi(QDockWidget *dock)
{
    dock->setWindowTitle(QCoreApplication::translate("GradientControl", "Gradient"));
}

GradientControl::GradientControl(QWidget *parent, GLWidget *view)
    : QDockWidget(parent)
    , glWidget(view)
    , ui(new Ui::GradientControl)
{
    ui->setupUi(this);
}

GradientControl::~GradientControl() = default;

namespace {

// Bold "Arial" of the given size, or its metric twin where Arial is not installed.
QFont legendFont(int points)
{
    // The font list is looked up once, on the first call, and the answer kept for every later
    // paint.
    static const bool hasArial = QFontDatabase().families().contains(QStringLiteral("Arial"));
    QFont font(hasArial ? QStringLiteral("Arial") : QStringLiteral("Liberation Sans"), points,
               QFont::Bold);
    return font;
}

QString legendNumber(double value) { return QString::number(value, 'g', 6); }

} // namespace

void GradientControl::paintEvent(QPaintEvent *)
{
    const ModelClass *m = glWidget->modelList.current();
    if (!m || m->functionLocation == 0)
        return;
    QPainter painter(this);

    const ColorMapClass &map = glWidget->colorMap;
    // The palette stores four bytes per colour, so the count is limited to the colours actually
    // held. For example, map.count 8 with 20 bytes gives 5, and an empty palette gives no bar.
    const int count = map.palette ? std::min(map.count, int(map.palette.size() / 4)) : 0;
    if (count > 0) {
        const unsigned char *rgba = map.palette.data();
        const auto colour = [rgba](int i) {
            return QColor(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], 255);
        };
        QLinearGradient gradient(0, 25, 0, 225);
        // One colour fills the whole bar. With more, colour 0 sits at the bottom (position 1) and
        // the last at the top: for 3 colours the positions are 1, 0.5 and 0.
        if (count == 1) {
            gradient.setColorAt(0, colour(0));
            gradient.setColorAt(1, colour(0));
        }
        for (int i = 0; count > 1 && i < count; ++i)
            gradient.setColorAt(double(count - 1 - i) / (count - 1), colour(i));
        painter.setBrush(gradient);
        painter.drawRect(2, 25, 30, 200);
    }

    painter.setBrush(Qt::white);
    // Thick ticks mark the top, bottom and middle of the bar. Five thin ticks fill each half at
    // steps of 16.6 pixels.
    painter.drawRect(32, 25, 10, 3);
    painter.drawRect(32, 222, 10, 3);
    painter.drawRect(32, 124, 10, 2);
    for (int i = 0; i < 5; ++i) {
        painter.drawRect(32, int(41 + 16.6 * i), 5, 1);
        painter.drawRect(32, int(141 + 16.6 * i), 5, 1);
    }

    const bool inCells = m->functionLocation != 1;
    const int f = m->currentFunction;
    // A function without a range entry shows the bar alone.
    float low, high;
    if (!m->currentFunctionRange(inCells, low, high))
        return;
    const double max = high, min = low;
    // Five values at equal sixths below the maximum, 33.3 pixels apart: range 0..6 gives 5, 4, 3,
    // 2, 1. They use the painter's default font, because the bold size-12 font is set only after
    // them.
    for (int k = 1; k <= 5; ++k)
        painter.drawText(QPoint(45, int(25 + 33.3 * k)), legendNumber(max - k * (max - min) / 6));
    painter.setFont(legendFont(12));
    painter.drawText(QPoint(45, 35), legendNumber(max));
    painter.drawText(QPoint(45, 230), legendNumber(min));
    const QStringList &names = inCells ? m->cellFunctionNames : m->vertexFunctionNames;
    // A function index past the names leaves the title out.
    if (f < names.size()) {
        painter.setFont(legendFont(14));
        painter.drawText(QPoint(2, 20), names.at(f));
    }
}
