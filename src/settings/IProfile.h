#pragma once

#include <string>
#include <string_view>

// The per-user profile as the widget-free core sees it: sections and
// entries, read with a default and written one at a time. Texts are UTF-8.
// The program's profile store implements it.
class IProfile {
  public:
    virtual ~IProfile() = default;

    // An entry that is missing or is not a whole number gives the default.
    virtual int ReadInt(std::string_view section, std::string_view entry, int nDefault) const = 0;
    virtual std::string ReadString(std::string_view section, std::string_view entry,
                                   const std::string& strDefault) const = 0;
    virtual bool WriteInt(std::string_view section, std::string_view entry, int nValue) = 0;
    virtual bool WriteString(std::string_view section, std::string_view entry,
                             const std::string& strValue) = 0;
};
