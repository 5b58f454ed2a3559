#pragma once

class QKeyEvent;
class QsciScintillaBase;

// The caret keys of a display: the arrows, Home, End, Page Up, Page Down,
// Ctrl with the horizontal arrows, Home and End, and Shift with any of them
// to extend the selection. They go where the component's own key commands
// go, but are done with messages that lay out only the lines they touch.
//
// The component's own commands first lay out every line whose layout it
// still owes, to the end of the text; a display that follows a busy log owes
// the layout of nearly everything appended (it lays out only what is
// painted), so the first arrow key after a few minutes of a busy log held the
// window for seconds, one for every few hundred thousand lines.
class CCaretKeys {
  public:
    explicit CCaretKeys(QsciScintillaBase& sci) : m_sci(sci) {}

    // Does the key when it is one of the caret keys above and says so; any
    // other key (and those with Alt) is left to the component.
    bool Handle(const QKeyEvent* pEvent);

  private:
    enum class EMove {
        None,
        Left,
        Right,
        WordLeft,
        WordRight,
        Up,
        Down,
        PageUp,
        PageDown,
        Home,
        End,
        TextStart,
        TextEnd
    };
    static EMove Classify(const QKeyEvent* pEvent, bool& bExtend);

    long Send(unsigned int nMsg, unsigned long wParam = 0, long lParam = 0) const;
    long Caret() const;
    long Anchor() const;
    long PointX(long nPos) const;
    long PointY(long nPos) const;
    bool IsSpace(long nPos) const;
    long WordLeft(long nPos) const;
    long WordRight(long nPos) const;
    long LineUpOrDown(long nCaret, int nDirection);
    long RowsOf(long nLine) const;
    // Scroll the screen by rows and say by how many it went.
    long ScrollUpBy(long nRows);
    long ScrollDownBy(long nRows);
    // Scrolls the screen by a page and says where the caret goes.
    long PageUpOrDown(int nDirection);
    long ChosenX(long nCaret);
    void MoveTo(long nPos, bool bExtend);

    QsciScintillaBase& m_sci;
    // Going up and down keeps the x the caret had when it began to: where
    // the last vertical move left the caret, and that x.
    long m_nVerticalCaret = -1;
    long m_nChosenX = 0;
};
