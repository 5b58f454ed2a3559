/*
 * Keeps a bounded list of distinct paths in memory; the profile changes only when WriteList is
 * called.
 */
#include "framework/CRecentFileList.h"

#include "framework/CProfileStore.h"

CRecentFileList::CRecentFileList(QString strSection, QString strEntryFormat, int nSize)
    : m_strSection(std::move(strSection)), m_strEntryFormat(std::move(strEntryFormat)), m_nSize(nSize)
{
}

QString CRecentFileList::EntryName(int nIndex) const
{
    QString name = m_strEntryFormat;
    // Index 0 with "File%d" gives "File1".
    return name.replace(QStringLiteral("%d"), QString::number(nIndex + 1));
}

void CRecentFileList::Add(const QString& strPath)
{
    if (strPath.isEmpty() || m_nSize <= 0)
        return;
    // Removing first makes a reopened path move up instead of appearing twice: A, B, C plus B
    // gives B, A, C.
    m_paths.removeAll(strPath);
    m_paths.prepend(strPath);
    while (m_paths.size() > m_nSize)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_paths.size())
        m_paths.removeAt(nIndex);
}

void CRecentFileList::ReadList(const CProfileStore& profile)
{
    m_paths.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const QString path = profile.GetProfileString(m_strSection, EntryName(i));
        // Skipping empty slots closes gaps, so list positions can differ from the stored numbers.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
}

void CRecentFileList::WriteList(CProfileStore& profile) const
{
    // Writes all m_nSize slots; value() gives an empty string past the end, which blanks entries
    // left from a longer list.
    for (int i = 0; i < m_nSize; ++i)
        profile.WriteProfileString(m_strSection, EntryName(i), m_paths.value(i));
}
