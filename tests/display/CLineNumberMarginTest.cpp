#include "DisplayTestSupport.h"

#include "tail/CShownLineNumbers.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// A display numbered the way the reader numbers it, painted as it would be
// on screen.
class LineNumberMarginTest : public CDisplayFixture {
  protected:
    void SetUp() override
    {
        CDisplayFixture::SetUp();
        m_ctrl.SetNumbersFollowText(false);
        m_parent.resize(640, 400);
        m_parent.show();
    }
    CShownLineNumbers& Numbers() { return *m_ctrl.GetLineNumbers(); }

    // "line 1\n" … for lines [nFrom, nFrom + nLines).
    static std::string Lines(int nFrom, int nLines)
    {
        std::string text;
        for (int n = nFrom; n < nFrom + nLines; ++n)
            text += "line " + std::to_string(n) + "\n";
        return text;
    }
    void Paint() { (void)m_ctrl.viewport()->grab(); }
    // The component's margin text at a line: what it draws there.
    std::string Drawn(long line)
    {
        const long n = m_ctrl.SendScintilla(Sci::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                                            static_cast<void*>(nullptr));
        std::string s(static_cast<size_t>(n) + 1, '\0');
        m_ctrl.SendScintilla(Sci::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                             static_cast<void*>(s.data()));
        s.resize(static_cast<size_t>(n));
        return s;
    }
    // The display's lines on screen, first to last (the last line, empty, too).
    std::pair<long, long> OnScreen()
    {
        const long first = Send(Sci::SCI_DOCLINEFROMVISIBLE, Send(Sci::SCI_GETFIRSTVISIBLELINE));
        const long last = std::min(Send(Sci::SCI_GETLINECOUNT) - 1,
                                   Send(Sci::SCI_DOCLINEFROMVISIBLE, Send(Sci::SCI_GETFIRSTVISIBLELINE) +
                                                                         Send(Sci::SCI_LINESONSCREEN) - 1));
        return {first, last};
    }
    // Every line on screen is drawn with the text its number gives: the
    // number of "line N" is N.
    void ExpectScreenNumbered(int nOffset = 0)
    {
        const auto [first, last] = OnScreen();
        ASSERT_LT(first, last);
        for (long line = first; line <= last; ++line) {
            const std::string text = LineText(line);
            SCOPED_TRACE(text);
            if (text.empty()) {
                EXPECT_EQ(Drawn(line), "") << "the empty last line has no number";
                continue;
            }
            EXPECT_EQ(Drawn(line), std::to_string(std::stoi(text.substr(5)) + nOffset));
            EXPECT_EQ(Drawn(line), m_ctrl.GetLineNumberMargin().TextAt(line));
        }
    }
    std::string LineText(long line)
    {
        const std::string all = Text();
        size_t at = 0;
        for (long i = 0; i < line; ++i)
            at = all.find('\n', at) + 1;
        return all.substr(at, all.find('\n', at) - at);
    }
};

TEST_F(LineNumberMarginTest, TheLinesOnScreenShowTheirNumbersInTheFileAndNoOthersAreSet)
{
    // A tail whose first line is the file's line 5001.
    Numbers().Reset(123456, 5000);
    const std::string text = Lines(5001, 3000);
    Numbers().AppendContiguous(3000);
    m_ctrl.SetText(text.c_str());
    Paint();
    ExpectScreenNumbered();
    EXPECT_EQ(Drawn(0), "") << "a line never on screen costs nothing";
    // The margin fits the largest number, 8001.
    const long need =
        m_ctrl.SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), "8001");
    EXPECT_GE(Send(Sci::SCI_GETMARGINWIDTHN, 0), need + 4);

    // Scrolled to the top: those lines are numbered when they are painted.
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    Paint();
    ExpectScreenNumbered();
    EXPECT_EQ(Drawn(0), "5001");

    // Appends go on from there; the end is shown again.
    Numbers().AppendContiguous(2);
    m_ctrl.AppendText("line 8001\nline 8002\n");
    Send(Sci::SCI_SETFIRSTVISIBLELINE, Send(Sci::SCI_GETLINECOUNT));
    Paint();
    ExpectScreenNumbered();
}

