// Fault scenarios for a tail view that follows a real file for a long time:
// bad bytes, odd paths, files replaced under it, garbage settings and a
// steady flood of lines. Each test drives a real CPelmoraView with its real
// display and poll timer (500 ms, the shortest the view takes) and compares
// what the display holds with what the reader's rules say it must show.

#include "CScriptedHost.h"
#include "CViewHarness.h"
#include "ShownTail.h"
#include "TempDir.h"

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CProfileStore.h"
#include "tail/CCp949Decoder.h"
#include "tail/CPelmoraView.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "res/resource.h"

namespace {

using Clock = std::chrono::steady_clock;

// Deterministic bytes of every value; with bNoBreaks, no zero byte and no
// line end, so the whole stays one line.
std::string RandomBytes(size_t n, unsigned seed, bool bNoBreaks = false)
{
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        unsigned char b = static_cast<unsigned char>(x >> 16);
        if (bNoBreaks && (b == 0 || b == '\n' || b == '\r'))
            b = 'x';
        s[i] = static_cast<char>(b);
    }
    return s;
}

bool IsUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80                 ? 0
                   : c >= 0xC2 && c <= 0xDF ? 1
                   : c >= 0xE0 && c <= 0xEF ? 2
                   : c >= 0xF0 && c <= 0xF4 ? 3
                                            : 9;
        if (n == 9 || i + n >= s.size() + (n == 0 ? 1 : 0))
            return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += n + 1;
    }
    return true;
}

// Text as the display shows it: each zero byte as the mark.
std::string MarkZeros(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\0')
            out += CFileEncoding::kZeroMark;
        else
            out += ch;
    }
    return out;
}

// What the display must hold, from the reader's rules: a full load shows
// the last BUFFERSIZE bytes, an append adds the new bytes; a zero byte shows
// as its mark and hides nothing, and a double-byte character cut at a
// chunk's end is joined with the next chunk.
class CExpectedDisplay {
  public:
    void Load(const std::string& fileBytes, size_t bufferSize)
    {
        m_decoder.Reset();
        m_text.clear();
        Add(ShownTail(fileBytes, bufferSize));
    }
    void Append(const std::string& chunk) { Add(chunk); }
    const std::string& Text() const { return m_text; }

  private:
    void Add(const std::string& chunk)
    {
        std::string decoded;
        m_decoder.Decode(chunk.data(), chunk.size(), decoded);
        m_text += MarkZeros(decoded);
    }
    CCp949Decoder m_decoder;
    std::string m_text;
};

// Turns a GUI thread that stops turning into a loud failure instead of a
// suite that hangs until ctest gives up.
class CHangGuard {
  public:
    explicit CHangGuard(int seconds) : m_seconds(seconds)
    {
        m_beat = Clock::now().time_since_epoch().count();
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_beat = Clock::now().time_since_epoch().count(); });
        m_timer.start();
        m_thread = std::thread([this] {
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const auto beat = Clock::time_point(Clock::duration(m_beat.load()));
                if (Clock::now() - beat > std::chrono::seconds(m_seconds)) {
                    std::fprintf(stderr, "FATAL: the GUI thread stopped turning for %d s\n", m_seconds);
                    std::_Exit(3);
                }
            }
        });
    }
    ~CHangGuard()
    {
        m_stop = true;
        m_thread.join();
    }

  private:
    int m_seconds;
    QTimer m_timer;
    std::atomic<Clock::rep> m_beat;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Counts the view's poll ticks, so a test can wait for "two more reads"
// instead of sleeping.
class CTickCounter : public QObject {
  public:
    int m_nTicks = 0;
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Timer)
            ++m_nTicks;
        return false;
    }
};

long ResidentKiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct ReliabilityTest : ::testing::Test {
    CHangGuard guard{60};
    TempDir dir;
    std::string logPath = dir.file("app.log");
    std::string profilePath = dir.file("Skarvo.conf");
    std::unique_ptr<CProfileStore> profile;
    CScriptedHost host;
    CDocument doc;
    CViewHarness harness;
    CMDIFrameWnd& frame = harness.frame;
    CPelmoraView* view = nullptr;
    CTickCounter ticks;

    // The profile as a hand-edited file; INTERVAL 500 unless it says
    // otherwise.
    void WriteProfile(const std::string& setup = "INTERVAL=500\n")
    {
        TempDir::write(profilePath, "[SETUP]\n" + setup);
    }
    void Open(const std::string& path)
    {
        if (!profile) {
            if (access(profilePath.c_str(), F_OK) != 0)
                WriteProfile();
            profile = std::make_unique<CProfileStore>(QString::fromStdString(profilePath));
        }
        doc.SetPathName(QString::fromStdString(path));
        view = harness.Attach(doc, &host, profile.get());
        view->installEventFilter(&ticks);
        view->OnInitialUpdate();
    }
    void Open() { Open(logPath); }

    std::string Shown() { return harness.Shown(); }
    bool WaitShown(const std::string& expected, int ms = 10000)
    {
        return QTest::qWaitFor([&] { return Shown() == expected; }, ms);
    }
    // Lets the view read n more times.
    void WaitTicks(int n)
    {
        const int target = ticks.m_nTicks + n;
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.m_nTicks >= target; }, 10000 * n));
    }
    size_t BufferSize() { return static_cast<size_t>(view->GetReader().GetBufferSize()); }
};

// One scenario of bad bytes: the file's first content, then what is appended
// step by step.
struct BadBytesCase {
    const char* name;
    std::string setup;
    std::string initial;
    std::vector<std::string> appends;
};

} // namespace

TEST_F(ReliabilityTest, BadBytesAreShownAsTheReaderRulesSayAndNeverGarbleLaterText)
{
    const BadBytesCase cases[] = {
        {"binary with zero bytes",
         "",
         RandomBytes(120000, 1),
         {RandomBytes(3000, 2), "\nplain text after binary\n"}},
        {"binary without zero bytes or line ends, one megabyte read at once",
         "BUFFERSIZE=1000000\n",
         RandomBytes(1000000, 3, true),
         {RandomBytes(200000, 4, true), "\nplain text after binary\n"}},
        {"zero bytes show as marks and hide nothing",
         "",
         std::string("abc\0def\n", 8),
         {std::string("ghi\n\0\0jkl\n", 10), "mno\n", std::string(5000, '\0'), "pqr\n"}},
        {"a file of zero bytes only", "", std::string(70000, '\0'), {"text\n"}},
        {"invalid code page 949 sequences",
         "",
         "ok \x80 a \xFF b \xC9\x20 c \xFE\xFF d \xA1\n e \x81\x41\n",
         {"\x82\n", "stray lead at the end \xB0", "\xA1 joined\n", "\xB0", "\x0A after a cut pair\n"}},
        {"valid Korean text cut between chunks",
         "",
         "\xC7\xD1\xB1\xDB \xB7\xCE\xB1\xD7 \xC3\xB9 \xC1\xD9\n\xB5\xD1", // 한글 로그 첫 줄\n둘
         {"\xC2", "\xB0 \xC1\xD9\n"}},                                    // 째 줄\n
    };
    for (const BadBytesCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile("INTERVAL=500\nENCODING=CP949\n" + c.setup);
        profile.reset();
        TempDir::write(logPath, c.initial);
        Open();
        CExpectedDisplay expected;
        expected.Load(c.initial, BufferSize());
        EXPECT_EQ(Shown(), expected.Text());
        size_t size = c.initial.size();
        for (const std::string& chunk : c.appends) {
            // One read per append: the next waits until this one is read.
            TempDir::append(logPath, chunk);
            size += chunk.size();
            expected.Append(chunk);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return view->GetReader().GetReadPos() == static_cast<int64_t>(size); }, 10000));
            EXPECT_EQ(Shown(), expected.Text());
        }
        const std::string shown = Shown();
        EXPECT_TRUE(IsUtf8(shown));
        // Text after the bad bytes is intact, and so is the file.
        const std::string& last = c.appends.back();
        if (last.find('\0') == std::string::npos && static_cast<unsigned char>(last[0]) < 0x80) {
            EXPECT_EQ(shown.substr(shown.size() - last.size()), last);
        }
        harness.Close();
    }
}

