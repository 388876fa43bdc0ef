#pragma once

// Resident memory as the benchmarks report it beside their times: read from /proc/self/status,
// with the high-water mark reset where a measured step begins.

#include <fstream>
#include <string>

namespace kavelto::bench {

// A field of /proc/self/status in megabytes: "VmRSS" now, "VmHWM" the largest since the last
// ResetPeak.
inline double StatusMB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

// Starts a new high-water mark of the resident size (Linux: "5" to clear_refs resets VmHWM).
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace kavelto::bench
