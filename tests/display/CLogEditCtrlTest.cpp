/*
 * Drives a real CLogEditCtrl and reads the outcome back through Scintilla messages. The shared
 * fixture supplies the created control as m_ctrl, its parent widget, and short helpers such as
 * Send, Text and Caret. Component positions are byte offsets into UTF-8 text and component lines
 * count from 0, while the control's own line and bookmark calls count from 1. The tests cover
 * set-up, text and caret, selection, bookmarks, fonts and margin width, protection against edits,
 * and what assistive technology is told. Colours are read after a forced paint.
 */
#include "DisplayTestSupport.h"

#include "display/CLogLexer.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

const std::string kFffd = "\xEF\xBF\xBD";

TEST(CLogEditCtrlCreate, FailsWithoutParentAndConfiguresNothing)
{
    CLogEditCtrl ctrl;
    const long marginBefore = ctrl.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0ul);
    EXPECT_FALSE(ctrl.Create(nullptr, QRect(0, 0, 100, 100)));
    EXPECT_EQ(ctrl.SendScintilla(Sci::SCI_GETLEXER), 0);
    EXPECT_EQ(ctrl.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0ul), marginBefore);
    EXPECT_EQ(ctrl.SendScintilla(Sci::SCI_GETWRAPMODE), 0);
}

TEST_F(CDisplayFixture, CreateConfiguresTheComponent)
{
    EXPECT_EQ(m_ctrl.parentWidget(), &m_parent);
    EXPECT_EQ(m_ctrl.GetDlgCtrlID(), IDC_LOG_DISPLAY);
    EXPECT_EQ(m_ctrl.geometry(), QRect(0, 0, 640, 400));
    struct SExpect {
        const char* what;
        unsigned int msg;
        long w;
        long value;
    };
    // The margin has room for four digits of its own style.
    long fourDigits = 0;
    // Digits need not be equally wide in a font, so the widest of the ten strings is the measure;
    // the margin adds 4 pixels to it.
    for (const char* pszDigits :
         {"0000", "1111", "2222", "3333", "4444", "5555", "6666", "7777", "8888", "9999"})
        fourDigits = std::max(fourDigits,
                              m_ctrl.SendScintilla(Sci::SCI_TEXTWIDTH,
                                                   static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), pszDigits));
    // Scintilla colours are 0xBBGGRR, so 0x0000C8 is a red of 200 and 0xD20069 has blue 210, green
    // 0 and red 105.
    const SExpect expects[] = {
        {"lexer: the display's own", Sci::SCI_GETLEXER, 0, Sci::SCLEX_CONTAINER},
        {"code page", Sci::SCI_GETCODEPAGE, 0, Sci::SC_CP_UTF8},
        {"tab width", Sci::SCI_GETTABWIDTH, 0, 4},
        {"wrap", Sci::SCI_GETWRAPMODE, 0, Sci::SC_WRAP_WORD},
        {"line-number margin", Sci::SCI_GETMARGINWIDTHN, 0, fourDigits + 4},
        {"symbol margin", Sci::SCI_GETMARGINWIDTHN, 1, 16},
        {"margin left", Sci::SCI_GETMARGINLEFT, 0, 4},
        {"caret line", Sci::SCI_GETCARETLINEVISIBLE, 0, 1},
        {"caret line colour", Sci::SCI_GETCARETLINEBACK, 0, 0xFFEEE0},
        {"read-only", Sci::SCI_GETREADONLY, 0, 1},
        {"no undo", Sci::SCI_GETUNDOCOLLECTION, 0, 0},
        {"default size", Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT, 9},
        {"room above a line", Sci::SCI_GETEXTRAASCENT, 0, 1},
        {"room below a line", Sci::SCI_GETEXTRADESCENT, 0, 1},
        {"text", Sci::SCI_STYLEGETFORE, CLogLexer::kPlain, 0x000000},
        {"background", Sci::SCI_STYLEGETBACK, CLogLexer::kPlain, 0xFFFFFF},
        {"number colour: the old purple", Sci::SCI_STYLEGETFORE, CLogLexer::kNumber, 0xD20069},
        {"filter colour: red", Sci::SCI_STYLEGETFORE, CLogLexer::kFilter, 0x0000C8},
        {"filter background", Sci::SCI_STYLEGETBACK, CLogLexer::kFilter, 0xFFFFFF},
        {"line numbers", Sci::SCI_STYLEGETFORE, Sci::STYLE_LINENUMBER, 0x606000},
        {"line-number background", Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER, 0xEFEFEF},
        {"brace light", Sci::SCI_STYLEGETBACK, Sci::STYLE_BRACELIGHT, 0xD2D2D2},
        {"light by default", Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT, 0xFFFFFF},
    };
    for (const SExpect& e : expects)
        EXPECT_EQ(Send(e.msg, e.w), e.value) << e.what;
    char face[64] = {};
    m_ctrl.SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(Sci::STYLE_DEFAULT),
                         static_cast<void*>(face));
    EXPECT_STREQ(face, "굴림체");
}

