/*
 * Asks a window for its tab's marks and works them into the tab's title and tooltip. QueryState
 * turns the answer's bits into an SState, which Text and ToolTip then apply independently of each
 * other.
 */
#include "tabs/CTabMark.h"

#include "framework/CMDIChildWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CView.h"

#include <QCoreApplication>

#include "res/resource.h"

CTabMark::SState CTabMark::QueryState(QWidget* pWnd)
{
    if (pWnd == nullptr)
        return {};
    CMessageEvent query(WM_GETTABMARK, 0, 0);
    QCoreApplication::sendEvent(pWnd, &query);
    // The view is asked only when the window's answer is zero; it fills in the same event, so the
    // return below reads whichever answer came last.
    if (query.m_lResult == 0) {
        if (auto* pChild = qobject_cast<CMDIChildWnd*>(pWnd)) {
            if (QWidget* pView = pChild->GetActiveView())
                QCoreApplication::sendEvent(pView, &query);
        }
    }
    return {(query.m_lResult & kTabMarked) != 0, (query.m_lResult & kTabStopped) != 0};
}

QString CTabMark::Text(const QString& strTitle, const SState& state)
{
    QString strText = state.bUnseen ? QString::fromUtf8(kDot) + strTitle : strTitle;
    // With both marks the dot leads and the stopped note ends the title.
    if (state.bStopped)
        strText += QStringLiteral(" (") + QString::fromUtf8(kStopped) + QLatin1Char(')');
    return strText;
}

QString CTabMark::ToolTip(const QString& strTip, const SState& state)
{
    QString strText = strTip;
    if (state.bStopped)
        strText += QStringLiteral(" — ") + QString::fromUtf8(kStopped);
    if (state.bUnseen)
        strText += QStringLiteral(" — ") + QString::fromUtf8(kNote);
    return strText;
}
