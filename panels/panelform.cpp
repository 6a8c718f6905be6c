#include "panels/panelform.h"

QWidget *PanelForm::start(QDockWidget *dock, const char *name, int width, int height)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QLatin1String(name));
    dock->resize(width, height);
    dock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dock->setMinimumSize(width, height);
    dock->setMaximumSize(width, height);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    QWidget *contents = new QWidget();
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    return contents;
}
