#include "CScriptedHost.h"
#include "CViewHarness.h"
#include "TempDir.h"

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CPreTranslateFilter.h"
#include "framework/CProfileStore.h"
#include "settings/CDlgSetup.h"
#include "tail/CPelmoraView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTime>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "res/resource.h"

namespace {

// A view that cannot make its display.
class BrokenView : public CPelmoraView {
  protected:
    bool CreateLogDisplay() override { return false; }
};

// A view in a child frame of its own, on a document for one path, with a
// profile in a temporary folder.
struct ViewFixture : ::testing::Test {
    TempDir dir;
    std::string logPath = dir.file("app.log");
    std::unique_ptr<CProfileStore> profile =
        std::make_unique<CProfileStore>(QString::fromStdString(dir.file("Skarvo.conf")));
    CScriptedHost host;
    CDocument doc;
    CViewHarness harness;
    CMDIFrameWnd& frame = harness.frame;
    CPelmoraView* view = nullptr;

    void Open(CPelmoraView* v = nullptr)
    {
        doc.SetPathName(QString::fromStdString(logPath));
        view = harness.Open(doc, &host, profile.get(), v);
    }
    std::string Shown() { return harness.Shown(); }
    bool WaitShown(const std::string& expected, int ms = 6000)
    {
        return QTest::qWaitFor([&] { return Shown() == expected; }, ms);
    }
    bool Enabled(int nID)
    {
        CCmdUI ui(nID);
        return view->OnCmdMsg(nID, &ui) && ui.m_bEnabled;
    }
};

} // namespace

TEST_F(ViewFixture, ANewViewUsesTheDefaults)
{
    TempDir::write(logPath, std::string(60000, 'x'));
    Open();
    EXPECT_EQ(view->GetPollPeriod(), 1500);
    EXPECT_EQ(view->GetReader().GetBufferSize(), 50000);
    EXPECT_EQ(view->GetFontName(), QStringLiteral("굴림체"));
    EXPECT_EQ(view->GetFontSize(), 9);
    EXPECT_EQ(Shown().size(), 50000u);
    EXPECT_EQ(view->GetReader().GetReadPos(), 60000);
    EXPECT_TRUE(view->IsRunning());
    ASSERT_FALSE(host.m_sizeTexts.empty());
    EXPECT_EQ(host.m_sizeTexts.back(), "60000 bytes");
}

TEST_F(ViewFixture, StoredValuesOutsideTheDialogRangesAreHeldToThem)
{
    struct Row {
        const char* interval;
        const char* bufferSize;
        const char* fontSize;
        int period, buffer, font;
    };
    const Row rows[] = {
        {"0", "0", "0", 500, 1000, 9},
        {"-20", "-5", "-3", 500, 1000, 9},
        {"99999999", "2000000000", "100000", 10000, 1000000, 9},
        {"abc", "lots", "big", 1500, 50000, 9},
        {"1005", "4096", "12", 1005, 4096, 12},
    };
    int nRow = 0;
    for (const Row& r : rows) {
        // A profile file per row, the values written as the text a hand
        // edit could leave.
        const std::string conf = dir.file("row" + std::to_string(++nRow) + ".conf");
        profile = std::make_unique<CProfileStore>(QString::fromStdString(conf));
        for (const auto& [entry, value] :
             {std::pair{"INTERVAL", r.interval}, std::pair{"BUFFERSIZE", r.bufferSize},
              std::pair{"FONTSIZE", r.fontSize}})
            profile->WriteProfileString(QStringLiteral("SETUP"), QString::fromUtf8(entry),
                                        QString::fromUtf8(value));
        CPelmoraView v;
        v.SetHost(&host);
        v.SetProfile(profile.get());
        v.AttachDocument(&doc);
        v.resize(300, 200);
        v.OnInitialUpdate();
        EXPECT_EQ(v.GetPollPeriod(), r.period) << r.interval;
        EXPECT_EQ(v.GetReader().GetBufferSize(), r.buffer) << r.bufferSize;
        EXPECT_EQ(v.GetFontSize(), r.font) << r.fontSize;
    }
}

TEST_F(ViewFixture, IntervalArithmeticAcrossStopAndStart)
{
    struct Row {
        int stored, atCreation, afterRestart;
    };
    for (const Row& r : {Row{1005, 1005, 1004}, Row{1500, 1500, 1500}, Row{700, 700, 700}}) {
        profile->WriteProfileInt("SETUP", "INTERVAL", r.stored);
        CPelmoraView v;
        v.SetHost(&host);
        v.SetProfile(profile.get());
        v.AttachDocument(&doc);
        v.OnInitialUpdate();
        EXPECT_EQ(v.GetPollPeriod(), r.atCreation);
        v.OnCmdMsg(ID_TAIL_STOP, nullptr);
        EXPECT_EQ(v.GetPollPeriod(), -1);
        v.OnCmdMsg(ID_TAIL_START, nullptr);
        EXPECT_EQ(v.GetPollPeriod(), r.afterRestart) << r.stored;
    }
}

TEST_F(ViewFixture, FollowsGrowthTruncationDeletionAndRecreation)
{
    profile->WriteProfileInt("SETUP", "INTERVAL", 500);
    TempDir::write(logPath, "first\n");
    Open();
    EXPECT_EQ(Shown(), "first\n");

    TempDir::append(logPath, "second\n");
    EXPECT_TRUE(WaitShown("first\nsecond\n"));
    EXPECT_EQ(host.m_sizeTexts.back(), "13 bytes");

    TempDir::write(logPath, "");
    EXPECT_TRUE(WaitShown(""));
    TempDir::append(logPath, "after truncation\n");
    EXPECT_TRUE(WaitShown("after truncation\n"));

    std::remove(logPath.c_str());
    EXPECT_TRUE(WaitShown(""));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->GetReader().IsFileMissing(); }, 6000));
    const std::string lastSize = host.m_sizeTexts.back();
    EXPECT_EQ(lastSize, "17 bytes"); // the size text keeps its last value

    TempDir::write(logPath, "recreated\n");
    EXPECT_TRUE(WaitShown("recreated\n"));
    EXPECT_FALSE(view->GetReader().IsFileMissing());
}

