#include "tail/CTailReader.h"

#include "tail/ByteSearch.h"
#include "tail/CBackwardFilter.h"
#include "tail/CLineCounter.h"
#include "tail/CLineFilter.h"
#include "tail/ILogDisplay.h"
#include "tail/ITailHost.h"

#include <algorithm>
#include <chrono>
#include <cstring>

CTailReader::CTailReader(ITailHost& host, ILogDisplay& display, IFileAccess& file)
    : m_host(host), m_display(display), m_file(file), m_clock([] {
          return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
      })
{
}

void CTailReader::SetPath(std::string path)
{
    m_strPath = std::move(path);
    if (CFileFamily::IsPattern(m_strPath)) {
        m_family.emplace(m_strPath);
        // Which member is followed is seen at the first full load.
        m_strFollowed.clear();
    } else {
        m_family.reset();
        m_strFollowed = m_strPath;
    }
    m_bHaveFile = false;
}

bool CTailReader::RescanFamily()
{
    m_nScannedMs = m_clock();
    m_bRescanDue = false;
    std::string newest = m_family->FindNewest(m_file);
    if (newest == m_strFollowed)
        return false;
    m_strFollowed = std::move(newest);
    // The read position belongs to the other file.
    m_bHaveFile = false;
    if (m_fnFollowedChanged)
        m_fnFollowedChanged();
    return true;
}

bool CTailReader::AllocateBuffers(int nBufferSize)
{
    if (nBufferSize < 1)
        return false;
    if (nBufferSize == m_nBufferSize && m_pReadBuf && m_pLineBuf)
        return true;
    const auto length = static_cast<size_t>(nBufferSize);
    // Room for the fingerprint and one chunk, plus the closing zero. A held
    // line waits in the pending text, not here.
    m_pReadBuf = std::make_unique<char[]>(kFingerprint + length + 1);
    m_pLineBuf = std::make_unique<char[]>(length + 1);
    m_nBufferSize = nBufferSize;
    return true;
}

void CTailReader::ForgetStream()
{
    m_nFingerprint = 0;
    m_strHeld.clear();
    m_nWindowLeft = 0;
    m_bMidLine = false;
}

void CTailReader::EnterMissing(bool bTell)
{
    m_file.Close();
    if (CShownLineNumbers* pNumbers = m_display.GetLineNumbers())
        pNumbers->Reset(0, 0);
    ++m_nGeneration;
    m_nHistoryStart = -1;
    m_marks.clear();
    m_display.SetText("");
    m_bFileMissing = true;
    m_bHaveFile = false;
    ForgetStream();
    ResetFilterCounts();
    if (!bTell)
        return;
    // Said once, when the file goes or is not there to begin with; the
    // retries after it say nothing.
    if (m_eFileState == EFileState::Present)
        Tell(EFileEvent::Deleted);
    else if (m_eFileState == EFileState::Unknown)
        Tell(EFileEvent::MissingAtOpen);
    m_eFileState = EFileState::Missing;
}

void CTailReader::Tell(EFileEvent eEvent)
{
    if (m_fnFileEvent)
        m_fnFileEvent(eEvent);
}

const char* CTailReader::FileEventText(EFileEvent eEvent)
{
    switch (eEvent) {
    case EFileEvent::Truncated:
        return "파일이 잘려 처음부터 다시 읽음";
    case EFileEvent::Replaced:
        return "파일이 새 파일로 바뀌어 다시 읽음";
    case EFileEvent::Rewritten:
        return "파일 내용이 바뀌어 다시 읽음";
    case EFileEvent::Deleted:
        return "파일이 지워짐 — 생기면 따라갑니다";
    case EFileEvent::Returned:
        return "파일이 생겨 다시 따라감";
    case EFileEvent::MissingAtOpen:
        break;
    }
    return "파일이 없습니다 — 생기면 따라갑니다";
}

void CTailReader::ResetFilterCounts()
{
    m_nHiddenLines = 0;
    m_bShownSinceLoad = false;
}

bool CTailReader::IsFilterHidingAll() const
{
    return m_host.IsFilterEnabled() && m_nHiddenLines > 0 && !m_bShownSinceLoad;
}

bool CTailReader::ReadChunk(int64_t offset, size_t& read)
{
    char* buf = ChunkStart();
    return m_file.Seek(offset) && m_file.Read(buf, static_cast<size_t>(m_nBufferSize), read);
}

