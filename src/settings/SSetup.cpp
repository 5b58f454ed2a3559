/*
 * Moves a view's settings between SSetup and the profile, one schema field at a time. Load and
 * Save cover the same six values and convert the interval and the encoding in opposite directions,
 * so a new field belongs in both.
 */
#include "settings/SSetup.h"

#include "settings/CProfileSchema.h"
#include "settings/IProfile.h"
#include "tail/CTailProfile.h"

namespace {

using Setup = CProfileSchema::Setup;

} // namespace

SSetup SSetup::Load(const IProfile& profile)
{
    SSetup setup;
    setup.fInterval = CTailProfile::IntervalSeconds(Setup::Interval.Read(profile));
    setup.nBufferSize = Setup::BufferSize.Read(profile);
    setup.strFontName = Setup::FontName.Read(profile);
    setup.nFontSize = Setup::FontSize.Read(profile);
    // Absent or unreadable means code page 949, as before the choice existed.
    setup.eEncoding = CSourceEncoding::FromStored(Setup::Encoding.Read(profile));
    setup.nTextBoundMb = Setup::TextBound.Read(profile);
    return setup;
}

void SSetup::Save(IProfile& profile) const
{
    // The profile holds whole milliseconds, so 1.5 seconds goes out as 1500.
    Setup::Interval.Write(profile, CTailProfile::PeriodMs(fInterval));
    Setup::BufferSize.Write(profile, nBufferSize);
    Setup::FontName.Write(profile, strFontName);
    Setup::FontSize.Write(profile, nFontSize);
    Setup::Encoding.Write(profile, CSourceEncoding::ToStored(eEncoding));
    Setup::TextBound.Write(profile, nTextBoundMb);
}