TEST_F(ViewFixture, StopReadsNothingUntilStartAndReloadStillLoads)
{
    profile->WriteProfileInt("SETUP", "INTERVAL", 500);
    TempDir::write(logPath, "a\n");
    Open();
    EXPECT_TRUE(Enabled(ID_TAIL_STOP));
    EXPECT_FALSE(Enabled(ID_TAIL_START));

    view->OnCmdMsg(ID_TAIL_STOP, nullptr);
    EXPECT_FALSE(Enabled(ID_TAIL_STOP));
    EXPECT_TRUE(Enabled(ID_TAIL_START));
    TempDir::append(logPath, "b\n");
    QTest::qWait(1200); // two intervals: nothing may arrive while stopped
    EXPECT_EQ(Shown(), "a\n");

    // The reload message reads once even while stopped, and answers 1.
    EXPECT_EQ(SendMessage(view, WM_RELOAD_TAIL), 1);
    EXPECT_EQ(Shown(), "a\nb\n");

    TempDir::append(logPath, "c\n");
    view->OnCmdMsg(ID_TAIL_START, nullptr);
    EXPECT_EQ(Shown(), "a\nb\n"); // Start itself reads nothing
    EXPECT_TRUE(WaitShown("a\nb\nc\n"));
}

TEST_F(ViewFixture, EscapeClearsAndTheNextPollAppendsOnlyNewBytes)
{
    profile->WriteProfileInt("SETUP", "INTERVAL", 500);
    TempDir::write(logPath, "old line\n");
    Open();
    QApplication::setActiveWindow(&frame);
    view->GetLogCtrl().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetLogCtrl().hasFocus(); }, 2000));
    // Escape reaches the view through the key chain, as the application
    // runs it, while the display has the focus; a modifier held with it
    // changes nothing.
    CPreTranslateFilter filter;
    qApp->installEventFilter(&filter);
    int n = 0;
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(static_cast<int>(mods));
        const std::string line = "new line " + std::to_string(++n) + "\n";
        TempDir::append(logPath, line);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shown().find(line) != std::string::npos; }, 6000));
        QTest::keyClick(&view->GetLogCtrl(), Qt::Key_Escape, mods);
        EXPECT_EQ(Shown(), "");
    }
    qApp->removeEventFilter(&filter);
    TempDir::append(logPath, "last line\n");
    EXPECT_TRUE(WaitShown("last line\n"));
}

TEST_F(ViewFixture, OnlyTheActiveWindowsReadsReachTheSizePane)
{
    // Two windows on two files in one main window.
    profile->WriteProfileInt("SETUP", "INTERVAL", 500);
    const std::string otherPath = dir.file("other.log");
    TempDir::write(logPath, "12345");
    TempDir::write(otherPath, "abc");
    Open();
    CMDIChildWnd* first = harness.child;
    CDocument otherDoc;
    otherDoc.SetPathName(QString::fromStdString(otherPath));
    auto* other = new CPelmoraView;
    other->SetHost(&host);
    other->SetProfile(profile.get());
    other->AttachDocument(&otherDoc);
    auto* second = new CMDIChildWnd;
    second->SetView(other);
    frame.AddChild(second);
    second->showMaximized();
    frame.MDIActivate(second);
    other->OnInitialUpdate();
    ASSERT_EQ(frame.MDIGetActive(), second);
    EXPECT_EQ(host.m_sizeTexts.back(), "3 bytes");

    // The window behind grows: its reads do not reach the pane.
    host.m_sizeTexts.clear();
    TempDir::append(logPath, "678");
    view->PollTail();
    EXPECT_EQ(Shown(), "12345678");
    EXPECT_TRUE(host.m_sizeTexts.empty());
    TempDir::append(otherPath, "de");
    other->PollTail();
    EXPECT_EQ(host.m_sizeTexts, std::vector<std::string>{"5 bytes"});

    // Activating the first window shows its size, and then its reads count.
    frame.MDIActivate(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.m_sizeTexts.back() == "8 bytes"; }, 2000));
    TempDir::append(otherPath, "f");
    other->PollTail();
    EXPECT_EQ(host.m_sizeTexts.back(), "8 bytes");
    delete second;
}

TEST_F(ViewFixture, CopyPutsTheSelectionOnTheClipboard)
{
    TempDir::write(logPath, "alpha beta gamma\n");
    Open();
    QApplication::clipboard()->clear();
    view->GetLogCtrl().SetSelectionRange(6, 10);
    view->OnCmdMsg(ID_EDIT_COPY, nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), "beta");
}