void CTailReader::AdvanceFingerprint(const char* data, size_t read)
{
    if (read >= kFingerprint) {
        std::memcpy(m_fingerprint, data + read - kFingerprint, kFingerprint);
        m_nFingerprint = kFingerprint;
        return;
    }
    // A short read: the newest of the old bytes stay in front of it.
    const size_t keep = std::min(m_nFingerprint, kFingerprint - read);
    std::memmove(m_fingerprint, m_fingerprint + m_nFingerprint - keep, keep);
    std::memcpy(m_fingerprint + keep, data, read);
    m_nFingerprint = keep + read;
}

void CTailReader::TakeRead(const char* data, size_t read)
{
    AdvanceFingerprint(data, read);
    m_nReadPos += static_cast<int64_t>(read);
    m_encoding.See(data, read);
    m_strPending.append(data, read);
}

bool CTailReader::OpenFollowed(IFileAccess::SInfo& info, bool bTellMissing)
{
    if (!m_pReadBuf)
        return false;
    if (m_strFollowed.empty() || !m_file.Open(m_strFollowed, info)) {
        EnterMissing(bTellMissing);
        return false;
    }
    m_bFileMissing = false;
    if (m_eFileState == EFileState::Missing)
        Tell(EFileEvent::Returned);
    m_eFileState = EFileState::Present;
    return true;
}

void CTailReader::Show(char* text, size_t length, bool bFullLoad)
{
    if (m_host.IsFilterEnabled()) {
        // Only whole lines are judged; the unfinished one waits for its end.
        const auto* lastLf = LastByte(text, length, '\n');
        const size_t rest = lastLf ? static_cast<size_t>(text + length - (lastLf + 1)) : length;
        size_t complete = length;
        if (rest <= static_cast<size_t>(m_nBufferSize)) {
            complete = length - rest;
            m_strHeld.assign(text + complete, rest);
        } else {
            m_strHeld.clear();
        }
        // The rest of a line the display already shows part of is shown
        // with it, untested: it was judged, or shown unfiltered, already.
        size_t kept = 0;
        if (m_bMidLine) {
            const auto* lf = static_cast<const char*>(std::memchr(text, '\n', complete));
            kept = lf ? static_cast<size_t>(lf + 1 - text) : complete;
        }
        // The lines judged, and those of them that passed: what the filter
        // hid is told while it hides everything.
        const auto nJudged = static_cast<int64_t>(CLineCounter::CountInBuffer(text + kept, complete - kept));
        const bool bNumbered = m_display.GetLineNumbers() != nullptr;
        m_passed.clear();
        length = kept + CLineFilter::FilterLines(
                            text + kept, complete - kept, m_encoding.FilterBytes(m_host.GetFilterText()),
                            m_host.GetFilterContextCount(), m_nWindowLeft, bNumbered ? &m_passed : nullptr);
        int64_t nPassedLineEnds = 0;
        for (const CLineFilter::SPassed& passed : m_passed)
            nPassedLineEnds += static_cast<int64_t>(passed.nLineEnds);
        if (!bNumbered)
            nPassedLineEnds = static_cast<int64_t>(CLineCounter::CountInBuffer(text + kept, length - kept));
        m_nHiddenLines += nJudged - nPassedLineEnds;
        NumberShown(text, kept, &m_passed, nJudged);
    } else {
        // Switched off since the last read: what was held back is shown now.
        m_strHeld.clear();
        m_nWindowLeft = 0;
        m_nHiddenLines = 0;
        if (!bFullLoad)
            NoteLineMarks(text, length);
        NumberShown(text, length, nullptr, 0);
    }
    if (length > 0)
        m_bShownSinceLoad = true;
    if (bFullLoad)
        m_bMidLine = false;
    if (length > 0)
        m_bMidLine = text[length - 1] != '\n';
    m_strShown.clear();
    m_encoding.Decode(text, length, m_strShown);
    if (bFullLoad)
        m_display.SetText(m_strShown.c_str());
    else
        m_display.AppendText(m_strShown.c_str());
}

