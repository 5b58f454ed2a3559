#pragma once

#include "tail/CFileEncoding.h"
#include "tail/CFileFamily.h"
#include "tail/CHistoryRead.h"
#include "tail/CLineFilter.h"
#include "tail/CShownLineNumbers.h"
#include "tail/IFileAccess.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ILogDisplay;
class ITailHost;

// Brings a followed file's bytes into a log display: the tail of the file at
// first, then on every poll whatever was written since the last one, read on
// to the end the poll saw in reads of the read length. A poll that would take
// long (a writer far ahead of the display) works in short slices: each shows
// what it read as one append and hands back, and the caller runs the event
// loop before it asks for the next slice.
// It holds no file open between calls, so the writer may rotate, truncate,
// delete or recreate the file at any time. Nothing is ever written to it.
//
// The file's bytes are filtered as they are, with the filter text encoded
// into the file's encoding, and only then turned into the UTF-8 the display
// draws (see CFileEncoding).
class CTailReader {
  public:
    CTailReader(ITailHost& host, ILogDisplay& display, IFileAccess& file);
    CTailReader(const CTailReader&) = delete;
    CTailReader& operator=(const CTailReader&) = delete;

    // The file to follow, or a pattern (see CFileFamily): then the reader
    // follows the family's newest file, looks at the family on every full
    // load (so on every retry while nothing matches or the file is gone)
    // and otherwise at most once every CFileFamily::kRescanMs, and loads
    // another file whole once that one is the newest.
    void SetPath(std::string path);

    // The path as given: a file or a pattern.
    const std::string& GetPath() const { return m_strPath; }
    // The file read now: the path itself, or the family's newest member
    // (empty while none matches).
    const std::string& GetFollowedPath() const { return m_strFollowed; }
    bool IsFamily() const { return m_family.has_value(); }

    // Milliseconds of a steady clock; the family's looks are timed by it.
    using Clock = std::function<int64_t()>;
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // The family is looked at on the next poll, not only when its next look
    // is due (something told that a name in its folder came or went).
    void RescanSoon() { m_bRescanDue = true; }
    // Called when the file read now changes (another member of the family
    // became the newest, or none is left), before it is loaded.
    void SetFollowedChanged(std::function<void()> fn) { m_fnFollowedChanged = std::move(fn); }

    // What happened to the file, told as it is seen: the view says it.
    enum class EFileEvent {
        Truncated,     // shorter than what was read: loaded again
        Replaced,      // another file under the path (rotated): loaded again
        Rewritten,     // the bytes before the read position changed: loaded again
        Deleted,       // gone: the display is empty until it is back
        Returned,      // there again after it was gone or missing
        MissingAtOpen, // not there at the first load
    };
    void SetFileEvent(std::function<void(EFileEvent)> fn) { m_fnFileEvent = std::move(fn); }
    // The program's words for an event, as the status bar shows them.
    static const char* FileEventText(EFileEvent eEvent);

    // How the file's bytes are read. A new choice shows from the next full
    // load on (the automatic one decides there, or later in the stream).
    CFileEncoding& GetEncoding() { return m_encoding; }
    const CFileEncoding& GetEncoding() const { return m_encoding; }

    // Sizes both buffers for a read length of nBufferSize bytes. They are
    // replaced only when the length changes; the read position, the shown
    // text and a line held back by the filter stay. A length below 1 is
    // refused and leaves everything as it was.
    bool AllocateBuffers(int nBufferSize);