TEST_F(ViewFixture, AViewWithoutDisplayStaysInertAndSaysWhy)
{
    TempDir::write(logPath, "content\n");
    Open(new BrokenView);
    EXPECT_FALSE(view->HasDisplay());
    EXPECT_EQ(view->GetPollPeriod(), -1);
    EXPECT_EQ(view->GetReader().GetBufferSize(), 0);
    EXPECT_TRUE(host.m_sizeTexts.empty());
    EXPECT_FALSE(Enabled(ID_TAIL_START));
    EXPECT_FALSE(Enabled(ID_TAIL_STOP));
    for (int id : {ID_BOOKMARK_SET, ID_BOOKMARK_PREV, ID_BOOKMARK_NEXT, ID_BOOKMARK_DELETE, ID_VIEW_CLEAR,
                   ID_BOOKMARK_DELETE_ALL, ID_TAIL_START, ID_TAIL_STOP, ID_SETUP, ID_EDIT_COPY})
        view->OnCmdMsg(id, nullptr);
    EXPECT_EQ(SendMessage(view, WM_RELOAD_TAIL), 1);
    EXPECT_EQ(view->GetPollPeriod(), -1);
    EXPECT_TRUE(host.m_sizeTexts.empty());
    const QList<QLabel*> labels = view->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_FALSE(labels[0]->text().isEmpty());
}

TEST_F(ViewFixture, BookmarkCommandsActOnTheCaretLine)
{
    TempDir::write(logPath, "l1\nl2\nl3\nl4\n");
    Open();
    CLogEditCtrl& log = view->GetLogCtrl();
    log.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 1);
    view->OnCmdMsg(ID_BOOKMARK_SET, nullptr);
    log.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 3);
    view->OnCmdMsg(ID_BOOKMARK_SET, nullptr);
    view->OnCmdMsg(ID_BOOKMARK_PREV, nullptr);
    EXPECT_EQ(log.GetCaretLine(), 2);
    view->OnCmdMsg(ID_BOOKMARK_NEXT, nullptr);
    EXPECT_EQ(log.GetCaretLine(), 4);
    view->OnCmdMsg(ID_BOOKMARK_DELETE, nullptr);
    EXPECT_EQ(log.SendScintilla(QsciScintillaBase::SCI_MARKERGET, 3), 0);
    view->OnCmdMsg(ID_BOOKMARK_DELETE_ALL, nullptr);
    EXPECT_EQ(log.SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0, 1), -1);
}

TEST_F(ViewFixture, SettingsCommandAppliesAndStoresTheValues)
{
    TempDir::write(logPath, std::string(30000, 'y'));
    Open();
    const char* bufBefore = view->GetReader().GetLineBuffer();
    const std::string textBefore = Shown();

    // Only the font changes: buffers, position and text stay.
    view->SetSetupDialogRunner([](CDlgSetup& dlg) {
        SSetup setup = dlg.GetSetup();
        setup.strFontName = "NanumGothicCoding";
        setup.nFontSize = 14;
        dlg.SetSetup(setup);
        return int(QDialog::Accepted);
    });
    view->OnCmdMsg(ID_SETUP, nullptr);
    EXPECT_EQ(view->GetReader().GetLineBuffer(), bufBefore);
    EXPECT_EQ(view->GetReader().GetReadPos(), 30000);
    EXPECT_EQ(Shown(), textBefore);
    EXPECT_EQ(view->GetFontName(), "NanumGothicCoding");
    EXPECT_EQ(view->GetLogCtrl().SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 32), 14);
    EXPECT_EQ(profile->GetProfileString("SETUP", "FONTNAME"), "NanumGothicCoding");
    EXPECT_EQ(profile->GetProfileInt("SETUP", "FONTSIZE", 0), 14);
    EXPECT_EQ(profile->GetProfileInt("SETUP", "INTERVAL", 0), 1500);
    EXPECT_EQ(profile->GetProfileInt("SETUP", "BUFFERSIZE", 0), 50000);

    // A new read length and interval: new buffers, 1.005 s stored as 1004.
    view->SetSetupDialogRunner([](CDlgSetup& dlg) {
        SSetup setup = dlg.GetSetup();
        setup.fInterval = 1.005f;
        setup.nBufferSize = 10000;
        dlg.SetSetup(setup);
        return int(QDialog::Accepted);
    });
    view->OnCmdMsg(ID_SETUP, nullptr);
    EXPECT_EQ(view->GetReader().GetBufferSize(), 10000);
    EXPECT_EQ(view->GetReader().GetReadPos(), 30000);
    EXPECT_EQ(Shown(), textBefore);
    EXPECT_EQ(profile->GetProfileInt("SETUP", "INTERVAL", 0), 1004);
    EXPECT_EQ(profile->GetProfileInt("SETUP", "BUFFERSIZE", 0), 10000);
    EXPECT_EQ(view->GetPollPeriod(), 1004);

    // Cancel changes nothing, not even the timer.
    view->SetSetupDialogRunner([](CDlgSetup& dlg) {
        SSetup setup = dlg.GetSetup();
        setup.nBufferSize = 2000;
        setup.fInterval = 3.0f;
        dlg.SetSetup(setup);
        return int(QDialog::Rejected);
    });
    view->OnCmdMsg(ID_SETUP, nullptr);
    EXPECT_EQ(view->GetReader().GetBufferSize(), 10000);
    EXPECT_EQ(view->GetPollPeriod(), 1004);

    // A stopped view stays stopped.
    view->OnCmdMsg(ID_TAIL_STOP, nullptr);
    view->SetSetupDialogRunner([](CDlgSetup& dlg) {
        SSetup setup = dlg.GetSetup();
        setup.fInterval = 2.0f;
        dlg.SetSetup(setup);
        return int(QDialog::Accepted);
    });
    view->OnCmdMsg(ID_SETUP, nullptr);
    EXPECT_EQ(view->GetPollPeriod(), -1);
    EXPECT_FALSE(view->IsRunning());
    EXPECT_TRUE(Enabled(ID_TAIL_START));
    EXPECT_EQ(profile->GetProfileInt("SETUP", "INTERVAL", 0), 2000);
}

