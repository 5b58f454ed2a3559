/*
 * Checks the line filter, which works in the caller's buffer: it moves the lines that pass to the
 * front and returns their length. A line passes when it holds the text or falls in the window of
 * context lines that a hit opens after itself. Hand-written cases fix the rules for both the
 * filter and a reference model, and random input then compares the two. The later tests carry an
 * unfinished window from one piece to the next and check the reported places of the lines that
 * passed.
 */
#include "CFilterReference.h"
#include "tail/CLineFilter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Runs the filter on a zero-terminated copy of chunk, checks that the bytes
// behind the result up to the old length are zeroed, and returns the result.
std::string FilterInPlace(const std::string& chunk, const std::string& text, int count)
{
    std::vector<char> buf(chunk.begin(), chunk.end());
    // The added zero gives the check below one byte to read at chunk.size(), so it also covers a
    // chunk that is kept whole.
    buf.push_back('\0');
    const size_t length = CLineFilter::FilterChunk(buf.data(), chunk.size(), text, count);
    EXPECT_LE(length, chunk.size());
    for (size_t i = length; i <= chunk.size(); ++i)
        EXPECT_EQ(buf[i], '\0') << "byte " << i << " not cleared";
    return std::string(buf.data(), length);
}

// One row of the table: the input chunk, the text looked for, the number of context lines after a
// hit, and the bytes that should remain.
struct FilterCase {
    const char* name;
    std::string chunk;
    std::string text;
    int count;
    std::string expected;
};

// GoogleTest prints a parameter with this operator, so a failure shows the row's name instead of
// its raw bytes.
std::ostream& operator<<(std::ostream& os, const FilterCase& c)
{
    return os << c.name;
}

class LineFilterCases : public testing::TestWithParam<FilterCase> {};

// The model is held to the same hand-written result as the filter. Without that, an error shared
// by both would go unseen in the random tests, which only compare them.
TEST_P(LineFilterCases, GivesTheExpectedLines)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(FilterInPlace(c.chunk, c.text, c.count), c.expected);
    EXPECT_EQ(CFilterReference::Filter(c.chunk, c.text, c.count), c.expected) << "reference model disagrees";
}

