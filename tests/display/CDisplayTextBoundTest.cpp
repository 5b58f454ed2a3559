/*
 * Holds the display to a byte bound and checks what leaves the front of the text when an append or
 * a new text goes past it. The arithmetic throughout is the same: the text is cut to three
 * quarters of the bound, and the cut moves on to the next line start, so whole lines go. Around
 * that cut the tests check that bookmarks, a selection read beforehand, the caret and the undo
 * state still fit the text that stays. The last two tests let lines go by request through
 * ReleaseFront, which obeys other limits than the bound.
 */
#include "DisplayTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <string>

namespace {

using Sci = QsciScintillaBase;

// "line 0001\n" .. : ten bytes a line, numbered from nFirst.
std::string Lines(int nFirst, int nCount)
{
    std::string text;
    char line[16];
    for (int i = nFirst; i < nFirst + nCount; ++i) {
        // The byte counts in the tests rest on this fixed width: four digits make ten bytes a line
        // up to number 9999, and a wider number would shift every expected offset. The ten bytes
        // and the closing null fit the buffer of 16.
        std::snprintf(line, sizeof line, "line %04d\n", i);
        text += line;
    }
    return text;
}

class CTextBoundFixture : public CDisplayFixture {
  protected:
    // Counts the empty line after the last newline too, so 100 lines of text give 101.
    // GetCaretLine is 1-based, so it equals this count when the caret is on the last line.
    long LineCount() { return Send(Sci::SCI_GETLINECOUNT); }
};

TEST_F(CTextBoundFixture, DefaultBoundIsGenerousAndZeroMeansNone)
{
    EXPECT_EQ(m_ctrl.GetTextBound(), std::size_t{256} << 20);
    m_ctrl.SetTextBound(0);
    QSignalSpy dropped(&m_ctrl, &CLogEditCtrl::textStartDropped);
    m_ctrl.SetText(Lines(0, 100).c_str());
    for (int i = 1; i < 10; ++i)
        m_ctrl.AppendText(Lines(i * 100, 100).c_str());
    EXPECT_EQ(Text(), Lines(0, 1000));
    EXPECT_EQ(dropped.count(), 0);
}

TEST_F(CTextBoundFixture, AppendPastTheBoundDropsOldestWholeLinesToThreeQuarters)
{
    m_ctrl.SetTextBound(1000); // a hundred lines
    QSignalSpy dropped(&m_ctrl, &CLogEditCtrl::textStartDropped);
    m_ctrl.SetText(Lines(0, 95).c_str());
    EXPECT_EQ(dropped.count(), 0);
    m_ctrl.AppendText(Lines(95, 5).c_str()); // exactly at the bound: kept
    EXPECT_EQ(dropped.count(), 0);
    EXPECT_EQ(Text(), Lines(0, 100));

    m_ctrl.AppendText(Lines(100, 3).c_str());
    // An assertion, because the next check reads the first recorded signal and there must be one.
    // The signal carries the number of bytes dropped.
    ASSERT_EQ(dropped.count(), 1);
    // 1,030 bytes would be held; down to 750 means 28 whole lines go.
    EXPECT_EQ(dropped.at(0).at(0).toLongLong(), 280);
    EXPECT_EQ(Text(), Lines(28, 75));
    // Following goes on at the new end.
    EXPECT_EQ(m_ctrl.GetCaretLine(), static_cast<int>(LineCount()));
    // 750 bytes are held and 100 come, which makes 850 of 1,000. The quarter freed by the last cut
    // takes several appends before another one is due.
    m_ctrl.AppendText(Lines(103, 10).c_str());
    EXPECT_EQ(Text(), Lines(28, 85));
    EXPECT_EQ(dropped.count(), 1);
}

TEST_F(CTextBoundFixture, CutFallsOnALineStartEvenWithinALongLine)
{
    m_ctrl.SetTextBound(100);
    const std::string longLine = std::string(40, 'a') + "\n";
    m_ctrl.SetText((longLine + "short\n" + longLine).c_str());
    // 87 + 20 = 107 > 100: at least 32 bytes must go, which ends inside the
    // first line; that whole line goes, and nothing of the next one.
    m_ctrl.AppendText("0123456789abcdefghi\n");
    // 67 bytes stay, fewer than the 75 aimed at, because the cut runs on to the end of the long
    // line it falls in.
    EXPECT_EQ(Text(), "short\n" + longLine + "0123456789abcdefghi\n");
}

TEST_F(CTextBoundFixture, TextLongerThanTheBoundKeepsItsLastWholeLines)
{
    m_ctrl.SetTextBound(100);
    QSignalSpy dropped(&m_ctrl, &CLogEditCtrl::textStartDropped);
    m_ctrl.SetText(Lines(0, 30).c_str());
    EXPECT_EQ(Text(), Lines(23, 7)); // the whole lines of the last 75 bytes
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toLongLong(), 230);

