#pragma once

#include "messenger.h"

#include <QStringList>

// Stands for the message box in tests: keeps the text of every warning and question, in order,
// and returns at once as if the user had pressed OK, or given the answer it was told.
class RecordingMessenger : public Messenger
{
public:
    explicit RecordingMessenger(bool goOn = false) : goOn(goOn) {}

    void warn(const QString &text) override;
    bool ask(const QString &text, const QString &goOn, const QString &leave) override;

    QStringList warnings;
    // Each question as "text | goOn | leave".
    QStringList questions;
    // The answer to every question: true for goOn. Leaving is the box's default.
    bool goOn = false;
};