TEST_F(CDisplayFixture, TheZeroByteMarkIsDrawnAsNul)
{
    // The reader hands a file's zero byte over as U+2400; fonts rarely have
    // it, so the component draws it as its own "NUL" blob.
    char representation[8] = {};
    m_ctrl.SendScintilla(QsciScintillaBase::SCI_GETREPRESENTATION, "\xE2\x90\x80", representation);
    EXPECT_STREQ(representation, "NUL");
}

TEST_F(CDisplayFixture, TextIsShownAsGiven)
{
    const std::string korean = "2024-05-01 서버 시작\n연결 오류 발생\n";
    m_ctrl.SetText(korean.c_str());
    EXPECT_EQ(Text(), korean);
    m_ctrl.AppendText("끝");
    EXPECT_EQ(Text(), korean + "끝");
    EXPECT_EQ(m_ctrl.GetSelectedText(), "");

    // An empty text empties; a null text changes nothing at all.
    m_ctrl.SetText("");
    EXPECT_EQ(Text(), "");
    m_ctrl.SetText("abc");
    // The caret is moved off the place SetText leaves it, so a null text that reset the caret
    // would show.
    Send(Sci::SCI_GOTOPOS, 1);
    m_ctrl.SetText(nullptr);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Caret(), 1);
    // A null append inserts nothing but still goes to the end line.
    m_ctrl.SetText("one\ntwo");
    Send(Sci::SCI_GOTOPOS, 0);
    m_ctrl.AppendText(nullptr);
    EXPECT_EQ(Text(), "one\ntwo");
    // The end line begins after "one\n", at position 4; the caret goes to its start, not behind
    // its last character.
    EXPECT_EQ(Caret(), LineStart(1));
}

TEST_F(CDisplayFixture, CaretGoesToLastLineBelow100000Lines)
{
    EXPECT_EQ(m_ctrl.GetCaretLine(), 1); // empty
    std::string text;
    // The tenth line gets no line break, so it is itself the last line; with a break the component
    // would count an empty eleventh.
    for (int i = 1; i <= 10; ++i)
        text += "line " + std::to_string(i) + (i < 10 ? "\n" : "");
    m_ctrl.SetText(text.c_str());
    EXPECT_EQ(Caret(), LineStart(9));
    EXPECT_EQ(m_ctrl.GetCaretLine(), 10);
    m_ctrl.AppendText("\nline 11\nline 12");
    EXPECT_EQ(m_ctrl.GetCaretLine(), 12);
    EXPECT_EQ(Caret(), LineStart(11));
}

