#pragma once

#include <QAccessible>

class QsciScintillaBase;

// The component tells assistive technology about every insertion and every
// caret move with the offset in characters, which it finds by counting from
// the start of the text: an append or a repaint after the caret moved costs
// over a second on a display of 50 MB. While no assistive technology listens
// (Qt would drop those notices anyway) this part spares the display that: it
// asks for no text notices, and it lets go of the accessible interface before
// painting; Qt makes a new one whenever one is asked for.
class CAccessibilityThrottle : public QAccessible::ActivationObserver {
  public:
    explicit CAccessibilityThrottle(QsciScintillaBase& sci);
    ~CAccessibilityThrottle() override;
    CAccessibilityThrottle(const CAccessibilityThrottle&) = delete;
    CAccessibilityThrottle& operator=(const CAccessibilityThrottle&) = delete;

    // Notices of insertions and removals only while someone listens.
    void accessibilityActiveChanged(bool bActive) override;
    // Before painting: no interface for nobody to hear.
    void DropUnheardInterface();

  private:
    QsciScintillaBase& m_sci;
};
