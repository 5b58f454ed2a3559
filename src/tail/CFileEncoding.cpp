/*
 * Turns a followed file's bytes into UTF-8 through one of two stateful decoders, first settling
 * which applies when the choice is automatic. StartFullLoad or See decides; until then Decode
 * passes leading ASCII on and queues the rest in m_strWaiting, which the first Decode after the
 * decision empties ahead of its own bytes. See gathers its evidence in m_strSeen, apart from that
 * queue. Bytes must come in stream order, since a decoder carries a cut character into the next
 * call.
 */
#include "tail/CFileEncoding.h"

#include <algorithm>
#include <cstring>

namespace {

const char* FirstNonAscii(const char* p, std::size_t n)
{
    return std::find_if(p, p + n, [](char ch) { return (static_cast<unsigned char>(ch) & 0x80) != 0; });
}

// Puts the mark in place of every zero byte of out from offset on.
void MarkZeros(std::string& out, std::size_t from)
{
    std::size_t at = out.find('\0', from);
    if (at == std::string::npos)
        return;
    std::string marked(out, 0, at);
    for (; at < out.size(); ++at) {
        if (out[at] == '\0')
            marked += CFileEncoding::kZeroMark;
        else
            marked += out[at];
    }
    out.swap(marked);
}

} // namespace

void CFileEncoding::SetChoice(ESourceEncoding eChoice)
{
    m_eChoice = eChoice;
    m_strSeen.clear();
    if (eChoice == ESourceEncoding::Auto) {
        // Nothing seen yet under this choice: the bytes will tell.
        m_bDecided = false;
        m_strWaiting.clear();
        return;
    }
    // m_strWaiting is kept here, unlike for Auto: bytes queued while undecided are decoded under
    // the fixed choice by the next Decode.
    m_bDecided = true;
    SetEffective(eChoice);
}

void CFileEncoding::SetEffective(ESourceEncoding eEffective)
{
    // An unchanged encoding keeps the decoder's held bytes, so choosing it again in mid-stream
    // does not break a character.
    if (eEffective == m_eEffective)
        return;
    m_eEffective = eEffective;
    // Bytes held for the other decoder mean nothing to this one.
    Decoder().Reset();
}

ISourceDecoder& CFileEncoding::Decoder()
{
    if (m_eEffective == ESourceEncoding::Utf8)
        return m_utf8;
    return m_cp949;
}

void CFileEncoding::StartFullLoad(std::string_view bytes, bool bCutAtStart)
{
    m_strSeen.clear();
    m_strWaiting.clear();
    if (m_eChoice == ESourceEncoding::Auto) {
        bool bNonAscii = false;
        const bool bUtf8 = CSourceEncoding::IsUtf8(bytes, bCutAtStart, bNonAscii);
        // ASCII alone tells nothing: the stream decides later.
        m_bDecided = !bUtf8 || bNonAscii;
        if (m_bDecided)
            SetEffective(bUtf8 ? ESourceEncoding::Utf8 : ESourceEncoding::Cp949);
    }
    Decoder().Reset();
}

void CFileEncoding::See(const char* pBytes, std::size_t n)
{
    if (m_bDecided)
        return;
    const char* p = pBytes;
    const char* end = pBytes + n;
    if (m_strSeen.empty()) {
        p = FirstNonAscii(p, n);
        if (p == end)
            return;
    }
    // The line with the first non-ASCII byte, to its line feed.
    const std::size_t room = kDecideBytes - m_strSeen.size();
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    // Capping at the room left keeps the decision independent of read sizes: with 250 bytes seen
    // and 20 more without a line feed, 6 are taken and 256 decide.
    const auto take = std::min(room, static_cast<std::size_t>((lf != nullptr ? lf : end) - p));
    m_strSeen.append(p, take);
    if (lf != nullptr || m_strSeen.size() == kDecideBytes)
        DecideOnSeen();
}

void CFileEncoding::DecideOnSeen()
{
    SetEffective(CSourceEncoding::Detect(m_strSeen, false));
    // SetEffective resets only on a change; this covers a decision that confirms the current
    // encoding.
    Decoder().Reset();
    m_bDecided = true;
    m_strSeen.clear();
}

void CFileEncoding::DropHeldCharacter()
{
    // If only ASCII was seen, the choice stays open across the gap.
    if (!m_bDecided && !m_strSeen.empty())
        DecideOnSeen();
    Decoder().Reset();
}

void CFileEncoding::Decode(const char* pBytes, std::size_t n, std::string& out)
{
    const std::size_t from = out.size();
    // Looked up before the queue is emptied below; queued zeros count only once decided, when they
    // reach out.
    const bool bZero = std::memchr(pBytes, '\0', n) != nullptr ||
                       (m_bDecided && m_strWaiting.find('\0') != std::string::npos);
    if (!m_bDecided) {
        // ASCII is the same in every encoding this reads.
        const char* first = m_strWaiting.empty() ? FirstNonAscii(pBytes, n) : pBytes;
        out.append(pBytes, first);
        // Once anything waits, later ASCII waits too, or it would overtake the queue: "ab" and a
        // byte 0xEA show "ab", and a "c" in the next call is queued behind 0xEA.
        m_strWaiting.append(first, pBytes + n);
    } else {
        if (!m_strWaiting.empty()) {
            Decoder().Decode(m_strWaiting.data(), m_strWaiting.size(), out);
            m_strWaiting.clear();
        }
        Decoder().Decode(pBytes, n, out);
    }
    if (bZero)
        MarkZeros(out, from);
}

void CFileEncoding::DecodeApart(ISourceDecoder& decoder, std::string_view bytes, std::string& out)
{
    const std::size_t from = out.size();
    decoder.Reset();
    decoder.Decode(bytes.data(), bytes.size(), out);
    // A character cut at the end (a line longer than the largest block)
    // has no rest to come.
    decoder.Reset();
    if (bytes.find('\0') != std::string_view::npos)
        MarkZeros(out, from);
}

const std::string& CFileEncoding::FilterBytes(const std::string& strTyped)
{
    // The result refers to this cache, so its contents change when a later call brings another
    // text or encoding.
    if (!m_bFilterKnown || strTyped != m_strFilterTyped || m_eFilterEncoding != m_eEffective) {
        m_strFilterTyped = strTyped;
        m_eFilterEncoding = m_eEffective;
        m_strFilterBytes = m_eEffective == ESourceEncoding::Utf8
                               ? strTyped
                               : CCp949Decoder::EncodeWith(strTyped, static_cast<char>(0xFF));
        m_bFilterKnown = true;
    }
    return m_strFilterBytes;
}
