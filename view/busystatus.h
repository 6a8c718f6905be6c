#pragma once

// The announcement of a long command: the wait cursor and a status-bar message while it
// runs, then the message that was there before and the cursor as it was.

#include <QApplication>
#include <QStatusBar>
#include <QString>

class BusyStatus
{
public:
    BusyStatus(QStatusBar *bar, const QString &message)
        : bar(bar), previous(bar ? bar->currentMessage() : QString())
    {
        if (bar)
            bar->showMessage(message);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyStatus() { done(); }
    // Ends the announcement before the end of the scope, e.g. before a message box.
    void done()
    {
        if (finished)
            return;
        finished = true;
        QApplication::restoreOverrideCursor();
        if (bar)
            bar->showMessage(previous);
    }
    BusyStatus(const BusyStatus &) = delete;
    BusyStatus &operator=(const BusyStatus &) = delete;

private:
    QStatusBar *bar;
    QString previous;
    bool finished = false;
};
