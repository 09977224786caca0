#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// What the diary leaves until its first window has painted for the first time (the diary's own
// window, or a warning shown before it), so that none of it delays the first picture: the
// application's icon, then the heap that start-up used and freed, given back to the system.
// The work runs from the event loop just after that paint, and the watch then goes.
class FirstPaintWatch : public QObject
{
public:
    // Watches every window.
    FirstPaintWatch();

    // Watches window alone from now on: no event of the rest of the application goes through
    // the watch. The diary's window, as soon as it is made, a warning at start-up being shown
    // while it is made.
    void watchOnly(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    void stopWatching();

    QPointer<QObject> m_watched;
};

// Starts the watch of every window; call once, before any window is shown. The watch deletes
// itself once its work is done.
FirstPaintWatch *finishStartUpAfterFirstPaint();
