#include "DisplayTestSupport.h"
#include "ScreenTestSupport.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

using Sci = QsciScintillaBase;

// nCount lines from nFirst; every nWrapEvery-th one (0: none) long enough
// to wrap in a 640-pixel display.
std::string NumberedLines(int nFirst, int nCount, int nWrapEvery)
{
    std::string text;
    for (int i = nFirst; i < nFirst + nCount; ++i) {
        text += "line " + std::to_string(i);
        if (nWrapEvery > 0 && i % nWrapEvery == 0) {
            for (int w = 0; w < 16; ++w)
                text += " wwwwwwwww";
        }
        text += '\n';
    }
    return text;
}

// What the screen of a display shows, asked of the component by pixel: the
// document line drawn in a row of the text area.
class CScreen {
  public:
    explicit CScreen(CLogEditCtrl& ctrl) : m_ctrl(ctrl) {}

    long Send(unsigned int msg, long w = 0, long l = 0)
    {
        return m_ctrl.SendScintilla(msg, static_cast<unsigned long>(w), l);
    }
    // The text area starts right of the margins.
    long TextLeft()
    {
        long left = 0;
        for (long margin = 0; margin < 5; ++margin)
            left += Send(Sci::SCI_GETMARGINWIDTHN, margin);
        return left;
    }
    // Rows of whole display lines on screen.
    long Rows() { return m_ctrl.viewport()->height() / Send(Sci::SCI_TEXTHEIGHT, 0); }
    long LineAtRow(long nRow)
    {
        const long height = Send(Sci::SCI_TEXTHEIGHT, 0);
        const long pos = Send(Sci::SCI_POSITIONFROMPOINT, TextLeft() + 10, nRow * height + height / 2);
        return Send(Sci::SCI_LINEFROMPOSITION, pos);
    }
    long BottomLine() { return LineAtRow(Rows() - 1); }
    long TopLine() { return LineAtRow(0); }
    long LastLine() { return Send(Sci::SCI_GETLINECOUNT) - 1; }
    // The last line (empty after the final line break) in the bottom row and
    // the last line of text in the row above it.
    bool ShowsTheEnd() { return BottomLine() == LastLine() && LineAtRow(Rows() - 2) == LastLine() - 1; }
    QImage Grab() { return m_ctrl.viewport()->grab().toImage(); }
    // The screen but its bottom row, where the end of the text may show
    // (and new lines with it) while the screen stays where it is.
    QImage GrabAboveBottomRow()
    {
        const int height = static_cast<int>((Rows() - 1) * Send(Sci::SCI_TEXTHEIGHT, 0));
        return Grab().copy(0, 0, m_ctrl.viewport()->width(), height);
    }
    // The same, right of the margins: the text without its line numbers.
    QImage GrabTextAboveBottomRow()
    {
        const QImage above = GrabAboveBottomRow();
        const int left = static_cast<int>(TextLeft());
        return above.copy(left, 0, above.width() - left, above.height());
    }

  private:
    CLogEditCtrl& m_ctrl;
};

class CFollowFixture : public CDisplayFixture {
  protected:
    void SetUp() override
    {
        CDisplayFixture::SetUp();
        m_parent.resize(640, 400);
        // Screens are compared: no caret drawn.
        m_ctrl.setFocusPolicy(Qt::NoFocus);
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }
    void Wheel(int nDelta)
    {
        QWidget* pView = m_ctrl.viewport();
        const QPointF at(pView->width() / 2.0, pView->height() / 2.0);
        QWheelEvent event(at, pView->mapToGlobal(at), QPoint(), QPoint(0, nDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pView, &event);
        Settle();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&m_ctrl, key, modifiers);
        Settle();
    }
    void Bar(QAbstractSlider::SliderAction action)
    {
        m_ctrl.verticalScrollBar()->triggerAction(action);
        Settle();
    }
    void ClickRow(long nRow)
    {
        const long height = Send(Sci::SCI_TEXTHEIGHT, 0);
        QTest::mouseClick(
            m_ctrl.viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(static_cast<int>(m_screen.TextLeft() + 20), static_cast<int>(nRow * height + 2)));
        Settle();
    }
    void Append(const std::string& text)
    {
        m_ctrl.AppendText(text.c_str());
        Settle();
    }

    CScreen m_screen{m_ctrl};
};

