/*
 * Runs the application on a spool that the test itself writes, and follows it from title and tab
 * text to deletion. StdinWindow creates the spool before the application starts and holds the
 * writing descriptor; EndInput closes it, which is what the application sees as the end of the
 * input. Closing the window then removes the spool, at once if the input has ended and later if it
 * has not. Two tests add a second thread that plays another start handing over paths through the
 * socket, and watch how long its connection lasts.
 */
#include "AppFixture.h"

#include "app/CPelmoraDoc.h"
#include "app/CShellOpenClient.h"
#include "app/CShellOpenServer.h"
#include "app/CStdinSpool.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CRecentFileList.h"
#include "tabs/CMdiTabCtrl.h"
#include "tail/CPelmoraView.h"

#include <QAccessible>
#include <QLocalSocket>
#include <QTabBar>
#include <QTest>
#include <QThread>

#include <atomic>
#include <ctime>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "res/resource.h"

namespace {

// lstat looks at the entry itself, so a link whose target is gone still counts as existing.
bool Exists(const QString& path)
{
    struct stat st {};
    return lstat(path.toLocal8Bit().constData(), &st) == 0;
}

// The application with its spool folder in the test's own folder; a spool
// there is written by the test, which plays the part of "command | skarvo -".
struct StdinWindow : AppFixture {
    std::string folder;
    // The writer's side of the input. An fd of 0 or more means the input is still running;
    // EndInput sets it to -1.
    CStdinSpool::SCreated spool;

    void SetUp() override
    {
        AppFixture::SetUp();
        folder = m_dir.path() + "/cache/skarvo/spool";
        // Must be set before Start, which the tests call themselves, so that a test can still
        // change it or add files to the folder first.
        m_strSpoolFolder = QString::fromStdString(folder);
        spool = CStdinSpool::Create(folder, std::time(nullptr));
        ASSERT_GE(spool.fd, 0) << spool.error;
    }
    void TearDown() override
    {
        // Covers the tests that leave the input running; after an earlier EndInput it does
        // nothing.
        EndInput();
        AppFixture::TearDown();
    }

