#include "tail/CTailReader.h"

#include "tail/CLineFilter.h"
#include "tail/ILogDisplay.h"
#include "tail/ITailHost.h"

#include <cstring>

CTailReader::CTailReader(ITailHost& host, ILogDisplay& display, IFileAccess& file)
    : m_host(host), m_display(display), m_file(file)
{
}

bool CTailReader::AllocateBuffers(int nBufferSize)
{
    if (nBufferSize < 1)
        return false;
    if (nBufferSize == m_nBufferSize && m_pReadBuf && m_pLineBuf)
        return true;
    const auto bytes = static_cast<size_t>(nBufferSize) + 1;
    m_pReadBuf = std::make_unique<char[]>(bytes);
    m_pLineBuf = std::make_unique<char[]>(bytes);
    m_nBufferSize = nBufferSize;
    return true;
}

void CTailReader::EnterMissing()
{
    m_file.Close();
    m_display.SetText("");
    m_bFileMissing = true;
    m_bHaveFile = false;
}

bool CTailReader::ReadChunk(int64_t offset, size_t& read, size_t& length)
{
    char* buf = m_pReadBuf.get();
    if (!m_file.Seek(offset) || !m_file.Read(buf, static_cast<size_t>(m_nBufferSize), read))
        return false;
    // Only the byte after the data needs clearing: nothing past it is
    // looked at, and clearing the whole buffer every tick would cost more
    // than the tick itself when nothing was written.
    buf[read] = '\0';
    // A zero byte in the data ends what is shown of this chunk.
    const auto* zero = static_cast<const char*>(std::memchr(buf, '\0', read));
    length = zero ? static_cast<size_t>(zero - buf) : read;
    return true;
}

bool CTailReader::OpenFollowed(IFileAccess::SInfo& info)
{
    if (!m_pReadBuf)
        return false;
    if (!m_file.Open(m_strPath, info)) {
        EnterMissing();
        return false;
    }
    m_bFileMissing = false;
    return true;
}

void CTailReader::LoadTail()
{
    IFileAccess::SInfo info;
    if (!OpenFollowed(info))
        return;
    const int64_t length = info.size;
    const int64_t start = length > m_nBufferSize ? length - m_nBufferSize : 0;
    size_t read = 0;
    size_t shown = 0;
    if (!ReadChunk(start, read, shown)) {
        EnterMissing();
        return;
    }
    m_nReadPos = start + static_cast<int64_t>(read);
    if (m_fnLoaded)
        m_fnLoaded(std::string_view(m_pReadBuf.get(), read), start > 0);

    // The highlight words follow the filter text on every full load, whether
    // or not the filter is on.
    m_display.SetHighlightWords(m_host.GetFilterText().c_str());
    if (m_host.IsFilterEnabled())
        FilterChunk(m_pReadBuf.get(), shown, m_host.GetFilterText(), m_host.GetFilterContextCount());
    m_display.SetText(m_pReadBuf.get());

    m_file.Close();
    m_bHaveFile = true;
    m_fileInfo = info;
    m_nFileSize = length;
    ReportFileSize();
}

void CTailReader::PollTail()
{
    IFileAccess::SInfo info;
    if (!OpenFollowed(info))
        return;

    // A file replaced under the same path (rotation by rename and recreate)
    // starts over, even when it already holds more than the old one did:
    // continuing at the old offset would skip its first bytes.
    if (!m_bHaveFile || !info.SameFile(m_fileInfo) || info.size < m_nReadPos) {
        m_file.Close();
        LoadTail();
        return;
    }
    if (info.size == m_nReadPos) {
        m_file.Close();
        return;
    }

    size_t read = 0;
    size_t shown = 0;
    if (!ReadChunk(m_nReadPos, read, shown)) {
        EnterMissing();
        return;
    }
    m_nReadPos += static_cast<int64_t>(read);

    long start = 0;
    long end = 0;
    m_display.GetSelectionRange(start, end);
    // The highlight words stay as the last full load set them.
    if (m_host.IsFilterEnabled())
        FilterChunk(m_pReadBuf.get(), shown, m_host.GetFilterText(), m_host.GetFilterContextCount());
    m_display.AppendText(m_pReadBuf.get());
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
