#pragma once

#include "settings/IProfile.h"

#include <QString>

#include <memory>

class QSettings;

// The per-user profile: sections and entries read with a default and written
// one at a time. On Linux an INI file in the user's config folder, on Windows
// the registry key of the company and application.
class CProfileStore : public IProfile {
  public:
    // The user's own store for this company and application.
    CProfileStore(const QString& strCompany, const QString& strApplication);
    // A store in an explicit INI file (tests, portable use).
    explicit CProfileStore(const QString& strIniPath);
    ~CProfileStore() override;
    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;

    // An entry that is missing or is not a whole number gives the default.
    int GetProfileInt(const QString& strSection, const QString& strEntry, int nDefault) const;
    bool WriteProfileInt(const QString& strSection, const QString& strEntry, int nValue);
    QString GetProfileString(const QString& strSection, const QString& strEntry,
                             const QString& strDefault = QString()) const;
    bool WriteProfileString(const QString& strSection, const QString& strEntry, const QString& strValue);
    bool HasEntry(const QString& strSection, const QString& strEntry) const;
    void Flush();
    QString FileName() const;

    // IProfile: the same, for the widget-free core.
    int ReadInt(std::string_view section, std::string_view entry, int nDefault) const override;
    std::string ReadString(std::string_view section, std::string_view entry,
                           const std::string& strDefault) const override;
    bool WriteInt(std::string_view section, std::string_view entry, int nValue) override;
    bool WriteString(std::string_view section, std::string_view entry, const std::string& strValue) override;

  private:
    static QString Key(const QString& strSection, const QString& strEntry);
    std::unique_ptr<QSettings> m_pSettings;
};
