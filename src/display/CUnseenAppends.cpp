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

void CUnseenAppends::WrapFrom(long nFirstLine)
{
    const long last = m_sci.SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
    if (last - nFirstLine > kWrapAtOnceLines)
        return;
    // Making a line visible wraps every line whose wrapping is pending, in
    // one pass; no line is folded, so nothing else changes.
    m_sci.SendScintilla(Sci::SCI_ENSUREVISIBLE, static_cast<unsigned long>(last));
}

void CUnseenAppends::AfterAppend(long nFirstNewLine, long nCaretLine)
{
    if (IsSeen() && !m_bHolding) {
        // Wrapped first, so the scroll to the caret counts the new lines'
        // real heights.
        WrapFrom(nFirstNewLine);
        m_sci.SendScintilla(Sci::SCI_GOTOLINE, static_cast<unsigned long>(nCaretLine));
        return;
    }
    if (!m_bHolding) {
        m_bHolding = true;
        m_nHeldFromLine = nFirstNewLine;
    }
    const long caretPos =
        m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(nCaretLine));
    m_sci.SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caretPos));
    if (QTimer* pTimer = IdleTimer(); pTimer != nullptr && pTimer->isActive()) {
        pTimer->stop();
        m_bTimerHeld = true;
    }
}

void CUnseenAppends::BeforePaint()
{
    if (!m_bHolding)
        return;
    m_bHolding = false;
    if (m_bTimerHeld) {
        m_bTimerHeld = false;
        if (QTimer* pTimer = IdleTimer())
            pTimer->start(0);
    }
    WrapFrom(m_nHeldFromLine);
    m_sci.SendScintilla(Sci::SCI_SCROLLCARET);
}