TEST_F(ReliabilityTest, AnEmptyFileShowsNothingUntilTextArrives)
{
    TempDir::write(logPath, "");
    Open();
    EXPECT_EQ(Shown(), "");
    ASSERT_FALSE(host.m_sizeTexts.empty());
    EXPECT_EQ(host.m_sizeTexts.back(), "0 bytes");
    WaitTicks(2);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(view->GetReader().IsFileMissing());
    TempDir::append(logPath, "first line\n");
    EXPECT_TRUE(WaitShown("first line\n"));
    EXPECT_EQ(host.m_sizeTexts.back(), "11 bytes");
}

TEST_F(ReliabilityTest, SparseFileOverFourGibibytesShowsItsTailAndFollowsIt)
{
    // 4 GiB of holes, then 60,000 bytes of text lines.
    std::string text;
    for (int i = 0; text.size() < 60000; ++i)
        text += "sparse tail line " + std::to_string(i) + "\n";
    const int64_t holes = int64_t{4} << 30;
    {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        if (ftruncate(fd, holes) != 0) {
            ::close(fd);
            GTEST_SKIP() << "this file system has no sparse files";
        }
        ASSERT_EQ(pwrite(fd, text.data(), text.size(), holes), static_cast<ssize_t>(text.size()));
        ::close(fd);
    }
    const int64_t size = holes + static_cast<int64_t>(text.size());
    Open();
    EXPECT_EQ(Shown(), ShownTail(text, 50000));
    EXPECT_EQ(view->GetReader().GetReadPos(), size);
    EXPECT_EQ(host.m_sizeTexts.back(), std::to_string(size) + " bytes");

    TempDir::append(logPath, "appended past 4 GiB\n");
    EXPECT_TRUE(WaitShown(ShownTail(text, 50000) + "appended past 4 GiB\n"));
    EXPECT_EQ(host.m_sizeTexts.back(), std::to_string(size + 20) + " bytes");

    // Cut back to a small file: reloaded from the start.
    TempDir::write(logPath, "small again\n");
    EXPECT_TRUE(WaitShown("small again\n"));
    EXPECT_EQ(view->GetReader().GetReadPos(), 12);
}

TEST_F(ReliabilityTest, PathsThatAreNoPlainFileNeverBlockTheWindow)
{
    const std::string folder = dir.file("a folder");
    const std::string fifo = dir.file("a fifo");
    const std::string heldFifo = dir.file("a fifo with a writer");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(heldFifo.c_str(), 0600), 0);
    // A writer that holds the FIFO open and has written into it.
    const int reader = ::open(heldFifo.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(heldFifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "fifo data\n", 10), 10);

    auto slurp = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    struct Row {
        std::string path;
        std::string expected;
        bool missing;
    };
    const std::string version = slurp("/proc/version");
    const std::string cmdline = slurp("/proc/self/cmdline");
    const std::vector<Row> rows = {
        {folder, "", true},
        {fifo, "", true},
        {heldFifo, "", true},
        // Files under /proc say their size is 0 but have content: each tick
        // finds the file "shorter" than what was read and loads it again.
        {"/proc/version", version, false},
        // Its arguments are separated by zero bytes, each shown as a mark.
        {"/proc/self/cmdline", MarkZeros(cmdline), false},
        // Opens, but every read fails.
        {"/proc/self/mem", "", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        Open(r.path);
        EXPECT_EQ(Shown(), r.expected);
        WaitTicks(2);
        EXPECT_EQ(Shown(), r.expected);
        EXPECT_EQ(view->GetReader().IsFileMissing(), r.missing);
        harness.Close();
    }
    ::close(writer);
    ::close(reader);
}

