#include "display/CCaretKeys.h"

#include <Qsci/qsciscintillabase.h>

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

} // namespace

CCaretKeys::EMove CCaretKeys::Classify(const QKeyEvent* pEvent, bool& bExtend)
{
    const Qt::KeyboardModifiers mods = pEvent->modifiers() & ~Qt::KeypadModifier;
    bExtend = (mods & Qt::ShiftModifier) != 0;
    const Qt::KeyboardModifiers rest = mods & ~Qt::ShiftModifier;
    if (rest == Qt::ControlModifier) {
        switch (pEvent->key()) {
        case Qt::Key_Left:
            return EMove::WordLeft;
        case Qt::Key_Right:
            return EMove::WordRight;
        case Qt::Key_Home:
            return EMove::TextStart;
        case Qt::Key_End:
            return EMove::TextEnd;
        default:
            return EMove::None;
        }
    }
    if (rest != Qt::NoModifier)
        return EMove::None;
    switch (pEvent->key()) {
    case Qt::Key_Left:
        return EMove::Left;
    case Qt::Key_Right:
        return EMove::Right;
    case Qt::Key_Up:
        return EMove::Up;
    case Qt::Key_Down:
        return EMove::Down;
    case Qt::Key_PageUp:
        return EMove::PageUp;
    case Qt::Key_PageDown:
        return EMove::PageDown;
    case Qt::Key_Home:
        return EMove::Home;
    case Qt::Key_End:
        return EMove::End;
    default:
        return EMove::None;
    }
}

long CCaretKeys::Send(unsigned int nMsg, unsigned long wParam, long lParam) const
{
    return m_sci.SendScintilla(nMsg, wParam, lParam);
}

long CCaretKeys::Caret() const
{
    return Send(Sci::SCI_GETCURRENTPOS);
}

long CCaretKeys::Anchor() const
{
    return Send(Sci::SCI_GETANCHOR);
}

long CCaretKeys::PointX(long nPos) const
{
    return Send(Sci::SCI_POINTXFROMPOSITION, 0, nPos);
}

long CCaretKeys::PointY(long nPos) const
{
    return Send(Sci::SCI_POINTYFROMPOSITION, 0, nPos);
}

bool CCaretKeys::IsSpace(long nPos) const
{
    // The component's blank class: the space and the control characters
    // other than the line ends. The bytes of a double-byte character are
    // never blank.
    const int c = static_cast<unsigned char>(Send(Sci::SCI_GETCHARAT, static_cast<unsigned long>(nPos)));
    return c == ' ' || (c < 0x20 && c != '\r' && c != '\n');
}

long CCaretKeys::WordLeft(long nPos) const
{
    // Back over blanks, then over the run of one character class before
    // them: a word, punctuation or line ends.
    while (nPos > 0 && IsSpace(nPos - 1))
        --nPos;
    if (nPos > 0)
        nPos = Send(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(nPos), 0);
    return nPos;
}

long CCaretKeys::WordRight(long nPos) const
{
    const long length = Send(Sci::SCI_GETLENGTH);
    if (nPos < length)
        nPos = Send(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(nPos), 0);
    while (nPos < length && IsSpace(nPos))
        ++nPos;
    return nPos;
}

long CCaretKeys::ChosenX(long nCaret)
{
    if (nCaret != m_nVerticalCaret)
        m_nChosenX = PointX(nCaret);
    return m_nChosenX;
}

long CCaretKeys::LineUpOrDown(long nCaret, int nDirection)
{
    const long x = ChosenX(nCaret);
    const long y = PointY(nCaret);
    const long height = Send(Sci::SCI_TEXTHEIGHT, 0);
    const long newY = y + nDirection * height;
    long pos = Send(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x), newY);
    if (nDirection < 0) {
        // Above the first row the point lands on the caret's own row: back
        // to the row's start, as the component goes.
        while (pos > 0 && PointY(pos) == y)
            pos = Send(Sci::SCI_POSITIONBEFORE, static_cast<unsigned long>(pos));
    } else if (pos != Send(Sci::SCI_GETLENGTH)) {
        while (pos > nCaret && PointY(pos) > newY)
            pos = Send(Sci::SCI_POSITIONBEFORE, static_cast<unsigned long>(pos));
    }
    return pos;
}

long CCaretKeys::RowsOf(long nLine) const
{
    // From the line's own layout: the component's count of a line's rows
    // is behind for lines it has not laid out yet.
    return Send(Sci::SCI_WRAPCOUNT, static_cast<unsigned long>(nLine));
}

