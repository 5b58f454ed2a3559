/*
 * Turns UTF-8 that arrives in chunks into well-formed UTF-8, with a replacement character for
 * bytes that form no character. A character cut by the end of a chunk is kept in the decoder and
 * joined to the start of the next one, so chunks must be passed to Decode in stream order, with
 * Reset between unrelated streams. Whole texts are converted in both directions without touching
 * that kept state. All paths rely on one scan that tells a complete character from a cut or broken
 * one.
 */
#include "tail/CUtf8Decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tail/Utf8Text.h"

namespace {

using Utf8Text::CopyAsciiRun;
using Utf8Text::kReplacement;

} // namespace

// Returns the length the lead byte promises and how many bytes from there are valid: E2 82 41
// gives {3, 2}. A byte that cannot lead gives {0, 0}, as does empty input.
CUtf8Decoder::SPrefix CUtf8Decoder::ScanPrefix(const unsigned char* p, std::size_t n)
{
    if (n == 0)
        return {0, 0};
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {1, 1};
    // The second byte's range rules out overlong forms, surrogates and code
    // points past U+10FFFF; later bytes are plain continuation bytes.
    std::size_t full = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        full = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        full = 3;
        if (lead == 0xE0)
            lo = 0xA0;
        else if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        full = 4;
        if (lead == 0xF0)
            lo = 0x90;
        else if (lead == 0xF4)
            hi = 0x8F;
    } else {
        return {0, 0};
    }
    std::size_t valid = 1;
    while (valid < full && valid < n) {
        const unsigned char b = p[valid];
        const bool ok = valid == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        if (!ok)
            break;
        ++valid;
    }
    return {full, valid};
}

void CUtf8Decoder::Reset()
{
    // Held bytes left in place would be joined to the first chunk of the next stream.
    m_nPending = 0;
}

void CUtf8Decoder::DecodeRun(const unsigned char* p, std::size_t n, std::string& out, bool bHoldLast,
                             unsigned char* pPending, std::size_t& nPending) const
{
    std::size_t i = 0;
    while (i < n) {
        if (!CopyAsciiRun(p, n, i, out))
            break;
        const SPrefix prefix = ScanPrefix(p + i, n - i);
        if (prefix.nFull != 0 && prefix.nValid == prefix.nFull) {
            out.append(reinterpret_cast<const char*>(p + i), prefix.nFull);
            i += prefix.nFull;
            continue;
        }
        // Valid up to the end but incomplete: at most three bytes, which fit the caller's four.
        if (prefix.nFull != 0 && i + prefix.nValid == n && bHoldLast) {
            std::memcpy(pPending, p + i, prefix.nValid);
            nPending = prefix.nValid;
            return;
        }
        out.append(kReplacement);
        // A byte that cannot lead has nValid 0; stepping by at least one keeps the loop moving.
        i += std::max<std::size_t>(prefix.nValid, 1);
    }
}

void CUtf8Decoder::Decode(const char* pBytes, std::size_t n, std::string& out)
{
    if (n == 0)
        return;
    out.reserve(out.size() + n + 3);
    const auto* p = reinterpret_cast<const unsigned char*>(pBytes);
    if (m_nPending != 0) {
        // The held-back start and the bytes that may finish it.
        unsigned char joined[8];
        const std::size_t held = m_nPending;
        // May take bytes past the character; only those belonging to it are consumed below. With
        // E2 held and 82 AC 41 arriving, p moves on by two and 41 is left for DecodeRun.
        const std::size_t take = std::min<std::size_t>(n, 4 - held);
        std::memcpy(joined, m_pending, held);
        std::memcpy(joined + held, p, take);
        const SPrefix prefix = ScanPrefix(joined, held + take);
        m_nPending = 0;
        if (prefix.nValid == prefix.nFull) {
            out.append(reinterpret_cast<const char*>(joined), prefix.nFull);
            p += prefix.nFull - held;
            n -= prefix.nFull - held;
        } else if (prefix.nValid == held + take) {
            // Still not whole: this chunk was too short to finish it.
            std::memcpy(m_pending, joined, prefix.nValid);
            m_nPending = prefix.nValid;
            return;
        } else {
            out.append(kReplacement);
            // The held bytes were valid already, so nValid is at least held and the subtraction
            // cannot wrap. The byte that broke the sequence is decoded afresh.
            p += prefix.nValid - held;
            n -= prefix.nValid - held;
        }
    }
    DecodeRun(p, n, out, true, m_pending, m_nPending);
}

std::string CUtf8Decoder::DecodeAll(std::string_view bytes) const
{
    std::string out;
    out.reserve(bytes.size());
    unsigned char unused[4];
    std::size_t nUnused = 0;
    // Nothing follows to finish a cut character, so it becomes a replacement instead of being
    // held.
    DecodeRun(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, false, unused,
              nUnused);
    return out;
}

std::string CUtf8Decoder::Encode(std::string_view utf8) const
{
    std::string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        if (!CopyAsciiRun(p, n, i, out))
            break;
        const SPrefix prefix = ScanPrefix(p + i, n - i);
        if (prefix.nFull != 0 && prefix.nValid == prefix.nFull) {
            // U+FFFD stands for bytes the display could not show; it has no
            // file bytes to go back to.
            if (prefix.nFull == 3 && std::memcmp(p + i, kReplacement, 3) == 0)
                out.push_back('?');
            else
                out.append(reinterpret_cast<const char*>(p + i), prefix.nFull);
            i += prefix.nFull;
            continue;
        }
        // One mark stands for the whole broken prefix, as in DecodeRun.
        out.push_back('?');
        i += std::max<std::size_t>(prefix.nValid, 1);
    }
    return out;
}