void CTailReader::NumberShown(const char* text, size_t kept, const std::vector<CLineFilter::SPassed>* passed,
                              int64_t nJudgedLineEnds)
{
    CShownLineNumbers* pNumbers = m_display.GetLineNumbers();
    const bool bPart = m_bPartPending;
    m_bPartPending = false;
    if (pNumbers == nullptr)
        return;
    // The text before a skipped backlog ends the lines shown so far; what
    // follows the skip is numbered within a new part of the file.
    size_t at = 0;
    if (bPart && m_nPartAt <= kept) {
        pNumbers->AppendContiguous(static_cast<int64_t>(CLineCounter::CountInBuffer(text, m_nPartAt)));
        pNumbers->StartPart(m_nPartOffset);
        at = m_nPartAt;
    }
    pNumbers->AppendContiguous(static_cast<int64_t>(CLineCounter::CountInBuffer(text + at, kept - at)));
    if (passed == nullptr)
        return;
    // The judged lines follow on from the kept ones; each stretch that
    // passed takes its numbers from its place among them.
    const int64_t nFirst = pNumbers->NextNumber();
    for (const CLineFilter::SPassed& each : *passed) {
        // Each stretch starts a display line with a line of the file (the
        // kept rest ended the line before): the filter of the whole file
        // shows just the lines above it that the display holds above it.
        if (each.nLineEnds > 0)
            AddLineMark(SLineMark{pNumbers->GetLastIndex(),
                                  m_nPendingFrom + static_cast<int64_t>(kept + each.nOffset),
                                  nFirst + static_cast<int64_t>(each.nFirstLine)});
        pNumbers->Append(nFirst + static_cast<int64_t>(each.nFirstLine),
                         static_cast<int64_t>(each.nLineEnds));
    }
    pNumbers->SetNextNumber(nFirst + nJudgedLineEnds);
}

std::vector<CShownLineNumbers::SPendingCount> CTailReader::PendingLineCounts() const
{
    const CShownLineNumbers* pNumbers = m_display.GetLineNumbers();
    if (pNumbers == nullptr || !m_bHaveFile)
        return {};
    return pNumbers->PendingCounts();
}

bool CTailReader::ApplyLineCount(const CShownLineNumbers::SPendingCount& count, int64_t nLineEnds)
{
    CShownLineNumbers* pNumbers = m_display.GetLineNumbers();
    return pNumbers != nullptr && pNumbers->SetLineEndsBefore(count.nLoad, count.nPart, nLineEnds);
}

void CTailReader::LoadTail()
{
    if (m_family && m_pReadBuf)
        RescanFamily();
    LoadFollowed();
}

void CTailReader::LoadFollowed()
{
    IFileAccess::SInfo info;
    if (!OpenFollowed(info))
        return;
    ForgetStream();
    ResetFilterCounts();
    ++m_nGeneration;
    m_nHistoryStart = -1;
    m_nHistoryLine = 1;
    m_bHistoryBound = false;
    const int64_t length = info.size;
    const int64_t start = length > m_nBufferSize && !m_bFromBeginning ? length - m_nBufferSize : 0;
    // Inside the file, the byte before the read length comes with it: it
    // tells whether the read begins at a line start.
    const size_t before = start > 0 ? 1 : 0;
    size_t read = 0;
    if (!m_file.Seek(start - static_cast<int64_t>(before)) ||
        !m_file.Read(ChunkStart() - before, static_cast<size_t>(m_nBufferSize) + before, read)) {
        EnterMissing();
        return;
    }
    read -= std::min(read, before);
    m_bFromBeginning = false;
    m_nReadPos = start + static_cast<int64_t>(read);
    AdvanceFingerprint(ChunkStart(), read);

    // The text shown begins at a line start: the first one in what was
    // read. A line longer than the read length is shown from where the
    // read cut it, and nothing is put above it.
    size_t skip = 0;
    if (before > 0 && ChunkStart()[-1] != '\n') {
        // A line feed that ends the file starts no line.
        const auto* lf =
            read > 0 ? static_cast<const char*>(std::memchr(ChunkStart(), '\n', read - 1)) : nullptr;
        if (lf != nullptr) {
            skip = static_cast<size_t>(lf + 1 - ChunkStart());
            m_nHistoryStart = start + static_cast<int64_t>(skip);
        }
    } else {
        m_nHistoryStart = start;
    }
    m_encoding.StartFullLoad(std::string_view(ChunkStart() + skip, read - skip), m_nHistoryStart < 0);

    // The filter goes on from the state filtering the whole file leaves
    // where the shown text begins.
    if (m_host.IsFilterEnabled() && m_nHistoryStart > 0 &&
        !CBackwardFilter::WindowAt(m_file, m_nHistoryStart, m_encoding.FilterBytes(m_host.GetFilterText()),
                                   m_host.GetFilterContextCount(), m_nWindowLeft)) {
        EnterMissing();
        return;
    }

    // The highlight words follow the filter text on every full load, whether
    // or not the filter is on.
    m_display.SetHighlightWords(m_host.GetFilterText().c_str());
    // Read from the file's start, the lines are numbered at once; otherwise
    // the lines before are counted apart.
    m_bPartPending = false;
    if (CShownLineNumbers* pNumbers = m_display.GetLineNumbers()) {
        const int64_t nShownFrom = start + static_cast<int64_t>(skip);
        pNumbers->Reset(nShownFrom, nShownFrom == 0 ? std::optional<int64_t>(0) : std::nullopt);
    }
    // The display's first line is the first one shown from there on, the
    // filter's too.
    m_marks.clear();
    m_nReserved = 0;
    AddLineMark(SLineMark{0, m_nHistoryStart, 1});
    m_nPendingFrom = start + static_cast<int64_t>(skip);
    Show(ChunkStart() + skip, read - skip, true);

    m_file.Close();
    m_bHaveFile = true;
    m_fileInfo = info;
    m_nFileSize = length;
    ReportFileSize();
}

