/*
 * Input events filtered from the component and its viewport restart a one-shot timer; its timeout
 * sets the caret period to zero, and the next such event puts the saved period back.
 */
#include "display/CCaretBlinkRest.h"

#include <Qsci/qsciscintillabase.h>

#include <QEvent>

CCaretBlinkRest::CCaretBlinkRest(QsciScintillaBase& sci, int nRestMs) : m_sci(sci)
{
    // Read before any rest can zero it, since Wake restores this value.
    m_nPeriod = static_cast<int>(m_sci.SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD));
    m_rest.setSingleShot(true);
    m_rest.setTimerType(Qt::CoarseTimer);
    m_rest.setInterval(nRestMs);
    connect(&m_rest, &QTimer::timeout, this, [this] { Rest(); });
    // Keys and the focus reach the component, clicks and the wheel its
    // viewport.
    m_sci.installEventFilter(this);
    m_sci.viewport()->installEventFilter(this);
    m_rest.start();
}

bool CCaretBlinkRest::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::FocusIn:
        Wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void CCaretBlinkRest::Wake()
{
    if (m_bResting) {
        m_bResting = false;
        m_sci.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, m_nPeriod);
    }
    // Starting a running timer begins the interval anew: at 10000 ms, a key after 9000 moves the
    // rest to 19000.
    m_rest.start();
}

void CCaretBlinkRest::Rest()
{
    // With a period of zero there is no blinking to stop, and Wake then never touches it.
    if (m_bResting || m_nPeriod <= 0)
        return;
    m_bResting = true;
    // A period of zero leaves the caret shown for good.
    m_sci.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0);
}
