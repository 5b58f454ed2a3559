#pragma once

#include "settings/CProfileSchema.h"
#include "tail/CSourceEncoding.h"
#include "tail/CTailProfile.h"

#include <string>

class IProfile;

// The "SETUP" values of a view, as one plain value: what the view reads when
// it is made, what the settings dialog shows and returns, and what the
// settings command stores. A new value holds the defaults.
struct SSetup {
    // Seconds between two polls, kept in single precision as the dialog
    // shows it (see CTailProfile for the arithmetic).
    float fInterval = CTailProfile::IntervalSeconds(CProfileSchema::Setup::Interval.nDefault);
    int nBufferSize = CProfileSchema::Setup::BufferSize.nDefault;
    std::string strFontName = CProfileSchema::Setup::FontName.pszDefault;
    int nFontSize = CProfileSchema::Setup::FontSize.nDefault;
    ESourceEncoding eEncoding = ESourceEncoding::Auto;
    // MB of text a view holds at the most; 0: no bound.
    int nTextBoundMb = CProfileSchema::Setup::TextBound.nDefault;

    // The values of the profile, each by its rule in CProfileSchema.
    static SSetup Load(const IProfile& profile);
    // Writes them all; INTERVAL in milliseconds by the interval arithmetic.
    void Save(IProfile& profile) const;
};
