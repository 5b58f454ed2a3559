#pragma once

#include "tail/IFileAccess.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class ILogDisplay;
class ITailHost;

// Brings a followed file's bytes into a log display: the tail of the file at
// first, then whatever was written since the last read, one chunk per tick.
// It holds no file open between calls, so the writer may rotate, truncate,
// delete or recreate the file at any time. Nothing is ever written to it.
class CTailReader {
  public:
    CTailReader(ITailHost& host, ILogDisplay& display, IFileAccess& file);
    CTailReader(const CTailReader&) = delete;
    CTailReader& operator=(const CTailReader&) = delete;

    void SetPath(std::string path) { m_strPath = std::move(path); }

    // Called by every full load with the bytes it has just read, before the
    // host is asked for the filter text and before anything is shown: the
    // place to decide how those bytes are to be read. bCutAtStart says the
    // bytes start inside the file, so their first character may be cut.
    using LoadedHook = std::function<void(std::string_view bytes, bool bCutAtStart)>;
    void SetLoadedHook(LoadedHook fnHook) { m_fnLoaded = std::move(fnHook); }
    const std::string& GetPath() const { return m_strPath; }

    // Makes both buffers hold nBufferSize + 1 bytes. They are replaced only
    // when the length changes; the read position and the shown text stay.
    // A length below 1 is refused and leaves everything as it was.
    bool AllocateBuffers(int nBufferSize);

    // Shows the last m_nBufferSize bytes of the file, replacing the display's
    // text. Does nothing until buffers are allocated.
    void LoadTail();
    // Appends what was written since the last read, reloads a file that
    // shrank or was replaced, empties the display while the file is missing.
    void PollTail();
    // Shows the last known file size in the host's size pane.
    void ReportFileSize();

    // The line at cursor into m_pLineBuf (see CLineFilter::NextLine); a line
    // longer than the work buffer is cut to it.
    size_t NextLine(const char*& cursor, const char* end);
    // Filters a chunk in place (see CLineFilter::FilterChunk); returns its
    // new length.
    size_t FilterChunk(char* chunk, size_t length, const std::string& text, int contextCount);

    static std::string FormatFileSize(int64_t size);

    int64_t GetReadPos() const { return m_nReadPos; }
    int GetBufferSize() const { return m_nBufferSize; }
    int64_t GetFileSize() const { return m_nFileSize; }
    bool IsFileMissing() const { return m_bFileMissing; }
    const char* GetLineBuffer() const { return m_pLineBuf.get(); }

  private:
    // Seeks to offset and reads one chunk into m_pReadBuf, zero-terminated;
    // length is what is shown of it (up to the first zero byte).
    bool ReadChunk(int64_t offset, size_t& read, size_t& length);
    // Opens the followed file; false (with the missing state shown when the
    // open failed) when there is nothing to read into or from.
    bool OpenFollowed(IFileAccess::SInfo& info);
    // Closes the file and shows the missing state: empty display, retried
    // with a full load on the next tick.
    void EnterMissing();

    ITailHost& m_host;
    ILogDisplay& m_display;
    IFileAccess& m_file;
    std::string m_strPath;
    LoadedHook m_fnLoaded;

    int64_t m_nReadPos = 0;
    int m_nBufferSize = 0;
    std::unique_ptr<char[]> m_pReadBuf;
    std::unique_ptr<char[]> m_pLineBuf;
    int64_t m_nFileSize = 0;
    bool m_bFileMissing = false;

    // The file the read position belongs to.
    bool m_bHaveFile = false;
    IFileAccess::SInfo m_fileInfo;
};
