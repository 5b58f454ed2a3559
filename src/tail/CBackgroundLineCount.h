#pragma once

#include "tail/CShownLineNumbers.h"
#include "tail/IFileAccess.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Counts the lines before the loaded part of a file on a thread of its own,
// so that a file of gigabytes is counted while the display goes on showing
// and following it. It opens the file with a file access of its own and
// counts only in the file it was given (by identity: a file rotated away
// meanwhile is not counted under its old name).
class CBackgroundLineCount {
  public:
    using Count = CShownLineNumbers::SPendingCount;
    // Called on the counting thread, for each count made: nLineEnds line
    // feeds lie before count.nOffset. bDone false: the file could not be
    // counted (gone, replaced, shorter); nLineEnds means nothing then.
    using Done = std::function<void(const Count& count, bool bDone, int64_t nLineEnds)>;

    CBackgroundLineCount() = default;
    CBackgroundLineCount(const CBackgroundLineCount&) = delete;
    CBackgroundLineCount& operator=(const CBackgroundLineCount&) = delete;
    ~CBackgroundLineCount() { Stop(); }

    // Stops what runs and starts counting these, one after another.
    void Start(std::string path, const IFileAccess::SInfo& identity, std::vector<Count> counts, Done fnDone);
    // Raises the stop flag and waits for the thread, which looks at the
    // flag between chunks of CLineCounter::kChunk bytes.
    void Stop();

  private:
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
};
