#pragma once

#include <string>
#include <string_view>

// The short text a tab shows for a window: the file name of the path that
// the window reports (its document's title is the full path of the file).
class CTabTitle {
  public:
    // Longest text a tab gets, in bytes.
    static constexpr std::size_t kMaxBytes = 255;

    // The last component of a path, as a file manager on this platform shows
    // a file name: either separator ("/" or "\") ends a folder, separators at
    // the end are ignored, and the extension stays. A text without separator
    // is its own title; a text of separators only is kept as it is. The
    // result is cut to kMaxBytes without splitting a UTF-8 character.
    static std::string FileTitle(std::string_view strText);
};