    QString SpoolPath() const { return QString::fromStdString(spool.path); }
    void Write(const std::string& bytes)
    {
        ASSERT_EQ(write(spool.fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Closing the descriptor lets go of the writer's lock. The -1 makes a second call harmless,
    // where closing the same number again could hit a descriptor opened since.
    void EndInput()
    {
        if (spool.fd >= 0)
            close(spool.fd);
        spool.fd = -1;
    }
    // Builds the expected title from the start time in the spool's file name, so a name with
    // 140531 in it passes 14:05:31 on.
    QString Title() const
    {
        return CPelmoraDoc::StandardInputTitle(
            QString::fromStdString(CStdinSpool::StartTimeOf(spool.path.substr(spool.path.rfind('/') + 1))));
    }
    CDocument* Doc() const
    {
        CMDIChildWnd* child = Frame()->MDIGetActive();
        return child != nullptr ? child->GetActiveDocument() : nullptr;
    }
    // Deferred deletions are asked for by type because Qt does not carry them out in ordinary
    // event processing at this level. Without them the views and documents would outlive the call,
    // and the checks on the spool after it would come too early.
    void CloseWindows()
    {
        for (QMdiSubWindow* child : Children())
            child->close();
        // The window goes, then its view, then the document: each is
        // deleted later than the one before.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Starts with real tail views, as the program does.
    void StartWithViews(const QStringList& paths, const std::function<void(CProfileStore&)>& prepare = {})
    {
        m_makeView = [](ITailHost* host, CProfileStore* profile) -> CView* {
            return new CPelmoraView(host, profile);
        };
        Start(paths, prepare);
    }
    // Refreshes the tabs first, so the text shows the state at this moment. It reads the first tab
    // only and gives an empty string when there is none.
    QString TabTip()
    {
        CMdiTabCtrl& tabs = Frame()->GetMdiClientHook().GetTabCtrl();
        tabs.UpdateTabs();
        return tabs.GetItemCount() > 0 ? tabs.GetTabBar()->tabToolTip(0) : QString();
    }
};

QString DisplayText(CPelmoraView& view)
{
    CLogEditCtrl& log = view.GetLogCtrl();
    // The length leaves out the closing zero that SCI_GETTEXT writes, so the buffer has one byte
    // more and is cut back afterwards: for "abc" n is 3, the buffer 4, the result 3 bytes.
    const long n = log.SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH);
    QByteArray text(static_cast<int>(n) + 1, '\0');
    log.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(n + 1), text.data());
    text.truncate(static_cast<int>(n));
    return QString::fromUtf8(text);
}

} // namespace

TEST_F(StdinWindow, TheSpoolIsTitledStandardInputAndKeptOutOfTheRecentFiles)
{
    const QString file = File("plain.log");
    // The spool comes last, which makes its window the active one, and Doc() answers for the
    // active window.
    Start({file, SpoolPath()});
    ASSERT_EQ(Children().size(), 2);
    CDocument* doc = Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), SpoolPath());
    EXPECT_EQ(doc->GetTitle(), Title());
    EXPECT_TRUE(doc->GetTitle().startsWith(QStringLiteral("표준 입력 (")));
    EXPECT_EQ(Frame()->MDIGetActive()->windowTitle(), Title());
    const CRecentFileList* recent = m_pApp->GetRecentFileList();
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->GetCount(), 1);
    EXPECT_EQ((*recent)[0], file);

    EXPECT_EQ(SendMessage(doc, WM_GETINPUTSTATE), kInputRunning);
    EndInput();
    EXPECT_EQ(SendMessage(doc, WM_GETINPUTSTATE), kInputEnded);
    // A file has no input state.
    Frame()->MDIActivate(qobject_cast<CMDIChildWnd*>(Children().first()));
    // Makes sure the other window really became active; otherwise the next line would ask the
    // spool's document again.
    ASSERT_NE(Doc(), doc);
    EXPECT_EQ(SendMessage(Doc(), WM_GETINPUTSTATE), 0);
}

TEST_F(StdinWindow, ClosingTheWindowAfterTheInputEndedRemovesTheSpool)
{
    Start({SpoolPath()});
    Write("some input\n");
    EndInput();
    // Asked before the cleanup below, so that the window is known to have noticed the end of the
    // input.
    ASSERT_EQ(SendMessage(Doc(), WM_GETINPUTSTATE), kInputEnded);
    // The shown spool is no leftover for a start that cleans up.
    EXPECT_EQ(CStdinSpool::RemoveLeftovers(folder), 0);
    EXPECT_TRUE(Exists(SpoolPath()));
    CloseWindows();
    EXPECT_TRUE(Children().isEmpty());
    EXPECT_FALSE(Exists(SpoolPath()));
    EXPECT_TRUE(m_pApp->GetSpoolsToRemove().isEmpty());
}

TEST_F(StdinWindow, ASpoolClosedWhileItsInputRunsIsRemovedOnceTheInputEnds)
{
    Start({SpoolPath()});
    QStringList left;
    m_pApp->SetSpoolLeftHandler([&left](const QString& path) { left.append(path); });
    Write("still coming\n");
    CloseWindows();
    // The program is told, to stop reading its own input.
    EXPECT_EQ(left, QStringList{SpoolPath()});
    EXPECT_TRUE(Exists(SpoolPath()));
    EXPECT_EQ(m_pApp->GetSpoolsToRemove(), QStringList{SpoolPath()});
    // A direct call while the writer still holds its lock: the spool is on the list but must
    // survive.
    m_pApp->RemoveFinishedSpools();
    EXPECT_TRUE(Exists(SpoolPath()));
    EndInput();
    // The application looks again on its own, every few seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Exists(SpoolPath()); }, 3 * CPelmoraApp::kSpoolCheckMs));
    EXPECT_TRUE(m_pApp->GetSpoolsToRemove().isEmpty());
}

