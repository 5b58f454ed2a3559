// The settings dialog's field readers and the font list's rules: no input
// makes them fail, what they accept is in range, and the prefix selection
// picks the first entry (in its search order) that begins with the name.
#include "CFuzzCheck.h"
#include "CFuzzInput.h"
#include "settings/CFontListRules.h"
#include "settings/CSetupFieldRules.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Rules = CSetupFieldRules;

// Checks the integer reader against strtoll, then the two fields built on it. Each field has to
// tell two failures apart, no number at all and a number out of range, since each has its own
// message.
void CheckInteger(const std::string& text)
{
    int value = 0;
    const bool bParsed = Rules::ParseLeadingInteger(text, value);
    // strtoll reads the same leading integer (the C locale's spaces, a sign,
    // digits) and stops at a zero byte, where the rule stops too.
    char* end = nullptr;
    errno = 0;
    const long long wide = std::strtoll(text.c_str(), &end, 10);
    // strtoll leaves end at the start when it read no number: "12ab" gives 12 and moves end, "ab"
    // does not move it.
    const bool bStrtoll = end != text.c_str();
    CFuzzCheck::Require(bParsed == bStrtoll,
                        "ParseLeadingInteger disagrees with strtoll on whether there is a number");
    if (bParsed) {
        // Too large or too small numbers are held to the limits of int: "99999999999" must give
        // 2147483647. strtoll stops at its own limits in the same way, so longer rows of digits
        // end at the same value.
        const long long clamped = std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, wide));
        CFuzzCheck::Require(value == clamped, "ParseLeadingInteger disagrees with strtoll on the value");
    }

    const auto buffer = Rules::ReadBufferSize(text);
    CFuzzCheck::Require(buffer.bParsed == bParsed, "ReadBufferSize parses otherwise");
    // Ok needs both a number and a value in range, so the message tests below can choose by
    // bParsed alone.
    if (buffer.Ok())
        CFuzzCheck::Require(buffer.value >= Rules::kMinBufferSize && buffer.value <= Rules::kMaxBufferSize,
                            "ReadBufferSize accepted a size out of range");
    else
        CFuzzCheck::Require(buffer.strMessage == (bParsed ? Rules::kMsgBufferRange : Rules::kMsgInteger),
                            "ReadBufferSize message");
    // The value is handed out even when the range check refuses it.
    if (bParsed)
        CFuzzCheck::Require(buffer.value == value, "ReadBufferSize value");

    const auto font = Rules::ReadFontSize(text);
    CFuzzCheck::Require(font.bParsed == bParsed && (!bParsed || font.value == value), "ReadFontSize");
    const bool bFontInRange = bParsed && value >= Rules::kMinFontSize && value <= Rules::kMaxFontSize;
    // Tested in both directions: a size in range must be accepted, and any other must be refused.
    CFuzzCheck::Require(font.Ok() == bFontInRange, "ReadFontSize accepted a size out of range");
    if (!font.Ok())
        CFuzzCheck::Require(font.strMessage ==
                                (bParsed ? Rules::kMsgFontSizeRange : std::string(Rules::kMsgInteger)),
                            "ReadFontSize message");
}

// Tells whether strtod could read the text as hexadecimal, after leading spaces and one sign: true
// for " -0x1F". A bare "0x" also counts, which only leaves that text out of the comparison.
bool StartsWithHex(const std::string& text)
{
    size_t i = 0;
    // The cast is needed because isspace is undefined for negative values, which bytes from 0x80
    // on have where char is signed.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return text.size() >= i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
}

