/*
 * Runs the application inside the test process and checks what a user meets: menus, captions,
 * child windows, recent files, dropped files, the about box and keys. Most tests call AppFixture's
 * Start with the paths of a command line, act through menu items, events or OpenDocumentFile, and
 * compare titles and window counts. Start ends a running application first and the profile file
 * stays the same within a test, so Stop followed by Start plays a second run with the saved
 * settings. Two tests need no application and work on a child frame or a document alone. Menu
 * contents are read by ReadMenuBar and compared by ExpectMenus.
 */
#include "AppFixture.h"

#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CPelmoraDoc.h"
#include "framework/CDocument.h"
#include "framework/CRecentFileList.h"
#include "tabs/CMdiTabCtrl.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include <utility>
#include <vector>

#include "res/resource.h"

namespace {

using Items = std::vector<std::pair<QString, int>>; // text, id (0 separator)

// One popup of the menu bar, title and items in display order, with mnemonics and shortcut text
// included. It serves both as the expectation and as what was read.
struct ExpectedPopup {
    QString title;
    Items items;
};

// The menu bar as the user sees it: each popup opened, its items read.
std::vector<ExpectedPopup> ReadMenuBar(CMainFrame& frame)
{
    std::vector<ExpectedPopup> out;
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (menu == nullptr)
            continue;
        // Emitted by hand because no popup is really shown; items that are filled in or updated on
        // opening would otherwise be read in their old state.
        emit menu->aboutToShow();
        ExpectedPopup popup{menu->title(), {}};
        for (QAction* a : menu->actions())
            popup.items.emplace_back(a->isSeparator() ? QString() : a->text(),
                                     a->isSeparator() ? 0 : a->data().toInt());
        out.push_back(popup);
    }
    return out;
}

void ExpectMenus(CMainFrame& frame, const std::vector<ExpectedPopup>& expected)
{
    const std::vector<ExpectedPopup> actual = ReadMenuBar(frame);
    // Guards the indexing below. A fatal assertion leaves only this helper, so the calling test
    // goes on after a mismatch in the number of popups.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].title, expected[i].title);
        EXPECT_EQ(actual[i].items, expected[i].items) << expected[i].title.toStdString();
    }
}

// Shared by both menu tests, as the help popup is the same with and without a child window. The
// ids in these tables are written as numbers, so renumbering a command constant makes the
// comparison fail.
const ExpectedPopup kHelp{"도움말(&H)", {{"Skarvo 정보(&A)...", 57664}}};

// With no document open the menu bar has two popups, and the recent file entry is a disabled
// placeholder carrying the first recent file id.
TEST_F(AppFixture, StartWithoutFileShowsTheEmptyFrameWithMenu128)
{
    Start();
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(Children().isEmpty());
    EXPECT_EQ(frame->windowTitle(), "Skarvo");
    EXPECT_EQ(frame->GetMenuResource(), 128);
    ExpectMenus(*frame, {{"파일(&F)",
                          {{"열기...\tCtrl+O(&O)", 57601},
                           {"패턴으로 열기(&P)...", 32810},
                           {"환경설정", 32782},
                           {"강조 규칙...", 32811},
                           {"어두운 화면", 32812},
                           {"", 0},
                           {"최근에 사용한 파일", 57616},
                           {"", 0},
                           {"끝내기(&X)", 57665}}},
                         kHelp});
    // Only a view handles the settings; there is none.
    ASSERT_NE(FindMenuItem(*frame, ID_SETUP), nullptr);
    EXPECT_FALSE(FindMenuItem(*frame, ID_SETUP)->isEnabled());
    // The display colours belong to every window, and to those still to come.
    EXPECT_TRUE(FindMenuItem(*frame, ID_HIGHLIGHT_RULES)->isEnabled());
    EXPECT_TRUE(FindMenuItem(*frame, ID_DARK_DISPLAY)->isEnabled());
    EXPECT_TRUE(FindMenuItem(*frame, ID_DARK_DISPLAY)->isCheckable());
    EXPECT_FALSE(FindMenuItem(*frame, ID_FILE_MRU_FILE1)->isEnabled()) << "no recent files yet";
    EXPECT_TRUE(FindMenuItem(*frame, ID_FILE_OPEN)->isEnabled());
    EXPECT_TRUE(FindMenuItem(*frame, ID_FILE_OPEN_PATTERN)->isEnabled());
    EXPECT_TRUE(FindMenuItem(*frame, ID_APP_EXIT)->isEnabled());
    EXPECT_TRUE(FindMenuItem(*frame, ID_APP_ABOUT)->isEnabled());
}

