#pragma once

#include <string>
#include <vector>

class IProfile;

// One highlight rule as the user keeps it. Colours are 0xRRGGBB, chosen for
// the light display (the dark display turns their lightness over).
struct SHighlightRule {
    std::string strPattern; // UTF-8; empty matches nothing
    bool bRegex = false;
    bool bMatchCase = false;
    bool bWholeLine = true;
    unsigned int nText = 0x000000;
    unsigned int nBack = 0xFFFFFF;
    bool bEnabled = true;

    bool operator==(const SHighlightRule&) const = default;
};

// The ordered rule list of the profile's own section.
class CHighlightRules {
  public:
    // What a profile that never stored a list gets: the level words of
    // errors in one colour, of warnings in another, on.
    static std::vector<SHighlightRule> Defaults();

    static std::vector<SHighlightRule> Load(const IProfile& profile);
    static bool Save(IProfile& profile, const std::vector<SHighlightRule>& rules);
};
