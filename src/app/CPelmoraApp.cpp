#include "app/CPelmoraApp.h"

#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CDlgOpenPattern.h"
#include "app/CPelmoraDoc.h"
#include "app/CShellOpenClient.h"
#include "app/CShellOpenServer.h"
#include "app/CSocketLocation.h"
#include "app/CStdinSpool.h"
#include "frame/CMainFrame.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "res/CStringTable.h"
#include "tail/CFileFamily.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <algorithm>

#include "res/resource.h"

CPelmoraApp::CPelmoraApp(ViewFactory makeView)
    : CWinApp(QString::fromStdString(CStringTable::Load(AFX_IDS_APP_TITLE))), m_makeView(std::move(makeView))
{
    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    MapCommand(ID_FILE_OPEN_PATTERN, [this] { OnFileOpenPattern(); });
    // A closed spool whose input still comes is looked at now and then, not
    // on every tick: it has no window any more.
    m_spoolTimer.setInterval(kSpoolCheckMs);
    QObject::connect(&m_spoolTimer, &QTimer::timeout, [this] { RemoveFinishedSpools(); });
}

CPelmoraApp::~CPelmoraApp()
{
    // The frame's views go before the template and its documents.
    delete m_pFrame.data();
    // Documents whose last view went are deleted later; they are deleted
    // now, and the rest with the template, while the application they tell
    // about spools still written is there to hear it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AddDocTemplate(nullptr);
}

QStringList CPelmoraApp::CommandLinePaths() const
{
    if (m_bCommandLineSet)
        return m_arrCommandLine;
    QStringList paths = QCoreApplication::arguments().mid(1);
    // "--" only ends options we don't have; a file may start with '-'.
    paths.removeAll(QStringLiteral("--"));
    return paths;
}

bool CPelmoraApp::InitInstance()
{
    if (!CWinApp::InitInstance())
        return false;

    // A start that names files hands them to the instance already running
    // for this user, before any window of its own is made.
    const QStringList paths = CommandLinePaths();
    const QString strSocket = QString::fromStdString(CSocketLocation::SocketPath());
    // Standard input handed over keeps its connection: it tells when the
    // window showing the input has gone.
    const bool bSpool =
        std::any_of(paths.begin(), paths.end(), [this](const QString& p) { return IsSpoolPath(p); });
    if (!paths.isEmpty() && CShellOpenClient::Send(strSocket, paths, 3000, bSpool ? &m_pHandOver : nullptr)) {
        m_bHandedOver = true;
        return false;
    }

    SetRegistryKey(QStringLiteral("Trovanik(주)"));
    LoadStdProfileSettings(8);

    // Views are made once the main frame exists: it is their host.
    AddDocTemplate(std::make_unique<CDocTemplate>(
        IDR_PELMORATYPE,
        [this] {
            return new CPelmoraDoc(m_strSpoolFolder, [this](const QString& strPath) {
                if (m_fnSpoolLeft)
                    m_fnSpoolLeft(strPath);
                if (!m_arrSpoolsToRemove.contains(strPath))
                    m_arrSpoolsToRemove.append(strPath);
                m_spoolTimer.start();
                RemoveFinishedSpools();
            });
        },
        [] { return new CChildFrame; }, [this] { return m_makeView(m_pFrame.data(), GetProfile()); }));

    auto* pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME)) {
        delete pFrame;
        return false;
    }
    m_pFrame = pFrame;
    m_pMainWnd = pFrame;
    pFrame->SetAppTarget(this);
    GetDocTemplate()->SetMainFrame(pFrame);
    // The application's own commands (open, exit, about) are served now.
    pFrame->UpdateCommandUI();
    QObject::connect(pFrame, &QObject::destroyed, [this] {
        m_pMainWnd = nullptr;
        if (CDocTemplate* pTemplate = GetDocTemplate())
            pTemplate->SetMainFrame(nullptr);
    });

    // Open requests from later starts. Without a usable socket the program
    // runs on; later starts then open their own windows.
    m_pShellServer = std::make_unique<CShellOpenServer>();
    if (m_pShellServer->Listen(strSocket)) {
        QObject::connect(m_pShellServer.get(), &CShellOpenServer::openRequested, pFrame,
                         [this](const QStringList& requested) { OpenFiles(requested); });
        // A second start spooling its standard input reads on while the
        // input's window is open: its connection lasts as long as the
        // spool's document.
        m_pShellServer->SetHolder([this](const QStringList& requested) -> QObject* {
            CDocTemplate* pTemplate = GetDocTemplate();
            if (pTemplate == nullptr)
                return nullptr;
            for (const QString& path : requested) {
                if (!IsSpoolPath(path))
                    continue;
                const QString strNormal = CDocTemplate::NormalizePath(path);
                for (CDocument* pDoc : pTemplate->GetDocuments()) {
                    if (CDocTemplate::NormalizePath(pDoc->GetPathName()) == strNormal)
                        return pDoc;
                }
            }
            return nullptr;
        });
    }

    // This is the instance now: spools that crashed writers left behind,
    // and that no window shows, go. Ours is locked and stays.
    if (!m_strSpoolFolder.isEmpty())
        CStdinSpool::RemoveLeftovers(QFile::encodeName(m_strSpoolFolder).toStdString());

    for (const QString& path : paths) {
        if (OpenDocumentFile(path) == nullptr)
            return false;
    }

    pFrame->show();
    pFrame->DragAcceptFiles();
    return true;
}

