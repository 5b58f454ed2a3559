#pragma once

#include <string>
#include <string_view>
#include <vector>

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

    // The titles of several windows' texts side by side: each the file
    // title, or, where other texts end in the same name, as many of the
    // folders before it as it takes to tell them apart ("a/server.log" and
    // "b/server.log"), separators as they stand. Equal texts (windows on one
    // file) get equal titles. Each result is cut like FileTitle's, from the
    // front, so the name itself stays whole.
    static std::vector<std::string> DistinctTitles(const std::vector<std::string>& texts);
};
