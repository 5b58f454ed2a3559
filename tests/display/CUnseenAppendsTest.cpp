#include "DisplayTestSupport.h"
#include "ScreenTestSupport.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

class CUnseenFixture : public CDisplayFixture {
  protected:
    void SetUp() override
    {
        CDisplayFixture::SetUp();
        m_parent.resize(640, 400);
        // Compared with a reference that never has the focus: no caret
        // drawn in either.
        m_ctrl.setFocusPolicy(Qt::NoFocus);
    }
    void Show()
    {
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }
    bool CaretInView()
    {
        const long pos = Caret();
        const long y = Send(Sci::SCI_POINTYFROMPOSITION, 0, pos);
        const long h = Send(Sci::SCI_TEXTHEIGHT, Send(Sci::SCI_LINEFROMPOSITION, pos));
        return y >= 0 && y + h <= m_ctrl.viewport()->height();
    }
    // Display lines line nLine takes now, as the component counts them.
    long HeightNow(long nLine)
    {
        return Send(Sci::SCI_VISIBLEFROMDOCLINE, nLine + 1) - Send(Sci::SCI_VISIBLEFROMDOCLINE, nLine);
    }
    QImage Screen() { return m_ctrl.viewport()->grab().toImage(); }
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

TEST_F(CUnseenFixture, ShownAgainItShowsTheEndAsIfEveryLineHadBeenWrapped)
{
    Show();
    m_ctrl.SetText(LongLines(0, 5).c_str());
    Settle();
    m_parent.hide();
    for (int i = 0; i < 10; ++i)
        m_ctrl.AppendText(LongLines(5 + i * 10, 10).c_str());
    QCoreApplication::processEvents();
    EXPECT_LT(Send(Sci::SCI_GETENDSTYLED), Send(Sci::SCI_GETLENGTH));

    Show();
    Settle();
    const long lines = Send(Sci::SCI_GETLINECOUNT);
    EXPECT_EQ(m_ctrl.GetCaretLine(), static_cast<int>(lines));
    EXPECT_TRUE(CaretInView());
    EXPECT_EQ(Send(Sci::SCI_GETENDSTYLED), Send(Sci::SCI_GETLENGTH));
    CReference reference(LongLines(0, 105), lines - 1);
    EXPECT_TRUE(Screen() == reference.Screen());
}

TEST_F(CUnseenFixture, SeenDisplayLaysOutOnlyTheLinesOnScreen)
{
    Show();
    m_ctrl.AppendText(LongLines(0, 300).c_str());
    Settle();
    const long lines = Send(Sci::SCI_GETLINECOUNT);
    EXPECT_TRUE(CaretInView());
    // The lines on screen have their wrapped heights...
    const long firstDoc = Send(Sci::SCI_DOCLINEFROMVISIBLE, Send(Sci::SCI_GETFIRSTVISIBLELINE));
    for (long line = firstDoc; line < lines - 1; ++line)
        EXPECT_EQ(HeightNow(line), Send(Sci::SCI_WRAPCOUNT, line)) << "line " << line;
    // ...and a line far above was never laid out: one display line, though
    // it wraps.
    EXPECT_GT(Send(Sci::SCI_WRAPCOUNT, 10), 1);
    EXPECT_EQ(HeightNow(10), 1);

    // Scrolled to, it is drawn as a display that wrapped everything draws it.
    m_ctrl.SendScintilla(Sci::SCI_GOTOLINE, 0ul);
    Settle();
    EXPECT_EQ(HeightNow(10), Send(Sci::SCI_WRAPCOUNT, 10));
    CReference reference(LongLines(0, 300), 0);
    EXPECT_TRUE(Screen() == reference.Screen());
}

TEST_F(CUnseenFixture, CaretKeysLayOutNoLineTheyDoNotReach)
{
    // The component's own caret keys would first lay out every line it
    // still owes, to the end: on a followed display that is nearly all that
    // was appended, seconds for a few hundred thousand lines.
    Show();
    m_ctrl.AppendText(LongLines(0, 300).c_str());
    Settle();
    ASSERT_GT(Send(Sci::SCI_WRAPCOUNT, 10), 1);
    ASSERT_EQ(HeightNow(10), 1);
    const long lastLine = Send(Sci::SCI_GETLINECOUNT) - 1;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        long nCaretLine; // where the caret is after it, -1: anywhere on screen
    } keys[] = {
        {Qt::Key_Up, Qt::NoModifier, lastLine - 1},     {Qt::Key_Home, Qt::NoModifier, lastLine - 1},
        {Qt::Key_End, Qt::ShiftModifier, lastLine - 1}, {Qt::Key_Left, Qt::NoModifier, lastLine - 1},
        {Qt::Key_Right, Qt::NoModifier, lastLine - 1},  {Qt::Key_PageUp, Qt::NoModifier, -1},
        {Qt::Key_Left, Qt::ControlModifier, -1},        {Qt::Key_Right, Qt::ControlModifier, -1},
        {Qt::Key_PageDown, Qt::ShiftModifier, -1},      {Qt::Key_Down, Qt::NoModifier, -1},
        {Qt::Key_End, Qt::ControlModifier, lastLine},
    };
    for (const auto& key : keys) {
        QTest::keyClick(&m_ctrl, key.key, key.mods);
        Settle();
        const long caretLine = m_ctrl.GetCaretLine() - 1;
        if (key.nCaretLine >= 0) {
            EXPECT_EQ(caretLine, key.nCaretLine) << "key " << key.key;
        }
        EXPECT_GT(caretLine, 250) << "key " << key.key;
        EXPECT_TRUE(CaretInView()) << "key " << key.key;
        EXPECT_EQ(HeightNow(10), 1) << "key " << key.key;
    }
}

