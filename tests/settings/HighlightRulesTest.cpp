/*
 * Checks how highlight rules are loaded from and saved to a profile, with CMemoryProfile as the
 * store. The tests go from a profile without rules, through a full round trip, to entries planted
 * as raw text. The stored count steers loading: it says how many numbered rules to read, and a
 * missing or impossible count gives the defaults.
 */
#include "CMemoryProfile.h"

#include "settings/CProfileSchema.h"
#include "settings/SHighlightRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kSection = CProfileSchema::Highlight::kSection;

TEST(HighlightRules, AProfileThatNeverStoredRulesGetsTheLevelWordsOn)
{
    const CMemoryProfile empty;
    const std::vector<SHighlightRule> rules = CHighlightRules::Load(empty);
    ASSERT_EQ(rules, CHighlightRules::Defaults());
    // Asserted, not just expected, because the checks below index both rules.
    ASSERT_EQ(rules.size(), 2u);
    for (const SHighlightRule& rule : rules) {
        EXPECT_TRUE(rule.bEnabled);
        EXPECT_TRUE(rule.bRegex);
        EXPECT_TRUE(rule.bWholeLine);
    }
    EXPECT_NE(rules[0].strPattern.find("ERROR"), std::string::npos);
    EXPECT_NE(rules[0].strPattern.find("오류"), std::string::npos);
    EXPECT_NE(rules[1].strPattern.find("경고"), std::string::npos);
    // The two levels need different backgrounds, or they could not be told apart on screen.
    EXPECT_NE(rules[0].nBack, rules[1].nBack);
}

TEST(HighlightRules, RulesRoundTripThroughTheProfile)
{
    // Every field is set by hand, and the pattern mixes a backslash with Korean text, so a field
    // that is not stored or is altered on the way shows up in the comparison.
    SHighlightRule user;
    user.strPattern = "user=\\d+ 사용자";
    user.bRegex = true;
    user.bMatchCase = true;
    user.bWholeLine = false;
    user.nText = 0x123456;
    user.nBack = 0xFEDCBA;
    user.bEnabled = false;
    SHighlightRule plain;
    plain.strPattern = "timeout";
    // A broken expression is kept as it was written: the dialog refuses it
    // and the display leaves it out, but nothing is lost.
    SHighlightRule broken = plain;
    broken.strPattern = "([unclosed";
    broken.bRegex = true;

    // The empty list is a case of its own: a stored count of 0 must load as no rules and not be
    // taken for a profile that never stored any, which would bring back the defaults.
    for (const std::vector<SHighlightRule>& rules :
         {std::vector<SHighlightRule>{user, plain, broken}, std::vector<SHighlightRule>{}}) {
        CMemoryProfile profile;
        ASSERT_TRUE(CHighlightRules::Save(profile, rules));
        EXPECT_EQ(CHighlightRules::Load(profile), rules);
    }

    // Fewer rules than before: the count decides, the old entries are not
    // read.
    CMemoryProfile profile;
    CHighlightRules::Save(profile, {user, plain, broken});
    CHighlightRules::Save(profile, {plain});
    EXPECT_EQ(CHighlightRules::Load(profile), std::vector<SHighlightRule>{plain});
}

TEST(HighlightRules, OddStoredValuesReadByTheSchema)
{
    // One odd entry in an otherwise bare rule. The columns give the whole rule, so an odd value
    // that disturbed another field would be seen too.
    struct Case {
        const char* entry;
        const char* stored;
        // What the rule reads as: its text colour, background, flags.
        unsigned int text;
        unsigned int back;
        bool regex;
        bool wholeLine;
        bool enabled;
    };
    const Case cases[] = {
        {"1 TEXT", "16777215", 0xFFFFFF, 0xFFFFFF, false, true, true},
        {"1 TEXT", "16777216", 0x000000, 0xFFFFFF, false, true, true}, // past 0xFFFFFF: the default
        {"1 TEXT", "-5", 0x000000, 0xFFFFFF, false, true, true},
        {"1 BACK", "abc", 0x000000, 0xFFFFFF, false, true, true},
        {"1 REGEX", "2", 0x000000, 0xFFFFFF, false, true, true},
        {"1 REGEX", "1", 0x000000, 0xFFFFFF, true, true, true},
        {"1 LINE", "0", 0x000000, 0xFFFFFF, false, false, true},
        {"1 LINE", "7", 0x000000, 0xFFFFFF, false, true, true},
        {"1 ON", "0", 0x000000, 0xFFFFFF, false, true, false},
        {"1 ON", "-1", 0x000000, 0xFFFFFF, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " = " + c.stored);
        CMemoryProfile profile;
        profile.Set(kSection, "COUNT", "1");
        profile.Set(kSection, "1 PATTERN", "x");
        // Set plants the raw text, which WriteInt could not do for "abc". A flag other than 0 or 1
        // reads as its default: "2" leaves REGEX off, while "7" leaves LINE on.
        profile.Set(kSection, c.entry, c.stored);
        const std::vector<SHighlightRule> rules = CHighlightRules::Load(profile);
        ASSERT_EQ(rules.size(), 1u);
        EXPECT_EQ(rules[0].nText, c.text);
        EXPECT_EQ(rules[0].nBack, c.back);
        EXPECT_EQ(rules[0].bRegex, c.regex);
        EXPECT_EQ(rules[0].bWholeLine, c.wholeLine);
        EXPECT_EQ(rules[0].bEnabled, c.enabled);
    }

    // A count out of range is garbage: the defaults, as if never stored.
    for (const char* count : {"101", "-2", "many"}) {
        CMemoryProfile profile;
        profile.Set(kSection, "COUNT", count);
        EXPECT_EQ(CHighlightRules::Load(profile), CHighlightRules::Defaults()) << count;
    }
    // A counted rule whose entries are missing is an empty rule: it matches
    // nothing.
    CMemoryProfile sparse;
    // Entries are numbered from 1, so "2 PATTERN" belongs to rules[1] and rules[0] has nothing
    // stored.
    sparse.Set(kSection, "COUNT", "2");
    sparse.Set(kSection, "2 PATTERN", "y");
    const std::vector<SHighlightRule> rules = CHighlightRules::Load(sparse);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].strPattern, "");
    EXPECT_EQ(rules[1].strPattern, "y");
}

} // namespace
