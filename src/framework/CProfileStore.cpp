/*
 * Reads and writes settings through one QSettings object, addressed by section and entry. The
 * constructors differ only in where that object keeps its data; everything after them works alike
 * on either. The std::string methods convert their UTF-8 arguments and call the QString ones, so
 * the rules for defaults and number parsing live in one place.
 */
#include "framework/CProfileStore.h"

#include <QSettings>

CProfileStore::CProfileStore(const QString& strCompany, const QString& strApplication)
    : m_pSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, strCompany,
                                              strApplication))
{
}

CProfileStore::CProfileStore(const QString& strIniPath)
    : m_pSettings(std::make_unique<QSettings>(strIniPath, QSettings::IniFormat))
{
}

CProfileStore::~CProfileStore() = default;

QString CProfileStore::Key(const QString& strSection, const QString& strEntry)
{
    // QSettings treats the slash as its group separator: "Settings" and "PreviewPages" give
    // "Settings/PreviewPages", which an INI file shows as PreviewPages under [Settings].
    return strSection + QLatin1Char('/') + strEntry;
}

int CProfileStore::GetProfileInt(const QString& strSection, const QString& strEntry, int nDefault) const
{
    const QVariant v = m_pSettings->value(Key(strSection, strEntry));
    if (!v.isValid())
        return nDefault;
    bool ok = false;
    // Parsed as text because an INI file hands back strings where the registry can hand back a
    // number. " 42 " gives 42; "12abc", blank text or a value too large for int clears ok and
    // gives the default.
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : nDefault;
}

bool CProfileStore::WriteProfileInt(const QString& strSection, const QString& strEntry, int nValue)
{
    m_pSettings->setValue(Key(strSection, strEntry), nValue);
    return m_pSettings->status() == QSettings::NoError;
}

QString CProfileStore::GetProfileString(const QString& strSection, const QString& strEntry,
                                        const QString& strDefault) const
{
    const QVariant v = m_pSettings->value(Key(strSection, strEntry));
    // An entry stored with empty text still counts as present and comes back empty; the default
    // stands in only for a missing one.
    return v.isValid() ? v.toString() : strDefault;
}

bool CProfileStore::WriteProfileString(const QString& strSection, const QString& strEntry,
                                       const QString& strValue)
{
    m_pSettings->setValue(Key(strSection, strEntry), strValue);
    return m_pSettings->status() == QSettings::NoError;
}

bool CProfileStore::HasEntry(const QString& strSection, const QString& strEntry) const
{
    return m_pSettings->contains(Key(strSection, strEntry));
}

void CProfileStore::Flush()
{
    m_pSettings->sync();
}

QString CProfileStore::FileName() const
{
    return m_pSettings->fileName();
}

namespace {

QString Text(std::string_view s)
{
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

int CProfileStore::ReadInt(std::string_view section, std::string_view entry, int nDefault) const
{
    return GetProfileInt(Text(section), Text(entry), nDefault);
}

std::string CProfileStore::ReadString(std::string_view section, std::string_view entry,
                                      const std::string& strDefault) const
{
    return GetProfileString(Text(section), Text(entry), QString::fromStdString(strDefault)).toStdString();
}

bool CProfileStore::WriteInt(std::string_view section, std::string_view entry, int nValue)
{
    return WriteProfileInt(Text(section), Text(entry), nValue);
}

bool CProfileStore::WriteString(std::string_view section, std::string_view entry, const std::string& strValue)
{
    return WriteProfileString(Text(section), Text(entry), QString::fromStdString(strValue));
}