TEST_F(CDisplayFixture, CaretGoesToTheLastLinePast100000Lines)
{
    std::string text;
    text.reserve(150000 * 3);
    for (int i = 0; i < 150000; ++i)
        text += "x\n";
    m_ctrl.SetText(text.c_str());
    // 150000 line breaks make 150001 lines, the last one empty, and GetCaretLine counts from 1.
    // Appending one more line with its break moves the caret to 150002.
    EXPECT_EQ(m_ctrl.GetCaretLine(), 150001);
    EXPECT_EQ(Caret(), LineStart(150000));
    m_ctrl.AppendText("more\n");
    EXPECT_EQ(m_ctrl.GetCaretLine(), 150002);
}

TEST_F(CDisplayFixture, SelectionIsReadAndRestoredAroundAnAppend)
{
    m_ctrl.SetText("첫 줄\n둘째 줄\n");
    // Positions are bytes and need not fall between characters: 첫 fills bytes 0 to 2 and 둘 bytes 8
    // to 10, so this range begins and ends inside one. It must come back unmoved.
    m_ctrl.SetSelectionRange(2, 9);
    long start = 0;
    long end = 0;
    m_ctrl.GetSelectionRange(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 9);
    EXPECT_EQ(m_ctrl.GetSelectedText(), Text().substr(2, 7));

    m_ctrl.AppendText("more\n");
    long afterStart = 0;
    long afterEnd = 0;
    m_ctrl.GetSelectionRange(afterStart, afterEnd);
    EXPECT_EQ(afterStart, afterEnd); // the move to the end drops it

    // Positions before the appended text keep their meaning as long as no lines are dropped from
    // the top, so the saved pair can be set again as it is.
    m_ctrl.SetSelectionRange(start, end);
    m_ctrl.GetSelectionRange(afterStart, afterEnd);
    EXPECT_EQ(afterStart, 2);
    EXPECT_EQ(afterEnd, 9);
}

TEST_F(CDisplayFixture, BookmarksAddDeleteAndNavigateWithoutWrapping)
{
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += "line " + std::to_string(i) + "\n";
    m_ctrl.SetText(text.c_str());

    m_ctrl.AddBookmark(4);
    EXPECT_EQ(Send(Sci::SCI_MARKERGET, 3) & 1, 1);
    m_ctrl.DeleteBookmark(4);
    EXPECT_EQ(Send(Sci::SCI_MARKERGET, 3), 0);

    // A line carrying only another marker number is left as it is.
    Send(Sci::SCI_MARKERADD, 5, 2);
    m_ctrl.DeleteBookmark(6);
    EXPECT_EQ(Send(Sci::SCI_MARKERGET, 5), 1 << 2);
    Send(Sci::SCI_MARKERDELETE, 5, 2);

    m_ctrl.AddBookmark(3);
    m_ctrl.AddBookmark(7);
    Send(Sci::SCI_GOTOLINE, 2); // on the first bookmark: it is skipped
    m_ctrl.GotoNextBookmark();
    EXPECT_EQ(m_ctrl.GetCaretLine(), 7);
    m_ctrl.GotoNextBookmark(); // none after: stays
    EXPECT_EQ(m_ctrl.GetCaretLine(), 7);
    m_ctrl.GotoPrevBookmark();
    EXPECT_EQ(m_ctrl.GetCaretLine(), 3);
    m_ctrl.GotoPrevBookmark(); // none before: stays
    EXPECT_EQ(m_ctrl.GetCaretLine(), 3);
    Send(Sci::SCI_GOTOLINE, 0);
    m_ctrl.GotoPrevBookmark();
    EXPECT_EQ(m_ctrl.GetCaretLine(), 1);
    Send(Sci::SCI_GOTOLINE, 9);
    m_ctrl.GotoPrevBookmark();
    EXPECT_EQ(m_ctrl.GetCaretLine(), 7);

    Send(Sci::SCI_MARKERADD, 1, 5);
    Send(Sci::SCI_MARKERADD, 8, 1);
    m_ctrl.DeleteAllBookmarks();
    for (long line = 0; line < 10; ++line)
        EXPECT_EQ(Send(Sci::SCI_MARKERGET, line), 0) << line;
}

