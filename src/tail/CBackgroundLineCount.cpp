/*
 * Counts line ends up to given offsets on a worker thread, one run at a time, and reports through
 * a callback that runs on that thread. The callback must not call Start or Stop, since the thread
 * would then join itself.
 */
#include "tail/CBackgroundLineCount.h"

#include "tail/CLineCounter.h"
#include "tail/CSystemFileAccess.h"

void CBackgroundLineCount::Start(std::string path, const IFileAccess::SInfo& identity,
                                 std::vector<Count> counts, Done fnDone)
{
    // Assigning to a thread that is still joinable ends the program, and clearing the flag before
    // the join could let the old run carry on.
    Stop();
    m_bStop = false;
    m_thread = std::thread(
        [this, path = std::move(path), identity, counts = std::move(counts), fnDone = std::move(fnDone)] {
            CSystemFileAccess file;
            IFileAccess::SInfo info;
            // The path may by now name another file; then every count is reported as failed.
            const bool bOpen = file.Open(path, info) && info.SameFile(identity);
            const CScanControl control(&m_bStop);
            for (const Count& count : counts) {
                if (m_bStop)
                    break;
                int64_t nLineEnds = 0;
                const EScanResult result =
                    bOpen ? CLineCounter::CountInFile(file, 0, count.nOffset, nLineEnds, control)
                          : EScanResult::Failed;
                // A cancelled count is dropped without a callback.
                if (result == EScanResult::Cancelled)
                    break;
                fnDone(count, result == EScanResult::Done, nLineEnds);
            }
            file.Close();
        });
}

void CBackgroundLineCount::Stop()
{
    // Set before joining, so the wait need not last for the remaining counts.
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}
