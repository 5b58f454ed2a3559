#pragma once

#include "display/CPaintPace.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class QsciScintillaBase;

// Holds the display's screen while appends come faster than CPaintPace lets
// them show: the display's updates are off until the pace is up, then one
// paint shows all that came. The component still takes every append at
// once (text, caret, scroll position): only the pixels wait. The user's
// input (a key, a click, the wheel, the scroll bar) and a resize or a new
// show end the wait at once, so what the user does shows as it always did.
class CDisplayPaintPace : public QObject {
  public:
    using Clock = std::function<std::int64_t()>;

    explicit CDisplayPaintPace(QsciScintillaBase& sci);

    // Off until switched on: every append shows at once.
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }
    // Milliseconds on a steady clock (tests move their own).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // Before text is appended: holds the screen when the text is not to be
    // shown yet.
    void BeforeAppend();
    // After an append that added nLines lines: more than a screen's worth
    // between two paints makes the pace the flood's.
    void AfterAppend(long nLines) { m_nLinesSinceShown += nLines; }
    // Shows what waits now.
    void Release();
    // What the pace's timer does: shows what waits once its time is up by
    // the clock, else waits on.
    void Tick();
    bool IsHolding() const { return m_pace.IsHolding(); }

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    std::int64_t Now() const;
    // What waited is shown: the next pace follows how many lines came.
    void Shown();

    QsciScintillaBase& m_sci;
    CPaintPace m_pace;
    QTimer m_timer;
    Clock m_clock;
    bool m_bEnabled = false;
    long m_nLinesSinceShown = 0;
};
