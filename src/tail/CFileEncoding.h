#pragma once

#include "tail/CCp949Decoder.h"
#include "tail/CSourceEncoding.h"
#include "tail/CUtf8Decoder.h"

#include <cstddef>
#include <string>
#include <string_view>

// How a followed file's bytes are read: the user's choice (code page 949,
// UTF-8 or automatic), what the automatic choice decided at the last full
// load, and the decoder that turns the file's bytes into the UTF-8 the
// display draws. Files arrive in arbitrary reads, so the decoder holds a
// character cut at the end of one read for the next.
//
// The filter matches file bytes, but the user types UTF-8: the filter text
// is encoded into the file's encoding once per change of text or encoding.
class CFileEncoding {
  public:
    // A fixed choice takes effect with the next bytes decoded; automatic
    // keeps reading as it did until the next full load decides.
    void SetChoice(ESourceEncoding eChoice);
    ESourceEncoding GetChoice() const { return m_eChoice; }
    // Cp949 or Utf8: how the bytes are read now.
    ESourceEncoding GetEffective() const { return m_eEffective; }
    // What the tab's tooltip tells: "CP949", "UTF-8", "자동 (UTF-8)".
    std::string Describe() const { return CSourceEncoding::Describe(m_eChoice, m_eEffective); }

    // A full load begins with these bytes: a character held from the last
    // read is dropped, and the automatic choice looks at the bytes.
    // bCutAtStart says they start inside the file.
    void StartFullLoad(std::string_view bytes, bool bCutAtStart);
    // The bytes after a gap in the stream follow: a character cut at the
    // end of the last read has no rest to come.
    void DropHeldCharacter() { Decoder().Reset(); }
    // Appends the UTF-8 form of n file bytes to out.
    void Decode(const char* pBytes, std::size_t n, std::string& out);

    // The filter text (UTF-8, as typed) in the file's encoding. A character
    // the encoding has no bytes for becomes 0xFF, a byte no code page 949 or
    // UTF-8 text holds, so that it matches nothing.
    const std::string& FilterBytes(const std::string& strTyped);

  private:
    ISourceDecoder& Decoder();
    void SetEffective(ESourceEncoding eEffective);

    ESourceEncoding m_eChoice = ESourceEncoding::Cp949;
    ESourceEncoding m_eEffective = ESourceEncoding::Cp949;
    CCp949Decoder m_cp949;
    CUtf8Decoder m_utf8;

    // The last filter text asked for, and its bytes in m_eFilterEncoding.
    std::string m_strFilterTyped;
    std::string m_strFilterBytes;
    ESourceEncoding m_eFilterEncoding = ESourceEncoding::Cp949;
    bool m_bFilterKnown = false;
};