    // Shows the end of the file, replacing the display's text: the last
    // m_nBufferSize bytes, from the first line start among them (all of them
    // when no line starts there). With the filter on, the lines shown are
    // those filtering the whole file shows from there: a context window
    // opened by a hit before them goes on into them. Does nothing until
    // buffers are allocated.
    void LoadTail();
    // The next full load that finds the file shows it from its first byte
    // instead, and the ticks go on from there: a stream followed from its
    // start (standard input's spool) shows every byte once.
    void StartAtBeginning() { m_bFromBeginning = true; }
    // Appends what was written since the last read, reloads a file that
    // shrank, was replaced or was rewritten in place, empties the display
    // while the file is missing.
    //
    // Reads on, one read length at a time, until the size the file had when
    // this call opened it; everything read reaches the display as one
    // append. When the slice's time (kSliceMs by the clock) or its byte
    // budget runs out first, it shows what it has and returns true: the
    // caller lets the event loop run and calls again at once. A slice starts
    // like any poll (open, identity and fingerprint checks), so whatever
    // happened to the file in between is seen.
    //
    // Without the filter, a backlog larger than the text bound is not read:
    // reading skips to the last part the bound keeps, at a line start, and
    // the host's message pane says how much was skipped.
    //
    // With the filter on only whole lines are judged: a line the writer has
    // not finished yet is held back (up to the read length; a longer one is
    // judged as it is) until the bytes that end it arrive, and a context
    // window still open at the end of a read goes on into the next one. So
    // the filtered display never depends on where the polls or the slices
    // cut the stream.
    bool PollTail();
    // The most bytes the display keeps (0: no bound); a backlog beyond it
    // is skipped rather than shown only to be dropped.
    void SetTextBound(int64_t nBytes) { m_nTextBound = nBytes; }
    // A display that follows its end keeps about this much text (of the
    // shown lines, with the filter on; 0: as much as the text bound lets
    // it): once an append passes it, the lines above its last half go, and
    // scrolling up to them reads them again from the file. A display that
    // only grew to its text bound would copy all it holds every time its
    // memory grows, holding the window for longer the more it holds. A
    // smaller window takes less fresh memory while it fills (its first touch
    // is the cost) and moves less at each letting go: 4 MB (about 40,000
    // ordinary lines) halved the longest stretch of a catch-up against 8 MB,
    // and took a little off the CPU per byte followed.
    static constexpr int64_t kHeldWindow = int64_t{4} << 20;
    void SetHeldWindow(int64_t nBytes) { m_nHeldWindow = nBytes; }
    // Shows the last known file size in the host's size pane.
    void ReportFileSize();

    // The display's lines are numbered as lines of the file (where the
    // display keeps numbers, see ILogDisplay::GetLineNumbers). The lines
    // before the loaded part are counted by someone else, off the
    // interface thread: these are the counts the numbers wait for, in the
    // file followed now (GetFollowedInfo names it).
    std::vector<CShownLineNumbers::SPendingCount> PendingLineCounts() const;
    // A count made: taken unless a full load happened since it was asked.
    bool ApplyLineCount(const CShownLineNumbers::SPendingCount& count, int64_t nLineEnds);
    // The identity of the file the read position belongs to.
    const IFileAccess::SInfo& GetFollowedInfo() const { return m_fileInfo; }

    // The line at cursor into m_pLineBuf (see CLineFilter::NextLine); a line
    // longer than the work buffer is cut to it.
    size_t NextLine(const char*& cursor, const char* end);
    // Filters a chunk in place (see CLineFilter::FilterChunk); returns its
    // new length.
    size_t FilterChunk(char* chunk, size_t length, const std::string& text, int contextCount);

    static std::string FormatFileSize(int64_t size);

    // The text before what the display shows ("history"), put above it on
    // demand: one block back, or everything back to the file's first line.
    // A full load forgets it and starts again from the tail.
    enum class EHistory {
        Started,   // MakeHistoryRequest: the request is made; run it
        Loaded,    // earlier text is shown above, and there is more before it
        FirstLine, // the file's first line is shown: nothing is before it
        BoundStop, // the text bound keeps out what is before the shown text
        Nothing,   // no earlier text to be had (nothing followed, a cleared
                   // display, a first shown line longer than the read length)
        Stale,     // the result belongs to an earlier full load: dropped
        OtherFile, // the file is not the one followed: the next poll sees it
        Failed,    // the file could not be read
        Cancelled, // stopped before it was done
    };
    // Where the display's text begins in the file; -1 while no earlier
    // text can be put above it.
    int64_t GetHistoryStart() const { return m_nHistoryStart; }
    // Counts the full loads (and the file's going): a read of earlier text
    // made under another count is not shown.
    uint64_t GetGeneration() const { return m_nGeneration; }
    // Fills request for the text before the shown one: one block (with the
    // filter on, at least nMinLines shown lines) or, bToStart, all of it.
    // Anything but Started: there is nothing to read, and why.
    EHistory MakeHistoryRequest(bool bToStart, std::size_t nMinLines, CHistoryRead::SRequest& request);
    // Puts what a request read above the shown text, as far as the text
    // bound lets it, if it still belongs there.
    EHistory ApplyHistory(const CHistoryRead::SResult& result);
    // Both, on this thread, through the reader's own file access.
    EHistory LoadHistory(bool bToStart, std::size_t nMinLines = 1);
    // The display dropped lines from its top to keep within its bound:
    // what was before them is no longer reachable.
    void OnDisplayStartDropped() { m_bHistoryBound = true; }
    // About how many file bytes one step back reads (tests take small ones).
    void SetHistoryBlock(std::size_t nBytes) { m_nHistoryBlock = std::max<std::size_t>(nBytes, 1); }
    // The display was emptied by the user: nothing is put above it.
    void ForgetHistory()
    {
        m_nHistoryStart = -1;
        m_marks.clear();
    }

