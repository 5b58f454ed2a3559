// AppendText of 50,000-byte chunks into a display that already holds 1, 10
// and 100 MB, with everything an append brings on in the program: decoding
// the file's code page 949 bytes as the reader does, the C-family lexer, word
// wrap, the move to the end and the repaint. The
// floor, measured in this run, is a bare SCI_APPENDTEXT of the same UTF-8
// bytes into a plain component holding as much text, with no lexer, no wrap,
// nothing drawn and no modification notices. The same for a display that is
// not visible, and a display bound to 32 MB fed far past it (memory flat).
// Also reports how much resident memory each appended MB costs, and what
// scrolling to another place in the text and painting it costs (the
// line-number margin's texts are set for the lines painted).

#include "CLogText.h"
#include "CProcessStats.h"
#include "CStopwatch.h"
#include "display/CLogEditCtrl.h"
#include "tail/CFileEncoding.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kChunk = 50000;
constexpr int kChunksPerRun = 40; // about 2 MB of appends per figure

// Lets the event loop do what it would after the appends (queued styling,
// idle wrapping, paints) until a pass finds nothing left to do.
void Settle()
{
    for (int quiet = 0; quiet < 3;) {
        CStopwatch sw;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        quiet = sw.Seconds() < 50e-6 ? quiet + 1 : 0;
    }
}

std::vector<std::string> Chunks(size_t nFirstLine)
{
    const std::string text = CLogText::Lines(kChunk * kChunksPerRun + kChunk, nFirstLine);
    std::vector<std::string> chunks;
    for (int i = 0; i < kChunksPerRun; ++i)
        chunks.push_back(text.substr(static_cast<size_t>(i) * kChunk, kChunk));
    return chunks;
}

double ChunksMB(const std::vector<std::string>& chunks)
{
    size_t n = 0;
    for (const auto& c : chunks)
        n += c.size();
    return static_cast<double>(n) / (1 << 20);
}

// Fills the display to nBytes the way the reader does, in chunks.
void FillTo(CLogEditCtrl& ctrl, size_t nBytes, size_t& nLine, size_t& nFilled)
{
    while (nFilled < nBytes) {
        const size_t step = std::min<size_t>(1u << 20, nBytes - nFilled);
        const std::string block = CLogText::Lines(step, nLine);
        nLine += std::count(block.begin(), block.end(), '\n');
        nFilled += block.size();
        ctrl.AppendText(CCp949Decoder().DecodeAll(block).c_str());
        QCoreApplication::processEvents();
    }
    Settle();
}

// The bare append: the same UTF-8 chunks into a plain component holding
// nHeld bytes already (the text buffers' growth at that size is the
// component's own), with no lexer, no wrap, nothing drawn and no
// modification notices.
double FloorSecondsPerMB(const std::vector<std::string>& utf8Chunks, double mb, size_t nHeld)
{
    const std::string block = CCp949Decoder().DecodeAll(CLogText::Lines(1u << 20));
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        QsciScintillaBase bare;
        bare.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0ul);
        bare.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
        for (size_t held = 0; held < nHeld; held += block.size())
            bare.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(block.size()),
                               block.c_str());
        CStopwatch sw;
        for (const auto& c : utf8Chunks)
            bare.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(c.size()),
                               c.c_str());
        best = std::min(best, sw.Seconds());
    }
    return best / mb;
}

// Seconds per MB of appending the chunks, as the reader does, with the
// events processed after each one; the display is settled afterwards.
double AppendSecondsPerMB(CLogEditCtrl& ctrl, const std::vector<std::string>& chunks)
{
    CFileEncoding encoding;
    std::string shown;
    CStopwatch sw;
    for (const auto& c : chunks) {
        shown.clear();
        encoding.Decode(c.data(), c.size(), shown);
        ctrl.AppendText(shown.c_str());
        QCoreApplication::processEvents();
    }
    Settle();
    return sw.Seconds() / ChunksMB(chunks);
}

// Milliseconds to scroll a seen display to another place in what it holds
// and paint the screen there, over 60 places spread through the text; the
// CPU milliseconds of it in cpuMs.
double ScrollMsPerScreen(CLogEditCtrl& ctrl, double& cpuMs)
{
    const long lines = ctrl.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long last = ctrl.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    constexpr int kPlaces = 60;
    const double cpu0 = CProcessStats::CpuSeconds();
    CStopwatch sw;
    for (int i = 0; i < kPlaces; ++i) {
        const long line = lines / kPlaces * ((i * 37) % kPlaces);
        ctrl.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(line));
        ctrl.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    const double ms = sw.Seconds() * 1e3 / kPlaces;
    cpuMs = (CProcessStats::CpuSeconds() - cpu0) * 1e3 / kPlaces;
    ctrl.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(last));
    Settle();
    return ms;
}

std::vector<std::string> Utf8Of(const std::vector<std::string>& chunks)
{
    CCp949Decoder decoder;
    std::vector<std::string> utf8;
    for (const auto& c : chunks)
        utf8.push_back(decoder.DecodeAll(c));
    return utf8;
}