TEST_F(CDisplayFixture, FontNameIsKeptAndMissingFacesResolveToKorean)
{
    m_ctrl.SetFontName(QStringLiteral("굴림체"));
    char face[64] = {};
    m_ctrl.SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(Sci::STYLE_DEFAULT),
                         static_cast<void*>(face));
    // The style keeps the name that was asked for even where the system draws another face in its
    // place; what is drawn is asked from QFontInfo below.
    EXPECT_STREQ(face, "굴림체");
    // GTEST_SKIP leaves the test here, so the font-size check at its end runs just where a Korean
    // face is installed.
    if (QFontDatabase::families(QFontDatabase::Korean).isEmpty())
        GTEST_SKIP() << "no Korean face installed";
    const QString drawn = QFontInfo(QFont(QStringLiteral("굴림체"))).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(drawn).contains(QFontDatabase::Korean)) << drawn.toStdString();

    const long margin = Send(Sci::SCI_GETMARGINWIDTHN, 0);
    m_ctrl.SetFontSize(20);
    EXPECT_EQ(Send(Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT), 20);
    EXPECT_GT(Send(Sci::SCI_GETMARGINWIDTHN, 0), margin); // the numbers grew with the font
}

TEST_F(CDisplayFixture, TheUserCannotChangeTheTextButTheProgramCan)
{
    // Typed, pasted, cut or deleted, by keys or by the component's own
    // commands: the text stays what the file said.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    struct SEdit {
        const char* pszName;
        std::function<void(CLogEditCtrl&)> fnEdit;
    };
    const SEdit edits[] = {
        {"typing", [](CLogEditCtrl& ctrl) { QTest::keyClicks(&ctrl, QStringLiteral("abc ")); }},
        {"Korean input",
         [](CLogEditCtrl& ctrl) {
             // An input method first shows the unfinished syllable as preedit text and then sends
             // the finished one as a commit; neither may end up in the text.
             QInputMethodEvent compose(QStringLiteral("ㅎ"), {});
             QCoreApplication::sendEvent(&ctrl, &compose);
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("한"));
             QCoreApplication::sendEvent(&ctrl, &commit);
         }},
        {"Enter and Tab",
         [](CLogEditCtrl& ctrl) {
             QTest::keyClick(&ctrl, Qt::Key_Return);
             QTest::keyClick(&ctrl, Qt::Key_Tab);
         }},
        {"Backspace and Delete",
         [](CLogEditCtrl& ctrl) {
             QTest::keyClick(&ctrl, Qt::Key_Backspace);
             QTest::keyClick(&ctrl, Qt::Key_Delete);
         }},
        {"Ctrl+V, Shift+Insert",
         [](CLogEditCtrl& ctrl) {
             QTest::keyClick(&ctrl, Qt::Key_V, Qt::ControlModifier);
             QTest::keyClick(&ctrl, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"Ctrl+X, Shift+Delete",
         [](CLogEditCtrl& ctrl) {
             QTest::keyClick(&ctrl, Qt::Key_X, Qt::ControlModifier);
             QTest::keyClick(&ctrl, Qt::Key_Delete, Qt::ShiftModifier);
         }},
        {"component commands",
         [](CLogEditCtrl& ctrl) {
             // These messages skip the key handling, so they show that the component itself
             // refuses the edit and not just the keys.
             ctrl.SendScintilla(Sci::SCI_REPLACESEL, static_cast<uintptr_t>(0), "!");
             ctrl.SendScintilla(Sci::SCI_PASTE);
             ctrl.SendScintilla(Sci::SCI_CUT);
             ctrl.SendScintilla(Sci::SCI_CLEAR);
             ctrl.SendScintilla(Sci::SCI_UNDO);
         }},
    };
    const std::string text = "첫 줄\n둘째 줄\n";
    for (const SEdit& edit : edits) {
        m_ctrl.SetText(text.c_str());
        // The positions are the start, byte 4 before 줄, and the end at 19. At each one the edit
        // runs with an empty selection and then with bytes 0 to 4 selected, as cutting and
        // deleting act differently in the two cases.
        for (const long at : {0l, 4l, static_cast<long>(text.size())}) {
            m_ctrl.SetSelectionRange(at, at);
            edit.fnEdit(m_ctrl);
            m_ctrl.SetSelectionRange(0, 4);
            edit.fnEdit(m_ctrl);
        }
        EXPECT_EQ(Text(), text) << edit.pszName;
    }
    // Still the text put there at the start: the refused cuts did not copy their selection either.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("pasted"));

    // Copying works; what the program shows still changes, and nothing of
    // it is kept for undoing.
    m_ctrl.SetSelectionRange(0, 3);
    Send(Sci::SCI_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("첫"));
    m_ctrl.AppendText("셋째\n");
    EXPECT_EQ(Text(), text + "셋째\n");
    // The next append takes the text from 26 to 37 bytes, over the bound of 20. The 7-byte line 셋째
    // goes as well, though with the new 11-byte line it would make 18, so a trim may cut below the
    // bound.
    m_ctrl.SetTextBound(20);
    m_ctrl.AppendText("넷째 줄\n");
    EXPECT_EQ(Text(), "넷째 줄\n"); // the oldest lines dropped
    m_ctrl.ClearAll();
    EXPECT_EQ(Text(), "");
    m_ctrl.SetText("log\n");
    EXPECT_EQ(Text(), "log\n");
    // Scintilla refuses a program's edits too while it is read-only, so the control has to lift
    // the state for its own changes; here it must be back on.
    EXPECT_NE(Send(Sci::SCI_GETREADONLY), 0);
    EXPECT_EQ(Send(Sci::SCI_GETUNDOCOLLECTION), 0);
    EXPECT_EQ(Send(Sci::SCI_CANUNDO), 0);
}

