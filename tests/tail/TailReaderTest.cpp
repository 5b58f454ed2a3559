#include "CFaultyFileAccess.h"
#include "CFilterReference.h"
#include "CRecordingDisplay.h"
#include "CScriptedHost.h"
#include "ShownTail.h"
#include "TempDir.h"
#include "tail/CSystemFileAccess.h"
#include "tail/CTailReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

// Printable bytes that never repeat within a line, so a wrong offset shows.
std::string Bytes(size_t count, size_t seed = 0)
{
    std::string s(count, ' ');
    for (size_t i = 0; i < count; ++i)
        s[i] = (i + seed) % 61 == 60 ? '\n' : static_cast<char>('!' + (i + seed) % 61);
    return s;
}

class TailReaderTest : public testing::Test {
  protected:
    explicit TailReaderTest(int64_t nSettledNs = CSystemFileAccess::kSettledNs)
        : m_path(m_dir.file("app.log")), m_file(nSettledNs), m_reader(m_host, m_display, m_file)
    {
        m_reader.SetPath(m_path);
        m_reader.AllocateBuffers(50000);
        // A clock that stands still: no slice ends by its time however slow
        // the machine, only by its bytes (SlicedReaderTest moves it).
        m_reader.SetClock([] { return int64_t{0}; });
    }

    // What the view does on each poll tick.
    void Tick()
    {
        if (m_reader.IsFileMissing())
            m_reader.LoadTail();
        else
            m_reader.PollTail();
    }
    void ForgetCalls()
    {
        m_display.m_calls.clear();
        m_display.m_appended.clear();
        m_host.m_sizeTexts.clear();
    }
    std::string LastSizeText() const { return m_host.m_sizeTexts.empty() ? "" : m_host.m_sizeTexts.back(); }

    TempDir m_dir;
    std::string m_path;
    CScriptedHost m_host;
    CRecordingDisplay m_display;
    CFaultyFileAccess m_file;
    CTailReader m_reader;
};

TEST_F(TailReaderTest, FullLoadShowsTheLastBufferOfTheFile)
{
    for (size_t size : {0u, 1u, 49999u, 50000u, 50001u, 120000u}) {
        SCOPED_TRACE(size);
        const std::string content = Bytes(size);
        TempDir::write(m_path, content);
        m_reader.LoadTail();
        EXPECT_EQ(m_display.m_text, ShownTail(content, 50000));
        EXPECT_EQ(m_reader.GetReadPos(), static_cast<int64_t>(size));
        EXPECT_EQ(LastSizeText(), std::to_string(size) + " bytes");
        EXPECT_FALSE(m_reader.IsFileMissing());
    }
}

TEST_F(TailReaderTest, ABacklogOfManyReadLengthsIsReadInOnePollAsOneAppend)
{
    TempDir::write(m_path, "start\n");
    m_reader.LoadTail();
    const std::string added = Bytes(520000, 7);
    TempDir::append(m_path, added);
    ForgetCalls();

    EXPECT_FALSE(m_reader.PollTail());
    ASSERT_EQ(m_display.m_appended.size(), 1u);
    EXPECT_EQ(m_display.m_appended[0], added);
    EXPECT_EQ(m_display.m_text, "start\n" + added);
    EXPECT_EQ(m_reader.GetReadPos(), 520006);
    EXPECT_EQ(m_host.m_sizeTexts, std::vector<std::string>(1, "520006 bytes"));
    // Nothing left for the next poll.
    ForgetCalls();
    EXPECT_FALSE(m_reader.PollTail());
    EXPECT_TRUE(m_display.m_appended.empty());
}

// The reader's clock, moved by the test: every look at it takes a step.
class SlicedReaderTest : public TailReaderTest {
  protected:
    SlicedReaderTest()
    {
        m_reader.SetClock([this] { return m_nNowMs += m_nStepMs; });
    }
    int64_t m_nNowMs = 0;
    int64_t m_nStepMs = 0;
};

TEST_F(SlicedReaderTest, ASliceEndsWithItsTimeAndTheNextGoesOnWhereItStopped)
{
    m_reader.AllocateBuffers(10000);
    TempDir::write(m_path, "start\n");
    m_reader.LoadTail();
    const std::string added = Bytes(400000, 3);
    TempDir::append(m_path, added);
    ForgetCalls();

    // Each read costs the clock 4 ms: a slice takes about five reads.
    m_nStepMs = 4;
    int nSlices = 0;
    while (m_reader.PollTail()) {
        ++nSlices;
        ASSERT_LT(nSlices, 100);
        EXPECT_EQ(m_display.m_appended.size(), static_cast<size_t>(nSlices)) << "one append per slice";
        EXPECT_LE(m_display.m_appended.back().size(), 60000u);
    }
    EXPECT_GT(nSlices, 5);
    // Every byte once, in order.
    EXPECT_EQ(m_display.m_text, "start\n" + added);
    EXPECT_EQ(m_reader.GetReadPos(), 400006);
}

TEST_F(SlicedReaderTest, TheSliceBudgetFollowsWhatTheLastSliceManaged)
{
    m_reader.AllocateBuffers(10000);
    // The whole backlog stays in the display: the budget alone ends slices.
    m_reader.SetHeldWindow(0);
    TempDir::write(m_path, "");
    m_reader.LoadTail();
    TempDir::append(m_path, Bytes(8u << 20, 1));
    const size_t first = m_reader.GetSliceBytes();
    // A clock that stands still: the bytes end each slice, and the budget
    // grows while slices cost nothing.
    ASSERT_TRUE(m_reader.PollTail());
    EXPECT_GE(m_display.m_text.size(), first);
    EXPECT_LT(m_display.m_text.size(), first + 10000);
    EXPECT_EQ(m_reader.GetSliceBytes(), 2 * first);
    // Slices that take too long halve it, down to one read length.
    m_nStepMs = CTailReader::kSliceMs;
    for (int i = 0; i < 20 && m_reader.GetSliceBytes() > 10000u; ++i)
        ASSERT_TRUE(m_reader.PollTail());
    EXPECT_EQ(m_reader.GetSliceBytes(), 10000u);
    m_nStepMs = 0;
    while (m_reader.PollTail()) {
    }
    EXPECT_EQ(m_display.m_text, Bytes(8u << 20, 1));
}

