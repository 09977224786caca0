#pragma once

#include <QAccessibleObject>

// The application as assistive technologies find it at the root of its windows: named by its
// display name, "Orvane", which begins every braille line, while the desktop goes on knowing it
// by its app id (the application's name, the class of its X windows).
class ApplicationAccessible : public QAccessibleApplication
{
public:
    // Gives the application this interface; called before the application object is made.
    static void install();
    // Names the application once it is made: by its app id for the desktop, "Orvane" for
    // screen readers.
    static void nameApplication();

    QString text(QAccessible::Text t) const override;

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
};