void CheckDecimal(const std::string& text)
{
    double value = 0.0;
    const bool bParsed = Rules::ParseLeadingDecimal(text, value);
    // NaN gets its own test because every comparison with it is false, so a range test written as
    // a refusal would let it through.
    CFuzzCheck::Require(!bParsed || !std::isnan(value), "ParseLeadingDecimal gave NaN");
    // Where both read plain decimal notation they must agree; strtod goes
    // on into hexadecimal, "inf" and "nan", which the rule refuses.
    if (bParsed && !StartsWithHex(text)) {
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        // Below DBL_MIN a double loses digits, and the two readers may round differently or drop
        // to zero. There it is enough that both are tiny. Elsewhere they must be equal, so for
        // "1e999" the rule has to give the same HUGE_VAL as strtod.
        const bool bTiny = d != 0.0 && std::fabs(d) < DBL_MIN;
        CFuzzCheck::Require(value == d || (bTiny && std::fabs(value) <= DBL_MIN),
                            "ParseLeadingDecimal disagrees with strtod");
    }

    const auto interval = Rules::ReadInterval(text);
    CFuzzCheck::Require(interval.bParsed == bParsed, "ReadInterval parses otherwise");
    if (interval.Ok()) {
        CFuzzCheck::Require(interval.value >= Rules::kMinInterval && interval.value <= Rules::kMaxInterval,
                            "ReadInterval accepted an interval out of range");
        // What the dialog shows of an accepted value reads back to it, to
        // the six digits shown.
        const std::string shown = Rules::FormatInterval(interval.value);
        const auto again = Rules::ReadInterval(shown);
        // Rounding to six digits must not push a value at the limit out of the range.
        CFuzzCheck::Require(again.Ok(), "a shown interval does not read back");
        // Six significant digits are off by at most 5e-6 of the value, so 1e-5 leaves room for the
        // float arithmetic. At 2.5 the allowed difference is 0.000025.
        CFuzzCheck::Require(std::fabs(again.value - interval.value) <= interval.value * 1e-5f,
                            "a shown interval reads back as another value");
    } else {
        CFuzzCheck::Require(interval.strMessage == (bParsed ? Rules::kMsgIntervalRange : Rules::kMsgNumber),
                            "ReadInterval message");
    }
}

void CheckReadAll(const std::string& a, const std::string& b, const std::string& c)
{
    // The values in force before reading. The checks at the end look for them in the fields that
    // were not reached.
    const Rules::SValues current{2.5f, 4096, 11};
    const auto result = Rules::ReadAll(current, a, b, c);
    const auto i = Rules::ReadInterval(a);
    const auto s = Rules::ReadBufferSize(b);
    const auto f = Rules::ReadFontSize(c);
    // The first failing field in the order interval, buffer size, font size decides: with a good
    // interval and two bad texts behind it the answer is FieldBufferSize.
    const Rules::EField expected = !i.Ok()   ? Rules::FieldInterval
                                   : !s.Ok() ? Rules::FieldBufferSize
                                   : !f.Ok() ? Rules::FieldFontSize
                                             : Rules::FieldNone;
    CFuzzCheck::Require(result.eFailed == expected, "ReadAll stopped at another field");
    if (result.Ok()) {
        CFuzzCheck::Require(result.strMessage.empty(), "ReadAll passed with a message");
        CFuzzCheck::Require(result.values.fInterval >= Rules::kMinInterval &&
                                result.values.fInterval <= Rules::kMaxInterval &&
                                result.values.nBufferSize >= Rules::kMinBufferSize &&
                                result.values.nBufferSize <= Rules::kMaxBufferSize &&
                                result.values.nFontSize >= Rules::kMinFontSize &&
                                result.values.nFontSize <= Rules::kMaxFontSize,
                            "ReadAll accepted values out of range");
    }
    // The fields after the failing one keep their current values.
    if (expected == Rules::FieldInterval)
        CFuzzCheck::Require(result.values.nBufferSize == current.nBufferSize &&
                                result.values.nFontSize == current.nFontSize,
                            "ReadAll changed fields after the failing one");
    // Only the font size comes after the buffer size. The interval was read before the failure,
    // and its value is not checked in this case.
    if (expected == Rules::FieldBufferSize)
        CFuzzCheck::Require(result.values.nFontSize == current.nFontSize, "ReadAll changed the font size");
}

bool IsAscii(const std::string& s)
{
    // Without the cast a byte such as 0xC3 would be negative where char is signed, and would pass
    // as below 0x80.
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char Lower(char c)
{
    // Lower case letters lie 32 above upper case ones in ASCII, 'A' being 65 and 'a' 97. The
    // locale plays no part, and bytes outside A to Z stay as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Case-blind prefix test for plain ASCII, written apart from the rules.
bool AsciiStartsWith(const std::string& text, const std::string& prefix)
{
    // A longer prefix cannot match, and the loop below relies on this to stay inside text. An
    // empty prefix matches everything.
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i]))
            return false;
    return true;
}

