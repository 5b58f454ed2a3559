#pragma once

#include "settings/SHighlightRule.h"

#include <vector>

class CLogEditCtrl;
class IProfile;

// The colours every display shares: the highlight rules and light or dark,
// as the profile keeps them (no profile: the defaults).
class CDisplayLook {
  public:
    // The desktop's own colour scheme is dark.
    static bool DesktopIsDark();
    // The user's choice, or the desktop's when the user made none.
    static bool IsDark(const IProfile* pProfile);
    static std::vector<SHighlightRule> Rules(const IProfile* pProfile);

    static void Apply(CLogEditCtrl& display, const IProfile* pProfile);
};
