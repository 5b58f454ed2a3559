#include "settings/CFontListRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using F = CFontListRules;

struct SPrefixCase {
    std::vector<std::string> entries;
    std::string name;
    int expected;
};

TEST(FontListRules, PrefixSelection)
{
    const std::vector<SPrefixCase> cases = {
        // "굴림" selects "굴림" when it is not entry 0 ...
        {{"Arial", "굴림", "굴림체"}, "굴림", 1},
        {{"Arial", "굴림체", "굴림"}, "굴림", 1},
        // ... but entry 0 is tried last, so "굴림체" wins over it.
        {{"굴림", "굴림체"}, "굴림", 1},
        {{"굴림", "굴림체"}, "굴림체", 1},
        {{"굴림체", "굴림"}, "굴림", 1},
        {{"굴림체", "굴림"}, "굴림체", 0},
        // Only entry 0 matches: it is found after the wrap.
        {{"굴림", "바탕"}, "굴림", 0},
        {{"굴림"}, "굴림", 0},
        // Case is ignored, for ASCII and for accented Latin letters.
        {{"Arial", "Courier New", "Times"}, "courier", 1},
        {{"Arial", "Courier New", "Times"}, "TIMES", 2},
        {{"Arial", "Ærø Sans", "Élan"}, "ærø", 1},
        {{"Arial", "Ærø Sans", "élan"}, "ÉLAN", 2},
        {{"Arial", "Ŀlama"}, "ŀl", 1},
        // A prefix of the entry is enough; the entry is not a prefix of it.
        {{"Arial", "NanumGothic", "NanumGothicCoding"}, "nanumgothic", 1},
        {{"Arial", "Nanum"}, "NanumGothic", -1},
        // No match, no name, no entries.
        {{"Arial", "굴림"}, "바탕", -1},
        {{"Arial", "굴림"}, "", -1},
        {{}, "굴림", -1},
        // Hangul has no case: a different syllable never matches.
        {{"Arial", "굴림"}, "굴", 1},
        {{"Arial", "굴림"}, "길", -1},
    };
    for (const SPrefixCase& c : cases) {
        std::string trace = c.name + " in";
        for (const std::string& e : c.entries)
            trace += " [" + e + "]";
        SCOPED_TRACE(trace);
        EXPECT_EQ(F::FindPrefixEntry(c.entries, c.name), c.expected);
    }
}

TEST(FontListRules, FoldingKeepsCaselessAndOddText)
{
    EXPECT_TRUE(F::StartsWithNoCase("ΑΒΓ Sans", "αβγ"));
    EXPECT_TRUE(F::StartsWithNoCase("Шрифт", "шр"));
    EXPECT_TRUE(F::StartsWithNoCase("ＡＢＣ", "ａｂ"));
    EXPECT_FALSE(F::StartsWithNoCase("×", "÷"));
    // Bytes that are not UTF-8 compare exactly, and only with themselves.
    EXPECT_TRUE(F::StartsWithNoCase("\xb1\xbc\xb8\xb2", "\xb1\xbc"));
    EXPECT_FALSE(F::StartsWithNoCase("\xb1\xbc", "\xb1\xbd"));
    EXPECT_FALSE(F::StartsWithNoCase("\xc3", "\xc3\xa9"));
    EXPECT_EQ(F::Fold("\xed\xa0\x80").size(), 3u); // an encoded surrogate is three raw bytes
}

TEST(FontListRules, SortIgnoresCaseAndKeepsDuplicates)
{
    const std::vector<std::string> names = {"b", "굴림", "A", "a", "B", "굴림", "Æ", "c"};
    std::vector<std::string> sorted;
    for (size_t i : F::SortOrder(names))
        sorted.push_back(names[i]);
    const std::vector<std::string> expected = {"A", "a", "b", "B", "c", "Æ", "굴림", "굴림"};
    EXPECT_EQ(sorted, expected);
    EXPECT_LT(F::CompareNoCase("apple", "Banana"), 0);
    EXPECT_EQ(F::CompareNoCase("ARIAL", "arial"), 0);
    EXPECT_GT(F::CompareNoCase("굴림체", "굴림"), 0);
}

TEST(FontListRules, ModesDecideFontsAndMeasurements)
{
    struct SCase {
        int mode;
        bool caches;
        bool measures;
    };
    for (const SCase& c : std::vector<SCase>{{0, true, false},
                                             {1, false, false},
                                             {2, true, true},
                                             {3, true, true},
                                             {4, true, false},
                                             {5, true, true},
                                             {-1, true, true}}) {
        EXPECT_EQ(F::CachesFonts(c.mode), c.caches) << c.mode;
        EXPECT_EQ(F::MeasuresWidths(c.mode), c.measures) << c.mode;
    }
}

TEST(FontListRules, DroppedWidthByMode)
{
    // Scroll bar 17, widest name 100, widest sample 60.
    const std::vector<std::pair<int, int>> cases = {
        {0, 17 + 15 + 100},
        {1, 17 + 15 + 100},
        {2, 17 + 15 + 100 + 60 + 20},
        {3, 17 + 15 + 100 + 60 + 20},
        {4, 17 + 15 + 60},
        {7, 17 + 15},
        {-3, 17 + 15},
    };
    for (const auto& [mode, width] : cases)
        EXPECT_EQ(F::DroppedWidth(mode, 17, 100, 60), width) << mode;
    EXPECT_EQ(F::DroppedWidth(2, 2147483647, 2147483647, 2147483647), 2147483647);
}

} // namespace
