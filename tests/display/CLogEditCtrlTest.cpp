#include "DisplayTestSupport.h"

#include "display/CLogLexer.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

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
    // The margin is sized in the component's initial font, before any style.
    CLogEditCtrl fresh;
    const long digit =
        fresh.SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), "9");
    const SExpect expects[] = {
        {"lexer: the display's own", Sci::SCI_GETLEXER, 0, Sci::SCLEX_CONTAINER},
        {"code page", Sci::SCI_GETCODEPAGE, 0, Sci::SC_CP_UTF8},
        {"tab width", Sci::SCI_GETTABWIDTH, 0, 4},
        {"wrap", Sci::SCI_GETWRAPMODE, 0, Sci::SC_WRAP_WORD},
        {"line-number margin", Sci::SCI_GETMARGINWIDTHN, 0, digit * 4 + 4},
        {"symbol margin", Sci::SCI_GETMARGINWIDTHN, 1, 16},
        {"margin left", Sci::SCI_GETMARGINLEFT, 0, 4},
        {"caret line", Sci::SCI_GETCARETLINEVISIBLE, 0, 1},
        {"caret line colour", Sci::SCI_GETCARETLINEBACK, 0, 0xFFEEE0},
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
    Send(Sci::SCI_GOTOPOS, 1);
    m_ctrl.SetText(nullptr);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Caret(), 1);
    // A null append inserts nothing but still goes to the end line.
    m_ctrl.SetText("one\ntwo");
    Send(Sci::SCI_GOTOPOS, 0);
    m_ctrl.AppendText(nullptr);
    EXPECT_EQ(Text(), "one\ntwo");
    EXPECT_EQ(Caret(), LineStart(1));
}

TEST_F(CDisplayFixture, CaretGoesToLastLineBelow100000Lines)
{
    EXPECT_EQ(m_ctrl.GetCaretLine(), 1); // empty
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += "line " + std::to_string(i) + (i < 10 ? "\n" : "");
    m_ctrl.SetText(text.c_str());
    EXPECT_EQ(Caret(), LineStart(9));
    EXPECT_EQ(m_ctrl.GetCaretLine(), 10);
    m_ctrl.AppendText("\nline 11\nline 12");
    EXPECT_EQ(m_ctrl.GetCaretLine(), 12);
    EXPECT_EQ(Caret(), LineStart(11));
}

TEST_F(CDisplayFixture, CaretStopsAtLine100000)
{
    std::string text;
    text.reserve(100010 * 3);
    for (int i = 0; i < 100010; ++i)
        text += "x\n";
    m_ctrl.SetText(text.c_str());
    EXPECT_EQ(m_ctrl.GetCaretLine(), 100000);
    EXPECT_EQ(Caret(), LineStart(99999));
    m_ctrl.AppendText("more\n");
    EXPECT_EQ(m_ctrl.GetCaretLine(), 100000);
}

TEST_F(CDisplayFixture, SelectionIsReadAndRestoredAroundAnAppend)
{
    m_ctrl.SetText("첫 줄\n둘째 줄\n");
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
    EXPECT_STREQ(face, "굴림체");
    if (QFontDatabase::families(QFontDatabase::Korean).isEmpty())
        GTEST_SKIP() << "no Korean face installed";
    const QString drawn = QFontInfo(QFont(QStringLiteral("굴림체"))).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(drawn).contains(QFontDatabase::Korean)) << drawn.toStdString();

    const long margin = Send(Sci::SCI_GETMARGINWIDTHN, 0);
    m_ctrl.SetFontSize(20);
    EXPECT_EQ(Send(Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT), 20);
    EXPECT_EQ(Send(Sci::SCI_GETMARGINWIDTHN, 0), margin); // sized once, at creation
}

TEST_F(CDisplayFixture, ClearAllEmptiesAndTypedTextIsKeptBeforeAppends)
{
    m_ctrl.SetText("abc\n");
    m_ctrl.ClearAll();
    EXPECT_EQ(Text(), "");
    m_ctrl.SetText("log\n");
    Send(Sci::SCI_GOTOPOS, 3);
    m_ctrl.SendScintilla(Sci::SCI_REPLACESEL, static_cast<uintptr_t>(0), "!");
    m_ctrl.AppendText("next");
    EXPECT_EQ(Text(), "log!\nnext");
}

TEST_F(CDisplayFixture, ExposesNameTextAndSelectionToAssistiveTechnology)
{
    m_ctrl.SetText("접속 오류");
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

    const std::vector<std::pair<int, std::string>> expected = {
        {Sci::SC_MOD_INSERTTEXT, "접속 오류\n"},
        {Sci::SC_MOD_DELETETEXT, std::to_string(std::string("조용한 줄\n접속 오류\n").size())},
    };
    EXPECT_EQ(heard, expected);

    m_ctrl.SetText("접속 오류\n");
    m_parent.show();
    (void)m_ctrl.viewport()->grab();
    EXPECT_EQ(StyleAt(static_cast<long>(Text().find("오류"))), CLogLexer::kFilter);
    m_ctrl.AppendText("오류");
    (void)m_ctrl.viewport()->grab();
    EXPECT_EQ(StyleAt(static_cast<long>(Text().rfind("오류"))), CLogLexer::kFilter);
}

} // namespace
