/*
 * Keeps bookmarks as Scintilla markers on the lines themselves, so no list of them is held here.
 * Callers count lines from 1 and the component from 0; Add, Delete and CaretLine convert between
 * the two, while the jumps stay in the component's count throughout. Both jumps start from the
 * caret line and move the caret.
 */
#include "display/CDisplayBookmarks.h"

#include <Qsci/qsciscintillabase.h>

namespace {

constexpr int kBookmarkMarker = 0;
// Adding and deleting a marker take its number, but the searches and SCI_MARKERGET work with bit
// sets: marker 0 is bit 1 << 0 = 1.
constexpr int kBookmarkMask = 1 << kBookmarkMarker;

} // namespace

void CDisplayBookmarks::Add(int nLine)
{
    m_sci.SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(nLine - 1),
                        static_cast<long>(kBookmarkMarker));
}

void CDisplayBookmarks::Delete(int nLine)
{
    const long bits =
        m_sci.SendScintilla(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(nLine - 1));
    if ((bits & kBookmarkMask) != 0)
        m_sci.SendScintilla(QsciScintillaBase::SCI_MARKERDELETE, static_cast<unsigned long>(nLine - 1),
                            static_cast<long>(kBookmarkMarker));
}

void CDisplayBookmarks::DeleteAll()
{
    // Marker number -1 stands for every marker number, so this clears more than marker 0.
    m_sci.SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
}

long CDisplayBookmarks::CaretLine0() const
{
    const long pos = m_sci.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return m_sci.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
}

int CDisplayBookmarks::CaretLine() const
{
    return static_cast<int>(CaretLine0()) + 1;
}

bool CDisplayBookmarks::GotoNext()
{
    // Starts one line below the caret, otherwise a bookmark on the caret line would be found again
    // and repeated jumps would stay put.
    const long found =
        m_sci.SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, static_cast<unsigned long>(CaretLine0() + 1),
                            static_cast<long>(kBookmarkMask));
    if (found < 0)
        return false;
    m_sci.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(found));
    return true;
}

bool CDisplayBookmarks::GotoPrev()
{
    const long found =
        m_sci.SendScintilla(QsciScintillaBase::SCI_MARKERPREVIOUS,
                            static_cast<unsigned long>(CaretLine0() - 1), static_cast<long>(kBookmarkMask));
    if (found < 0)
        return false;
    m_sci.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(found));
    return true;
}
