#pragma once

#include <functional>

// The rule of find-next: search from the caret to the end of the text, and
// when nothing is there, from the very start (so that a match at position 0
// counts too). The search itself is handed in: it takes the range [from, to)
// and gives the position of the first match in it, or -1.
class CFindWrap {
  public:
    using Search = std::function<long(long nFrom, long nTo)>;
    // The position of the match the rule finds, or -1 when the text holds
    // none.
    static long Find(long nCaret, long nLength, const Search& fnSearch);
};