TEST_F(ViewFixture, FocusReportsTheSizeAgain)
{
    TempDir::write(logPath, "12345");
    Open();
    const size_t before = host.m_sizeTexts.size();
    QApplication::setActiveWindow(&frame);
    view->GetLogCtrl().clearFocus();
    view->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.m_sizeTexts.size() > before; }, 2000));
    EXPECT_EQ(host.m_sizeTexts.back(), "5 bytes");
}

TEST_F(ViewFixture, AViewKeepsWithinItsTextBoundAndSaysWhenItDropsLines)
{
    // One MB at the most; 300 lines of 10 KB grow past it while followed.
    profile->WriteProfileInt("SETUP", "TEXTBOUND", 1);
    const std::string line(10239, 'x');
    TempDir::write(logPath, "first\n");
    Open();
    EXPECT_TRUE(host.m_messages.empty());
    std::string written = "first\n";
    for (int i = 0; i < 300; ++i) {
        const std::string one = std::to_string(i) + line.substr(std::to_string(i).size()) + "\n";
        TempDir::append(logPath, one);
        written += one;
        view->PollTail();
    }
    const std::string shown = Shown();
    EXPECT_LE(shown.size(), 1u << 20);
    EXPECT_GE(shown.size(), (1u << 20) / 2);
    // What stays is the file's end, from a line start.
    ASSERT_LE(shown.size(), written.size());
    EXPECT_EQ(shown, written.substr(written.size() - shown.size()));
    EXPECT_EQ(written[written.size() - shown.size() - 1], '\n');
    ASSERT_FALSE(host.m_messages.empty());
    EXPECT_EQ(host.m_messages.back(), "표시 한도 1 MB를 넘어 앞부분의 오래된 줄을 지웠습니다.");
}

TEST_F(ViewFixture, ReadingAwayFromTheEndIsSaidInTheMessagePaneAndTheTabsTooltip)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i) + "\n";
    TempDir::write(logPath, text);
    Open();
    CLogEditCtrl& ctrl = view->GetLogCtrl();
    const auto tabTip = [this] {
        CMessageEvent query(WM_GETTABTIP);
        QCoreApplication::sendEvent(view, &query);
        return query.m_strResult;
    };
    // What the tab strip is told: WM_TABINFOCHANGED, posted to the window.
    struct STabNotes : QObject {
        int nCount = 0;
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            if (pEvent->type() == static_cast<QEvent::Type>(WM_TABINFOCHANGED))
                ++nCount;
            return false;
        }
    } notes;
    harness.child->installEventFilter(&notes);
    QCoreApplication::processEvents();
    const QString followingTip = tabTip();
    const QString paused = QString::fromUtf8(CPelmoraView::kFollowPausedNote);
    EXPECT_EQ(paused, QStringLiteral("따라가기 멈춤 — 끝으로 가면 다시 따라감"));
    EXPECT_FALSE(followingTip.contains(paused));
    notes.nCount = 0;

    QTest::keyClick(&ctrl, Qt::Key_PageUp);
    QCoreApplication::processEvents();
    ASSERT_FALSE(host.m_messages.empty());
    EXPECT_EQ(host.m_messages.back(), paused.toStdString());
    EXPECT_EQ(tabTip(), followingTip + QStringLiteral(" — ") + paused);
    EXPECT_EQ(notes.nCount, 1);

    // Lines keep coming in; the screen and a selection stay put.
    ctrl.SendScintilla(QsciScintillaBase::SCI_SETSEL, 12ul, 30l);
    const long top = ctrl.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    TempDir::append(logPath, "line 400\nline 401\n");
    view->PollTail();
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), text + "line 400\nline 401\n");
    EXPECT_EQ(ctrl.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), top);
    EXPECT_EQ(ctrl.GetSelectedText(), text.substr(12, 18));
    EXPECT_EQ(tabTip(), followingTip + QStringLiteral(" — ") + paused);
    // Stop and start are another matter and leave the note as it is (a
    // stopped window's tooltip drops how it watches its file, and the strip
    // is told of that, so the count starts again after them).
    view->OnCmdMsg(ID_TAIL_STOP, nullptr);
    view->OnCmdMsg(ID_TAIL_START, nullptr);
    EXPECT_EQ(tabTip(), followingTip + QStringLiteral(" — ") + paused);
    QCoreApplication::processEvents();
    notes.nCount = 0;

    QTest::keyClick(&ctrl, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.m_messages.back(), "끝을 다시 따라갑니다.");
    EXPECT_EQ(tabTip(), followingTip);
    EXPECT_EQ(notes.nCount, 1);
    harness.child->removeEventFilter(&notes);
}

TEST_F(ViewFixture, ACatchUpGoesOnBetweenEventsUntilStoppedAndOnFromThereWhenStarted)
{
    TempDir::write(logPath, "start\n");
    Open();
    // The whole backlog stays in the display, to be compared at each step.
    view->GetReader().SetHeldWindow(0);
    // Far more than one slice takes.
    std::string backlog;
    for (int i = 0; backlog.size() < (std::size_t{6} << 20); ++i)
        backlog += "line " + std::to_string(i) + " of a busy writer, with some words after it\n";
    TempDir::append(logPath, backlog);
    const std::string all = "start\n" + backlog;

    view->PollTail();
    ASSERT_TRUE(view->IsCatchingUp());
    const std::size_t nFirst = Shown().size();
    EXPECT_GT(nFirst, 6u);
    EXPECT_LT(nFirst, all.size());
    // The slices go on from the event loop, without a timer tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown().size() > nFirst; }, 5000));
    view->OnCmdMsg(ID_TAIL_STOP, nullptr);
    QCoreApplication::processEvents();
    const std::string stopped = Shown();
    EXPECT_EQ(stopped, all.substr(0, stopped.size()));
    EXPECT_FALSE(view->IsCatchingUp());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), stopped) << "a stopped view reads nothing";

    // Started again, the next poll goes on from where the slices stopped.
    view->OnCmdMsg(ID_TAIL_START, nullptr);
    view->PollTail();
    EXPECT_TRUE(WaitShown(all, 20000));
    EXPECT_FALSE(view->IsCatchingUp());
}

