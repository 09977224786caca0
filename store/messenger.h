#pragma once

#include <QString>

// Shows the program's warnings and questions to the user. The note store reports an unreadable
// note through it; tests put a recorder in its place to see exactly what was shown, and to
// answer.
class Messenger
{
public:
    virtual ~Messenger() = default;

    // A modal warning titled "Orvane" with one OK button. Nothing the caller does next waits on
    // it: it may be shown once the event being handled has been, after warn has returned.
    virtual void warn(const QString &text) = 0;

    // A modal question titled "Orvane" with two buttons: goOn, which does what the text asks
    // about, and leave, the default, which Escape and the close box choose too. True when the
    // user chose goOn.
    virtual bool ask(const QString &text, const QString &goOn, const QString &leave) = 0;
};
