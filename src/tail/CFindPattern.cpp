#include "tail/CFindPattern.h"
#include "tail/CCp949Decoder.h"
#include "tail/CLineFilter.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Reads one UTF-8 character at p; a byte that starts none stands for itself
// (as char32_t 0x110000 + byte, which no case form shares).
char32_t NextChar(const unsigned char* p, size_t n, size_t& len)
{
    const unsigned char c = p[0];
    len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || len > n) {
        len = 1;
        return 0x110000 + c;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            len = 1;
            return 0x110000 + c;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return cp;
}

std::string ToUtf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The bytes of a character in the file's encoding; empty when it has none.
std::string Encode(char32_t c, ESourceEncoding eEncoding)
{
    if (c >= 0x110000)
        return std::string(1, static_cast<char>(c - 0x110000));
    const std::string utf8 = ToUtf8(c);
    if (eEncoding == ESourceEncoding::Utf8 || c < 0x80)
        return utf8;
    std::string bytes = CCp949Decoder::EncodeWith(utf8, '\xFF');
    return bytes.find('\xFF') == std::string::npos ? bytes : std::string();
}

} // namespace

char32_t CFindPattern::Fold(char32_t c)
{
    struct SRange {
        char32_t first, last;
        int delta; // 0: pairs of an upper (even or odd, see odd) and a lower after it
        bool oddUpper;
    };
    static constexpr SRange kRanges[] = {
        {U'A', U'Z', 32, false},       {0xC0, 0xD6, 32, false},       {0xD8, 0xDE, 32, false},
        {0x100, 0x12F, 0, false},      {0x132, 0x137, 0, false},      {0x139, 0x148, 0, true},
        {0x14A, 0x177, 0, false},      {0x179, 0x17E, 0, true},       {0x391, 0x3A1, 32, false},
        {0x3A3, 0x3AB, 32, false},     {0x400, 0x40F, 80, false},     {0x410, 0x42F, 32, false},
        {0x2160, 0x216F, 16, false},   {0x24B6, 0x24CF, 26, false},   {0xFF21, 0xFF3A, 32, false},
    };
    for (const SRange& r : kRanges) {
        if (c < r.first || c > r.last)
            continue;
        if (r.delta != 0)
            return c + static_cast<char32_t>(r.delta);
        const bool upper = ((c & 1) != 0) == r.oddUpper;
        return upper ? c + 1 : c;
    }
    switch (c) {
    case 0x178: return 0xFF;   // Ÿ
    case 0x17F: return U's';   // long s
    case 0xB5: return 0x3BC;   // micro sign
    case 0x3C2: return 0x3C3;  // final sigma
    case 0x212A: return U'k';  // Kelvin sign
    case 0x212B: return 0xE5;  // Angstrom sign
    default: return c;
    }
}

std::vector<char32_t> CFindPattern::CaseForms(char32_t c)
{
    const char32_t folded = Fold(c);
    std::vector<char32_t> forms{c};
    // Every form folds to the same character, which is the folded one or
    // stands at one of these distances from it.
    static constexpr char32_t kSpecial[] = {0x178, 0x17F, 0xB5, 0x3C2, 0x212A, 0x212B};
    std::vector<char32_t> candidates{folded, folded - 1, folded - 16, folded - 26, folded - 32, folded - 80};
    candidates.insert(candidates.end(), std::begin(kSpecial), std::end(kSpecial));
    for (char32_t x : candidates) {
        if (x < 0x110000 && Fold(x) == folded && std::find(forms.begin(), forms.end(), x) == forms.end())
            forms.push_back(x);
    }
    return forms;
}

CFindPattern::CFindPattern(std::string_view utf8, bool bMatchCase, ESourceEncoding eEncoding)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    bool bImpossible = false;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 0;
        const char32_t c = NextChar(p + i, utf8.size() - i, len);
        i += len;
        std::vector<std::string> unit;
        for (char32_t form : bMatchCase ? std::vector<char32_t>{c} : CaseForms(c)) {
            std::string bytes = Encode(form, eEncoding);
            if (!bytes.empty() && std::find(unit.begin(), unit.end(), bytes) == unit.end())
                unit.push_back(std::move(bytes));
        }
        // A character the file's encoding cannot hold: nothing matches.
        if (unit.empty())
            bImpossible = true;
        m_vecUnits.push_back(std::move(unit));
    }
    if (bImpossible)
        m_vecUnits.clear();
    for (size_t u = 0; u < m_vecUnits.size(); ++u) {
        const auto& unit = m_vecUnits[u];
        size_t nMost = 0;
        for (const std::string& form : unit) {
            nMost = std::max(nMost, form.size());
            if (u == 0)
                m_bStartsWith[static_cast<unsigned char>(form[0])] = true;
        }
        m_nLongest += nMost;
        m_bPlain = m_bPlain && unit.size() == 1;
        m_strPlain += unit.front();
    }
    if (m_vecUnits.empty())
        return;
    for (int b = 0; b < 256; ++b) {
        if (m_bStartsWith[static_cast<size_t>(b)])
            m_vecFirst.push_back(static_cast<unsigned char>(b));
    }
    if (m_vecUnits.size() > 1) {
        // Whether every character before the last has forms of one length.
        bool bPrefixFixed = true;
        size_t nFixedPrefix = 0;
        for (size_t u = 0; u + 1 < m_vecUnits.size(); ++u) {
            for (const std::string& form : m_vecUnits[u])
                bPrefixFixed = bPrefixFixed && form.size() == m_vecUnits[u].front().size();
            nFixedPrefix += m_vecUnits[u].front().size();
        }
        if (bPrefixFixed) {
            m_bLastFixed = true;
            m_nLastAt = nFixedPrefix;
            for (const std::string& form : m_vecUnits.back()) {
                const auto b = static_cast<unsigned char>(form[0]);
                if (std::find(m_vecLast.begin(), m_vecLast.end(), b) == m_vecLast.end())
                    m_vecLast.push_back(b);
            }
        }
    }
}