// A display whose window is hidden (an inactive, covered or minimised window
// is the same to it): an append should cost about the bare insertion.
void HiddenView(const std::vector<size_t>& held)
{
    QWidget parent;
    parent.resize(1000, 700);
    CLogEditCtrl ctrl;
    ctrl.Create(&parent, QRect(0, 0, 1000, 700));
    ctrl.SetHighlightWords("ERROR");
    std::printf("Same, display not visible\n");
    std::printf("  %-8s %12s %12s %8s\n", "holding", "ms/MB", "floor ms/MB", "ratio");
    size_t line = 0;
    size_t filled = 0;
    for (const size_t mbHeld : held) {
        FillTo(ctrl, mbHeld << 20, line, filled);
        const auto chunks = Chunks(line);
        const double mb = ChunksMB(chunks);
        const double floor = FloorSecondsPerMB(Utf8Of(chunks), mb, filled);
        const double secs = AppendSecondsPerMB(ctrl, chunks);
        filled += static_cast<size_t>(mb * (1 << 20));
        line += kChunksPerRun * kChunk / 100;
        std::printf("  %5zu MB %12.2f %12.2f %8.1f\n", mbHeld, secs * 1e3, floor * 1e3, secs / floor);
    }
}

// A visible display with a 32 MB bound fed 160 MB: its memory after the
// first drop, and at the end.
void BoundedView()
{
    constexpr size_t kBound = size_t{32} << 20;
    QWidget parent;
    parent.resize(1000, 700);
    CLogEditCtrl ctrl;
    ctrl.Create(&parent, QRect(0, 0, 1000, 700));
    ctrl.SetHighlightWords("ERROR");
    ctrl.SetTextBound(kBound);
    long long dropped = 0;
    int drops = 0;
    QObject::connect(&ctrl, &CLogEditCtrl::textStartDropped, [&](long long n) {
        dropped += n;
        ++drops;
    });
    parent.show();
    Settle();
    size_t line = 0;
    size_t filled = 0;
    std::printf("Display bound to %zu MB, fed in 1 MB appends\n", kBound >> 20);
    std::printf("  %-10s %10s %12s %8s\n", "fed", "held MB", "resident MB", "drops");
    for (const size_t mb : {16u, 32u, 64u, 96u, 128u, 160u}) {
        FillTo(ctrl, mb << 20, line, filled);
        const long held = ctrl.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        std::printf("  %7zu MB %10.1f %12.0f %8d\n", mb, held / 1048576.0,
                    CProcessStats::ResidentBytes() / 1048576.0, drops);
    }
    std::printf("  %.0f MB dropped in all\n", static_cast<double>(dropped) / 1048576.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The sizes held while appending, in MB (default 1 10 100); a profile
    // run asks for fewer.
    std::vector<size_t> held;
    for (int i = 1; i < argc; ++i)
        held.push_back(static_cast<size_t>(std::strtoul(argv[i], nullptr, 10)));
    if (held.empty())
        held = {1, 10, 100};
    // SKARVO_BENCH_PART=visible|hidden|bound runs one part alone (profiles).
    const char* part = std::getenv("SKARVO_BENCH_PART");
    const auto runs = [part](const char* name) { return part == nullptr || std::strcmp(part, name) == 0; };
    if (!runs("visible")) {
        if (runs("hidden"))
            HiddenView(held);
        if (runs("bound"))
            BoundedView();
        return 0;
    }

    QWidget parent;
    parent.resize(1000, 700);
    CLogEditCtrl ctrl;
    ctrl.Create(&parent, QRect(0, 0, 1000, 700));
    ctrl.SetHighlightWords("ERROR");
    parent.show();
    Settle();

    std::printf("AppendText of %zu-byte chunks, %d per figure, lexer + word wrap + caret move + repaint\n",
                kChunk, kChunksPerRun);
    std::printf("  %-8s %12s %12s %8s %14s %14s\n", "holding", "ms/MB", "floor ms/MB", "ratio", "CPU ms/MB",
                "scroll ms, CPU");

    size_t line = 0;
    size_t filled = 0;
    const long rss0 = CProcessStats::ResidentBytes();
    long rssAt1 = 0;
    for (const size_t mbHeld : held) {
        FillTo(ctrl, static_cast<size_t>(mbHeld) << 20, line, filled);
        if (rssAt1 == 0)
            rssAt1 = CProcessStats::ResidentBytes();
        const auto chunks = Chunks(line);
        const double mb = ChunksMB(chunks);
        const double floor = FloorSecondsPerMB(Utf8Of(chunks), mb, filled);
        const double cpu0 = CProcessStats::CpuSeconds();
        const double secs = AppendSecondsPerMB(ctrl, chunks);
        const double cpu = (CProcessStats::CpuSeconds() - cpu0) / mb;
        filled += static_cast<size_t>(mb * (1 << 20));
        line += kChunksPerRun * kChunk / 100;
        double scrollCpu = 0;
        const double scroll = ScrollMsPerScreen(ctrl, scrollCpu);
        std::printf("  %5zu MB %12.2f %12.2f %8.1f %14.2f %8.2f %6.2f\n", static_cast<size_t>(mbHeld),
                    secs * 1e3, floor * 1e3, secs / floor, cpu * 1e3, scroll, scrollCpu);
    }
    const long rssEnd = CProcessStats::ResidentBytes();
    const double grownMB = static_cast<double>(filled - (1u << 20)) / (1 << 20);
    std::printf("Resident memory: %.0f MB before text, %.0f MB at 1 MB, %.0f MB at %.0f MB of file bytes\n",
                rss0 / 1048576.0, rssAt1 / 1048576.0, rssEnd / 1048576.0, filled / 1048576.0);
    std::printf("  growth per MB appended: %.2f MB\n", (rssEnd - rssAt1) / 1048576.0 / grownMB);

    if (part == nullptr) {
        HiddenView(held);
        BoundedView();
    }
    return 0;
}