namespace {

// The system's notifications as a view can meet them where they cannot
// serve: refused (a network file system, the limit on watches reached), or
// accepted and then never sent.
class CSimulatedWatch : public IFileWatch {
  public:
    explicit CSimulatedWatch(bool bAccept) : m_bAccept(bAccept) {}
    bool Watch(const std::string&, bool) override { return m_bWatching = m_bAccept; }
    void Unwatch() override { m_bWatching = false; }
    bool IsWatching() const override { return m_bWatching; }
    int Handle() const override { return -1; }
    unsigned TakeChanges() override { return kNone; }

  private:
    bool m_bAccept;
    bool m_bWatching = false;
};

// Notifications serve a local file system only.
bool TempFolderIsLocal(const TempDir& dir)
{
    return CFileWatch().Watch(dir.file("app.log"), false);
}

QString TabTip(CPelmoraView* view)
{
    CMessageEvent query(WM_GETTABTIP);
    QCoreApplication::sendEvent(view, &query);
    return query.m_strResult;
}

} // namespace

TEST_F(ViewFixture, AWriteShowsWhenTheSystemTellsOfItNotAtTheNextInterval)
{
    if (!TempFolderIsLocal(dir))
        GTEST_SKIP() << "the temporary folder is on a network file system";
    profile->WriteInt("SETUP", "INTERVAL", 10000);
    TempDir::write(logPath, "one\n");
    Open();
    ASSERT_TRUE(view->IsWatchingChanges());
    EXPECT_EQ(view->GetPollPeriod(), 10000);
    // Its first tick comes after one interval (nothing tells of a write
    // made before the watch began); later ones only catch what no
    // notification tells.
    EXPECT_EQ(view->GetTimerPeriod(), 10000);
    EXPECT_EQ(TabTip(view), view->GetEncodingText() + QStringLiteral(" — 변경 알림으로 바로 따라감"));

    // Well before the interval, and again for a second write.
    TempDir::append(logPath, "two\n");
    EXPECT_TRUE(WaitShown("one\ntwo\n", 5000));
    TempDir::append(logPath, "three\n");
    EXPECT_TRUE(WaitShown("one\ntwo\nthree\n", 5000));
    // Stopped, it neither watches nor polls; started, it watches again.
    view->OnCmdMsg(ID_TAIL_STOP, nullptr);
    EXPECT_FALSE(view->IsWatchingChanges());
    EXPECT_EQ(view->GetTimerPeriod(), -1);
    EXPECT_EQ(TabTip(view), view->GetEncodingText());
    view->OnCmdMsg(ID_TAIL_START, nullptr);
    EXPECT_TRUE(view->IsWatchingChanges());
    EXPECT_EQ(view->GetWatchNote(), QStringLiteral("변경 알림으로 바로 따라감"));
    TempDir::append(logPath, "four\n");
    EXPECT_TRUE(WaitShown("one\ntwo\nthree\nfour\n", 5000));
}

TEST_F(ViewFixture, WhereNoNotificationComesTheTimerPollCatchesTheWrite)
{
    struct Case {
        const char* name;
        bool bAccept;
        int nTimerPeriod;
        const char* tipEnd;
    };
    const Case cases[] = {
        // The timer polls on the interval, exactly as before.
        {"notifications refused", false, 500, " — 0.5초마다 확인"},
        // Accepted, then lost: the slower timer still sees the write.
        {"notifications lost", true, 500 * CPelmoraView::kWatchedPeriodFactor,
         " — 변경 알림으로 바로 따라감"},
    };
    profile->WriteInt("SETUP", "INTERVAL", 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir::write(logPath, "one\n");
        doc.SetPathName(QString::fromStdString(logPath));
        CPelmoraView* v = harness.Attach(doc, &host, profile.get());
        v->SetFileWatch(std::make_unique<CSimulatedWatch>(c.bAccept));
        v->OnInitialUpdate();
        view = v;
        EXPECT_EQ(view->IsWatchingChanges(), c.bAccept);
        EXPECT_EQ(view->GetPollPeriod(), 500);
        EXPECT_TRUE(TabTip(view).endsWith(QString::fromUtf8(c.tipEnd))) << TabTip(view).toStdString();
        // Written before the first tick: that tick, one interval on, sees it.
        EXPECT_EQ(view->GetTimerPeriod(), 500) << "the first tick";
        TempDir::append(logPath, "two\n");
        EXPECT_TRUE(WaitShown("one\ntwo\n", 3000));
        // Then the timer keeps its pace; a write is still caught by it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->GetTimerPeriod() == c.nTimerPeriod; }, 3000));
        TempDir::append(logPath, "three\n");
        EXPECT_TRUE(WaitShown("one\ntwo\nthree\n", c.nTimerPeriod + 10000));
        harness.Close();
    }
}

