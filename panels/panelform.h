#pragma once

#include <QDockWidget>
#include <QRect>

// Pieces shared by the panels' hand-written forms of fixed size and fixed widget places.
namespace PanelForm {

// Names the dock when it has no name, fixes it at the given size, allows the left and right
// dock areas and returns its new, empty contents widget.
QWidget *start(QDockWidget *dock, const char *name, int width, int height);

// A new widget of the contents, named and at a fixed place.
template <class Widget>
Widget *placed(QWidget *contents, const char *name, const QRect &geometry)
{
    Widget *w = new Widget(contents);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

// Hands the contents to the dock, sets the texts and connects the slots named after widgets.
template <class Form> void finish(QDockWidget *dock, Form &form)
{
    dock->setWidget(form.dockWidgetContents);
    form.retranslateUi(dock);
    QMetaObject::connectSlotsByName(dock);
}

} // namespace PanelForm
