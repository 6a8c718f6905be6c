#pragma once

#include <QDockWidget>
#include <QPushButton>
#include <QRect>

#include <initializer_list>

class QListWidget;
class QWidget;

// Pieces the panels' forms have in common: fixed sizes, buttons at fixed places and the lists
// of rows that are chosen with "SelectAll", "DeselectAll" and "Apply".
namespace PanelForm {

// Starts a form: the panel takes its class name when it has none; returns the new content
// widget, "dockWidgetContents".
QWidget *beginSetup(QDockWidget *dock, const char *className);

// Ends a form: the content widget goes into the panel, the texts are set and the slots named
// after the form's objects are connected.
template <class Form>
void finishSetup(Form &form, QDockWidget *dock)
{
    dock->setWidget(form.dockWidgetContents);
    form.retranslateUi(dock);
    QMetaObject::connectSlotsByName(dock);
}

// Resizes the dock panel and fixes it at that size.
void fixSize(QDockWidget *dock, int width, int height);

// beginSetup and fixSize at once, for a panel docked left or right only.
QWidget *start(QDockWidget *dock, const char *name, int width, int height);

// finishSetup with the panel first.
template <class Form> void finish(QDockWidget *dock, Form &form) { finishSetup(form, dock); }

// A new widget of the contents, named and at a fixed place.
template <class Widget>
Widget *placed(QWidget *contents, const char *name, const QRect &geometry)
{
    Widget *w = new Widget(contents);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

// A list of rows at a fixed place: extended selection, no current row.
QListWidget *selectionList(QWidget *parent, const char *name, const QRect &geometry);

// One button of a form: the form's member, the object name and the place.
template <class Form>
struct Button {
    QPushButton *Form::*member;
    const char *name;
    QRect geometry;
};

template <class Form>
void placeButtons(Form &form, QWidget *parent, std::initializer_list<Button<Form>> buttons)
{
    for (const Button<Form> &row : buttons) {
        auto *button = new QPushButton(parent);
        button->setObjectName(QLatin1String(row.name));
        button->setGeometry(row.geometry);
        form.*row.member = button;
    }
}

} // namespace PanelForm
