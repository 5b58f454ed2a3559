#include "AppFixture.h"

#include "frame/CEmptyClientHint.h"
#include "framework/CMDIChildWnd.h"
#include "tabs/CMdiTabCtrl.h"
#include "tail/CPelmoraView.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QtTest/QTest>

#include "res/resource.h"

namespace {

// The window menu's list of open windows, read as the user opens the menu:
// each item's text and whether it is checked.
std::vector<std::pair<QString, bool>> WindowList(CMainFrame& frame)
{
    std::vector<std::pair<QString, bool>> items;
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (menu == nullptr)
            continue;
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator() && a->data().toInt() >= AFX_IDM_FIRST_MDICHILD)
                items.emplace_back(a->text(), a->isChecked());
        }
    }
    return items;
}

QStringList TabTexts(CMainFrame& frame)
{
    CMdiTabCtrl& tabs = frame.GetMdiClientHook().GetTabCtrl();
    tabs.UpdateTabs();
    QStringList texts;
    for (int i = 0; i < tabs.GetItemCount(); ++i)
        texts << tabs.GetItemText(i);
    return texts;
}

QString MessagePane(CMainFrame& frame)
{
    CCtrlStatusBar& bar = frame.GetStatusBar();
    return bar.GetPaneText(bar.CommandToIndex(ID_SEPARATOR));
}

TEST_F(AppFixture, TabsStandInTheOrderOfTheCommandLine)
{
    Start({File("A.log"), File("B.log"), File("C.log")});
    EXPECT_EQ(TabTexts(*Frame()), (QStringList{"A.log", "B.log", "C.log"}));
}

TEST_F(AppFixture, TheWindowMenuListsTheWindowsAndActivatesTheOneChosen)
{
    const QString a = File("a.log");
    const QString b = File("b.log");
    Start({a, b});
    EXPECT_EQ(WindowList(*Frame()),
              (std::vector<std::pair<QString, bool>>{{"&1 " + a, false}, {"&2 " + b, true}}));

    FindMenuItem(*Frame(), AFX_IDM_FIRST_MDICHILD)->trigger();
    EXPECT_EQ(Frame()->windowTitle(), "Skarvo - " + a);
    EXPECT_EQ(WindowList(*Frame()),
              (std::vector<std::pair<QString, bool>>{{"&1 " + a, true}, {"&2 " + b, false}}));

    // A second window on a's file is listed with its number; a closed one
    // goes from the list.
    Frame()->RouteCommand(ID_WINDOW_NEW);
    EXPECT_EQ(WindowList(*Frame()),
              (std::vector<std::pair<QString, bool>>{
                  {"&1 " + a + ":1", false}, {"&2 " + b, false}, {"&3 " + a + ":2", true}}));
    Frame()->RouteCommand(ID_FILE_CLOSE);
    QTRY_COMPARE(Children().size(), 2);
    EXPECT_EQ(WindowList(*Frame()).size(), 2u);
}

TEST_F(AppFixture, CtrlF4ClosesTheActiveWindowOnly)
{
    const QString a = File("a.log");
    const QString b = File("b.log");
    Start({a, b});
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    EXPECT_EQ(Frame()->AcceleratorCommand(QKeyCombination(Qt::ControlModifier, Qt::Key_F4)), ID_FILE_CLOSE);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : Frame(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_COMPARE(Children().size(), 1);
    EXPECT_EQ(Children().front()->windowTitle(), a);
}

TEST_F(AppFixture, TheEmptyMainWindowSaysWhatToDo)
{
    Start();
    CEmptyClientHint* hint = Frame()->GetEmptyClientHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("파일을 열거나 여기로 끌어 놓으세요"));
    EXPECT_EQ(hint->accessibleName(), hint->text());
    EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
    // It fills the area where the windows will be, the text in the middle.
    EXPECT_EQ(hint->geometry(), Frame()->GetMDIClient()->viewport()->rect());

    ASSERT_NE(m_pApp->OpenDocumentFile(File("a.log")), nullptr);
    QTRY_VERIFY(!hint->isVisible());
    Frame()->RouteCommand(ID_FILE_CLOSE);
    QTRY_VERIFY(hint->isVisible());
}