// The file is not created, so this also shows that a missing file gets its window. The path is
// expected in four places: child title, frame caption, recent files and window list.
TEST_F(AppFixture, OpenedFileGetsMaximizedChildTitledWithItsFullPathAndMenu129)
{
    const QString path = File("app.log"); // need not exist
    Start({path});
    CMainFrame* frame = Frame();
    ASSERT_EQ(Children().size(), 1);
    QMdiSubWindow* child = Children().front();
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(child->windowTitle(), path);
    EXPECT_EQ(frame->windowTitle(), "Skarvo - " + path);
    EXPECT_EQ(frame->GetMenuResource(), 129);
    ExpectMenus(*frame, {{"파일(&F)",
                          {{"열기...\tCtrl+O(&O)", 57601},
                           {"패턴으로 열기(&P)...", 32810},
                           {"닫기(&C)", 57602},
                           {"환경설정", 32782},
                           {"강조 규칙...", 32811},
                           {"어두운 화면", 32812},
                           {"표시 내용 저장(&S)...", 32800},
                           {"", 0},
                           {"&1 " + path, 57616},
                           {"", 0},
                           {"끝내기(&X)", 57665}}},
                         {"북마크",
                          {{"북마크 설정", 32771},
                           {"이전 북마크", 32772},
                           {"다음 북마크", 32774},
                           {"북마크 삭제", 32773},
                           {"모든 북마크 삭제", 32784}}},
                         {"창(&W)",
                          {{"새 창(&N)", 57648},
                           {"계단식 배열(&C)", 57650},
                           {"바둑판식 배열(&T)", 57651},
                           {"아이콘 정렬(&A)", 57649},
                           {"", 0},
                           {"다음 창\tCtrl+F6", 61504},
                           {"이전 창\tCtrl+Shift+F6", 61520},
                           {"", 0},
                           {"&1 " + path, AFX_IDM_FIRST_MDICHILD}}},
                         kHelp});
    EXPECT_TRUE(FindMenuItem(*frame, ID_FILE_CLOSE)->isEnabled());
    EXPECT_TRUE(FindMenuItem(*frame, ID_WINDOW_NEW)->isEnabled());

    // Closing the last child brings back menu 128 and the plain caption.
    FindMenuItem(*frame, ID_FILE_CLOSE)->trigger();
    // Closing may finish only when events are processed, so this runs the event loop until the
    // child is gone or the wait times out. The menu and caption are compared after that.
    QTRY_VERIFY(Children().isEmpty());
    EXPECT_EQ(frame->GetMenuResource(), 128);
    EXPECT_EQ(frame->windowTitle(), "Skarvo");
}

TEST_F(AppFixture, OpeningAnOpenFileAgainActivatesItsWindowMaximized)
{
    const QString a = File("a.log");
    const QString b = File("b.log");
    Start({a, b});
    ASSERT_EQ(Children().size(), 2);
    QMdiSubWindow* first = Children().front();
    // Takes the first window out of the maximized state while b stays current. Without this the
    // maximized check further down could pass although reopening did nothing to the window.
    first->showNormal();
    EXPECT_EQ(Frame()->GetMDIClient()->currentSubWindow()->windowTitle(), b);

    ASSERT_NE(m_pApp->OpenDocumentFile(a), nullptr);
    EXPECT_EQ(Children().size(), 2) << "no second window for the same file";
    EXPECT_EQ(Frame()->GetMDIClient()->currentSubWindow(), first);
    EXPECT_TRUE(first->isMaximized());
    EXPECT_EQ(Frame()->windowTitle(), "Skarvo - " + a);
}

