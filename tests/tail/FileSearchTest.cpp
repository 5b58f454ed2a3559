/*
 * Checks the search that runs backwards from an offset in a file: called directly through
 * FindBefore(), run on a thread of its own through Run(), and the helper LineStartOf(). The first
 * test compares it with a plain byte by byte search over random texts, where CFilterReference
 * tells which lines a filter shows. The others use fixed texts whose offsets follow from simple
 * arithmetic. The tests of Run() wait on promises that its callbacks fulfil, so they depend on no
 * sleep or timing.
 */
#include "CFilterReference.h"
#include "HistoryFixture.h"
#include "tail/CFileSearch.h"

#include <atomic>
#include <future>
#include <random>
#include <set>
#include <sstream>

namespace {

class FileSearchTest : public HistoryFixture {};

// A search of the text in UTF-8, case ignored, filter off.
CFileSearch::SQuery Query(const char* text)
{
    CFileSearch::SQuery query;
    query.strText = text;
    query.eEncoding = ESourceEncoding::Utf8;
    return query;
}

// The file's lines, each numbered at its start so that the filter's output
// tells which of them it shows.
struct SLines {
    std::string text;
    std::vector<int64_t> starts; // line starts, then the text's end
};

// Gives one more start than there are lines. For "0:ab\n1:x\n" the starts are 0, 5 and 9, the last
// being the size of the text, so a line's end is the start after it.
SLines MakeLines(std::mt19937& rng, int nLines)
{
    static const char* const kWords[] = {"ab", "AB", "x", "cd", "abab", " ", "Ab"};
    SLines lines;
    for (int i = 0; i < nLines; ++i) {
        lines.starts.push_back(static_cast<int64_t>(lines.text.size()));
        lines.text += std::to_string(i) + ":";
        // Words are joined without a gap, so matches also arise across their borders: "x" and "cd"
        // make "xcd", and "ab" and "AB" hold "ba" when case is ignored.
        const int nWords = static_cast<int>(rng() % 5);
        for (int w = 0; w < nWords; ++w)
            lines.text += kWords[rng() % std::size(kWords)];
        lines.text += '\n';
    }
    lines.starts.push_back(static_cast<int64_t>(lines.text.size()));
    return lines;
}

// The indexes of the lines the filter of the whole file shows.
std::set<int> ShownLines(const std::string& text, const std::string& filter, int context)
{
    std::set<int> shown;
    // The number before the colon identifies a line even where two lines hold the same words:
    // "12:abx" gives 12.
    std::istringstream in(CFilterReference::Filter(text, filter, context));
    for (std::string line; std::getline(in, line);)
        shown.insert(std::stoi(line.substr(0, line.find(':'))));
    return shown;
}

// The loop runs over the length of a and reads b at the same places, so b must be at least as
// long. The caller cuts its piece to the length of the text it looks for.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower() is defined for unsigned char values and EOF only, so a plain char that
        // may be negative is converted first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

TEST_F(FileSearchTest, FindsTheLastMatchInALineTheFilterShowsBeforeTheEnd)
{
    // "b:" occurs in no line, as a colon only follows digits, and covers the search without a hit.
    // "d\n" takes in the line end, and the filter "zz" shows no line at all.
    static const char* const kFinds[] = {"ab", "AB", "ba", "xcd", "b:", "d\n"};
    static const char* const kFilters[] = {"x", "cd", "abab", "zz"};
    std::mt19937 rng(20261217);
    for (int round = 0; round < 400; ++round) {
        const SLines lines = MakeLines(rng, 1 + static_cast<int>(rng() % 60));
        CFileSearch::SQuery query;
        query.strText = kFinds[rng() % std::size(kFinds)];
        query.bMatchCase = rng() % 2 == 0;
        query.eEncoding = ESourceEncoding::Utf8;
        query.bFilter = rng() % 3 != 0;
        query.strFilter = kFilters[rng() % std::size(kFilters)];
        query.nContext = static_cast<int>(rng() % 4);
        // The index may be 0, which leaves nothing before the end to search, or the last entry,
        // which takes in the whole text.
        const size_t nEndLine = rng() % lines.starts.size();
        const int64_t nEnd = lines.starts[nEndLine];
        Open(lines.text);

        // The last place a match starts in a counted line before nEnd, that
        // ends by nEnd.
        const std::set<int> shown =
            query.bFilter ? ShownLines(lines.text, query.strFilter, query.nContext) : std::set<int>();
        int64_t nExpected = -1;
        // Starts at the last place from which a match still ends by nEnd and stops at the first
        // hit going down. The size is made signed first: when the text is longer than nEnd the
        // start is negative, the loop is not entered and -1 stays.
        for (int64_t at = nEnd - static_cast<int64_t>(query.strText.size()); at >= 0 && nExpected < 0; --at) {
            const std::string_view here(lines.text.data() + at, query.strText.size());
            const bool bMatch =
                query.bMatchCase ? here == query.strText : SameIgnoringAsciiCase(here, query.strText);
            const auto line = static_cast<int>(
                std::upper_bound(lines.starts.begin(), lines.starts.end(), at) - lines.starts.begin() - 1);
            if (bMatch && (!query.bFilter || shown.count(line) > 0))
                nExpected = at;
        }

        CFileSearch::SHit hit;
        ASSERT_EQ(CFileSearch::FindBefore(m_file, query, nEnd, hit), EScanResult::Done);
        SCOPED_TRACE("round " + std::to_string(round) + " find '" + query.strText + "' filter '" +
                     (query.bFilter ? query.strFilter : std::string("(off)")) + "' context " +
                     std::to_string(query.nContext));
        // A search that finds nothing is still Done; offset -1 is what tells it from a hit.
        ASSERT_EQ(hit.nOffset, nExpected);
        if (nExpected >= 0) {
            EXPECT_EQ(hit.nLength, query.strText.size());
            const int64_t nLineStart =
                *(std::upper_bound(lines.starts.begin(), lines.starts.end(), nExpected) - 1);
            EXPECT_EQ(hit.nLineStart, nLineStart);
        }
    }
}

TEST_F(FileSearchTest, ASearchOnItsThreadCountsTheLineOfAHitTheViewWillNotLoad)
{
    std::string text;
    for (int i = 1; i <= 5000; ++i)
        text += (i == 1234 ? std::string("needle here ") : std::string("line ")) + std::to_string(i) + "\n";
    Open(text);
    // Open() fills in the identity of the file. The search is given it along with the path, so
    // that it can tell whether the name still leads to the same file.
    IFileAccess::SInfo identity;
    m_file.Close();
    ASSERT_TRUE(m_file.Open(m_path, identity));
    const auto nEnd = static_cast<int64_t>(text.size());
    const auto nHit = static_cast<int64_t>(text.find("needle"));

    struct SCase {
        const char* name;
        int64_t nLoadLimit; // hits whose line starts before it are counted
        bool bSameFile;
        EScanResult eResult;
        int64_t nLine;
    };
    // With limit 0 no line starts before it, so the hit is left uncounted and the line is 0. With
    // the limit at the end of the text the line is counted from one: 1234.
    const SCase cases[] = {
        {"within what the view loads", 0, true, EScanResult::Done, 0},
        {"beyond it: the line counted", nEnd, true, EScanResult::Done, 1234},
        {"another file under the name", 0, false, EScanResult::Failed, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Another inode number stands for a file that was replaced under the same name. The search
        // must then fail and not report offsets of the wrong file.
        IFileAccess::SInfo asked = identity;
        if (!c.bSameFile)
            asked.inode += 1;
        CFileSearch search;
        std::promise<CFileSearch::SOutcome> done;
        int64_t nLastDone = 0;
        search.Run(
            m_path, asked, Query("NEEDLE"), nEnd, c.nLoadLimit,
            [&](int64_t nDone, int64_t nTotal) {
                // The total is the distance to search, here from the start of the file to nEnd,
                // and the part done must not go backwards.
                EXPECT_EQ(nTotal, nEnd);
                EXPECT_GE(nDone, nLastDone);
                nLastDone = nDone;
            },
            [&](const CFileSearch::SOutcome& outcome) { done.set_value(outcome); });
        const CFileSearch::SOutcome outcome = done.get_future().get();
        EXPECT_EQ(outcome.eResult, c.eResult);
        if (c.eResult == EScanResult::Done) {
            EXPECT_EQ(outcome.hit.nOffset, nHit);
            EXPECT_EQ(outcome.nLine, c.nLine);
        }
    }
}

TEST_F(FileSearchTest, AStoppedSearchSaysNothing)
{
    // More than one chunk: the stop flag is looked at between chunks.
    const std::string text(size_t{4} << 20, 'a');
    Open(text);
    IFileAccess::SInfo identity;
    m_file.Close();
    ASSERT_TRUE(m_file.Open(m_path, identity));
    std::atomic<int> nDone{0};
    std::promise<void> started;
    std::promise<void> stopAsked;
    std::shared_future<void> proceed = stopAsked.get_future().share();
    // Progress can be told more than once, but a promise can be fulfilled only once: a second
    // set_value() would throw.
    bool bStarted = false;
    CFileSearch search;
    // The search waits after its first chunk until the stop is asked for,
    // so the stop always comes while it is on its way.
    search.Run(
        m_path, identity, Query("b"), static_cast<int64_t>(text.size()), 0,
        [&](int64_t, int64_t) {
            if (!bStarted) {
                bStarted = true;
                started.set_value();
                proceed.wait();
            }
        },
        [&](const CFileSearch::SOutcome&) { ++nDone; });
    started.get_future().wait();
    // The stop is asked for while the callback still waits. In the other order the search could
    // run through its remaining chunks and report an outcome before it saw the flag.
    search.RequestStop();
    stopAsked.set_value();
    search.Stop();
    EXPECT_EQ(nDone.load(), 0);
}

TEST_F(FileSearchTest, TheLineStartOfAnOffsetLooksBackAcrossChunks)
{
    const std::string longLine(200000, 'a');
    // "first\n" takes bytes 0 to 5, the long line starts at 6 and takes 200001 bytes with its
    // newline, and "last" starts at 200007.
    Open("first\n" + longLine + "\nlast");
    int64_t nStart = -1;
    ASSERT_TRUE(CFileSearch::LineStartOf(m_file, 6 + 150000, nStart));
    EXPECT_EQ(nStart, 6);
    // No newline comes before offset 3, so the look back ends at the start of the file and gives
    // 0.
    ASSERT_TRUE(CFileSearch::LineStartOf(m_file, 3, nStart));
    EXPECT_EQ(nStart, 0);
    ASSERT_TRUE(CFileSearch::LineStartOf(m_file, 6 + 200001 + 2, nStart));
    EXPECT_EQ(nStart, 6 + 200001);
}

} // namespace