CTailReader::EHistory CTailReader::MakeHistoryRequest(bool bToStart, std::size_t nMinLines,
                                                      CHistoryRead::SRequest& request)
{
    if (!m_bHaveFile || m_nHistoryStart < 0)
        return EHistory::Nothing;
    if (m_bHistoryBound)
        return EHistory::BoundStop;
    if (m_nHistoryStart == 0)
        return EHistory::FirstLine;
    int64_t nRoom = -1;
    if (m_nTextBound > 0) {
        nRoom = m_nTextBound - m_display.GetTextLength();
        if (nRoom <= 0) {
            m_bHistoryBound = true;
            return EHistory::BoundStop;
        }
    }
    request = CHistoryRead::SRequest{};
    request.strPath = m_strFollowed;
    request.file = m_fileInfo;
    request.nReadPos = m_nReadPos;
    request.fingerprint.assign(m_fingerprint, m_nFingerprint);
    request.nEnd = m_nHistoryStart;
    request.eEncoding = m_encoding.IsDecided() ? m_encoding.GetEffective() : ESourceEncoding::Auto;
    request.bFilter = m_host.IsFilterEnabled() != 0;
    if (request.bFilter) {
        request.filterBytes = m_encoding.FilterBytes(m_host.GetFilterText());
        request.nContext = m_host.GetFilterContextCount();
    }
    request.nMinLines = std::max<std::size_t>(nMinLines, 1);
    request.bToStart = bToStart;
    request.nRoom = nRoom;
    request.nGeneration = m_nGeneration;
    request.nBlock = m_nHistoryBlock;
    return EHistory::Started;
}

void CTailReader::NumberPrepended(const CHistoryRead::SResult& result, size_t cut, int64_t nStart)
{
    // The lines read before the cut the text was put from are not shown.
    int64_t nSkipped = 0;
    for (const CHistoryRead::SCut& c : result.cuts) {
        if (c.nTextOffset == cut) {
            nSkipped = c.nLine;
            break;
        }
    }
    const int64_t nFirst = m_nHistoryLine - (result.nLineEnds - nSkipped);
    m_nHistoryLine = nFirst;
    CShownLineNumbers* pNumbers = m_display.GetLineNumbers();
    if (pNumbers == nullptr)
        return;
    std::vector<CShownLineNumbers::SRun> runs;
    for (const CHistoryRead::SLines& lines : result.lines) {
        if (lines.nFirst >= nSkipped)
            runs.push_back({nFirst + lines.nFirst - nSkipped, lines.nLines});
    }
    pNumbers->PrependInPart(runs);
    if (m_nHeldWindow <= 0)
        return;
    // Where the blocks read begin are line starts of the file, and the
    // display may let go of what is above them again. With the filter on,
    // the first line shown from a block on may come well after its start,
    // which is as good for the first block.
    const int64_t nTop = pNumbers->GetFirstIndex();
    std::vector<SLineMark> above{SLineMark{nTop, nStart, nFirst}};
    for (const CHistoryRead::SCut& c : result.cuts) {
        if (!m_host.IsFilterEnabled() && c.nTextOffset > cut && c.nLine > nSkipped)
            above.push_back(SLineMark{nTop + c.nLine - nSkipped, c.nFileOffset, nFirst + c.nLine - nSkipped});
    }
    std::sort(above.begin(), above.end(),
              [](const SLineMark& a, const SLineMark& b) { return a.nIndex > b.nIndex; });
    for (const SLineMark& mark : above) {
        if (m_marks.empty() || mark.nIndex < m_marks.front().nIndex)
            m_marks.push_front(mark);
    }
}

