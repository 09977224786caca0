#include "applicationaccessible.h"

#include "windowwords.h"

#include <QGuiApplication>

void ApplicationAccessible::install()
{
    QAccessible::installFactory(&ApplicationAccessible::create);
}

void ApplicationAccessible::nameApplication()
{
    // The desktop matches this program's windows with its menu entry, and so its icon, by the
    // entry's name: the Wayland app id, and under X the class of WM_CLASS (the entry's
    // StartupWMClass).
    const QString appId = QStringLiteral(ORVANE_APP_ID);
    QGuiApplication::setDesktopFileName(appId);
    QCoreApplication::setApplicationName(appId);
    QGuiApplication::setApplicationDisplayName(DiaryWords::diaryTitle());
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
