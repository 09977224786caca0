#include "memoryusage.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Minor plus major faults: fields 10 and 12 of /proc/PID/stat, counted after the command name,
// which is in parentheses and may hold spaces.
double pageFaults(const std::string &folder)
{
    std::ifstream file(folder + "/stat");
    std::string stat;
    std::getline(file, stat);
    const std::string::size_type nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string state;
    double skipped = 0, minor = 0, childMinor = 0, major = 0;
    fields >> state;
    for (int field = 4; field <= 9; ++field)
        fields >> skipped;
    fields >> minor >> childMinor >> major;
    return minor + major;
}

} // namespace

MemoryUsage memoryUsageOf(pid_t pid)
{
    const std::string folder = pid == 0 ? "/proc/self" : "/proc/" + std::to_string(pid);
    std::ifstream file(folder + "/smaps_rollup");
    MemoryUsage usage;
    usage.pageFaults = pageFaults(folder);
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
