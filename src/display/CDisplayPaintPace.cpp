#include "display/CDisplayPaintPace.h"

#include <Qsci/qsciscintillabase.h>

#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <chrono>

CDisplayPaintPace::CDisplayPaintPace(QsciScintillaBase& sci) : m_sci(sci)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    // The user's own moves show at once, whatever waits.
    m_sci.installEventFilter(this);
    m_sci.viewport()->installEventFilter(this);
    connect(m_sci.verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int) { Release(); });
    connect(m_sci.horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int) { Release(); });
}

void CDisplayPaintPace::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (!bEnabled)
        Release();
}

std::int64_t CDisplayPaintPace::Now() const
{
    if (m_clock)
        return m_clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CDisplayPaintPace::BeforeAppend()
{
    if (!m_bEnabled || m_pace.IsHolding())
        return;
    const std::int64_t nWait = m_pace.OnAppend(Now());
    if (nWait <= 0) {
        Shown();
        return;
    }
    // Turned off before the component takes the text, the viewport drops
    // its requests to paint (one made already would still be served) and
    // keeps what it showed; turned on again, it paints itself whole.
    m_sci.viewport()->setUpdatesEnabled(false);
    // The scroll bar too: its range changes with every append.
    m_sci.verticalScrollBar()->setUpdatesEnabled(false);
    m_timer.start(static_cast<int>(nWait));
}

void CDisplayPaintPace::Tick()
{
    if (!m_pace.IsHolding())
        return;
    const std::int64_t nWait = m_pace.Remaining(Now());
    if (nWait > 0) {
        m_timer.start(static_cast<int>(nWait));
        return;
    }
    Release();
}

void CDisplayPaintPace::Release()
{
    if (!m_pace.IsHolding())
        return;
    m_timer.stop();
    m_pace.OnShown(Now());
    Shown();
    m_sci.viewport()->setUpdatesEnabled(true);
    m_sci.verticalScrollBar()->setUpdatesEnabled(true);
}

void CDisplayPaintPace::Shown()
{
    const long nScreen = std::max(1l, m_sci.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    m_pace.SetFlooded(m_nLinesSinceShown > nScreen);
    m_nLinesSinceShown = 0;
}

bool CDisplayPaintPace::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (m_pace.IsHolding()) {
        switch (pEvent->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            Release();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}
