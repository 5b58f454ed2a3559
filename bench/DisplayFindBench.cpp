// FindNext across a display holding 100 MB of log lines, for a text that
// stands only in the last line, with the caret at the start: the whole text
// is searched. The floor, measured in this run, is memmem over the very
// bytes the component holds, looking for the same text.

#include "CLogText.h"
#include "CStopwatch.h"
#include "display/CLogEditCtrl.h"
#include "tail/CCp949Decoder.h"

#include <QApplication>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    QWidget parent;
    parent.resize(1000, 700);
    CLogEditCtrl ctrl;
    ctrl.Create(&parent, QRect(0, 0, 1000, 700));

    // The display holds what the reader gives it: the log's code page 949
    // bytes as UTF-8.
    const CCp949Decoder codec;
    constexpr size_t kTotal = 100u << 20;
    size_t line = 0;
    size_t filled = 0;
    while (filled < kTotal) {
        const std::string block = CLogText::Lines(1u << 20, line);
        line += static_cast<size_t>(std::count(block.begin(), block.end(), '\n'));
        filled += block.size();
        ctrl.AppendText(codec.DecodeAll(block).c_str());
    }
    const std::string utf8Needle = "종료 코드 ERR-4242";
    ctrl.AppendText(("last line " + utf8Needle + "\n").c_str());

    const long length = ctrl.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* text =
        reinterpret_cast<const char*>(ctrl.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const char* expected = static_cast<const char*>(
        memmem(text, static_cast<size_t>(length), utf8Needle.data(), utf8Needle.size()));

    double bestFind = 1e30;
    double bestFloor = 1e30;
    bool allFound = expected != nullptr;
    for (int round = 0; round < 3; ++round) {
        ctrl.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0ul);
        CStopwatch a;
        const bool found = ctrl.FindNext(utf8Needle.c_str());
        bestFind = std::min(bestFind, a.Seconds());
        long start = 0;
        long end = 0;
        ctrl.GetSelectionRange(start, end);
        allFound = allFound && found && start == expected - text;

        CStopwatch b;
        const void* hit = memmem(text, static_cast<size_t>(length), utf8Needle.data(), utf8Needle.size());
        bestFloor = std::min(bestFloor, b.Seconds());
        allFound = allFound && hit == expected;
    }
    const double mb = static_cast<double>(length) / (1 << 20);
    std::printf("FindNext over %.0f MB of display text, match in the last line (best of 3)\n", mb);
    std::printf("  memmem floor:        %10.2f ms  (%.2f ms/MB)\n", bestFloor * 1e3, bestFloor * 1e3 / mb);
    std::printf("  FindNext:            %10.2f ms  (%.2f ms/MB)\n", bestFind * 1e3, bestFind * 1e3 / mb);
    std::printf("  ratio to floor:      %10.1f\n", bestFind / bestFloor);
    std::printf("  same match as memmem: %s\n", allFound ? "yes" : "NO");
    return allFound ? 0 : 1;
}
