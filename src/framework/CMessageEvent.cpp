/*
 * Delivers a message as a synchronous event and returns the result the receiver left in it.
 */
#include "framework/CMessageEvent.h"

#include <QCoreApplication>

qintptr SendMessage(QObject* pTarget, int nMessage, qintptr wParam, qintptr lParam)
{
    if (pTarget == nullptr)
        return 0;
    CMessageEvent ev(nMessage, wParam, lParam);
    QCoreApplication::sendEvent(pTarget, &ev);
    return ev.m_lResult;
}
