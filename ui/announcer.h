#pragma once

#include <QWidget>

class QAccessibleInterface;

// Says a short text to screen readers without showing anything: an empty notification of the
// window that appears again, named with the text, at each announcement. Orca speaks a
// notification when it appears (it reads no announcement event); so does every Qt version.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent = nullptr);

    void announce(const QString &text);

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
};
