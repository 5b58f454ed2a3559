#include "CFaultyFileAccess.h"
#include "CRecordingDisplay.h"
#include "CScriptedHost.h"
#include "TempDir.h"
#include "tail/CCp949Decoder.h"
#include "tail/CTailReader.h"
#include "tail/CUtf8Decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// The reader's earlier text: the full load's start at a line start, the
// blocks put above the shown text, and the filter over them, against what
// the whole file shows.
namespace {

// The lines filtering the whole file shows, from the line starting at
// nFrom on: the filter's rules written out line by line, as the reference
// filter of the following tests has them.
std::string FilterFrom(const std::string& whole, const std::string& text, int context, size_t nFrom)
{
    std::string out;
    int left = 0;
    size_t pos = 0;
    while (pos < whole.size()) {
        const size_t lf = whole.find('\n', pos);
        const size_t end = lf == std::string::npos ? whole.size() : lf + 1;
        const std::string_view line(whole.data() + pos, end - pos);
        bool pass = false;
        if (left > 0) {
            pass = true;
            --left;
        } else if (!text.empty() && line.find(text) != std::string_view::npos) {
            pass = true;
            left = context;
        }
        if (pass && pos >= nFrom)
            out += line;
        pos = end;
    }
    return out;
}

// Korean syllables in each encoding: 가, 한, 글.
const char* const kCp949[] = {"\xB0\xA1", "\xC7\xD1", "\xB1\xDB"};
const char* const kUtf8[] = {"\xEA\xB0\x80", "\xED\x95\x9C", "\xEA\xB8\x80"};

std::string RandomLog(std::mt19937& rng, size_t nLines, bool bUtf8)
{
    std::string s;
    for (size_t i = 0; i < nLines; ++i) {
        const int n = static_cast<int>(rng() % 30);
        for (int j = 0; j < n; ++j) {
            switch (rng() % 8) {
            case 0:
                s += "ERR";
                break;
            case 1:
                s += bUtf8 ? kUtf8[rng() % 3] : kCp949[rng() % 3];
                break;
            case 2:
                s += ' ';
                break;
            default:
                s += static_cast<char>('a' + rng() % 26);
            }
        }
        s += rng() % 5 == 0 ? "\r\n" : "\n";
    }
    return s;
}

// nCount lines "prefix 0" to "prefix nCount-1".
std::string NumberedLines(const char* pszPrefix, int nCount)
{
    std::string s;
    for (int i = 0; i < nCount; ++i)
        s += pszPrefix + std::to_string(i) + "\n";
    return s;
}

// The file's line numbers (1 = its first line) of the lines filtering the
// whole file shows, or of every line without the filter, from the line
// starting at nFrom on.
std::vector<int64_t> NumbersFrom(const std::string& whole, bool bFilter, const std::string& text, int context,
                                 size_t nFrom)
{
    std::vector<int64_t> numbers;
    int left = 0;
    int64_t number = 1;
    for (size_t pos = 0; pos < whole.size(); ++number) {
        const size_t lf = whole.find('\n', pos);
        const size_t end = lf == std::string::npos ? whole.size() : lf + 1;
        bool pass = !bFilter;
        if (bFilter && left > 0) {
            pass = true;
            --left;
        } else if (bFilter && !text.empty() &&
                   std::string_view(whole.data() + pos, end - pos).find(text) != std::string_view::npos) {
            pass = true;
            left = context;
        }
        if (pass && pos >= nFrom)
            numbers.push_back(number);
        pos = end;
    }
    return numbers;
}

std::string Decode(const std::string& bytes, bool bUtf8)
{
    return bUtf8 ? CUtf8Decoder().DecodeAll(bytes) : CCp949Decoder().DecodeAll(bytes);
}

class HistoryReaderTest : public testing::Test {
  protected:
    HistoryReaderTest() : m_path(m_dir.file("app.log")), m_reader(m_host, m_display, m_file)
    {
        m_reader.SetPath(m_path);
        m_reader.AllocateBuffers(64);
        m_reader.SetClock([] { return int64_t{0}; });
    }

    // Steps back until the reader says it stopped; the outcomes in order.
    std::vector<CTailReader::EHistory> StepBack(size_t nMax = 100000)
    {
        std::vector<CTailReader::EHistory> outcomes;
        for (size_t i = 0; i < nMax; ++i) {
            outcomes.push_back(m_reader.LoadHistory(false));
            if (outcomes.back() != CTailReader::EHistory::Loaded)
                break;
        }
        return outcomes;
    }

