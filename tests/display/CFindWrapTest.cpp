/*
 * Checks a search that starts at a caret and, when nothing lies ahead, starts over from the other
 * end of the text. CFindWrap gets the search itself as a callback of two positions, so these tests
 * drive it with a plain string instead of the component. The callback answers a position or -1,
 * and the order of its two arguments gives the direction. The tests look at the position found, at
 * the start of each search made, and at the flag that tells a wrap.
 */
#include "display/CFindWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rule over a plain string, searched the way the component does:
// forwards the first match that lies wholly inside [from, to), backwards
// (from > to) the last match that starts at to or later and ends by from.
long SearchIn(const std::string& text, const std::string& needle, long from, long to)
{
    // A match counts when its end is at most to: in "error a error b" from 1 to 15 the match at 8
    // ends at 13 and is taken.
    if (from <= to) {
        const size_t at = text.find(needle, static_cast<size_t>(from));
        return at == std::string::npos || static_cast<long>(at + needle.size()) > to ? -1L
                                                                                     : static_cast<long>(at);
    }
    // A needle longer than from cannot end by from; without this return the subtraction below
    // would wrap round, as size_t has no negative values. For "error" and from 3 it would be 3 -
    // 5.
    if (static_cast<long>(needle.size()) > from)
        return -1L;
    const size_t at = text.rfind(needle, static_cast<size_t>(from) - needle.size());
    return at == std::string::npos || static_cast<long>(at) < to ? -1L : static_cast<long>(at);
}

long FindIn(const std::string& text, const std::string& needle, long caret,
            std::vector<long>* pFroms = nullptr)
{
    return CFindWrap::Find(caret, static_cast<long>(text.size()),
                           [&](long from, long to) {
                               // The start of each search is noted before it runs, so a failed
                               // first search is seen too.
                               if (pFroms != nullptr)
                                   pFroms->push_back(from);
                               return SearchIn(text, needle, from, to);
                           })
        .nPos;
}

TEST(FindWrap, FromTheCaretThenFromTheVeryStart)
{
    struct Row {
        const char* name;
        std::string text;
        long caret;
        std::string needle;
        long found;
    };
    const Row rows[] = {
        {"ahead of the caret", "error a error b", 1, "error", 8},
        {"at the caret", "a error", 2, "error", 2},
        {"wraps to a match at position 0", "error a error b", 14, "error", 0},
        {"caret at the end of the text", "x error", 7, "error", 2},
        {"match ending at the end", "abc error", 0, "error", 4},
        {"absent", "abc def", 3, "zzz", -1},
        {"empty text", "", 0, "a", -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FindIn(r.text, r.needle, r.caret), r.found) << r.name;
}

TEST(FindWrap, SearchesAgainOnlyWhenTheFirstSearchFoundNothing)
{
    std::vector<long> froms;
    EXPECT_EQ(FindIn("error a error", "error", 3, &froms), 8);
    EXPECT_EQ(froms, std::vector<long>{3});
    froms.clear();
    EXPECT_EQ(FindIn("error a", "error", 3, &froms), 0);
    EXPECT_EQ(froms, (std::vector<long>{3, 0}));
}

TEST(FindWrap, TellsWhenItWentRoundTheEnd)
{
    struct Row {
        const char* name;
        bool forward;
        long from;
        long found;
        bool wrapped;
    };
    // Matches at 0, 8 and 16.
    const std::string text = "error a error b error";
    // Backwards from 16 the match at 8 is the answer, since the one at 16 ends at 21, past the
    // starting point.
    const Row rows[] = {
        {"forwards, ahead", true, 3, 8, false},
        {"forwards, past the last one", true, 17, 0, true},
        {"backwards, behind", false, 16, 8, false},
        {"backwards, before the first one", false, 0, 16, true},
        {"backwards from inside the first one", false, 3, 16, true},
        {"backwards from the end", false, 21, 16, false},
    };
    for (const Row& r : rows) {
        const auto search = [&](long from, long to) { return SearchIn(text, "error", from, to); };
        const CFindWrap::SFound found =
            r.forward ? CFindWrap::Find(r.from, static_cast<long>(text.size()), search)
                      : CFindWrap::FindBackward(r.from, static_cast<long>(text.size()), search);
        EXPECT_EQ(found.nPos, r.found) << r.name;
        EXPECT_EQ(found.bWrapped, r.wrapped) << r.name;
    }
    // Nothing at all: not found, and no wrap to tell.
    const auto none = [](long, long) { return -1L; };
    EXPECT_EQ(CFindWrap::Find(0, 10, none).nPos, -1);
    EXPECT_FALSE(CFindWrap::Find(0, 10, none).bWrapped);
    EXPECT_FALSE(CFindWrap::FindBackward(5, 10, none).bWrapped);
}

} // namespace
