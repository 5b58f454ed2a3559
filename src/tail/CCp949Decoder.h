#pragma once

#include "tail/ISourceDecoder.h"

#include <array>
#include <vector>

// Code page 949 (Unified Hangul Code, the Korean ANSI code page) to UTF-8.
// Single bytes below 0x80 are ASCII and copied in runs. A lead byte
// 0x81..0xFE and the byte after it form one character; the pairs are looked
// up in a table built once per decoder from the C library's converter.
// A pair with no character behind it is one U+FFFD, except when its second
// byte is ASCII: then only the lead byte is bad and the ASCII byte is shown
// as itself, so a stray lead byte costs one character and no more.
class CCp949Decoder : public ISourceDecoder {
  public:
    CCp949Decoder();

    void Reset() override;
    void Decode(const char* pBytes, std::size_t n, std::string& out) override;
    std::string DecodeAll(std::string_view bytes) const override;
    std::string Encode(std::string_view utf8) const override;
    // UTF-8 to code page 949 bytes, with chUnmappable for each character or
    // broken sequence that has no 949 bytes (Encode uses '?').
    static std::string EncodeWith(std::string_view utf8, char chUnmappable);

    // True while a lead byte waits for the next Decode.
    bool HasPendingByte() const { return m_nPendingLead != 0; }

  private:
    static constexpr int kLeadFirst = 0x81;
    static constexpr int kLeadLast = 0xFE;
    static constexpr int kTrailFirst = 0x41;
    static constexpr int kTrailLast = 0xFE;
    static constexpr int kTrailCount = kTrailLast - kTrailFirst + 1;

    // Decodes bytes from a clean state; returns the lead byte left over at the
    // end (0 if none) when bHoldLast, else shows it as U+FFFD.
    unsigned char DecodeRun(const unsigned char* p, std::size_t n, std::string& out, bool bHoldLast) const;
    // Appends the character of one pair, or the replacement; returns how many
    // of the two bytes it used (1 when the second byte must be read again).
    std::size_t AppendPair(unsigned char lead, unsigned char trail, std::string& out) const;
    void BuildTable();

    // Per pair: byte 0 is the UTF-8 length (0: no character), bytes 1..3 the
    // UTF-8 bytes. Every character of the code page lies in the BMP.
    std::vector<std::array<char, 4>> m_vecPairs;
    unsigned char m_nPendingLead = 0;
};
