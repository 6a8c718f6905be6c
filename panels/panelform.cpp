#include "panels/panelform.h"

#include <QDockWidget>
#include <QListWidget>

QWidget *PanelForm::beginSetup(QDockWidget *dock, const char *className)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QLatin1String(className));
    auto *contents = new QWidget();
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    return contents;
}

void PanelForm::fixSize(QDockWidget *dock, int width, int height)
{
    dock->resize(width, height);
    dock->setMinimumSize(width, height);
    dock->setMaximumSize(width, height);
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
