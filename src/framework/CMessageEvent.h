#pragma once

#include <QEvent>
#include <QString>

class QObject;

// A window message of our own (WM_RELOAD_TAIL, WM_GETTABTEXT) carried as a
// custom event whose type is the message number. Sent synchronously; the
// receiver fills in the result.
class CMessageEvent : public QEvent {
  public:
    explicit CMessageEvent(int nMessage, qintptr wParam = 0, qintptr lParam = 0)
        : QEvent(static_cast<QEvent::Type>(nMessage)), m_wParam(wParam), m_lParam(lParam)
    {
    }

    qintptr m_wParam;
    qintptr m_lParam;
    qintptr m_lResult = 0;
    // For messages that answer with a text.
    QString m_strResult;
};

// Delivers the message now and returns the receiver's result (0 when nobody
// answered).
qintptr SendMessage(QObject* pTarget, int nMessage, qintptr wParam = 0, qintptr lParam = 0);
