#pragma once

#include "framework/CWinApp.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CMainFrame;
class CProfileStore;
class ITailHost;
class CShellOpenServer;
class CView;
class QWidget;

// Skarvo's application object: the one CWinApp of the program. It registers
// the one document type (a followed file, its child window and its tail
// view), makes the main frame, takes the shell's open requests and opens the
// files named on the command line.
class CPelmoraApp : public CWinApp {
  public:
    // Makes the view of each opened file, with the main frame as the host of
    // its requests and the application's profile.
    using ViewFactory = std::function<CView*(ITailHost* pHost, CProfileStore* pProfile)>;

    explicit CPelmoraApp(ViewFactory makeView);
    ~CPelmoraApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    // The files to open at start; by default the program's arguments.
    void SetCommandLine(const QStringList& paths)
    {
        m_arrCommandLine = paths;
        m_bCommandLineSet = true;
    }
    // True when the files named at start went to the running instance, and
    // this start has nothing more to do.
    bool HandedOver() const { return m_bHandedOver; }
    CMainFrame* GetMainFrame() const;
    CShellOpenServer* GetShellOpenServer() const { return m_pShellServer.get(); }

    // Opens files one after another, as the shell asks for them.
    void OpenFiles(const QStringList& paths);

    // Replaces the dialog of "패턴으로 열기..." (tests answer it): the
    // pattern's path to open, empty when the user cancels.
    using PatternAsker =
        std::function<QString(QWidget* pParent, const QString& strFolder, const QString& strPattern)>;
    void SetPatternAsker(PatternAsker fn) { m_fnAskPattern = std::move(fn); }

  protected:
    void OnAppAbout();
    // "패턴으로 열기...": a folder and a name pattern, then a window that
    // follows the newest matching file.
    void OnFileOpenPattern();

  private:
    QStringList CommandLinePaths() const;

    ViewFactory m_makeView;
    PatternAsker m_fnAskPattern;
    QStringList m_arrCommandLine;
    bool m_bCommandLineSet = false;
    bool m_bHandedOver = false;
    std::unique_ptr<CShellOpenServer> m_pShellServer;
    QPointer<CMainFrame> m_pFrame;
};
