#include "settings/CFontListRules.h"

#include <algorithm>
#include <climits>

namespace {

// Beyond the last code point: where undecodable bytes go.
constexpr char32_t kRawByteBase = 0x110000;

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when the
// bytes there are not a well-formed sequence.
size_t DecodeOne(const std::string& text, size_t i, char32_t& out)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > text.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out = cp;
    return len;
}

} // namespace

char32_t CFontListRules::FoldCodePoint(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c < 0xC0)
        return c;
    // Latin-1 capitals, except the multiplication sign.
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        // The dotted capital I and the dotless small i have no partner here.
        if (c == 0x130 || c == 0x131)
            return c;
        // Latin Extended-A pairs capitals and small letters, even/odd in
        // two runs and odd/even in two others.
        if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            return (c % 2 == 0) ? c + 1 : c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 1) ? c + 1 : c;
        if (c == 0x178)
            return 0xFF;
        return c;
    }
    // Greek capitals (U+03A2 is unassigned).
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20;
    // Cyrillic.
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    // Fullwidth Latin capitals, as typed with a Korean input method.
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 0x20;
    return c;
}

std::vector<char32_t> CFontListRules::Fold(const std::string& text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t len = DecodeOne(text, i, cp);
        if (len == 0) {
            out.push_back(kRawByteBase + static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            out.push_back(FoldCodePoint(cp));
            i += len;
        }
    }
    return out;
}

bool CFontListRules::StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    const std::vector<char32_t> t = Fold(text);
    const std::vector<char32_t> p = Fold(prefix);
    return p.size() <= t.size() && std::equal(p.begin(), p.end(), t.begin());
}

int CFontListRules::FindPrefixEntry(const std::vector<std::string>& entries, const std::string& name)
{
    if (name.empty() || entries.empty() || entries.size() > static_cast<size_t>(INT_MAX))
        return -1;
    const std::vector<char32_t> p = Fold(name);
    auto matches = [&p](const std::string& entry) {
        const std::vector<char32_t> t = Fold(entry);
        return p.size() <= t.size() && std::equal(p.begin(), p.end(), t.begin());
    };
    // The search starts after entry 0 and wraps round to it last.
    for (size_t i = 1; i < entries.size(); ++i)
        if (matches(entries[i]))
            return static_cast<int>(i);
    return matches(entries[0]) ? 0 : -1;
}

int CFontListRules::CompareNoCase(const std::string& a, const std::string& b)
{
    const std::vector<char32_t> fa = Fold(a);
    const std::vector<char32_t> fb = Fold(b);
    if (std::lexicographical_compare(fa.begin(), fa.end(), fb.begin(), fb.end()))
        return -1;
    if (std::lexicographical_compare(fb.begin(), fb.end(), fa.begin(), fa.end()))
        return 1;
    return 0;
}

std::vector<size_t> CFontListRules::SortOrder(const std::vector<std::string>& names)
{
    // Fold once per name, not once per comparison.
    std::vector<std::vector<char32_t>> keys;
    keys.reserve(names.size());
    for (const std::string& n : names)
        keys.push_back(Fold(n));
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](size_t x, size_t y) { return keys[x] < keys[y]; });
    return order;
}

bool CFontListRules::CachesFonts(int mode)
{
    return mode != ModeNamePlain;
}

bool CFontListRules::MeasuresWidths(int mode)
{
    return mode != ModeNameInFace && mode != ModeNamePlain && mode != ModeSampleOnly;
}

int CFontListRules::DroppedWidth(int mode, int scrollBarWidth, int widestName, int widestSample)
{
    // Computed wide so that no input, however large, overflows.
    long long w = static_cast<long long>(scrollBarWidth) + 15;
    switch (mode) {
    case ModeNameInFace:
    case ModeNamePlain:
        w += widestName;
        break;
    case ModeNameThenSample:
    case ModeSampleThenName:
        w += static_cast<long long>(widestName) + widestSample + 20;
        break;
    case ModeSampleOnly:
        w += widestSample;
        break;
    default:
        break;
    }
    return static_cast<int>(std::clamp<long long>(w, INT_MIN, INT_MAX));
}
