#pragma once

#include "framework/CCmdTarget.h"

#include <QString>

#include <QStringList>

#include <functional>
#include <memory>

class CDocTemplate;
class CDocument;
class CMDIFrameWnd;
class CPreTranslateFilter;
class CProfileStore;
class CRecentFileList;
class QWidget;

// The application object: the one instance the program has. It keeps the
// profile store, the document template, the recent-file list and the main
// window, and serves the application-wide commands (open, recent files,
// exit). Construct it after the QApplication.
class CWinApp : public CCmdTarget {
  public:
    explicit CWinApp(QString strAppName);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The running application object, or null.
    static CWinApp* Instance();

    virtual bool InitInstance();
    virtual int ExitInstance();

    const QString& AppName() const { return m_strAppName; }

    // Opens the user's profile of company and application (the application
    // name serves as the product key).
    void SetRegistryKey(const QString& strCompany);
    // Uses an explicit store instead (tests).
    void SetProfileStore(std::unique_ptr<CProfileStore> pStore);
    CProfileStore* GetProfile() const { return m_pProfile.get(); }
    // Loads the recent-file list and the framework's own settings.
    void LoadStdProfileSettings(int nMaxMRU);
    void SaveStdProfileSettings();
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }

    // Opens a file through the template and records it in the recent list.
    virtual CDocument* OpenDocumentFile(const QString& strPath);

    // The Open dialog's start: the folder of the file opened last (the first
    // of the recent files, kept in the profile) or the nearest folder above
    // it that is still there; the home folder when there is none.
    QString GetOpenFolder() const;
    // Replaces the Open dialog (tests answer it): the files chosen in the
    // folder offered, none when the user cancels.
    using OpenAsker = std::function<QStringList(QWidget* pParent, const QString& strFolder)>;
    void SetOpenAsker(OpenAsker fn) { m_fnAskOpen = std::move(fn); }

    CMDIFrameWnd* m_pMainWnd = nullptr;

  protected:
    // The File menu's Open: a file dialog, then open.
    virtual void OnFileOpen();
    virtual void OnOpenRecentFile(int nID);
    virtual void OnAppExit();

  private:
    static CWinApp* s_pInstance;
    QString m_strAppName;
    std::unique_ptr<CProfileStore> m_pProfile;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<CDocTemplate> m_pDocTemplate;
    CPreTranslateFilter* m_pPreTranslate = nullptr;
    int m_nPreviewPages = 0;
    OpenAsker m_fnAskOpen;
};

inline CWinApp* AfxGetApp()
{
    return CWinApp::Instance();
}