    int64_t GetReadPos() const { return m_nReadPos; }
    int GetBufferSize() const { return m_nBufferSize; }
    int64_t GetFileSize() const { return m_nFileSize; }
    bool IsFileMissing() const { return m_bFileMissing; }
    const char* GetLineBuffer() const { return m_pLineBuf.get(); }
    // The bytes of the unfinished line the filter holds back.
    const std::string& GetHeldLine() const { return m_strHeld; }
    // Lines the filter hid since the last full load.
    int64_t GetHiddenLines() const { return m_nHiddenLines; }
    // The filter is on and has hidden every line judged since the last full
    // load (at least one): the display is empty because of it.
    bool IsFilterHidingAll() const;

    // How many bytes before the read position each tick checks again.
    static constexpr size_t kFingerprint = 64;
    // The work one slice of a poll may take before the event loop runs
    // again, by the clock: reading, filtering, decoding and the append.
    static constexpr int64_t kSliceMs = 20;
    // The byte budget of a slice starts here and follows what the last
    // slices managed in kSliceMs, within these limits.
    static constexpr size_t kSliceBytesFirst = size_t{1} << 20;
    static constexpr size_t kSliceBytesMax = size_t{64} << 20;
    size_t GetSliceBytes() const { return m_nSliceBytes; }

  private:
    // Where a chunk's bytes start in m_pReadBuf. The room in front takes the
    // bytes re-read to check the fingerprint.
    char* ChunkStart() { return m_pReadBuf.get() + kFingerprint; }
    // Seeks to offset and reads one chunk into ChunkStart().
    bool ReadChunk(int64_t offset, size_t& read);
    // Moves the fingerprint on over bytes just read after it.
    void AdvanceFingerprint(const char* data, size_t read);
    // Takes bytes read at the read position into the slice's pending text
    // (what is shown of them) and moves the position past them.
    void TakeRead(const char* data, size_t read);
    // Skips a backlog of the open file beyond the text bound; false when
    // the file cannot be read.
    bool SkipBacklog(int64_t nSize);
    // The end of a slice: the pending text goes to the display as one
    // append, and the next slice's byte budget follows this one's time.
    void ShowSlice(int64_t nStartMs, bool bBudgetSpent);
    // Hands file bytes, a held line and then what was just read, to the
    // display: through the filter when it is on, then as UTF-8, replacing the
    // display's text on a full load and appending otherwise.
    void Show(char* text, size_t length, bool bFullLoad);
    // Numbers the text about to be shown (see Show): text[0, kept) goes on
    // from the display's last line; after it, when the filter judged the
    // rest, the stretches that passed among nJudgedLineEnds lines.
    void NumberShown(const char* text, size_t kept, const std::vector<CLineFilter::SPassed>* passed,
                     int64_t nJudgedLineEnds);
    // Forgets what ties the next read to the last one.
    void ForgetStream();
    // Opens the followed file; false (with the missing state shown when the
    // open failed) when there is nothing to read into or from. The file's
    // going or coming back is told unless bTellMissing is false.
    bool OpenFollowed(IFileAccess::SInfo& info, bool bTellMissing = true);
    // Closes the file and shows the missing state: empty display, retried
    // with a full load on the next tick. bTell: the file's going is told.
    void EnterMissing(bool bTell = true);
    void Tell(EFileEvent eEvent);
    void ResetFilterCounts();
    // The full load of the file followed now.
    void LoadFollowed();
    // Looks at the family now; true when the file to follow changed.
    bool RescanFamily();