TEST_F(SlicedReaderTest, TwoReadersTakingTurnsBothMoveOnEveryRound)
{
    TempDir::write(m_path, "");
    const std::string otherPath = m_dir.file("other.log");
    TempDir::write(otherPath, "");
    CRecordingDisplay otherDisplay;
    CFaultyFileAccess otherFile;
    CTailReader other(m_host, otherDisplay, otherFile);
    int64_t nOtherMs = 0;
    other.SetClock([&nOtherMs] { return nOtherMs += 3; });
    other.SetPath(otherPath);
    other.AllocateBuffers(5000);
    m_reader.AllocateBuffers(7000);
    m_reader.LoadTail();
    other.LoadTail();
    const std::string mine = Bytes(300000, 1);
    const std::string theirs = Bytes(200000, 2);
    TempDir::append(m_path, mine);
    TempDir::append(otherPath, theirs);

    m_nStepMs = 5;
    bool bMine = true;
    bool bTheirs = true;
    int nRounds = 0;
    while (bMine || bTheirs) {
        const size_t nMineBefore = m_display.m_text.size();
        const size_t nTheirsBefore = otherDisplay.m_text.size();
        if (bMine)
            bMine = m_reader.PollTail();
        if (bTheirs)
            bTheirs = other.PollTail();
        ++nRounds;
        ASSERT_LT(nRounds, 200);
        // Neither waits for the other's whole catch-up.
        if (nRounds == 1) {
            EXPECT_GT(m_display.m_text.size(), nMineBefore);
            EXPECT_GT(otherDisplay.m_text.size(), nTheirsBefore);
            EXPECT_TRUE(bMine);
            EXPECT_TRUE(bTheirs);
        }
    }
    EXPECT_EQ(m_display.m_text, mine);
    EXPECT_EQ(otherDisplay.m_text, theirs);
}

TEST_F(TailReaderTest, ABacklogBeyondTheTextBoundSkipsToItsLastWholeLines)
{
    struct Case {
        const char* name;
        std::string shownBefore; // the display ends inside a line or not
        bool bFilter;
    };
    const Case cases[] = {
        {"after a whole line", "start\n", false},
        {"inside a line", "start, cut", false},
        {"filter on: every line judged", "start\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.m_messages.clear();
        m_host.m_bFilter = c.bFilter;
        m_host.m_strFilter = "line";
        m_reader.AllocateBuffers(1000);
        m_reader.SetTextBound(2000);
        TempDir::write(m_path, c.shownBefore);
        m_reader.LoadTail();
        ForgetCalls();
        std::string backlog;
        for (int i = 0; i < 500; ++i)
            backlog += "line " + std::to_string(i) + " of the backlog\n";
        TempDir::append(m_path, backlog);
        while (m_reader.PollTail()) {
        }
        const std::string whole = c.shownBefore + backlog;
        if (c.bFilter) {
            EXPECT_EQ(m_display.m_text, backlog);
            EXPECT_TRUE(m_host.m_messages.empty());
            continue;
        }
        // The kept part: whole lines, no more than the bound, ending with
        // the file's end, and the line the display was inside ended.
        const std::string kept = m_display.m_appended.at(0);
        ASSERT_LE(kept.size(), 2001u);
        const size_t nKeptStart = whole.size() - kept.size();
        EXPECT_EQ(whole.substr(nKeptStart), kept);
        EXPECT_GT(kept.size(), 2000u - 40);
        const bool bMidLine = c.shownBefore.back() != '\n';
        EXPECT_EQ(whole[nKeptStart - 1] == '\n', !bMidLine);
        EXPECT_EQ(kept[0] == '\n', bMidLine);
        ASSERT_EQ(m_host.m_messages.size(), 1u);
        const std::string skipped = std::to_string(nKeptStart - c.shownBefore.size());
        EXPECT_NE(m_host.m_messages[0].find(skipped + " 바이트"), std::string::npos) << m_host.m_messages[0];
        // Followed on from there as usual.
        TempDir::append(m_path, "after\n");
        m_reader.PollTail();
        EXPECT_EQ(m_display.m_text, c.shownBefore + kept + "after\n");
    }
}

TEST_F(TailReaderTest, AStreamFollowedFromItsStartShowsEveryByteOnce)
{
    // Standard input's spool: the first full load that finds the file starts
    // at its first byte, a missing file keeps that for when it comes, and
    // the ticks go on from there; later full loads show the tail again.
    m_reader.StartAtBeginning();
    m_reader.LoadTail();
    EXPECT_TRUE(m_reader.IsFileMissing());
    const std::string early = Bytes(120000, 3);
    TempDir::write(m_path, early);
    Tick();
    EXPECT_EQ(m_display.m_text, early.substr(0, 50000));
    EXPECT_EQ(m_reader.GetReadPos(), 50000);
    const std::string late = Bytes(30000, 5);
    TempDir::append(m_path, late);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(m_display.m_text, early + late);
    EXPECT_EQ(m_reader.GetReadPos(), 150000);

    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, ShownTail(early + late, 50000));
}

TEST_F(TailReaderTest, TruncatedFileIsReloadedThenFollowed)
{
    TempDir::write(m_path, Bytes(1000));
    m_reader.LoadTail();
    TempDir::write(m_path, "");
    Tick();
    EXPECT_EQ(m_display.m_text, "");
    EXPECT_EQ(m_reader.GetReadPos(), 0);
    EXPECT_EQ(LastSizeText(), "0 bytes");

    TempDir::append(m_path, "after\n");
    ForgetCalls();
    Tick();
    EXPECT_EQ(m_display.m_appended, std::vector<std::string>{"after\n"});
    EXPECT_EQ(m_display.m_text, "after\n");
}

TEST_F(TailReaderTest, DeletedFileEmptiesTheDisplayUntilItIsBack)
{
    TempDir::write(m_path, "old\n");
    m_reader.LoadTail();
    ASSERT_EQ(std::remove(m_path.c_str()), 0);
    ForgetCalls();
    Tick();
    EXPECT_TRUE(m_reader.IsFileMissing());
    EXPECT_EQ(m_display.m_text, "");
    EXPECT_TRUE(m_host.m_sizeTexts.empty()) << "the size pane keeps the last size";

    Tick();
    EXPECT_TRUE(m_reader.IsFileMissing());
    TempDir::write(m_path, "new file\n");
    Tick();
    EXPECT_FALSE(m_reader.IsFileMissing());
    EXPECT_EQ(m_display.m_text, "new file\n");
    EXPECT_EQ(LastSizeText(), "9 bytes");
}

