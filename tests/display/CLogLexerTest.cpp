/*
 * Checks which style each byte of a log line gets from numbers, rules and the filter text, and
 * which byte ranges a plain text matcher reports. The colouring tests go mostly through Lex, which
 * styles a single line and passes the bytes to Render, so an expected result is a string with one
 * letter a character. The layers they pin down are, from bottom to top: numbers, a whole-line
 * rule, match rules, the filter. Two tests skip the letters: one reads the value StyleLine returns
 * for the line end, the other calls FindAll directly. No test needs a display or another test to
 * have run first.
 */
#include "display/CLogLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lexer = CLogLexer;

// One letter a character: '.' plain, 'n' number, 'F' the filter, 'a', 'b'...
// a rule's whole-line colour, 'A', 'B'... a rule's match colour. Every byte
// of a character must carry the style of its first byte.
std::string Render(const std::string& line, const std::vector<unsigned char>& styles)
{
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        // The first byte of a UTF-8 character tells its length: a Hangul syllable starts at 0xEA
        // to 0xED, so it takes three bytes and gives one letter.
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The second bound keeps a character cut off at the end of the line from reading past the
        // styles, which must hold at least one entry for each byte of the line.
        for (std::size_t k = 1; k < len && i + k < line.size(); ++k) {
            // The message comes back in place of the letters, so the caller's comparison fails and
            // prints the byte where the character starts.
            if (styles[i + k] != styles[i])
                return "split character at byte " + std::to_string(i);
        }
        // Rule styles come in pairs from kFirstRuleStyle on, even offsets for the whole line and
        // odd ones for a match. Offset 3 is odd and 3 / 2 is 1, so it prints 'B', the match colour
        // of the second rule.
        const unsigned char s = styles[i];
        if (s == Lexer::kPlain)
            out += '.';
        else if (s == Lexer::kNumber)
            out += 'n';
        else if (s == Lexer::kFilter)
            out += 'F';
        else if ((s - Lexer::kFirstRuleStyle) % 2 == 0)
            out += static_cast<char>('a' + (s - Lexer::kFirstRuleStyle) / 2);
        else
            out += static_cast<char>('A' + (s - Lexer::kFirstRuleStyle) / 2);
        i += len;
    }
    return out;
}

// Leaving out the rules tests numbers and the filter alone.
std::string Lex(const std::string& line, const std::string& filter,
                const std::vector<Lexer::SRule>& rules = {})
{
    return Render(line, Lexer::StyleLine(line, filter, rules));
}

TEST(CLogLexer, SevenLinesOfALogShowEveryFilterMatchAndNoCarriedState)
{
    struct Case {
        const char* line;
        const char* expected;
    };
    // Slashes, globs, apostrophes, quotes and a hash are plain text: nothing
    // starts a comment, a string or a directive, and nothing runs on into
    // the next line. Read in any order, each line gives the same styles.
    const Case cases[] = {
        {"2026-12-17 10:00:01 INFO GET http://example.com/api ERROR after url",
         "nnnn.nn.nn.nn.nn.nn.................................FFFFF.........."},
        {"2026-12-17 10:00:02 WARN can't connect to db ERROR after apostrophe",
         "nnnn.nn.nn.nn.nn.nn..........................FFFFF................."},
        {"2026-12-17 10:00:03 INFO path /var/log/*.gz rotated ERROR here",
         "nnnn.nn.nn.nn.nn.nn.................................FFFFF....."},
        {"2026-12-17 10:00:04 INFO next line should be plain ERROR",
         "nnnn.nn.nn.nn.nn.nn................................FFFFF"},
        {"2026-12-17 10:00:05 INFO \"quoted ERROR\" and ERROR outside",
         "nnnn.nn.nn.nn.nn.nn..............FFFFF......FFFFF........"},
        {"2026-12-17 10:00:06 INFO #include-like line ERROR",
         "nnnn.nn.nn.nn.nn.nn.........................FFFFF"},
        {"2026-12-17 10:00:07 INFO done */ ERROR end", "nnnn.nn.nn.nn.nn.nn..............FFFFF...."},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 7; ++i) {
            // The second pass runs from the last line to the first, so a state kept between calls
            // would change a result in one of the two orders.
            const Case& c = cases[pass == 0 ? i : 6 - i];
            SCOPED_TRACE(c.line);
            EXPECT_EQ(Lex(c.line, "ERROR"), c.expected);
        }
    }
}

