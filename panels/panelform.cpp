#include "panels/panelform.h"

#include <QDockWidget>
#include <QListWidget>

void PanelForm::fixSize(QDockWidget *dock, int width, int height)
{
    dock->resize(width, height);
    dock->setMinimumSize(width, height);
    dock->setMaximumSize(width, height);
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
