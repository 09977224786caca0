#include "startup.h"

#include "appicon.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <malloc.h>

namespace {

// Watches every event of the application until a window paints, then finishes start-up once
// the event loop is free again, the painted picture already on the screen, and goes.
class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Posted, so that it comes after the paint has been put on the screen.
            QCoreApplication::postEvent(this, new QEvent(FinishEvent));
        }
        return false;
    }

    void customEvent(QEvent *event) override
    {
        if (event->type() != FinishEvent)
            return;
        // Set once, on the application: every window and message box takes it there.
        QApplication::setWindowIcon(appIcon());
        // What start-up used and freed, the icon's drawing included, goes back to the system
        // instead of staying in the heap for the diary's whole life.
        malloc_trim(0);
        deleteLater();
    }

private:
    static constexpr auto FinishEvent = QEvent::Type(QEvent::User);
};

} // namespace

void finishStartUpAfterFirstPaint()
{
    new FirstPaintWatcher;
}