TEST(CLogLexer, TheFilterIsMatchedByteForByteWithCase)
{
    struct Case {
        const char* name;
        std::string line;
        std::string filter;
        std::string expected;
    };
    // Occurrences may overlap here: "aaa" is found in "aaaa" at 0 and at 1, which together colour
    // all four bytes, while the "aa" at the end is too short. In "404" the filter "40" takes two
    // digits and the last one keeps its number style.
    const Case cases[] = {
        {"start and end of the line", "ERROR x ERROR", "ERROR", "FFFFF...FFFFF"},
        {"inside a word", "xERRORy ERRORS", "ERROR", ".FFFFF..FFFFF."},
        {"other case is not the filter", "error Error ERROR", "ERROR", "............FFFFF"},
        {"a text with spaces", "disk full: no space left", "no space", "...........FFFFFFFF....."},
        {"spaces must match exactly", "no  space no space", "no space", "..........FFFFFFFF"},
        {"overlapping occurrences cover every byte", "aaaa b aa", "aaa", "FFFF....."},
        {"an empty filter colours nothing", "ERROR 12", "", "......nn"},
        {"Korean, a word inside a word", "접속 오류났다 (오류) 오류", "오류", "...FF....FF..FF"},
        {"Korean with a space", "디스크 오류 발생 오류발생", "오류 발생", "....FFFFF....."},
        {"a digit in the filter wins over the number", "code 404 found", "40", ".....FFn......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lex(c.line, c.filter), c.expected);
    }
}

TEST(CLogLexer, NumbersAreDigitsThatDoNotContinueAWord)
{
    // A number runs on through letters and through a dot between digits, so "12ms", "3.14" and
    // "0x1F" are coloured whole, but the dot that ends "3.14." is not. A digit after a letter,
    // Hangul included, is part of a word: "v2", "x86" and "값3" stay plain. The comma splits "42,7"
    // in two.
    EXPECT_EQ(Lex("v2 x86 12ms 3.14. 0x1F 값3 id=42,7", ""), ".......nnnn.nnnn..nnnn.......nn.n");
    EXPECT_EQ(Lex("1", ""), "n");
    EXPECT_EQ(Lex("", ""), "");
}

TEST(CLogLexer, RulesColourLinesAndMatchesBeneathTheFilter)
{
    // The rules hold the addresses of these matchers, so they must outlive every case below.
    const CTextMatcher error("ERROR", true);
    const CTextMatcher warn("warn", false); // any case
    const CTextMatcher user("user42", true);
    const CTextMatcher id("42", true);
    struct Case {
        const char* name;
        std::string line;
        std::vector<Lexer::SRule> rules;
        std::string filter;
        std::string expected;
    };
    // A rule's letter is its place in the list, counted over both kinds together: after a
    // whole-line rule 'a', the match rule behind it is 'B'. In "user42" with the rule for "42"
    // first, the longer match shows only where the first leaves room, giving "BBBBAA".
    const Case cases[] = {
        {"no rules: numbers and the filter", "ERROR 7 user42", {}, "", "......n......."},
        {"a whole-line rule colours every byte, numbers too", "ERROR 7 x", {{&error, true}}, "", "aaaaaaaaa"},
        {"the first whole-line rule that matches decides",
         "WARN then ERROR",
         {{&error, true}, {&warn, true}},
         "",
         "aaaaaaaaaaaaaaa"},
        {"a later rule decides when the first does not match",
         "a Warning 1",
         {{&error, true}, {&warn, true}},
         "",
         "bbbbbbbbbbb"},
        {"a match rule over a line rule",
         "ERROR by user42 now",
         {{&error, true}, {&user, false}},
         "",
         "aaaaaaaaaBBBBBBaaaa"},
        {"overlapping match rules: the earlier on top",
         "user42",
         {{&id, false}, {&user, false}},
         "",
         "BBBBAA"},
        {"overlapping match rules the other way", "user42", {{&user, false}, {&id, false}}, "", "AAAAAA"},
        {"the filter on top of everything",
         "ERROR by user42",
         {{&error, true}, {&user, false}},
         "r4",
         "aaaaaaaaaBBBFFB"},
        {"a rule that matches nowhere leaves the line as it was",
         "INFO 5",
         {{&error, true}, {&user, false}},
         "",
         ".....n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lex(c.line, c.filter, c.rules), c.expected);
    }
}

TEST(CLogLexer, TheLineEndTakesTheWholeLineColour)
{
    const CTextMatcher error("ERROR", true);
    // The same text is both a match rule and a whole-line rule, so the bytes and the line end must
    // get different styles.
    const std::vector<Lexer::SRule> rules{{&error, false}, {&error, true}};
    // This form of StyleLine writes into the caller's buffer, one style a byte; both lines below
    // are five bytes long.
    std::vector<unsigned char> styles(5);
    // The line end takes the whole-line style of the second rule, although the match style of the
    // first covers every byte before it.
    EXPECT_EQ(Lexer::StyleLine("ERROR", "", rules, styles.data()), Lexer::LineStyle(1));
    EXPECT_EQ(styles[0], Lexer::MatchStyle(0));
    // With no whole-line rule matching, the line end falls back to plain.
    EXPECT_EQ(Lexer::StyleLine("INFO.", "", rules, styles.data()), Lexer::kPlain);
}

TEST(CTextMatcher, FindsEveryOccurrenceWithOrWithoutCase)
{
    struct Case {
        const char* text;
        bool matchCase;
        const char* line;
        std::vector<std::pair<std::size_t, std::size_t>> spans;
    };
    // Spans are byte offsets with the end left out: "오류" is six bytes, so the second one after a
    // space is 7 to 13. Unlike the filter's colouring, matches do not overlap: "aa" in "AAAA"
    // gives 0 to 2 and 2 to 4, not 1 to 3. An empty pattern finds nothing.
    const Case cases[] = {
        {"Err", true, "Err err ERR Err", {{0, 3}, {12, 15}}},
        {"Err", false, "Err err ERR Err", {{0, 3}, {4, 7}, {8, 11}, {12, 15}}},
        {"aa", false, "AAAA", {{0, 2}, {2, 4}}},
        {"오류", false, "오류 오류", {{0, 6}, {7, 13}}},
        {"", false, "anything", {}},
        {"longer than the line", false, "short", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<SMatchSpan> spans;
        CTextMatcher(c.text, c.matchCase).FindAll(c.line, spans);
        // Pairs can be compared and printed by the test library as they are.
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const SMatchSpan& s : spans)
            got.emplace_back(s.nStart, s.nEnd);
        EXPECT_EQ(got, c.spans);
    }
}

} // namespace
