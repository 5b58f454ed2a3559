/*
 * Decides after each user action whether the end of the text is followed. The caller takes a Mark
 * before a key, click or jump and hands it to AfterUserMove, which compares it with the new state;
 * scrolling needs no mark. Both end in Set, which tells the listener of real changes only.
 */
#include "display/CDisplayFollow.h"

#include "display/CUnseenAppends.h"

#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

} // namespace

CDisplayFollow::SMark CDisplayFollow::Mark() const
{
    return {m_sci.SendScintilla(Sci::SCI_GETCURRENTPOS), m_sci.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)};
}

bool CDisplayFollow::CaretOnLastLine() const
{
    const long pos = m_sci.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = m_sci.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    return line == m_sci.SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
}

void CDisplayFollow::AfterUserMove(const SMark& before)
{
    const SMark now = Mark();
    // The order matters: an end out of view stops following even with the caret on the last line,
    // and a moved caret outweighs a moved screen.
    if (!m_unseen.EndInView())
        Set(false);
    else if (now.nCaret != before.nCaret)
        Set(CaretOnLastLine());
    else if (now.nFirstLine != before.nFirstLine)
        Set(true);
    // Otherwise (a modifier key, a click where the caret already was) the
    // state stays as it was.
    if (m_bFollowing)
        m_unseen.WatchEnd();
}

void CDisplayFollow::AfterUserScroll()
{
    Set(m_unseen.EndInView());
    if (m_bFollowing)
        m_unseen.WatchEnd();
}

void CDisplayFollow::Set(bool bFollowing)
{
    if (bFollowing == m_bFollowing)
        return;
    // Stored before the listener runs, so IsFollowing already gives it the new state.
    m_bFollowing = bFollowing;
    if (!bFollowing)
        m_unseen.StopWatching();
    if (m_fnListener)
        m_fnListener(bFollowing);
}
