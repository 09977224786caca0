#include "memoryheadroom.h"

#include <cstdlib>

bool hasRoomFor(qsizetype bytes)
{
    void *reserved = std::malloc(size_t(bytes));
    const bool room = reserved != nullptr;
    std::free(reserved);
    return room;
}