TEST_F(ReliabilityTest, AKernelMessageFileThatWouldBlockEveryReadDoesNotFreezeTheWindow)
{
    // /proc/kmsg calls itself a regular file, but a read waits until the
    // kernel logs something. A blocking read there would freeze the window
    // (the hang guard ends the test then). Only root may read it. It is
    // drained first so that the view's reads find nothing waiting; what
    // those reads take is only the syslog read position (dmesg keeps all).
    const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        GTEST_SKIP() << "/proc/kmsg cannot be read here";
    char buf[4096];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    ::close(fd);
    Open("/proc/kmsg");
    WaitTicks(3);
    EXPECT_TRUE(IsUtf8(Shown()));
}

TEST_F(ReliabilityTest, SymbolicLinkFollowsItsTargetWhenTheTargetIsReplaced)
{
    const std::string a = dir.file("a.log");
    const std::string b = dir.file("b.log");
    const std::string link = dir.file("current.log");
    TempDir::write(a, "from a\n");
    ASSERT_EQ(symlink(a.c_str(), link.c_str()), 0);
    Open(link);
    EXPECT_EQ(Shown(), "from a\n");

    // The link is pointed elsewhere at once (a new link renamed over it), to
    // a file that is longer than what was read.
    const std::string text = "from b, a file longer than a\n";
    TempDir::write(b, text);
    const std::string tmpLink = dir.file("current.tmp");
    ASSERT_EQ(symlink(b.c_str(), tmpLink.c_str()), 0);
    ASSERT_EQ(std::rename(tmpLink.c_str(), link.c_str()), 0);
    EXPECT_TRUE(WaitShown(text));
    TempDir::append(b, "b grows\n");
    EXPECT_TRUE(WaitShown(text + "b grows\n"));

    // The target itself is replaced by a longer file renamed over it.
    const std::string replacement = "a new b, written elsewhere and renamed over the old b\n";
    TempDir::write(dir.file("b.new"), replacement);
    ASSERT_EQ(std::rename(dir.file("b.new").c_str(), b.c_str()), 0);
    EXPECT_TRUE(WaitShown(replacement));

    // A dangling link is a missing file; its target coming back is picked up.
    ASSERT_EQ(std::remove(b.c_str()), 0);
    EXPECT_TRUE(WaitShown(""));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->GetReader().IsFileMissing(); }, 10000));
    TempDir::write(b, "b is back\n");
    EXPECT_TRUE(WaitShown("b is back\n"));
}