    TempDir m_dir;
    std::string m_path;
    CScriptedHost m_host;
    CRecordingDisplay m_display;
    CFaultyFileAccess m_file;
    CTailReader m_reader;
};

using EHistory = CTailReader::EHistory;

TEST_F(HistoryReaderTest, TheFullLoadBeginsAtTheFirstLineStartOfTheReadLength)
{
    struct SCase {
        const char* name;
        std::string content;
        std::string shown;
        int64_t nHistoryStart;
    };
    const std::string line10 = "123456789\n";
    const SCase cases[] = {
        {"smaller than the read length", "a\nb\n", "a\nb\n", 0},
        {"cut inside a line", std::string(20, 'x') + "\n" + std::string(50, 'y') + "\nlast\n",
         std::string(50, 'y') + "\nlast\n", 21},
        {"the read length begins at a line start", std::string(9, 'x') + "\n" + std::string(63, 'z') + "\n",
         std::string(63, 'z') + "\n", 10},
        {"CR LF lines", "aaaaaaaaaaaaaaaaaaaa\r\n" + std::string(60, 'b') + "\r\nc\r\n", "c\r\n", 84},
        // No line starts in the last read length: shown from where the read
        // begins, as before, and nothing can be put above it.
        {"one line longer than the read length", "head\n" + std::string(100, 'q'), std::string(64, 'q'), -1},
        {"the read length holds only the end of a line", "head\n" + std::string(99, 'q') + "\n",
         std::string(63, 'q') + "\n", -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir::write(m_path, c.content);
        m_reader.LoadTail();
        EXPECT_EQ(m_display.m_text, c.shown);
        EXPECT_EQ(m_reader.GetHistoryStart(), c.nHistoryStart);
        EXPECT_EQ(m_reader.GetReadPos(), static_cast<int64_t>(c.content.size()));
    }
}

TEST_F(HistoryReaderTest, StandardInputsSpoolStaysShownFromItsFirstByte)
{
    const std::string content = std::string(200, 'x') + "\nend\n";
    TempDir::write(m_path, content);
    m_reader.StartAtBeginning();
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, content.substr(0, 64));
    EXPECT_EQ(m_reader.GetHistoryStart(), 0);
    EXPECT_EQ(m_reader.LoadHistory(false), EHistory::FirstLine);
}

// Random files in either encoding, random read lengths and block sizes, the
// filter on or off with random texts and context counts: the full load shows
// what the whole file shows from its start on, and stepping back block by
// block (or to the start at once) ends with exactly the whole file's text.
TEST_F(HistoryReaderTest, SteppingBackFromAnyTailEndsWithWhatTheWholeFileShows)
{
    std::mt19937 rng(20261217);
    for (int round = 0; round < 300; ++round) {
        const bool bUtf8 = round % 2 == 1;
        const std::string content = RandomLog(rng, rng() % 120, bUtf8);
        const int nReadLength = 16 + static_cast<int>(rng() % 300);
        const size_t nBlock = 1 + rng() % 200;
        const bool bFilter = rng() % 2 == 0;
        const std::string typed = rng() % 3 == 0 ? (bUtf8 ? kUtf8[0] : "\xEA\xB0\x80") : "ERR";
        const std::string needle = typed == "ERR" ? typed : std::string(bUtf8 ? kUtf8[0] : kCp949[0]);
        const int context = static_cast<int>(rng() % 4);
        const bool bToStart = rng() % 4 == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << " length " << nReadLength << " block "
                                        << nBlock << " filter " << bFilter << " context " << context);

        TempDir::write(m_path, content);
        m_reader.GetEncoding().SetChoice(bUtf8 ? ESourceEncoding::Utf8 : ESourceEncoding::Cp949);
        m_reader.AllocateBuffers(nReadLength);
        m_reader.SetHistoryBlock(nBlock);
        m_host.m_bFilter = bFilter;
        m_host.m_strFilter = typed;
        m_host.m_nContext = context;
        auto shownFrom = [&](size_t nFrom) {
            return Decode(bFilter ? FilterFrom(content, needle, context, nFrom) : content.substr(nFrom),
                          bUtf8);
        };
        m_display.m_prepended.clear();
        m_reader.LoadTail();
        // The count of the lines before the tail comes at once, or only
        // after the steps back: the numbers come out the same.
        const bool bCountFirst = rng() % 2 == 0;
        const auto applyCounts = [&] {
            for (const CShownLineNumbers::SPendingCount& count : m_reader.PendingLineCounts())
                m_reader.ApplyLineCount(
                    count, std::count(content.begin(),
                                      content.begin() + static_cast<ptrdiff_t>(count.nOffset), '\n'));
        };
        if (bCountFirst)
            applyCounts();
        // Each shown line carries its number in the file.
        const auto expectNumbers = [&](size_t nFrom) {
            const std::vector<int64_t> expected = NumbersFrom(content, bFilter, needle, context, nFrom);
            for (size_t i = 0; i < expected.size(); ++i) {
                const CShownLineNumbers::SNumber number =
                    m_display.m_numbers.NumberAt(static_cast<int64_t>(i));
                ASSERT_EQ(number.eState, CShownLineNumbers::SNumber::EState::Known) << "display line " << i;
                ASSERT_EQ(number.nNumber, expected[i]) << "display line " << i;
            }
        };
        const int64_t nStart = m_reader.GetHistoryStart();
        if (nStart < 0) {
            // A line longer than the read length at the end.
            EXPECT_EQ(m_reader.LoadHistory(false), EHistory::Nothing);
            continue;
        }
        ASSERT_TRUE(nStart == 0 || content[static_cast<size_t>(nStart) - 1] == '\n');
        ASSERT_EQ(m_display.m_text, shownFrom(static_cast<size_t>(nStart)));

        if (bToStart) {
            EXPECT_EQ(m_reader.LoadHistory(true), EHistory::FirstLine);
            EXPECT_LE(m_display.m_prepended.size(), 1u);
        } else {
            int64_t nLast = nStart;
            for (int step = 0; nLast > 0 && step < 100000; ++step) {
                const EHistory e = m_reader.LoadHistory(false);
                ASSERT_TRUE(e == EHistory::Loaded || e == EHistory::FirstLine);
                // Every step moves back to a line start, the display holding
                // what the whole file shows from there.
                const int64_t nNow = m_reader.GetHistoryStart();
                ASSERT_LT(nNow, nLast);
                ASSERT_TRUE(nNow == 0 || content[static_cast<size_t>(nNow) - 1] == '\n');
                ASSERT_EQ(m_display.m_text, shownFrom(static_cast<size_t>(nNow)));
                if (bCountFirst)
                    expectNumbers(static_cast<size_t>(nNow));
                nLast = nNow;
                if (e == EHistory::FirstLine)
                    break;
            }
        }
        EXPECT_EQ(m_reader.GetHistoryStart(), 0);
        EXPECT_EQ(m_display.m_text, shownFrom(0));
        applyCounts();
        expectNumbers(0);
        EXPECT_EQ(m_reader.LoadHistory(false), EHistory::FirstLine);
    }
}