int CPelmoraApp::HandOverStopFd() const
{
    return m_pHandOver ? static_cast<int>(m_pHandOver->socketDescriptor()) : -1;
}

int CPelmoraApp::ExitInstance()
{
    m_pShellServer.reset();
    RemoveFinishedSpools();
    m_spoolTimer.stop();
    return CWinApp::ExitInstance();
}

bool CPelmoraApp::IsSpoolPath(const QString& strPath) const
{
    return !m_strSpoolFolder.isEmpty() &&
           CStdinSpool::IsSpoolPath(QFile::encodeName(CDocTemplate::NormalizePath(strPath)).toStdString(),
                                    QFile::encodeName(m_strSpoolFolder).toStdString());
}

CDocument* CPelmoraApp::OpenDocumentFile(const QString& strPath)
{
    if (!IsSpoolPath(strPath) || GetDocTemplate() == nullptr)
        return CWinApp::OpenDocumentFile(strPath);
    // Shown again: it waits for this window now.
    m_arrSpoolsToRemove.removeAll(CDocTemplate::NormalizePath(strPath));
    GetDocTemplate()->SetMainFrame(m_pMainWnd);
    return GetDocTemplate()->OpenDocumentFile(strPath);
}

void CPelmoraApp::RemoveFinishedSpools()
{
    const std::string folder = QFile::encodeName(m_strSpoolFolder).toStdString();
    for (int i = m_arrSpoolsToRemove.size() - 1; i >= 0; --i) {
        const QString& path = m_arrSpoolsToRemove[i];
        // Removed now, or gone already (another start took it).
        if (CStdinSpool::RemoveIfDone(QFile::encodeName(path).toStdString(), folder) ||
            !QFileInfo::exists(path))
            m_arrSpoolsToRemove.removeAt(i);
    }
    if (m_arrSpoolsToRemove.isEmpty())
        m_spoolTimer.stop();
}

void CPelmoraApp::OpenFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        OpenDocumentFile(path);
    if (CMainFrame* pFrame = m_pFrame.data()) {
        if (pFrame->isMinimized())
            pFrame->showNormal();
        pFrame->raise();
        pFrame->activateWindow();
    }
}

void CPelmoraApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd);
    dlg.exec();
}

void CPelmoraApp::OnFileOpenPattern()
{
    // Starts where the active window's file lives, with its pattern when it
    // follows one.
    QString strFolder = QDir::homePath();
    QString strPattern = QStringLiteral("*.log");
    if (CMainFrame* pFrame = m_pFrame.data()) {
        if (CMDIChildWnd* pChild = pFrame->MDIGetActive()) {
            if (CDocument* pDoc = pChild->GetActiveDocument()) {
                const QFileInfo info(pDoc->GetPathName());
                strFolder = info.absolutePath();
                if (CFileFamily::IsPattern(QFile::encodeName(pDoc->GetPathName()).toStdString()))
                    strPattern = info.fileName();
            }
        }
    }
    QString strPath;
    if (m_fnAskPattern) {
        strPath = m_fnAskPattern(m_pMainWnd, strFolder, strPattern);
    } else {
        CDlgOpenPattern dlg(m_pMainWnd);
        dlg.SetFolder(strFolder);
        dlg.SetPattern(strPattern);
        if (dlg.exec() == QDialog::Accepted)
            strPath = dlg.GetPath();
    }
    if (!strPath.isEmpty())
        OpenDocumentFile(strPath);
}

CMainFrame* CPelmoraApp::GetMainFrame() const
{
    return m_pFrame.data();
}
