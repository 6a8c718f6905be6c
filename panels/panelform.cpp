/*
 * Scales the fixed places that the panels' forms give for a small font, and starts each form. A
 * form calls beginSetup (or start, which also fixes the size) and places its widgets at unscaled
 * numbers. finishSetup then runs scaleChildren over them before the content widget goes into the
 * dock.
 */
#include "panels/panelform.h"

#include <QApplication>
#include <QDockWidget>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>

#include <cmath>

double PanelForm::scale()
{
    // Computed once, on the first call, so a later change of the application font leaves it
    // unchanged. Example: an average width of 7.05 pixels gives 1.5, so 160 becomes 240. A 4-pixel
    // font gives 1.
    static const double factor =
        qMax(1.0, QFontMetricsF(QApplication::font()).averageCharWidth() / 4.7);
    return factor;
}

int PanelForm::scaled(int length)
{
    return int(std::lround(length * scale()));
}

QSize PanelForm::scaled(const QSize &size)
{
    return QSize(scaled(size.width()), scaled(size.height()));
}

QRect PanelForm::scaled(const QRect &rect)
{
    const int left = scaled(rect.x());
    const int top = scaled(rect.y());
    // Example at 1.5: x 1 with width 1 gives left lround(1.5) = 2 and right scaled(2) = 3, so
    // width 1. A neighbour at x 2 starts at 3 and still meets it.
    return QRect(left, top, scaled(rect.x() + rect.width()) - left,
                 scaled(rect.y() + rect.height()) - top);
}

void PanelForm::scaleChildren(QWidget *parent, int width)
{
    const QList<QWidget *> children = parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : children) {
        // A parent with a layout keeps its children where the layout puts them; only the descent
        // below still happens.
        if (!parent->layout()) {
            QRect place = scaled(w->geometry());
            // A widget the form lets run a few pixels past the panel's edge ends at it, so
            // that what it shows is shown whole.
            if (width > 0 && place.right() >= width)
                place.setRight(width - 1);
            w->setGeometry(place);
        }
        // Only containers of the form's own widgets: the parts inside a spin box, a list or
        // a combo box are placed by their owner.
        if (w->metaObject() == &QWidget::staticMetaObject || qobject_cast<QGroupBox *>(w))
            scaleChildren(w, w->width());
    }
}

QWidget *PanelForm::beginSetup(QDockWidget *dock, const char *className)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QLatin1String(className));
    // Created without a parent; finishSetup hands it to the dock with setWidget.
    auto *contents = new QWidget();
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    return contents;
}

void PanelForm::fixSize(QDockWidget *dock, int width, int height)
{
    const QSize size = scaled(QSize(width, height));
    dock->resize(size);
    // Equal minimum and maximum sizes keep the panel from being resized by hand.
    dock->setMinimumSize(size);
    dock->setMaximumSize(size);
}

QWidget *PanelForm::start(QDockWidget *dock, const char *name, int width, int height)
{
    QWidget *contents = beginSetup(dock, name);
    fixSize(dock, width, height);
    dock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    return contents;
}

QListWidget *PanelForm::selectionList(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setCurrentRow(-1);
    return list;
}
