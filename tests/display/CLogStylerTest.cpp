#include "DisplayTestSupport.h"

#include "display/CDisplayPalette.h"
#include "display/CLogLexer.h"
#include "display/CRegexMatcher.h"

#include <QImage>
#include <QTest>

#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

const char* const kSevenLines[] = {
    "2026-12-17 10:00:01 INFO GET http://example.com/api ERROR after url",
    "2026-12-17 10:00:02 WARN can't connect to db ERROR after apostrophe",
    "2026-12-17 10:00:03 INFO path /var/log/*.gz rotated ERROR here",
    "2026-12-17 10:00:04 INFO next line should be plain ERROR",
    "2026-12-17 10:00:05 INFO \"quoted ERROR\" and ERROR outside",
    "2026-12-17 10:00:06 INFO #include-like line ERROR",
    "2026-12-17 10:00:07 INFO done */ ERROR end",
};

class CStylerFixture : public CDisplayFixture {
  protected:
    void SetUp() override
    {
        CDisplayFixture::SetUp();
        m_parent.resize(640, 400);
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }
    // What the user sees: the display painted.
    void Paint() { (void)m_ctrl.viewport()->grab(); }
    std::vector<unsigned char> LineStyles(long nLine)
    {
        const long from = LineStart(nLine);
        const long to = Send(Sci::SCI_GETLINEENDPOSITION, nLine);
        std::vector<unsigned char> styles;
        for (long pos = from; pos < to; ++pos)
            styles.push_back(static_cast<unsigned char>(StyleAt(pos)));
        return styles;
    }
    long Colour(int nMessage, int nStyle) { return Send(static_cast<unsigned int>(nMessage), nStyle); }
};

long Bgr(unsigned int nRgb)
{
    return static_cast<long>(((nRgb & 0xFF) << 16) | (nRgb & 0xFF00) | ((nRgb >> 16) & 0xFF));
}

TEST_F(CStylerFixture, PaintedLinesCarryTheLexersStyles)
{
    m_ctrl.SetHighlightRules({});
    m_ctrl.SetHighlightWords("ERROR");
    std::string text;
    for (const char* line : kSevenLines)
        text += std::string(line) + "\n";
    m_ctrl.SetText(text.c_str());
    Paint();
    for (long i = 0; i < 7; ++i) {
        SCOPED_TRACE(kSevenLines[i]);
        EXPECT_EQ(LineStyles(i), CLogLexer::StyleLine(kSevenLines[i], "ERROR", {}));
        // Every match red, whatever surrounds it.
        const std::string line = kSevenLines[i];
        for (std::size_t at = line.find("ERROR"); at != std::string::npos; at = line.find("ERROR", at + 1))
            EXPECT_EQ(StyleAt(LineStart(i) + static_cast<long>(at)), CLogLexer::kFilter);
    }
    // The filter's red is the palette's, on the display's own background.
    const SDisplayPalette& light = CDisplayPalette::Get(false);
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETFORE, CLogLexer::kFilter), Bgr(light.nFilter));
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETBACK, CLogLexer::kFilter), Bgr(light.nBack));

    // A new filter text recolours what is on screen at the next paint.
    m_ctrl.SetHighlightWords("INFO GET");
    Paint();
    EXPECT_EQ(LineStyles(0), CLogLexer::StyleLine(kSevenLines[0], "INFO GET", {}));
    EXPECT_EQ(StyleAt(LineStart(0) + 53), CLogLexer::kPlain); // the old filter's ERROR
}