TEST_F(AppFixture, OpeningAnOpenFileAgainLeavesTheRecentListAsItIs)
{
    const QString a = File("a.log");
    const QString b = File("b.log");
    const QString c = File("c.log");
    Start({a, b});
    ASSERT_NE(m_pApp->GetRecentFileList(), nullptr);
    // Reads the list through m_pApp at each call, so the same lambda still works after Stop and
    // Start have replaced the application object.
    const auto entries = [this] {
        const CRecentFileList* list = m_pApp->GetRecentFileList();
        QStringList paths;
        for (int i = 0; i < list->GetCount(); ++i)
            paths << (*list)[i];
        return paths;
    };
    // Newest first: a was opened before b.
    ASSERT_EQ(entries(), (QStringList{b, a}));

    // Again by path, and by its own entry in the recent files: the window is
    // activated, nothing is made, the list keeps its order.
    ASSERT_NE(m_pApp->OpenDocumentFile(a), nullptr);
    EXPECT_EQ(Children().size(), 2);
    EXPECT_EQ(entries(), (QStringList{b, a}));
    // The base id is the first entry, b, so + 1 picks a.
    FindMenuItem(*Frame(), ID_FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(Children().size(), 2);
    EXPECT_EQ(Frame()->windowTitle(), "Skarvo - " + a);
    EXPECT_EQ(entries(), (QStringList{b, a}));
    Stop();
    // The profile is read from disk after Stop, which shows that the unchanged order was also what
    // got saved.
    EXPECT_EQ(Profile()->GetProfileString("Recent File List", "File1"), b);

    // A file that is not open yet still goes to the top.
    Start({a});
    // The second run begins with the saved b, a. Starting with a moves it to the top, since it is
    // not open in this run, and c then goes above both: c, a, b.
    ASSERT_NE(m_pApp->OpenDocumentFile(c), nullptr);
    EXPECT_EQ(entries(), (QStringList{c, a, b}));
}

TEST_F(AppFixture, NextAndPreviousWindowGoRoundTheChildrenInTheirOrder)
{
    const QString a = File("a.log");
    const QString b = File("b.log");
    const QString c = File("c.log");
    Start({a, b, c});
    CMainFrame* f = Frame();
    f->activateWindow();
    // Key events depend on an active window and its focus widget, so the test waits for activation
    // before sending any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    ASSERT_EQ(f->windowTitle(), "Skarvo - " + c);
    EXPECT_TRUE(FindMenuItem(*f, ID_WINDOW_NEXT)->isEnabled());
    EXPECT_TRUE(FindMenuItem(*f, ID_WINDOW_PREV)->isEnabled());

    // The steps build on each other: every act starts from the window the step before left active.
    struct Step {
        std::function<void()> act;
        QString active;
    };
    // Keys go where the user's keys go: to the focus widget, or the window.
    const auto key = [f](Qt::Key k, Qt::KeyboardModifiers mods) {
        return [f, k, mods] {
            // Looked up when the step runs and not when the table is built, because the focus may
            // move with each window change.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr ? focus : f, k, mods);
        };
    };
    // From c the active window goes a, b, c, a with the forward keys, back to c and b with the
    // Shift forms, then to c and b through the menu. The moves from c to a and from a to c cover
    // the wrap at both ends. Qt reports Shift+Tab as Key_Backtab, hence that key in the sixth
    // step.
    const Step steps[] = {
        {key(Qt::Key_F6, Qt::ControlModifier), a},
        {key(Qt::Key_F6, Qt::ControlModifier), b},
        {key(Qt::Key_Tab, Qt::ControlModifier), c},
        {key(Qt::Key_Tab, Qt::ControlModifier), a},
        {key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier), c},
        {key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), b},
        {[f] { FindMenuItem(*f, ID_WINDOW_NEXT)->trigger(); }, c},
        {[f] { FindMenuItem(*f, ID_WINDOW_PREV)->trigger(); }, b},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(f->windowTitle().toStdString(), ("Skarvo - " + step.active).toStdString());
        EXPECT_EQ(Children().size(), 3);
    }
}

TEST_F(AppFixture, ChildrenShareOneTabImage)
{
    Start({File("a.log"), File("b.log")});
    CMdiTabCtrl& tabs = Frame()->GetMdiClientHook().GetTabCtrl();
    // The tabs are brought up to date explicitly before the images are counted, so the result does
    // not depend on when the control would refresh itself.
    tabs.UpdateTabs();
    ASSERT_EQ(tabs.GetImageList().size(), 1u);
    // Copies of one QIcon share a cache key, so equal keys on the children mean one shared icon
    // and not several that look alike.
    const qint64 nKey = Children().front()->windowIcon().cacheKey();

    // Windows opened and closed during a session add no images.
    for (int i = 0; i < 6; ++i) {
        const QString path = File(QStringLiteral("more%1.log").arg(i).toUtf8().constData());
        ASSERT_NE(m_pApp->OpenDocumentFile(path), nullptr);
        tabs.UpdateTabs();
        if (i % 2 == 0) {
            FindMenuItem(*Frame(), ID_FILE_CLOSE)->trigger();
            QTRY_COMPARE(Children().size(), 2 + i / 2 + 1);
            tabs.UpdateTabs();
        }
    }
    // A second window on an open document is another way for a child to appear, and it must reuse
    // the image too.
    FindMenuItem(*Frame(), ID_WINDOW_NEW)->trigger();
    tabs.UpdateTabs();
    EXPECT_EQ(tabs.GetImageList().size(), 1u);
    // Comparing the key as well as the count rules out that the single image was swapped for a new
    // one along the way.
    EXPECT_EQ(tabs.GetIconHandles(), std::vector<qint64>{nKey});
    for (QMdiSubWindow* child : Children())
        EXPECT_EQ(child->windowIcon().cacheKey(), nKey);
}

