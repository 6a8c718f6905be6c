#pragma once

#include <QDockWidget>
#include <QPushButton>
#include <QRect>
#include <QSize>

#include <initializer_list>

class QListWidget;
class QWidget;

// Pieces the panels' forms have in common: fixed sizes, buttons at fixed places and the lists
// of rows that are chosen with "SelectAll", "DeselectAll" and "Apply".
//
// The forms give their sizes and places for a small font: the widest English text of them,
// "Include intersected primitives", just fills its box in a font whose characters are 4.7
// pixels wide on average. Every panel built with these pieces is laid out that way and then
// scaled as a whole by the interface font's own width: the same arrangement, only larger, so
// that its texts stay whole in a wider font.
namespace PanelForm {

// How much larger than the form's own numbers a panel is drawn: the average character width
// of the application's font over 4.7 pixels, at least 1.
double scale();
int scaled(int length);
QSize scaled(const QSize &size);
// A rectangle with its edges scaled, so that widgets that meet in the form still meet.
QRect scaled(const QRect &rect);

// Scales the places of the widgets under `parent` that no layout places (a layout places its
// own widgets in the scaled room it gets), none past `width` when that is given; descends
// into plain containers and group boxes.
void scaleChildren(QWidget *parent, int width = 0);

// Starts a form: the panel takes its class name when it has none; returns the new content
// widget, "dockWidgetContents".
QWidget *beginSetup(QDockWidget *dock, const char *className);

// Ends a form: its widgets are scaled, the content widget goes into the panel, the texts are
// set and the slots named after the form's objects are connected.
template <class Form>
void finishSetup(Form &form, QDockWidget *dock)
{
    scaleChildren(form.dockWidgetContents, dock->maximumWidth() < QWIDGETSIZE_MAX ? dock->maximumWidth() : 0);
    dock->setWidget(form.dockWidgetContents);
    form.retranslateUi(dock);
    QMetaObject::connectSlotsByName(dock);
}

// Resizes the dock panel to the form's size, scaled, and fixes it at that size.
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
