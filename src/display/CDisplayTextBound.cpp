#include "display/CDisplayTextBound.h"

#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

// The start of the first whole line at or after nFrom; the text's end when
// no line starts there. A text without any line break from nFrom on is cut
// at a character start, so no UTF-8 sequence is split.
std::size_t LineStartFrom(std::string_view text, std::size_t nFrom)
{
    if (nFrom == 0)
        return 0;
    const std::size_t lf = text.find('\n', nFrom - 1);
    if (lf != std::string_view::npos)
        return lf + 1;
    std::size_t at = nFrom;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

} // namespace

std::size_t CDisplayTextBound::KeepFrom(std::string_view text) const
{
    if (m_nBound == 0 || text.size() <= m_nBound)
        return 0;
    return LineStartFrom(text, text.size() - Target());
}

std::size_t CDisplayTextBound::MakeRoom(std::string_view incoming)
{
    if (m_nBound == 0)
        return 0;
    const long length = m_sci.SendScintilla(Sci::SCI_GETLENGTH);
    const std::size_t total = static_cast<std::size_t>(length) + incoming.size();
    if (total <= m_nBound)
        return 0;
    const std::size_t target = Target();
    if (incoming.size() >= target) {
        // The append alone fills what may stay: nothing held before stays.
        if (length > 0)
            DropTo(length);
        const std::size_t skip = LineStartFrom(incoming, incoming.size() - target);
        if (skip > 0)
            Report(static_cast<long long>(skip));
        return skip;
    }
    // Drop up to the first line start that leaves text and append within
    // three quarters of the bound.
    const auto cut = static_cast<long>(total - target);
    const long line = m_sci.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(cut));
    long pos = m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    if (pos < cut) {
        const long next =
            m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        pos = next < 0 ? length : next;
    }
    DropTo(pos);
    return 0;
}

void CDisplayTextBound::DropTo(long nPos, bool bReport)
{
    if (nPos <= 0)
        return;
    const long firstKept = m_sci.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(nPos));
    // The component would fold the markers of deleted lines into the line
    // that stays first; bookmarks of dropped lines go with their lines.
    const long keptMarkers = m_sci.SendScintilla(Sci::SCI_MARKERGET, static_cast<unsigned long>(firstKept));
    for (long line = m_sci.SendScintilla(Sci::SCI_MARKERNEXT, 0ul, -1l); line >= 0 && line < firstKept;
         line = m_sci.SendScintilla(Sci::SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), -1l))
        m_sci.SendScintilla(Sci::SCI_MARKERDELETE, static_cast<unsigned long>(line), -1l);
    // Not an undo step: recorded, the dropped text would stay in memory.
    const long undo = m_sci.SendScintilla(Sci::SCI_GETUNDOCOLLECTION);
    m_sci.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0ul);
    m_sci.SendScintilla(Sci::SCI_DELETERANGE, 0ul, nPos);
    m_sci.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(undo));
    if (undo != 0)
        m_sci.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    m_sci.SendScintilla(Sci::SCI_MARKERDELETE, 0ul, -1l);
    if (keptMarkers != 0)
        m_sci.SendScintilla(Sci::SCI_MARKERADDSET, 0ul, keptMarkers);
    m_nDroppedTotal += nPos;
    if (bReport)
        Report(nPos);
}

void CDisplayTextBound::Report(long long nBytes)
{
    if (m_fnDropped)
        m_fnDropped(nBytes);
}
