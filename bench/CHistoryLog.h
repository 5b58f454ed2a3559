#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The large logs the history benchmarks read back through.
class CHistoryLog {
  public:
    // About a megabyte of ~90-byte lines numbered from nLine (moved on past
    // them), a Korean word in code page 949 on every fourth; every 10,000th
    // line holds pszFilterText (0.01 %).
    static std::string Megabyte(std::size_t& nLine, const char* pszFilterText)
    {
        std::string chunk;
        chunk.reserve(std::size_t{1} << 20);
        while (chunk.size() + 200 < (std::size_t{1} << 20)) {
            char line[200];
            const bool fatal = nLine % 10000 == 5000;
            std::snprintf(
                line, sizeof line,
                "2026-12-17 12:%02zu:%02zu.%03zu [%s] worker-%02zu request id=%08zu handled in %3zu ms %s\n",
                nLine / 60 % 60, nLine % 60, nLine % 1000, fatal ? pszFilterText : "INFO ", nLine % 16, nLine,
                nLine * 7 % 1000, nLine % 4 == 0 ? "\xC1\xA4\xBB\xF3" : "status=ok");
            chunk += line;
            ++nLine;
        }
        return chunk;
    }
};
