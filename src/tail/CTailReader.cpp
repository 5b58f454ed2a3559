#include "tail/CTailReader.h"

#include "tail/ByteSearch.h"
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
    // Room for the fingerprint, a held line (never longer than the read
    // length it was held under) and one chunk, plus the closing zero.
    m_pReadBuf = std::make_unique<char[]>(kFingerprint + std::max(length, m_strHeld.size()) + length + 1);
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

void CTailReader::EnterMissing()
{
    m_file.Close();
    m_display.SetText("");
    m_bFileMissing = true;
    m_bHaveFile = false;
    ForgetStream();
}

size_t CTailReader::ShownLength(const char* data, size_t read)
{
    // A zero byte in the data ends what is shown of this chunk.
    const auto* zero = static_cast<const char*>(std::memchr(data, '\0', read));
    return zero ? static_cast<size_t>(zero - data) : read;
}

bool CTailReader::ReadChunk(int64_t offset, size_t& read, size_t& length)
{
    char* buf = ChunkStart();
    if (!m_file.Seek(offset) || !m_file.Read(buf, static_cast<size_t>(m_nBufferSize), read))
        return false;
    length = ShownLength(buf, read);
    return true;
}

void CTailReader::RememberFingerprint(const char* end, size_t available)
{
    m_nFingerprint = std::min(available, kFingerprint);
    std::memcpy(m_fingerprint, end - m_nFingerprint, m_nFingerprint);
}

bool CTailReader::OpenFollowed(IFileAccess::SInfo& info)
{
    if (!m_pReadBuf)
        return false;
    if (m_strFollowed.empty() || !m_file.Open(m_strFollowed, info)) {
        EnterMissing();
        return false;
    }
    m_bFileMissing = false;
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
        length = kept + CLineFilter::FilterLines(text + kept, complete - kept,
                                                 m_encoding.FilterBytes(m_host.GetFilterText()),
                                                 m_host.GetFilterContextCount(), m_nWindowLeft);
    } else {
        // Switched off since the last read: what was held back is shown now.
        m_strHeld.clear();
        m_nWindowLeft = 0;
    }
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
    const int64_t length = info.size;
    const int64_t start = length > m_nBufferSize && !m_bFromBeginning ? length - m_nBufferSize : 0;
    size_t read = 0;
    size_t shown = 0;
    if (!ReadChunk(start, read, shown)) {
        EnterMissing();
        return;
    }
    m_bFromBeginning = false;
    m_nReadPos = start + static_cast<int64_t>(read);
    RememberFingerprint(ChunkStart() + read, read);
    m_encoding.StartFullLoad(std::string_view(ChunkStart(), read), start > 0);

    // The highlight words follow the filter text on every full load, whether
    // or not the filter is on.
    m_display.SetHighlightWords(m_host.GetFilterText().c_str());
    Show(ChunkStart(), shown, true);

    m_file.Close();
    m_bHaveFile = true;
    m_fileInfo = info;
    m_nFileSize = length;
    ReportFileSize();
}

void CTailReader::PollTail()
{
    // The family is looked at every few seconds, not on every tick.
    if (m_family && m_pReadBuf && m_clock() - m_nScannedMs >= CFileFamily::kRescanMs && RescanFamily()) {
        LoadFollowed();
        return;
    }
    // The idle tick: the file read to its end and, as one status query of
    // its path tells, unchanged since. Nothing is opened.
    if (m_bHaveFile && m_nReadPos == m_fileInfo.size && m_pReadBuf &&
        m_file.IsUnchanged(m_strFollowed, m_fileInfo))
        return;

    IFileAccess::SInfo info;
    if (!OpenFollowed(info)) {
        // The family's file went away (rotated, removed): its newest member
        // now, at once rather than a tick later.
        if (m_family)
            LoadTail();
        return;
    }

    // A file replaced under the same path (rotation by rename and recreate)
    // starts over, even when it already holds more than the old one did:
    // continuing at the old offset would skip its first bytes.
    if (!m_bHaveFile || !info.SameFile(m_fileInfo) || info.size < m_nReadPos) {
        m_file.Close();
        LoadTail();
        return;
    }
    // Nothing written: one open, one status query, one close. The status is
    // kept, so that the next ticks can do with a query of the path alone.
    if (info.size == m_nReadPos && info.mtimeNs == m_fileInfo.mtimeNs) {
        m_fileInfo = info;
        m_file.Close();
        return;
    }

    // Something was written. The bytes just before the read position are
    // read again with the new ones, in the same read: when they are not the
    // bytes read there before, the file was rewritten in place (truncated
    // and written anew, perhaps past the old end already) and is loaded
    // afresh. A new time on the same size costs one short read.
    const bool bGrown = info.size > m_nReadPos;
    const size_t held = m_strHeld.size();
    if (held > 0)
        std::memcpy(ChunkStart(), m_strHeld.data(), held);
    char* data = ChunkStart() + held;
    char* checked = data - m_nFingerprint;
    const size_t want = m_nFingerprint + (bGrown ? static_cast<size_t>(m_nBufferSize) : 0);
    size_t got = 0;
    if (!m_file.Seek(m_nReadPos - static_cast<int64_t>(m_nFingerprint)) || !m_file.Read(checked, want, got)) {
        EnterMissing();
        return;
    }
    if (got < m_nFingerprint || std::memcmp(checked, m_fingerprint, m_nFingerprint) != 0) {
        m_file.Close();
        LoadTail();
        return;
    }
    m_fileInfo = info;
    const size_t read = got - m_nFingerprint;
    if (read == 0) {
        // Only touched: nothing to show, and the new time is noted.
        m_file.Close();
        return;
    }
    RememberFingerprint(checked + got, got);
    m_nReadPos += static_cast<int64_t>(read);
    const size_t shown = ShownLength(data, read);

    long start = 0;
    long end = 0;
    m_display.GetSelectionRange(start, end);
    // The highlight words stay as the last full load set them.
    Show(ChunkStart(), held + shown, false);
    // Restoring an empty selection would pin the caret; without one the view
    // keeps following the end.
    if (end - start > 0)
        m_display.SetSelectionRange(start, end);

    int64_t size = 0;
    if (!m_file.GetSize(size)) {
        EnterMissing();
        return;
    }
    m_file.Close();
    m_nFileSize = size;
    ReportFileSize();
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
