/*
 * Pins down how the texts of the interval, buffer size and font size fields become values or
 * prompts. Tables of cases go through the readers of R, and each reading is compared by whether a
 * number was found, its value and its message. A number out of range counts as parsed but not as
 * accepted. Further tests cover the field order of ReadAll, the agreement of the font range with
 * the profile schema, and the text an interval is shown as.
 */
#include "settings/CSetupFieldRules.h"
#include "CMemoryProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using R = CSetupFieldRules;

// One text for the interval reader and what must come of it. The value is compared only where
// bParsed is true, and the message pointers borrow the text of the rules' own strings.
struct SIntervalCase {
    std::string text;
    bool bParsed;
    float value;
    const char* message; // nullptr: accepted
};

// Both bounds are accepted, so "0.5" and "10" pass while "0.49" and "10.5" are parsed and then
// refused. Numbers too large or too small for a float stay numbers: "1e999" reads as infinity and
// "1e-999" as 0, and both get the range message. The words "inf" and "nan" get the message for no
// number at all.
TEST(SetupFieldRules, IntervalReadingAndRange)
{
    const std::vector<SIntervalCase> cases = {
        {"0.5", true, 0.5f, nullptr},
        {"10", true, 10.0f, nullptr},
        {"1.5", true, 1.5f, nullptr},
        {"1.5s", true, 1.5f, nullptr}, // text after the number is ignored
        {"  2.25 sec", true, 2.25f, nullptr},
        {"+3", true, 3.0f, nullptr},
        {"5.", true, 5.0f, nullptr},
        {"1e1", true, 10.0f, nullptr},
        {"0.49", true, 0.49f, R::kMsgIntervalRange.c_str()},
        {"10.5", true, 10.5f, R::kMsgIntervalRange.c_str()},
        {"-1", true, -1.0f, R::kMsgIntervalRange.c_str()},
        {"0", true, 0.0f, R::kMsgIntervalRange.c_str()},
        {".4", true, 0.4f, R::kMsgIntervalRange.c_str()},
        {"1e999", true, INFINITY, R::kMsgIntervalRange.c_str()},
        {"1e-999", true, 0.0f, R::kMsgIntervalRange.c_str()},
        {"0." + std::string(400, '0') + "5", true, 0.0f, R::kMsgIntervalRange.c_str()},
        {std::string(400, '9') + ".5", true, INFINITY, R::kMsgIntervalRange.c_str()},
        {"", false, 0.0f, R::kMsgNumber},
        {"abc", false, 0.0f, R::kMsgNumber},
        {"nan", false, 0.0f, R::kMsgNumber},
        {"inf", false, 0.0f, R::kMsgNumber},
        {".", false, 0.0f, R::kMsgNumber},
        {"-", false, 0.0f, R::kMsgNumber},
        {"s1.5", false, 0.0f, R::kMsgNumber},
    };
    for (const SIntervalCase& c : cases) {
        // Some inputs are over 400 characters long, so the trace shows just their start.
        SCOPED_TRACE(c.text.substr(0, 20));
        const R::SReading<float> r = R::ReadInterval(c.text);
        EXPECT_EQ(r.bParsed, c.bParsed);
        if (c.bParsed) {
            EXPECT_FLOAT_EQ(r.value, c.value);
        }
        EXPECT_EQ(r.strMessage, c.message ? std::string(c.message) : std::string());
        // Ok must agree with the message: a reading is good exactly when there is nothing to tell
        // the user.
        EXPECT_EQ(r.Ok(), c.message == nullptr);
    }
}

// EXPECT_STREQ is used for the messages that are plain C strings, because EXPECT_EQ on those would
// compare addresses instead of characters.
TEST(SetupFieldRules, RangeMessagesNameTheBounds)
{
    EXPECT_STREQ(R::kMsgNumber, "Please enter a number.");
    EXPECT_EQ(R::kMsgIntervalRange, "Please enter a number between 0.5 and 10.");
    EXPECT_STREQ(R::kMsgInteger, "Please enter an integer.");
    EXPECT_EQ(R::kMsgBufferRange, "Please enter an integer between 1000 and 1000000.");
}

// The integer counterpart of SIntervalCase, shared by the buffer size and font size tests; a null
// message again means accepted.
struct SIntCase {
    const char* text;
    bool bParsed;
    int value;
    const char* message;
};