TEST_F(TailReaderTest, PathMissingAtStartIsPickedUpWhenCreated)
{
    m_reader.LoadTail();
    EXPECT_TRUE(m_reader.IsFileMissing());
    EXPECT_EQ(m_display.m_calls, std::vector<std::string>{"SetText"});
    EXPECT_TRUE(m_host.m_sizeTexts.empty());

    TempDir::write(m_path, "hello\n");
    Tick();
    EXPECT_EQ(m_display.m_text, "hello\n");
    EXPECT_EQ(m_reader.GetReadPos(), 6);
}

TEST_F(TailReaderTest, AZeroByteShowsAsAMarkAndHidesNothingAfterIt)
{
    const std::string mark = CFileEncoding::kZeroMark;
    TempDir::write(m_path, std::string("one\ntwo \0 after nul\nthree\n", 26));
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, "one\ntwo " + mark + " after nul\nthree\n");
    EXPECT_EQ(m_reader.GetReadPos(), 26);

    // In an append too, and the next line stays a line of its own.
    TempDir::append(m_path, std::string("x\0\0y\n", 5));
    Tick();
    TempDir::append(m_path, "four\n");
    Tick();
    EXPECT_EQ(m_display.m_appended, (std::vector<std::string>{"x" + mark + mark + "y\n", "four\n"}));

    // The filter judges the line whole, the part after the zero included.
    m_host.m_bFilter = true;
    m_host.m_strFilter = "after";
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, "two " + mark + " after nul\n");
}

TEST_F(TailReaderTest, TheLinesTheFilterHidesAreCountedUntilOneShows)
{
    m_host.m_bFilter = true;
    m_host.m_strFilter = "ERR";
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += "ok " + std::to_string(i) + "\n";
    TempDir::write(m_path, lines + "half");
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, "");
    EXPECT_EQ(m_reader.GetHiddenLines(), 2000) << "the held half line is not judged yet";
    EXPECT_TRUE(m_reader.IsFilterHidingAll());

    TempDir::append(m_path, " done\nok\n");
    Tick();
    EXPECT_EQ(m_reader.GetHiddenLines(), 2002);
    EXPECT_TRUE(m_reader.IsFilterHidingAll());

    TempDir::append(m_path, "ERR at last\nok\n");
    Tick();
    EXPECT_EQ(m_display.m_text, "ERR at last\n");
    EXPECT_FALSE(m_reader.IsFilterHidingAll());

    // A full load counts anew; with the filter off nothing is hidden.
    m_host.m_strFilter = "nowhere";
    m_reader.LoadTail();
    EXPECT_TRUE(m_reader.IsFilterHidingAll());
    m_host.m_bFilter = false;
    EXPECT_FALSE(m_reader.IsFilterHidingAll());
    m_reader.LoadTail();
    EXPECT_EQ(m_reader.GetHiddenLines(), 0);
    // An empty file hides nothing: it is empty, not filtered away.
    m_host.m_bFilter = true;
    TempDir::write(m_path, "");
    Tick();
    EXPECT_FALSE(m_reader.IsFilterHidingAll());
}

TEST_F(TailReaderTest, NonEmptySelectionSurvivesAnAppend)
{
    TempDir::write(m_path, "0123456789\n");
    m_reader.LoadTail();
    m_display.m_selStart = 2;
    m_display.m_selEnd = 5;
    TempDir::append(m_path, "more\n");
    Tick();
    EXPECT_EQ(m_display.m_selStart, 2);
    EXPECT_EQ(m_display.m_selEnd, 5);
}

TEST_F(TailReaderTest, EmptySelectionIsNotRestored)
{
    TempDir::write(m_path, "0123456789\n");
    m_reader.LoadTail();
    m_display.m_selStart = m_display.m_selEnd = 3;
    TempDir::append(m_path, "more\n");
    ForgetCalls();
    Tick();
    EXPECT_EQ(m_display.m_calls, (std::vector<std::string>{"GetSelectionRange", "AppendText"}));
    EXPECT_EQ(m_display.m_selStart, 16) << "caret follows the end";
}

TEST_F(TailReaderTest, HighlightWordsChangeOnlyWithAFullLoad)
{
    m_host.m_strFilter = "ERR";
    TempDir::write(m_path, "a\n");
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_highlight, "ERR") << "set even with the filter off";

    m_host.m_strFilter = "WARN";
    TempDir::append(m_path, "b\n");
    Tick();
    EXPECT_EQ(m_display.m_highlight, "ERR");
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_highlight, "WARN");
}

TEST_F(TailReaderTest, FilterAppliesToLoadsAndAppendsWhileSwitchedOn)
{
    m_host.m_strFilter = "ERR";
    m_host.m_nContext = 1;
    m_host.m_bFilter = true;
    TempDir::write(m_path, "a\nERR 1\nctx\nb\n");
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, "ERR 1\nctx\n");

    TempDir::append(m_path, "c\nERR 2\nd\ne\n");
    Tick();
    EXPECT_EQ(m_display.m_appended.back(), "ERR 2\nd\n");

    // Switching off makes the frame ask for a full load.
    m_host.m_bFilter = false;
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, "a\nERR 1\nctx\nb\nc\nERR 2\nd\ne\n");
    TempDir::append(m_path, "f\n");
    Tick();
    EXPECT_EQ(m_display.m_appended.back(), "f\n");
    EXPECT_EQ(m_reader.GetReadPos(), 28);
}

TEST_F(TailReaderTest, FilteredChunkWithoutHitsAppendsNothing)
{
    m_host.m_strFilter = "ERR";
    m_host.m_bFilter = true;
    TempDir::write(m_path, "a\n");
    m_reader.LoadTail();
    TempDir::append(m_path, "b\nc\n");
    Tick();
    EXPECT_EQ(m_display.m_text, "");
    EXPECT_EQ(m_reader.GetReadPos(), 6);
}

TEST_F(TailReaderTest, UnchangedFileTouchesNeitherDisplayNorStatus)
{
    TempDir::write(m_path, "steady\n");
    m_reader.LoadTail();
    ForgetCalls();
    Tick();
    Tick();
    EXPECT_TRUE(m_display.m_calls.empty());
    EXPECT_TRUE(m_host.m_sizeTexts.empty());
    EXPECT_EQ(m_display.m_text, "steady\n");
}

TEST_F(TailReaderTest, ReplacedFileStartsOverEvenWhenLonger)
{
    TempDir::write(m_path, Bytes(1000));
    m_reader.LoadTail();
    ASSERT_EQ(std::rename(m_path.c_str(), (m_path + ".1").c_str()), 0);
    const std::string fresh = Bytes(2000, 13);
    TempDir::write(m_path, fresh);
    ForgetCalls();
    Tick();
    EXPECT_EQ(m_display.m_text, fresh);
    EXPECT_EQ(m_reader.GetReadPos(), 2000);
    EXPECT_TRUE(m_display.m_appended.empty());
    EXPECT_EQ(LastSizeText(), "2000 bytes");
}