TEST_F(HistoryReaderTest, AppendsWhileReadingHistoryStayBelowIt)
{
    std::string content = NumberedLines("line ", 40);
    TempDir::write(m_path, content);
    m_reader.SetHistoryBlock(30);
    m_reader.LoadTail();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(m_reader.LoadHistory(false), EHistory::Loaded);
        const std::string more = "new " + std::to_string(i) + "\n";
        TempDir::append(m_path, more);
        content += more;
        m_reader.PollTail();
    }
    EXPECT_EQ(m_reader.LoadHistory(true), EHistory::FirstLine);
    EXPECT_EQ(m_display.m_text, content);
}

TEST_F(HistoryReaderTest, TheTextBoundStopsTheStepsAndSaysSo)
{
    std::string content = NumberedLines("line ", 200);
    TempDir::write(m_path, content);
    m_reader.SetHistoryBlock(40);
    m_reader.SetTextBound(300);
    m_reader.LoadTail();
    const std::vector<EHistory> outcomes = StepBack();
    EXPECT_EQ(outcomes.back(), EHistory::BoundStop);
    // The last block read is taken as far as it fits: up to a line short of
    // the bound.
    EXPECT_LE(m_display.m_text.size(), 300u);
    EXPECT_GT(m_display.m_text.size(), 300u - 10u);
    EXPECT_EQ(m_display.m_text, content.substr(static_cast<size_t>(m_reader.GetHistoryStart())));
    // Ctrl+Home too stops there, and so does every later step.
    EXPECT_EQ(m_reader.LoadHistory(true), EHistory::BoundStop);
    EXPECT_EQ(m_reader.LoadHistory(false), EHistory::BoundStop);

    // Everything back to the start at once: as much as fits, one insert.
    m_reader.LoadTail();
    m_display.m_prepended.clear();
    EXPECT_EQ(m_reader.LoadHistory(true), EHistory::BoundStop);
    EXPECT_EQ(m_display.m_prepended.size(), 1u);
    EXPECT_LE(m_display.m_text.size(), 300u);
    EXPECT_EQ(m_display.m_text, content.substr(static_cast<size_t>(m_reader.GetHistoryStart())));

    // Lines the display dropped from its top to keep within its bound: what
    // was before them is out of reach.
    m_reader.SetTextBound(0);
    m_reader.LoadTail();
    m_reader.OnDisplayStartDropped();
    EXPECT_EQ(m_reader.LoadHistory(false), EHistory::BoundStop);
    // A full load starts again from the tail.
    m_reader.LoadTail();
    EXPECT_EQ(m_reader.LoadHistory(false), EHistory::Loaded);
}

