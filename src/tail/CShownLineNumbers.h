#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Which line of the file each line of a display is, so that the margin shows
// the file's own line numbers (1 = the file's first line) rather than the
// display's line index.
//
// The numbers are kept as runs: a run is a stretch of display lines that are
// consecutive lines of the file. Without the filter a whole load is one run;
// with it, each group of lines the filter lets through (a hit and its
// context lines) is one. Nothing is kept per line, so a display of millions
// of lines costs a few runs, and appends, drops from the top and text put
// above cost nothing per line either.
//
// Display lines have an index that does not change while they are shown:
// the count of line ends shown before them since the last full load. A drop
// from the top moves the first shown index on; text put above moves it back.
//
// How many lines lie before the part of the file that was loaded is counted
// apart, off the interface thread: until that count is known the numbers are
// kept counted from the loaded part's first line and are told as being
// counted. A backlog skipped without being read starts a new part whose
// count is pending in the same way.
class CShownLineNumbers {
  public:
    // A run of shown lines that are consecutive lines of the file.
    struct SRun {
        int64_t nFirst = 0; // the number of the run's first line
        int64_t nLines = 0;
    };

    // What a display line's number is.
    struct SNumber {
        enum class EState {
            None,     // not a line of the file (a display no one numbers)
            Counting, // the lines before the loaded part are being counted
            Known,
        };
        EState eState = EState::None;
        // Known: the file's line number. Counting: the number counted from
        // the first line of the loaded part (1), in the terms Prepend takes.
        int64_t nNumber = 0;
    };

    // A count the numbers wait for: the line ends in the file before offset
    // nOffset (a line start, or where a full load began), for the part
    // nPart of the load nLoad.
    struct SPendingCount {
        uint64_t nLoad = 0;
        int nPart = 0;
        int64_t nOffset = 0;
        bool operator==(const SPendingCount&) const = default;
    };

    // At first the display's lines are numbered from 1, as the component
    // would number them.
    CShownLineNumbers() { Reset(0, 0); }

    // A full load: the display's text is replaced by text that begins in the
    // line holding the file offset nOffset. nLineEndsBefore: the line ends
    // before nOffset, when known (0 at the file's start); otherwise a count
    // is pending until SetLineEndsBefore brings it.
    void Reset(int64_t nOffset, std::optional<int64_t> nLineEndsBefore);

    // Text appended at the display's end, beginning in line nFirst of the
    // loaded part (1 = the line it began in; after StartPart, of the new
    // part) and holding nLineEnds line ends: it continues the display's last
    // line (then nFirst is that line's number) or starts the next one when
    // the last line is still empty.
    void Append(int64_t nFirst, int64_t nLineEnds);
    // The number (within the part, as Append takes it) of the line the
    // next appended byte belongs to when the text goes on without a gap.
    int64_t NextNumber() const { return m_nNext; }
    // Lines that were judged and not shown were passed over: the next
    // appended byte belongs to line nNext.
    void SetNextNumber(int64_t nNext) { m_nNext = nNext; }
    // Appends text whose lines all follow on from the last one shown.
    void AppendContiguous(int64_t nLineEnds) { Append(m_nNext, nLineEnds); }

    // Bytes were skipped without being read (a backlog beyond the text
    // bound); what is appended from now on starts at the file offset
    // nOffset, a line start whose line ends before it are counted apart.
    void StartPart(int64_t nOffset);

    // The count a pending part waited for. A count for an earlier load (a
    // full load happened meanwhile) is ignored. True when it was taken.
    bool SetLineEndsBefore(uint64_t nLoad, int nPart, int64_t nLineEnds);
    // The counts still to be made, oldest part first.
    std::vector<SPendingCount> PendingCounts() const;
    // Whether some shown line waits for a count.
    bool IsCounting() const;
    uint64_t GetLoad() const { return m_nLoad; }
    // The index of the display's first line, and of its last one (where
    // the next appended byte goes).
    int64_t GetFirstIndex() const { return m_nFirstIndex; }
    int64_t GetLastIndex() const { return m_nLastIndex; }

    // nLines display lines were removed from the top (the text bound, or
    // the display cleared down to its last line).
    void DropFront(int64_t nLines);

    // nLines lines put above the display's first line, numbered on from
    // nFirst, a number in the terms NumberAt gives for the first line: the
    // file's line number once known (before that, counted from the loaded
    // part's first line, so that text put above while the count runs takes
    // numbers below 1). Text put above has no gaps without the filter.
    void Prepend(int64_t nLines, int64_t nFirst);
    // The same with gaps: the runs from the top down.
    void Prepend(const std::vector<SRun>& runs);
    // The same, numbered within the part of the first line shown (1 = the
    // line that part began in), whether or not its count has come: what a
    // reader that knows where the part began puts above.
    void PrependInPart(const std::vector<SRun>& runs);

    // The number of display line nLine (0 = the first line shown now).
    SNumber NumberAt(int64_t nLine) const;

    // Changes with every change of the numbers, so that a margin knows when
    // what it shows is out of date.
    uint64_t GetVersion() const { return m_nVersion; }
    // Called when numbers change without a change of the text: a count came.
    void SetChangeListener(std::function<void()> fn) { m_fnChanged = std::move(fn); }

  private:
    // A run of display lines from nIndex on, numbered from nNumber within
    // part nPart.
    struct SSpan {
        int64_t nIndex = 0;
        int nPart = 0;
        int64_t nNumber = 0;
    };
    struct SPart {
        int64_t nOffset = 0;
        std::optional<int64_t> nLineEndsBefore;
    };
    // The span holding display index nIndex (the last one starting at or
    // before it), or null.
    const SSpan* SpanAt(int64_t nIndex) const;
    // Starts a span at the display's last line unless the spans already
    // number it so.
    void NumberFrom(int64_t nIndex, int nPart, int64_t nNumber);
    int CurrentPart() const { return static_cast<int>(m_parts.size()) - 1; }

    std::deque<SSpan> m_spans;
    std::vector<SPart> m_parts;
    // The index of the display's first and last line.
    int64_t m_nFirstIndex = 0;
    int64_t m_nLastIndex = 0;
    // The number of the line the next appended byte belongs to, in the
    // current part.
    int64_t m_nNext = 1;
    uint64_t m_nLoad = 0;
    uint64_t m_nVersion = 0;
    std::function<void()> m_fnChanged;
};