    ITailHost& m_host;
    ILogDisplay& m_display;
    IFileAccess& m_file;
    std::string m_strPath;
    std::string m_strFollowed;
    std::optional<CFileFamily> m_family;
    Clock m_clock;
    int64_t m_nScannedMs = 0;
    bool m_bRescanDue = false;
    std::function<void()> m_fnFollowedChanged;
    std::function<void(EFileEvent)> m_fnFileEvent;
    // Whether the file was there at the last look: its going and coming
    // back are told once each.
    enum class EFileState { Unknown, Present, Missing };
    EFileState m_eFileState = EFileState::Unknown;
    CFileEncoding m_encoding;
    // What was last handed to the display, as UTF-8; kept for its capacity.
    std::string m_strShown;
    // The file bytes a slice has read so far (a held line first), shown
    // together at its end.
    std::string m_strPending;
    size_t m_nSliceBytes = kSliceBytesFirst;
    int64_t m_nTextBound = 0;

    int64_t m_nReadPos = 0;
    int m_nBufferSize = 0;
    std::unique_ptr<char[]> m_pReadBuf;
    std::unique_ptr<char[]> m_pLineBuf;
    int64_t m_nFileSize = 0;
    bool m_bFileMissing = false;
    bool m_bFromBeginning = false;

    // The file the read position belongs to.
    bool m_bHaveFile = false;
    IFileAccess::SInfo m_fileInfo;

    // The last bytes read before m_nReadPos. A writer that truncates the file
    // and writes it anew (copy-and-truncate rotation) keeps its identity, so
    // these are compared with what the file holds there now.
    char m_fingerprint[kFingerprint] = {};
    size_t m_nFingerprint = 0;

    // The filter's state between reads: the raw bytes of the unfinished last
    // line, the lines an open context window still owes, and whether the
    // display ends inside a line whose rest must follow it untested.
    std::string m_strHeld;
    int m_nWindowLeft = 0;
    bool m_bMidLine = false;
    int64_t m_nHiddenLines = 0;
    bool m_bShownSinceLoad = false;
    std::vector<CLineFilter::SPassed> m_passed;
    // A skipped backlog in the slice's pending text: the lines from
    // m_nPartAt on are a new part of the file, starting at m_nPartOffset.
    bool m_bPartPending = false;
    size_t m_nPartAt = 0;
    int64_t m_nPartOffset = 0;

    // Numbers the lines a read of earlier text put above (from text offset
    // cut on, which is the file's offset nStart).
    void NumberPrepended(const CHistoryRead::SResult& result, size_t cut, int64_t nStart);

    // A display line that starts at a known line start of the file: where
    // the display may let go of the lines above it, the history then
    // starting there. nInPart numbers it within its part, as
    // m_nHistoryLine does.
    struct SLineMark {
        int64_t nIndex = 0;
        int64_t nOffset = 0;
        int64_t nInPart = 1;
    };
    // Marks the line starts of an append about to be numbered (the
    // pending text, from m_nPendingFrom on).
    void NoteLineMarks(const char* text, size_t length);
    // Notes a mark after the last one, unless nothing is ever let go of
    // (no window, or no history to read the lines back from).
    void AddLineMark(const SLineMark& mark);
    // Before an append of about nIncoming bytes that would pass the held
    // window: lets go of the lines above its last half.
    void ReleaseHeld(size_t nIncoming);
    // Before an append of about nIncoming bytes: room for twice what the
    // display will hold then, up to what the held window ever needs. The
    // component would grow its memory by a sixth at a time instead, copying
    // all it holds into fresh memory each time (about seven times the
    // window's size in all while it fills).
    void ReserveShown(size_t nIncoming);
    int64_t m_nReserved = 0;
    static constexpr int64_t kReserveFrom = int64_t{1} << 20;
    // The marks, in display order, at least about kMarkSpacing file bytes
    // apart among the appended ones.
    std::deque<SLineMark> m_marks;
    static constexpr int64_t kMarkSpacing = int64_t{256} << 10;
    int64_t m_nHeldWindow = kHeldWindow;
    // The file offset of the slice's first pending byte.
    int64_t m_nPendingFrom = 0;

    int64_t m_nHistoryStart = -1;
    // The line at m_nHistoryStart, numbered within the full load's part of
    // the file (1 = the line the full load began in).
    int64_t m_nHistoryLine = 1;
    bool m_bHistoryBound = false;
    uint64_t m_nGeneration = 0;
    std::size_t m_nHistoryBlock = CHistoryRead::kBlock;
};