// Reading stops at the first character that cannot belong to a whole number, so "50000 bytes"
// gives 50000 and "1.5" gives 1, which then fails the range. A text that starts with no number,
// such as "x1000", gets the integer prompt instead of the range prompt.
TEST(SetupFieldRules, BufferSizeReadingAndRange)
{
    const std::vector<SIntCase> cases = {
        {"1000", true, 1000, nullptr},
        {"1000000", true, 1000000, nullptr},
        {"50000", true, 50000, nullptr},
        {"50000 bytes", true, 50000, nullptr},
        {" 2000", true, 2000, nullptr},
        {"999", true, 999, R::kMsgBufferRange.c_str()},
        {"1000001", true, 1000001, R::kMsgBufferRange.c_str()},
        {"-5000", true, -5000, R::kMsgBufferRange.c_str()},
        {"99999999999999999999", true, 2147483647, R::kMsgBufferRange.c_str()}, // clamped, not wrapped
        {"1.5", true, 1, R::kMsgBufferRange.c_str()},
        {"", false, 0, R::kMsgInteger},
        {"abc", false, 0, R::kMsgInteger},
        {"x1000", false, 0, R::kMsgInteger},
        {"-", false, 0, R::kMsgInteger},
    };
    for (const SIntCase& c : cases) {
        SCOPED_TRACE(c.text);
        const R::SReading<int> r = R::ReadBufferSize(c.text);
        EXPECT_EQ(r.bParsed, c.bParsed);
        if (c.bParsed) {
            EXPECT_EQ(r.value, c.value);
        }
        EXPECT_EQ(r.strMessage, c.message ? std::string(c.message) : std::string());
    }
}

TEST(SetupFieldRules, FontSizeIsHeldToTheRangeTheViewTakes)
{
    const char* const range = R::kMsgFontSizeRange.c_str();
    // Numbers beyond int are clamped at the low end too. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const std::vector<SIntCase> cases = {
        {"1", true, 1, nullptr},        {"500", true, 500, nullptr},
        {"9pt", true, 9, nullptr},      {"0", true, 0, range},
        {"501", true, 501, range},      {"99999", true, 99999, range},
        {"-3", true, -3, range},        {"-99999999999", true, -2147483647 - 1, range},
        {"", false, 0, R::kMsgInteger}, {"pt", false, 0, R::kMsgInteger},
    };
    for (const SIntCase& c : cases) {
        SCOPED_TRACE(c.text);
        const R::SReading<int> r = R::ReadFontSize(c.text);
        EXPECT_EQ(r.bParsed, c.bParsed);
        if (c.bParsed) {
            EXPECT_EQ(r.value, c.value);
        }
        EXPECT_EQ(r.strMessage, c.message ? std::string(c.message) : std::string());
    }
}

// The fields are read in the order interval, buffer size, font size, on top of the current values.
// With "3", "999" and "12" the result is 3.0 and 999, and the font size stays 9 although "12" is
// good, because reading ended at the buffer size. A text without a number leaves the current
// value: an empty buffer size keeps 50000.
TEST(SetupFieldRules, ReadAllStopsAtTheFirstBadField)
{
    const R::SValues current{1.5f, 50000, 9};
    struct SCase {
        const char* interval;
        const char* buffer;
        const char* font;
        R::EField failed;
        const char* message;
        // What the values must be after ReadAll ends, on failure as well as on success.
        R::SValues expected;
    };
    const std::vector<SCase> cases = {
        {"2", "10000", "12", R::FieldNone, "", {2.0f, 10000, 12}},
        // A bad interval and a bad font size: only the interval is reported,
        // and it keeps the number it read; the later fields stay untouched.
        {"10.5", "10000", "", R::FieldInterval, R::kMsgIntervalRange.c_str(), {10.5f, 50000, 9}},
        {"x", "10000", "", R::FieldInterval, R::kMsgNumber, {1.5f, 50000, 9}},
        {"3", "999", "12", R::FieldBufferSize, R::kMsgBufferRange.c_str(), {3.0f, 999, 9}},
        {"3", "", "12", R::FieldBufferSize, R::kMsgInteger, {3.0f, 50000, 9}},
        {"3", "2000", "", R::FieldFontSize, R::kMsgInteger, {3.0f, 2000, 9}},
        {"3", "2000", "0", R::FieldFontSize, R::kMsgFontSizeRange.c_str(), {3.0f, 2000, 0}},
        {"3", "2000", "501", R::FieldFontSize, R::kMsgFontSizeRange.c_str(), {3.0f, 2000, 501}},
    };
    for (const SCase& c : cases) {
        // Joins the three texts, so a failing row can be found by its inputs.
        SCOPED_TRACE(std::string(c.interval) + "|" + c.buffer + "|" + c.font);
        const R::SResult r = R::ReadAll(current, c.interval, c.buffer, c.font);
        EXPECT_EQ(r.eFailed, c.failed);
        EXPECT_EQ(r.strMessage, c.message);
        EXPECT_FLOAT_EQ(r.values.fInterval, c.expected.fInterval);
        EXPECT_EQ(r.values.nBufferSize, c.expected.nBufferSize);
        EXPECT_EQ(r.values.nFontSize, c.expected.nFontSize);
    }
}