TEST_F(TailReaderTest, FileErrorsAfterOpenLeaveTheMissingState)
{
    using EFault = CFaultyFileAccess::EFault;
    struct Case {
        EFault fault;
        bool inFullLoad;
    };
    for (const Case c : {Case{EFault::Seek, true}, Case{EFault::Read, true}, Case{EFault::Seek, false},
                         Case{EFault::Read, false}, Case{EFault::Size, false}}) {
        SCOPED_TRACE(static_cast<int>(c.fault) * 2 + c.inFullLoad);
        TempDir::write(m_path, "line\n");
        m_file.m_fault = EFault::None;
        m_reader.LoadTail();
        ASSERT_FALSE(m_reader.IsFileMissing());
        TempDir::append(m_path, "next\n");

        m_file.m_fault = c.fault;
        if (c.inFullLoad)
            m_reader.LoadTail();
        else
            Tick();
        EXPECT_TRUE(m_reader.IsFileMissing());
        EXPECT_EQ(m_display.m_text, "");

        m_file.m_fault = EFault::None;
        Tick();
        EXPECT_FALSE(m_reader.IsFileMissing());
        EXPECT_EQ(m_display.m_text, "line\nnext\n");
    }
}

TEST_F(TailReaderTest, PathsThatAreNotRegularFilesCountAsMissing)
{
    const std::string dir = m_dir.file("adir");
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    std::vector<std::string> paths = {dir};
#if defined(_WIN32)
    // The null device under its Windows name.
    paths.push_back("NUL");
#else
    const std::string fifo = m_dir.file("afifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    paths.push_back(fifo);
    paths.push_back("/dev/null");
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        m_display.m_text = "stale";
        m_reader.SetPath(path);
        m_reader.LoadTail(); // a blocking open of the FIFO would hang here
        EXPECT_TRUE(m_reader.IsFileMissing());
        EXPECT_EQ(m_display.m_text, "");
        Tick();
        EXPECT_TRUE(m_reader.IsFileMissing());
    }
}