TEST_F(CStylerFixture, ALineScrolledByUnseenStaysUnstyledUntilPainted)
{
    m_ctrl.SetHighlightWords("ERROR");
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + " ERROR\n";
    m_ctrl.SetText(text.c_str());
    m_ctrl.AppendText("last ERROR\n");
    Paint();
    const long lines = Send(Sci::SCI_GETLINECOUNT);
    const long last = lines - 2;
    EXPECT_EQ(StyleAt(LineStart(last) + 5), CLogLexer::kFilter); // on screen
    // Far above the screen: never painted, never styled.
    for (long line : {0l, 10l, 1500l}) {
        const std::vector<unsigned char> styles = LineStyles(line);
        EXPECT_EQ(styles, std::vector<unsigned char>(styles.size(), CLogLexer::kPlain)) << line;
    }

    Send(Sci::SCI_SETFIRSTVISIBLELINE, 1495);
    Paint();
    const std::string line1500 = "line 1500 ERROR";
    EXPECT_EQ(LineStyles(1500), CLogLexer::StyleLine(line1500, "ERROR", {}));
    // Still untouched: what the user has not scrolled to.
    EXPECT_EQ(StyleAt(LineStart(10) + 8), CLogLexer::kPlain);
}

TEST_F(CStylerFixture, RulesAndTheDarkPaletteApplyToEveryStyle)
{
    SHighlightRule line;
    line.strPattern = "E[R]+OR";
    line.bRegex = true;
    line.bMatchCase = true;
    line.nText = 0xA00000;
    line.nBack = 0xFFE4E4;
    SHighlightRule broken = line;
    broken.strPattern = "(unclosed";
    SHighlightRule off = line;
    off.strPattern = "INFO";
    off.bRegex = false;
    off.bEnabled = false;
    SHighlightRule word;
    word.strPattern = "warn";
    word.bWholeLine = false;
    word.nText = 0x7A4A00;
    word.nBack = 0xFFF3C4;
    // The broken and the switched-off rule are left out: the word rule is
    // the second one the display has.
    m_ctrl.SetHighlightRules({line, broken, off, word});
    m_ctrl.SetHighlightWords("");
    m_ctrl.SetText("INFO a\nWARN b\n9 ERROR 9\n");
    Paint();
    EXPECT_EQ(LineStyles(0), (std::vector<unsigned char>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(LineStyles(1), (std::vector<unsigned char>{41 + 2, 43, 43, 43, 0, 0}));
    EXPECT_EQ(LineStyles(2), std::vector<unsigned char>(9, CLogLexer::LineStyle(0)));
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETBACK, CLogLexer::LineStyle(0)), Bgr(0xFFE4E4));
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETEOLFILLED, CLogLexer::LineStyle(0)), 1);
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETFORE, CLogLexer::MatchStyle(1)), Bgr(0x7A4A00));

    m_ctrl.SetDark(true);
    EXPECT_TRUE(m_ctrl.IsDark());
    const SDisplayPalette& dark = CDisplayPalette::Get(true);
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT), Bgr(dark.nBack));
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETFORE, CLogLexer::kPlain), Bgr(dark.nText));
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETFORE, CLogLexer::kNumber), Bgr(dark.nNumber));
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER), Bgr(dark.nMarginBack));
    EXPECT_EQ(Send(Sci::SCI_GETCARETLINEBACK), Bgr(dark.nCaretLineBack));
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETBACK, CLogLexer::LineStyle(0)),
              Bgr(CDisplayPalette::ForDark(0xFFE4E4)));
    EXPECT_EQ(Colour(Sci::SCI_STYLEGETFORE, CLogLexer::MatchStyle(1)),
              Bgr(CDisplayPalette::ForDark(0x7A4A00)));
    // The screen is dark: a corner of the text area has the dark background.
    const QImage screen = m_ctrl.viewport()->grab().toImage();
    EXPECT_EQ(screen.pixel(screen.width() - 2, screen.height() - 2) & 0xFFFFFF, dark.nBack);

    // No rules: the lines read as plain text again.
    m_ctrl.SetHighlightRules({});
    Paint();
    EXPECT_EQ(LineStyles(2), (std::vector<unsigned char>{1, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(CStylerFixture, EveryFontSizeLeavesRoomBetweenLines)
{
    // Hangul fills its cell: the room between two lines is what is added
    // above and below, at least a sixth of the size in points.
    for (int size : {1, 6, 9, 12, 20, 48, 500}) {
        m_ctrl.SetFontSize(size);
        const long above = Send(Sci::SCI_GETEXTRAASCENT);
        const long below = Send(Sci::SCI_GETEXTRADESCENT);
        EXPECT_GE(above, 1) << size;
        EXPECT_GE(below, 1) << size;
        EXPECT_GE(above + below, size / 6) << size;
    }
    // Every style the lexer writes is drawn at the size, a rule's too.
    SHighlightRule rule;
    rule.strPattern = "x";
    m_ctrl.SetHighlightRules({rule});
    m_ctrl.SetFontSize(17);
    for (int style : {int(CLogLexer::kPlain), int(CLogLexer::kNumber), int(CLogLexer::kFilter),
                      int(CLogLexer::LineStyle(0)), int(CLogLexer::MatchStyle(0))})
        EXPECT_EQ(Send(Sci::SCI_STYLEGETSIZE, style), 17) << style;
    // And the line is that much taller than without it.
    m_ctrl.SetText("한글 줄\n한글 줄\n");
    m_ctrl.SetFontSize(12);
    const long spaced = Send(Sci::SCI_TEXTHEIGHT, 0);
    Send(Sci::SCI_SETEXTRAASCENT, 0);
    Send(Sci::SCI_SETEXTRADESCENT, 0);
    EXPECT_EQ(Send(Sci::SCI_TEXTHEIGHT, 0), spaced - 2);
}

TEST(CRegexMatcher, BrokenExpressionsSayWhatAndWhere)
{
    struct Case {
        const char* pattern;
        int offset;
    };
    const Case cases[] = {{"(unclosed", 9}, {"a[", 2}, {"ok|*", 3}, {"오류(", 3}};
    for (const Case& c : cases) {
        const CRegexMatcher matcher(c.pattern, true);
        EXPECT_FALSE(matcher.IsValid()) << c.pattern;
        EXPECT_FALSE(matcher.ErrorText().isEmpty()) << c.pattern;
        EXPECT_EQ(matcher.ErrorOffset(), c.offset) << c.pattern;
        std::vector<SMatchSpan> spans{{0, 1}};
        matcher.FindAll("(unclosed a[", spans);
        EXPECT_TRUE(spans.empty());
    }
}

TEST(CRegexMatcher, MatchesAreByteRangesOfTheUtf8Line)
{
    const CRegexMatcher matcher("오류|err\\w*", false);
    ASSERT_TRUE(matcher.IsValid());
    std::vector<SMatchSpan> spans;
    const std::string line = "접속 오류 ERRORS 😀 errno";
    matcher.FindAll(line, spans);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(line.substr(spans[0].nStart, spans[0].nEnd - spans[0].nStart), "오류");
    EXPECT_EQ(line.substr(spans[1].nStart, spans[1].nEnd - spans[1].nStart), "ERRORS");
    EXPECT_EQ(line.substr(spans[2].nStart, spans[2].nEnd - spans[2].nStart), "errno");
    // An expression that matches the empty text colours nothing and ends.
    const CRegexMatcher empty("x*", true);
    empty.FindAll("abc", spans);
    EXPECT_TRUE(spans.empty());
}

TEST(CRegexMatcher, APathologicalExpressionGivesUpOnALine)
{
    // Unbounded, this backtracks 2^5000 ways before it fails.
    const CRegexMatcher matcher("^(a|aa)+$", true);
    ASSERT_TRUE(matcher.IsValid());
    std::vector<SMatchSpan> spans;
    matcher.FindAll(std::string(5000, 'a') + "b", spans);
    EXPECT_TRUE(spans.empty());
    // The same expression still matches where it can.
    matcher.FindAll("aaaa", spans);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].nEnd, 4u);
}

} // namespace