TEST_F(CDisplayFixture, TheLineNumberMarginFitsTheLargestNumberInTheCurrentFont)
{
    // Wide enough for the largest line number as the margin draws it; and
    // no wider than a few digits more than that needs.
    struct SCase {
        int nLines;
        int nPoints;
    };
    // The order matters: 2000 lines go from 14 points to 9 and a million lines are followed by 3,
    // so the margin must shrink as well as grow. 99999 and 100000 sit on both sides of a change in
    // digit count.
    const SCase cases[] = {{2000, 14},   {2000, 9},    {99999, 9}, {100000, 9},
                           {150000, 20}, {1000000, 9}, {3, 9}};
    for (const SCase& c : cases) {
        std::string text;
        text.reserve(static_cast<std::size_t>(c.nLines) * 2);
        // One line break fewer than nLines, since the text after the last break counts as a line:
        // 3 lines are "x\nx\n".
        for (int i = 1; i < c.nLines; ++i)
            text += "x\n";
        m_ctrl.SetFontSize(c.nPoints);
        m_ctrl.SetText(text.c_str());
        ASSERT_EQ(Send(Sci::SCI_GETLINECOUNT), c.nLines);
        const std::string largest = std::to_string(c.nLines);
        const long need = m_ctrl.SendScintilla(
            Sci::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), largest.c_str());
        const long digit =
            m_ctrl.SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), "0");
        const long width = Send(Sci::SCI_GETMARGINWIDTHN, 0);
        EXPECT_GE(width, need + 4) << c.nLines << " lines at " << c.nPoints << " points";
        // Three spare digits are allowed because the margin has room for four digits at least:
        // with 3 lines the number needs one.
        EXPECT_LE(width, need + 4 + digit * 3 + 8) << c.nLines << " lines at " << c.nPoints << " points";
    }
    // Grown as lines come. Cleared, the display goes on from the line after
    // the last (the next line is 120,001), so it stays wide; a new text
    // from the start is narrow again.
    m_ctrl.SetFontSize(9);
    m_ctrl.SetText("");
    const long narrow = Send(Sci::SCI_GETMARGINWIDTHN, 0);
    std::string many;
    for (int i = 0; i < 120000; ++i)
        many += "y\n";
    m_ctrl.AppendText(many.c_str());
    const long wide = Send(Sci::SCI_GETMARGINWIDTHN, 0);
    EXPECT_GT(wide, narrow);
    m_ctrl.ClearAll();
    EXPECT_EQ(Send(Sci::SCI_GETMARGINWIDTHN, 0), wide);
    m_ctrl.SetText("");
    EXPECT_EQ(Send(Sci::SCI_GETMARGINWIDTHN, 0), narrow);
}

