/*
 * Decodes code page 949 to UTF-8 through a table filled once in the constructor, and encodes the
 * other way by asking the converter for each character outside ASCII. Decode is for text arriving
 * in pieces: a lead byte at the end of one piece is kept in m_nPendingLead and joined with the
 * first byte of the next, so pieces must come in order. DecodeAll takes complete text and neither
 * reads nor changes that state.
 */
#include "tail/CCp949Decoder.h"

#include <cstdint>
#include <cstring>

#include "tail/CCp949Converter.h"
#include "tail/CUtf8Decoder.h"
#include "tail/Utf8Text.h"

namespace {

using Utf8Text::CopyAsciiRun;
using Utf8Text::kReplacement;

// Bytes of the UTF-8 sequence starting at p if it is well formed, else 0.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t n)
{
    const CUtf8Decoder::SPrefix prefix = CUtf8Decoder::ScanPrefix(p, n);
    return prefix.nFull != 0 && prefix.nValid == prefix.nFull ? prefix.nFull : 0;
}

} // namespace

CCp949Decoder::CCp949Decoder()
{
    BuildTable();
}

void CCp949Decoder::BuildTable()
{
    // One row of kTrailCount entries for each lead byte. Byte 0 of an entry is the length of the
    // UTF-8 text in the bytes after it, and 0 marks a pair without a character.
    m_vecPairs.assign(static_cast<std::size_t>(kLeadLast - kLeadFirst + 1) * kTrailCount,
                      std::array<char, 4>{0, 0, 0, 0});
    // Without a converter every pair stays empty: each double-byte
    // character shows as U+FFFD.
    CCp949Converter converter;
    for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
        for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
            char utf8[3];
            const std::size_t len = converter.DecodePair(static_cast<unsigned char>(lead),
                                                         static_cast<unsigned char>(trail), utf8);
            if (len == 0)
                continue;
            auto& entry = m_vecPairs[static_cast<std::size_t>(lead - kLeadFirst) * kTrailCount +
                                     static_cast<std::size_t>(trail - kTrailFirst)];
            entry[0] = static_cast<char>(len);
            std::memcpy(entry.data() + 1, utf8, len);
        }
    }
}

void CCp949Decoder::Reset()
{
    // A held lead byte is dropped without a replacement character, so text from another position
    // does not get paired with it.
    m_nPendingLead = 0;
}

// Returns how many of the two bytes were used up. The lead must lie in kLeadFirst..kLeadLast, as
// it indexes the table unchecked.
std::size_t CCp949Decoder::AppendPair(unsigned char lead, unsigned char trail, std::string& out) const
{
    if (trail >= kTrailFirst && trail <= kTrailLast) {
        const auto& entry = m_vecPairs[static_cast<std::size_t>(lead - kLeadFirst) * kTrailCount +
                                       static_cast<std::size_t>(trail - kTrailFirst)];
        if (entry[0] != 0) {
            out.append(entry.data() + 1, static_cast<std::size_t>(entry[0]));
            return 2;
        }
    }
    out.append(kReplacement);
    // An ASCII byte after a stray lead byte is text of its own.
    return trail < 0x80 ? 1 : 2;
}

// Returns the lead byte left over at the end when bHoldLast is set, otherwise 0, which is no lead
// byte and so can mean "none".
unsigned char CCp949Decoder::DecodeRun(const unsigned char* p, std::size_t n, std::string& out,
                                       bool bHoldLast) const
{
    std::size_t i = 0;
    while (i < n) {
        if (!CopyAsciiRun(p, n, i, out))
            break;
        const unsigned char b = p[i];
        if (b < kLeadFirst || b > kLeadLast) { // 0x80 and 0xFF stand for nothing
            out.append(kReplacement);
            ++i;
            continue;
        }
        if (i + 1 == n) {
            if (bHoldLast)
                return b;
            out.append(kReplacement);
            break;
        }
        i += AppendPair(b, p[i + 1], out);
    }
    return 0;
}

void CCp949Decoder::Decode(const char* pBytes, std::size_t n, std::string& out)
{
    if (n == 0)
        return;
    // A pair of two bytes becomes at most three in UTF-8, so 100 bytes of pairs need up to 150.
    // Stray bytes can need more, and the string then grows.
    out.reserve(out.size() + n + n / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(pBytes);
    if (m_nPendingLead != 0) {
        const unsigned char lead = m_nPendingLead;
        m_nPendingLead = 0;
        // If only the lead was used up, p[0] is ASCII and stays in place for DecodeRun. If both
        // were and the piece held one byte, n is now 0 and DecodeRun returns 0.
        if (AppendPair(lead, p[0], out) == 2) {
            ++p;
            --n;
        }
    }
    m_nPendingLead = DecodeRun(p, n, out, true);
}

std::string CCp949Decoder::DecodeAll(std::string_view bytes) const
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    // No more bytes will follow, so a lead byte at the very end becomes U+FFFD instead of being
    // held.
    DecodeRun(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, false);
    return out;
}

std::string CCp949Decoder::Encode(std::string_view utf8) const
{
    return EncodeWith(utf8, '?');
}

std::string CCp949Decoder::EncodeWith(std::string_view utf8, char chUnmappable)
{
    std::string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    CCp949Converter converter;
    std::size_t i = 0;
    while (i < n) {
        if (!CopyAsciiRun(p, n, i, out))
            break;
        const std::size_t len = Utf8SequenceLength(p + i, n - i);
        // An ill-formed sequence is replaced byte by byte, so scanning resumes at the very next
        // byte; a well-formed character the code page lacks gets one chUnmappable for its whole
        // length.
        if (len == 0) {
            out.push_back(chUnmappable);
            ++i;
            continue;
        }
        if (!converter.EncodeChar(utf8.data() + i, len, out))
            out.push_back(chUnmappable);
        i += len;
    }
    return out;
}
