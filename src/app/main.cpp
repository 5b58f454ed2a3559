#include "app/CCommandLine.h"
#include "app/CLargePages.h"
#include "app/CPelmoraApp.h"
#include "app/CStdinSpool.h"
#include "framework/CQtTranslations.h"
#include "tail/CPelmoraView.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// Standard input copied into its spool on a thread of its own, so that a
// pipe that stalls or floods never holds up the windows.
class CSpoolThread {
  public:
    explicit CSpoolThread(int spoolFd) : m_nSpoolFd(spoolFd) {}
    ~CSpoolThread() { Stop(); }

    bool Start()
    {
        if (pipe2(m_stop, O_CLOEXEC) != 0)
            return false;
        m_thread = std::thread([this] {
            CStdinSpool::Copy(STDIN_FILENO, m_nSpoolFd, m_stop[0]);
            // The lock goes with the descriptor: the window sees the end.
            close(m_nSpoolFd);
            m_nSpoolFd = -1;
        });
        return true;
    }

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        const char wake = 1;
        (void)!write(m_stop[1], &wake, 1);
        m_thread.join();
        close(m_stop[0]);
        close(m_stop[1]);
    }

  private:
    int m_nSpoolFd;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace

int main(int argc, char** argv)
{
    // Before anything else: this may start the program again.
    CLargePages::EnsureAtStart(argv);
    // The arguments are the program's own: Qt is given none of them, so a
    // file named like one of its options stays a file.
    const CCommandLine cmd = CCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (cmd.eAction) {
    case CCommandLine::EAction::Help:
        std::fputs(CCommandLine::Usage().c_str(), stdout);
        return 0;
    case CCommandLine::EAction::Version:
        std::fputs(CCommandLine::VersionText().c_str(), stdout);
        return 0;
    case CCommandLine::EAction::Error:
        std::fprintf(stderr, "skarvo: %s\n\n%s", cmd.strError.c_str(), CCommandLine::Usage().c_str());
        return 2;
    case CCommandLine::EAction::Run:
        break;
    }

    // Standard input goes to its spool before anything else, named after
    // the time its command started.
    // Tidied as the paths of open files are, so that the spool's path reads
    // the same here and in the window that follows it.
    const std::string strSpoolFolder =
        QFile::encodeName(
            QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(CStdinSpool::FolderPath()))))
            .toStdString();
    CStdinSpool::SCreated spool;
    if (cmd.bStdin) {
        spool = CStdinSpool::Create(strSpoolFolder, std::time(nullptr));
        if (spool.fd < 0) {
            std::fprintf(stderr, "skarvo: 표준 입력을 받을 파일을 만들 수 없습니다: %s\n",
                         spool.error.c_str());
            return 1;
        }
    }

    int nQtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(nQtArgc, qtArgv);
    QGuiApplication::setDesktopFileName(QStringLiteral("kr.trovanik.Skarvo"));
    // Qt's own dialogs and buttons speak the program's language.
    CQtTranslations::Install(app);
    CPelmoraApp theApp(
        [](ITailHost* pHost, CProfileStore* pProfile) { return new CPelmoraView(pHost, pProfile); });
    theApp.SetSpoolFolder(QFile::decodeName(QByteArray::fromStdString(strSpoolFolder)));
    QStringList paths;
    for (const std::string& file : cmd.files) {
        paths.append(file == CCommandLine::kStdin ? QFile::decodeName(QByteArray::fromStdString(spool.path))
                                                  : QFile::decodeName(QByteArray::fromStdString(file)));
    }
    theApp.SetCommandLine(paths);
    CSpoolThread spooler(spool.fd);
    // Closing the window of this program's own input ends reading it: the
    // command gets a broken pipe, and the spool goes.
    const QString strOwnSpool = QFile::decodeName(QByteArray::fromStdString(spool.path));
    theApp.SetSpoolLeftHandler([&spooler, strOwnSpool](const QString& strPath) {
        if (strOwnSpool.isEmpty() || strPath != strOwnSpool)
            return;
        spooler.Stop();
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            close(null);
        }
    });

    if (!theApp.InitInstance()) {
        if (!theApp.HandedOver()) {
            if (spool.fd >= 0) {
                close(spool.fd);
                CStdinSpool::RemoveIfDone(spool.path, strSpoolFolder);
            }
            return 1;
        }
        // The running instance shows the spool; this start stays, without a
        // window, until its input ends or the window showing it closes (the
        // instance then closes the connection it holds): the command gets a
        // broken pipe, as when a pager quits.
        if (spool.fd >= 0) {
            CStdinSpool::Copy(STDIN_FILENO, spool.fd, theApp.HandOverStopFd());
            close(spool.fd);
        }
        return 0;
    }
    if (spool.fd >= 0 && !spooler.Start())
        close(spool.fd);
    const int nResult = QApplication::exec();
    spooler.Stop();
    theApp.SetSpoolLeftHandler({});
    theApp.ExitInstance();
    return nResult;
}