// In HitInsideWindowDoesNotLengthenIt the count is 2: "ERR 1" opens a window that "ERR 2" and "x"
// use up, so "y" is dropped although it is within two lines of "ERR 2". "ERR 3" comes after the
// window has closed and opens a new one, which takes "z".
INSTANTIATE_TEST_SUITE_P(
    Chunks, LineFilterCases,
    testing::Values(
        FilterCase{"HitsWithoutContext", "a ERR 1\nb\nc ERR 2\nd\n", "ERR", 0, "a ERR 1\nc ERR 2\n"},
        FilterCase{"HitInsideWindowDoesNotLengthenIt", "ERR 1\r\nERR 2\r\nx\r\ny\r\nERR 3\r\nz\r\n", "ERR", 2,
                   "ERR 1\r\nERR 2\r\nx\r\nERR 3\r\nz\r\n"},
        FilterCase{"EmptyTextKeepsEverything", "a\r\nb\n\nc", "", 0, "a\r\nb\n\nc"},
        FilterCase{"EmptyTextWithContextKeepsEverything", "a\nb\nc\n", "", 3, "a\nb\nc\n"},
        FilterCase{"NoHitEmptiesTheChunk", "a\nb\nc\n", "ERR", 2, ""},
        FilterCase{"WindowEndsWithTheChunk", "a\nERR\n", "ERR", 3, "ERR\n"},
        FilterCase{"NextChunkIsTestedAgain", "b\nc\nERR x\nd", "ERR", 3, "ERR x\nd"},
        FilterCase{"TextCutByChunkEndFirstHalf", "x ER", "ERR", 0, ""},
        FilterCase{"TextCutByChunkEndSecondHalf", "R y\n", "ERR", 0, ""},
        FilterCase{"LastLineWithoutLineFeed", "a\nb ERR", "ERR", 0, "b ERR"},
        FilterCase{"ContextLineWithoutLineFeed", "ERR\r\nrest", "ERR", 1, "ERR\r\nrest"},
        FilterCase{"CarriageReturnBelongsToTheLine", "a\r\nb\r\n", "a\r", 0, "a\r\n"},
        FilterCase{"CaseSensitive", "err\nErr\nERR\n", "ERR", 0, "ERR\n"},
        FilterCase{"Cp949SecondByteMatchesAscii", "\xb0\xa1\n\x81\x41\n\xb3\xaa\n", "A", 0, "\x81\x41\n"},
        FilterCase{"Cp949TextMatchesBytes", "\xc7\xd1\xb1\xdb ok\nnone\n", "\xb1\xdb", 0,
                   "\xc7\xd1\xb1\xdb ok\n"},
        FilterCase{"TextWithLineFeedMatchesNothing", "a\nb\n", "a\nb", 0, ""},
        FilterCase{"TextEndsAtZeroByte", "ERR\nERX\n", std::string("ERR\0X", 5), 0, "ERR\n"},
        FilterCase{"NegativeCountKeepsTheRest", "a\nERR\nb\nc", "ERR", -1, "ERR\nb\nc"},
        FilterCase{"EmptyLinesAsContext", "ERR\n\n\nx\n", "ERR", 2, "ERR\n\n\n"},
        FilterCase{"EmptyChunk", "", "ERR", 2, ""},
        FilterCase{"HitAtVeryStartAndEnd", "ERR\nmid\nERR", "ERR", 0, "ERR\nERR"}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// The last entry of lines is what follows the last line feed, so a chunk that ends with one has an
// empty last line.
struct NextLineCase {
    std::string chunk;
    std::vector<std::string> lines;
};

TEST(NextLine, SplitsAtLineFeedsAndMarksTheLastLine)
{
    const std::vector<NextLineCase> cases = {
        {"a\nbc", {"a", "bc"}}, {"a\n", {"a", ""}}, {"", {""}}, {"x\r\ny\r\n", {"x\r", "y\r", ""}},
        {"\n\n", {"", "", ""}},
    };
    for (const NextLineCase& c : cases) {
        SCOPED_TRACE(c.chunk);
        // Room for the longest possible line, the whole chunk, and its zero. The 'z' filling makes
        // sure that a zero found at line[length] was written by the call.
        std::vector<char> line(c.chunk.size() + 1, 'z');
        const char* cursor = c.chunk.data();
        const char* end = c.chunk.data() + c.chunk.size();
        std::vector<std::string> got;
        // NextLine moves the cursor on and sets it to null after the last line. An empty chunk
        // still starts with a non-null cursor, so it gives one empty line.
        while (cursor != nullptr) {
            // Ends the test when a cursor that never becomes null has given one line too many,
            // instead of looping forever.
            ASSERT_LE(got.size(), c.lines.size()) << "cursor never finished";
            const size_t length = CLineFilter::NextLine(cursor, end, line.data());
            EXPECT_EQ(line[length], '\0');
            got.emplace_back(line.data(), length);
        }
        EXPECT_EQ(got, c.lines);
    }
}

TEST(LineFilterFind, AgreesWithStringFindOnRandomText)
{
    std::mt19937 rng(7);
    const std::string alphabet = "ab\n\x81";
    for (int round = 0; round < 20000; ++round) {
        std::string hay(rng() % 80, 'a');
        for (char& ch : hay)
            ch = alphabet[rng() % alphabet.size()];
        // One to six bytes, so never empty. Line feeds may be among them, since Find is compared
        // as a plain byte search that knows nothing of lines.
        std::string needle(1 + rng() % 6, 'a');
        for (char& ch : needle)
            ch = alphabet[rng() % alphabet.size()];
        const char* found = CLineFilter::Find(hay.data(), hay.data() + hay.size(), needle);
        const size_t expected = hay.find(needle);
        // Find answers null where std::string::find answers npos, so the two are brought to one
        // form before comparing.
        ASSERT_EQ(found == nullptr ? std::string::npos : static_cast<size_t>(found - hay.data()), expected)
            << "needle " << needle << " in " << hay;
    }
}

// Random chunks from a tiny alphabet make hits, CR LF, empty lines and
// windows running into each other common; the fast filter must agree with
// the line-by-line model on every one.
TEST(LineFilterRandomized, AgreesWithReferenceModel)
{
    std::mt19937 rng(20240501);
    // The line feed stands twice to make short and empty lines more frequent.
    const std::string alphabet = "aAb\n\n\r \x81";
    for (int round = 0; round < 30000; ++round) {
        std::string chunk(rng() % 300, 'a');
        for (char& ch : chunk)
            ch = alphabet[rng() % alphabet.size()];
        std::string text;
        if (rng() % 3 == 0 && !chunk.empty()) {
            // A piece of the chunk itself, so longer texts hit too.
            const size_t at = rng() % chunk.size();
            // substr stops at the end of the chunk, so the piece may be shorter than asked. It may
            // also contain a line feed, a text that matches no line.
            text = chunk.substr(at, 1 + rng() % 24);
        } else {
            // Length 0 is included on purpose: an empty text keeps the whole chunk.
            text.resize(rng() % 4);
            for (char& ch : text)
                ch = alphabet[rng() % alphabet.size()];
        }
        // From -1 to 5, where -1 keeps everything from the first hit on.
        const int count = static_cast<int>(rng() % 7) - 1;
        ASSERT_EQ(FilterInPlace(chunk, text, count), CFilterReference::Filter(chunk, text, count))
            << "round " << round << " count " << count;
    }
}

// A stream of whole lines filtered piece by piece, each piece cut at a random
// line end, with the window carried from piece to piece, gives what the
// model gives for the whole stream at once.
TEST(LineFilterCarried, AnyCutAtLineEndsGivesTheWholeStreamsResult)
{
    std::mt19937 rng(20261217);
    const std::string alphabet = "aAb\n\n\r \x81";
    for (int round = 0; round < 20000; ++round) {
        std::string stream(rng() % 400, 'a');
        for (char& ch : stream)
            ch = alphabet[rng() % alphabet.size()];
        // Makes sure that the last piece ends at a line end too.
        stream += '\n';
        // At least one byte and never a line feed, so the text can match inside a line and an
        // empty text, which keeps everything, does not arise.
        std::string text(1 + rng() % 3, 'a');
        for (char& ch : text)
            ch = "aAb \x81"[rng() % 5];
        const int count = static_cast<int>(rng() % 5);

        std::string shown;
        // Read and updated by each FilterLines call: the number of lines still owed to the last
        // window. It must live outside the loop, or a window cut by a piece's end would be lost.
        int nWindowLeft = 0;
        size_t pos = 0;
        while (pos < stream.size()) {
            // To a random line end at or after a random point.
            size_t cut = stream.find('\n', pos + rng() % 60);
            // The search may start beyond the stream's end and find nothing; then the piece is all
            // that is left. Otherwise the + 1 keeps the line feed with its line.
            cut = cut == std::string::npos ? stream.size() : cut + 1;
            std::vector<char> buf(stream.begin() + static_cast<std::ptrdiff_t>(pos),
                                  stream.begin() + static_cast<std::ptrdiff_t>(cut));
            const size_t n = CLineFilter::FilterLines(buf.data(), buf.size(), text, count, nWindowLeft);
            // Counts here are 0 to 4, so what is owed can neither be negative nor exceed one full
            // window.
            ASSERT_GE(nWindowLeft, 0);
            ASSERT_LE(nWindowLeft, count);
            shown.append(buf.data(), n);
            pos = cut;
        }
        ASSERT_EQ(shown, CFilterReference::Filter(stream, text, count))
            << "round " << round << " count " << count;
    }
}

TEST(LineFilterCarried, WindowOwedAcrossPieces)
{
    // owedBefore goes into the call as the window left by an earlier piece, and owedAfter is what
    // the call should leave for the next.
    struct Row {
        const char* name;
        std::string piece;
        int count;
        int owedBefore;
        std::string expected;
        int owedAfter;
    };
    // With a count of 3, "ERR" followed by "x" uses one line of the window and leaves 2 owed. With
    // 1 owed before, "ERR 1" is taken as that owed line and opens no window, so "x" and "y" are
    // dropped and 0 remain.
    const Row rows[] = {
        {"hit on the last line owes the whole window", "a\nERR\n", 2, 0, "ERR\n", 2},
        {"hit with part of its window", "ERR\nx\n", 3, 0, "ERR\nx\n", 2},
        {"owed lines come first, untested", "x\ny\nz\n", 2, 2, "x\ny\n", 0},
        {"a hit among owed lines does not lengthen the window", "ERR 1\nx\ny\n", 1, 1, "ERR 1\n", 0},
        {"more owed than the piece has", "x\n", 3, 3, "x\n", 2},
        {"a hit at the very end without a line feed", "a\nb ERR", 2, 0, "b ERR", 2},
        {"a closed window owes nothing", "ERR\nx\ny\n", 1, 0, "ERR\nx\n", 0},
        {"no window without a count", "ERR\n", 0, 0, "ERR\n", 0},
    };
    for (const Row& r : rows) {
        std::vector<char> buf(r.piece.begin(), r.piece.end());
        buf.push_back('\0');
        int owed = r.owedBefore;
        const size_t n = CLineFilter::FilterLines(buf.data(), r.piece.size(), "ERR", r.count, owed);
        EXPECT_EQ(std::string(buf.data(), n), r.expected) << r.name;
        EXPECT_EQ(owed, r.owedAfter) << r.name;
    }
}

// The stretches that passed tell each shown line's place among the chunk's
// lines: the same places the plain filter copies, over random chunks, texts
// and context counts, with a window owed from the chunk before.
TEST(LineFilterPassed, EveryShownLineIsToldByItsPlaceAmongTheLinesJudged)
{
    std::mt19937 rng(2612);
    // Pieces can join into a hit, as "ER" and "R" do.
    const char* const pieces[] = {"ERR", "ER", "R", "x", " ", "\n", "\n", "\r\n"};
    const char* const texts[] = {"ERR", "R", "", "x R", "\n"};
    for (int round = 0; round < 3000; ++round) {
        std::string chunk;
        const size_t n = rng() % 300;
        while (chunk.size() < n)
            chunk += pieces[rng() % std::size(pieces)];
        // Ends the last line, so that counting line ends below counts lines.
        chunk += '\n';
        const std::string text = texts[rng() % std::size(texts)];
        const int context = static_cast<int>(rng() % 4);
        const int owed = context > 0 ? static_cast<int>(rng() % (context + 1)) : 0;
        SCOPED_TRACE(::testing::Message() << "round " << round << ", text '" << text << "', context "
                                          << context << ", owed " << owed);

        // The plain filter of the chunk with the owed lines in front, less
        // those lines: a hit in front of the chunk that left them owed.
        const std::string lead = text.empty() || text.find('\n') != std::string::npos ? "" : text + "\n";
        // The places, from 0, of the chunk's lines that should be shown. lead stays empty for an
        // empty text or one with a line feed, as no line can then be a hit that leaves a window
        // owed.
        std::vector<size_t> expected;
        if (!lead.empty() && owed > 0) {
            // The hit, then the window's lines before the chunk (empty ones,
            // which hold no text).
            const size_t before = 1 + static_cast<size_t>(context - owed);
            std::vector<size_t> lines;
            CFilterReference::Filter(lead + std::string(before - 1, '\n') + chunk, text, context, &lines);
            for (size_t line : lines) {
                if (line >= before)
                    expected.push_back(line - before);
            }
        } else {
            CFilterReference::Filter(chunk, text, context, &expected);
        }

        std::vector<char> buf(chunk.begin(), chunk.end());
        buf.push_back('\0');
        // Without a lead the expected places were worked out with nothing owed, so the filter has
        // to start the same way.
        int window = lead.empty() ? 0 : owed;
        std::vector<CLineFilter::SPassed> passed;
        CLineFilter::FilterLines(buf.data(), chunk.size(), text, context, window, &passed);
        std::vector<size_t> told;
        for (const CLineFilter::SPassed& p : passed) {
            for (size_t i = 0; i < p.nLineEnds; ++i)
                told.push_back(p.nFirstLine + i);
        }
        ASSERT_EQ(told, expected);
    }
}

} // namespace
