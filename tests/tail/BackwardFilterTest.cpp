#include "CFilterReference.h"
#include "HistoryFixture.h"
#include "tail/CBackwardFilter.h"
#include "tail/CLineFilter.h"

#include <fstream>
#include <iterator>
#include <random>

namespace {

class BackwardFilterTest : public HistoryFixture {
  protected:
    // The filtered lines before nEnd, read back to the file's start in
    // blocks of nBlock bytes asking for nMinLines lines each time.
    std::string ReadBackToStart(int64_t nEnd, size_t nBlock, const std::string& text, int context,
                                size_t nMinLines)
    {
        std::string shown;
        while (nEnd > 0) {
            CBackwardFilter::SResult result;
            EXPECT_EQ(CBackwardFilter::ReadBefore(m_file, nEnd, nBlock, text, context, nMinLines, result),
                      EScanResult::Done);
            EXPECT_LT(result.nStart, nEnd);
            EXPECT_EQ(result.nLines,
                      static_cast<size_t>(std::count(result.shown.begin(), result.shown.end(), '\n')));
            if (result.nStart > 0) {
                EXPECT_GE(result.nLines, nMinLines) << "stopped short of the lines asked for";
            }
            ExpectPlacesOfShownLines(result, nEnd);
            shown = result.shown + shown;
            nEnd = result.nStart;
        }
        return shown;
    }

