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
        // The cursor first, so that the message is never shown without it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (bar)
            bar->showMessage(message);
    }
    ~BusyStatus() { done(); }
    // Puts the cursor back before the end of the scope, e.g. before a message box; the
    // message stays until done.
    void stopWaiting()
    {
        if (waiting)
            QApplication::restoreOverrideCursor();
        waiting = false;
    }
    // Ends the announcement before the end of the scope.
    void done()
    {
        stopWaiting();
        if (bar && !finished)
            bar->showMessage(previous);
        finished = true;
    }
    BusyStatus(const BusyStatus &) = delete;
    BusyStatus &operator=(const BusyStatus &) = delete;

private:
    QStatusBar *bar;
    QString previous;
    bool waiting = true;
    bool finished = false;
};
