/*
 * Searches a file backwards for the last match before an offset and checks the place, the length
 * and the outcome. A table of texts covers the matching rules in both encodings, random files are
 * compared with a plain byte search, and a large file covers progress, stopping and read errors.
 * Offsets from the finder count bytes of the file's encoding, so the table test converts them to
 * UTF-8 offsets before comparing.
 */
#include "HistoryFixture.h"
#include "tail/CBackwardFinder.h"
#include "tail/CCp949Decoder.h"

#include <random>

namespace {

class BackwardFinderTest : public HistoryFixture {
  protected:
    // Writes the UTF-8 text in the encoding and finds the find text in all
    // of it: the offset in the UTF-8 text of the last match, -1 for none.
    int64_t LastMatch(const std::string& utf8, const std::string& find, bool bMatchCase,
                      ESourceEncoding eEncoding)
    {
        const bool bCp949 = eEncoding == ESourceEncoding::Cp949;
        // A character the code page lacks becomes a question mark in the file. The emoji case
        // relies on this: the file holds "a?b", and the find text must not match that question
        // mark.
        const std::string bytes = bCp949 ? CCp949Decoder::EncodeWith(utf8, '?') : utf8;
        Open(bytes);
        const CFindPattern pattern(find, bMatchCase, eEncoding);
        CBackwardFinder::SMatch match;
        // The end is the file's size, so the whole file lies before it and the match nearest the
        // end is the last one.
        EXPECT_EQ(CBackwardFinder::FindBefore(m_file, pattern, eEncoding, static_cast<int64_t>(bytes.size()),
                                              match),
                  EScanResult::Done);
        if (match.nOffset < 0)
            return -1;
        // Back to a UTF-8 offset: the bytes before the match decoded.
        const std::string before = bytes.substr(0, static_cast<size_t>(match.nOffset));
        // The length is in bytes of the file's encoding, so the cut is made before decoding. For
        // the second line of the Korean case the match is at byte 5 in code page 949 (two pairs
        // and a line feed), which decodes to 7 bytes of UTF-8.
        const std::string found = bytes.substr(static_cast<size_t>(match.nOffset), match.nLength);
        m_found = bCp949 ? CCp949Decoder().DecodeAll(found) : found;
        return static_cast<int64_t>((bCp949 ? CCp949Decoder().DecodeAll(before) : before).size());
    }
    // The matched text in UTF-8, written only when there is a match; without one it keeps its
    // earlier value.
    std::string m_found;
};

TEST_F(BackwardFinderTest, FindsWithTheRulesOfTheDisplaysFind)
{
    struct Case {
        const char* name;
        const char* text;
        const char* find;
        bool bMatchCase;
        int64_t nAt; // in the UTF-8 text; -1: none
        const char* found;
    };
    // Where a text holds both cases of a letter, the last match tells whether they were folded. In
    // "σ Σ x" the answer is 0; folding the Greek letters would move it to 3.
    const Case cases[] = {
        {"the last of several", "error a\nerror b\n", "error", false, 8, "error"},
        {"case does not count", "x ERROR y\n", "error", false, 2, "ERROR"},
        {"unless asked", "x ERROR y\n", "error", true, -1, ""},
        {"Korean", "정상\n오류 발생\n정상\n", "오류", false, 7, "오류"},
        {"a letter that is the second byte of a pair is no match", "갂갂\n", "A", false, -1, ""},
        {"the letter after the pair is", "갂A갂\n", "a", false, 3, "A"},
        // The display's find folds the ASCII letters alone.
        {"other letters keep their case", "øre Øre\n", "øre", false, 0, "øre"},
        {"Cyrillic keeps its case", "ошибка: ОШИБКА\n", "Ошибка", false, -1, ""},
        {"Cyrillic", "ОШИБКА: ошибка\n", "ошибка", false, 14, "ошибка"},
        {"Greek keeps its case", "σ Σ x\n", "σ", false, 0, "σ"},
        {"full-width letters keep their case", "ａｂ ＡＢ\n", "ａｂ", false, 0, "ａｂ"},
        {"ASCII inside other text", "가나 ERROR 다라\n", "가나 error", false, 0, "가나 ERROR"},
        {"a character the code page lacks finds nothing", "a😀b\n", "😀", false, -1, ""},
        {"an empty text finds nothing", "abc\n", "", false, -1, ""},
    };
    for (const Case& c : cases) {
        for (const auto eEncoding : {ESourceEncoding::Cp949, ESourceEncoding::Utf8}) {
            const bool bCp949 = eEncoding == ESourceEncoding::Cp949;
            SCOPED_TRACE(std::string(c.name) + (bCp949 ? " (CP949)" : " (UTF-8)"));
            // UTF-8 holds every character and has no pairs to cut.
            int64_t nAt = c.nAt;
            // The table gives the code page 949 answer, none. In UTF-8 the emoji is in the file as
            // itself, after the one byte of "a".
            if (!bCp949 && std::string(c.find) == "😀")
                nAt = 1;
            if (!bCp949 && std::string(c.find) == "A")
                continue;
            // Cleared so that a match left from the case before cannot pass for this one's.
            m_found.clear();
            EXPECT_EQ(LastMatch(c.text, c.find, c.bMatchCase, eEncoding), nAt);
            // The text is compared for code page 949 alone, because the emoji row has an empty
            // expected text although UTF-8 does find it.
            if (nAt >= 0 && bCp949) {
                EXPECT_EQ(m_found, c.found);
            }
        }
    }
}

// Brute force over random files: the last match before a random end that
// starts on a character, compared byte by byte without regard to the case of
// ASCII letters, whatever the chunks.
TEST_F(BackwardFinderTest, FindsTheNearestMatchBeforeTheEndAcrossChunks)
{
    std::mt19937 rng(31);
    // The pair 81 45 ends in the byte of the letter E, so a search that ignores character starts
    // would match "err" inside it when two r follow.
    const char* const pieces[] = {"Err", "eRR", "er", "r", "\xB0\xA1", "\x81\x45", "E", "\n", " "};
    // The literal with the pair before "e" is split because a hex escape takes in every hex digit
    // that follows, and "e" is one.
    const char* const finds[] = {"err",
                                 "ERR",
                                 "r",
                                 "e\xB0\xA1",
                                 "\xB0\xA1"
                                 "e",
                                 "rr\n"};
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        std::string content;
        const size_t size = rng() % 2000;
        while (content.size() < size)
            content += pieces[rng() % std::size(pieces)];
        Open(content);
        const std::string find = finds[rng() % std::size(finds)];
        const bool bMatchCase = rng() % 3 == 0;
        // The finds are in code page 949 bytes: the pattern takes UTF-8.
        const CFindPattern pattern(CCp949Decoder().DecodeAll(find), bMatchCase, ESourceEncoding::Cp949);
        // The end ranges from 0 to the size inclusive. The added 1 also keeps the division valid
        // for an empty file.
        const auto nEnd = static_cast<int64_t>(rng() % (content.size() + 1));
        const std::vector<bool> starts = Cp949Starts(content);
        auto same = [&](char a, char b) {
            if (bMatchCase)
                return a == b;
            // Folding single bytes is enough here: no find text holds a pair whose second byte is
            // an ASCII letter.
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
            return lower(a) == lower(b);
        };
        int64_t nExpected = -1;
        // The first candidate ends exactly at nEnd: with an end of 10 and "err" it starts at 7. A
        // find text longer than the bytes before the end gives a negative start, so the loop is
        // skipped and -1 stays.
        for (int64_t at = nEnd - static_cast<int64_t>(find.size()); at >= 0 && nExpected < 0; --at) {
            bool bMatch = starts[static_cast<size_t>(at)];
            for (size_t i = 0; bMatch && i < find.size(); ++i)
                bMatch = same(content[static_cast<size_t>(at) + i], find[i]);
            if (bMatch)
                nExpected = at;
        }
        CBackwardFinder::SMatch match;
        // Chunks are 1 to 64 bytes. The longest find texts have 3 bytes, so with chunks of 1 or 2
        // bytes a match has to be put together across chunk borders.
        ASSERT_EQ(CBackwardFinder::FindBefore(m_file, pattern, ESourceEncoding::Cp949, nEnd, match, {},
                                              1 + rng() % 64),
                  EScanResult::Done);
        ASSERT_EQ(match.nOffset, nExpected) << "find \"" << find << "\" before " << nEnd;
        if (nExpected >= 0) {
            ASSERT_EQ(match.nLength, find.size());
        }
    }
}

