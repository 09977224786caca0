#pragma once

#include "messenger.h"

class MessageBoxMessenger : public Messenger
{
public:
    void warn(const QString &text) override;
    bool ask(const QString &text, const QString &goOn, const QString &leave) override;
};
