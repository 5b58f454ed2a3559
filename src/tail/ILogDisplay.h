#pragma once

class CShownLineNumbers;

// The display operations the tail reader uses. Texts are zero-terminated
// UTF-8 (null is allowed where noted): the reader has turned the file's bytes
// into UTF-8 before they get here. Positions are the display's own positions:
// the reader only saves and restores them.
class ILogDisplay {
  public:
    virtual ~ILogDisplay() = default;

    // Replaces all text (null: does nothing), follows the end again, and
    // moves the caret to the start of the last line, in view.
    virtual void SetText(const char* text) = 0;
    // Inserts at the end (null: inserts nothing); while the display follows
    // its end, then moves the caret as SetText does. A display whose user
    // moved away from the end keeps its screen and caret.
    virtual void AppendText(const char* text) = 0;
    // Inserts text (whole lines) before all there is, in one operation:
    // the screen keeps showing the lines it showed, and bookmarks, the
    // selection and the caret stay on their text. Following is left as it
    // was (null: inserts nothing).
    virtual void PrependText(const char* text) = 0;
    // The bytes of UTF-8 the display holds.
    virtual long long GetTextLength() = 0;
    virtual void GetSelectionRange(long& start, long& end) = 0;
    // Selects without scrolling.
    virtual void SetSelectionRange(long start, long end) = 0;
    // The filter text, spaces and all (null: none): shown in the highlight
    // colour wherever it occurs, from the next paint on.
    virtual void SetHighlightWords(const char* text) = 0;
    // Which line of the file each shown line is, kept beside the text (null:
    // this display shows no numbers). Whoever sets or appends text numbers
    // it here first; the display moves the numbers along with the lines it
    // drops itself.
    virtual CShownLineNumbers* GetLineNumbers() { return nullptr; }

    // Letting go of lines at the top while the display follows its end,
    // which the reader can read again from the file when they are scrolled
    // to: how many of the first lines may go now (none while the user reads
    // away from the end, none from a bookmark or a selection on, never the
    // last line), the display's line count (an empty last line included)
    // and where a line starts (-1: no such line).
    virtual long long ReleasableLines() { return 0; }
    virtual long long GetLineCount() { return -1; }
    virtual long long GetLineStart(long long /*nLine*/) { return -1; }
    // Removes the first nLines lines (at most ReleasableLines()) and their
    // numbers without a word: nothing was lost.
    virtual void ReleaseFront(long long /*nLines*/) {}
    // Makes room for nBytes of text at once (never less than it holds), so
    // that appends up to that size need not grow the memory step by step.
    virtual void Reserve(long long /*nBytes*/) {}
};