TEST_F(HistoryReaderTest, AReadForTheTextBeforeAFullLoadIsNotShown)
{
    std::string content = NumberedLines("old ", 50);
    TempDir::write(m_path, content);
    m_reader.LoadTail();
    CHistoryRead::SRequest request;
    ASSERT_EQ(m_reader.MakeHistoryRequest(false, 1, request), EHistory::Started);
    CHistoryRead::SResult result;
    CFaultyFileAccess file;
    CHistoryRead::Run(file, request, result);
    ASSERT_EQ(result.eState, CHistoryRead::EState::Done);
    // The file shrank meanwhile: loaded again from its tail.
    TempDir::write(m_path, "short\n");
    m_reader.PollTail();
    ASSERT_EQ(m_display.m_text, "short\n");
    EXPECT_EQ(m_reader.ApplyHistory(result), EHistory::Stale);
    EXPECT_EQ(m_display.m_text, "short\n");
    EXPECT_TRUE(m_display.m_prepended.empty());
    EXPECT_EQ(m_reader.LoadHistory(false), EHistory::FirstLine);
}

TEST_F(HistoryReaderTest, AnotherFileUnderThePathIsNotMixedIn)
{
    std::string content = NumberedLines("first file ", 50);
    struct SCase {
        const char* name;
        bool bRename; // a new file under the path, or the same one written anew
    };
    for (const SCase c : {SCase{"replaced", true}, SCase{"rewritten in place", false}}) {
        SCOPED_TRACE(c.name);
        TempDir::write(m_path, content);
        m_reader.LoadTail();
        const std::string shown = m_display.m_text;
        std::string other = content;
        for (char& ch : other)
            ch = ch == 'f' ? 'F' : ch;
        if (c.bRename) {
            const std::string temp = m_dir.file("new.log");
            TempDir::write(temp, other);
            std::filesystem::rename(temp, m_path);
        } else {
            TempDir::write(m_path, other);
        }
        EXPECT_EQ(m_reader.LoadHistory(false), EHistory::OtherFile);
        EXPECT_EQ(m_display.m_text, shown);
    }
}

TEST_F(HistoryReaderTest, AStoppedReadShowsNothing)
{
    std::string content = NumberedLines("line ", 50);
    TempDir::write(m_path, content);
    m_reader.SetHistoryBlock(16);
    m_reader.LoadTail();
    const std::string shown = m_display.m_text;
    CHistoryRead::SRequest request;
    ASSERT_EQ(m_reader.MakeHistoryRequest(true, 1, request), EHistory::Started);
    // Raised after the third block.
    std::atomic<bool> stop{false};
    int reports = 0;
    const CScanControl control(&stop, [&](int64_t, int64_t) {
        if (++reports == 3)
            stop = true;
    });
    CHistoryRead::SResult result;
    CFaultyFileAccess file;
    CHistoryRead::Run(file, request, result, control);
    EXPECT_EQ(result.eState, CHistoryRead::EState::Cancelled);
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(m_reader.ApplyHistory(result), EHistory::Cancelled);
    EXPECT_EQ(m_display.m_text, shown);
    // The next read starts where the shown text begins, as before.
    EXPECT_EQ(m_reader.LoadHistory(true), EHistory::FirstLine);
    EXPECT_EQ(m_display.m_text, content);
}

