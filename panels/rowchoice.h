#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QStringList>

// The list of a panel whose rows choose what is drawn, with its "SelectAll", "DeselectAll" and
// "Apply" buttons: the zones, materials and primitives panels.
struct RowChoice {
    QListWidget *list;
    QPushButton *selectAll;
    QPushButton *deselectAll;
    QPushButton *apply;

    void selectAllRows() const { list->selectAll(); }
    void clearRows() const { list->clearSelection(); }
    // "Apply" is enabled exactly while a row is selected.
    void enableApply() const { apply->setEnabled(!list->selectedItems().isEmpty()); }
    // The texts of the selected rows, in selection order.
    QStringList selectedTexts() const
    {
        QStringList texts;
        for (const QListWidgetItem *item : list->selectedItems())
            texts.append(item->text());
        return texts;
    }

    // "Apply" to the panel's apply slot, "SelectAll" and "DeselectAll" to its slots of those
    // names and, when given, the list's selection changes to its slot that enables "Apply".
    template <class Panel>
    void connectTo(Panel *panel, void (Panel::*applySlot)(), void (Panel::*selectAllSlot)(),
                   void (Panel::*deselectAllSlot)(), void (Panel::*enableSlot)() = nullptr) const
    {
        QObject::connect(apply, &QPushButton::clicked, panel, applySlot);
        QObject::connect(selectAll, &QPushButton::clicked, panel, selectAllSlot);
        QObject::connect(deselectAll, &QPushButton::clicked, panel, deselectAllSlot);
        if (enableSlot)
            QObject::connect(list, &QListWidget::itemSelectionChanged, panel, enableSlot);
    }
};