TEST_F(CUnseenFixture, AJumpBelowTheScreenEndsWithTheCaretInViewAfterTheLinesAreWrapped)
{
    // From the top of a followed display, to a line further down than the
    // lines painted so far: the jump places it counting the lines between
    // as one display line each; the paint that wraps them must not leave it
    // below the bottom.
    struct SJump {
        const char* pszName;
        std::function<void(CLogEditCtrl&)> fnJump;
    };
    const SJump jumps[] = {
        {"find", [](CLogEditCtrl& ctrl) { ASSERT_TRUE(ctrl.FindNext("line 40 ")); }},
        {"next bookmark",
         [](CLogEditCtrl& ctrl) {
             ctrl.AddBookmark(41);
             ctrl.GotoNextBookmark();
         }},
        {"previous bookmark",
         [](CLogEditCtrl& ctrl) {
             ctrl.AddBookmark(41);
             ctrl.SendScintilla(Sci::SCI_GOTOLINE, 120ul);
             ctrl.GotoPrevBookmark();
         }},
    };
    Show();
    for (const SJump& jump : jumps) {
        m_ctrl.SetText("");
        m_ctrl.DeleteAllBookmarks();
        m_ctrl.AppendText(LongLines(0, 300).c_str());
        Settle();
        m_ctrl.SendScintilla(Sci::SCI_GOTOLINE, 0ul);
        Settle();
        ASSERT_EQ(HeightNow(40), 1) << jump.pszName;
        jump.fnJump(m_ctrl);
        Settle();
        EXPECT_EQ(m_ctrl.GetCaretLine(), 41) << jump.pszName;
        EXPECT_TRUE(CaretInView()) << jump.pszName;
        EXPECT_EQ(HeightNow(40), Send(Sci::SCI_WRAPCOUNT, 40)) << jump.pszName;
    }
}

