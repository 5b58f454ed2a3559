#include "display/CFindWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rule over a plain string, searched the way the component does: the
// first match that lies wholly inside [from, to).
long FindIn(const std::string& text, const std::string& needle, long caret,
            std::vector<long>* pFroms = nullptr)
{
    return CFindWrap::Find(caret, static_cast<long>(text.size()), [&](long from, long to) {
        if (pFroms != nullptr)
            pFroms->push_back(from);
        const size_t at = text.find(needle, static_cast<size_t>(from));
        return at == std::string::npos || static_cast<long>(at + needle.size()) > to ? -1L
                                                                                     : static_cast<long>(at);
    });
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

} // namespace
