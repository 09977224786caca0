#include "iconpicture.h"

#include <QEvent>

IconPicture::IconPicture(QWidget *window) : QLabel(window), m_window(window)
{
    m_window->installEventFilter(this);
    showIcon();
}

bool IconPicture::eventFilter(QObject *watched, QEvent *event)
{
    // A window is told of its new icon, its own or the application's, by this event.
    if (watched == m_window && event->type() == QEvent::WindowIconChange)
        showIcon();
    return QLabel::eventFilter(watched, event);
}

void IconPicture::showIcon()
{
    setPixmap(m_window->windowIcon().pixmap(32, 32));
}