TEST_F(StdinWindow, AHandedOverInputHearsWhenItsWindowCloses)
{
    Start();
    const QString strSocket = QString::fromStdString(m_dir.file("skarvo-open"));
    const QString strFile = File("plain.log");
    // The second start's side, beside the loop that serves: it hands over a
    // file and its spool, keeps the connection and waits on it as it waits
    // beside its copying.
    std::atomic<int> stage{0};
    // The starting values are the failing ones, so a thread that returns early cannot pass by
    // accident. The main thread reads these plain bools only after stage or the finished thread
    // tells it that they are written.
    bool bSent = false;
    bool bEndedEarly = true;
    bool bEndedAfterClose = false;
    QThread* thread = QThread::create([&] {
        std::unique_ptr<QLocalSocket> held;
        bSent = CShellOpenClient::Send(strSocket, {strFile, SpoolPath()}, 5000, &held);
        if (!bSent || !held)
            return;
        // poll also reports POLLIN when the other side closes. A timeout, 0, therefore means the
        // connection is still open and silent, and 1 is taken as its end.
        pollfd fd{static_cast<int>(held->socketDescriptor()), POLLIN, 0};
        bEndedEarly = poll(&fd, 1, 300) != 0;
        stage = 1;
        while (stage != 2)
            QThread::msleep(10);
        bEndedAfterClose = poll(&fd, 1, 10000) == 1;
        // Destroys the socket on the thread that created it, as Qt requires of its sockets.
        held.reset();
    });
    thread->start();
    // Waiting this way keeps the event loop running, which the server needs to take the request.
    // The check for a finished thread ends the wait early if sending failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage == 1 || thread->isFinished(); }, 10000));
    ASSERT_TRUE(bSent);
    EXPECT_FALSE(bEndedEarly) << "the connection lasts while the window is open";
    ASSERT_EQ(Children().size(), 2);
    EXPECT_EQ(m_pApp->GetShellOpenServer()->HeldCount(), 1);

    // The file's window closing changes nothing; the spool's does.
    Children()[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_pApp->GetShellOpenServer()->HeldCount(), 1);
    // The thread may reach its poll before or after the windows close; a closed connection stays
    // readable, so the end is not missed.
    stage = 2;
    CloseWindows();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 15000);
    delete thread;
    EXPECT_TRUE(bEndedAfterClose);
    // The server may drop the connection from its count a little after the thread has seen the
    // end, hence another wait.
    QTRY_COMPARE(m_pApp->GetShellOpenServer()->HeldCount(), 0);
}

// The counterpart of the test above, with no spool among the paths: the connection ends while the
// file's window is still open, so the sender need not wait for that window.
TEST_F(AppFixture, AFileHandedOverIsNotHeld)
{
    Start();
    const QString strSocket = QString::fromStdString(m_dir.file("skarvo-open"));
    bool bEnded = false;
    QThread* thread = QThread::create([&] {
        std::unique_ptr<QLocalSocket> held;
        if (!CShellOpenClient::Send(strSocket, {File("plain.log")}, 5000, &held) || !held)
            return;
        pollfd fd{static_cast<int>(held->socketDescriptor()), POLLIN, 0};
        bEnded = poll(&fd, 1, 10000) == 1;
        held.reset();
    });
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 15000);
    delete thread;
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(m_pApp->GetShellOpenServer()->HeldCount(), 0);
    EXPECT_EQ(Children().size(), 1);
}