// The dialog and the view must agree on the font range, or a size accepted in one would be
// replaced in the other. The test ties the constants together and then tries sizes at and just
// past both ends.
TEST(SetupFieldRules, FontSizeRangeAndItsMessageComeFromTheViewsRange)
{
    EXPECT_EQ(R::kMinFontSize, CProfileSchema::Setup::FontSize.nMin);
    EXPECT_EQ(R::kMaxFontSize, CProfileSchema::Setup::FontSize.nMax);
    EXPECT_EQ(R::kMsgFontSizeRange, "Please enter an integer between 1 and 500.");
    // The same wording as the read length's prompt.
    EXPECT_EQ(R::IntegerRangeMessage(R::kMinBufferSize, R::kMaxBufferSize), R::kMsgBufferRange);
    // Every size the dialog accepts, the view takes as it is.
    for (int n : {R::kMinFontSize, 9, R::kMaxFontSize}) {
        EXPECT_TRUE(R::ReadFontSize(std::to_string(n)).Ok()) << n;
        CMemoryProfile profile;
        profile.WriteInt("SETUP", "FONTSIZE", n);
        EXPECT_EQ(CProfileSchema::Setup::FontSize.Read(profile), n);
    }
    // Sizes 0 and 501 must fail on both sides: the dialog refuses them, and the schema, given them
    // as stored values, reads something else.
    for (int n : {R::kMinFontSize - 1, R::kMaxFontSize + 1}) {
        EXPECT_FALSE(R::ReadFontSize(std::to_string(n)).Ok()) << n;
        CMemoryProfile profile;
        profile.WriteInt("SETUP", "FONTSIZE", n);
        EXPECT_NE(CProfileSchema::Setup::FontSize.Read(profile), n);
    }
}

// The form is that of printf's %g: trailing zeros go, so 10.0 shows as "10", and large or tiny
// values switch to an exponent. Rounding to six digits also hides float noise, so 0.1f shows as
// "0.1".
TEST(SetupFieldRules, IntervalShownWithSixSignificantDigits)
{
    const std::vector<std::pair<float, const char*>> cases = {
        {1.5f, "1.5"},
        {0.5f, "0.5"},
        {10.0f, "10"},
        {0.0f, "0"},
        {1.005f, "1.005"},
        {0.1f, "0.1"},
        {3.14159265f, "3.14159"},
        {1234567.0f, "1.23457e+06"},
        {0.00001f, "1e-05"},
        {-2.5f, "-2.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(R::FormatInterval(value), text) << value;
}

// The round trip holds for values with no more than six significant digits; 9.99999 uses all six.
// Ok is asserted first because the value means little without it.
TEST(SetupFieldRules, ShownIntervalReadsBackToTheSameValue)
{
    for (float f : {0.5f, 0.75f, 1.5f, 2.333f, 9.99999f, 10.0f}) {
        const R::SReading<float> r = R::ReadInterval(R::FormatInterval(f));
        ASSERT_TRUE(r.Ok()) << f;
        EXPECT_FLOAT_EQ(r.value, f);
    }
}

// The lengths are passed for the texts with zero bytes, since a string built from the bare literal
// would end at the first one. In "1\0002" the escape takes three octal digits, so the text is '1',
// a zero byte and '2'.
TEST(SetupFieldRules, OddBytesNeverBreakTheReaders)
{
    const std::vector<std::string> inputs = {
        std::string("\0\0\0", 3),
        std::string("1\0002", 3),
        "\xff\xfe",
        "\xea\xb5\xb4\xeb\xa6\xbc",
        std::string(5000, '9'),
        "0." + std::string(5000, '0') + "1",
        "1e",
        "1e+",
        "--1",
        "+-1",
        std::string(1, '\x80') + "5",
    };
    // The results are dropped on purpose: here it matters only that the calls return.
    for (const std::string& s : inputs) {
        R::ReadInterval(s);
        R::ReadBufferSize(s);
        R::ReadFontSize(s);
    }
    // An exponent without digits is not part of the number, so reading ends after the 1. Likewise
    // the zero byte below ends the number at 1 instead of letting it become 12.
    EXPECT_EQ(R::ReadInterval("1e").value, 1.0f);
    EXPECT_EQ(R::ReadBufferSize(std::string("1\0002", 3)).value, 1);
    EXPECT_EQ(R::ReadBufferSize(std::string(5000, '9')).value, 2147483647);
}

} // namespace