TEST_F(AppFixture, TheOpenDialogStartsInTheFolderOfTheLastFileAndTakesSeveral)
{
    QStringList folders;
    QStringList answer;
    const auto ask = [&](QWidget*, const QString& folder) {
        folders << folder;
        return answer;
    };
    // Nothing opened yet: the home folder, not the working folder.
    Start();
    m_pApp->SetOpenAsker(ask);
    Frame()->RouteCommand(ID_FILE_OPEN);
    EXPECT_EQ(folders, QStringList{QDir::homePath()});

    ASSERT_TRUE(QDir().mkpath(File("logs")));
    answer = QStringList{File("logs/one.log"), File("logs/two.log")};
    Frame()->RouteCommand(ID_FILE_OPEN);
    ASSERT_EQ(Children().size(), 2);
    EXPECT_EQ(Children()[0]->windowTitle(), File("logs/one.log"));
    EXPECT_EQ(Children()[1]->windowTitle(), File("logs/two.log"));

    // The next start remembers where: the profile's recent files.
    Stop();
    Start();
    folders.clear();
    answer.clear();
    m_pApp->SetOpenAsker(ask);
    Frame()->RouteCommand(ID_FILE_OPEN);
    EXPECT_EQ(folders, QStringList{File("logs")});

    // A folder that has gone since: the nearest one above it.
    ASSERT_TRUE(QDir(File("logs")).removeRecursively());
    folders.clear();
    Frame()->RouteCommand(ID_FILE_OPEN);
    EXPECT_EQ(folders, QStringList{QString::fromStdString(m_dir.path())});
}

TEST_F(AppFixture, AStoppedWindowIsSaidOnItsTabAndInTheStatusBar)
{
    m_makeView = [](ITailHost* host, CProfileStore* profile) -> CView* {
        return new CPelmoraView(host, profile);
    };
    // Files that are there: a missing one says so in the pane itself.
    const QString a = File("a.log");
    const QString b = File("b.log");
    TempDir::write(a.toStdString(), "a line\n");
    TempDir::write(b.toStdString(), "b line\n");
    Start({a, b});
    CMainFrame& frame = *Frame();
    EXPECT_NE(MessagePane(frame), QString::fromUtf8(CMainFrame::kStoppedNote));

    ASSERT_TRUE(frame.RouteCommand(ID_TAIL_STOP));
    EXPECT_EQ(MessagePane(frame), QString::fromUtf8(CMainFrame::kStoppedNote));
    EXPECT_EQ(TabTexts(frame), (QStringList{"a.log", "b.log (중지됨)"}));

    // Another window that runs: the pane goes back to idle; back to the
    // stopped one, it says so again.
    frame.MDIActivate(qobject_cast<CMDIChildWnd*>(Children()[0]));
    EXPECT_NE(MessagePane(frame), QString::fromUtf8(CMainFrame::kStoppedNote));
    frame.MDIActivate(qobject_cast<CMDIChildWnd*>(Children()[1]));
    EXPECT_EQ(MessagePane(frame), QString::fromUtf8(CMainFrame::kStoppedNote));

    // A prompt or message shows over it for a while, then it is back.
    frame.GetStatusBar().showMessage(QStringLiteral("잠깐"));
    EXPECT_EQ(MessagePane(frame), QStringLiteral("잠깐"));
    frame.GetStatusBar().clearMessage();
    EXPECT_EQ(MessagePane(frame), QString::fromUtf8(CMainFrame::kStoppedNote));

    ASSERT_TRUE(frame.RouteCommand(ID_TAIL_START));
    EXPECT_NE(MessagePane(frame), QString::fromUtf8(CMainFrame::kStoppedNote));
    EXPECT_EQ(TabTexts(frame), (QStringList{"a.log", "b.log"}));
}

} // namespace