TEST_F(HistoryReaderTest, TheSelectionStaysOnItsTextThroughAPrependAndAnAppend)
{
    TempDir::write(m_path, std::string(100, 'a') + "\nshown line\n");
    m_reader.LoadTail();
    ASSERT_EQ(m_display.m_text, "shown line\n");
    m_display.m_selStart = 0;
    m_display.m_selEnd = 5;
    ASSERT_EQ(m_reader.LoadHistory(false), EHistory::FirstLine);
    TempDir::append(m_path, "more\n");
    m_reader.PollTail();
    EXPECT_EQ(m_display.m_text.substr(static_cast<size_t>(m_display.m_selStart),
                                      static_cast<size_t>(m_display.m_selEnd - m_display.m_selStart)),
              "shown");
}

TEST_F(HistoryReaderTest, AFollowedDisplayKeepsItsWindowAndTheLinesLetGoComeBack)
{
    std::string content = NumberedLines("line ", 40);
    TempDir::write(m_path, content);
    m_reader.AllocateBuffers(200);
    m_reader.SetHistoryBlock(100);
    m_reader.SetHeldWindow(1000);
    m_display.m_bReleases = true;
    m_reader.LoadTail();
    for (int i = 0; i < 30; ++i) {
        const std::string more = NumberedLines(("burst " + std::to_string(i) + " ").c_str(), 20);
        TempDir::append(m_path, more);
        content += more;
        while (m_reader.PollTail()) {
        }
        // What the display holds is the end of the file from a line start
        // on, and never much more than the window.
        const auto nStart = static_cast<size_t>(m_reader.GetHistoryStart());
        ASSERT_TRUE(nStart == 0 || content[nStart - 1] == '\n');
        ASSERT_EQ(m_display.m_text, content.substr(nStart));
        ASSERT_LE(m_display.m_text.size(), 1000u + more.size());
    }
    EXPECT_GT(m_reader.GetHistoryStart(), 0);
    // The display was asked for room ahead of its text, twice what it was
    // about to hold each time, in a few steps up to what the window needs.
    ASSERT_FALSE(m_display.m_reserved.empty());
    long long nLast = 0;
    for (const auto& [nBytes, nHeld] : m_display.m_reserved) {
        EXPECT_GT(nBytes, nLast);
        EXPECT_GE(nBytes, std::min(2 * nHeld, 1250ll));
        EXPECT_LE(nBytes, 1250);
        nLast = nBytes;
    }
    EXPECT_EQ(nLast, 1250);
    EXPECT_LE(m_display.m_reserved.size(), 4u);

    // A bookmark (or a selection) keeps its line and all after it.
    const std::string bookmarked = m_display.m_text.substr(0, m_display.m_text.find('\n') + 1);
    m_display.m_nKeepLine = 0;
    for (int i = 0; i < 5; ++i) {
        const std::string more = NumberedLines("kept ", 30);
        TempDir::append(m_path, more);
        content += more;
        while (m_reader.PollTail()) {
        }
    }
    EXPECT_EQ(m_display.m_text.substr(0, bookmarked.size()), bookmarked);
    EXPECT_GT(m_display.m_text.size(), 2000u);

    // Scrolled back to the start, the display holds the whole file, each
    // line with its number.
    m_display.m_nKeepLine = -1;
    EXPECT_EQ(m_reader.LoadHistory(true), EHistory::FirstLine);
    EXPECT_EQ(m_display.m_text, content);
    for (const CShownLineNumbers::SPendingCount& count : m_reader.PendingLineCounts())
        m_reader.ApplyLineCount(
            count,
            std::count(content.begin(), content.begin() + static_cast<ptrdiff_t>(count.nOffset), '\n'));
    const int64_t nLines = std::count(content.begin(), content.end(), '\n');
    for (int64_t i = 0; i < nLines; ++i)
        ASSERT_EQ(m_display.m_numbers.NumberAt(i).nNumber, i + 1) << "display line " << i;
}

