#include "display/CFindWrap.h"

long CFindWrap::Find(long nCaret, long nLength, const Search& fnSearch)
{
    const long found = fnSearch(nCaret, nLength);
    if (found >= 0)
        return found;
    return fnSearch(0, nLength);
}