void CTailReader::NoteLineMarks(const char* text, size_t length)
{
    CShownLineNumbers* pNumbers = m_display.GetLineNumbers();
    if (pNumbers == nullptr || length == 0)
        return;
    // The display's last line is where the text goes on; when it is empty,
    // the text starts a line of the file there.
    const int64_t nLast = pNumbers->GetLastIndex();
    const size_t nPartAt = m_bPartPending ? std::min(m_nPartAt, length) : length;
    if (!m_bMidLine && nPartAt > 0) {
        AddLineMark(SLineMark{nLast, m_nPendingFrom, pNumbers->NextNumber()});
    } else if (const auto* lf = static_cast<const char*>(std::memchr(text, '\n', nPartAt));
               lf != nullptr && static_cast<size_t>(lf + 1 - text) < nPartAt) {
        // A read ends where it ends, mostly inside a line: the next line
        // start is as good.
        AddLineMark(SLineMark{nLast + 1, m_nPendingFrom + (lf + 1 - text), pNumbers->NextNumber() + 1});
    }
    // A skipped backlog's kept part starts at a line start of its own.
    if (m_bPartPending && m_nPartAt < length && (m_nPartAt > 0 ? text[m_nPartAt - 1] == '\n' : !m_bMidLine))
        AddLineMark(SLineMark{nLast + static_cast<int64_t>(CLineCounter::CountInBuffer(text, m_nPartAt)),
                              m_nPartOffset, 1});
}

void CTailReader::AddLineMark(const SLineMark& mark)
{
    if (m_nHistoryStart < 0 || m_nHeldWindow <= 0)
        return;
    // One mark a line, and among appends not too many: where the display
    // lets go needs only a rough choice.
    const int64_t nSpacing = std::max<int64_t>(1, std::min(kMarkSpacing, m_nHeldWindow / 16));
    if (!m_marks.empty() &&
        (mark.nIndex <= m_marks.back().nIndex || mark.nOffset - m_marks.back().nOffset < nSpacing))
        return;
    m_marks.push_back(mark);
}

void CTailReader::ReserveShown(size_t nIncoming)
{
    if (m_nHeldWindow <= 0)
        return;
    // A code page 949 character of two bytes takes three in UTF-8.
    const int64_t nNeed = m_display.GetTextLength() + static_cast<int64_t>(nIncoming) / 2 * 3;
    // A quiet log never comes this far; one that does is held within the
    // window from then on.
    if (nNeed <= std::max(m_nReserved, std::min(kReserveFrom, m_nHeldWindow / 4)))
        return;
    const int64_t nMost = m_nHeldWindow + m_nHeldWindow / 4;
    if (m_nReserved >= nMost)
        return;
    m_nReserved = std::min(nMost, 2 * nNeed);
    m_display.Reserve(m_nReserved);
}

