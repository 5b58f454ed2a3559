#include "tabs/CTabMark.h"

#include "framework/CMDIChildWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CView.h"

#include <QCoreApplication>

#include "res/resource.h"

bool CTabMark::Query(QWidget* pWnd)
{
    if (pWnd == nullptr)
        return false;
    CMessageEvent query(WM_GETTABMARK, 0, 0);
    QCoreApplication::sendEvent(pWnd, &query);
    if (query.m_lResult == 0) {
        if (auto* pChild = qobject_cast<CMDIChildWnd*>(pWnd)) {
            if (QWidget* pView = pChild->GetActiveView())
                QCoreApplication::sendEvent(pView, &query);
        }
    }
    return query.m_lResult == kTabMarked;
}

QString CTabMark::Text(const QString& strTitle, bool bMarked)
{
    return bMarked ? QString::fromUtf8(kDot) + strTitle : strTitle;
}

QString CTabMark::ToolTip(const QString& strTip, bool bMarked)
{
    return bMarked ? strTip + QStringLiteral(" — ") + QString::fromUtf8(kNote) : strTip;
}
