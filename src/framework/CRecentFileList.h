#pragma once

#include <QString>
#include <QStringList>

class CProfileStore;

// The most recently opened paths, newest first, kept in the profile as
// "File1".."FileN" of one section.
class CRecentFileList {
  public:
    CRecentFileList(QString strSection, QString strEntryFormat, int nSize);

    void Add(const QString& strPath);
    void Remove(int nIndex);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    QString operator[](int nIndex) const { return m_paths.value(nIndex); }
    const QStringList& Paths() const { return m_paths; }

    void ReadList(const CProfileStore& profile);
    void WriteList(CProfileStore& profile) const;

  private:
    QString EntryName(int nIndex) const;

    QString m_strSection;
    QString m_strEntryFormat; // with one %d, numbered from 1
    int m_nSize;
    QStringList m_paths;
};