void CTailReader::ReleaseHeld(size_t nIncoming)
{
    CShownLineNumbers* pNumbers = m_display.GetLineNumbers();
    if (pNumbers == nullptr || m_nHeldWindow <= 0 || m_nHistoryStart < 0 || m_bHistoryBound ||
        m_marks.size() < 2 || (m_nTextBound > 0 && m_nHeldWindow >= m_nTextBound))
        return;
    const long long length = m_display.GetTextLength();
    if (length + static_cast<long long>(nIncoming) <= m_nHeldWindow)
        return;
    // The numbers count the lines the display shows unless a lone carriage
    // return started a line for the display alone: then the marks would
    // name the wrong lines.
    const int64_t nFirst = pNumbers->GetFirstIndex();
    if (m_display.GetLineCount() - 1 != pNumbers->GetLastIndex() - nFirst)
        return;
    const long long nReleasable = m_display.ReleasableLines();
    const long long nKeepFrom = length - m_nHeldWindow / 2;
    auto cut = m_marks.end();
    for (auto it = m_marks.begin(); it != m_marks.end(); ++it) {
        const int64_t nLine = it->nIndex - nFirst;
        if (nLine <= 0)
            continue;
        if (nLine > nReleasable || m_display.GetLineStart(nLine) > nKeepFrom)
            break;
        cut = it;
    }
    if (cut == m_marks.end())
        return;
    m_display.ReleaseFront(cut->nIndex - nFirst);
    if (pNumbers->GetFirstIndex() != cut->nIndex)
        return; // the display kept its lines after all
    m_nHistoryStart = cut->nOffset;
    m_nHistoryLine = cut->nInPart;
    m_marks.erase(m_marks.begin(), cut);
}

CTailReader::EHistory CTailReader::ApplyHistory(const CHistoryRead::SResult& result)
{
    if (result.nGeneration != m_nGeneration || result.nEnd != m_nHistoryStart || m_nHistoryStart < 0)
        return EHistory::Stale;
    switch (result.eState) {
    case CHistoryRead::EState::Done:
        break;
    case CHistoryRead::EState::Cancelled:
        return EHistory::Cancelled;
    case CHistoryRead::EState::Failed:
        return EHistory::Failed;
    case CHistoryRead::EState::OtherFile:
        return EHistory::OtherFile;
    }
    // Appends may have filled the display since the read was asked for:
    // the first blocks go when the rest alone fits.
    bool bBound = result.bBoundStop;
    size_t cut = 0;
    int64_t nStart = result.nStart;
    if (m_nTextBound > 0) {
        const int64_t nRoom = m_nTextBound - m_display.GetTextLength();
        if (static_cast<int64_t>(result.text.size()) > nRoom) {
            bBound = true;
            cut = result.text.size();
            nStart = result.nEnd;
            for (const CHistoryRead::SCut& c : result.cuts) {
                if (static_cast<int64_t>(result.text.size() - c.nTextOffset) <= nRoom) {
                    cut = c.nTextOffset;
                    nStart = c.nFileOffset;
                    break;
                }
            }
        }
    }
    if (cut < result.text.size()) {
        m_display.PrependText(result.text.c_str() + cut);
        m_bShownSinceLoad = true;
        NumberPrepended(result, cut, nStart);
    }
    m_nHistoryStart = nStart;
    if (bBound) {
        m_bHistoryBound = true;
        return EHistory::BoundStop;
    }
    return nStart == 0 ? EHistory::FirstLine : EHistory::Loaded;
}

CTailReader::EHistory CTailReader::LoadHistory(bool bToStart, std::size_t nMinLines)
{
    CHistoryRead::SRequest request;
    const EHistory eMade = MakeHistoryRequest(bToStart, nMinLines, request);
    if (eMade != EHistory::Started)
        return eMade;
    CHistoryRead::SResult result;
    CHistoryRead::Run(m_file, request, result);
    return ApplyHistory(result);
}