TEST_F(ViewFixture, AWindowWhoseEveryLineTheFilterHidesSaysSo)
{
    host.m_bFilter = true;
    host.m_strFilter = "ERR";
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += "ok " + std::to_string(i) + "\n";
    TempDir::write(logPath, lines);
    Open();
    EXPECT_EQ(Shown(), "");
    const QString note = QStringLiteral("필터: 표시할 줄 없음 — 숨긴 줄 2,000");
    EXPECT_EQ(view->GetFilterNote(), note);
    auto* label = view->findChild<QLabel*>(QStringLiteral("filterNote"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->accessibleName(), note) << "read out by a screen reader";
    EXPECT_TRUE(view->rect().contains(label->geometry()));

    // Kept current as lines arrive...
    TempDir::append(logPath, "ok\nok\n");
    view->PollTail();
    EXPECT_EQ(view->GetFilterNote(), QStringLiteral("필터: 표시할 줄 없음 — 숨긴 줄 2,002"));
    EXPECT_EQ(label->accessibleName(), view->GetFilterNote());
    // ...gone with the first line shown.
    TempDir::append(logPath, "ERR 1\n");
    view->PollTail();
    EXPECT_EQ(Shown(), "ERR 1\n");
    EXPECT_EQ(view->GetFilterNote(), QString());
    EXPECT_FALSE(label->isVisible());

    // The filter switched off: the lines are there, nothing to say.
    host.m_strFilter = "nowhere";
    CMessageEvent reload(WM_RELOAD_TAIL);
    QCoreApplication::sendEvent(view, &reload);
    EXPECT_EQ(view->GetFilterNote(), QStringLiteral("필터: 표시할 줄 없음 — 숨긴 줄 2,003"));
    host.m_bFilter = false;
    QCoreApplication::sendEvent(view, &reload);
    EXPECT_EQ(view->GetFilterNote(), QString());
    EXPECT_EQ(CPelmoraView::FilterNoteText(1234567),
              QStringLiteral("필터: 표시할 줄 없음 — 숨긴 줄 1,234,567"));
}

TEST_F(ViewFixture, WhatHappenedToTheFileIsSaidWithItsTimeAndKeptInTheTabsTooltip)
{
    const auto tabTip = [this] {
        CMessageEvent query(WM_GETTABTIP);
        QCoreApplication::sendEvent(view, &query);
        return query.m_strResult;
    };
    // "12:03:04 text": the time the view saw it, then the words.
    const auto expectNote = [&](const char* pszText) {
        const QString note = view->GetFileNote();
        const QTime at = QTime::fromString(note.left(8), QStringLiteral("HH:mm:ss"));
        EXPECT_TRUE(at.isValid()) << note.toStdString();
        EXPECT_LE(std::abs(at.secsTo(QTime::currentTime())), 5) << note.toStdString();
        EXPECT_EQ(note.mid(8), QStringLiteral(" ") + QString::fromUtf8(pszText));
        ASSERT_FALSE(host.m_messages.empty());
        EXPECT_EQ(host.m_messages.back(), note.toStdString()) << "the message pane says it";
        EXPECT_TRUE(tabTip().endsWith(QStringLiteral(" — ") + note)) << tabTip().toStdString();
    };

    Open();
    EXPECT_EQ(Shown(), "");
    expectNote("파일이 없습니다 — 생기면 따라갑니다");
    TempDir::write(logPath, "first\nsecond\n");
    view->LoadTail();
    expectNote("파일이 생겨 다시 따라감");
    TempDir::write(logPath, "x\n");
    view->PollTail();
    expectNote("파일이 잘려 처음부터 다시 읽음");
    EXPECT_EQ(Shown(), "x\n");
    std::remove(logPath.c_str());
    view->PollTail();
    expectNote("파일이 지워짐 — 생기면 따라갑니다");
    // The tooltip keeps it while other messages come and go.
    host.m_messages.push_back("something else");
    EXPECT_TRUE(tabTip().endsWith(view->GetFileNote()));
}

// The margin of a real view: the lines before the tail are counted off the
// interface thread, the margin marks them meanwhile, and then the lines on
// screen show their numbers in the file; a rotation counts the new file.
TEST_F(ViewFixture, TheMarginShowsTheFilesLineNumbersOnceTheLinesBeforeAreCounted)
{
    const auto log = [](int nLines, int nFrom) {
        std::string text;
        for (int n = nFrom; n < nFrom + nLines; ++n)
            text += "line " + std::to_string(n) + " of the log\n";
        return text;
    };
    TempDir::write(logPath, log(200000, 1));
    Open();
    CLogEditCtrl& ctrl = view->GetLogCtrl();
    const CLineNumberMargin& margin = ctrl.GetLineNumberMargin();
    // The line on screen whose text is "line N …" shows N.
    const auto numberedRight = [&] {
        (void)ctrl.viewport()->grab();
        const long line = ctrl.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 2;
        const std::string text = Shown();
        const size_t start = text.rfind("\nline ", text.size() - 2) + 1;
        const std::string expected = text.substr(start + 5, text.find(' ', start + 5) - start - 5);
        std::string drawn(32, '\0');
        drawn.resize(static_cast<size_t>(ctrl.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT,
                                                            static_cast<unsigned long>(line),
                                                            static_cast<void*>(drawn.data()))));
        return drawn == expected && margin.TextAt(line) == expected;
    };
    ASSERT_TRUE(QTest::qWaitFor(numberedRight, 10000)) << margin.TextAt(0);
    EXPECT_FALSE(margin.IsCounting());
    EXPECT_EQ(ctrl.accessibleDescription(), QString());

    // Rotated: the new file's tail is counted in the new file.
    ASSERT_EQ(std::rename(logPath.c_str(), dir.file("app.log.1").c_str()), 0);
    TempDir::write(logPath, log(120000, 1));
    view->PollTail();
    EXPECT_TRUE(margin.IsCounting() || numberedRight());
    ASSERT_TRUE(QTest::qWaitFor(numberedRight, 10000));
    EXPECT_NE(Shown().find("line 120000 of"), std::string::npos);
}

