#include "announcer.h"

#include <QAccessibleWidget>

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    QAccessible::installFactory(&Announcer::create);
    // Nothing to see or click; until its first announcement not there for screen readers either.
    resize(0, 0);
    hide();
}

void Announcer::announce(const QString &text)
{
    setAccessibleName(text);
    hide();
    show();
}

QAccessibleInterface *Announcer::create(const QString &className, QObject *object)
{
    if (className != QLatin1String(staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
}