size_t CFindPattern::MatchAt(const char* p, const char* end) const
{
    const char* at = p;
    for (const auto& unit : m_vecUnits) {
        const auto left = static_cast<size_t>(end - at);
        bool bFound = false;
        // Forms of one character are whole characters, none the start of
        // another: the first that fits is the only one.
        for (const std::string& form : unit) {
            if (form.size() <= left && std::memcmp(at, form.data(), form.size()) == 0) {
                at += form.size();
                bFound = true;
                break;
            }
        }
        if (!bFound)
            return 0;
    }
    return static_cast<size_t>(at - p);
}

const char* CFindPattern::FindPlain(const char* begin, const char* limit, const char* end,
                                    size_t& nLength) const
{
    const size_t m = m_strPlain.size();
    const char* searchEnd = limit + std::min<size_t>(m - 1, static_cast<size_t>(end - limit));
    const char* hit = CLineFilter::Find(begin, searchEnd, m_strPlain);
    if (hit == nullptr || hit >= limit)
        return nullptr;
    nLength = m;
    return hit;
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Positions in [i, i + 32) whose byte is one of first and (when last is not
// empty) whose byte lastAt further on is one of last.
__attribute__((target("avx2"))) unsigned CandidatesAvx2(const char* p, const std::vector<unsigned char>& first,
                                                        const std::vector<unsigned char>& last, size_t lastAt)
{
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i hits = _mm256_setzero_si256();
    for (unsigned char b : first)
        hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(block, _mm256_set1_epi8(static_cast<char>(b))));
    if (!last.empty()) {
        const __m256i later = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + lastAt));
        __m256i lastHits = _mm256_setzero_si256();
        for (unsigned char b : last)
            lastHits = _mm256_or_si256(lastHits, _mm256_cmpeq_epi8(later, _mm256_set1_epi8(static_cast<char>(b))));
        hits = _mm256_and_si256(hits, lastHits);
    }
    return static_cast<unsigned>(_mm256_movemask_epi8(hits));
}
#endif

} // namespace

const char* CFindPattern::Find(const char* begin, const char* limit, const char* end, size_t& nLength) const
{
    nLength = 0;
    if (m_vecUnits.empty() || begin >= limit || begin >= end)
        return nullptr;
    limit = std::min(limit, end);
    if (m_bPlain)
        return FindPlain(begin, limit, end, nLength);
    const char* p = begin;
#if defined(__x86_64__) || defined(__i386__)
    // Only a few first and last bytes make a quick test: the case forms of
    // one letter, two or three of them.
    if (m_vecFirst.size() <= 4 && m_vecLast.size() <= 4 && __builtin_cpu_supports("avx2")) {
        static const std::vector<unsigned char> kNone;
        const std::vector<unsigned char>& last = m_bLastFixed ? m_vecLast : kNone;
        const size_t reach = 32 + (m_bLastFixed ? m_nLastAt : 0);
        for (; p < limit && static_cast<size_t>(end - p) >= reach; p += 32) {
            unsigned mask = CandidatesAvx2(p, m_vecFirst, last, m_nLastAt);
            while (mask != 0) {
                const char* at = p + __builtin_ctz(mask);
                if (at >= limit)
                    return nullptr;
                if (const size_t n = MatchAt(at, end)) {
                    nLength = n;
                    return at;
                }
                mask &= mask - 1;
            }
        }
    }
#endif
    for (; p < limit; ++p) {
        if (!m_bStartsWith[static_cast<unsigned char>(*p)])
            continue;
        if (const size_t n = MatchAt(p, end)) {
            nLength = n;
            return p;
        }
    }
    return nullptr;
}
