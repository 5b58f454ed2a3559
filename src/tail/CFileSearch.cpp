#include "tail/CFileSearch.h"

#include "tail/ByteSearch.h"
#include "tail/CBackwardFilter.h"
#include "tail/CBackwardFinder.h"
#include "tail/CBackwardReader.h"
#include "tail/CLineCounter.h"
#include "tail/CSystemFileAccess.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// How much is read at a time looking back for a line's start.
constexpr size_t kLineStartChunk = size_t{64} << 10;

// The line [nStart, end of line) of the file, to its line feed or its end.
bool ReadLine(IFileAccess& file, int64_t nStart, std::string& line)
{
    line.clear();
    std::vector<char> buffer(kLineStartChunk);
    for (int64_t nAt = nStart;;) {
        if (!file.Seek(nAt))
            return false;
        size_t got = 0;
        if (!file.Read(buffer.data(), buffer.size(), got))
            return false;
        if (got == 0)
            return true;
        const auto* lf = static_cast<const char*>(std::memchr(buffer.data(), '\n', got));
        line.append(buffer.data(), lf != nullptr ? static_cast<size_t>(lf - buffer.data()) : got);
        if (lf != nullptr)
            return true;
        nAt += static_cast<int64_t>(got);
    }
}

} // namespace

bool CFileSearch::LineStartOf(IFileAccess& file, int64_t nOffset, int64_t& nLineStart)
{
    std::vector<char> buffer(kLineStartChunk);
    for (int64_t nEnd = nOffset; nEnd > 0;) {
        const int64_t nFrom = std::max<int64_t>(nEnd - static_cast<int64_t>(buffer.size()), 0);
        const auto n = static_cast<size_t>(nEnd - nFrom);
        if (!CBackwardReader::ReadAt(file, nFrom, buffer.data(), n))
            return false;
        if (const char* lf = LastByte(buffer.data(), n, '\n')) {
            nLineStart = nFrom + (lf - buffer.data()) + 1;
            return true;
        }
        nEnd = nFrom;
    }
    nLineStart = 0;
    return true;
}

EScanResult CFileSearch::FindBefore(IFileAccess& file, const SQuery& query, int64_t nEnd, SHit& hit,
                                    const CScanControl& control)
{
    hit = SHit();
    const CFindPattern pattern(query.strText, query.bMatchCase, query.eEncoding);
    std::string line;
    for (int64_t nBefore = nEnd; nBefore > 0;) {
        CBackwardFinder::SMatch match;
        // Progress is told against the whole way from nEnd, also when a
        // match in a hidden line sends the search on from before it.
        const CScanControl part = control.Part(nEnd - nBefore, nEnd);
        const EScanResult result =
            CBackwardFinder::FindBefore(file, pattern, query.eEncoding, nBefore, match, part);
        if (result != EScanResult::Done || match.nOffset < 0)
            return result;
        int64_t nLineStart = 0;
        if (!LineStartOf(file, match.nOffset, nLineStart))
            return EScanResult::Failed;
        bool bShown = !query.bFilter;
        if (!bShown) {
            // A line with the filter's text is always shown (it opens a
            // window of context or stands in one); another only as context.
            if (!ReadLine(file, nLineStart, line))
                return EScanResult::Failed;
            const std::string_view needle(query.strFilter.c_str());
            bShown = !needle.empty() && line.find(needle) != std::string::npos;
            int nWindowLeft = 0;
            if (!bShown &&
                !CBackwardFilter::WindowAt(file, nLineStart, query.strFilter, query.nContext, nWindowLeft))
                return EScanResult::Failed;
            bShown = bShown || nWindowLeft > 0;
        }
        if (bShown) {
            hit = SHit{match.nOffset, match.nLength, nLineStart};
            return EScanResult::Done;
        }
        nBefore = nLineStart;
    }
    return EScanResult::Done;
}

void CFileSearch::Run(std::string path, const IFileAccess::SInfo& identity, SQuery query, int64_t nEnd,
                      int64_t nLoadLimit, Progress fnProgress, Done fnDone)
{
    Stop();
    m_bStop = false;
    m_thread = std::thread([this, path = std::move(path), identity, query = std::move(query), nEnd,
                            nLoadLimit, fnProgress = std::move(fnProgress), fnDone = std::move(fnDone)] {
        CSystemFileAccess file;
        IFileAccess::SInfo info;
        SOutcome outcome;
        if (!file.Open(path, info) || !info.SameFile(identity) || info.size < nEnd) {
            outcome.eResult = EScanResult::Failed;
        } else {
            const CScanControl control(&m_bStop, fnProgress);
            outcome.eResult = FindBefore(file, query, nEnd, outcome.hit, control);
            if (outcome.eResult == EScanResult::Done && outcome.hit.nOffset >= 0 &&
                outcome.hit.nLineStart < nLoadLimit) {
                // At memory speed, after the search has told its way to
                // the end: counted without progress of its own.
                int64_t nLineEnds = 0;
                outcome.eResult = CLineCounter::CountInFile(file, 0, outcome.hit.nLineStart, nLineEnds,
                                                            CScanControl(&m_bStop));
                outcome.nLine = nLineEnds + 1;
            }
        }
        file.Close();
        if (outcome.eResult != EScanResult::Cancelled)
            fnDone(outcome);
    });
}

void CFileSearch::Stop()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}
