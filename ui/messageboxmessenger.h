#pragma once

#include "messenger.h"

#include <QObject>
#include <QStringList>

class QMessageBox;

// The messenger of the running diary: Qt's message boxes, titled "Orvane", which screen readers
// read whole. A warning raised while the event loop runs, so while a key, a click or another
// event is being handled, is shown once that event has been handled: a screen reader then says
// what the control did first, and its own echo of the key does not cut the box short. Warnings
// show one at a time, in the order they were raised, and before any question asked after them.
class MessageBoxMessenger : public QObject, public Messenger
{
    Q_OBJECT

public:
    void warn(const QString &text) override;
    bool ask(const QString &text, const QString &goOn, const QString &leave) override;

private:
    void showWarnings();

    // Raised, not yet shown.
    QStringList m_warnings;
    bool m_showing = false;
};
