#include "applicationaccessible.h"

#include <QGuiApplication>

void ApplicationAccessible::install()
{
    QAccessible::installFactory(&ApplicationAccessible::create);
}

QString ApplicationAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QGuiApplication::applicationDisplayName();
    return QAccessibleApplication::text(t);
}

// Its parameters are those of Qt's accessibility factories (QAccessible::InterfaceFactory).
// cppcheck-suppress constParameterCallback
QAccessibleInterface *ApplicationAccessible::create(const QString &className, QObject *object)
{
    Q_UNUSED(className);
    if (object == nullptr || object != QCoreApplication::instance())
        return nullptr;
    return new ApplicationAccessible;
}