void CheckFontList(const std::vector<std::string>& entries, const std::string& name)
{
    const int found = CFontListRules::FindPrefixEntry(entries, name);
    // Asks the rule itself, and compares its answer with the plain test when both strings are
    // ASCII. For other text the search below rests on the rule's own answer, so there only the
    // order of the search is checked.
    const auto matches = [&](const std::string& entry) {
        const bool bMatch = CFontListRules::StartsWithNoCase(entry, name);
        if (IsAscii(entry) && IsAscii(name))
            CFuzzCheck::Require(bMatch == AsciiStartsWith(entry, name), "StartsWithNoCase on ASCII");
        return bMatch;
    };
    // Has to be a case of its own: by the prefix test an empty name would match the first entry
    // tried.
    if (name.empty() || entries.empty()) {
        CFuzzCheck::Require(found == -1, "an empty name or list selected an entry");
    } else {
        // The expected pick: entries 1..last, then entry 0.
        int expected = -1;
        // Entry 0 is tried last: for "Mono", "Mono Bold" and the name "mo" the pick is 1, not 0.
        // With a single entry this loop does not run and only entry 0 is left.
        for (size_t i = 1; i < entries.size() && expected < 0; ++i)
            if (matches(entries[i]))
                expected = static_cast<int>(i);
        if (expected < 0 && matches(entries[0]))
            expected = 0;
        CFuzzCheck::Require(found == expected, "FindPrefixEntry picked another entry");
    }

    const std::vector<size_t> order = CFontListRules::SortOrder(entries);
    CFuzzCheck::Require(order.size() == entries.size(), "SortOrder size");
    // With the sizes equal, every index in range and none seen twice, each entry must occur
    // exactly once.
    std::vector<bool> seen(entries.size(), false);
    for (size_t k = 0; k < order.size(); ++k) {
        // The range is tested first, since an index too large must not reach seen.
        CFuzzCheck::Require(order[k] < entries.size() && !seen[order[k]], "SortOrder is not a permutation");
        seen[order[k]] = true;
        if (k > 0) {
            const int cmp = CFontListRules::CompareNoCase(entries[order[k - 1]], entries[order[k]]);
            // Entries that compare equal keep their order in the list: "b", "A", "a" must give 1,
            // 2, 0.
            CFuzzCheck::Require(cmp < 0 || (cmp == 0 && order[k - 1] < order[k]),
                                "SortOrder out of order or unstable");
        }
    }
    for (const std::string& entry : entries) {
        const std::vector<char32_t> folded = CFontListRules::Fold(entry);
        // A code point takes at least one byte, and a byte that does not decode may give one value
        // at most, so folding cannot lengthen the list.
        CFuzzCheck::Require(folded.size() <= entry.size(), "Fold made more code points than bytes");
        // Values above 0x10FFFF are no code points; Fold uses them to mark raw bytes, and valid
        // text must not have any.
        if (CFuzzCheck::IsValidUtf8(entry))
            for (const char32_t c : folded)
                CFuzzCheck::Require(c <= 0x10FFFF, "Fold marked valid UTF-8 as a raw byte");
        CFuzzCheck::Require(CFontListRules::CompareNoCase(entry, entry) == 0, "an entry differs from itself");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    CFuzzInput in(pData, nSize);
    const std::string a = in.String(40);
    const std::string b = in.String(40);
    const std::string c = in.String(40);
    // Every text goes through both number checks, whichever field it stands for in ReadAll.
    for (const std::string* text : {&a, &b, &c}) {
        CheckInteger(*text);
        CheckDecimal(*text);
    }
    CheckReadAll(a, b, c);

    const int mode = static_cast<int>(in.U32());
    // A braced list is evaluated from left to right, so the three reads have a fixed order. As
    // arguments of the call itself they would have none, and one input could mean different widths
    // in different builds.
    const int widths[] = {static_cast<int>(in.U32()), static_cast<int>(in.U32()), static_cast<int>(in.U32())};
    const int dropped = CFontListRules::DroppedWidth(mode, widths[0], widths[1], widths[2]);
    // For the modes 0 to 4 the call only has to return. For others the width is 15 plus the first
    // one, summed as long long so that INT_MAX gives 2147483662 and is then held to 2147483647.
    if (mode < 0 || mode > 4)
        CFuzzCheck::Require(dropped == static_cast<int>(std::max<long long>(
                                           INT_MIN, std::min<long long>(INT_MAX, 15LL + widths[0]))),
                            "DroppedWidth of an unknown mode");

    const std::string name = in.String(12);
    std::vector<std::string> entries;
    // The entries use up what is left, so the name has to be read before them. An input that ends
    // early leaves the list empty, which CheckFontList also covers.
    while (!in.Empty() && entries.size() < 24)
        entries.push_back(in.String(24));
    CheckFontList(entries, name);
    return 0;
}