TEST(CDisplayEnd, TheScreenShowsTheEndHoweverManyLinesAfterOpeningAndAfterAppends)
{
    // Which line is drawn at the bottom is asked by pixel: a caret or a
    // text that is right tells nothing about the screen.
    struct SCase {
        const char* pszName;
        int nLines;
        int nWrapEvery;
        bool bHidden;
    };
    const SCase cases[] = {
        {"150,000 short lines", 150000, 0, false},
        {"150,000 wrapping lines", 150000, 1, false},
        {"150,000 short lines, hidden", 150000, 0, true},
        {"150,000 wrapping lines, hidden", 150000, 1, true},
        {"1,000,000 lines", 1000000, 0, false},
        {"1,000,000 lines, some wrapping", 1000000, 7, false},
        {"1,000,000 lines, some wrapping, hidden", 1000000, 7, true},
    };
    for (const SCase& c : cases) {
        QWidget parent;
        parent.resize(640, 400);
        CLogEditCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(&parent, QRect(0, 0, 640, 400)));
        CScreen screen(ctrl);
        const auto show = [&] {
            parent.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
            Settle();
        };
        if (!c.bHidden)
            show();
        ctrl.SetText(NumberedLines(0, c.nLines, c.nWrapEvery).c_str());
        if (c.bHidden)
            show();
        Settle();
        EXPECT_TRUE(screen.ShowsTheEnd()) << c.pszName << ": bottom line " << screen.BottomLine();
        EXPECT_EQ(ctrl.GetCaretLine(), c.nLines + 1) << c.pszName;

        for (int chunk = 0; chunk < 3; ++chunk) {
            if (c.bHidden)
                parent.hide();
            ctrl.AppendText(NumberedLines(c.nLines + chunk * 50, 50, c.nWrapEvery).c_str());
            if (c.bHidden)
                show();
            Settle();
            EXPECT_TRUE(screen.ShowsTheEnd())
                << c.pszName << " chunk " << chunk << ": bottom line " << screen.BottomLine();
        }
        EXPECT_EQ(screen.LastLine(), c.nLines + 150) << c.pszName;
    }
}

// The ways a reader moves away from the end. Each leaves the display where
// the reader put it.
struct SAway {
    const char* pszName;
    std::function<void(CLogEditCtrl&)> fnAway;
};

TEST_F(CFollowFixture, AReaderAwayFromTheEndKeepsScreenAndCaretWhileLinesCome)
{
    const SAway ways[] = {
        {"wheel up", [this](CLogEditCtrl&) { Wheel(120); }},
        {"page up", [this](CLogEditCtrl&) { Key(Qt::Key_PageUp); }},
        {"caret up one line", [this](CLogEditCtrl&) { Key(Qt::Key_Up); }},
        {"scroll bar to the top", [this](CLogEditCtrl&) { Bar(QAbstractSlider::SliderToMinimum); }},
        {"scroll bar a page up", [this](CLogEditCtrl&) { Bar(QAbstractSlider::SliderPageStepSub); }},
        {"click on a line above", [this](CLogEditCtrl&) { ClickRow(2); }},
        {"find", [](CLogEditCtrl& ctrl) { ASSERT_TRUE(ctrl.FindNext("line 40 ")); }},
        {"previous bookmark",
         [](CLogEditCtrl& ctrl) {
             ctrl.AddBookmark(41);
             ctrl.GotoPrevBookmark();
         }},
    };
    for (const SAway& way : ways) {
        m_ctrl.DeleteAllBookmarks();
        m_ctrl.SetText(LongLines(0, 300).c_str());
        Settle();
        ASSERT_TRUE(m_ctrl.IsFollowing()) << way.pszName;
        ASSERT_TRUE(m_screen.ShowsTheEnd()) << way.pszName;
        QSignalSpy changes(&m_ctrl, &CLogEditCtrl::followingChanged);

        way.fnAway(m_ctrl);
        Settle();
        EXPECT_FALSE(m_ctrl.IsFollowing()) << way.pszName;
        ASSERT_EQ(changes.count(), 1) << way.pszName;
        EXPECT_FALSE(changes.at(0).at(0).toBool()) << way.pszName;
        const long caret = Caret();
        const long anchor = Send(Sci::SCI_GETANCHOR);
        const long top = m_screen.TopLine();
        const QImage before = m_screen.GrabAboveBottomRow();

        for (int chunk = 0; chunk < 3; ++chunk)
            Append(LongLines(300 + chunk * 20, 20));
        EXPECT_EQ(m_screen.LastLine(), 360) << way.pszName;
        EXPECT_EQ(Caret(), caret) << way.pszName;
        EXPECT_EQ(Send(Sci::SCI_GETANCHOR), anchor) << way.pszName;
        EXPECT_EQ(m_screen.TopLine(), top) << way.pszName;
        EXPECT_TRUE(m_screen.GrabAboveBottomRow() == before) << way.pszName;
        EXPECT_FALSE(m_ctrl.IsFollowing()) << way.pszName;
        EXPECT_EQ(changes.count(), 1) << way.pszName;
    }
}

