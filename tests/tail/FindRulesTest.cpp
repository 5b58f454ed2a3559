// The find on disk against the display's own find: every character of code
// page 949 outside Hangul and Hanja searched for, without regard to case, in
// a text of all of them, must give the same matches in the file's bytes
// (either encoding) as the display component gives in its UTF-8 text; and
// the display's find-next, which searches its text itself, selects what the
// component's find selects.

#include "DisplayTestSupport.h"
#include "tail/CCp949Decoder.h"
#include "tail/CFindPattern.h"

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// The component's find request, as SCI_FINDTEXT takes it.
struct STextToFind {
    long cpMin;
    long cpMax;
    const char* lpstrText;
    long cpMinFound;
    long cpMaxFound;
};

// Every character of the code page that has a pair of bytes, in UTF-8,
// leaving out Hangul syllables and jamo and the CJK ideographs, which have
// no case.
std::vector<std::string> CodePageCharacters()
{
    std::vector<std::string> chars;
    const CCp949Decoder decoder;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = decoder.DecodeAll(std::string_view(pair, 2));
            const auto b0 = static_cast<unsigned char>(utf8[0]);
            if (utf8.find("\xEF\xBF\xBD") != std::string::npos || utf8.size() < 2 ||
                (b0 >= 0xEA && b0 <= 0xED) || (b0 >= 0xE4 && b0 <= 0xE9) || utf8.rfind("\xE3\x84", 0) == 0 ||
                utf8.rfind("\xE3\x85", 0) == 0 || utf8.rfind("\xE3\x86", 0) == 0)
                continue;
            chars.push_back(utf8);
        }
    }
    return chars;
}

class FindRulesTest : public CDisplayFixture {};

TEST_F(FindRulesTest, TheFindOnDiskFoldsCaseAsTheDisplayDoes)
{
    std::vector<std::string> chars = CodePageCharacters();
    for (char c = 'A'; c <= 'Z'; ++c) {
        chars.emplace_back(1, c);
        chars.emplace_back(1, static_cast<char>(c + 32));
    }
    ASSERT_GT(chars.size(), 900u);
    std::string text;
    for (const std::string& c : chars)
        text += c + " ";
    m_ctrl.SetText(text.c_str());
    const std::string cp949 = CCp949Decoder::EncodeWith(text, '?');
    const CCp949Decoder decoder;

    int nDiffering = 0;
    for (const std::string& find : chars) {
        // The display: every match from the start on.
        std::set<long> display;
        STextToFind request{0, static_cast<long>(text.size()), find.c_str(), 0, 0};
        while (request.cpMin < request.cpMax) {
            const long at = m_ctrl.SendScintilla(Sci::SCI_FINDTEXT, 0ul, static_cast<void*>(&request));
            if (at < 0)
                break;
            display.insert(at);
            request.cpMin = request.cpMaxFound;
        }
        std::set<long> utf8;
        const CFindPattern utf8Pattern(find, false, ESourceEncoding::Utf8);
        size_t n = 0;
        for (const char* p = text.data();
             (p = utf8Pattern.Find(p, text.data() + text.size(), text.data() + text.size(), n)) != nullptr;
             p += n)
            utf8.insert(static_cast<long>(p - text.data()));
        // In code page 949 every character there starts after a space or
        // an ASCII letter, so a byte match is a character match.
        std::set<long> cp;
        const CFindPattern cpPattern(find, false, ESourceEncoding::Cp949);
        for (const char* p = cp949.data();
             (p = cpPattern.Find(p, cp949.data() + cp949.size(), cp949.data() + cp949.size(), n)) != nullptr;
             p += n) {
            const bool bStart = p == cp949.data() || p[-1] == ' ';
            if (bStart)
                cp.insert(static_cast<long>(
                    decoder.DecodeAll(std::string_view(cp949.data(), static_cast<size_t>(p - cp949.data())))
                        .size()));
        }
        EXPECT_EQ(utf8, display) << "UTF-8, \"" << find << "\"";
        EXPECT_EQ(cp, display) << "CP949, \"" << find << "\"";
        nDiffering += utf8 != display || cp != display;
        if (nDiffering > 20)
            FAIL() << "and more";
    }
}

} // namespace

namespace {

// FindNext (F3) searches the display's text itself: from any caret, in any
// text, it selects what the component's own find selects, wrap included.
TEST_F(FindRulesTest, FindNextSelectsWhatTheComponentsFindSelects)
{
    std::mt19937 rng(1803);
    const char* const pieces[] = {"Err", "eRR", "er", "오류", "ø", "Ø", " ", "\r\n", "\n", "x", "ERROR"};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::string text;
        const size_t size = rng() % 400;
        while (text.size() < size)
            text += pieces[rng() % std::size(pieces)];
        std::string find;
        for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n)
            find += pieces[rng() % std::size(pieces)];
        m_ctrl.SetText(text.c_str());
        // A caret on a character.
        long caret = static_cast<long>(rng() % (text.size() + 1));
        while (caret < static_cast<long>(text.size()) && (text[static_cast<size_t>(caret)] & 0xC0) == 0x80)
            ++caret;
        Send(Sci::SCI_GOTOPOS, caret);

        STextToFind request{caret, static_cast<long>(text.size()), find.c_str(), 0, 0};
        long expected = m_ctrl.SendScintilla(Sci::SCI_FINDTEXT, 0ul, static_cast<void*>(&request));
        if (expected < 0) {
            request.cpMin = 0;
            expected = m_ctrl.SendScintilla(Sci::SCI_FINDTEXT, 0ul, static_cast<void*>(&request));
        }
        ASSERT_EQ(m_ctrl.FindNext(find.c_str()), expected >= 0) << "\"" << find << "\" in \"" << text << "\"";
        long start = 0;
        long end = 0;
        m_ctrl.GetSelectionRange(start, end);
        if (expected >= 0) {
            ASSERT_EQ(start, request.cpMinFound);
            ASSERT_EQ(end, request.cpMaxFound);
        } else {
            ASSERT_EQ(start, caret);
            ASSERT_EQ(end, caret);
        }
    }
}

} // namespace
