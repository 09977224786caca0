#pragma once

#include "messenger.h"

class MessageBoxMessenger : public Messenger
{
public:
    void warn(const QString &text) override;
};
