#pragma once

#include "tail/CCp949Decoder.h"
#include "tail/CSourceEncoding.h"
#include "tail/CUtf8Decoder.h"

#include <cstddef>
#include <string>
#include <string_view>

// How a followed file's bytes are read: the user's choice (code page 949,
// UTF-8 or automatic), what the automatic choice decided, and the decoder
// that turns the file's bytes into the UTF-8 the display draws. Files arrive
// in arbitrary reads, so the decoder holds a character cut at the end of one
// read for the next.
//
// The automatic choice decides once bytes tell: at a full load whose bytes
// hold a non-ASCII byte, otherwise with the first line of the stream that
// holds one (from its first non-ASCII byte to its line feed, or
// kDecideBytes of it). Until then ASCII shows as it is and the rest waits,
// so a file that was empty when it was opened and is written in UTF-8 later
// reads as UTF-8. The decision depends only on the stream, never on where
// its reads were cut.
//
// A zero byte shows as kZeroMark, and the text after it as it is.
//
// The filter matches file bytes, but the user types UTF-8: the filter text
// is encoded into the file's encoding once per change of text or encoding.
class CFileEncoding {
  public:
    // A fixed choice takes effect with the next bytes decoded; automatic
    // keeps reading as it did until the next full load decides.
    void SetChoice(ESourceEncoding eChoice);
    ESourceEncoding GetChoice() const { return m_eChoice; }
    // Cp949 or Utf8: how the bytes are read now (Cp949 while the automatic
    // choice has not decided: only ASCII is shown then).
    ESourceEncoding GetEffective() const { return m_eEffective; }
    // False while the automatic choice waits for bytes that tell.
    bool IsDecided() const { return m_bDecided; }
    // What the tab's tooltip tells: "CP949", "UTF-8", "자동 (UTF-8)", and
    // "자동" while undecided.
    std::string Describe() const
    {
        return CSourceEncoding::Describe(m_eChoice, m_bDecided ? m_eEffective : ESourceEncoding::Auto);
    }

    // The most bytes of the first non-ASCII line the automatic choice waits
    // for before it decides on what it has.
    static constexpr std::size_t kDecideBytes = 256;
    // What a zero byte shows as: U+2400 SYMBOL FOR NULL.
    static constexpr const char* kZeroMark = "\xE2\x90\x80";

    // A full load begins with these bytes: a character held from the last
    // read is dropped, and the automatic choice looks at the bytes.
    // bCutAtStart says they start inside the file.
    void StartFullLoad(std::string_view bytes, bool bCutAtStart);
    // The stream's next bytes, in order, as they are read (before the
    // filter): the automatic choice looks at them while undecided.
    void See(const char* pBytes, std::size_t n);
    // The bytes after a gap in the stream follow: a character cut at the
    // end of the last read has no rest to come. An undecided automatic
    // choice decides on what it has seen.
    void DropHeldCharacter();
    // Appends the UTF-8 form of n file bytes to out. While undecided, the
    // bytes from the first non-ASCII one on wait for the decision.
    void Decode(const char* pBytes, std::size_t n, std::string& out);

    // Appends the UTF-8 form of a text that starts and ends at character
    // boundaries (earlier text of the file, read apart from the stream),
    // decoded as Decode does once decided, zero bytes marked. The decoder
    // holds nothing before or after.
    static void DecodeApart(ISourceDecoder& decoder, std::string_view bytes, std::string& out);

    // The filter text (UTF-8, as typed) in the file's encoding. A character
    // the encoding has no bytes for becomes 0xFF, a byte no code page 949 or
    // UTF-8 text holds, so that it matches nothing.
    const std::string& FilterBytes(const std::string& strTyped);

  private:
    ISourceDecoder& Decoder();
    void SetEffective(ESourceEncoding eEffective);
    // The automatic choice decides on the bytes of m_strSeen.
    void DecideOnSeen();

    ESourceEncoding m_eChoice = ESourceEncoding::Cp949;
    ESourceEncoding m_eEffective = ESourceEncoding::Cp949;
    CCp949Decoder m_cp949;
    CUtf8Decoder m_utf8;
    bool m_bDecided = true;
    // Undecided: the first non-ASCII line so far, and the bytes held back
    // from the display until the decision.
    std::string m_strSeen;
    std::string m_strWaiting;

    // The last filter text asked for, and its bytes in m_eFilterEncoding.
    std::string m_strFilterTyped;
    std::string m_strFilterBytes;
    ESourceEncoding m_eFilterEncoding = ESourceEncoding::Cp949;
    bool m_bFilterKnown = false;
};
