/*
 * Keeps the ordered highlight rules in the profile as one count plus seven numbered entries for
 * each rule. Load reads the count first and then that many rules; Save writes the same entries, so
 * the two must change together. Both build entry names through SEntryName, which makes a rule's
 * position in the list part of its name.
 */
#include "settings/SHighlightRule.h"

#include "settings/CProfileSchema.h"
#include "settings/IProfile.h"

#include <algorithm>
#include <string>

namespace {

using Highlight = CProfileSchema::Highlight;

// Each rule's entries are the schema's, under the rule's number: "3 PATTERN".
struct SEntryName {
    std::string strName;
    SEntryName(int nRule, const char* pszField) : strName(std::to_string(nRule + 1) + ' ' + pszField) {}
};

int ReadField(const IProfile& profile, const CProfileSchema::SInt& field, int nRule)
{
    const SEntryName name(nRule, field.pszEntry);
    // The copy keeps all else the schema says of the field; its name points into the local string,
    // so it must not outlive this call.
    CProfileSchema::SInt entry = field;
    entry.pszEntry = name.strName.c_str();
    return entry.Read(profile);
}

bool WriteField(IProfile& profile, const CProfileSchema::SInt& field, int nRule, int nValue)
{
    const SEntryName name(nRule, field.pszEntry);
    return profile.WriteInt(field.pszSection, name.strName, nValue);
}

} // namespace

std::vector<SHighlightRule> CHighlightRules::Defaults()
{
    SHighlightRule errors;
    errors.strPattern = "ERROR|FATAL|오류|치명";
    errors.bRegex = true;
    errors.bMatchCase = true;
    errors.bWholeLine = true;
    // The background tells the level; the text stays black, so the filter's
    // red stands out on these lines as on any other.
    errors.nText = 0x000000;
    errors.nBack = 0xFFD9D9;
    // Copied from errors, so warnings share its flags and text colour and differ only in pattern
    // and background.
    SHighlightRule warnings = errors;
    warnings.strPattern = "WARN|경고";
    warnings.nBack = 0xFFF0B3;
    return {errors, warnings};
}

std::vector<SHighlightRule> CHighlightRules::Load(const IProfile& profile)
{
    const int nCount = Highlight::Count.Read(profile);
    // Only a negative count brings the defaults; a count of 0 gives an empty list.
    if (nCount < 0)
        return Defaults();
    std::vector<SHighlightRule> rules;
    rules.reserve(static_cast<std::size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        SHighlightRule rule;
        const SEntryName pattern(i, Highlight::Pattern.pszEntry);
        rule.strPattern =
            profile.ReadString(Highlight::kSection, pattern.strName, Highlight::Pattern.pszDefault);
        rule.bRegex = ReadField(profile, Highlight::Regex, i) != 0;
        rule.bMatchCase = ReadField(profile, Highlight::MatchCase, i) != 0;
        rule.bWholeLine = ReadField(profile, Highlight::WholeLine, i) != 0;
        rule.nText = static_cast<unsigned int>(ReadField(profile, Highlight::Text, i));
        rule.nBack = static_cast<unsigned int>(ReadField(profile, Highlight::Back, i));
        rule.bEnabled = ReadField(profile, Highlight::Enabled, i) != 0;
        rules.push_back(std::move(rule));
    }
    return rules;
}

bool CHighlightRules::Save(IProfile& profile, const std::vector<SHighlightRule>& rules)
{
    // Rules past the schema's maximum are left out from the end, and this alone does not make the
    // result false.
    const int nCount = std::min(static_cast<int>(rules.size()), Highlight::Count.nMax);
    bool ok = Highlight::Count.Write(profile, nCount);
    // After a shorter list is saved, entries with higher numbers are not erased here; Load ignores
    // them because it stops at the count.
    for (int i = 0; i < nCount; ++i) {
        const SHighlightRule& rule = rules[static_cast<std::size_t>(i)];
        const SEntryName pattern(i, Highlight::Pattern.pszEntry);
        // The write stands before "&& ok", so one failure is remembered but does not keep the
        // later writes from running.
        ok = profile.WriteString(Highlight::kSection, pattern.strName, rule.strPattern) && ok;
        ok = WriteField(profile, Highlight::Regex, i, rule.bRegex ? 1 : 0) && ok;
        ok = WriteField(profile, Highlight::MatchCase, i, rule.bMatchCase ? 1 : 0) && ok;
        ok = WriteField(profile, Highlight::WholeLine, i, rule.bWholeLine ? 1 : 0) && ok;
        // The mask drops bits above the colour: 0xFF102030 is stored as 0x102030, which also keeps
        // the int from going negative.
        ok = WriteField(profile, Highlight::Text, i, static_cast<int>(rule.nText & 0xFFFFFF)) && ok;
        ok = WriteField(profile, Highlight::Back, i, static_cast<int>(rule.nBack & 0xFFFFFF)) && ok;
        ok = WriteField(profile, Highlight::Enabled, i, rule.bEnabled ? 1 : 0) && ok;
    }
    return ok;
}
