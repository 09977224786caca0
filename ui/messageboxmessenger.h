#pragma once

#include "messenger.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

// The messenger of the running diary: Qt's message boxes, titled "Orvane", which screen readers
// read whole. A warning raised while the event loop runs, so while a key, a click or another
// event is being handled, is shown a moment after that event has been handled, and before the
// application quits: a screen reader first says what the event did, and is done with the key
// that raised it, whose press cuts its speech short, before the box takes the focus. Warnings
// show one at a time, in the order they were raised, and before any question asked after them.
class MessageBoxMessenger : public QObject, public Messenger
{
    Q_OBJECT

public:
    MessageBoxMessenger();

    void warn(const QString &text) override;
    bool ask(const QString &text, const QString &goOn, const QString &leave) override;

private:
    void showWarnings();

    // Raised, not yet shown.
    QStringList m_warnings;
    // The screen reader's turn before the first of them.
    QTimer m_turn;
    bool m_showing = false;
};
