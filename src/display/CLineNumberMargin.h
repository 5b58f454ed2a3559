#pragma once

#include <QString>

#include <cstdint>
#include <string>

class CShownLineNumbers;
class QsciScintillaBase;

// The margin left of the text, which shows each line's number in the file
// (see CShownLineNumbers) rather than its place in the display.
//
// The component draws the margin as right-aligned text per line, and the
// texts are set only for the lines on screen, when they come on screen or
// their numbers change: nothing is done per line for the lines appended
// below or scrolled past. Before a paint the texts of the lines about to be
// painted are compared with what they should be, so text put above, lines
// dropped from the top or a count that just came never leave a wrong number
// on screen.
//
// Until the lines before the loaded part are counted, the margin shows a
// mark instead of a number, and its tooltip (and the display's description
// for assistive technology) says that the lines are being counted.
class CLineNumberMargin {
  public:
    CLineNumberMargin(QsciScintillaBase& sci, const CShownLineNumbers& numbers)
        : m_sci(sci), m_numbers(numbers)
    {
    }

    // Makes the first margin the line-number margin, right-aligned text.
    void Install();
    // Sets the texts of the lines on screen that differ from what they
    // should be, and widens or narrows the margin to the widest number.
    // Cheap when nothing changed since the last call.
    void Update();
    // Measures the digits again (the font changed).
    void Refit();

    // What the margin is to show at a line: its number, the mark while the
    // lines before are counted, or nothing (a last line still empty).
    std::string TextAt(long nLine) const;
    // Whether a line on screen or below waits for the count.
    bool IsCounting() const;
    // What the margin's tooltip says.
    QString Note() const;
    // The margin's width in pixels.
    long Width() const;

    static constexpr const char* kCountingMark = "…";
    static constexpr const char* kCountingNote =
        "줄 번호: 파일 앞부분의 줄을 세는 중입니다 — 다 세면 번호가 나옵니다";
    static constexpr const char* kNumbersNote = "줄 번호: 파일에서의 줄 번호";

  private:
    // Widens or narrows the margin to the digits of the largest number.
    void Fit(bool bForce);

    QsciScintillaBase& m_sci;
    const CShownLineNumbers& m_numbers;
    // Digits the margin is sized for now.
    int m_nDigits = 0;
    // What the last Update saw, so that an unchanged screen costs nothing.
    struct SSeen {
        long nFirst = -1;
        long nLast = -1;
        long nLineCount = -1;
        long nLength = -1;
        uint64_t nVersion = 0;
        bool operator==(const SSeen&) const = default;
    };
    SSeen m_seen;
    std::string m_buffer;
};
