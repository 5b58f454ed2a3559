#include "display/CKeywordRunFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr unsigned char kIdent = 11;
constexpr unsigned char kInactive = 0x40;

// Styles as the lexer leaves them: one letter per byte class of the text.
struct SStyled {
    std::string text;
    std::vector<unsigned char> styles;
    void Add(const std::string& part, unsigned char style)
    {
        text += part;
        styles.insert(styles.end(), part.size(), style);
    }
};

TEST(CKeywordRunFinder, KeepsOnlyWordsTheLexerCannotMatch)
{
    CKeywordRunFinder finder;
    finder.SetWords("error x");
    EXPECT_TRUE(finder.IsEmpty());
    finder.SetWords("  error\t오류  ");
    EXPECT_FALSE(finder.IsEmpty());
    finder.SetWords("");
    EXPECT_TRUE(finder.IsEmpty());
}

TEST(CKeywordRunFinder, FindsWholeIdentifiersOnly)
{
    CKeywordRunFinder finder;
    finder.SetWords("오류 경고");
    SStyled s;
    s.Add("오류", kIdent); // whole identifier: found
    s.Add(" ", 0);
    s.Add("오류났다", kIdent); // longer word: not found
    s.Add(" ", 0);
    s.Add("\"오류\"", 6); // inside a string: not an identifier
    s.Add("(", 10);
    s.Add("경고", kIdent | kInactive); // in a disabled block: found, flag kept
    s.Add(")", 10);
    s.Add("오류", kIdent); // runs to the end of the text
    const auto runs = finder.Find(s.text, s.styles.data(), kIdent, kInactive);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].nStart, 0u);
    EXPECT_EQ(runs[0].nLength, 6u);
    EXPECT_EQ(runs[1].nStart, s.text.find("경고"));
    EXPECT_EQ(runs[1].nStyle, kIdent | kInactive);
    EXPECT_EQ(runs[2].nStart, s.text.size() - 6);
}

TEST(CKeywordRunFinder, ComparesWithCase)
{
    CKeywordRunFinder finder;
    finder.SetWords("Éclair");
    SStyled s;
    s.Add("éclair", kIdent);
    s.Add(" ", 0);
    s.Add("Éclair", kIdent);
    const auto runs = finder.Find(s.text, s.styles.data(), kIdent, kInactive);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].nStart, s.text.find("Éclair"));
}

} // namespace
