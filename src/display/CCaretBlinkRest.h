#pragma once

#include <QObject>
#include <QTimer>

class QsciScintillaBase;

// Lets the caret stop blinking once the user has left the display alone for
// a while, as desktops do for text fields: the caret then stays shown,
// steady, and the blinking no longer wakes the program twice a second (with
// a round trip to the display server each time) while it follows files
// nobody types into. A key, a click, the wheel or the focus coming back
// starts the blinking again.
class CCaretBlinkRest : public QObject {
  public:
    // Blinking rests after nRestMs of no input.
    explicit CCaretBlinkRest(QsciScintillaBase& sci, int nRestMs = kRestMs);

    bool IsResting() const { return m_bResting; }
    // The blink period the caret has while it blinks.
    int BlinkPeriod() const { return m_nPeriod; }

    static constexpr int kRestMs = 10000;

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    void Wake();
    void Rest();

    QsciScintillaBase& m_sci;
    QTimer m_rest;
    int m_nPeriod = 0;
    bool m_bResting = false;
};
