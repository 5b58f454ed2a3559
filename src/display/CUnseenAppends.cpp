#include "display/CUnseenAppends.h"

#include <Qsci/qsciscintillabase.h>

#include <QAbstractScrollArea>
#include <QTimer>

namespace {

using Sci = QsciScintillaBase;

// The component keeps its engine object, which owns the idle timer, in a
// private member and gives it no parent. An explicit instantiation may name
// a private member; this one hands out a pointer to it, so the timer can be
// found without guessing at the class's layout.
template <auto pMember> struct SEngineMember {
    friend constexpr auto EngineMember() { return pMember; }
};
constexpr auto EngineMember();
template struct SEngineMember<&QsciScintillaBase::sci>;

} // namespace

bool CUnseenAppends::IsSeen() const
{
    const QWidget* pView = m_sci.viewport();
    if (!pView->isVisible())
        return false;
    for (const QWidget* p = &m_sci; p != nullptr; p = p->parentWidget()) {
        if (p->isMinimized())
            return false;
    }
    // Covered all over by sibling windows (or clipped away by its parents).
    return !pView->visibleRegion().isEmpty();
}

QTimer* CUnseenAppends::IdleTimer() const
{
    // The component's idle timer: the zero-time timer of its engine object,
    // which is a QObject first.
    auto* pEngine = reinterpret_cast<QObject*>(m_sci.*EngineMember());
    if (pEngine == nullptr || !pEngine->inherits("QsciScintillaQt"))
        return nullptr;
    for (QTimer* pTimer : pEngine->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        if (pTimer->interval() == 0 && !pTimer->isSingleShot())
            return pTimer;
    }
    return nullptr;
}

void CUnseenAppends::HoldIdleTimer()
{
    // Stopped behind the component's back, the timer stays stopped: the
    // component believes it is running and does not start it again.
    if (QTimer* pTimer = IdleTimer(); pTimer != nullptr && pTimer->isActive())
        pTimer->stop();
}

bool CUnseenAppends::CaretInView() const
{
    const long pos = m_sci.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = m_sci.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long y = m_sci.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, pos);
    const long height = m_sci.SendScintilla(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    return y >= 0 && y + height <= m_sci.viewport()->height();
}

long CUnseenAppends::LastLineStart() const
{
    const long line = m_sci.SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
    return m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

bool CUnseenAppends::EndInView() const
{
    // The start of the last line, where a followed display's caret goes: a
    // line still being written may wrap further than the screen is high.
    const long line = m_sci.SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
    const long y = m_sci.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, LastLineStart());
    const long height = m_sci.SendScintilla(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    return y >= 0 && y + height <= m_sci.viewport()->height();
}

void CUnseenAppends::ScrollToEnd()
{
    const long start = LastLineStart();
    m_sci.SendScintilla(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(start), start);
}

void CUnseenAppends::WatchCaret()
{
    // Two paints: the one that wraps the lines on screen, and the one after
    // the caret was brought back into view, which may wrap a few more.
    m_nCaretChecks = 2;
    m_bWatchEnd = false;
}

void CUnseenAppends::WatchEnd()
{
    m_nCaretChecks = 2;
    m_bWatchEnd = true;
}

void CUnseenAppends::StopWatching()
{
    m_nCaretChecks = 0;
}

void CUnseenAppends::ShowEnd()
{
    if (IsSeen() && !m_bHolding) {
        ScrollToEnd();
        WatchEnd();
        return;
    }
    // An empty display has nothing to bring into view; the text that comes
    // is brought into view by its own append.
    if (m_sci.SendScintilla(Sci::SCI_GETLENGTH) > 0)
        m_bHolding = true;
}

void CUnseenAppends::AfterAppend(long nCaretLine)
{
    HoldIdleTimer();
    if (IsSeen() && !m_bHolding) {
        m_sci.SendScintilla(Sci::SCI_GOTOLINE, static_cast<unsigned long>(nCaretLine));
        WatchCaret();
        return;
    }
    m_bHolding = true;
    const long caretPos =
        m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(nCaretLine));
    m_sci.SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caretPos));
}

void CUnseenAppends::BeforePaint()
{
    if (!m_bHolding)
        return;
    m_bHolding = false;
    ScrollToEnd();
    WatchEnd();
}

void CUnseenAppends::AfterPaint()
{
    if (m_nCaretChecks == 0 || m_bScrollQueued)
        return;
    --m_nCaretChecks;
    if (m_bWatchEnd ? EndInView() : CaretInView()) {
        m_nCaretChecks = 0;
        return;
    }
    // Not from inside the paint: scrolling asks for another one.
    m_bScrollQueued = true;
    QTimer::singleShot(0, &m_sci, [this] {
        m_bScrollQueued = false;
        if (m_bWatchEnd)
            ScrollToEnd();
        else
            m_sci.SendScintilla(Sci::SCI_SCROLLCARET);
    });
}
