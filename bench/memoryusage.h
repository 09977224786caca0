#pragma once

#include <sys/types.h>

// A process's resident and proportional set sizes in megabytes, from /proc/PID/smaps_rollup,
// and the page faults it has taken since it started, minor and major, from /proc/PID/stat.
struct MemoryUsage
{
    double rss = 0;
    double pss = 0;
    double pageFaults = 0;
};

// The usage of process pid (0: this process); all zero when it cannot be read.
MemoryUsage memoryUsageOf(pid_t pid = 0);