TEST_F(CFollowFixture, AwayFromTheEndTheNewLinesAreNotLaidOutAndDroppedOldLinesMoveNothing)
{
    // New lines below a reader are left for when they are scrolled to; and
    // when the bound drops the oldest lines, the lines on screen stay.
    m_ctrl.SetTextBound(40000);
    m_ctrl.SetText(LongLines(0, 200).c_str());
    Settle();
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    ASSERT_FALSE(m_ctrl.IsFollowing());
    const auto lineText = [this](long nLine) {
        const long from = LineStart(nLine);
        return Text().substr(static_cast<std::size_t>(from),
                             static_cast<std::size_t>(LineStart(nLine + 1) - from));
    };
    const std::string top = lineText(m_screen.TopLine());
    // The lines are numbered anew once the oldest go: their text is what
    // must stay.
    const QImage before = m_screen.GrabTextAboveBottomRow();
    Append(LongLines(200, 60));
    ASSERT_LT(Text().size(), 40000u);
    ASSERT_NE(Text().substr(0, 7), "line 0 "); // the oldest lines went
    EXPECT_EQ(lineText(m_screen.TopLine()), top);
    EXPECT_TRUE(m_screen.GrabTextAboveBottomRow() == before);
    const long last = m_screen.LastLine();
    ASSERT_GT(Send(Sci::SCI_WRAPCOUNT, last - 1), 1);
    EXPECT_EQ(Send(Sci::SCI_VISIBLEFROMDOCLINE, last) - Send(Sci::SCI_VISIBLEFROMDOCLINE, last - 5), 5)
        << "the new lines were laid out";
}

TEST_F(CFollowFixture, BackAtTheEndTheDisplayFollowsAgain)
{
    const SAway ways[] = {
        {"Ctrl+End", [this](CLogEditCtrl&) { Key(Qt::Key_End, Qt::ControlModifier); }},
        {"scroll bar to the bottom", [this](CLogEditCtrl&) { Bar(QAbstractSlider::SliderToMaximum); }},
        {"wheel down to the bottom",
         [this](CLogEditCtrl&) {
             for (int i = 0; i < 400 && !m_ctrl.IsFollowing(); ++i)
                 Wheel(-120);
         }},
        {"caret down onto the last line",
         [this](CLogEditCtrl&) {
             for (int i = 0; i < 400 && !m_ctrl.IsFollowing(); ++i)
                 Key(Qt::Key_Down);
         }},
    };
    for (const SAway& way : ways) {
        m_ctrl.SetText(LongLines(0, 300).c_str());
        Settle();
        Key(Qt::Key_PageUp);
        Key(Qt::Key_PageUp);
        ASSERT_FALSE(m_ctrl.IsFollowing()) << way.pszName;
        QSignalSpy changes(&m_ctrl, &CLogEditCtrl::followingChanged);

        way.fnAway(m_ctrl);
        Settle();
        EXPECT_TRUE(m_ctrl.IsFollowing()) << way.pszName;
        ASSERT_EQ(changes.count(), 1) << way.pszName;
        EXPECT_TRUE(changes.at(0).at(0).toBool()) << way.pszName;
        EXPECT_TRUE(m_screen.ShowsTheEnd()) << way.pszName;

        for (int chunk = 0; chunk < 3; ++chunk) {
            Append(LongLines(300 + chunk * 20, 20));
            EXPECT_TRUE(m_screen.ShowsTheEnd()) << way.pszName << " chunk " << chunk;
        }
        EXPECT_EQ(m_ctrl.GetCaretLine(), 361) << way.pszName;
    }
}

