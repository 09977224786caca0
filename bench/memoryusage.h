#pragma once

#include <sys/types.h>

// A process's resident and proportional set sizes in megabytes, from /proc/PID/smaps_rollup.
struct MemoryUsage
{
    double rss = 0;
    double pss = 0;
};

// The usage of process pid (0: this process); all zero when it cannot be read.
MemoryUsage MemoryUsageOf(pid_t pid = 0);
