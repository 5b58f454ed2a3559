#include "tail/CTailProfile.h"

#include <algorithm>
#include <limits>

float CTailProfile::IntervalSeconds(int storedMs)
{
    return static_cast<float>(storedMs) * 0.001f;
}

int CTailProfile::PeriodMs(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    // Out-of-range values would make the conversion undefined.
    if (!(ms > -2147483648.0))
        return ms != ms ? 0 : std::numeric_limits<int>::min();
    if (!(ms < 2147483648.0))
        return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}

int CTailProfile::ClampInterval(int64_t storedMs)
{
    return static_cast<int>(std::clamp<int64_t>(storedMs, kIntervalMin, kIntervalMax));
}

int CTailProfile::ClampBufferSize(int64_t storedBytes)
{
    return static_cast<int>(std::clamp<int64_t>(storedBytes, kBufferSizeMin, kBufferSizeMax));
}

int CTailProfile::SanitizeFontSize(int64_t storedPoints)
{
    if (storedPoints < kFontSizeMin || storedPoints > kFontSizeMax)
        return kFontSizeDefault;
    return static_cast<int>(storedPoints);
}
