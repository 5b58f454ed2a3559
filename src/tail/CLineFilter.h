#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Reduces a chunk of file bytes to the lines that contain a text, each hit
// followed by a fixed number of context lines. Works on plain byte buffers.
//
// A line is a run of bytes ended by a line feed or by the end of the chunk;
// a carriage return before the line feed is part of the line. Lines that
// pass keep their own line end. Matching is a byte-wise, case-sensitive
// substring search; an empty text is found in every line.
class CLineFilter {
  public:
    // Copies the line that starts at cursor (up to end) into line, without
    // its line feed, and zero-terminates it. Returns its length. Moves cursor
    // past the line feed, or sets it to nullptr when no line feed remained
    // and the line ran to the end of the chunk (the last line).
    // line must hold at least the line's length + 1 bytes.
    static size_t NextLine(const char*& cursor, const char* end, char* line);

    // Filters chunk[0, length) in place and returns the new length. The
    // bytes from there up to length are zeroed, so a zero-terminated chunk
    // stays zero-terminated. The chunk must hold no zero byte before length.
    //
    // A hit opens a window of contextCount lines that are copied untested; a
    // hit inside the window does not lengthen it. A negative count keeps the
    // window open to the end of the chunk. Nothing carries over between
    // calls. The text ends at its first zero byte, if it has one.
    static size_t FilterChunk(char* chunk, size_t length, std::string_view text, int contextCount);

    // The same for a chunk of a stream that is filtered chunk by chunk: the
    // chunk holds whole lines (a line feed at its end does not begin another
    // line), and nWindowLeft carries a window from one chunk to the next.
    // On entry it is the number of lines still owed to the window the last
    // chunk left open, copied untested first; on return, the lines the
    // window of this chunk's last hit still owes. Feeding a stream's whole
    // lines through this in any cut gives what one call on all of them gives.
    static size_t FilterLines(char* chunk, size_t length, std::string_view text, int contextCount,
                              int& nWindowLeft);

    // Lines that passed, told by where they were among the lines judged: a
    // stretch of consecutive lines of the chunk, the first of them line
    // nFirstLine of the chunk (0 = its first line), holding nLineEnds line
    // feeds (one less when the last of them runs to the chunk's end).
    struct SPassed {
        size_t nFirstLine = 0;
        size_t nLineEnds = 0;
        size_t nOffset = 0; // where its first line starts in the chunk
    };
    // The same, and the stretches that passed, in order, appended to
    // passed: what the file's line numbers of the shown lines are made
    // from. Finding them costs a count of line feeds between the stretches,
    // at the speed of the memory.
    static size_t FilterLines(char* chunk, size_t length, std::string_view text, int contextCount,
                              int& nWindowLeft, std::vector<SPassed>* pPassed);

    // First occurrence of needle in [begin, end), or nullptr.
    static const char* Find(const char* begin, const char* end, std::string_view needle);
};