// A lone window is titled with the bare path. Once a second one exists both carry a number, so the
// title of the first window changes too.
TEST_F(AppFixture, NewWindowAddsASecondViewOnTheSameDocument)
{
    const QString path = File("a.log");
    Start({path});
    FindMenuItem(*Frame(), ID_WINDOW_NEW)->trigger();
    ASSERT_EQ(Children().size(), 2);
    EXPECT_EQ(Children()[0]->windowTitle(), path + ":1");
    EXPECT_EQ(Children()[1]->windowTitle(), path + ":2");
    EXPECT_TRUE(Children()[1]->isMaximized());
}

// The low two bits pick the state: 0 hidden, 1 normal, 2 minimized, 3 maximized.
TEST(ChildFrame, ActivateFramePassesOnlyTheLowTwoBits)
{
    struct Case {
        int nCmdShow;
        bool bMaximized;
        bool bMinimized;
        bool bVisible;
    };
    // Each row shows one value with its masked result: -1 has all bits set and gives 3, as does 7;
    // 5 gives 1, 6 gives 2 and 4 gives 0. So 4 hides the frame just as 0 does.
    const Case cases[] = {
        {-1, true, false, true}, {3, true, false, true},   {7, true, false, true},
        {1, false, false, true}, {5, false, false, true},  {2, false, true, true},
        {6, false, true, true},  {0, false, false, false}, {4, false, false, false},
    };
    for (const Case& c : cases) {
        // A new area for each case keeps the state of one from reaching the next. It takes
        // ownership of the frame added to it and deletes it at the end of the pass.
        QMdiArea area;
        auto* frame = new CChildFrame;
        area.addSubWindow(frame);
        // The area is shown before the frame is activated because a widget counts as visible only
        // while its ancestors are.
        area.show();
        frame->ActivateFrame(c.nCmdShow);
        EXPECT_EQ(frame->isMaximized(), c.bMaximized) << c.nCmdShow;
        EXPECT_EQ(frame->isMinimized(), c.bMinimized) << c.nCmdShow;
        EXPECT_EQ(frame->isVisible(), c.bVisible) << c.nCmdShow;
    }
}

TEST(PelmoraDoc, TitleIsTheFullPathAndOpeningNeverTouchesTheFile)
{
    CPelmoraDoc doc;
    // The folder does not exist, so success here means that opening a document does not depend on
    // reading the file.
    EXPECT_TRUE(doc.OnOpenDocument("/no/such/folder/x.log"));
    doc.SetPathName("/no/such/folder/x.log");
    EXPECT_EQ(doc.GetTitle(), "/no/such/folder/x.log");
    // Setting a short title has no effect: the title stays the path given to SetPathName.
    doc.SetTitle("x.log");
    EXPECT_EQ(doc.GetTitle(), "/no/such/folder/x.log");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(AppFixture, RecentListKeepsTheLastEightPathsAcrossRuns)
{
    Start();
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        paths << File(QStringLiteral("log%1.txt").arg(i).toUtf8().constData());
        ASSERT_NE(m_pApp->OpenDocumentFile(paths.back()), nullptr);
    }
    Stop();

    std::unique_ptr<CProfileStore> profile = Profile();
    // Ten files were opened, so File1 is paths[9], the tenth, and File8 is paths[2], the third.
    // The first two have dropped out.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(profile->GetProfileString("Recent File List", QStringLiteral("File%1").arg(i)),
                  paths[10 - i])
            << "File" << i;
    }
    EXPECT_FALSE(profile->HasEntry("Recent File List", "File9"));

    // The next run shows them under "최근에 사용한 파일" and opens them from there.
    Start();
    std::vector<std::pair<QString, int>> recent;
    // The recent entries are read straight from the first popup, which is opened by its signal
    // first so that they are filled in.
    emit Frame()->menuBar()->actions().front()->menu()->aboutToShow();
    for (QAction* a : Frame()->menuBar()->actions().front()->menu()->actions()) {
        const int id = a->data().toInt();
        // Separators and items without data give 0 and fall outside the range, as do the other
        // commands of the popup.
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST)
            recent.emplace_back(a->text(), id);
    }
    ASSERT_EQ(recent.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(recent[i],
                  std::make_pair(QStringLiteral("&%1 ").arg(i + 1) + paths[9 - i], ID_FILE_MRU_FILE1 + i));
    // The third entry is the third newest file: paths[9 - 2], that is paths[7]. No file was given
    // to this run, so it must be the only child.
    FindMenuItem(*Frame(), ID_FILE_MRU_FILE1 + 2)->trigger();
    ASSERT_EQ(Children().size(), 1);
    EXPECT_EQ(Children().front()->windowTitle(), paths[7]);
}