TEST_F(HistoryReaderTest, LinesLetGoWhileFollowingAreReadBackAsTheWholeFileShowsThem)
{
    std::mt19937 rng(20261218);
    int nReleased = 0;
    for (int round = 0; round < 200; ++round) {
        const bool bUtf8 = round % 2 == 1;
        std::string content = RandomLog(rng, 40 + rng() % 300, bUtf8);
        // Now and then a carriage return alone, which the display takes for
        // a line end and the file's numbers do not.
        if (rng() % 8 == 0) {
            const size_t at = rng() % content.size();
            if (content[at] != '\n' && (at == 0 || content[at - 1] != '\r'))
                content.insert(at, "\r");
        }
        int nReadLength = 16 + static_cast<int>(rng() % 300);
        const bool bFilter = rng() % 2 == 0;
        // The filter judges a line longer than the read length in pieces,
        // which the whole file's filter does not: its lines fit.
        if (bFilter) {
            size_t nLongest = 0;
            for (size_t pos = 0; pos < content.size();) {
                const size_t end = std::min(content.find('\n', pos), content.size() - 1) + 1;
                nLongest = std::max(nLongest, end - pos);
                pos = end;
            }
            nReadLength = std::max(nReadLength, static_cast<int>(nLongest) + 1);
        }
        const std::string needle = "ERR";
        const int context = static_cast<int>(rng() % 4);
        const int64_t nWindow = 64 + static_cast<int64_t>(rng() % 1500);
        SCOPED_TRACE(testing::Message() << "round " << round << " length " << nReadLength << " filter "
                                        << bFilter << " context " << context << " window " << nWindow);

        size_t nWritten = rng() % (content.size() / 2 + 1);
        TempDir::write(m_path, content.substr(0, nWritten));
        m_reader.GetEncoding().SetChoice(bUtf8 ? ESourceEncoding::Utf8 : ESourceEncoding::Cp949);
        m_reader.AllocateBuffers(nReadLength);
        m_reader.SetHistoryBlock(1 + rng() % 200);
        m_reader.SetHeldWindow(nWindow);
        m_host.m_bFilter = bFilter;
        m_host.m_strFilter = needle;
        m_host.m_nContext = context;
        m_display.m_bReleases = true;
        m_display.m_nKeepLine = -1;
        m_display.m_nReleases = 0;
        m_reader.LoadTail();
        // The rest comes in pieces cut anywhere, each polled; now and then
        // the user reads away from the end, sets a bookmark, or scrolls back
        // a step (or to the start) while the text keeps coming.
        while (nWritten < content.size()) {
            const size_t n = std::min(content.size() - nWritten, size_t{1} + rng() % 120);
            TempDir::append(m_path, content.substr(nWritten, n));
            nWritten += n;
            switch (rng() % 12) {
            case 0:
                m_display.m_bReleases = !m_display.m_bReleases;
                break;
            case 1:
                m_display.m_nKeepLine = m_display.m_nKeepLine < 0 ? static_cast<long long>(rng() % 5) : -1;
                break;
            case 2:
                m_reader.LoadHistory(false);
                break;
            case 3:
                // Back to the start, then on at the end again: the lines go
                // again at the blocks the read put above.
                if (rng() % 3 == 0)
                    m_reader.LoadHistory(true);
                break;
            default:
                break;
            }
            while (m_reader.PollTail()) {
            }
        }
        nReleased += m_display.m_nReleases;

        const auto shownFrom = [&](size_t nFrom) {
            return Decode(bFilter ? FilterFrom(content, needle, context, nFrom) : content.substr(nFrom),
                          bUtf8);
        };
        const int64_t nStart = m_reader.GetHistoryStart();
        if (nStart < 0)
            continue; // a first line longer than the read length: nothing goes
        ASSERT_TRUE(nStart == 0 || content[static_cast<size_t>(nStart) - 1] == '\n');
        ASSERT_EQ(m_display.m_text, shownFrom(static_cast<size_t>(nStart)));
        m_display.m_nKeepLine = -1;
        const EHistory e = m_reader.LoadHistory(true);
        ASSERT_TRUE(e == EHistory::FirstLine) << static_cast<int>(e);
        ASSERT_EQ(m_display.m_text, shownFrom(0));
        for (const CShownLineNumbers::SPendingCount& count : m_reader.PendingLineCounts())
            m_reader.ApplyLineCount(
                count,
                std::count(content.begin(), content.begin() + static_cast<ptrdiff_t>(count.nOffset), '\n'));
        const std::vector<int64_t> expected = NumbersFrom(content, bFilter, needle, context, 0);
        for (size_t i = 0; i < expected.size(); ++i) {
            const CShownLineNumbers::SNumber number = m_display.m_numbers.NumberAt(static_cast<int64_t>(i));
            ASSERT_EQ(number.eState, CShownLineNumbers::SNumber::EState::Known) << "display line " << i;
            ASSERT_EQ(number.nNumber, expected[i]) << "display line " << i;
        }
    }
    // The rounds did let lines go (the cases above are not all kept whole).
    EXPECT_GT(nReleased, 100);
}

} // namespace
