/*
 * Turns a typed UTF-8 text into the byte strings a match can have in the file's encoding, then
 * searches raw bytes for them. The constructor does the encoding and fills the lookup tables,
 * which the const searches then only read. Find hands a text whose characters have a single form
 * apiece to the plain byte search; otherwise it picks candidates by their first and last
 * characters and lets MatchAt verify them. A text that cannot be encoded leaves no units, and Find
 * turns that away before the steps that rely on a non-empty pattern.
 */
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
    // The lead byte's high bits give the length; 0 marks a continuation byte (0x80 to 0xBF) or a
    // byte from 0xF8 up.
    len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || len > n) {
        len = 1;
        return 0x110000 + c;
    }
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. 0xC3 0xA9 gives 3 here, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            // Only the lead byte is used up, so the caller reads the bytes after it afresh.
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
    // 0xFF is part of no code page 949 character, so finding it in the result means the substitute
    // was used. Any encoding other than Utf8 ends up here, Auto included.
    std::string bytes = CCp949Decoder::EncodeWith(utf8, '\xFF');
    return bytes.find('\xFF') == std::string::npos ? bytes : std::string();
}

} // namespace

std::vector<char32_t> CFindPattern::CaseForms(char32_t c)
{
    // The two cases lie 32 apart ('A' is 65, 'a' is 97). The typed form comes first, and the
    // constructor builds m_strPlain from the first forms.
    if (c >= U'A' && c <= U'Z')
        return {c, c + 32};
    if (c >= U'a' && c <= U'z')
        return {c, c - 32};
    return {c};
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
    // Must come before the loop below, which takes front() of each unit and would fail on an empty
    // one.
    if (bImpossible)
        m_vecUnits.clear();
    for (size_t u = 0; u < m_vecUnits.size(); ++u) {
        const auto& unit = m_vecUnits[u];
        for (const std::string& form : unit) {
            if (u == 0)
                m_bStartsWith[static_cast<unsigned char>(form[0])] = true;
            if (u + 1 == m_vecUnits.size()) {
                const auto b = static_cast<unsigned char>(form[0]);
                if (std::find(m_vecLast.begin(), m_vecLast.end(), b) == m_vecLast.end())
                    m_vecLast.push_back(b);
            }
        }
        // A text without ASCII letters, such as "404", stays plain even when case is ignored.
        m_bPlain = m_bPlain && unit.size() == 1;
        // Taken before the last character is appended, so it is that character's offset. "Err"
        // without case gives 2, with first bytes 'E' and 'e' and last bytes 'r' and 'R'.
        if (u + 1 == m_vecUnits.size())
            m_nLastAt = m_strPlain.size();
        m_strPlain += unit.front();
    }
    for (int b = 0; b < 256; ++b) {
        if (m_bStartsWith[static_cast<size_t>(b)])
            m_vecFirst.push_back(static_cast<unsigned char>(b));
    }
}

// Takes the units in order, moving on by the length of the form that fitted. Each compare first
// checks the bytes left, so nothing at or past end is read; 0 can mean failure because a real
// match has at least one byte.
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
    // A match may start at limit - 1 and run m - 1 bytes past limit: with limit at 100 and m = 5
    // the search ends at 104, and the last start is 99. Needs m > 0 and limit <= end, both ensured
    // by Find, or the unsigned values would wrap.
    const char* searchEnd = limit + std::min<size_t>(m - 1, static_cast<size_t>(end - limit));
    const char* hit = CLineFilter::Find(begin, searchEnd, m_strPlain);
    if (hit == nullptr || hit >= limit)
        return nullptr;
    nLength = m;
    return hit;
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Positions in [p, p + 32) whose byte is one of first and whose byte lastAt
// further on is one of last.
__attribute__((target("avx2"))) unsigned CandidatesAvx2(const char* p,
                                                        const std::vector<unsigned char>& first,
                                                        const std::vector<unsigned char>& last, size_t lastAt)
{
    // Both loads take 32 bytes, so the caller must have lastAt + 32 readable bytes from p on.
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i hits = _mm256_setzero_si256();
    for (unsigned char b : first)
        hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(block, _mm256_set1_epi8(static_cast<char>(b))));
    const __m256i later = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + lastAt));
    __m256i lastHits = _mm256_setzero_si256();
    for (unsigned char b : last)
        lastHits =
            _mm256_or_si256(lastHits, _mm256_cmpeq_epi8(later, _mm256_set1_epi8(static_cast<char>(b))));
    // Bit k stands for position p + k. The bytes between first and last are still unchecked.
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(hits, lastHits)));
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
    // The first and the last letter in either case, 32 positions at a time.
    if (__builtin_cpu_supports("avx2")) {
        // Leaves the loop once the load at p + m_nLastAt would pass end: with m_nLastAt = 2, 34
        // bytes must be left.
        for (; p < limit && static_cast<size_t>(end - p) >= 32 + m_nLastAt; p += 32) {
            unsigned mask = CandidatesAvx2(p, m_vecFirst, m_vecLast, m_nLastAt);
            while (mask != 0) {
                // The lowest set bit is the earliest position, so the first candidate that
                // verifies is the first match.
                const char* at = p + __builtin_ctz(mask);
                // A block may reach past limit; the remaining bits lie further on still, so none
                // of them can count.
                if (at >= limit)
                    return nullptr;
                if (const size_t n = MatchAt(at, end)) {
                    nLength = n;
                    return at;
                }
                // Clears the lowest set bit: 1100 becomes 1000.
                mask &= mask - 1;
            }
        }
    }
#endif
    // Carries on where the blocks stopped, or covers the whole range when they did not run.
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
