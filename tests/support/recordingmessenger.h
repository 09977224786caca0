#pragma once

#include "messenger.h"

#include <QStringList>

// Stands for the message box in tests: keeps the text of every warning, in order, and returns
// at once as if the user had pressed OK.
class RecordingMessenger : public Messenger
{
public:
    void warn(const QString &text) override;

    QStringList warnings;
};
