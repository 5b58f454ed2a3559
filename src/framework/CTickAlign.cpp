#include "framework/CTickAlign.h"

#include <algorithm>

std::int64_t CTickAlign::Snap(std::int64_t nPlanned, std::int64_t nPeriod)
{
    if (nPeriod <= 0)
        return nPlanned;
    // The nearest common moment; the clock never runs below zero.
    const std::int64_t nBelow = nPlanned - nPlanned % nPeriod;
    const std::int64_t nGrid = nPlanned - nBelow <= nPeriod / 2 ? nBelow : nBelow + nPeriod;
    const std::int64_t nSlack = Slack(nPeriod);
    return std::clamp(nGrid, nPlanned - nSlack, nPlanned + nSlack);
}

std::int64_t CTickAlign::FirstDue(std::int64_t nNow, std::int64_t nPeriod)
{
    return Snap(nNow + std::max<std::int64_t>(nPeriod, 0), nPeriod);
}

std::int64_t CTickAlign::NextDue(std::int64_t nDue, std::int64_t nNow, std::int64_t nPeriod)
{
    if (nPeriod <= 0)
        return nNow;
    std::int64_t nPlanned = nDue + nPeriod;
    // Late by more than the slack allows to make good (a long load, a
    // modal loop): start over from now rather than tick twice in a row.
    if (nPlanned - nNow < nPeriod - Slack(nPeriod))
        nPlanned = nNow + nPeriod;
    return Snap(nPlanned, nPeriod);
}