    m_ctrl.AppendText(Lines(30, 20).c_str());
    // The 70 bytes held and the 200 new ones are cut as one text: 270 - 75 = 195, moved on to 200,
    // so the old lines and the first 13 new ones go.
    EXPECT_EQ(Text(), Lines(43, 7));
    EXPECT_EQ(m_ctrl.GetCaretLine(), 8); // the empty line after the last
}

TEST_F(CTextBoundFixture, KoreanTextIsCutBetweenLinesNeverInsideACharacter)
{
    m_ctrl.SetTextBound(64);
    const std::string line = "접속 오류 발생\n"; // 20 bytes
    m_ctrl.SetText((line + line + line).c_str());
    m_ctrl.AppendText(line.c_str());
    // Three lines fit in 64 bytes and the fourth does not. Cutting to 48 leaves room for two whole
    // lines.
    EXPECT_EQ(Text(), line + line);
    // One long line with no break: cut at a character start.
    std::string longLine;
    for (int i = 0; i < 30; ++i)
        longLine += "가";
    m_ctrl.SetText(longLine.c_str());
    const std::string shown = Text();
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.size(), 64u);
    // Each of these characters takes three bytes in UTF-8, so a remainder would mean that one had
    // been split.
    EXPECT_EQ(shown.size() % 3, 0u);
    EXPECT_EQ(longLine.substr(longLine.size() - shown.size()), shown);
}

TEST_F(CTextBoundFixture, BookmarksMoveWithTheirLinesOrGoWithThem)
{
    m_ctrl.SetTextBound(1000);
    m_ctrl.SetText(Lines(0, 100).c_str());
    m_ctrl.AddBookmark(10);                   // line 0009: dropped
    m_ctrl.AddBookmark(29);                   // line 0028: dropped, right before the first kept
    m_ctrl.AddBookmark(30);                   // line 0029: the first line kept
    m_ctrl.AddBookmark(51);                   // line 0050
    m_ctrl.AppendText(Lines(100, 5).c_str()); // 1,050 bytes: 30 lines go
    ASSERT_EQ(Text().substr(0, 10), "line 0030\n");
    // Line 0029 went too: 1,050 - 750 = 300 bytes, thirty lines.
    long bookmarked[4] = {-1, -1, -1, -1};
    int n = 0;
    // The mask 1 picks marker number 0, the bookmark. The search returns -1 when no line is left,
    // and the limit on n keeps the writes inside the array.
    for (long line = Send(Sci::SCI_MARKERNEXT, 0, 1); line >= 0 && n < 4;
         line = Send(Sci::SCI_MARKERNEXT, line + 1, 1))
        bookmarked[n++] = line;
    ASSERT_EQ(n, 1);
    EXPECT_EQ(bookmarked[0], 20); // line 0050 is now the 21st line
    // Scintilla hands the markers of deleted lines to the line that remains, so the bookmarks of
    // dropped lines could turn up on the new first line. None may.
    EXPECT_EQ(Send(Sci::SCI_MARKERGET, 0), 0);
}

TEST_F(CTextBoundFixture, FirstKeptLineKeepsItsBookmarkOnly)
{
    m_ctrl.SetTextBound(1000);
    m_ctrl.SetText(Lines(0, 100).c_str());
    m_ctrl.AddBookmark(2);
    m_ctrl.AddBookmark(31); // line 0030: first kept
    m_ctrl.AppendText(Lines(100, 5).c_str());
    ASSERT_EQ(Text().substr(0, 10), "line 0030\n");
    EXPECT_EQ(Send(Sci::SCI_MARKERGET, 0) & 1, 1);
    EXPECT_EQ(Send(Sci::SCI_MARKERNEXT, 1, 1), -1);
}

TEST_F(CTextBoundFixture, SelectionRestoredAroundADropMovesWithItsText)
{
    m_ctrl.SetTextBound(1000);
    m_ctrl.SetText(Lines(0, 100).c_str());
    // The reader's order: read the selection, append, restore it.
    m_ctrl.SetSelectionRange(505, 512); // "0050\nli" of line 0050
    long start = 0;
    long end = 0;
    m_ctrl.GetSelectionRange(start, end);
    m_ctrl.AppendText(Lines(100, 5).c_str()); // 300 bytes dropped
    // The offsets were read before the drop and are passed back unchanged; the display has to take
    // off the 300 bytes itself, so 505 becomes 205.
    m_ctrl.SetSelectionRange(start, end);
    long nowStart = 0;
    long nowEnd = 0;
    m_ctrl.GetSelectionRange(nowStart, nowEnd);
    EXPECT_EQ(nowStart, 205);
    EXPECT_EQ(nowEnd, 212);
    EXPECT_EQ(m_ctrl.GetSelectedText(), "0050\nli");
}

TEST_F(CTextBoundFixture, SelectionOfDroppedTextGoesWithIt)
{
    m_ctrl.SetTextBound(1000);
    m_ctrl.SetText(Lines(0, 100).c_str());
    m_ctrl.SetSelectionRange(15, 25);
    long start = 0;
    long end = 0;
    m_ctrl.GetSelectionRange(start, end);
    m_ctrl.AppendText(Lines(100, 5).c_str());
    m_ctrl.SetSelectionRange(start, end);
    long nowStart = 0;
    long nowEnd = 0;
    m_ctrl.GetSelectionRange(nowStart, nowEnd);
    // Both ends lay within the 300 dropped bytes, so an empty selection is left, not one over
    // other text.
    EXPECT_EQ(nowStart, nowEnd);
    EXPECT_EQ(m_ctrl.GetCaretLine(), static_cast<int>(LineCount())); // still following
}

