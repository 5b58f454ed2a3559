#pragma once

class QTimer;
class QsciScintillaBase;

// Keeps what an append costs down to the bare insertion while nobody can see
// the display: it is hidden, its window is minimised, or other windows cover
// all of it (the inactive windows of a maximised or cascaded arrangement).
//
// The component styles, wraps and scrolls to appended text in its idle
// time, on a zero-time timer of its own, whether anyone looks or not. While
// the display is unseen this part holds that timer, and the caret is only
// put at the new end, not scrolled to (scrolling styles and lays out the
// caret's line and all the text before it). The first paint after the
// display comes into view again releases the timer and brings the caret into
// view, so the user sees the same as if every append had been laid out when
// it came.
//
// A seen display wraps what an append brings at once, in one pass, rather
// than in the component's idle slices, each of which repaints the whole
// display; only a large load is left to the idle slices (what is on screen
// first, the rest after).
class CUnseenAppends {
  public:
    explicit CUnseenAppends(QsciScintillaBase& sci) : m_sci(sci) {}

    bool IsSeen() const;
    // After text was inserted from line nFirstNewLine (0-based) on: puts the
    // caret at the start of nCaretLine and, when the display is seen, wraps
    // the new lines and scrolls the caret into view.
    void AfterAppend(long nFirstNewLine, long nCaretLine);
    // Before the component paints.
    void BeforePaint();
    // True while appends wait for the display to be seen.
    bool IsHolding() const { return m_bHolding; }

    // Lines up to this many are wrapped right after their append.
    static constexpr long kWrapAtOnceLines = 20000;

  private:
    QTimer* IdleTimer() const;
    void WrapFrom(long nFirstLine);

    QsciScintillaBase& m_sci;
    bool m_bHolding = false;
    bool m_bTimerHeld = false;
    // First line appended while unseen.
    long m_nHeldFromLine = -1;
};