TEST_F(ReliabilityTest, FileDeletedAndRecreatedManyTimesWithinOneIntervalEndsUpShownWhole)
{
    TempDir::write(logPath, "generation 0\n");
    Open();
    EXPECT_EQ(Shown(), "generation 0\n");

    // All between two reads: the window does not get to run meanwhile. Each
    // new file is longer than the one read, so only the file's identity can
    // tell it is another one; file systems hand a freed inode number to the
    // next new file.
    std::string content;
    for (int i = 1; i <= 200; ++i) {
        ASSERT_EQ(std::remove(logPath.c_str()), 0);
        content = "generation " + std::to_string(i) + "\n" + std::string(static_cast<size_t>(i), 'x') + "\n";
        TempDir::write(logPath, content);
    }
    EXPECT_TRUE(WaitShown(content)) << Shown();

    // The same from another thread, racing with the reads.
    std::atomic<bool> stop{false};
    std::string last;
    std::thread churn([&] {
        for (int i = 0; !stop && i < 100000; ++i) {
            std::remove(logPath.c_str());
            last =
                "churn " + std::to_string(i) + "\n" + std::string(static_cast<size_t>(i % 300), 'y') + "\n";
            TempDir::write(logPath, last);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    WaitTicks(6);
    stop = true;
    churn.join();
    EXPECT_TRUE(WaitShown(last)) << Shown();
    TempDir::append(logPath, "and then it grows\n");
    EXPECT_TRUE(WaitShown(last + "and then it grows\n"));
}

TEST_F(ReliabilityTest, WriterThatTruncatesAndRewritesToTheSameSize)
{
    auto version = [](int n) {
        std::string s;
        char line[32];
        for (int i = 0; i < 40; ++i) {
            std::snprintf(line, sizeof line, "rewrite %04d line %02d\n", n, i);
            s += line;
        }
        return s;
    };
    TempDir::write(logPath, version(0));
    // Written a minute ago, so that the rewrite below gets another time even
    // on a file system whose clock moves in coarse steps.
    const struct timespec past[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, logPath.c_str(), past, 0), 0);
    Open();
    EXPECT_EQ(Shown(), version(0));

    // Truncated and rewritten to the same size between two reads, in place:
    // the file keeps its identity and its size, but not its time, and the
    // bytes before the read position are no longer the ones read: the new
    // version is loaded, and whatever is appended later is shown after it.
    {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        const std::string v1 = version(1);
        ASSERT_EQ(::write(fd, v1.data(), v1.size()), static_cast<ssize_t>(v1.size()));
        ::close(fd);
    }
    EXPECT_TRUE(WaitShown(version(1)));
    TempDir::append(logPath, "appended 1\n");
    EXPECT_TRUE(WaitShown(version(1) + "appended 1\n"));

    // A truncation that a read sees is reloaded, and the rewrite follows.
    TempDir::write(logPath, "");
    EXPECT_TRUE(WaitShown(""));
    TempDir::write(logPath, version(2));
    EXPECT_TRUE(WaitShown(version(2)));

    // A writer racing with the reads, rewriting whole versions of one size
    // in one write each: whatever a read catches, the display holds exactly
    // one whole version, never a mix or a part, and what comes after it.
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int n = 3; !stop && n < 10000; ++n) {
            const int fd = ::open(logPath.c_str(), O_WRONLY | O_TRUNC);
            if (fd < 0)
                return;
            const std::string v = version(n);
            if (::write(fd, v.data(), v.size()) != static_cast<ssize_t>(v.size()))
                std::abort();
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    WaitTicks(8);
    stop = true;
    writer.join();
    TempDir::append(logPath, "after the rewrites\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::string s = Shown();
            return s.size() > 19 && s.substr(s.size() - 19) == "after the rewrites\n";
        },
        10000))
        << Shown();
    const std::string shown = Shown();
    const std::string body = shown.substr(0, shown.size() - 19);
    ASSERT_EQ(body.size(), version(0).size());
    const int n = std::atoi(body.c_str() + 8);
    EXPECT_EQ(body, version(n));
}

TEST_F(ReliabilityTest, GarbageSettingsStillGiveAWorkingView)
{
    struct Row {
        const char* name;
        std::string setup;
        size_t buffer; // the read length the view ends up with
    };
    const std::string longName(100000, 'F');
    const Row rows[] = {
        {"text where numbers belong", "INTERVAL=fast\nBUFFERSIZE=big\nFONTSIZE=huge\nFONTNAME=\n", 50000},
        {"negative", "INTERVAL=-1500\nBUFFERSIZE=-50000\nFONTSIZE=-9\n", 1000},
        {"huge", "INTERVAL=2147483647\nBUFFERSIZE=2147483647\nFONTSIZE=2147483647\n", 1000000},
        {"past 64 bits", "INTERVAL=99999999999999999999999\nBUFFERSIZE=99999999999999999999999\n", 50000},
        {"fractions and exponents", "INTERVAL=0.5\nBUFFERSIZE=1e4\nFONTSIZE=9.5\n", 50000},
        {"hexadecimal and blanks", "INTERVAL=0x1F4\nBUFFERSIZE=  3000  \n", 3000},
        {"a font name of 100,000 letters", "FONTNAME=" + longName + "\n", 50000},
        {"control bytes", "FONTNAME=a\x01\x7f\xff\nBUFFERSIZE=\x01\n", 50000},
    };
    std::string text;
    for (int i = 0; text.size() < 70000; ++i)
        text += "settings line " + std::to_string(i) + "\n";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir::write(logPath, text);
        WriteProfile(r.setup);
        profile.reset();
        Open();
        EXPECT_EQ(BufferSize(), r.buffer);
        EXPECT_EQ(Shown(), ShownTail(text, r.buffer));
        EXPECT_GE(view->GetPollPeriod(), 500);
        EXPECT_LE(view->GetPollPeriod(), 10000);
        EXPECT_FALSE(view->GetFontName().isEmpty());
        // Polling runs: growth shows up.
        TempDir::append(logPath, "grown\n");
        const std::string before = Shown();
        EXPECT_TRUE(WaitShown(before + "grown\n", 25000));
        harness.Close();
    }
}

