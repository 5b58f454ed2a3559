#include "app/CPelmoraDoc.h"

#include "app/CStdinSpool.h"
#include "framework/CMessageEvent.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "res/resource.h"

CPelmoraDoc::CPelmoraDoc(QString strSpoolFolder, SpoolHandler onSpoolStillWritten)
    : m_strSpoolFolder(std::move(strSpoolFolder)), m_onSpoolStillWritten(std::move(onSpoolStillWritten))
{
}

CPelmoraDoc::~CPelmoraDoc()
{
    if (!m_bStandardInput)
        return;
    // Our shared lock goes first: it would keep the spool from ever looking
    // done.
    if (m_nSpoolFd >= 0)
        close(m_nSpoolFd);
    const std::string path = QFile::encodeName(GetPathName()).toStdString();
    const std::string folder = QFile::encodeName(m_strSpoolFolder).toStdString();
    if (!CStdinSpool::RemoveIfDone(path, folder) && m_onSpoolStillWritten && QFileInfo::exists(GetPathName()))
        m_onSpoolStillWritten(GetPathName());
}

QString CPelmoraDoc::StandardInputTitle(const QString& strStartTime)
{
    return QStringLiteral("표준 입력 (%1)").arg(strStartTime);
}

void CPelmoraDoc::SetTitle(const QString&)
{
    if (m_bStandardInput) {
        const QString strName = QFileInfo(GetPathName()).fileName();
        CDocument::SetTitle(
            StandardInputTitle(QString::fromStdString(CStdinSpool::StartTimeOf(strName.toStdString()))));
        return;
    }
    CDocument::SetTitle(GetPathName());
}

bool CPelmoraDoc::OnOpenDocument(const QString& strPathName)
{
    const std::string path = QFile::encodeName(strPathName).toStdString();
    const std::string folder = QFile::encodeName(m_strSpoolFolder).toStdString();
    if (!CStdinSpool::IsSpoolPath(path, folder))
        return true;
    m_bStandardInput = true;
    // Held open for its lock: the writer holds it exclusively while it
    // writes, and once it has let go, this one keeps a shared lock so that
    // no start takes the spool for a leftover while it is shown.
    m_nSpoolFd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (m_nSpoolFd >= 0 && (fstat(m_nSpoolFd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(m_nSpoolFd);
        m_nSpoolFd = -1;
    }
    return true;
}

bool CPelmoraDoc::IsInputEnded()
{
    if (!m_bStandardInput)
        return false;
    // A spool that could not be opened has no writer to wait for.
    if (!m_bInputEnded)
        m_bInputEnded = m_nSpoolFd < 0 || CStdinSpool::TakeIfWriterGone(m_nSpoolFd);
    return m_bInputEnded;
}

bool CPelmoraDoc::event(QEvent* pEvent)
{
    if (pEvent->type() == static_cast<QEvent::Type>(WM_GETINPUTSTATE)) {
        if (m_bStandardInput)
            static_cast<CMessageEvent*>(pEvent)->m_lResult = IsInputEnded() ? kInputEnded : kInputRunning;
        return true;
    }
    return CDocument::event(pEvent);
}
