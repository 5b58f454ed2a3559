// What colouring a followed log costs, per MB appended, in one run:
//
//  - before: the component's C-family lexer, which styled every byte
//    appended (a paint at the end styled everything from the last styled
//    byte on), timed over the styling alone;
//  - after: the log lexer as the display runs it, styling only the lines on
//    screen once per append (one append a poll), timed over the styling
//    alone;
//  - the log lexer itself over every line of a MB, with no rules and with
//    twenty (ten plain texts and ten regular expressions), for what a rule
//    costs where it runs: on the lines of the screen.
//
// Ratios are against the first figure of each group, measured here.

#include "CLogText.h"
#include "CStopwatch.h"
#include "display/CLogLexer.h"
#include "display/CLogStyler.h"
#include "display/CRegexMatcher.h"
#include "tail/CCp949Decoder.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr size_t kChunk = 50000; // one poll's read
constexpr int kChunks = 40;      // about 2 MB a figure

std::vector<std::string> Chunks()
{
    const std::string text = CCp949Decoder().DecodeAll(CLogText::Lines(kChunk * kChunks + kChunk));
    std::vector<std::string> chunks;
    size_t at = 0;
    for (int i = 0; i < kChunks; ++i) {
        // Whole lines, as the reader hands them on.
        size_t end = text.find('\n', std::min(text.size() - 1, at + kChunk));
        end = end == std::string::npos ? text.size() : end + 1;
        chunks.push_back(text.substr(at, end - at));
        at = end;
    }
    return chunks;
}

double MB(const std::vector<std::string>& chunks)
{
    size_t n = 0;
    for (const auto& c : chunks)
        n += c.size();
    return static_cast<double>(n) / (1 << 20);
}

// A component on screen at the display's usual size.
struct SScreen {
    QWidget parent;
    Sci sci{&parent};
    SScreen()
    {
        parent.resize(800, 600);
        sci.setGeometry(0, 0, 800, 600);
        sci.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0ul);
        sci.SendScintilla(Sci::SCI_SETMODEVENTMASK, 0ul);
        parent.show();
    }
};

// The C-family lexer with the filter text as its keyword, styling what each
// append added, as a paint at the end did.
double OldLexerSecondsPerMB(const std::vector<std::string>& chunks)
{
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        SScreen screen;
        screen.sci.SendScintilla(Sci::SCI_SETLEXER, static_cast<unsigned long>(Sci::SCLEX_CPP));
        screen.sci.SendScintilla(Sci::SCI_SETKEYWORDS, 1ul, "ERROR");
        double seconds = 0;
        for (const auto& c : chunks) {
            screen.sci.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(c.size()), c.c_str());
            const long from = screen.sci.SendScintilla(Sci::SCI_GETENDSTYLED);
            CStopwatch sw;
            screen.sci.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(from), -1l);
            seconds += sw.Seconds();
        }
        best = std::min(best, seconds);
    }
    return best / MB(chunks);
}

// The log lexer as the display runs it: the screen's lines after each
// append.
double NewStylerSecondsPerMB(const std::vector<std::string>& chunks, const std::vector<SHighlightRule>& rules)
{
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        SScreen screen;
        CLogStyler styler(screen.sci);
        styler.Install();
        styler.SetFilterText("ERROR");
        styler.SetRules(rules);
        double seconds = 0;
        for (const auto& c : chunks) {
            screen.sci.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(c.size()), c.c_str());
            styler.OnTextChanged();
            screen.sci.SendScintilla(Sci::SCI_DOCUMENTEND);
            CStopwatch sw;
            styler.StyleVisibleText();
            seconds += sw.Seconds();
        }
        best = std::min(best, seconds);
    }
    return best / MB(chunks);
}

std::vector<SHighlightRule> TwentyRules()
{
    std::vector<SHighlightRule> rules;
    const char* texts[] = {"timeout", "refused", "worker-07", "status=500", "오류",
                           "DEBUG",   "retry",   "user=",     "/api/9",     "took 99"};
    const char* regexes[] = {"took \\d{4,} ms", "status=5\\d\\d", "id=0*42\\b",     "worker-(1|2)\\d",
                             "\\bFATAL\\b",     "연결\\s+실패",   "GET /api/\\d+7", "\\[WARN\\s*\\]",
                             "12:5\\d:\\d\\d",  "(?i)panic"};
    for (int i = 0; i < 10; ++i) {
        SHighlightRule text;
        text.strPattern = texts[i];
        text.bWholeLine = i % 2 == 0;
        rules.push_back(text);
        SHighlightRule regex;
        regex.strPattern = regexes[i];
        regex.bRegex = true;
        regex.bWholeLine = i % 2 == 1;
        rules.push_back(regex);
    }
    return rules;
}

// The lexer alone over every line of the text.
double LexerSecondsPerMB(const std::string& text, const std::vector<SHighlightRule>& rules)
{
    std::vector<std::unique_ptr<ILineMatcher>> matchers;
    std::vector<CLogLexer::SRule> lexRules;
    for (const SHighlightRule& rule : rules) {
        if (rule.bRegex)
            matchers.push_back(std::make_unique<CRegexMatcher>(rule.strPattern, rule.bMatchCase));
        else
            matchers.push_back(std::make_unique<CTextMatcher>(rule.strPattern, rule.bMatchCase));
        lexRules.push_back({matchers.back().get(), rule.bWholeLine});
    }
    std::vector<unsigned char> styles(text.size());
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        CStopwatch sw;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            CLogLexer::StyleLine(std::string_view(text).substr(at, end - at), "ERROR", lexRules,
                                 styles.data() + at);
            at = end + 1;
        }
        best = std::min(best, sw.Seconds());
    }
    return best / (static_cast<double>(text.size()) / (1 << 20));
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    const std::vector<std::string> chunks = Chunks();
    std::printf("Styling what a followed file appends: %d appends of %zu bytes, %.1f MB, filter \"ERROR\"\n",
                kChunks, kChunk, MB(chunks));
    const double oldLexer = OldLexerSecondsPerMB(chunks);
    const double newNone = NewStylerSecondsPerMB(chunks, {});
    const double newTwenty = NewStylerSecondsPerMB(chunks, TwentyRules());
    std::printf("  %-58s %9.3f ms/MB  1.000\n", "before: C-family lexer, every byte appended",
                oldLexer * 1e3);
    std::printf("  %-58s %9.3f ms/MB  %.4f\n", "after: log lexer, the screen after each append",
                newNone * 1e3, newNone / oldLexer);
    std::printf("  %-58s %9.3f ms/MB  %.4f\n", "after, with twenty rules", newTwenty * 1e3,
                newTwenty / oldLexer);

    std::string text;
    for (const auto& c : chunks)
        text += c;
    const double lexNone = LexerSecondsPerMB(text, {});
    const double lexTwenty = LexerSecondsPerMB(text, TwentyRules());
    std::printf("The log lexer over every line (what a screen costs, per MB of lines on it)\n");
    std::printf("  %-58s %9.3f ms/MB  1.000\n", "no rules", lexNone * 1e3);
    std::printf("  %-58s %9.3f ms/MB  %.2f\n", "twenty rules (ten texts, ten expressions)", lexTwenty * 1e3,
                lexTwenty / lexNone);
    return 0;
}
