#pragma once
// What one named thread of this process has used so far, read from
// /proc/self/task: its CPU time and how often it went to sleep (voluntary
// context switches). Header-only so the benchmarks can use it as well.
#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace threadusage {

struct Usage
{
    bool found = false;
    uint64_t cpuNs = 0;
    uint64_t sleeps = 0;
};

// The first thread named `name` (a name is at most 15 bytes).
inline Usage ofThread(const std::string& name)
{
    Usage usage;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return usage;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::string comm;
        std::getline(std::ifstream(task + "/comm"), comm);
        if (comm != name)
            continue;
        usage.found = true;
        std::ifstream(task + "/schedstat") >> usage.cpuNs;
        std::ifstream status(task + "/status");
        const std::string key = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(status, line);)
            if (line.compare(0, key.size(), key) == 0)
                usage.sleeps = std::stoull(line.substr(key.size()));
        break;
    }
    closedir(dir);
    return usage;
}

} // namespace threadusage
