#include "DisplayTestSupport.h"

#include <QTest>

#include <string>

namespace {

using Sci = QsciScintillaBase;

std::string LongLines(int nFirst, int nCount)
{
    std::string text;
    for (int i = nFirst; i < nFirst + nCount; ++i)
        text += "line " + std::to_string(i) + " " + std::string(150, 'w') + " wraps at word boundaries\n";
    return text;
}

class CUnseenFixture : public CDisplayFixture {
  protected:
    void SetUp() override
    {
        CDisplayFixture::SetUp();
        m_parent.resize(640, 400);
    }
    // Wrapped heights of every line, as display lines.
    long DisplayLines(long nLines)
    {
        long total = 0;
        for (long line = 0; line < nLines; ++line)
            total += Send(Sci::SCI_WRAPCOUNT, line);
        return total;
    }
};

TEST_F(CUnseenFixture, HiddenDisplayTakesTextAndCaretButLaysNothingOut)
{
    m_ctrl.SetText(LongLines(0, 10).c_str());
    m_ctrl.AppendText(LongLines(10, 10).c_str());
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(), LongLines(0, 20));
    EXPECT_EQ(m_ctrl.GetCaretLine(), 21);
    // Nothing styled: neither lexing nor wrapping ran for a display nobody
    // sees.
    EXPECT_EQ(Send(Sci::SCI_GETENDSTYLED), 0);
}

TEST_F(CUnseenFixture, ShownAgainItLaysOutAndScrollsToTheEnd)
{
    m_parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    m_ctrl.SetText(LongLines(0, 5).c_str());
    QCoreApplication::processEvents();
    m_parent.hide();
    for (int i = 0; i < 10; ++i)
        m_ctrl.AppendText(LongLines(5 + i * 10, 10).c_str());
    QCoreApplication::processEvents();
    EXPECT_LT(Send(Sci::SCI_GETENDSTYLED), Send(Sci::SCI_GETLENGTH));

    m_parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    const long lines = Send(Sci::SCI_GETLINECOUNT);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Send(Sci::SCI_GETENDSTYLED) == Send(Sci::SCI_GETLENGTH); }, 5000));
    // Every line wraps as a line appended in view would: the long ones take
    // more than one display line.
    EXPECT_GT(Send(Sci::SCI_WRAPCOUNT, 50), 1);
    EXPECT_EQ(DisplayLines(lines), Send(Sci::SCI_VISIBLEFROMDOCLINE, lines - 1) + 1);
    // The end is in view.
    const long first = Send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = Send(Sci::SCI_LINESONSCREEN);
    const long last = Send(Sci::SCI_VISIBLEFROMDOCLINE, lines - 1);
    EXPECT_GE(last, first);
    EXPECT_LT(last, first + onScreen);
    EXPECT_EQ(m_ctrl.GetCaretLine(), static_cast<int>(lines));
}

TEST_F(CUnseenFixture, SeenDisplayWrapsEachAppendAtOnce)
{
    m_parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    m_ctrl.AppendText(LongLines(0, 30).c_str());
    // Before any event is processed the new lines already have their
    // heights, and the caret's line is in view.
    const long lines = Send(Sci::SCI_GETLINECOUNT);
    EXPECT_GT(Send(Sci::SCI_WRAPCOUNT, 29), 1);
    const long first = Send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long last = Send(Sci::SCI_VISIBLEFROMDOCLINE, lines - 1);
    EXPECT_GE(last, first);
    EXPECT_LT(last, first + Send(Sci::SCI_LINESONSCREEN));
}

} // namespace