TEST_F(TailReaderTest, SizesPastFourGibibytesStayExact)
{
    const int64_t size = (int64_t{4} << 30) + 12345;
    {
        TempDir::write(m_path, "");
        std::error_code ec;
        std::filesystem::resize_file(m_path, static_cast<std::uintmax_t>(size), ec);
        ASSERT_FALSE(ec) << "file system without sparse files: " << ec.message();
        std::fstream out(m_path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(size - 5);
        out.write("tail\n", 5);
        ASSERT_TRUE(out.good());
    }
    m_reader.AllocateBuffers(1000);
    m_reader.LoadTail();
    EXPECT_EQ(m_reader.GetReadPos(), size);
    EXPECT_EQ(LastSizeText(), "4294979641 bytes");
    std::string marks;
    for (int i = 0; i < 995; ++i)
        marks += CFileEncoding::kZeroMark;
    EXPECT_EQ(m_display.m_text, marks + "tail\n") << "the sparse zeros show as marks";

    TempDir::append(m_path, "more\n");
    Tick();
    EXPECT_EQ(m_display.m_appended, std::vector<std::string>{"more\n"});
    EXPECT_EQ(m_reader.GetReadPos(), size + 5);
    EXPECT_EQ(LastSizeText(), "4294979646 bytes");
}

TEST_F(TailReaderTest, NewReadLengthKeepsPositionAndText)
{
    TempDir::write(m_path, "abc\n");
    m_reader.LoadTail();
    const char* before = m_reader.GetLineBuffer();
    EXPECT_TRUE(m_reader.AllocateBuffers(50000));
    EXPECT_EQ(m_reader.GetLineBuffer(), before) << "same length keeps the buffers";

    EXPECT_TRUE(m_reader.AllocateBuffers(2));
    EXPECT_FALSE(m_reader.AllocateBuffers(0));
    EXPECT_FALSE(m_reader.AllocateBuffers(-5));
    EXPECT_EQ(m_reader.GetBufferSize(), 2);
    EXPECT_EQ(m_reader.GetReadPos(), 4);
    EXPECT_EQ(m_display.m_text, "abc\n");

    // Read two bytes at a time, and on to the end in the same poll.
    TempDir::append(m_path, "defg");
    Tick();
    Tick();
    EXPECT_EQ(m_display.m_appended, (std::vector<std::string>{"defg"}));
    EXPECT_EQ(m_reader.GetReadPos(), 8);
}

TEST_F(TailReaderTest, NextLineCopiesIntoTheWorkBuffer)
{
    m_reader.AllocateBuffers(4);
    const std::string chunk = "ab\r\nlonger line";
    const char* cursor = chunk.data();
    const char* end = chunk.data() + chunk.size();
    EXPECT_EQ(m_reader.NextLine(cursor, end), 3u);
    EXPECT_STREQ(m_reader.GetLineBuffer(), "ab\r");
    // A line wider than the work buffer is cut to it rather than overrun it.
    EXPECT_EQ(m_reader.NextLine(cursor, end), 4u);
    EXPECT_STREQ(m_reader.GetLineBuffer(), "long");
    EXPECT_EQ(cursor, nullptr);
}

TEST(TailReaderFormat, FileSizeIsPlainDecimalBytes)
{
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0 bytes"},
        {1048576, "1048576 bytes"},
        {2147483647, "2147483647 bytes"},
        {2147483648, "2147483648 bytes"},
        {int64_t{5} << 40, "5497558138880 bytes"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(CTailReader::FormatFileSize(size), text);
}

// Sets a file's modification time to a fixed second in the past, so that the
// next write gives it another time whatever the clock's step.
void AgeFile(const std::string& path, int secondsAgo = 60)
{
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::error_code ec;
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(now - std::chrono::seconds(secondsAgo)), ec);
    ASSERT_FALSE(ec) << ec.message();
}

// Rewrites a file in place, keeping its identity: truncate, then write.
void RewriteInPlace(const std::string& path, const std::string& bytes)
{
    // std::ios::in keeps the file (no new one under the name); trunc empties it.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    ASSERT_TRUE(out.is_open());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

size_t Count(const std::vector<std::string>& calls, const std::string& name)
{
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
}

// What happened to the file is told once, as it is seen; ordinary appends,
// touches and retries while it is gone tell nothing.
TEST_F(TailReaderTest, EachChangeOfTheFileIsToldOnce)
{
    using E = CTailReader::EFileEvent;
    std::vector<E> told;
    m_reader.SetFileEvent([&told](E eEvent) { told.push_back(eEvent); });
    const auto expectTold = [&told](std::vector<E> expected, const char* what) {
        EXPECT_EQ(told, expected) << what;
        told.clear();
    };

    m_reader.LoadTail();
    Tick();
    expectTold({E::MissingAtOpen}, "missing when opened, told once");
    TempDir::write(m_path, "first line\n");
    Tick();
    expectTold({E::Returned}, "created");
    TempDir::append(m_path, "second line\n");
    Tick();
    AgeFile(m_path);
    Tick();
    expectTold({}, "an append and a touch");

    TempDir::write(m_path, "cut\n"); // same file, shorter
    Tick();
    expectTold({E::Truncated}, "truncated");
    EXPECT_EQ(m_display.m_text, "cut\n");

    RewriteInPlace(m_path, "CUT\nand longer than before\n");
    Tick();
    expectTold({E::Rewritten}, "rewritten in place");

    const std::string rotated = m_dir.file("app.log.1");
    ASSERT_EQ(std::rename(m_path.c_str(), rotated.c_str()), 0);
    TempDir::write(m_path, "new file\n");
    Tick();
    expectTold({E::Replaced}, "replaced");

    ASSERT_EQ(std::remove(m_path.c_str()), 0);
    Tick();
    Tick();
    expectTold({E::Deleted}, "deleted, then retried");
    TempDir::write(m_path, "back\n");
    Tick();
    expectTold({E::Returned}, "back");
    EXPECT_EQ(m_display.m_text, "back\n");

    for (E e : {E::Truncated, E::Replaced, E::Rewritten, E::Deleted, E::Returned, E::MissingAtOpen})
        EXPECT_NE(std::string(CTailReader::FileEventText(e)), "");
    EXPECT_STREQ(CTailReader::FileEventText(E::Truncated), "파일이 잘려 처음부터 다시 읽음");
    EXPECT_STREQ(CTailReader::FileEventText(E::MissingAtOpen), "파일이 없습니다 — 생기면 따라갑니다");
}

TEST_F(TailReaderTest, FilterJudgesWholeLinesWhereverTheTicksCut)
{
    // The writer flushes in the middle of a record, then finishes it with
    // the next ones: the first record is shown whole, never merged.
    m_host.m_strFilter = "ERR";
    m_host.m_bFilter = true;
    TempDir::write(m_path, "");
    m_reader.LoadTail();
    TempDir::append(m_path, "ERR: disk fu");
    Tick();
    EXPECT_EQ(m_display.m_text, "");
    EXPECT_EQ(m_reader.GetHeldLine(), "ERR: disk fu");
    TempDir::append(m_path, "ll on /var\nok line\nERR: second\n");
    Tick();
    EXPECT_EQ(m_display.m_text, "ERR: disk full on /var\nERR: second\n");
    EXPECT_EQ(m_reader.GetHeldLine(), "");
}

TEST_F(TailReaderTest, FilteredStreamCutAtEveryBytePositionShowsTheSameLines)
{
    const std::string stream = "a ERR 1\r\nctx 1\nb\nERR 2 가\nctx 2\nctx 3\nc\nERR 3";
    const std::string expected = CFilterReference::Filter(stream.substr(0, stream.rfind('\n') + 1), "ERR", 2);
    ASSERT_EQ(expected, "a ERR 1\r\nctx 1\nb\nERR 2 가\nctx 2\nctx 3\n");
    m_reader.GetEncoding().SetChoice(ESourceEncoding::Utf8);
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        m_host.m_strFilter = "ERR";
        m_host.m_nContext = 2;
        m_host.m_bFilter = true;
        TempDir::write(m_path, "");
        m_reader.LoadTail();
        TempDir::append(m_path, stream.substr(0, cut));
        Tick();
        TempDir::append(m_path, stream.substr(cut));
        Tick();
        EXPECT_EQ(m_display.m_text, expected);
        EXPECT_EQ(m_reader.GetHeldLine(), "ERR 3");
    }
}

TEST_F(TailReaderTest, ContextLinesCutOffByATickStillFollowTheirHit)
{
    m_host.m_strFilter = "ERR";
    m_host.m_nContext = 2;
    m_host.m_bFilter = true;
    TempDir::write(m_path, "start\n");
    m_reader.LoadTail();
    TempDir::append(m_path, "x\nERR: failed\n");
    Tick();
    TempDir::append(m_path, "  at frame 1\n  at frame 2\nnext\n");
    Tick();
    EXPECT_EQ(m_display.m_text, "ERR: failed\n  at frame 1\n  at frame 2\n");
}

TEST_F(TailReaderTest, AHeldLineIsDroppedByAFullLoadAndJudgedOnce)
{
    m_host.m_strFilter = "ERR";
    m_host.m_bFilter = true;
    TempDir::write(m_path, "a\nERR par");
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, "");
    EXPECT_EQ(m_reader.GetHeldLine(), "ERR par");
    // The filter switch: the frame asks for a full load, which reads the
    // held bytes again from the file.
    m_reader.LoadTail();
    TempDir::append(m_path, "tial\n");
    Tick();
    EXPECT_EQ(m_display.m_text, "ERR partial\n");
}

TEST_F(TailReaderTest, SwitchingTheFilterBetweenReadsLosesAndMergesNothing)
{
    // Off to on without a full load (another window's switch): the line the
    // display shows part of is finished before lines are judged again.
    m_host.m_strFilter = "ERR";
    TempDir::write(m_path, "");
    m_reader.LoadTail();
    TempDir::append(m_path, "first hal");
    Tick();
    m_host.m_bFilter = true;
    TempDir::append(m_path, "f\nno\nERR 1\nERR 2 cut");
    Tick();
    EXPECT_EQ(m_display.m_text, "first half\nERR 1\n");
    // On to off: the held line is shown, with what follows it.
    m_host.m_bFilter = false;
    TempDir::append(m_path, " here\nplain\n");
    Tick();
    EXPECT_EQ(m_display.m_text, "first half\nERR 1\nERR 2 cut here\nplain\n");
}

