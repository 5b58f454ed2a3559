#pragma once

#include <functional>

// The rule of find-next and find-previous. Forwards: search from the caret to
// the end of the text, and when nothing is there, from the very start (so
// that a match at position 0 counts too). Backwards: search from a position
// back to the start, and when nothing is there, from the end back. The
// search itself is handed in: it takes a range and gives the position of the
// first match in it, or -1; a range whose from lies behind its to is
// searched backwards, giving the last match before from.
class CFindWrap {
  public:
    using Search = std::function<long(long nFrom, long nTo)>;
    struct SFound {
        // The position of the match, or -1 when the text holds none.
        long nPos = -1;
        // The match was found only by going round the end (or the start).
        bool bWrapped = false;
    };
    static SFound Find(long nCaret, long nLength, const Search& fnSearch);
    static SFound FindBackward(long nFrom, long nLength, const Search& fnSearch);
};
