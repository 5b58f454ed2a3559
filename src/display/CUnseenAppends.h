#pragma once

class QTimer;
class QsciScintillaBase;

// Keeps what an append costs down to what someone can see of it.
//
// The component wraps every line it is given, in its idle time on a
// zero-time timer of its own, whether the line will ever be on screen or
// not, and repaints the whole display after each idle slice. Of a followed
// file, nearly every line scrolls by above the screen unseen, and laying
// lines out to wrap them is most of what an append costs. So this part
// holds that timer once text comes: the component still wraps what it
// paints, the lines on screen, when it paints them; a line above the screen
// is wrapped when it is scrolled to, and counts as one display line for the
// scroll bar until then. What is on screen is drawn as if every line had
// been wrapped when it came.
//
// A display nobody sees (hidden, its window minimised, or covered all over
// by other windows, as the inactive windows of a maximised or cascaded
// arrangement are) only takes the text and places the caret, without
// scrolling to it (scrolling lays out the caret's line); its first paint
// brings the caret into view.
//
// When the lines a paint wrapped take more display lines than they did, a
// caret (or the end of the text) the program had just put in view can end
// up below the bottom; it is brought back into view after that paint. A
// caret the user scrolled away from is left where it is.
class CUnseenAppends {
  public:
    explicit CUnseenAppends(QsciScintillaBase& sci) : m_sci(sci) {}

    bool IsSeen() const;
    // Whether the end of the text is on screen: the start of its last line,
    // that display line whole.
    bool EndInView() const;
    // After text was appended to a followed display: puts the caret at the
    // start of nCaretLine and, when the display is seen, scrolls it into
    // view.
    void AfterAppend(long nCaretLine);
    // After text was appended to a display whose user is away from the
    // end: the caret and the screen stay, and the new lines are not laid out
    // until they are scrolled to.
    void AfterAppendAway() { HoldIdleTimer(); }
    // Shows the end of the text: now when the display is seen, else on its
    // first paint; either way kept in view through the paints that follow
    // (after a resize or a font change of a followed display).
    void ShowEnd();
    // Before and after the component paints.
    void BeforePaint();
    void AfterPaint();
    // The program has just moved the caret and scrolled it into view (an
    // append, a find, a jump to a bookmark): keeps it in view through the
    // paints that wrap the lines now on screen.
    void WatchCaret();
    // The same for the end of the text, which the program has just brought
    // into view while the caret may be elsewhere (a kept selection).
    void WatchEnd();
    // The user moved away: what was in view is no longer to be kept there.
    void StopWatching();

  private:
    QTimer* IdleTimer() const;
    void HoldIdleTimer();
    bool CaretInView() const;
    long LastLineStart() const;
    void ScrollToEnd();

    QsciScintillaBase& m_sci;
    // Text came while nobody saw the display: its first paint scrolls to
    // the end.
    bool m_bHolding = false;
    // Paints after which the caret (or the end) is still to be checked for
    // being in view.
    int m_nCaretChecks = 0;
    bool m_bWatchEnd = false;
    bool m_bScrollQueued = false;
};
