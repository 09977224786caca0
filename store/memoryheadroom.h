#pragma once

#include <QtGlobal>

// Whether this process can still take about bytes more memory, asked of the system by reserving
// them for a moment. Qt's widgets cannot recover from an allocation that fails inside them, so
// the text box is never given more than the process has room for.
bool hasRoomFor(qsizetype bytes);

// Hands the pages that the heap holds free back to the system, where the C library can (glibc):
// its allocator keeps most of what a large note took once it is freed.
void giveBackFreedMemory();
