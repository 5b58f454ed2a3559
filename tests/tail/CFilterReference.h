#pragma once

#include <string>
#include <string_view>

// The line filter written the plain way, one line at a time, as a yardstick
// for the fast one in tests and fuzzing. Same contract as
// CLineFilter::FilterChunk, but returns the filtered bytes.
class CFilterReference {
  public:
    static std::string Filter(std::string_view chunk, std::string_view text, int contextCount);
};
