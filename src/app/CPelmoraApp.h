#pragma once

#include "framework/CWinApp.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CMainFrame;
class CProfileStore;
class ITailHost;
class CShellOpenServer;
class CView;
class QWidget;
class CDocument;
class QLocalSocket;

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
    // After standard input was handed over: a descriptor that becomes
    // readable once the running instance closed the input's window (or
    // ended), when this start stops reading; -1 for none.
    int HandOverStopFd() const;
    CMainFrame* GetMainFrame() const;
    CShellOpenServer* GetShellOpenServer() const { return m_pShellServer.get(); }

    // Opens files one after another, as the shell asks for them.
    void OpenFiles(const QStringList& paths);
    // A spool of standard input stays out of the recent-file list: once its
    // window has closed it is gone.
    CDocument* OpenDocumentFile(const QString& strPath) override;

    // This user's spool folder for standard input (see CStdinSpool); by
    // default none, and then no path is taken for a spool. The instance
    // removes the leftovers of crashed writers there when it starts.
    void SetSpoolFolder(const QString& strFolder) { m_strSpoolFolder = strFolder; }
    const QString& GetSpoolFolder() const { return m_strSpoolFolder; }
    bool IsSpoolPath(const QString& strPath) const;
    // Spools whose last window closed while their input still came; each is
    // removed once its writer has gone.
    const QStringList& GetSpoolsToRemove() const { return m_arrSpoolsToRemove; }
    // Told first when the last window of a spool still written closes: the
    // program stops reading its own standard input then.
    void SetSpoolLeftHandler(std::function<void(const QString&)> fn) { m_fnSpoolLeft = std::move(fn); }
    void RemoveFinishedSpools();
    static constexpr int kSpoolCheckMs = 2000;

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
    std::unique_ptr<QLocalSocket> m_pHandOver;
    std::unique_ptr<CShellOpenServer> m_pShellServer;
    QPointer<CMainFrame> m_pFrame;
    QString m_strSpoolFolder;
    QStringList m_arrSpoolsToRemove;
    std::function<void(const QString&)> m_fnSpoolLeft;
    QTimer m_spoolTimer;
};
