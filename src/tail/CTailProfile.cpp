/*
 * Turns seconds into whole milliseconds held within int's range, NaN becoming 0.
 */
#include "tail/CTailProfile.h"

#include <limits>

int CTailProfile::PeriodMs(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    // Out-of-range values would make the conversion undefined.
    if (!(ms > -2147483648.0))
        return ms != ms ? 0 : std::numeric_limits<int>::min();
    // Infinity ends here too; NaN has already returned.
    if (!(ms < 2147483648.0))
        return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}
