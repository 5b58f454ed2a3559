#pragma once

class QsciScintillaBase;

// Bookmarks of a display: marker 0 on its lines. Lines count from 1, as the
// display's callers count them.
class CDisplayBookmarks {
  public:
    explicit CDisplayBookmarks(QsciScintillaBase& sci) : m_sci(sci) {}

    void Add(int nLine);
    // Only a line that has a bookmark loses one.
    void Delete(int nLine);
    void DeleteAll();
    // Go to the next bookmark below the caret line, or the previous one above
    // it; nothing happens when there is none. True when the caret went.
    bool GotoNext();
    bool GotoPrev();
    int CaretLine() const;

  private:
    long CaretLine0() const;

    QsciScintillaBase& m_sci;
};