TEST_F(LineNumberMarginTest, UntilTheCountComesTheMarginSaysTheLinesAreBeingCounted)
{
    Numbers().Reset(777000, std::nullopt);
    Numbers().AppendContiguous(100);
    m_ctrl.SetText(Lines(1, 100).c_str());
    Paint();
    const auto [first, last] = OnScreen();
    for (long line = first; line < last; ++line)
        EXPECT_EQ(Drawn(line), "…") << "no wrong number while the count runs";
    EXPECT_EQ(m_ctrl.accessibleDescription().toStdString(), CLineNumberMargin::kCountingNote);
    EXPECT_EQ(m_ctrl.GetLineNumberMargin().Note().toStdString(), CLineNumberMargin::kCountingNote);
    // The margin's tooltip tells it too; over the text there is none of it.
    QHelpEvent inMargin(QEvent::ToolTip, QPoint(2, 5), m_ctrl.viewport()->mapToGlobal(QPoint(2, 5)));
    QApplication::sendEvent(m_ctrl.viewport(), &inMargin);
    EXPECT_EQ(QToolTip::text().toStdString(), CLineNumberMargin::kCountingNote);
    QToolTip::hideText();

    // The count comes: the numbers show without any change of the text.
    const CShownLineNumbers::SPendingCount count = Numbers().PendingCounts().at(0);
    ASSERT_TRUE(Numbers().SetLineEndsBefore(count.nLoad, count.nPart, 99899));
    Paint();
    ExpectScreenNumbered(99899);
    EXPECT_EQ(m_ctrl.accessibleDescription(), QString());
    EXPECT_EQ(m_ctrl.GetLineNumberMargin().Note().toStdString(), CLineNumberMargin::kNumbersNote);
    const long need =
        m_ctrl.SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), "100000");
    EXPECT_GE(Send(Sci::SCI_GETMARGINWIDTHN, 0), need + 4) << "widened for the numbers that came";
}

TEST_F(LineNumberMarginTest, FilteredLinesShowTheirOwnNumbersWithGaps)
{
    Numbers().Reset(0, 0);
    std::string text;
    std::vector<std::string> expected;
    for (int hit = 0; hit < 60; ++hit) {
        const int n = 10 + hit * 37;
        // The hit and one context line.
        Numbers().Append(n, 2);
        text += "line " + std::to_string(n) + "\nline " + std::to_string(n + 1) + "\n";
    }
    m_ctrl.SetText(text.c_str());
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    Paint();
    ExpectScreenNumbered();
    EXPECT_EQ(Drawn(0), "10");
    EXPECT_EQ(Drawn(2), "47");
}

TEST_F(LineNumberMarginTest, DropsFromTheTopAndTextPutAboveKeepEveryLineOnItsNumber)
{
    Numbers().Reset(0, 0);
    Numbers().AppendContiguous(40);
    m_ctrl.SetText(Lines(1, 40).c_str());
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    Paint();
    EXPECT_EQ(Drawn(0), "1");

    // The bound drops the oldest lines as more come.
    m_ctrl.SetTextBound(400);
    Numbers().AppendContiguous(30);
    m_ctrl.AppendText(Lines(41, 30).c_str());
    ASSERT_NE(LineText(0), "line 1");
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    Paint();
    ExpectScreenNumbered();

    // Text put above (scrolled back): one call numbers it, and the margin
    // text the component kept at line 0 moves to where it belongs.
    const int first = std::stoi(LineText(0).substr(5));
    const std::string above = Lines(first - 5, 5);
    Numbers().Prepend(5, first - 5);
    m_ctrl.SendScintilla(Sci::SCI_SETREADONLY, 0ul);
    m_ctrl.SendScintilla(Sci::SCI_INSERTTEXT, 0ul, above.c_str());
    m_ctrl.SendScintilla(Sci::SCI_SETREADONLY, 1ul);
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    Paint();
    ExpectScreenNumbered();

    // Cleared: what comes next goes on from the last line's number.
    m_ctrl.ClearAll();
    Numbers().AppendContiguous(1);
    m_ctrl.AppendText("line 71\n");
    Paint();
    EXPECT_EQ(Drawn(0), "71");
}

} // namespace