bool CTailReader::PollTail()
{
    // The family is looked at every few seconds, not on every tick.
    if (m_family && m_pReadBuf && (m_bRescanDue || m_clock() - m_nScannedMs >= CFileFamily::kRescanMs) &&
        RescanFamily()) {
        LoadFollowed();
        return false;
    }
    // The idle tick: the file read to its end and, as one status query of
    // its path tells, unchanged since. Nothing is opened.
    if (m_bHaveFile && m_nReadPos == m_fileInfo.size && m_pReadBuf &&
        m_file.IsUnchanged(m_strFollowed, m_fileInfo))
        return false;

    const int64_t nStartMs = m_clock();
    IFileAccess::SInfo info;
    // A family's file that went away is not told as gone before the family
    // was looked at: another member may have taken its place.
    if (!OpenFollowed(info, !m_family)) {
        // The family's file went away (rotated, removed): its newest member
        // now, at once rather than a tick later.
        if (m_family)
            LoadTail();
        return false;
    }

    // A file replaced under the same path (rotation by rename and recreate)
    // starts over, even when it already holds more than the old one did:
    // continuing at the old offset would skip its first bytes.
    if (!m_bHaveFile || !info.SameFile(m_fileInfo) || info.size < m_nReadPos) {
        if (m_bHaveFile)
            Tell(info.SameFile(m_fileInfo) ? EFileEvent::Truncated : EFileEvent::Replaced);
        m_file.Close();
        LoadTail();
        return false;
    }
    // Nothing written: one open, one status query, one close. The status is
    // kept, so that the next ticks can do with a query of the path alone.
    if (info.size == m_nReadPos && info.mtimeNs == m_fileInfo.mtimeNs) {
        m_fileInfo = info;
        m_file.Close();
        return false;
    }

    // Something was written. The bytes just before the read position are
    // read again with the new ones, in the same read: when they are not the
    // bytes read there before, the file was rewritten in place (truncated
    // and written anew, perhaps past the old end already) and is loaded
    // afresh. A new time on the same size costs one short read.
    const bool bGrown = info.size > m_nReadPos;
    char* checked = ChunkStart() - m_nFingerprint;
    const size_t want = m_nFingerprint + (bGrown ? static_cast<size_t>(m_nBufferSize) : 0);
    size_t got = 0;
    if (!m_file.Seek(m_nReadPos - static_cast<int64_t>(m_nFingerprint)) || !m_file.Read(checked, want, got)) {
        EnterMissing();
        return false;
    }
    if (got < m_nFingerprint || std::memcmp(checked, m_fingerprint, m_nFingerprint) != 0) {
        // Shorter than the read position by now: truncated since the size
        // was taken.
        Tell(got < m_nFingerprint ? EFileEvent::Truncated : EFileEvent::Rewritten);
        m_file.Close();
        LoadTail();
        return false;
    }
    m_fileInfo = info;
    if (got == m_nFingerprint) {
        // Only touched: nothing to show, and the new time is noted.
        m_file.Close();
        return false;
    }

    // The slice's text starts with the line the filter held back.
    m_strPending.assign(m_strHeld);
    m_nPendingFrom = m_nReadPos - static_cast<int64_t>(m_strHeld.size());
    if (!m_host.IsFilterEnabled() && m_nTextBound > 0 &&
        info.size - m_nReadPos > m_nTextBound + static_cast<int64_t>(kFingerprint)) {
        // More than the display keeps: only its last part is read.
        if (!SkipBacklog(info.size)) {
            EnterMissing();
            return false;
        }
    } else {
        TakeRead(ChunkStart(), got - m_nFingerprint);
    }
    // Then on to the size this poll saw, one read length at a time, as long
    // as the slice lasts. The file's offset follows the reads.
    bool bBudgetSpent = false;
    while (m_nReadPos < info.size) {
        if (m_strPending.size() >= m_nSliceBytes || m_clock() - nStartMs >= kSliceMs) {
            bBudgetSpent = true;
            break;
        }
        if (!m_file.Read(ChunkStart(), static_cast<size_t>(m_nBufferSize), got)) {
            EnterMissing();
            return false;
        }
        if (got == 0)
            break;
        TakeRead(ChunkStart(), got);
    }

    ShowSlice(nStartMs, bBudgetSpent);

    int64_t size = 0;
    if (!m_file.GetSize(size)) {
        EnterMissing();
        return false;
    }
    m_file.Close();
    m_nFileSize = size;
    ReportFileSize();
    return bBudgetSpent;
}