    // The stretches the result says were shown, taken from the file's own
    // lines, are what it shows; its line feeds are those of the bytes read.
    void ExpectPlacesOfShownLines(const CBackwardFilter::SResult& result, int64_t nEnd)
    {
        std::ifstream in(m_path, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string read =
            content.substr(static_cast<size_t>(result.nStart), static_cast<size_t>(nEnd - result.nStart));
        std::vector<size_t> starts{0};
        for (size_t i = 0; i < read.size(); ++i) {
            if (read[i] == '\n')
                starts.push_back(i + 1);
        }
        EXPECT_EQ(result.nLineEnds, static_cast<int64_t>(starts.size() - 1));
        std::string fromPlaces;
        for (const CLineFilter::SPassed& passed : result.passed) {
            ASSERT_LE(passed.nFirstLine + passed.nLineEnds, starts.size() - 1);
            fromPlaces +=
                read.substr(starts[passed.nFirstLine],
                            starts[passed.nFirstLine + passed.nLineEnds] - starts[passed.nFirstLine]);
        }
        EXPECT_EQ(fromPlaces, result.shown);
    }
};

// What the view will do: follow from a line start T with the window the
// lines before it leave, then read backwards from T to the file's start.
// Both together give the filter of the whole file, whatever the file, the
// text, the context count, the blocks, the lines asked for and the cuts of
// the following reads.
TEST_F(BackwardFilterTest, BackwardsThenFollowingGivesTheFilterOfTheWholeFile)
{
    std::mt19937 rng(2026);
    const char* const pieces[] = {"ERR", "ER", "R", "a", "b ", "\xB0\xA1", "\xB0", "x", "\n", "\n", "\r\n"};
    const char* const texts[] = {"ERR", "R", "b \xB0\xA1", "a\xB0\xA1", "\xB0\xA1x", "", "x"};
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        const std::string text = texts[rng() % std::size(texts)];
        const int context = rng() % 6 == 0 ? 20 : static_cast<int>(rng() % 5);
        std::string content;
        const size_t size = rng() % 5000;
        while (content.size() < size) {
            // Lines now and then longer than a block.
            const size_t longest = rng() % 20 == 0 ? 600 : 40;
            std::string line;
            while (line.size() < longest && rng() % 8 != 0)
                line += pieces[rng() % (std::size(pieces) - 3)];
            content += line + (rng() % 4 == 0 ? "\r\n" : "\n");
        }
        // Not always ending with a line end: following holds that line back.
        content.resize(content.size() - std::min<size_t>(content.size(), rng() % 10));
        Open(content);
        const size_t whole = content.rfind('\n') == std::string::npos ? 0 : content.rfind('\n') + 1;

        std::vector<int64_t> lineStarts{0};
        for (size_t i = 0; i < whole; ++i) {
            if (content[i] == '\n')
                lineStarts.push_back(static_cast<int64_t>(i + 1));
        }
        const int64_t nTail = lineStarts[rng() % lineStarts.size()];

        // Following from the tail, in random cuts of whole lines.
        int nWindowLeft = 0;
        ASSERT_TRUE(CBackwardFilter::WindowAt(m_file, nTail, text, context, nWindowLeft));
        std::string followed;
        for (size_t at = static_cast<size_t>(nTail); at < whole;) {
            size_t cut = content.find('\n', std::min(whole - 1, at + rng() % 300)) + 1;
            std::string chunk = content.substr(at, cut - at);
            chunk.resize(CLineFilter::FilterLines(chunk.data(), chunk.size(), text, context, nWindowLeft));
            followed += chunk;
            at = cut;
        }

        const size_t nBlock = 1 + rng() % 400;
        const size_t nMinLines = 1 + rng() % 8;
        const std::string backwards = ReadBackToStart(nTail, nBlock, text, context, nMinLines);
        ASSERT_EQ(backwards + followed, CFilterReference::Filter(content.substr(0, whole), text, context));
    }
}

TEST_F(BackwardFilterTest, AWindowAcrossTheBoundaryIsShownOnce)
{
    // ERR 2 is context of ERR 1 and opens nothing, so y is dropped; z and w
    // are context of ERR 3. Cut before every line, read back from every line.
    const std::string content = "ERR 1\r\nERR 2\r\nx\r\ny\r\nERR 3\r\nz\r\nw\r\nv\r\n";
    const std::string expected = "ERR 1\r\nERR 2\r\nx\r\nERR 3\r\nz\r\nw\r\n";
    Open(content);
    for (size_t tail = 0; tail <= content.size(); tail = content.find('\n', tail) + 1) {
        SCOPED_TRACE(tail);
        int nWindowLeft = 0;
        ASSERT_TRUE(CBackwardFilter::WindowAt(m_file, static_cast<int64_t>(tail), "ERR", 2, nWindowLeft));
        std::string followed = content.substr(tail);
        followed.resize(CLineFilter::FilterLines(followed.data(), followed.size(), "ERR", 2, nWindowLeft));
        EXPECT_EQ(ReadBackToStart(static_cast<int64_t>(tail), 1, "ERR", 2, 1) + followed, expected);
        if (tail == content.size())
            break;
    }
}

TEST_F(BackwardFilterTest, TheWindowDependsOnEveryLineBackToTheStart)
{
    // Every line a hit with one line of context: hits and context lines
    // alternate from the first line on, and no stretch of the file tells
    // which is which without the lines before it.
    std::string content;
    for (int i = 0; i < 20000; ++i)
        content += "ERR " + std::to_string(i) + "\n";
    Open(content);
    size_t at = 0;
    for (int line = 0; line < 20000; ++line) {
        if (line % 997 == 0 || line == 19999) {
            int nWindowLeft = -1;
            ASSERT_TRUE(CBackwardFilter::WindowAt(m_file, static_cast<int64_t>(at), "ERR", 1, nWindowLeft));
            EXPECT_EQ(nWindowLeft, line % 2) << "line " << line;
        }
        at = content.find('\n', at) + 1;
    }
}

TEST_F(BackwardFilterTest, ARareMatchFarBackIsReachedInOneRead)
{
    std::string content = "start\nERR far back\nits context\n";
    while (content.size() < 3000000)
        content += "INFO an ordinary line of the log\n";
    Open(content);
    CBackwardFilter::SResult result;
    std::vector<int64_t> progress;
    const CScanControl control(nullptr, [&](int64_t nDone, int64_t) { progress.push_back(nDone); });
    ASSERT_EQ(CBackwardFilter::ReadBefore(m_file, static_cast<int64_t>(content.size()), 1 << 20, "ERR", 1, 2,
                                          result, control),
              EScanResult::Done);
    EXPECT_EQ(result.shown, "ERR far back\nits context\n");
    EXPECT_EQ(result.nLines, 2u);
    EXPECT_EQ(result.nStart, 0);
    ASSERT_GE(progress.size(), 3u) << "a report after every block";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), static_cast<int64_t>(content.size()));
}

TEST_F(BackwardFilterTest, AStopOrAFileThatCannotBeReadEndsTheRead)
{
    std::string content;
    while (content.size() < 100000)
        content += "INFO line\n";
    Open(content);
    std::atomic<bool> stop{false};
    CBackwardFilter::SResult result;
    result.nStart = 77;
    // Stopped after the first block.
    const CScanControl control(&stop, [&](int64_t, int64_t) { stop = true; });
    EXPECT_EQ(CBackwardFilter::ReadBefore(m_file, 100000, 1000, "ERR", 0, 1, result, control),
              EScanResult::Cancelled);
    EXPECT_EQ(result.nStart, 77) << "left as it was";
    m_file.m_fault = CFaultyFileAccess::EFault::Read;
    EXPECT_EQ(CBackwardFilter::ReadBefore(m_file, 100000, 1000, "ERR", 0, 1, result), EScanResult::Failed);
    int nWindowLeft = 0;
    EXPECT_FALSE(CBackwardFilter::WindowAt(m_file, 100000, "INFO", 3, nWindowLeft));
}

} // namespace
