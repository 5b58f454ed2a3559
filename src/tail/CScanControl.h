#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// How a scan of a file's bytes ends.
enum class EScanResult {
    Done,      // the scan ran to its end (or found what it looked for)
    Cancelled, // the stop flag was raised; what it found so far is dropped
    Failed,    // the file could not be read
};

// What whoever runs a long scan of a file (counting its lines, a find on
// disk, the filter read backwards) hands it: where it says how far it got,
// and a flag that stops it. The scan may run on a thread of its own; it looks
// at the flag between chunks and calls the progress function from its own
// thread, so both must be safe to use from there.
class CScanControl {
  public:
    CScanControl() = default;
    explicit CScanControl(const std::atomic<bool>* pStop,
                          std::function<void(int64_t nDone, int64_t nTotal)> fnProgress = {})
        : m_pStop(pStop), m_fnProgress(std::move(fnProgress))
    {
    }

    bool IsStopped() const { return m_pStop != nullptr && m_pStop->load(std::memory_order_relaxed); }
    // nDone of nTotal bytes scanned.
    void Report(int64_t nDone, int64_t nTotal) const
    {
        if (m_fnProgress)
            m_fnProgress(nDone, nTotal);
    }
    // The same stop flag for one part of a larger scan: the part's nDone
    // bytes are told as nBefore + nDone of nTotal.
    CScanControl Part(int64_t nBefore, int64_t nTotal) const
    {
        if (!m_fnProgress)
            return CScanControl(m_pStop);
        return CScanControl(m_pStop, [fn = m_fnProgress, nBefore, nTotal](int64_t nDone, int64_t) {
            fn(nBefore + nDone, nTotal);
        });
    }

  private:
    const std::atomic<bool>* m_pStop = nullptr;
    std::function<void(int64_t, int64_t)> m_fnProgress;
};
