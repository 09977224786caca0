#include "startup.h"

#include "appicon.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <malloc.h>

namespace {

constexpr auto FinishEvent = QEvent::Type(QEvent::User);

} // namespace

FirstPaintWatch::FirstPaintWatch()
    : QObject(QCoreApplication::instance()), m_watched(QCoreApplication::instance())
{
    m_watched->installEventFilter(this);
}

void FirstPaintWatch::watchOnly(QWidget &window)
{
    stopWatching();
    m_watched = &window;
    m_watched->installEventFilter(this);
}

void FirstPaintWatch::stopWatching()
{
    if (m_watched != nullptr)
        m_watched->removeEventFilter(this);
    m_watched.clear();
}

bool FirstPaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow()) {
        stopWatching();
        // Posted, so that it comes after the paint has been put on the screen.
        QCoreApplication::postEvent(this, new QEvent(FinishEvent));
    }
    return false;
}

void FirstPaintWatch::customEvent(QEvent *event)
{
    if (event->type() != FinishEvent)
        return;
    // Set once, on the application: every window and message box takes it there.
    QApplication::setWindowIcon(appIcon());
    // What start-up used and freed goes back to the system instead of staying in the heap for
    // the diary's whole life.
    malloc_trim(0);
    deleteLater();
}

FirstPaintWatch *finishStartUpAfterFirstPaint()
{
    return new FirstPaintWatch;
}