TEST_F(TailReaderTest, ALineLongerThanTheReadLengthIsJudgedAsItIs)
{
    m_reader.AllocateBuffers(16);
    m_host.m_strFilter = "ERR";
    m_host.m_bFilter = true;
    TempDir::write(m_path, "");
    m_reader.LoadTail();
    // 40 bytes without a line end: held until it passes the read length,
    // then shown (it holds the text), and its rest follows it untested.
    const std::string longLine = "ERR " + std::string(36, 'x');
    TempDir::append(m_path, longLine);
    for (int i = 0; i < 4; ++i)
        Tick();
    TempDir::append(m_path, "yz\nok\nERR b\n");
    for (int i = 0; i < 4; ++i)
        Tick();
    EXPECT_EQ(m_display.m_text, longLine + "yz\nERR b\n");
    EXPECT_LE(m_reader.GetHeldLine().size(), 16u);
}

// The display after any split of a stream into polls, and of the polls into
// slices, equals what the whole stream gives at once (through the filter, up
// to its last complete line, when it is on): random streams written in
// random pieces, read with random read lengths, slices cut by a clock that
// moves by random steps. The streams hold zero bytes, and Korean text in
// code page 949 or UTF-8, read as chosen or as the automatic choice decides
// on the way.
TEST_F(SlicedReaderTest, AnySplitIntoPollsAndSlicesShowsWhatTheWholeStreamShows)
{
    std::mt19937 rng(1217);
    const std::vector<std::string> ascii = {
        "ERR", "ER", "R", "a", "b ", "\n", "\n", "\r\n", std::string(1, '\0')};
    // Korean in each encoding (a lone B0 is a cut 가); the writes cut
    // characters anywhere.
    const std::vector<std::string> cp949 = {"\xB0\xA1", "\xB0", "x"};
    const std::vector<std::string> utf8 = {"가", "한글", "\xC3\xA9"};
    // Typed texts: 가 is B0 A1 in code page 949, EA B0 80 in UTF-8.
    const char* const texts[] = {"ERR", "R", "b 가", "a가", "가x"};
    struct SKind {
        ESourceEncoding eChoice;
        const std::vector<std::string>* pKorean;
        ESourceEncoding eBytes; // what the Korean pieces are
    };
    const SKind kinds[] = {
        {ESourceEncoding::Cp949, &cp949, ESourceEncoding::Cp949},
        {ESourceEncoding::Auto, &cp949, ESourceEncoding::Cp949},
        {ESourceEncoding::Auto, &utf8, ESourceEncoding::Utf8},
        {ESourceEncoding::Utf8, &utf8, ESourceEncoding::Utf8},
    };
    m_reader.SetClock([this, &rng] { return m_nNowMs += static_cast<int64_t>(rng() % 12); });
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const SKind& kind = kinds[round % std::size(kinds)];
        m_reader.GetEncoding().SetChoice(kind.eChoice);
        const int length = 48 + static_cast<int>(rng() % 200);
        m_reader.AllocateBuffers(length);
        m_host.m_bFilter = round % 5 != 3;
        m_host.m_strFilter = texts[rng() % std::size(texts)];
        m_host.m_nContext = static_cast<int>(rng() % 4);
        // Lines stay shorter than the read length, so every one is held
        // until it is whole. Some streams are ASCII until late, some all
        // the way.
        const size_t nKoreanFrom = rng() % 5000;
        std::string stream;
        while (stream.size() < 4000) {
            std::string line;
            while (line.size() < 40 && rng() % 8 != 0) {
                if (stream.size() >= nKoreanFrom && rng() % 5 == 0)
                    line += (*kind.pKorean)[rng() % kind.pKorean->size()];
                else
                    line += ascii[rng() % ascii.size()];
            }
            stream += line + (rng() % 4 == 0 ? "\r\n" : "\n");
        }
        stream.resize(stream.size() - rng() % 30);

        TempDir::write(m_path, "");
        m_reader.LoadTail();
        size_t written = 0;
        while (written < stream.size()) {
            const size_t n = std::min(stream.size() - written, static_cast<size_t>(1 + rng() % 1500));
            TempDir::append(m_path, stream.substr(written, n));
            written += n;
            // Some polls end early: their slices are left for the next poll.
            for (unsigned t = rng() % 3; t > 0; --t)
                Tick();
        }
        while (m_reader.GetReadPos() < static_cast<int64_t>(stream.size()))
            Tick();

        // The whole stream at once, seen and then decoded in one piece.
        CFileEncoding whole;
        whole.SetChoice(kind.eChoice);
        whole.StartFullLoad("", false);
        whole.See(stream.data(), stream.size());
        if (kind.eChoice == ESourceEncoding::Auto && whole.IsDecided()) {
            ASSERT_EQ(whole.GetEffective(), kind.eBytes);
        }
        ASSERT_EQ(m_reader.GetEncoding().IsDecided(), whole.IsDecided());
        std::string expected;
        // The file's line number of every shown line with text (0 = the first).
        std::vector<size_t> numbers;
        if (m_host.m_bFilter) {
            const size_t whole_lines = stream.rfind('\n') + 1;
            const std::string filtered =
                CFilterReference::Filter(stream.substr(0, whole_lines), whole.FilterBytes(m_host.m_strFilter),
                                         m_host.m_nContext, &numbers);
            whole.Decode(filtered.data(), filtered.size(), expected);
            ASSERT_EQ(m_reader.GetHeldLine(), stream.substr(whole_lines));
        } else {
            // A character cut at the end waits for its rest, as it would.
            whole.Decode(stream.data(), stream.size(), expected);
            const auto lines = static_cast<size_t>(std::count(stream.begin(), stream.end(), '\n')) +
                               (stream.back() != '\n' ? 1 : 0);
            for (size_t i = 0; i < lines; ++i)
                numbers.push_back(i);
        }
        ASSERT_EQ(m_display.m_text, expected);
        // And every shown line carries its own number in the file, however
        // the polls and slices cut the stream.
        for (size_t line = 0; line < numbers.size(); ++line) {
            const CShownLineNumbers::SNumber number =
                m_display.m_numbers.NumberAt(static_cast<int64_t>(line));
            ASSERT_EQ(number.eState, CShownLineNumbers::SNumber::EState::Known) << "line " << line;
            ASSERT_EQ(number.nNumber, static_cast<int64_t>(numbers[line]) + 1) << "line " << line;
        }
        ASSERT_EQ(Count(m_display.m_calls, "SetText"), 1u) << "no reload while following";
        ForgetCalls();
    }
}

// A log whose lines tell their own number: "0000012 ok …" or with "ERR"
// on every seventh line, from line nFrom on.
std::string NumberedLog(int nLines, int nFrom = 1)
{
    std::string log;
    for (int n = nFrom; n < nFrom + nLines; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, "%07d %s %.*s\n", n, n % 7 == 0 ? "ERR" : "ok", n % 40,
                      "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
        log += line;
    }
    return log;
}

