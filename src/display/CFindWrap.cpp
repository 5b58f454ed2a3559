/*
 * Calls the search at most twice, the second time over the whole text, so a match straddling the
 * starting position is found too.
 */
#include "display/CFindWrap.h"

CFindWrap::SFound CFindWrap::Find(long nCaret, long nLength, const Search& fnSearch)
{
    const long found = fnSearch(nCaret, nLength);
    if (found >= 0)
        return {found, false};
    const long wrapped = fnSearch(0, nLength);
    // A miss in both passes gives {-1, false}.
    return {wrapped, wrapped >= 0};
}

CFindWrap::SFound CFindWrap::FindBackward(long nFrom, long nLength, const Search& fnSearch)
{
    const long found = fnSearch(nFrom, 0);
    if (found >= 0)
        return {found, false};
    const long wrapped = fnSearch(nLength, 0);
    return {wrapped, wrapped >= 0};
}