TEST_F(CDisplayFixture, ExposesNameTextAndSelectionToAssistiveTechnology)
{
    m_ctrl.SetText("접속 오류");
    // Bytes 7 to 13 are 오류: 접속 takes six and the space one. The accessible interface counts
    // characters, so the test compares the selected text and not the numbers.
    m_ctrl.SetSelectionRange(7, 13);
    // Painting lets go of an interface nobody listens to; asking again must
    // give a working one.
    m_parent.show();
    m_ctrl.repaint();
    QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(&m_ctrl);
    ASSERT_NE(pAcc, nullptr);
    EXPECT_EQ(pAcc->text(QAccessible::Name), QStringLiteral("로그 표시"));
    QAccessibleTextInterface* pText = pAcc->textInterface();
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->text(0, pText->characterCount()), QStringLiteral("접속 오류"));
    ASSERT_EQ(pText->selectionCount(), 1);
    int start = -1;
    int end = -1;
    pText->selection(0, &start, &end);
    EXPECT_EQ(pText->text(start, end), QStringLiteral("오류"));
}

// The component's text notices are what it turns into insertion and removal
// events for assistive technology. The display spares the component those
// notices (and their cost) while nobody listens; once a screen reader starts,
// even after the display exists, every append and removal is reported again.
// The colours, which need no notice, come either way.
TEST_F(CDisplayFixture, TextNoticesFollowWhetherAssistiveTechnologyListens)
{
    std::vector<std::pair<int, std::string>> heard;
    QObject::connect(
        &m_ctrl, &Sci::SCN_MODIFIED, &m_ctrl,
        [&heard](int, int nType, const char* pszText, int nLength, int, int, int, int, int, int) {
            // SCN_MODIFIED also reports other changes, such as styling; masking keeps the two
            // kinds the test is about.
            const int text = nType & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT);
            if (text != 0)
                heard.emplace_back(text, pszText != nullptr
                                             ? std::string(pszText, static_cast<std::size_t>(nLength))
                                             : std::to_string(nLength));
        });
    m_ctrl.SetHighlightWords("오류");
    m_ctrl.AppendText("조용한 줄\n");
    QAccessible::setActive(true);
    m_ctrl.AppendText("접속 오류\n");
    m_ctrl.ClearAll();
    QAccessible::setActive(false);
    m_ctrl.AppendText("unheard\n");

    // Text appended before and after the listening spell must be missing. The removal comes
    // without a text pointer, so its length is recorded instead: two lines of 14 bytes give "28".
    const std::vector<std::pair<int, std::string>> expected = {
        {Sci::SC_MOD_INSERTTEXT, "접속 오류\n"},
        {Sci::SC_MOD_DELETETEXT, std::to_string(std::string("조용한 줄\n접속 오류\n").size())},
    };
    EXPECT_EQ(heard, expected);

    // Listening is off again by now. Painting is forced with grab before each style is read, and
    // the highlighted word must have its colour in set and in appended text.
    m_ctrl.SetText("접속 오류\n");
    m_parent.show();
    (void)m_ctrl.viewport()->grab();
    EXPECT_EQ(StyleAt(static_cast<long>(Text().find("오류"))), CLogLexer::kFilter);
    m_ctrl.AppendText("오류");
    (void)m_ctrl.viewport()->grab();
    EXPECT_EQ(StyleAt(static_cast<long>(Text().rfind("오류"))), CLogLexer::kFilter);
}

} // namespace
