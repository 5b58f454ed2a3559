#pragma once

#include <functional>

class CUnseenAppends;
class QsciScintillaBase;

// Whether the display follows the end of its text.
//
// It does until the user moves away from the end to read: scrolls the end
// out of view (wheel, scroll bar, page keys), moves the caret off the last
// line (keys, a click), or jumps to a find or a bookmark. From then on an
// append leaves the screen and the caret where the user put them, so the
// lines being read do not run away. It follows again once the user is back
// at the end: the caret moved onto the last line with the end in view
// (Ctrl+End), or the scroll bar or the wheel taken to the bottom. A new text
// or an emptied display is followed from its end.
class CDisplayFollow {
  public:
    // Told when following stops (false) or starts again (true).
    using Listener = std::function<void(bool bFollowing)>;
    // Where the caret and the screen stood before a user's action.
    struct SMark {
        long nCaret = 0;
        long nFirstLine = 0;
    };

    CDisplayFollow(QsciScintillaBase& sci, CUnseenAppends& unseen) : m_sci(sci), m_unseen(unseen) {}

    bool IsFollowing() const { return m_bFollowing; }
    void SetListener(Listener fn) { m_fnListener = std::move(fn); }

    SMark Mark() const;
    // After a key, a click or a jump the user asked for, from where things
    // stood before it.
    void AfterUserMove(const SMark& before);
    // After the user scrolled with the scroll bar or the wheel: follows
    // exactly when the end is in view now.
    void AfterUserScroll();
    // The text was replaced or emptied: follows its end.
    void Resume() { Set(true); }

  private:
    bool CaretOnLastLine() const;
    void Set(bool bFollowing);

    QsciScintillaBase& m_sci;
    CUnseenAppends& m_unseen;
    bool m_bFollowing = true;
    Listener m_fnListener;
};
