/*
 * Checks the profile schema and SSetup against stored text: which values are clamped, which fall
 * back to a default, and which keys and forms Save writes. Raw text is planted in or looked up
 * from a CMemoryProfile, so the tests see the stored form and not just a value that went out and
 * came back.
 */
#include "CMemoryProfile.h"

#include "settings/CProfileSchema.h"
#include "settings/SSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Setup = CProfileSchema::Setup;

// The same text goes under all three entries, and each reacts in its own way. The interval is
// clamped to 500 to 10000 and the buffer size to 1000 to 1000000, but a font size outside 1 to 500
// becomes 9. So "501" reads as 501, 1000 and 9. Text that is no number gives the defaults 1500,
// 50000 and 9.
TEST(ProfileSchema, StoredNumbersAreHeldToTheDialogRanges)
{
    struct Case {
        std::string stored;
        int interval;
        int bufferSize;
        int fontSize;
    };
    const Case cases[] = {
        {"0", 500, 1000, 9},
        {"-1", 500, 1000, 9},
        {"1", 500, 1000, 1},
        {"9", 500, 1000, 9},
        {"500", 500, 1000, 500},
        {"501", 501, 1000, 9},
        {"1500", 1500, 1500, 9},
        {"10000", 10000, 10000, 9},
        {"10001", 10000, 10001, 9},
        {"50000", 10000, 50000, 9},
        {"1000000", 10000, 1000000, 9},
        {"1000001", 10000, 1000000, 9},
        // Past what a profile number can be: not a number at all.
        {"4294967295", 1500, 50000, 9},
        {"-9223372036854775808", 1500, 50000, 9},
        {" 700 ", 700, 1000, 9},
        {"abc", 1500, 50000, 9},
        {"", 1500, 50000, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CMemoryProfile profile;
        profile.Set("SETUP", "INTERVAL", c.stored);
        profile.Set("SETUP", "BUFFERSIZE", c.stored);
        profile.Set("SETUP", "FONTSIZE", c.stored);
        EXPECT_EQ(Setup::Interval.Read(profile), c.interval);
        EXPECT_EQ(Setup::BufferSize.Read(profile), c.bufferSize);
        EXPECT_EQ(Setup::FontSize.Read(profile), c.fontSize);
    }
}

TEST(ProfileSchema, AnEmptyProfileGivesTheDefaults)
{
    const CMemoryProfile empty;
    const SSetup setup = SSetup::Load(empty);
    // Comparing floats exactly works here because both sides come from the same conversion of
    // 1500.
    EXPECT_EQ(setup.fInterval, CTailProfile::IntervalSeconds(1500)); // 1500 ms as the view keeps it
    EXPECT_EQ(setup.nBufferSize, 50000);
    EXPECT_EQ(setup.strFontName, "굴림체");
    EXPECT_EQ(setup.nFontSize, 9);
    // No stored choice: automatic, so a UTF-8 log reads right out of the box.
    EXPECT_EQ(setup.eEncoding, ESourceEncoding::Auto);
    // A new value holds the same defaults.
    const SSetup fresh;
    EXPECT_EQ(fresh.fInterval, setup.fInterval);
    EXPECT_EQ(fresh.nBufferSize, setup.nBufferSize);
    EXPECT_EQ(fresh.strFontName, setup.strFontName);
    EXPECT_EQ(fresh.nFontSize, setup.nFontSize);
    EXPECT_EQ(fresh.eEncoding, setup.eEncoding);

    EXPECT_EQ(CProfileSchema::Window::Left.Read(empty), -1) << "never stored: the default placement";
    EXPECT_EQ(CProfileSchema::Window::AlwaysOnTop.Read(empty), 0);
    EXPECT_EQ(CProfileSchema::StatusBar::FilterCheck.Read(empty), 0);
    EXPECT_EQ(CProfileSchema::StatusBar::FilterContent.Read(empty), "");
    EXPECT_EQ(CProfileSchema::StatusBar::FilterContentCount.Read(empty), 0);
}

TEST(ProfileSchema, SetupIsStoredUnderTheKeysAndInTheFormsEveryVersionWrote)
{
    SSetup setup;
    // The nearest float to 1.005 lies just below it, so a thousand times that, cut to whole
    // milliseconds, is 1004 and not 1005.
    setup.fInterval = 1.005f; // typed in the dialog
    setup.nBufferSize = 4096;
    setup.strFontName = "NanumGothicCoding";
    setup.nFontSize = 12;
    setup.eEncoding = ESourceEncoding::Auto;
    CMemoryProfile profile;
    setup.Save(profile);
    const std::pair<const char*, const char*> stored[] = {
        {"INTERVAL", "1004"}, // the interval arithmetic truncates
        {"BUFFERSIZE", "4096"}, {"FONTNAME", "NanumGothicCoding"}, {"FONTSIZE", "12"}, {"ENCODING", "AUTO"},
        {"TEXTBOUND", "256"}, // not in the dialog: kept as it was read
    };
    for (const auto& [entry, value] : stored) {
        const std::string* p = profile.Find("SETUP", entry);
        ASSERT_NE(p, nullptr) << entry;
        EXPECT_EQ(*p, value) << entry;
    }
    // With the loop above, the equal count proves that Save wrote these entries and no others.
    EXPECT_EQ(profile.m_entries.size(), std::size(stored));

    const SSetup back = SSetup::Load(profile);
    // The typed 1.005 is not restored: what comes back is the stored 1004 ms in seconds.
    EXPECT_EQ(back.fInterval, CTailProfile::IntervalSeconds(1004));
    EXPECT_EQ(back.nBufferSize, 4096);
    EXPECT_EQ(back.strFontName, "NanumGothicCoding");
    EXPECT_EQ(back.nFontSize, 12);
    EXPECT_EQ(back.eEncoding, ESourceEncoding::Auto);
}

TEST(ProfileSchema, OldAndOddTextValuesReadAsBefore)
{
    struct Case {
        const char* encoding;
        ESourceEncoding expected;
    };
    // An empty or unknown name means automatic, "EUC-KR" is taken as CP949, and "utf8" is
    // understood without its hyphen and in lower case.
    for (const Case& c : {Case{"", ESourceEncoding::Auto}, Case{"EUC-KR", ESourceEncoding::Cp949},
                          Case{"CP949", ESourceEncoding::Cp949}, Case{"utf8", ESourceEncoding::Utf8},
                          Case{"자동", ESourceEncoding::Auto}}) {
        CMemoryProfile profile;
        profile.Set("SETUP", "ENCODING", c.encoding);
        profile.Set("SETUP", "FONTNAME", "");
        const SSetup setup = SSetup::Load(profile);
        EXPECT_EQ(setup.eEncoding, c.expected) << c.encoding;
        EXPECT_EQ(setup.strFontName, "굴림체") << "an empty face name is the default one";
    }
}

} // namespace
