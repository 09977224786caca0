#include "memoryheadroom.h"

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

bool hasRoomFor(qsizetype bytes)
{
    void *reserved = std::malloc(size_t(bytes));
    const bool room = reserved != nullptr;
    std::free(reserved);
    return room;
}

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
