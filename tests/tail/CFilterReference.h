#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The line filter written the plain way, one line at a time, as a yardstick
// for the fast one in tests and fuzzing. Same contract as
// CLineFilter::FilterChunk, but returns the filtered bytes.
class CFilterReference {
  public:
    // pLines, when given, takes the index of each line copied (0 = the
    // chunk's first line).
    static std::string Filter(std::string_view chunk, std::string_view text, int contextCount,
                              std::vector<size_t>* pLines = nullptr);
};