long CCaretKeys::ScrollUpBy(long nRows)
{
    const long top = Send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long topLine = Send(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(top));
    const long subRow = top - Send(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(topLine));
    if (nRows <= subRow) {
        Send(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top - nRows));
        return nRows;
    }
    // Up through the lines above, counting their rows. A line whose rows the
    // component does not know yet cannot be shown from a row inside it: the
    // screen then starts at the line after it and scrolls a little less, so
    // that no row is passed over unseen.
    long scrolled = subRow;
    for (long line = topLine - 1; line >= 0; --line) {
        const long rows = RowsOf(line);
        if (scrolled + rows >= nRows) {
            const long first = Send(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
            const long known =
                Send(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line + 1)) - first;
            if (known == rows || scrolled + rows == nRows) {
                Send(Sci::SCI_SETFIRSTVISIBLELINE,
                     static_cast<unsigned long>(first + scrolled + rows - nRows));
                return nRows;
            }
            Send(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(first + known));
            return scrolled;
        }
        scrolled += rows;
    }
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0ul);
    return scrolled;
}

long CCaretKeys::ScrollDownBy(long nRows)
{
    // The rows down to the last one on screen are all laid out.
    const long top = Send(Sci::SCI_GETFIRSTVISIBLELINE);
    Send(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top + nRows));
    return Send(Sci::SCI_GETFIRSTVISIBLELINE) - top;
}

long CCaretKeys::PageUpOrDown(int nDirection)
{
    const long caret = Caret();
    const long x = ChosenX(caret);
    const long rows = std::max(1L, Send(Sci::SCI_LINESONSCREEN) - 1);
    const long height = Send(Sci::SCI_TEXTHEIGHT, 0);
    const long y = PointY(caret);
    const long scrolled = nDirection < 0 ? ScrollUpBy(rows) : ScrollDownBy(rows);
    // The lines now on screen are laid out before the caret is placed among
    // them; it goes a page of rows from where it was, on the same screen row
    // unless the screen met an end of the text.
    QWidget* pView = m_sci.viewport();
    if (pView->isVisible())
        pView->repaint();
    const long newY = y + nDirection * (rows - scrolled) * height;
    return Send(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x), newY);
}

void CCaretKeys::MoveTo(long nPos, bool bExtend)
{
    if (bExtend)
        Send(Sci::SCI_SETSEL, static_cast<unsigned long>(Anchor()), nPos);
    else
        Send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(nPos));
    // A caret that moved is drawn at once, whatever its blink was showing.
    Send(Sci::SCI_SETCARETPERIOD, static_cast<unsigned long>(Send(Sci::SCI_GETCARETPERIOD)));
}

bool CCaretKeys::Handle(const QKeyEvent* pEvent)
{
    bool bExtend = false;
    const EMove move = Classify(pEvent, bExtend);
    if (move == EMove::None)
        return false;
    const long caret = Caret();
    const bool bSelected = caret != Anchor();
    long pos = caret;
    bool bVertical = false;
    switch (move) {
    case EMove::Left:
        // An arrow without Shift first lets go of a selection, at its edge.
        pos = bSelected && !bExtend ? std::min(caret, Anchor())
                                    : Send(Sci::SCI_POSITIONBEFORE, static_cast<unsigned long>(caret));
        break;
    case EMove::Right:
        pos = bSelected && !bExtend ? std::max(caret, Anchor())
                                    : Send(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(caret));
        break;
    case EMove::WordLeft:
        pos = WordLeft(caret);
        break;
    case EMove::WordRight:
        pos = WordRight(caret);
        break;
    case EMove::Up:
    case EMove::Down:
        pos = LineUpOrDown(caret, move == EMove::Up ? -1 : 1);
        bVertical = true;
        break;
    case EMove::PageUp:
    case EMove::PageDown:
        pos = PageUpOrDown(move == EMove::PageUp ? -1 : 1);
        bVertical = true;
        break;
    case EMove::Home: {
        // The line's first non-blank character, or its start when the caret
        // is there already.
        const long line = Send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
        const long start = Send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = Send(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        long text = start;
        while (text < end) {
            const char c = static_cast<char>(Send(Sci::SCI_GETCHARAT, static_cast<unsigned long>(text)));
            if (c != ' ' && c != '\t')
                break;
            ++text;
        }
        pos = caret == text ? start : text;
        break;
    }
    case EMove::End:
        pos = Send(
            Sci::SCI_GETLINEENDPOSITION,
            static_cast<unsigned long>(Send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret))));
        break;
    case EMove::TextStart:
        pos = 0;
        break;
    case EMove::TextEnd:
        pos = Send(Sci::SCI_GETLENGTH);
        break;
    case EMove::None:
        return false;
    }
    MoveTo(pos, bExtend);
    m_nVerticalCaret = bVertical ? Caret() : -1;
    return true;
}