// Earlier text through the view: read on a thread of its own, put above
// what is shown, told in the message pane.
struct HistoryViewFixture : ViewFixture {
    std::vector<CTailReader::EHistory> outcomes;

    void OpenListening()
    {
        Open();
        view->SetHistoryListener([this](CTailReader::EHistory e) { outcomes.push_back(e); });
    }
    // Escape at the focused display, through the key chain as the
    // application runs it, while what fnStart began still runs (fnStart
    // says whether it does).
    void EscapeWhileRunning(const std::function<bool()>& fnStart)
    {
        CPreTranslateFilter filter;
        qApp->installEventFilter(&filter);
        QApplication::setActiveWindow(&frame);
        view->GetLogCtrl().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetLogCtrl().hasFocus(); }, 2000));
        ASSERT_TRUE(fnStart());
        QTest::keyClick(&view->GetLogCtrl(), Qt::Key_Escape);
        qApp->removeEventFilter(&filter);
    }
    // Asks for earlier text and waits for the answer.
    CTailReader::EHistory Load(bool bToStart)
    {
        const size_t before = outcomes.size();
        view->LoadHistory(bToStart);
        if (!QTest::qWaitFor([&] { return outcomes.size() > before; }, 20000))
            return CTailReader::EHistory::Failed;
        return outcomes.back();
    }
    // Lines of code page 949 Korean, numbered.
    static std::string Cp949Lines(int nFirst, int nCount)
    {
        std::string s;
        for (int i = nFirst; i < nFirst + nCount; ++i)
            s += "\xC1\xD9 " + std::to_string(i) + " \xB0\xA1\xB3\xAA\xB4\xD9 " + std::string(40, 'x') + "\n";
        return s;
    }
    static std::string Utf8Lines(int nFirst, int nCount)
    {
        std::string s;
        for (int i = nFirst; i < nFirst + nCount; ++i)
            s += "줄 " + std::to_string(i) + " 가나다 " + std::string(40, 'x') + "\n";
        return s;
    }
};

TEST_F(HistoryViewFixture, ScrollingBackReachesTheFirstLineAndSaysSo)
{
    TempDir::write(logPath, Cp949Lines(0, 60000));
    OpenListening();
    CLogEditCtrl& ctrl = view->GetLogCtrl();
    const std::string tail = Shown();
    ASSERT_FALSE(tail.empty());
    ASSERT_EQ(tail.substr(0, 4), "줄 ") << "the tail begins at a line start";

    // The wheel at the top asks for the block before.
    ctrl.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0ul);
    QWidget* pView = ctrl.viewport();
    const QPointF at(pView->width() / 2.0, pView->height() / 2.0);
    QWheelEvent wheel(at, pView->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pView, &wheel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.empty(); }, 20000));
    EXPECT_EQ(outcomes.back(), CTailReader::EHistory::Loaded);
    const std::string afterOne = Shown();
    EXPECT_GT(afterOne.size(), tail.size() + (1u << 20));
    EXPECT_EQ(afterOne.substr(afterOne.size() - tail.size()), tail);

    // Ctrl+Home: all of it, the caret on line 1, the message pane says so.
    EXPECT_EQ(Load(true), CTailReader::EHistory::FirstLine);
    EXPECT_EQ(Shown(), Utf8Lines(0, 60000));
    EXPECT_EQ(ctrl.GetCaretLine(), 1);
    EXPECT_EQ(ctrl.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0);
    EXPECT_FALSE(ctrl.IsFollowing());
    ASSERT_FALSE(host.m_messages.empty());
    EXPECT_EQ(host.m_messages.back(), "파일의 첫 줄입니다 — 더 앞의 내용은 없습니다.");
    // Nothing before it: said again, nothing read.
    host.m_messages.clear();
    EXPECT_EQ(Load(false), CTailReader::EHistory::FirstLine);
    EXPECT_EQ(host.m_messages, std::vector<std::string>{"파일의 첫 줄입니다 — 더 앞의 내용은 없습니다."});
}

TEST_F(HistoryViewFixture, TheTextBoundStopsTheReadAndSaysWhereItIsSet)
{
    profile->WriteProfileInt("SETUP", "TEXTBOUND", 1);
    TempDir::write(logPath, Utf8Lines(0, 40000));
    OpenListening();
    EXPECT_EQ(Load(true), CTailReader::EHistory::BoundStop);
    const std::string shown = Shown();
    EXPECT_LE(shown.size(), 1u << 20);
    EXPECT_GE(shown.size(), (1u << 20) - (1u << 20) / 8);
    const std::string all = Utf8Lines(0, 40000);
    EXPECT_EQ(all.substr(all.size() - shown.size()), shown);
    ASSERT_FALSE(host.m_messages.empty());
    EXPECT_EQ(host.m_messages.back(),
              "표시 한도 1 MB에 닿아 더 앞의 내용은 읽지 않습니다 — 한도는 설정 파일의 "
              "SETUP/TEXTBOUND에서 바꿉니다.");
}

TEST_F(HistoryViewFixture, AFullLoadDropsTheHistoryAndAReadForTheOldTextIsNotShown)
{
    TempDir::write(logPath, Utf8Lines(0, 100000));
    OpenListening();
    // A full load right after the read was asked for: what it read belongs
    // to the text replaced.
    view->LoadHistory(true);
    TempDir::write(logPath, "new file\n");
    view->LoadTail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->IsReadingHistory(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), "new file\n");
    EXPECT_EQ(Load(false), CTailReader::EHistory::FirstLine);
    EXPECT_EQ(Shown(), "new file\n");
}

