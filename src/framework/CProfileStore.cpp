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
    return strSection + QLatin1Char('/') + strEntry;
}

int CProfileStore::GetProfileInt(const QString& strSection, const QString& strEntry, int nDefault) const
{
    const QVariant v = m_pSettings->value(Key(strSection, strEntry));
    if (!v.isValid())
        return nDefault;
    bool ok = false;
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
