#include "memoryusage.h"

#include <fstream>
#include <sstream>
#include <string>

MemoryUsage MemoryUsageOf(pid_t pid)
{
    const std::string path =
        pid == 0 ? "/proc/self/smaps_rollup" : "/proc/" + std::to_string(pid) + "/smaps_rollup";
    std::ifstream file(path);
    MemoryUsage usage;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        double kilobytes = 0;
        fields >> name >> kilobytes;
        if (name == "Rss:")
            usage.rss = kilobytes / 1024;
        else if (name == "Pss:")
            usage.pss = kilobytes / 1024;
    }
    return usage;
}