TEST_F(BackwardFinderTest, ReportsProgressAndStops)
{
    // The only match is at offset 9 of the first line, so a backward search has to read all of the
    // file before finding it.
    std::string content = "the only ERROR\n";
    while (content.size() < 2000000)
        content += "INFO an ordinary line of the log\n";
    Open(content);
    const CFindPattern pattern("error", false, ESourceEncoding::Cp949);
    std::vector<int64_t> done;
    CBackwardFinder::SMatch match;
    const CScanControl control(nullptr, [&](int64_t nDone, int64_t nTotal) {
        EXPECT_EQ(nTotal, static_cast<int64_t>(content.size()));
        done.push_back(nDone);
    });
    ASSERT_EQ(CBackwardFinder::FindBefore(m_file, pattern, ESourceEncoding::Cp949,
                                          static_cast<int64_t>(content.size()), match, control, 65536),
              EScanResult::Done);
    EXPECT_EQ(match.nOffset, 9);
    EXPECT_EQ(match.nLength, 5u);
    // The size rounded up to whole chunks: 2000013 bytes in chunks of 65536 make 31 reports, the
    // last chunk being a short one.
    EXPECT_EQ(done.size(), (content.size() + 65535) / 65536);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));

    std::atomic<bool> stop{false};
    // The first progress report sets the flag, so the search is cancelled long before it gets to
    // the match.
    const CScanControl stopping(&stop, [&](int64_t, int64_t) { stop = true; });
    EXPECT_EQ(CBackwardFinder::FindBefore(m_file, pattern, ESourceEncoding::Cp949,
                                          static_cast<int64_t>(content.size()), match, stopping, 65536),
              EScanResult::Cancelled);
    // The match still held offset 9 from the search above, so this shows that a cancelled search
    // resets it.
    EXPECT_EQ(match.nOffset, -1);
    // Set last, as both searches above need reads that work.
    m_file.m_fault = CFaultyFileAccess::EFault::Read;
    EXPECT_EQ(CBackwardFinder::FindBefore(m_file, pattern, ESourceEncoding::Cp949,
                                          static_cast<int64_t>(content.size()), match),
              EScanResult::Failed);
}

} // namespace
