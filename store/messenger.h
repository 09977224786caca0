#pragma once

#include <QString>

// Shows the program's warnings to the user. The note store reports an unreadable note through
// it; tests put a recorder in its place to see exactly which warnings were shown.
class Messenger
{
public:
    virtual ~Messenger() = default;

    // A modal warning titled "Orvane" with one OK button; returns once the user has closed it.
    virtual void warn(const QString &text) = 0;
};