TEST_F(CFollowFixture, KeysThatLeaveTheCaretAndTheScreenAloneChangeNothing)
{
    // A modifier alone, or a move at the end that has nowhere to go.
    m_ctrl.SetText(LongLines(0, 300).c_str());
    Settle();
    QSignalSpy changes(&m_ctrl, &CLogEditCtrl::followingChanged);
    Key(Qt::Key_Shift);
    Key(Qt::Key_Down);
    Wheel(-120);
    EXPECT_TRUE(m_ctrl.IsFollowing());
    Key(Qt::Key_Up);
    Key(Qt::Key_Shift);
    EXPECT_FALSE(m_ctrl.IsFollowing());
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(CFollowFixture, ASelectionStaysWhileTheDisplayFollows)
{
    // The reader keeps a selection across appends (read before, restored
    // after); following goes on below it without being pulled back to it.
    m_ctrl.SetText(LongLines(0, 300).c_str());
    Settle();
    const long start = LineStart(296);
    const long end = LineStart(297);
    m_ctrl.SetSelectionRange(start, end);
    for (int chunk = 0; chunk < 5; ++chunk) {
        long a = 0;
        long b = 0;
        m_ctrl.GetSelectionRange(a, b);
        m_ctrl.AppendText(LongLines(300 + chunk * 20, 20).c_str());
        m_ctrl.SetSelectionRange(a, b);
        Settle();
        EXPECT_TRUE(m_screen.ShowsTheEnd()) << "chunk " << chunk;
    }
    EXPECT_TRUE(m_ctrl.IsFollowing());
    EXPECT_EQ(m_ctrl.GetSelectedText(), LongLines(296, 1));
}

TEST_F(CFollowFixture, ResizesAndFontChangesKeepTheEndInViewWhileFollowingAndTheTopOtherwise)
{
    struct SChange {
        const char* pszName;
        std::function<void(CLogEditCtrl&)> fnChange;
        std::function<void(CLogEditCtrl&)> fnUndo;
    };
    const SChange changes[] = {
        {"shorter", [](CLogEditCtrl& ctrl) { ctrl.resize(640, 230); },
         [](CLogEditCtrl& ctrl) { ctrl.resize(640, 400); }},
        {"narrower", [](CLogEditCtrl& ctrl) { ctrl.resize(330, 400); },
         [](CLogEditCtrl& ctrl) { ctrl.resize(640, 400); }},
        {"larger font", [](CLogEditCtrl& ctrl) { ctrl.SetFontSize(20); },
         [](CLogEditCtrl& ctrl) { ctrl.SetFontSize(9); }},
        {"other face", [](CLogEditCtrl& ctrl) { ctrl.SetFontName(QStringLiteral("DejaVu Serif")); },
         [](CLogEditCtrl& ctrl) { ctrl.SetFontName(QStringLiteral("굴림체")); }},
    };
    for (const SChange& change : changes) {
        for (const int width : {0, 150}) {
            m_ctrl.SetText(LongLines(0, 300, width).c_str());
            Settle();
            change.fnChange(m_ctrl);
            Settle();
            EXPECT_TRUE(m_screen.ShowsTheEnd()) << change.pszName << " width " << width;
            Append(LongLines(300, 10, width));
            EXPECT_TRUE(m_screen.ShowsTheEnd()) << change.pszName << " width " << width << ", appended";
            change.fnUndo(m_ctrl);
            Settle();
            EXPECT_TRUE(m_screen.ShowsTheEnd()) << change.pszName << " width " << width << ", back";

            // Away from the end, the line at the top stays at the top.
            Key(Qt::Key_PageUp);
            Key(Qt::Key_PageUp);
            ASSERT_FALSE(m_ctrl.IsFollowing());
            const long top = m_screen.TopLine();
            change.fnChange(m_ctrl);
            Settle();
            EXPECT_EQ(m_screen.TopLine(), top) << change.pszName << " width " << width << ", away";
            EXPECT_FALSE(m_ctrl.IsFollowing()) << change.pszName << " width " << width << ", away";
            change.fnUndo(m_ctrl);
            Settle();
        }
    }
}

TEST(CDisplayEnd, AHiddenDisplayResizedOrGivenAnotherFontShowsTheEndWhenShown)
{
    QWidget parent;
    parent.resize(640, 400);
    CLogEditCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(&parent, QRect(0, 0, 640, 400)));
    CScreen screen(ctrl);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    ctrl.SetText(LongLines(0, 300).c_str());
    Settle();
    parent.hide();
    ctrl.SetFontSize(16);
    ctrl.resize(500, 300);
    ctrl.AppendText(LongLines(300, 5).c_str());
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    Settle();
    EXPECT_TRUE(screen.ShowsTheEnd()) << "bottom line " << screen.BottomLine();
}

