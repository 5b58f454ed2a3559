#include "CFaultyFileAccess.h"
#include "CRecordingDisplay.h"
#include "CScriptedHost.h"
#include "TempDir.h"
#include "tail/CTailReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    TailReaderTest() : m_path(m_dir.file("app.log")), m_reader(m_host, m_display, m_file)
    {
        m_reader.SetPath(m_path);
        m_reader.AllocateBuffers(50000);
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
        const size_t shown = std::min<size_t>(size, 50000);
        EXPECT_EQ(m_display.m_text, content.substr(size - shown));
        EXPECT_EQ(m_reader.GetReadPos(), static_cast<int64_t>(size));
        EXPECT_EQ(LastSizeText(), std::to_string(size) + " bytes");
        EXPECT_FALSE(m_reader.IsFileMissing());
    }
}

TEST_F(TailReaderTest, CatchesUpOneBufferPerTick)
{
    TempDir::write(m_path, "start\n");
    m_reader.LoadTail();
    const std::string added = Bytes(120000, 7);
    TempDir::append(m_path, added);
    ForgetCalls();

    for (int i = 0; i < 4; ++i)
        Tick();

    ASSERT_EQ(m_display.m_appended.size(), 3u);
    EXPECT_EQ(m_display.m_appended[0], added.substr(0, 50000));
    EXPECT_EQ(m_display.m_appended[1], added.substr(50000, 50000));
    EXPECT_EQ(m_display.m_appended[2], added.substr(100000));
    EXPECT_EQ(m_display.m_text, "start\n" + added);
    EXPECT_EQ(m_reader.GetReadPos(), 120006);
    EXPECT_EQ(m_host.m_sizeTexts, std::vector<std::string>(3, "120006 bytes"));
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

TEST_F(TailReaderTest, ZeroByteEndsWhatIsShownOfItsChunk)
{
    TempDir::write(m_path, std::string("abc\0hidden\n", 11));
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, "abc");
    EXPECT_EQ(m_reader.GetReadPos(), 11);

    TempDir::append(m_path, std::string("x\0y\n", 4));
    Tick();
    TempDir::append(m_path, "z\n");
    Tick();
    EXPECT_EQ(m_display.m_appended, (std::vector<std::string>{"x", "z\n"}));
    EXPECT_EQ(m_reader.GetReadPos(), 17);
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
    const std::string fifo = m_dir.file("afifo");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir, fifo, std::string("/dev/null")}) {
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
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0) << "file system without sparse files";
        ASSERT_EQ(pwrite(fd, "tail\n", 5, size - 5), 5);
        ::close(fd);
    }
    m_reader.AllocateBuffers(1000);
    m_reader.LoadTail();
    EXPECT_EQ(m_reader.GetReadPos(), size);
    EXPECT_EQ(LastSizeText(), "4294979641 bytes");
    EXPECT_EQ(m_display.m_text, "") << "the sparse zeros end what is shown";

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

    TempDir::append(m_path, "defg");
    Tick();
    Tick();
    EXPECT_EQ(m_display.m_appended, (std::vector<std::string>{"de", "fg"}));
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

} // namespace