// A thousand lines a second for SKARVO_SOAK_SECONDS (20 by default; set it
// higher for a long soak). The display must show exactly the file, and the
// process may grow only with the text shown: after the display is cleared
// it holds nothing, and writing on must not grow it further.
TEST_F(ReliabilityTest, ThousandLinesASecondKeepsUpAndMemoryFollowsTheShownText)
{
    const char* env = std::getenv("SKARVO_SOAK_SECONDS");
    const int seconds = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 20;
    TempDir::write(logPath, "");
    Open();

    std::atomic<bool> stop{false};
    std::atomic<long> written{0};
    std::thread writer([&] {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0)
            return;
        auto next = Clock::now();
        char line[96];
        for (long i = 0; !stop; ++i) {
            const int n = std::snprintf(line, sizeof line,
                                        "%08ld 2024-01-01 12:00:00 INFO worker: a steady line of log\n", i);
            if (::write(fd, line, static_cast<size_t>(n)) != n)
                std::abort();
            written = i + 1;
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
        ::close(fd);
    });
    auto waitLines = [&](long count) {
        return QTest::qWaitFor([&] { return written >= count; }, count * 10 + 10000);
    };

    // First half: everything written stays shown, in order, once.
    const long rssStart = ResidentKiB();
    const long half = seconds * 500L;
    ASSERT_TRUE(waitLines(half));
    const size_t shownFirst = Shown().size();
    const long rssFirst = ResidentKiB();
    {
        const int64_t pos = view->GetReader().GetReadPos();
        EXPECT_EQ(Shown(), TempDir::read(logPath).substr(0, static_cast<size_t>(pos)));
    }
    // The file's text is not the user's typing: the display keeps no undo
    // copy of it, or a view left running for days would hold everything it
    // ever showed.
    EXPECT_EQ(view->GetLogCtrl().SendScintilla(QsciScintillaBase::SCI_CANUNDO), 0);

    // Second half: the display is cleared every second, so it holds little;
    // the process must stay where it was.
    int64_t clearedAt = 0;
    for (int s = 0; s < seconds / 2; ++s) {
        ASSERT_TRUE(waitLines(half + (s + 1) * 1000L));
        view->OnCmdMsg(ID_VIEW_CLEAR, nullptr);
        clearedAt = view->GetReader().GetReadPos();
        EXPECT_EQ(view->GetLogCtrl().SendScintilla(QsciScintillaBase::SCI_CANUNDO), 0);
    }
    const long rssSecond = ResidentKiB();
    stop = true;
    writer.join();

    // It keeps up: once the writer stops, the display holds every byte
    // written since the last clear.
    const std::string file = TempDir::read(logPath);
    EXPECT_TRUE(WaitShown(file.substr(static_cast<size_t>(clearedAt))));
    EXPECT_GE(written.load(), seconds * 1000L);

    std::printf("soak %d s: %ld lines, %zu bytes shown after the first half; RSS %ld -> %ld -> %ld KiB\n",
                seconds, written.load(), shownFirst, rssStart, rssFirst, rssSecond);
    // Sanity bounds, generous: the text with its styling and line index
    // costs a few times its size; the clearing half may cost nothing lasting.
    // Under AddressSanitizer freed memory waits in its quarantine, so the
    // resident size tells nothing about what the view holds.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(rssFirst - rssStart, static_cast<long>(shownFirst * 8 / 1024) + 32768);
    EXPECT_LT(rssSecond - rssFirst, static_cast<long>(shownFirst / 1024) + 8192);
#endif
}
