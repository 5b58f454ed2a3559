#pragma once

#include <cstdio>
#include <cstring>
#include <ctime>

// Figures of this process from the kernel.
class CProcessStats {
  public:
    // Resident set size in bytes (VmRSS).
    static long ResidentBytes()
    {
        std::FILE* f = std::fopen("/proc/self/status", "r");
        if (f == nullptr)
            return 0;
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::strncmp(line, "VmRSS:", 6) == 0) {
                std::sscanf(line + 6, "%ld", &kb);
                break;
            }
        }
        std::fclose(f);
        return kb * 1024;
    }

    // CPU seconds of this process, user and system.
    static double CpuSeconds()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
};