// The reader's line numbers, once the lines before the loaded part are
// counted in the file as it is, against the file: every shown line is the
// file's line of its number (the first and the last may be parts of it: a
// load that began inside a line, a line not finished yet).
void ExpectFileLineNumbers(CTailReader& reader, CRecordingDisplay& display, const std::string& content)
{
    for (const CShownLineNumbers::SPendingCount& count : reader.PendingLineCounts()) {
        const auto nLineEnds = std::count(content.begin(), content.begin() + count.nOffset, '\n');
        EXPECT_TRUE(reader.ApplyLineCount(count, nLineEnds));
    }
    EXPECT_FALSE(display.m_numbers.IsCounting());
    std::vector<std::string> fileLines;
    for (size_t at = 0; at <= content.size();) {
        const size_t lf = std::min(content.find('\n', at), content.size());
        fileLines.push_back(content.substr(at, lf - at));
        at = lf + 1;
    }
    std::vector<std::string> shown;
    for (size_t at = 0; at <= display.m_text.size();) {
        const size_t lf = std::min(display.m_text.find('\n', at), display.m_text.size());
        shown.push_back(display.m_text.substr(at, lf - at));
        at = lf + 1;
    }
    if (shown.back().empty())
        shown.pop_back();
    ASSERT_FALSE(shown.empty());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("shown line " + std::to_string(i) + ": " + shown[i]);
        const CShownLineNumbers::SNumber number = display.m_numbers.NumberAt(static_cast<int64_t>(i));
        ASSERT_EQ(number.eState, CShownLineNumbers::SNumber::EState::Known);
        ASSERT_GE(number.nNumber, 1);
        ASSERT_LE(number.nNumber, static_cast<int64_t>(fileLines.size()));
        const std::string& line = fileLines[static_cast<size_t>(number.nNumber - 1)];
        if (i == 0)
            EXPECT_TRUE(line.ends_with(shown[i]));
        else if (i + 1 == shown.size())
            EXPECT_TRUE(line.starts_with(shown[i]));
        else
            EXPECT_EQ(line, shown[i]);
    }
}

TEST_F(TailReaderTest, ShownLinesCarryTheirLineNumbersInTheFile)
{
    struct SCase {
        const char* name;
        bool bFilter;
        int nContext;
        // After the first load: what happens to the file before the check.
        enum class EChange { None, Append, AppendUnfinished, Truncate, Rotate } eChange;
    };
    const SCase cases[] = {
        {"tail", false, 0, SCase::EChange::None},
        {"tail, then appends", false, 0, SCase::EChange::Append},
        {"an unfinished line", false, 0, SCase::EChange::AppendUnfinished},
        {"filter", true, 0, SCase::EChange::Append},
        {"filter with context lines", true, 2, SCase::EChange::Append},
        {"filter, a line held back", true, 1, SCase::EChange::AppendUnfinished},
        {"truncated", false, 0, SCase::EChange::Truncate},
        {"truncated, filter", true, 1, SCase::EChange::Truncate},
        {"rotated", false, 0, SCase::EChange::Rotate},
        {"rotated, filter", true, 3, SCase::EChange::Rotate},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.m_bFilter = c.bFilter;
        m_host.m_strFilter = "ERR";
        m_host.m_nContext = c.nContext;
        std::string content = NumberedLog(9000);
        TempDir::write(m_path, content);
        m_reader.LoadTail();
        ASSERT_FALSE(m_reader.PendingLineCounts().empty()) << "the lines before the tail are counted apart";
        EXPECT_EQ(m_display.m_numbers.NumberAt(0).eState, CShownLineNumbers::SNumber::EState::Counting);
        switch (c.eChange) {
        case SCase::EChange::None:
            break;
        case SCase::EChange::Append:
            for (int i = 0; i < 3; ++i) {
                const std::string more = NumberedLog(40 + i * 300, 9001 + i * 1000);
                TempDir::append(m_path, more);
                content += more;
                Tick();
            }
            break;
        case SCase::EChange::AppendUnfinished: {
            const std::string more = "0009001 ERR unfin";
            TempDir::append(m_path, more);
            content += more;
            Tick();
            TempDir::append(m_path, "ished\n0009002 ok");
            content += "ished\n0009002 ok";
            Tick();
            break;
        }
        case SCase::EChange::Truncate:
            content = NumberedLog(30);
            TempDir::write(m_path, content);
            Tick();
            EXPECT_TRUE(m_reader.PendingLineCounts().empty()) << "read from its start: nothing to count";
            break;
        case SCase::EChange::Rotate: {
            const std::string rotated = m_dir.file("app.log.1");
            ASSERT_EQ(std::rename(m_path.c_str(), rotated.c_str()), 0);
            content = NumberedLog(5000, 1);
            TempDir::write(m_path, content);
            Tick();
            std::remove(rotated.c_str());
            break;
        }
        }
        ExpectFileLineNumbers(m_reader, m_display, content);
    }
}

TEST_F(TailReaderTest, AStreamFromItsStartIsNumberedWithoutCounting)
{
    const std::string content = NumberedLog(3000);
    TempDir::write(m_path, content);
    m_reader.StartAtBeginning();
    m_reader.LoadTail();
    EXPECT_TRUE(m_reader.PendingLineCounts().empty());
    while (m_reader.GetReadPos() < static_cast<int64_t>(content.size()))
        Tick();
    EXPECT_EQ(m_display.m_numbers.NumberAt(0).nNumber, 1);
    ExpectFileLineNumbers(m_reader, m_display, content);
}

TEST_F(TailReaderTest, ABacklogSkippedBeyondTheBoundIsNumberedOnceCounted)
{
    m_reader.SetTextBound(20000);
    std::string content = NumberedLog(50);
    TempDir::write(m_path, content);
    m_reader.LoadTail();
    EXPECT_TRUE(m_reader.PendingLineCounts().empty());
    // Ends inside a line, then far more than the bound at once.
    for (const std::string& more : {std::string("0000051 ok unfin"), "ished\n" + NumberedLog(4000, 52)}) {
        TempDir::append(m_path, more);
        content += more;
        Tick();
    }
    ASSERT_FALSE(m_host.m_messages.empty()) << "the backlog was skipped";
    ASSERT_EQ(m_reader.PendingLineCounts().size(), 1u) << "the part after the skip is counted";
    EXPECT_TRUE(m_display.m_numbers.IsCounting());
    // The display keeps everything here; the lines from before the skip
    // keep their numbers, those after it take theirs from the count.
    const size_t unfinished = m_display.m_text.find("0000051 ok unfin\n");
    ASSERT_NE(unfinished, std::string::npos) << "the line feed that ends it is kept";
    const size_t skipAt = unfinished + 17;
    for (const CShownLineNumbers::SPendingCount& count : m_reader.PendingLineCounts())
        m_reader.ApplyLineCount(count, std::count(content.begin(), content.begin() + count.nOffset, '\n'));
    m_display.m_text.erase(0, skipAt);
    m_display.m_numbers.DropFront(51);
    ExpectFileLineNumbers(m_reader, m_display, content);
}

