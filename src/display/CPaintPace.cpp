/*
 * Tells how many milliseconds an append waits before it is painted: none after a quiet spell,
 * otherwise what is left of the pace since the last showing.
 */
#include "display/CPaintPace.h"

#include <algorithm>

std::int64_t CPaintPace::OnAppend(std::int64_t nNowMs)
{
    // Later appends share the wait already running and do not lengthen it.
    if (m_bHolding)
        return Remaining(nNowMs);
    // A clock that went back counts as a quiet spell.
    if (!m_bShownOnce || nNowMs - m_nShownMs >= m_nPaceMs || nNowMs < m_nShownMs) {
        m_bShownOnce = true;
        m_nShownMs = nNowMs;
        return 0;
    }
    m_bHolding = true;
    return Remaining(nNowMs);
}

std::int64_t CPaintPace::Remaining(std::int64_t nNowMs) const
{
    if (!m_bHolding)
        return 0;
    return std::clamp<std::int64_t>(m_nShownMs + m_nPaceMs - nNowMs, 0, m_nPaceMs);
}

void CPaintPace::OnShown(std::int64_t nNowMs)
{
    m_bHolding = false;
    m_bShownOnce = true;
    m_nShownMs = nNowMs;
}
