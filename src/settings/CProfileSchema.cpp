/*
 * Reads and writes single profile entries: a read hands the entry's default to the profile and
 * then applies the entry's own rule, while a write passes the value on as given.
 */
#include "settings/CProfileSchema.h"

#include "settings/IProfile.h"

#include <algorithm>

int CProfileSchema::SInt::Read(const IProfile& profile) const
{
    const int nValue = profile.ReadInt(pszSection, pszEntry, nDefault);
    switch (eOutside) {
    case EOutside::Clamp:
        return std::clamp(nValue, nMin, nMax);
    case EOutside::Default:
        // FONTSIZE stored as 501 reads as 9, not as the nearer end 500.
        return InRange(nValue) ? nValue : nDefault;
    case EOutside::Keep:
        break;
    }
    return nValue;
}

bool CProfileSchema::SInt::Write(IProfile& profile, int nValue) const
{
    return profile.WriteInt(pszSection, pszEntry, nValue);
}

std::string CProfileSchema::SText::Read(const IProfile& profile) const
{
    std::string strValue = profile.ReadString(pszSection, pszEntry, pszDefault);
    return strValue.empty() ? std::string(pszDefault) : strValue;
}

bool CProfileSchema::SText::Write(IProfile& profile, const std::string& strValue) const
{
    return profile.WriteString(pszSection, pszEntry, strValue);
}