TEST_F(StdinWindow, TheInstanceRemovesCrashLeftoversWhenItStarts)
{
    CStdinSpool::SCreated crashed = CStdinSpool::Create(folder, std::time(nullptr));
    ASSERT_GE(crashed.fd, 0);
    // With the descriptor closed nothing locks this spool any more, just as after a crash, while
    // the fixture's own spool stays locked.
    close(crashed.fd);
    const std::string notes = folder + "/notes.txt";
    TempDir::write(notes, "kept\n");
    Start({SpoolPath()});
    EXPECT_FALSE(Exists(QString::fromStdString(crashed.path)));
    EXPECT_TRUE(Exists(QString::fromStdString(notes)));
    // Its own spool, still written, stays and is shown.
    EXPECT_TRUE(Exists(SpoolPath()));
    EXPECT_EQ(Children().size(), 1);
}

TEST_F(StdinWindow, WithoutASpoolFolderASpoolIsAFileLikeAnyOther)
{
    m_strSpoolFolder.clear();
    Start({SpoolPath()});
    ASSERT_NE(Doc(), nullptr);
    // The name still has the form of a spool, but without the folder to compare with it is shown
    // by its full path and closing its window leaves the file alone.
    EXPECT_EQ(Doc()->GetTitle(), SpoolPath());
    EXPECT_EQ(SendMessage(Doc(), WM_GETINPUTSTATE), 0);
    EndInput();
    CloseWindows();
    EXPECT_TRUE(Exists(SpoolPath()));
}

TEST_F(StdinWindow, TheTabTellsWhetherInputStillComesAlsoToAssistiveTechnology)
{
    // More than one read length before the window opens: all of it is shown
    // from the first byte all the same.
    std::string early;
    // Stops at 3010 bytes, 208 lines, which is more than three times the 1000 set as BUFFERSIZE
    // below.
    for (int i = 0; early.size() < 3000; ++i)
        early += "early line " + std::to_string(i) + "\n";
    Write(early);
    StartWithViews({SpoolPath()}, [](CProfileStore& profile) {
        profile.WriteProfileInt(QStringLiteral("SETUP"), QStringLiteral("BUFFERSIZE"), 1000);
    });
    auto* view = qobject_cast<CPelmoraView*>(Frame()->MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(DisplayText(*view).startsWith(QStringLiteral("early line 0\n")));
    for (int i = 0; i < 5; ++i)
        view->PollTail();
    EXPECT_EQ(DisplayText(*view), QString::fromStdString(early));

    const QString running = TabTip();
    EXPECT_TRUE(running.startsWith(Title() + QStringLiteral(" — "))) << running.toStdString();
    EXPECT_TRUE(running.endsWith(QStringLiteral(" — 입력 받는 중"))) << running.toStdString();
    ASSERT_FALSE(view->GetWatchNote().isEmpty());
    // The note has three parts in a fixed order: encoding, watch note, input state. The tab's
    // tooltip puts the title before them.
    EXPECT_EQ(view->GetTabNote(), view->GetEncodingText() + QStringLiteral(" — ") + view->GetWatchNote() +
                                      QStringLiteral(" — 입력 받는 중"));

    // No poll comes between this write and the end, so the tab already says the input has ended
    // while the view has yet to read the line.
    Write("last line\n");
    EndInput();
    const QString ended = TabTip();
    EXPECT_EQ(ended, Title() + QStringLiteral(" — ") + view->GetEncodingText() + QStringLiteral(" — ") +
                         view->GetWatchNote() + QStringLiteral(" — 입력 끝남"));
    // What came before the end is still read and kept.
    view->PollTail();
    EXPECT_EQ(DisplayText(*view), QString::fromStdString(early + "last line\n"));
    EXPECT_EQ(TabTip(), ended);

    // A screen reader reads the tooltip as the tab's description.
    QTabBar* bar = Frame()->GetMdiClientHook().GetTabCtrl().GetTabBar();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(iface, nullptr);
    ASSERT_GE(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Description), ended);
    // The name stays the bare title, so the input state is heard in the description and does not
    // change what the tab is called.
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), Title());
}
