#pragma once

#include "settings/CProfileSchema.h"

#include <cstddef>
#include <functional>
#include <string_view>

class QsciScintillaBase;

// A display keeps at most this much text. Followed for days, a busy log
// would otherwise fill the machine's memory until the system ends the
// program and everything on screen is lost. When an append would pass the
// bound, the oldest whole lines go from the top, down to about three
// quarters of the bound, so that this happens seldom. Bookmarks and the
// selection are carried by the component with the text they mark; those on
// dropped lines go with them.
class CDisplayTextBound {
  public:
    // The profile's default (in MB there); 0 means no bound.
    static constexpr std::size_t kDefaultBound =
        static_cast<std::size_t>(CProfileSchema::Setup::TextBound.nDefault) << 20;
    // Told the number of bytes dropped from the start.
    using DropListener = std::function<void(long long nBytes)>;

    explicit CDisplayTextBound(QsciScintillaBase& sci) : m_sci(sci) {}

    void SetBound(std::size_t nBytes) { m_nBound = nBytes; }
    std::size_t GetBound() const { return m_nBound; }
    void SetDropListener(DropListener fn) { m_fnDropped = std::move(fn); }

    // Before text of nIncoming bytes is appended: drops the oldest whole
    // lines so that text and append keep within the bound. Returns how many
    // bytes of the incoming text to leave out (whole lines from its start),
    // which is more than 0 only when the incoming text alone fills the bound.
    std::size_t MakeRoom(std::string_view incoming);
    // Drops the text before nPos (a line start) as the bound would, without
    // telling anyone: whoever asked can bring it back.
    void Release(long nPos) { DropTo(nPos, false); }
    // Bytes dropped from the start since the display was made: a position
    // read before a drop is that much further on than the same text now.
    long long GetDroppedTotal() const { return m_nDroppedTotal; }

    // Where, in a text of strText.size() bytes that is to be shown alone,
    // the part to keep starts: 0 when it fits, else the start of the first
    // whole line of its last three quarters of the bound.
    std::size_t KeepFrom(std::string_view text) const;

  private:
    std::size_t Target() const { return m_nBound / 4 * 3; }
    void DropTo(long nPos, bool bReport = true);
    void Report(long long nBytes);

    QsciScintillaBase& m_sci;
    std::size_t m_nBound = kDefaultBound;
    long long m_nDroppedTotal = 0;
    DropListener m_fnDropped;
};
