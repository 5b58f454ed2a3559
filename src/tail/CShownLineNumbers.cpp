/*
 * Finds a display line's number in two steps: the line's index leads to a span, which gives a
 * number within a part, and the part's count of line ends turns that into the file's number.
 * Append and the Prepend calls add spans at the two ends, and DropFront discards those no longer
 * needed. A count that comes late is stored in its part alone, so no span has to be rewritten.
 */
#include "tail/CShownLineNumbers.h"

#include <algorithm>

void CShownLineNumbers::Reset(int64_t nOffset, std::optional<int64_t> nLineEndsBefore)
{
    // A new load number makes SetLineEndsBefore turn away counts that were asked for before this
    // load.
    ++m_nLoad;
    ++m_nVersion;
    m_parts.assign(1, SPart{nOffset, nLineEndsBefore});
    m_spans.assign(1, SSpan{0, 0, 1});
    m_nFirstIndex = 0;
    m_nLastIndex = 0;
    m_nNext = 1;
}

const CShownLineNumbers::SSpan* CShownLineNumbers::SpanAt(int64_t nIndex) const
{
    // The search finds the first span starting after nIndex; the one before it is the answer. With
    // spans at 0 and 10, index 9 belongs to the first and index 10 to the second.
    auto it = std::upper_bound(m_spans.begin(), m_spans.end(), nIndex,
                               [](int64_t n, const SSpan& span) { return n < span.nIndex; });
    if (it == m_spans.begin())
        return nullptr;
    return &*(it - 1);
}

void CShownLineNumbers::NumberFrom(int64_t nIndex, int nPart, int64_t nNumber)
{
    const SSpan* pAt = SpanAt(nIndex);
    if (pAt != nullptr && pAt->nPart == nPart && pAt->nNumber + (nIndex - pAt->nIndex) == nNumber)
        return;
    // Only the display's last line can be numbered anew, and a span that
    // started there numbered nothing yet: it gives way.
    if (!m_spans.empty() && m_spans.back().nIndex == nIndex)
        m_spans.back() = SSpan{nIndex, nPart, nNumber};
    else
        m_spans.push_back(SSpan{nIndex, nPart, nNumber});
}

// With last index 5, Append(9, 2) numbers index 5 as 9, moves the last index to 7 and makes 11 the
// next number. A span from index 0 numbered 1 would already give index 5 the number 6, so
// Append(6, 2) adds no span.
void CShownLineNumbers::Append(int64_t nFirst, int64_t nLineEnds)
{
    NumberFrom(m_nLastIndex, CurrentPart(), nFirst);
    m_nLastIndex += nLineEnds;
    m_nNext = nFirst + nLineEnds;
    ++m_nVersion;
}

// No span is made yet: the last line keeps its old number until the next Append, where the changed
// part forces a new span.
void CShownLineNumbers::StartPart(int64_t nOffset)
{
    m_parts.push_back(SPart{nOffset, std::nullopt});
    m_nNext = 1;
    ++m_nVersion;
}

bool CShownLineNumbers::SetLineEndsBefore(uint64_t nLoad, int nPart, int64_t nLineEnds)
{
    if (nLoad != m_nLoad || nPart < 0 || nPart > CurrentPart())
        return false;
    m_parts[static_cast<size_t>(nPart)].nLineEndsBefore = nLineEnds;
    ++m_nVersion;
    // Called last, so a listener that asks for numbers or the version already gets the new ones.
    if (m_fnChanged)
        m_fnChanged();
    return true;
}

std::vector<CShownLineNumbers::SPendingCount> CShownLineNumbers::PendingCounts() const
{
    std::vector<SPendingCount> counts;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (!m_parts[i].nLineEndsBefore)
            counts.push_back(SPendingCount{m_nLoad, static_cast<int>(i), m_parts[i].nOffset});
    }
    return counts;
}

bool CShownLineNumbers::IsCounting() const
{
    // A part whose lines have all gone from the display waits for nothing
    // anyone sees.
    const SSpan* pFirst = SpanAt(m_nFirstIndex);
    // Later display lines never belong to an earlier part, so parts before the first shown line's
    // can be passed over.
    const int nFrom = pFirst != nullptr ? pFirst->nPart : 0;
    for (size_t i = static_cast<size_t>(nFrom); i < m_parts.size(); ++i) {
        if (!m_parts[i].nLineEndsBefore)
            return true;
    }
    return false;
}

void CShownLineNumbers::DropFront(int64_t nLines)
{
    if (nLines <= 0)
        return;
    // The index stops at the last line, which stays however many lines are dropped. With spans at
    // 0, 3 and 8 and a new first index of 4, only the span at 0 goes.
    m_nFirstIndex = std::min(m_nFirstIndex + nLines, m_nLastIndex);
    // The span holding the new first line stays; those before it go.
    while (m_spans.size() > 1 && m_spans[1].nIndex <= m_nFirstIndex)
        m_spans.pop_front();
    ++m_nVersion;
}

void CShownLineNumbers::Prepend(int64_t nLines, int64_t nFirst)
{
    Prepend(std::vector<SRun>{SRun{nFirst, nLines}});
}

void CShownLineNumbers::Prepend(const std::vector<SRun>& runs)
{
    // The numbers come in the terms NumberAt gives for the part of the
    // first line shown.
    const SSpan* pFirst = SpanAt(m_nFirstIndex);
    const int nPart = pFirst != nullptr ? pFirst->nPart : 0;
    const std::optional<int64_t>& before = m_parts[static_cast<size_t>(nPart)].nLineEndsBefore;
    const int64_t nShift = before ? *before : 0;
    std::vector<SRun> inPart = runs;
    for (SRun& run : inPart)
        run.nFirst -= nShift;
    PrependInPart(inPart);
}

void CShownLineNumbers::PrependInPart(const std::vector<SRun>& runs)
{
    // The text put above belongs to the part of the first line shown.
    const SSpan* pFirst = SpanAt(m_nFirstIndex);
    const int nPart = pFirst != nullptr ? pFirst->nPart : 0;
    // Runs are put in from the bottom up, each above the one before. With first index 0, runs of 2
    // and 3 lines land at -5 and -3.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if (it->nLines <= 0)
            continue;
        m_nFirstIndex -= it->nLines;
        m_spans.push_front(SSpan{m_nFirstIndex, nPart, it->nFirst});
    }
    ++m_nVersion;
}

CShownLineNumbers::SNumber CShownLineNumbers::NumberAt(int64_t nLine) const
{
    const int64_t nIndex = m_nFirstIndex + nLine;
    // A span has no end of its own, so without the check against the last index a line past the
    // end would get a number too.
    const SSpan* pSpan = nLine >= 0 && nIndex <= m_nLastIndex ? SpanAt(nIndex) : nullptr;
    if (pSpan == nullptr)
        return {};
    const int64_t nNumber = pSpan->nNumber + (nIndex - pSpan->nIndex);
    const std::optional<int64_t>& before = m_parts[static_cast<size_t>(pSpan->nPart)].nLineEndsBefore;
    if (!before)
        return SNumber{SNumber::EState::Counting, nNumber};
    return SNumber{SNumber::EState::Known, *before + nNumber};
}
