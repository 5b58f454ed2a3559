#pragma once

#include "tail/CBackwardReader.h"
#include "tail/CLineFilter.h"
#include "tail/CScanControl.h"
#include "tail/IFileAccess.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The line filter (CLineFilter) for text read backwards: the lines of an
// earlier part of the file that the filter of the whole file shows, so that
// they can be put above the filtered text shown already and the display
// holds exactly what filtering the file from its first line would give.
//
// Which lines pass depends on what came before: a hit opens a window of
// context lines, and a hit inside a window neither opens nor lengthens one.
// So a part read on its own is filtered from the state the lines before it
// leave, found by reading back only until it no longer depends on what lies
// further back (in a log, the context count's worth of lines without the
// text; at the most, the file's start).
class CBackwardFilter {
  public:
    // The lines a context window still owes at the line start nOffset when
    // the filter runs over the whole file from its first byte: what
    // CLineFilter::FilterLines takes as nWindowLeft for the text from there
    // on. A negative count (a window to the end of the chunk) carries
    // nothing, as in following. False when the file cannot be read.
    static bool WindowAt(IFileAccess& file, int64_t nOffset, std::string_view text, int contextCount,
                         int& nWindowLeft);

    // For each number of lines a window owes at the start of the whole
    // lines [begin, end) (0 to the context count), the number it owes at
    // their end: map[i] is replaced by what it becomes after those lines.
    static void Advance(std::vector<int>& map, const char* begin, const char* end, std::string_view text,
                        int contextCount);

    struct SResult {
        int64_t nStart = 0; // where the lines read begin: a line start
        std::string shown;  // the lines among them that pass, each with its line end
        size_t nLines = 0;  // how many lines shown holds
        // Where the shown lines are among the lines read: each stretch of
        // consecutive ones, its first counted from the line at nStart (0).
        std::vector<CLineFilter::SPassed> passed;
        // The line feeds in the bytes read, shown or not.
        int64_t nLineEnds = 0;
    };

    // Reads blocks of about nBlock bytes backwards from the line start nEnd
    // and filters them, until they give at least nMinLines lines or the
    // file's start is reached. A line longer than a block is read whole.
    // Done with the lines in result; Cancelled or Failed leave result as it
    // was before the call's first block.
    static EScanResult ReadBefore(IFileAccess& file, int64_t nEnd, size_t nBlock, std::string_view text,
                                  int contextCount, size_t nMinLines, SResult& result,
                                  const CScanControl& control = {});

  private:
    // The text as the filter takes it: up to its first zero byte.
    static std::string_view Needle(std::string_view text);
};