bool CTailReader::SkipBacklog(int64_t nSize)
{
    // Read from a little before the last part the bound keeps, so that the
    // bytes before the new read position are at hand for the fingerprint.
    const int64_t at = nSize - m_nTextBound - static_cast<int64_t>(kFingerprint);
    char* buf = m_pReadBuf.get();
    size_t got = 0;
    if (!m_file.Seek(at) || !m_file.Read(buf, kFingerprint + static_cast<size_t>(m_nBufferSize), got))
        return false;
    if (got <= kFingerprint) {
        // Cut short since it was measured: the next poll sees why.
        return true;
    }
    // The kept part starts at a line start. When the display ends inside a
    // line, that line's end was skipped: the line feed is kept to end it.
    const auto* lf = static_cast<const char*>(std::memchr(buf + kFingerprint, '\n', got - kFingerprint));
    size_t start = kFingerprint;
    if (lf != nullptr)
        start = static_cast<size_t>(lf - buf) + (m_bMidLine ? 0 : 1);
    const int64_t skipped = at + static_cast<int64_t>(start) - m_nReadPos;
    // The lines from the skip on are a new part of the file; the line feed
    // kept to end the display's last line still belongs to the old one.
    const size_t nEnding = lf != nullptr && m_bMidLine ? 1 : 0;
    m_bPartPending = true;
    m_nPartAt = m_strPending.size() + nEnding;
    m_nPartOffset = at + static_cast<int64_t>(start + nEnding);
    std::memcpy(m_fingerprint, buf + start - kFingerprint, kFingerprint);
    m_nFingerprint = kFingerprint;
    m_nReadPos = at + static_cast<int64_t>(start);
    m_encoding.DropHeldCharacter();
    TakeRead(buf + start, got - start);
    m_host.ShowStatusMessage("밀린 내용이 표시 한도보다 많아 앞부분 " + std::to_string(skipped) +
                             " 바이트를 건너뛰고 뒷부분만 보여 줍니다.");
    return true;
}

void CTailReader::ShowSlice(int64_t nStartMs, bool bBudgetSpent)
{
    // Room first: the display's memory then need not grow for the append.
    // With the filter on, the bytes read say little of what will show.
    const size_t nIncoming = m_host.IsFilterEnabled() ? 0 : m_strPending.size();
    ReleaseHeld(nIncoming);
    ReserveShown(nIncoming);
    long start = 0;
    long end = 0;
    m_display.GetSelectionRange(start, end);
    // The highlight words stay as the last full load set them.
    Show(m_strPending.data(), m_strPending.size(), false);
    // Restoring an empty selection would pin the caret; without one the view
    // keeps following the end.
    if (end - start > 0)
        m_display.SetSelectionRange(start, end);

    // The next slice's budget: halved when this one took too long, doubled
    // when it was cut by its bytes in well under its time. The display's
    // append is most of a slice's cost and differs from machine to machine
    // (and with the load), so it is measured rather than guessed.
    const int64_t elapsed = m_clock() - nStartMs;
    const auto floor = static_cast<size_t>(m_nBufferSize);
    if (elapsed > kSliceMs)
        m_nSliceBytes = std::max(m_nSliceBytes / 2, floor);
    else if (bBudgetSpent && m_strPending.size() >= m_nSliceBytes && elapsed < kSliceMs / 2)
        m_nSliceBytes = std::min(m_nSliceBytes * 2, kSliceBytesMax);
    // Without the filter, a slice larger than a part of the held window
    // would only be shown to be let go of again, and its texts would take
    // fresh memory every time.
    if (m_nHeldWindow > 0 && !m_host.IsFilterEnabled())
        m_nSliceBytes = std::min(m_nSliceBytes, std::max(floor, static_cast<size_t>(m_nHeldWindow / 4)));
    // A catch-up's large texts are not kept for ordinary polls.
    if (!bBudgetSpent && m_strPending.capacity() > 4 * floor + kSliceBytesFirst) {
        std::string().swap(m_strPending);
        std::string().swap(m_strShown);
    }
}

void CTailReader::ReportFileSize()
{
    m_host.SetFileSizeText(FormatFileSize(m_nFileSize));
}

std::string CTailReader::FormatFileSize(int64_t size)
{
    return std::to_string(size) + " bytes";
}

size_t CTailReader::NextLine(const char*& cursor, const char* end)
{
    if (!m_pLineBuf || cursor == nullptr)
        return 0;
    const auto room = static_cast<std::ptrdiff_t>(m_nBufferSize);
    if (end - cursor > room) {
        // Only a line of the chunk in m_pReadBuf is sure to fit.
        const auto* lf =
            static_cast<const char*>(std::memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
        if ((lf ? lf : end) - cursor > room) {
            std::memcpy(m_pLineBuf.get(), cursor, static_cast<size_t>(room));
            m_pLineBuf[static_cast<size_t>(room)] = '\0';
            cursor = lf ? lf + 1 : nullptr;
            return static_cast<size_t>(room);
        }
    }
    return CLineFilter::NextLine(cursor, end, m_pLineBuf.get());
}

size_t CTailReader::FilterChunk(char* chunk, size_t length, const std::string& text, int contextCount)
{
    return CLineFilter::FilterChunk(chunk, length, text, contextCount);
}
