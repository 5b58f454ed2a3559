/*
 * Sets up the application object and carries out opening files, reopening recent ones and exiting.
 * The constructor maps the commands; a profile store has to be set before LoadStdProfileSettings,
 * which otherwise returns without creating the recent-file list. The Open dialog and the
 * recent-file commands both go through OpenDocumentFile, which hands the path to the document
 * template and updates the list. ExitInstance saves that list once more.
 */
#include "framework/CWinApp.h"

#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CPreTranslateFilter.h"
#include "framework/CProfileStore.h"
#include "framework/CRecentFileList.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "res/resource.h"

CWinApp* CWinApp::s_pInstance = nullptr;

CWinApp::CWinApp(QString strAppName) : m_strAppName(std::move(strAppName))
{
    s_pInstance = this;
    QCoreApplication::setApplicationName(m_strAppName);
    // Without a QApplication there is nothing to filter; the pointer stays null and the destructor
    // skips it.
    if (qApp != nullptr) {
        m_pPreTranslate = new CPreTranslateFilter(qApp);
        qApp->installEventFilter(m_pPreTranslate);
    }
    // The lambdas call virtual methods, so a derived class changes a command by overriding its
    // handler, without mapping the ID again.
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](int nID) { OnOpenRecentFile(nID); });
}

CWinApp::~CWinApp()
{
    // The filter is a child of qApp, so this object must be destroyed before the QApplication;
    // afterwards the pointer would dangle.
    if (m_pPreTranslate != nullptr) {
        qApp->removeEventFilter(m_pPreTranslate);
        delete m_pPreTranslate;
    }
    // Released by hand so that the template goes while Instance() and the other members are still
    // usable.
    m_pDocTemplate.reset();
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CWinApp* CWinApp::Instance()
{
    return s_pInstance;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

void CWinApp::SetRegistryKey(const QString& strCompany)
{
    QCoreApplication::setOrganizationName(strCompany);
    // A store already set, for instance through SetProfileStore, is kept.
    if (!m_pProfile)
        m_pProfile = std::make_unique<CProfileStore>(strCompany, m_strAppName);
}

void CWinApp::SetProfileStore(std::unique_ptr<CProfileStore> pStore)
{
    m_pProfile = std::move(pStore);
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU)
{
    if (!m_pProfile)
        return;
    m_nPreviewPages =
        m_pProfile->GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0);
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(QStringLiteral("Recent File List"),
                                                              QStringLiteral("File%d"), nMaxMRU);
        m_pRecentFileList->ReadList(*m_pProfile);
    }
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pProfile && m_pRecentFileList) {
        m_pRecentFileList->WriteList(*m_pProfile);
        m_pProfile->Flush();
    }
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate)
{
    m_pDocTemplate = std::move(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const QString& strPath)
{
    if (!m_pDocTemplate)
        return nullptr;
    // Passed on at each open because m_pMainWnd starts null and may be assigned after the template
    // was added.
    m_pDocTemplate->SetMainFrame(m_pMainWnd);
    bool bCreated = false;
    CDocument* doc = m_pDocTemplate->OpenDocumentFile(strPath, &bCreated);
    // Only a newly opened file goes to the top of the recent files: coming
    // back to a window that is open already reorders nothing.
    if (bCreated && m_pRecentFileList) {
        m_pRecentFileList->Add(doc->GetPathName());
        // Written at once, so a crash or a second instance keeps the list.
        SaveStdProfileSettings();
    }
    return doc;
}

QString CWinApp::GetOpenFolder() const
{
    if (m_pRecentFileList && m_pRecentFileList->GetCount() > 0) {
        QString strFolder = QFileInfo((*m_pRecentFileList)[0]).absolutePath();
        // A folder that went away: the nearest one above it that is there.
        while (!QFileInfo(strFolder).isDir()) {
            // absolutePath() of a folder gives its parent: if /a/b is gone, the next one tried is
            // /a.
            const QString strUp = QFileInfo(strFolder).absolutePath();
            // A root is its own parent, so an unchanged path means the top is reached; without
            // this check a missing drive would loop forever.
            if (strUp == strFolder)
                break;
            strFolder = strUp;
        }
        if (QFileInfo(strFolder).isDir())
            return strFolder;
    }
    return QDir::homePath();
}

void CWinApp::OnFileOpen()
{
    // Several files at once, each opened as if on its own, in the order the
    // dialog gives them.
    const QString strFolder = GetOpenFolder();
    const QStringList paths = m_fnAskOpen ? m_fnAskOpen(m_pMainWnd, strFolder)
                                          : QFileDialog::getOpenFileNames(m_pMainWnd, QString(), strFolder,
                                                                          QStringLiteral("모든 파일 (*)"));
    // A cancelled dialog gives an empty list, so nothing is opened.
    for (const QString& path : paths)
        OpenDocumentFile(path);
}

void CWinApp::OnOpenRecentFile(int nID)
{
    if (!m_pRecentFileList)
        return;
    // The IDs run parallel to the list: ID_FILE_MRU_FILE1 + 2 is index 2, the third path. An ID
    // beyond the stored paths yields an empty string and is ignored below.
    const int index = nID - ID_FILE_MRU_FILE1;
    const QString path = (*m_pRecentFileList)[index];
    if (path.isEmpty())
        return;
    // A path that fails to open leaves the list in memory; the profile keeps it until the next
    // save.
    if (OpenDocumentFile(path) == nullptr)
        m_pRecentFileList->Remove(index);
}

void CWinApp::OnAppExit()
{
    // Closing the window, rather than quitting the event loop, lets its close event refuse.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->close();
}
