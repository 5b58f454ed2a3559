#pragma once

#include "tail/ISourceDecoder.h"

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 files shown in the UTF-8 display. Well-formed characters pass through
// unchanged. A character cut at the end of one chunk is held back (at most
// three bytes) and joined with the start of the next. Malformed input shows
// as U+FFFD, one for each maximal bad piece (a stray continuation byte, a
// lead byte whose sequence breaks off, an overlong or surrogate form), and
// the byte that broke a sequence off is read again as the start of the next
// character, so bad bytes never take good text with them.
class CUtf8Decoder : public ISourceDecoder {
  public:
    void Reset() override;
    void Decode(const char* pBytes, std::size_t n, std::string& out) override;
    std::string DecodeAll(std::string_view bytes) const override;
    std::string Encode(std::string_view utf8) const override;

    // True while the start of a character waits for the next Decode.
    bool HasPendingBytes() const { return m_nPending != 0; }

    // How the bytes at p start: nFull is the length of the character its
    // first byte announces (0 for a byte that cannot start one), nValid how
    // many of the first bytes are well formed so far. nValid == nFull is a
    // whole character; nValid == n < nFull a character cut by the end.
    struct SPrefix {
        std::size_t nFull;
        std::size_t nValid;
    };
    static SPrefix ScanPrefix(const unsigned char* p, std::size_t n);

  private:
    // Decodes bytes from a clean state. With bHoldLast a character cut by the
    // end is kept in m_pending instead of being shown as U+FFFD.
    void DecodeRun(const unsigned char* p, std::size_t n, std::string& out, bool bHoldLast,
                   unsigned char* pPending, std::size_t& nPending) const;

    unsigned char m_pending[4] = {};
    std::size_t m_nPending = 0;
};