TEST_F(AppFixture, DroppedFilesOpenOneAfterAnother)
{
    Start();
    const QString a = File("dropped a.log");
    const QString b = File("드롭.log");
    QMimeData mime;
    // Two local files, one with a space and one with Korean letters in its name, and a web address
    // that must open nothing.
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl("https://example.com/remote.log")});
    CMainFrame* frame = Frame();
    ASSERT_TRUE(frame->acceptDrops());
    const QPoint at = frame->rect().center();
    // A drag enters before it drops, and acceptance is checked in between. Both events only point
    // to mime, which therefore has to outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns after the frame has handled the drop, so the windows can be counted at
    // once.
    QApplication::sendEvent(frame, &drop);

    ASSERT_EQ(Children().size(), 2) << "the remote URL is no file";
    EXPECT_EQ(Children()[0]->windowTitle(), a);
    EXPECT_EQ(Children()[1]->windowTitle(), b);
    EXPECT_EQ(frame->windowTitle(), "Skarvo - " + b);
}

TEST_F(AppFixture, AboutBoxShowsNameVersionAndCloses)
{
    Start();
    // Set inside the timer callback. A fatal assertion there leaves just the lambda, so the flag
    // tells the test whether the box was really found.
    bool bSeen = false;
    // The about command runs the box modally; look at it from inside.
    QTimer::singleShot(0, [&bSeen] {
        auto* dlg = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        bSeen = true;
        EXPECT_EQ(dlg->windowTitle(), "Skarvo 정보");
        QStringList texts;
        for (QLabel* label : dlg->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains("Skarvo Version 1.0"));
        // Found by its caption among the dialog's buttons; a missing one stops the callback before
        // the pointer is used.
        QPushButton* ok = nullptr;
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "확인")
                ok = b;
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        // Ends the modal loop, which lets the trigger call below return.
        ok->click();
    });
    // The timer had to be set up before this call, because it blocks until the box closes and the
    // callback runs within its event loop.
    FindMenuItem(*Frame(), ID_APP_ABOUT)->trigger();
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Asks the frame for the command of a key combination without sending any key. Several
// combinations may share a command, and 0 means the key is not an accelerator.
TEST_F(AppFixture, AcceleratorTable)
{
    Start();
    // Modifiers have to match exactly: Ctrl+F6 changes windows, plain F6 has a command of its own
    // and Alt+F6 has none. Shift+Tab is listed under both key codes, so either form reaches the
    // previous window.
    const std::pair<QKeyCombination, int> table[] = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_C), 57634},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), 57634},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), 57635},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_X), 57635},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_V), 57637},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), 57637},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_O), 57601},
        {QKeyCombination(Qt::NoModifier, Qt::Key_F6), 57680},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F6), 57681},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F6), 61504},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F6), 61520},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Tab), 61504},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab), 61520},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab), 61520},
        {QKeyCombination(Qt::NoModifier, Qt::Key_C), 0},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Tab), 0},
        {QKeyCombination(Qt::AltModifier, Qt::Key_F6), 0},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Escape), 0},
    };
    for (const auto& [key, id] : table)
        EXPECT_EQ(Frame()->AcceleratorCommand(key), id) << key.toCombined();
}

} // namespace