TEST_F(CFollowFixture, PausedAnywhereInARandomStreamTheScreenHoldsAndCtrlEndShowsWhatTheWholeStreamShows)
{
    // A stream cut at random points, the reader moving away at a random
    // moment: from then on every append leaves the screen as it was, and
    // back at the end the screen is what the whole text set at once shows.
    for (const unsigned seed : {11u, 12u, 13u}) {
        std::mt19937 rng(seed);
        std::string stream;
        for (int i = 0; i < 400; ++i)
            stream += LongLines(i, 1, static_cast<int>(rng() % 4) * 60);
        m_ctrl.SetText("");
        std::uniform_int_distribution<std::size_t> cut(1, stream.size() / 8);
        const std::size_t pauseAt = stream.size() / 3 + rng() % (stream.size() / 3);
        bool paused = false;
        QImage held;
        std::size_t at = 0;
        while (at < stream.size()) {
            const std::size_t n = std::min(stream.size() - at, cut(rng));
            Append(stream.substr(at, n));
            at += n;
            if (!paused && at >= pauseAt) {
                Wheel(240);
                ASSERT_FALSE(m_ctrl.IsFollowing()) << "seed " << seed;
                paused = true;
                held = m_screen.Grab();
            } else if (paused) {
                ASSERT_TRUE(m_screen.Grab() == held) << "seed " << seed << " at " << at;
            }
        }
        Key(Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(m_ctrl.IsFollowing()) << "seed " << seed;
        CReference reference(stream, m_screen.LastLine());
        EXPECT_TRUE(m_screen.Grab() == reference.Screen()) << "seed " << seed;
    }
}

// Earlier text put above: the screen keeps the lines it showed, at the same
// rows, whether lines wrap or not and whichever display line of a wrapped
// line is at the top; the text above is the text given.
TEST_F(CFollowFixture, TextPutAboveLeavesTheScreenAsItWas)
{
    struct SCase {
        const char* pszName;
        int nWrapEvery;
        long nSubLine; // the display line of the top line at the top
    };
    for (const SCase& c : {SCase{"short lines", 0, 0}, SCase{"every third line wraps", 3, 0},
                           SCase{"a wrapped line's second row at the top", 3, 1}}) {
        SCOPED_TRACE(c.pszName);
        m_ctrl.SetText(NumberedLines(300, 200, c.nWrapEvery).c_str());
        Settle();
        // The user scrolls up into the text, to a wrapped line (300 wraps).
        Wheel(360);
        const long top = Send(Sci::SCI_VISIBLEFROMDOCLINE, 30) + c.nSubLine;
        Send(Sci::SCI_SETFIRSTVISIBLELINE, top);
        Settle();
        ASSERT_FALSE(m_ctrl.IsFollowing());
        const long topLine = m_screen.TopLine();
        const QImage before = m_screen.GrabTextAboveBottomRow();

        const std::string earlier = NumberedLines(0, 300, c.nWrapEvery);
        m_ctrl.PrependText(earlier.c_str());
        Settle();
        EXPECT_EQ(m_screen.TopLine(), topLine + 300);
        EXPECT_TRUE(m_screen.GrabTextAboveBottomRow() == before);
        EXPECT_FALSE(m_ctrl.IsFollowing());
        EXPECT_EQ(Text(), earlier + NumberedLines(300, 200, c.nWrapEvery));

        // Scrolling on up goes into the earlier lines, drawn as a display
        // holding the whole text from the start draws them.
        Key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(m_screen.TopLine(), 0);
        CReference reference(Text(), 0);
        EXPECT_TRUE(m_screen.Grab() == reference.Screen());
    }
}

TEST_F(CFollowFixture, BookmarksSelectionAndCaretStayOnTheirTextWhenTextIsPutAbove)
{
    m_ctrl.SetText(NumberedLines(10, 40, 0).c_str());
    Settle();
    // Bookmarks on the first line (where the component would leave its
    // marker) and further down; a selection inside line 13.
    m_ctrl.AddBookmark(1);
    m_ctrl.AddBookmark(6);
    const long selStart = LineStart(3) + 2;
    Send(Sci::SCI_SETSEL, selStart, selStart + 4);
    const std::string selected = m_ctrl.GetSelectedText();
    // The reader reads the selection before a slice and restores it after.
    long readStart = 0;
    long readEnd = 0;
    m_ctrl.GetSelectionRange(readStart, readEnd);

    m_ctrl.PrependText(NumberedLines(0, 10, 0).c_str());
    Settle();
    EXPECT_EQ(Send(Sci::SCI_MARKERNEXT, 0, -1), 10);
    EXPECT_EQ(Send(Sci::SCI_MARKERNEXT, 11, -1), 15);
    EXPECT_EQ(Send(Sci::SCI_MARKERNEXT, 16, -1), -1);
    EXPECT_EQ(m_ctrl.GetSelectedText(), selected);
    EXPECT_EQ(Send(Sci::SCI_LINEFROMPOSITION, Caret()), 13);

    // A selection read before the text was put above is restored on the
    // same text.
    m_ctrl.AppendText("line 50\n");
    m_ctrl.SetSelectionRange(readStart, readEnd);
    EXPECT_EQ(m_ctrl.GetSelectedText(), selected);

    // The bookmarks lead to their lines.
    Send(Sci::SCI_GOTOPOS, 0);
    m_ctrl.GotoNextBookmark();
    EXPECT_EQ(m_ctrl.GetCaretLine(), 11);
    m_ctrl.GotoNextBookmark();
    EXPECT_EQ(m_ctrl.GetCaretLine(), 16);
}

TEST_F(CFollowFixture, AppendsGoOnWhileEarlierTextIsPutAbove)
{
    // The user reads away from the end: neither the text put above nor the
    // appends move the screen.
    m_ctrl.SetText(NumberedLines(100, 100, 4).c_str());
    Settle();
    Wheel(480);
    ASSERT_FALSE(m_ctrl.IsFollowing());
    const QImage held = m_screen.GrabTextAboveBottomRow();
    for (int i = 0; i < 5; ++i) {
        m_ctrl.PrependText(NumberedLines(100 - 20 * (i + 1), 20, 4).c_str());
        Append(NumberedLines(200 + 10 * i, 10, 4));
        ASSERT_TRUE(m_screen.GrabTextAboveBottomRow() == held) << i;
    }
    EXPECT_EQ(Text(), NumberedLines(0, 250, 4));

    // A display that follows its end keeps following it.
    Key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(m_ctrl.IsFollowing());
    m_ctrl.SetText(NumberedLines(100, 100, 4).c_str());
    Settle();
    m_ctrl.PrependText(NumberedLines(0, 100, 4).c_str());
    Append(NumberedLines(200, 5, 4));
    EXPECT_TRUE(m_ctrl.IsFollowing());
    EXPECT_TRUE(m_screen.ShowsTheEnd());
}

// Scrolling up against the first line held asks for earlier text; Ctrl+Home
// asks for all of it. Scrolling elsewhere asks for nothing.
TEST_F(CFollowFixture, ScrollingUpAtTheTopAsksForEarlierText)
{
    QSignalSpy wanted(&m_ctrl, &CLogEditCtrl::historyWanted);
    m_ctrl.SetText(NumberedLines(0, 100, 0).c_str());
    Settle();
    Wheel(120);
    Key(Qt::Key_Up);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(wanted.count(), 0);

    struct SCase {
        const char* pszName;
        std::function<void()> fnAct;
        bool bToStart;
    };
    const SCase cases[] = {
        {"wheel", [&] { Wheel(120); }, false},
        {"Up on the first line", [&] { Key(Qt::Key_Up); }, false},
        {"Page Up", [&] { Key(Qt::Key_PageUp); }, false},
        {"the scroll bar's arrow", [&] { Bar(QAbstractSlider::SliderSingleStepSub); }, false},
        {"the scroll bar dragged to its top",
         [&] {
             m_ctrl.verticalScrollBar()->setSliderPosition(0);
             Settle();
         },
         false},
        {"Ctrl+Home", [&] { Key(Qt::Key_Home, Qt::ControlModifier); }, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // At the top, the caret on the first line.
        Send(Sci::SCI_SETFIRSTVISIBLELINE, c.bToStart ? 50 : 0);
        Send(Sci::SCI_GOTOPOS, c.bToStart ? LineStart(60) : 0);
        if (std::string_view(c.pszName) == "the scroll bar dragged to its top") {
            Send(Sci::SCI_SETFIRSTVISIBLELINE, 40);
            Settle();
        }
        wanted.clear();
        c.fnAct();
        ASSERT_GE(wanted.count(), 1);
        EXPECT_EQ(wanted.front().at(0).toBool(), c.bToStart);
    }
    // Down at the top asks for nothing.
    Send(Sci::SCI_SETFIRSTVISIBLELINE, 0);
    wanted.clear();
    Wheel(-120);
    Key(Qt::Key_Down);
    EXPECT_EQ(wanted.count(), 0);
}

} // namespace
