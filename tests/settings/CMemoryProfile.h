/*
 * Holds profile entries as text in a map, so a test can plant raw values and look at exactly what
 * was written. Both writers go through Set and both readers through Find; numbers become text on
 * writing and are parsed anew on each read.
 */
#pragma once

#include "settings/IProfile.h"

#include <cctype>
#include <charconv>
#include <map>
#include <string>
#include <utility>

// A profile kept in memory, reading whole numbers as the profile store does:
// surrounding blanks ignored, anything else that is not a whole number
// gives the default.
class CMemoryProfile : public IProfile {
  public:
    std::map<std::pair<std::string, std::string>, std::string> m_entries;

    void Set(std::string_view section, std::string_view entry, std::string value)
    {
        m_entries[{std::string(section), std::string(entry)}] = std::move(value);
    }
    // A null result means never stored, which differs from a stored empty text. The pointer looks
    // into the map, so a later Set of the same entry changes the text behind it.
    const std::string* Find(std::string_view section, std::string_view entry) const
    {
        const auto it = m_entries.find({std::string(section), std::string(entry)});
        return it == m_entries.end() ? nullptr : &it->second;
    }

    int ReadInt(std::string_view section, std::string_view entry, int nDefault) const override
    {
        const std::string* p = Find(section, entry);
        if (p == nullptr)
            return nDefault;
        size_t a = 0;
        size_t b = p->size();
        while (a < b && std::isspace(static_cast<unsigned char>((*p)[a])))
            ++a;
        while (b > a && std::isspace(static_cast<unsigned char>((*p)[b - 1])))
            --b;
        int n = 0;
        const char* first = p->data() + a;
        // from_chars takes a minus sign but no plus, so the plus is stepped over here: "+3" reads
        // as 3.
        if (a < b && *first == '+')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, p->data() + b, n);
        // The number must reach the end of the trimmed text: "12x" stops at the x and gives the
        // default, as do a text of blanks and a number too large for int.
        return ec == std::errc() && ptr == p->data() + b && first != ptr ? n : nDefault;
    }
    std::string ReadString(std::string_view section, std::string_view entry,
                           const std::string& strDefault) const override
    {
        const std::string* p = Find(section, entry);
        return p == nullptr ? strDefault : *p;
    }
    bool WriteInt(std::string_view section, std::string_view entry, int nValue) override
    {
        Set(section, entry, std::to_string(nValue));
        return true;
    }
    bool WriteString(std::string_view section, std::string_view entry, const std::string& strValue) override
    {
        Set(section, entry, strValue);
        return true;
    }
};
