#include "iconpicture.h"

#include "iconpictureaccessible.h"

#include <QEvent>

IconPicture::IconPicture(QWidget *window) : QLabel(window), m_window(window)
{
    QAccessible::installFactory(&IconPicture::create);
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

QAccessibleInterface *IconPicture::create(const QString &className, QObject *object)
{
    if (className != QLatin1String(staticMetaObject.className()))
        return nullptr;
    return new IconPictureAccessible(static_cast<QWidget *>(object));
}