TEST_F(TailReaderTest, FileRewrittenInPlaceIsLoadedAgain)
{
    struct Row {
        const char* name;
        std::string before;
        std::string after; // what the writer leaves in place of it
    };
    const Row rows[] = {
        // Copy-and-truncate rotation, and the writer already wrote more than
        // the old read position before the next tick.
        {"grew back past the read position", Bytes(300, 1), "new run\n" + Bytes(500, 2)},
        {"rewritten to the same size", Bytes(300, 1), Bytes(300, 5)},
        {"grew back to exactly the read position", Bytes(300, 1), Bytes(300, 9).substr(0, 299) + "\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir::write(m_path, r.before);
        AgeFile(m_path);
        m_reader.LoadTail();
        RewriteInPlace(m_path, r.after);
        ForgetCalls();
        Tick();
        EXPECT_EQ(m_display.m_text, r.after);
        EXPECT_EQ(Count(m_display.m_calls, "SetText"), 1u);
        EXPECT_EQ(m_reader.GetReadPos(), static_cast<int64_t>(r.after.size()));
        // And it is followed from there.
        TempDir::append(m_path, "later\n");
        Tick();
        EXPECT_EQ(m_display.m_text, r.after + "later\n");
    }
}

TEST_F(TailReaderTest, AppendsAndTouchesNeverReload)
{
    TempDir::write(m_path, Bytes(5000));
    AgeFile(m_path);
    m_reader.AllocateBuffers(700);
    m_reader.LoadTail();
    ForgetCalls();
    std::string expected = m_display.m_text;
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        const std::string more = Bytes(1 + rng() % 900, static_cast<size_t>(i));
        TempDir::append(m_path, more);
        expected += more;
        Tick();
        if (i % 50 == 0) {
            // Touched: a new time over the same bytes.
            AgeFile(m_path, 10 + i);
            Tick();
        }
    }
    while (m_reader.GetReadPos() < 5000 + static_cast<int64_t>(expected.size() - 700))
        Tick();
    EXPECT_EQ(Count(m_display.m_calls, "SetText"), 0u);
    EXPECT_EQ(m_display.m_text, expected);

    // A touch alone changes nothing a user sees.
    ForgetCalls();
    AgeFile(m_path, 5);
    Tick();
    Tick();
    EXPECT_TRUE(m_display.m_calls.empty());
    EXPECT_TRUE(m_host.m_sizeTexts.empty());
}

// The change time of a file, in nanoseconds.
int64_t ChangeTimeNs(const std::string& path)
{
    CSystemFileAccess file;
    IFileAccess::SInfo info;
    return file.StatRegular(path, info) ? info.ctimeNs : -1;
}

// Waits until the file clock has moved past the change time of path, so that
// the next change of any file gets another change time.
void WaitForNextFileTick(const TempDir& dir, const std::string& path)
{
    const int64_t nOld = ChangeTimeNs(path);
    const std::string probe = dir.file("clock-probe");
    do {
        TempDir::write(probe, "x");
    } while (ChangeTimeNs(probe) <= nOld);
}

// A reader over files whose change times count as settled at once: the idle
// tick then tries the status query of the path first.
class IdleTickTest : public TailReaderTest {
  protected:
    IdleTickTest() : TailReaderTest(0) {}
    // One poll tick; the number of opens it made.
    int Tick()
    {
        const int nBefore = m_file.m_nOpens;
        TailReaderTest::Tick();
        return m_file.m_nOpens - nBefore;
    }
};

TEST_F(IdleTickTest, AnUnchangedFileIsNotOpenedAndEveryChangeIsStillSeen)
{
    // A rewrite that keeps size and time is, as on any tick, told by the
    // bytes before the read position only once the file grows: its row
    // checks that the tick looks (opens), not what it shows.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        bool bOpens;       // the tick looks at the file itself
        const char* shown; // nullptr: not checked
        bool bMissing;
    };
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, false, "one\n", false},
        {"appended", [](const std::string& p) { TempDir::append(p, "two\n"); }, true, "one\ntwo\n", false},
        {"rewritten, same size and time",
         [](const std::string& p) {
             RewriteInPlace(p, "ONE\n");
             AgeFile(p, 60);
         },
         true, nullptr, false},
        {"replaced by a file of the same size",
         [](const std::string& p) {
             ASSERT_EQ(std::rename(p.c_str(), (p + ".1").c_str()), 0);
             TempDir::write(p, "new\n");
             AgeFile(p, 60);
         },
         true, "new\n", false},
        {"deleted", [](const std::string& p) { ASSERT_TRUE(std::filesystem::remove(p)); }, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_path + ".1");
        TempDir::write(m_path, "one\n");
        AgeFile(m_path, 60);
        m_reader.LoadTail();
        // Settled: the ticks after cost one status query of the path.
        EXPECT_EQ(Tick(), 0);
        EXPECT_EQ(Tick(), 0);

        WaitForNextFileTick(m_dir, m_path);
        c.change(m_path);
        EXPECT_EQ(Tick() > 0, c.bOpens);
        EXPECT_EQ(m_reader.IsFileMissing(), c.bMissing);
        if (c.shown != nullptr) {
            EXPECT_EQ(m_display.m_text, c.shown);
        }
    }
}

#if !defined(_WIN32)
// POSIX modes: a file its owner may not read.
TEST_F(IdleTickTest, APermissionChangeMakesTheNextTickOpenTheFile)
{
    TempDir::write(m_path, "one\n");
    m_reader.LoadTail();
    EXPECT_EQ(Tick(), 0);
    WaitForNextFileTick(m_dir, m_path);
    ASSERT_EQ(::chmod(m_path.c_str(), 0), 0);
    // Root reads it anyway; anyone else finds it missing, as before.
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(m_reader.IsFileMissing(), ::geteuid() != 0);
}
#endif

} // namespace