TEST_F(HistoryViewFixture, EscapeStopsAReadUnderWayAndClearsNothing)
{
    TempDir::write(logPath, Utf8Lines(0, 200000));
    OpenListening();
    const std::string tail = Shown();
    ASSERT_NO_FATAL_FAILURE(EscapeWhileRunning([&] {
        view->LoadHistory(true);
        return view->IsReadingHistory();
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.empty(); }, 20000));
    // The read may have been done before the key came: then it is shown.
    if (outcomes.back() == CTailReader::EHistory::Cancelled) {
        EXPECT_EQ(Shown(), tail);
        EXPECT_EQ(host.m_messages.back(), "앞의 내용 읽기를 멈췄습니다.");
    } else {
        EXPECT_EQ(outcomes.back(), CTailReader::EHistory::FirstLine);
    }
    EXPECT_FALSE(Shown().empty());
}

// A find that found nothing in the text held goes on into the file before
// it: the hit's text is put above and the hit selected, or the program says
// why not.
TEST_F(HistoryViewFixture, AFindThatFoundNothingHeldGoesOnIntoTheFile)
{
    // "바늘" (needle) in code page 949: B9 D9 B4 C3.
    const std::string needle = "\xB9\xD9\xB4\xC3";
    const std::string needleUtf8 = "바늘";
    struct SCase {
        const char* name;
        bool bFilter;
        int nBoundMb;         // 0: the default bound
        const char* findText; // UTF-8
        bool bFound;          // selected in the display
        const char* message;  // the message pane's last line ("" for none expected)
    };
    const SCase cases[] = {
        {"a hit near the start", false, 0, "바늘", true, ""},
        {"with the filter: the hit in a line it shows", true, 0, "바늘", true, ""},
        {"nowhere in the file", false, 0, "없는말", false, "찾을 수 없음: 없는말"},
        // Without the filter the needle nearest the tail (line 6) is the hit.
        {"beyond the bound", false, 1, "바늘", false,
         "찾은 곳은 파일의 6번째 줄입니다 — 표시 한도 1 MB 밖이라 불러오지 않습니다. 한도는 설정 파일의 "
         "SETUP/TEXTBOUND에서 바꿉니다."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Close();
        outcomes.clear();
        host.m_messages.clear();
        host.m_bFilter = c.bFilter;
        host.m_strFilter = "ERROR";
        host.m_nContext = 0;
        profile->WriteProfileInt("SETUP", "TEXTBOUND", c.nBoundMb > 0 ? c.nBoundMb : 256);
        // Line 3 holds the needle in a line the filter shows; line 6 holds
        // it in one the filter hides; the tail (a few MB on) holds none.
        std::string file = Cp949Lines(1, 2);
        file += needle + " ERROR first\n";
        file += Cp949Lines(4, 2);
        file += needle + " hidden\n";
        file += Cp949Lines(7, 60000);
        file += "ERROR in the tail\n";
        TempDir::write(logPath, file);
        OpenListening();
        CLogEditCtrl& ctrl = view->GetLogCtrl();
        const std::string held = Shown();
        ASSERT_EQ(held.find(needleUtf8), std::string::npos);

        ctrl.FindNext(c.findText);
        ASSERT_TRUE(view->IsFindingInFile());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !view->IsFindingInFile() && !view->IsReadingHistory(); }, 20000));
        QCoreApplication::processEvents();
        if (c.bFound) {
            EXPECT_EQ(ctrl.GetSelectedText(), needleUtf8);
            // The selection is on the line with "ERROR first": the hidden
            // line's needle (nearer the tail) is not a hit with the filter
            // on, and without it the nearer one is.
            const long nLine =
                ctrl.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                   ctrl.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
            const long nFrom = ctrl.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, nLine);
            const long nTo = ctrl.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, nLine);
            const std::string shown = Shown();
            EXPECT_EQ(shown.substr(nFrom, nTo - nFrom),
                      needleUtf8 + (c.bFilter ? " ERROR first" : " hidden"));
            // What was held before is still there, at the end.
            EXPECT_EQ(shown.substr(shown.size() - held.size()), held);
            for (const std::string& message : host.m_messages)
                EXPECT_EQ(message.find("찾을 수 없음"), std::string::npos);
        } else {
            EXPECT_EQ(Shown(), held);
            ASSERT_FALSE(host.m_messages.empty());
            EXPECT_EQ(host.m_messages.back(), c.message);
        }
    }
}

TEST_F(HistoryViewFixture, EscapeStopsAFindInTheFile)
{
    TempDir::write(logPath, Utf8Lines(0, 400000));
    OpenListening();
    const std::string held = Shown();
    ASSERT_NO_FATAL_FAILURE(EscapeWhileRunning([&] {
        view->GetLogCtrl().FindNext("없는말");
        return view->IsFindingInFile();
    }));
    // Stopped at once as far as the user sees: nothing cleared, said so,
    // and no late answer of the search comes after.
    EXPECT_FALSE(view->IsFindingInFile());
    EXPECT_EQ(Shown(), held);
    ASSERT_FALSE(host.m_messages.empty());
    EXPECT_EQ(host.m_messages.back(), "파일에서 찾기를 멈췄습니다.");
    QTest::qWait(300);
    EXPECT_EQ(host.m_messages.back(), "파일에서 찾기를 멈췄습니다.");
}