TEST_F(CTextBoundFixture, DropIsNoUndoStepAndLeavesNothingToUndo)
{
    m_ctrl.SetTextBound(1000);
    m_ctrl.SetText(Lines(0, 100).c_str());
    m_ctrl.AppendText(Lines(100, 5).c_str());
    // An undo that brought the dropped lines back would take the text past its bound again.
    EXPECT_EQ(Send(Sci::SCI_CANUNDO), 0);
    EXPECT_EQ(Text(), Lines(30, 75));
}

TEST_F(CTextBoundFixture, ShownBoundedDisplayFollowsAndLaysOutEveryLine)
{
    m_parent.resize(640, 400);
    m_parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    m_ctrl.SetTextBound(2000);
    std::string all;
    for (int i = 0; i < 50; ++i) {
        const std::string chunk = Lines(i * 20, 20);
        all += chunk;
        m_ctrl.AppendText(chunk.c_str());
        // Lets layout and painting run between appends, so that drops also meet a display that has
        // already been drawn. 10,000 bytes pass through a bound of 2,000.
        QCoreApplication::processEvents();
    }
    const std::string shown = Text();
    ASSERT_LE(shown.size(), 2000u);
    EXPECT_EQ(all.substr(all.size() - shown.size()), shown);
    EXPECT_EQ(m_ctrl.GetCaretLine(), static_cast<int>(LineCount()));
    // The last line is on screen.
    const long first = Send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = Send(Sci::SCI_LINESONSCREEN);
    // The first visible line is counted in display lines, so the document line is converted before
    // the two are compared.
    const long caretVisible = Send(Sci::SCI_VISIBLEFROMDOCLINE, LineCount() - 1);
    EXPECT_GE(caretVisible, first);
    EXPECT_LT(caretVisible, first + onScreen);
}

TEST_F(CTextBoundFixture, LinesAreLetGoOnlyWhileFollowingAndOnlyAboveBookmarksAndTheSelection)
{
    struct SCase {
        const char* name;
        int nBookmark;  // 1-based, 0: none
        long nSelStart; // -1: none
        bool bAway;     // the user went to the start
        long long nReleasable;
    };
    const SCase cases[] = {
        {"following: all but the empty last line", 0, -1, false, 100},
        {"a bookmark on line 41", 41, -1, false, 40},
        {"a selection from line 31", 0, 305, false, 30},
        {"both", 61, 305, false, 30},
        {"read away from the end", 0, -1, true, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One control serves all the cases, so the bookmark of the case before has to go first.
        m_ctrl.DeleteAllBookmarks();
        m_ctrl.SetText(Lines(0, 100).c_str());
        if (c.nBookmark > 0)
            m_ctrl.AddBookmark(c.nBookmark);
        if (c.nSelStart >= 0)
            Send(Sci::SCI_SETSEL, c.nSelStart, c.nSelStart + 12);
        if (c.bAway)
            m_ctrl.GotoTextStart();
        EXPECT_EQ(m_ctrl.ReleasableLines(), c.nReleasable);
        // More than may go: nothing goes.
        m_ctrl.ReleaseFront(c.nReleasable + 1);
        // ReleaseFront takes all or nothing: asked for 41 lines where 40 may go, it doesn't settle
        // for 40.
        EXPECT_EQ(Text(), Lines(0, 100));
    }
}

TEST_F(CTextBoundFixture, LettingGoOfLinesSaysNothingAndKeepsFollowingTheEnd)
{
    m_parent.resize(640, 400);
    m_parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    QSignalSpy dropped(&m_ctrl, &CLogEditCtrl::textStartDropped);
    m_ctrl.SetText(Lines(0, 100).c_str());
    m_ctrl.AddBookmark(81); // line 0080
    m_ctrl.ReleaseFront(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(), Lines(30, 70));
    EXPECT_EQ(dropped.count(), 0);
    // The numbers, the bookmark and the end in view go on with the text.
    EXPECT_EQ(m_ctrl.GetLineNumbers()->GetFirstIndex(), 30);
    EXPECT_EQ(Send(Sci::SCI_MARKERNEXT, 0, 1), 50);
    EXPECT_EQ(Send(Sci::SCI_CANUNDO), 0);
    EXPECT_TRUE(m_ctrl.IsFollowing());
    EXPECT_EQ(m_ctrl.GetCaretLine(), static_cast<int>(LineCount()));
    const long first = Send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long last = Send(Sci::SCI_VISIBLEFROMDOCLINE, LineCount() - 1);
    EXPECT_GE(last, first);
    EXPECT_LT(last, first + Send(Sci::SCI_LINESONSCREEN));
}

} // namespace
