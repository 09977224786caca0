#pragma once

#include <cerrno>

// Makes the system call function(arguments...) again while a signal interrupts it before it did
// anything (EINTR), as a handler installed with SA_RESTART would; its result otherwise. Never for
// close, which on Linux frees the descriptor even when interrupted.
template <typename Function, typename... Arguments>
auto restarting(Function function, Arguments... arguments)
{
    for (;;) {
        const auto result = function(arguments...);
        if (result != -1 || errno != EINTR)
            return result;
    }
}
