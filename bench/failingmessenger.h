#pragma once

#include "messenger.h"

#include <cstdio>
#include <cstdlib>

// A warning or a question in a benchmark means it measured the wrong thing: stop at once and say
// why.
class FailingMessenger : public Messenger
{
public:
    void warn(const QString &text) override
    {
        std::fprintf(stderr, "unexpected warning: %s\n", qPrintable(text));
        std::exit(1);
    }
    bool ask(const QString &text, const QString &, const QString &) override
    {
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(text));
        std::exit(1);
    }
};