TEST_F(CUnseenFixture, PagingUpFromTheEndSkipsNoLine)
{
    // Each page up shows the line that was at the top before, at the
    // bottom or lower: the lines above the screen were never laid out, and
    // the page must not be counted in their unwrapped heights.
    Show();
    for (const int width : {0, 150, 1500}) {
        m_ctrl.SetText("");
        m_ctrl.AppendText(LongLines(0, 300, width).c_str());
        Settle();
        for (int page = 0; page < 8; ++page) {
            const long topDoc = Send(Sci::SCI_DOCLINEFROMVISIBLE, Send(Sci::SCI_GETFIRSTVISIBLELINE));
            Send(Sci::SCI_PAGEUP);
            Settle();
            const long first = Send(Sci::SCI_GETFIRSTVISIBLELINE);
            const long bottomDoc =
                Send(Sci::SCI_DOCLINEFROMVISIBLE, first + Send(Sci::SCI_LINESONSCREEN) - 1);
            EXPECT_GE(bottomDoc, topDoc - 1) << "width " << width << " page " << page;
            EXPECT_LT(Send(Sci::SCI_DOCLINEFROMVISIBLE, first), topDoc)
                << "width " << width << " page " << page;
        }
    }
}

TEST_F(CUnseenFixture, ABookmarkJumpThatFindsNothingLeavesAScrolledViewWhereItIs)
{
    // The user scrolled away from the caret; with no bookmark to go to,
    // nothing happens, and no later paint brings the caret back.
    Show();
    m_ctrl.AppendText(LongLines(0, 300).c_str());
    Settle();
    m_ctrl.SendScintilla(Sci::SCI_GOTOLINE, 0ul);
    Settle();
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 200);
    Settle();
    const long first = Send(Sci::SCI_GETFIRSTVISIBLELINE);
    ASSERT_FALSE(CaretInView());
    m_ctrl.GotoPrevBookmark();
    m_ctrl.GotoNextBookmark();
    m_ctrl.viewport()->update();
    Settle();
    EXPECT_EQ(m_ctrl.GetCaretLine(), 1);
    EXPECT_EQ(Send(Sci::SCI_GETFIRSTVISIBLELINE), first);
    EXPECT_FALSE(CaretInView());
}

// Lines of the kinds a log holds, in a mix: short ones, ones that wrap once
// or many times, and an empty one now and then.
std::string MixedLines(std::mt19937& rng, int nCount)
{
    std::string text;
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> words(1, 60);
    for (int i = 0; i < nCount; ++i) {
        const int k = kind(rng);
        const int n = k < 5 ? 2 : k < 8 ? words(rng) : k < 9 ? 400 : 0;
        std::string line = n == 0 ? "" : "[" + std::to_string(i) + "]";
        for (int w = 0; w < n; ++w)
            line += w % 7 == 0 ? " 오류 ERROR" : " word" + std::to_string(w);
        text += line + "\n";
    }
    return text;
}

TEST_F(CUnseenFixture, FollowingShowsWhatAWhollyWrappedDisplayShowsAfterEveryAppend)
{
    // The same stream cut at random points, partial lines included, must
    // leave the screen as the whole text laid out at once would.
    Show();
    m_ctrl.SetHighlightWords("ERROR");
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        const std::string stream = MixedLines(rng, 400);
        m_ctrl.SetText("");
        std::uniform_int_distribution<std::size_t> cut(1, stream.size() / 4);
        std::size_t at = 0;
        while (at < stream.size()) {
            const std::size_t n = std::min(stream.size() - at, cut(rng));
            m_ctrl.AppendText(stream.substr(at, n).c_str());
            at += n;
            Settle();
            ASSERT_TRUE(CaretInView()) << "seed " << seed << " at " << at;
            const std::string shown = stream.substr(0, at);
            CReference reference(shown, Send(Sci::SCI_GETLINECOUNT) - 1, "ERROR");
            ASSERT_TRUE(Screen() == reference.Screen()) << "seed " << seed << " at " << at;
        }
    }
}

} // namespace
