#pragma once

#include "tail/CFindPattern.h"
#include "tail/CScanControl.h"
#include "tail/CSourceEncoding.h"
#include "tail/IFileAccess.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// A find that goes on into the file before the text a view holds: from where
// that text begins towards the file's start, on disk, with the display
// find's rules (CFindPattern: the case rule, the file's encoding). With the
// filter on, only a match in a line the filter shows counts, so the hit is
// one the filtered display will hold once the text from it on is loaded.
//
// Run runs one search on a thread of its own, so a search through a file of
// gigabytes leaves the window responsive, says how far it got and stops when
// told.
class CFileSearch {
  public:
    struct SQuery {
        std::string strText; // as the user typed it (UTF-8)
        bool bMatchCase = false;
        ESourceEncoding eEncoding = ESourceEncoding::Cp949;
        // The filter, when it is on: its text in the file's encoding and
        // its context count.
        bool bFilter = false;
        std::string strFilter;
        int nContext = 0;
    };

    struct SHit {
        int64_t nOffset = -1;   // where the match starts in the file; -1: none
        size_t nLength = 0;     // its bytes in the file
        int64_t nLineStart = 0; // the start of its line
    };

    // The last match before nEnd (the start of the text held, a line start)
    // that the query counts. Done with nOffset -1 when there is none.
    static EScanResult FindBefore(IFileAccess& file, const SQuery& query, int64_t nEnd, SHit& hit,
                                  const CScanControl& control = {});

    // The start of the line that holds the byte at nOffset; false when the
    // file cannot be read.
    static bool LineStartOf(IFileAccess& file, int64_t nOffset, int64_t& nLineStart);

    // What a search on its thread gives, there.
    struct SOutcome {
        EScanResult eResult = EScanResult::Done;
        SHit hit;
        // The hit's line number in the file (1 = the first line), counted
        // only when asked for (bCountLine): a hit the view will not load.
        int64_t nLine = 0;
    };
    using Progress = std::function<void(int64_t nDone, int64_t nTotal)>;
    using Done = std::function<void(const SOutcome& outcome)>;

    CFileSearch() = default;
    CFileSearch(const CFileSearch&) = delete;
    CFileSearch& operator=(const CFileSearch&) = delete;
    ~CFileSearch() { Stop(); }

    // Stops a search that runs, then searches the file at path, if it is
    // still the file with that identity, before nEnd. nLoadLimit: a hit
    // whose line starts before it has its line counted. Progress and Done
    // are called on the search's thread.
    void Run(std::string path, const IFileAccess::SInfo& identity, SQuery query, int64_t nEnd,
             int64_t nLoadLimit, Progress fnProgress, Done fnDone);
    // Raises the stop flag: the search ends at its next chunk, telling
    // nothing. Does not wait.
    void RequestStop() { m_bStop = true; }
    // Raises the stop flag and waits for the thread (it looks at the flag
    // between chunks).
    void Stop();

  private:
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
};
