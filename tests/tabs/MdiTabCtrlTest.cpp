/*
 * Drives the tab strip and its hook through a live frame with children, views and documents, using
 * synthetic clicks, drags and window changes. The fixture installs the hook on a shown frame, and
 * its helpers build a document, view and child and hand the child to the frame. Tabs may follow on
 * a later turn of the event loop, so tests wait for a condition before comparing, and check
 * without waiting where a change must be immediate. Small child and view classes answer the
 * strip's questions about text, tooltip and mark.
 */
#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CView.h"
#include "tabs/CMdiClientHook.h"
#include "tabs/CMdiTabCtrl.h"
#include "tabs/TabStyles.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "res/resource.h"

namespace {

class CTestDoc : public CDocument {
    Q_OBJECT
};

class CTestView : public CView {
    Q_OBJECT
};

// The macro gives the class its own meta object, so Qt reports it as CTestChild, the class name
// one test expects in the tab's entry.
class CTestChild : public CMDIChildWnd {
    Q_OBJECT
};

// A child that names its own tab.
class CAnsweringChild : public CMDIChildWnd {
    Q_OBJECT
  public:
    // May be left empty; the strip then falls back to the document's title.
    QString m_strAnswer;

  protected:
    bool event(QEvent* pEvent) override
    {
        // The strip's questions arrive as events whose type is the message number, hence the cast.
        // The type check must come before the cast to CMessageEvent below, as other events are of
        // other classes.
        if (pEvent->type() == static_cast<QEvent::Type>(WM_GETTABTEXT)) {
            auto* msg = static_cast<CMessageEvent*>(pEvent);
            msg->m_strResult = m_strAnswer;
            // The text travels in m_strResult; the 1 tells the asker that the question was
            // answered.
            msg->m_lResult = 1;
            return true;
        }
        // Everything else must go on to the base class, or the child would lose its ordinary event
        // handling.
        return CMDIChildWnd::event(pEvent);
    }
};

// A view that tells how it reads its file, as the tail view does.
class CNotingView : public CView {
    Q_OBJECT
  public:
    // Read afresh at each question, so a test can change it while the tab is open.
    QString m_strNote;

  protected:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == static_cast<QEvent::Type>(WM_GETTABTIP)) {
            auto* msg = static_cast<CMessageEvent*>(pEvent);
            msg->m_strResult = m_strNote;
            msg->m_lResult = 1;
            return true;
        }
        return CView::event(pEvent);
    }
};

// A view that answers whether its tab is marked, as the tail view does.
class CMarkingView : public CView {
    Q_OBJECT
  public:
    // A set of flags: kTabStopped is combined with either kTabUnmarked or kTabMarked.
    int m_nAnswer = kTabUnmarked;

  protected:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == static_cast<QEvent::Type>(WM_GETTABMARK)) {
            // The whole answer is the number; no text goes with it.
            static_cast<CMessageEvent*>(pEvent)->m_lResult = m_nAnswer;
            return true;
        }
        return CView::event(pEvent);
    }
};

// Holds the hook as a member and opens dropped files, as the main frame does.
class CTestFrame : public CMDIFrameWnd {
    Q_OBJECT
  public:
    CTestFrame() { setAcceptDrops(true); }

    CMdiClientHook m_wndMdiHook;
    // Dropped files are noted here instead of being opened, so a test can tell whether a drop got
    // as far as the frame.
    QStringList m_arrOpened;

  protected:
    void dragEnterEvent(QDragEnterEvent* pEvent) override
    {
        if (pEvent->mimeData()->hasUrls())
            pEvent->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* pEvent) override { pEvent->acceptProposedAction(); }
    void dropEvent(QDropEvent* pEvent) override
    {
        for (const QUrl& url : pEvent->mimeData()->urls())
            m_arrOpened << url.toLocalFile();
        pEvent->acceptProposedAction();
    }
};

// Runs the event loop until the condition holds, for at most five seconds, and returns false if it
// never does. Posted updates are handled meanwhile, which is why tests wait here and do not sleep.
bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 5000);
}

class MdiTabStripTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_pFrame = new CTestFrame;
        m_pFrame->resize(800, 600);
        // A failed assertion in SetUp skips the test body, so the tests can rely on an installed
        // hook and an active window.
        ASSERT_TRUE(m_pFrame->m_wndMdiHook.Install(m_pFrame, TCS_HOTTRACK));
        m_pFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pFrame));
        m_pFrame->activateWindow();
        // A widget can take the keyboard focus only in an active window, and the focus test
        // depends on that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
    }

    void TearDown() override
    {
        // Views leave their documents when they go, so the frame goes first.
        delete m_pFrame.data();
        m_docs.clear();
    }

    CMdiTabCtrl& Tabs() { return m_pFrame->m_wndMdiHook.GetTabCtrl(); }
    QMdiArea* Client() { return m_pFrame->GetMDIClient(); }

    // Builds a child with its own document and view but does not yet give it to the frame, so a
    // caller can still change it, as the icon test does. The document is kept in m_docs, because
    // the view merely refers to it.
    template <class TChild = CTestChild> TChild* MakeChild(const QString& strTitle)
    {
        auto doc = std::make_unique<CTestDoc>();
        doc->SetTitle(strTitle);
        auto* view = new CTestView;
        view->AttachDocument(doc.get());
        auto* child = new TChild;
        child->SetView(view);
        // The move hands over ownership without moving the document itself, so the pointer given
        // to the view stays good.
        m_docs.push_back(std::move(doc));
        return child;
    }

    // Returns before the strip has a tab for the child; use OpenAndSettle where the tab must
    // exist.
    template <class TChild = CTestChild> TChild* OpenChild(const QString& strTitle)
    {
        TChild* child = MakeChild<TChild>(strTitle);
        m_pFrame->AddChild(child);
        child->ActivateFrame(SW_SHOWNORMAL);
        return child;
    }

    // Opens a child and waits until the strip has its tab, selected.
    CTestChild* OpenAndSettle(const QString& strTitle)
    {
        CTestChild* child = OpenChild(strTitle);
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns one.
        EXPECT_TRUE(WaitFor([&] {
            const int n = Tabs().FindTab(child);
            return n >= 0 && Tabs().GetCurSel() == n;
        })) << strTitle.toStdString();
        return child;
    }

    QStringList TabTexts()
    {
        QStringList texts;
        for (int i = 0; i < Tabs().GetItemCount(); ++i)
            texts << Tabs().GetItemText(i);
        return texts;
    }

    // Entries and tabs run in step, and every entry's window is alive.
    void ExpectEntriesInStep()
    {
        const auto& entries = Tabs().GetEntries();
        // The count comes first, since the loop uses one index for both lists. A failure here
        // leaves this helper but not the test that called it.
        ASSERT_EQ(static_cast<int>(entries.size()), Tabs().GetItemCount());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].m_strText, Tabs().GetItemText(static_cast<int>(i)));
            EXPECT_FALSE(entries[i].m_pWnd.isNull());
        }
    }

    // The point is in the tab bar's coordinates, so clicks must be sent to the bar and not to the
    // strip around it.
    QPoint TabCenter(int nIndex) { return Tabs().GetTabBar()->tabRect(nIndex).center(); }

    // What the system delivers for a double click: a click, then the
    // double-click event in place of the second press.
    void DoubleClickTab(int nIndex)
    {
        QTest::mouseClick(Tabs().GetTabBar(), Qt::LeftButton, {}, TabCenter(nIndex));
        QTest::mouseDClick(Tabs().GetTabBar(), Qt::LeftButton, {}, TabCenter(nIndex));
    }

    // Turns null if the frame is destroyed early, and deleting null does nothing.
    QPointer<CTestFrame> m_pFrame;
    std::vector<std::unique_ptr<CTestDoc>> m_docs;
};

TEST_F(MdiTabStripTest, EmptyStripCoversTheClientAreaWithTheMdiClientInside)
{
    EXPECT_EQ(Tabs().GetItemCount(), 0);
    EXPECT_TRUE(Tabs().isVisible());
    EXPECT_EQ(Tabs().parentWidget(), m_pFrame->GetClientArea());
    EXPECT_EQ(Tabs().geometry(), m_pFrame->GetClientArea()->rect());

    // The client lies inside the 5-pixel ring, below the row of tabs.
    const QRect area = Client()->geometry();
    // The bar's geometry is relative to the strip. Shifting it by the strip's position puts it in
    // the client area's coordinates, the same as those of the MDI client.
    const QRect row = Tabs().GetTabBar()->geometry().translated(Tabs().pos());
    EXPECT_FALSE(area.isEmpty());
    EXPECT_GE(area.left(), Tabs().geometry().left() + 5);
    EXPECT_LE(area.right(), Tabs().geometry().right() - 5);
    EXPECT_LE(area.bottom(), Tabs().geometry().bottom() - 5);
    EXPECT_GE(row.top(), Tabs().geometry().top() + 5);
    EXPECT_GT(row.height(), 0);
    // QRect's bottom is the last row inside it: a row of tabs with top 5 and height 20 has bottom
    // 24, so the client may start at 25.
    EXPECT_GE(area.top(), row.bottom() + 1);
}

TEST_F(MdiTabStripTest, OpenedChildrenGetTabsWithTheirFileNames)
{
    CTestChild* first = OpenChild(QStringLiteral("/var/log/app.log"));
    // Requests are posted: nothing changes before the event loop runs.
    EXPECT_EQ(Tabs().GetItemCount(), 0);
    // The first child is both added and selected by the posted pass, so waiting for the selection
    // covers both.
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetCurSel() == 0; }));

    CTestChild* second = OpenAndSettle(QStringLiteral("/srv/other/app.log"));
    CTestChild* third = OpenAndSettle(QStringLiteral("C:/logs/server/trace.txt"));

    // Same name in two folders: each tab shows the folder that tells them
    // apart.
    EXPECT_EQ(TabTexts(), (QStringList{"log/app.log", "other/app.log", "trace.txt"}));
    EXPECT_EQ(Tabs().FindTab(first), 0);
    EXPECT_EQ(Tabs().FindTab(second), 1);
    EXPECT_EQ(Tabs().FindTab(third), 2);
    EXPECT_EQ(Tabs().GetCurSel(), 2);
    EXPECT_EQ(Tabs().GetEntries()[1].m_strClassName, QStringLiteral("CTestChild"));
    // The full path is at hand where the names are the same.
    EXPECT_EQ(Tabs().GetTabBar()->tabToolTip(1), QStringLiteral("/srv/other/app.log"));
    ExpectEntriesInStep();

    // The MDI client still sits below the row, which now holds tabs.
    const QRect row = Tabs().GetTabBar()->geometry().translated(Tabs().pos());
    EXPECT_GE(Client()->geometry().top(), row.bottom() + 1);
}

TEST_F(MdiTabStripTest, ChildrenNewInOnePassAreAddedInTheOrderTheyWereOpened)
{
    // As "skarvo a.log b.log c.log" opens them: no pass runs in between.
    CTestChild* a = OpenChild(QStringLiteral("/logs/a.log"));
    CTestChild* b = OpenChild(QStringLiteral("/logs/b.log"));
    CTestChild* c = OpenChild(QStringLiteral("/logs/c.log"));
    // Waits for the selection as well as the count, because the child opened last must end up
    // selected.
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemCount() == 3 && Tabs().GetCurSel() == 2; }));
    EXPECT_EQ(Tabs().FindTab(a), 0);
    EXPECT_EQ(Tabs().FindTab(b), 1);
    EXPECT_EQ(Tabs().FindTab(c), 2);
    EXPECT_EQ(TabTexts(), (QStringList{"a.log", "b.log", "c.log"}));
}

TEST_F(MdiTabStripTest, SameNamesShowTheirFoldersAndWindowsOfOneFileTheirNumbers)
{
    OpenAndSettle(QStringLiteral("/srv/a/server.log"));
    CTestChild* b = OpenAndSettle(QStringLiteral("/srv/b/server.log"));
    OpenAndSettle(QStringLiteral("/srv/b/other.log"));
    EXPECT_EQ(TabTexts(), (QStringList{"a/server.log", "b/server.log", "other.log"}));

    // A second window on b's file (새 창): both say which they are.
    CDocument* doc = b->GetActiveDocument();
    // Built by hand because MakeChild would create a new document, and the numbers appear only
    // when two windows share one.
    auto* view = new CTestView;
    view->AttachDocument(doc);
    auto* second = new CTestChild;
    second->SetView(view);
    m_pFrame->AddChild(second);
    second->ActivateFrame(SW_SHOWNORMAL);
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemCount() == 4; }));
    ASSERT_TRUE(WaitFor([&] { return TabTexts().contains(QStringLiteral("b/server.log:1")); }));
    // The new tab goes to the end and not beside its sibling; the numbers alone tie the two
    // together.
    EXPECT_EQ(TabTexts(), (QStringList{"a/server.log", "b/server.log:1", "other.log", "b/server.log:2"}));

    // Back to one window: no number; a gone namesake: no folder.
    ASSERT_TRUE(second->close());
    ASSERT_TRUE(WaitFor([&] {
        return TabTexts() == QStringList({"a/server.log", "b/server.log", "other.log"});
    })) << TabTexts().join(QStringLiteral(", ")).toStdString();
    Tabs().CloseTab(0);
    // Waits for the full list of texts, since the remaining tab must also lose its folder once no
    // other server.log is open.
    ASSERT_TRUE(WaitFor([&] {
        return TabTexts() == QStringList({"server.log", "other.log"});
    })) << TabTexts().join(QStringLiteral(", ")).toStdString();
}

TEST_F(MdiTabStripTest, TheCloseBoxAndTheMiddleButtonCloseATab)
{
    // A QPointer turns null when its child is destroyed, which is how the test sees that the close
    // went through.
    QPointer<CTestChild> one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    QPointer<CTestChild> two = OpenAndSettle(QStringLiteral("/logs/two.log"));
    OpenAndSettle(QStringLiteral("/logs/three.log"));

    QWidget* closeBox = Tabs().GetTabBar()->tabButton(0, QTabBar::RightSide);
    ASSERT_NE(closeBox, nullptr);
    // A close box that took the focus would pull it away from the view the user is reading.
    EXPECT_EQ(closeBox->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(closeBox->accessibleName(), QStringLiteral("one.log 닫기"));
    QTest::mouseClick(closeBox, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return one.isNull(); }));
    EXPECT_EQ(TabTexts(), (QStringList{"two.log", "three.log"}));

    // Index 0 is two.log by now, because the first tab is gone.
    QTest::mouseClick(Tabs().GetTabBar(), Qt::MiddleButton, {}, TabCenter(0));
    ASSERT_TRUE(WaitFor([&] { return two.isNull(); }));
    EXPECT_EQ(TabTexts(), QStringList{"three.log"});
    ExpectEntriesInStep();
}

TEST_F(MdiTabStripTest, AStoppedWindowIsMarkedOnItsTab)
{
    auto doc = std::make_unique<CTestDoc>();
    doc->SetTitle(QStringLiteral("/var/log/x.log"));
    // MakeChild puts a CTestView in its child, so a child with a marking view is put together here
    // step by step.
    auto* view = new CMarkingView;
    view->AttachDocument(doc.get());
    auto* child = new CTestChild;
    child->SetView(view);
    m_docs.push_back(std::move(doc));
    m_pFrame->AddChild(child);
    child->ActivateFrame(SW_SHOWNORMAL);
    ASSERT_TRUE(WaitFor([&] { return Tabs().FindTab(child) >= 0; }));
    EXPECT_EQ(Tabs().GetItemText(0), QStringLiteral("x.log"));

    view->m_nAnswer = kTabUnmarked | kTabStopped;
    // Changing the answer tells the strip nothing by itself; the request makes it ask the view
    // again.
    Tabs().PostUpdateRequest();
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemText(0) == QStringLiteral("x.log (중지됨)"); }));
    EXPECT_EQ(Tabs().GetTabBar()->tabToolTip(0), QStringLiteral("/var/log/x.log — 중지됨"));

    // Stopped and with unseen text: both marks.
    view->m_nAnswer = kTabMarked | kTabStopped;
    Tabs().PostUpdateRequest();
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemText(0) == QStringLiteral("● x.log (중지됨)"); }));
    EXPECT_EQ(Tabs().GetTabBar()->tabToolTip(0), QStringLiteral("/var/log/x.log — 중지됨 — 새 내용 있음"));

    view->m_nAnswer = kTabUnmarked;
    Tabs().PostUpdateRequest();
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemText(0) == QStringLiteral("x.log"); }));
}

TEST_F(MdiTabStripTest, CreatingAChildClearsTheSelectionUntilItsTabIsSelected)
{
    OpenAndSettle(QStringLiteral("/logs/one.log"));
    ASSERT_EQ(Tabs().GetCurSel(), 0);
    CTestChild* two = OpenChild(QStringLiteral("/logs/two.log"));
    // Checked without running the event loop: the old selection must go as soon as the child is
    // created, not when its tab appears.
    EXPECT_EQ(Tabs().GetCurSel(), -1);
    ASSERT_TRUE(WaitFor([&] { return Tabs().FindTab(two) == 1 && Tabs().GetCurSel() == 1; }));
}

TEST_F(MdiTabStripTest, SelectionFollowsAChildActivatedWithoutTheStrip)
{
    CTestChild* one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    OpenAndSettle(QStringLiteral("/logs/two.log"));
    ASSERT_EQ(Tabs().GetCurSel(), 1);
    // As if the user clicked into the first child.
    Client()->setActiveSubWindow(one);
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetCurSel() == 0; }));
    EXPECT_EQ(m_pFrame->MDIGetActive(), one);
}

TEST_F(MdiTabStripTest, ClickingATabActivatesItsChildAndKeepsTheFocusAway)
{
    CTestChild* one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    CTestChild* two = OpenAndSettle(QStringLiteral("/logs/two.log"));
    ASSERT_EQ(m_pFrame->MDIGetActive(), two);
    // The focus is placed in a view first, so that the click has something it could wrongly take.
    two->GetActiveView()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == two->GetActiveView(); }));

    QTest::mouseClick(Tabs().GetTabBar(), Qt::LeftButton, {}, TabCenter(0));
    // No wait here: the child must be active by the time the click has been handled.
    EXPECT_EQ(m_pFrame->MDIGetActive(), one);
    EXPECT_EQ(Tabs().GetCurSel(), 0);

    EXPECT_EQ(Tabs().focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Tabs().GetTabBar()->focusPolicy(), Qt::NoFocus);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_NE(focus, &Tabs());
    EXPECT_NE(focus, Tabs().GetTabBar());
    // Covers the widgets inside the strip as well, such as the close boxes.
    EXPECT_FALSE(Tabs().isAncestorOf(focus));
}

TEST_F(MdiTabStripTest, ClosingAChildRemovesItsTabBeforeItIsDestroyed)
{
    OpenAndSettle(QStringLiteral("/logs/one.log"));
    QPointer<CTestChild> two = OpenAndSettle(QStringLiteral("/logs/two.log"));
    OpenAndSettle(QStringLiteral("/logs/three.log"));

    ASSERT_TRUE(two->close());
    // Gone at once, while the child itself still waits for its deletion.
    EXPECT_FALSE(two.isNull());
    // Read straight after close, with no event loop in between, so this fails if the tab is
    // dropped only on a later pass.
    EXPECT_EQ(TabTexts(), (QStringList{"one.log", "three.log"}));
    ASSERT_TRUE(WaitFor([&] { return two.isNull(); }));
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetCurSel() >= 0; }));
    // Which neighbour takes over is left open; the selected tab and the active child just have to
    // be the same window.
    EXPECT_EQ(Tabs().GetEntries()[static_cast<size_t>(Tabs().GetCurSel())].m_pWnd.data(),
              m_pFrame->MDIGetActive());
    ExpectEntriesInStep();
}

TEST_F(MdiTabStripTest, DeletingAChildOutrightDropsItsTab)
{
    CTestChild* one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    CTestChild* two = OpenAndSettle(QStringLiteral("/logs/two.log"));
    // A plain delete sends no close event, so the strip has to notice the loss in another way than
    // after close().
    delete two;
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemCount() == 1; }));
    EXPECT_EQ(Tabs().FindTab(one), 0);
    ExpectEntriesInStep();

    // The last one too, when no child is left to walk from.
    delete one;
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemCount() == 0; }));
    EXPECT_TRUE(Tabs().GetEntries().empty());
}

TEST_F(MdiTabStripTest, HidingAChildRemovesItsTabAndShowingAppendsItAgain)
{
    CTestChild* one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    OpenAndSettle(QStringLiteral("/logs/two.log"));
    OpenAndSettle(QStringLiteral("/logs/three.log"));

    one->hide();
    ASSERT_TRUE(WaitFor([&] { return Tabs().FindTab(one) < 0; }));
    EXPECT_EQ(TabTexts(), (QStringList{"two.log", "three.log"}));

    one->show();
    ASSERT_TRUE(WaitFor([&] { return Tabs().FindTab(one) >= 0; }));
    // A child shown again does not get its old place back: one.log was first and is now last.
    EXPECT_EQ(TabTexts(), (QStringList{"two.log", "three.log", "one.log"}));
    ExpectEntriesInStep();
}

TEST_F(MdiTabStripTest, ARenamedDocumentRetitlesItsTabWithoutMovingTheSelection)
{
    CTestChild* one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    OpenAndSettle(QStringLiteral("/logs/two.log"));
    ASSERT_EQ(Tabs().GetCurSel(), 1);

    // The frame's caption follows the document; its change asks for a pass.
    one->GetActiveDocument()->SetTitle(QStringLiteral("/logs/archive\\renamed.log"));
    // The new title holds both a slash and a backslash, and both count as separators, so just the
    // part after the last one is shown.
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemText(0) == QStringLiteral("renamed.log"); }));
    EXPECT_EQ(Tabs().GetEntries()[0].m_strText, QStringLiteral("renamed.log"));
    // The second tab stays selected: a changed title must not act like an activation.
    EXPECT_EQ(Tabs().GetCurSel(), 1);
}

TEST_F(MdiTabStripTest, TabTextComesFromTheAnswerThenDocumentThenCaption)
{
    auto* answering = OpenChild<CAnsweringChild>(QStringLiteral("/logs/document.log"));
    answering->m_strAnswer = QStringLiteral("/answers/own name.txt");
    auto* bare = new CTestChild; // no view, so no document
    bare->setWindowTitle(QStringLiteral("/captions/caption.txt"));
    m_pFrame->AddChild(bare);
    bare->ActivateFrame(SW_SHOWNORMAL);

    // GetTabText asks at once and gives the full text, so it works before any tab exists. The tab
    // itself shows the file name part, as checked after the wait.
    EXPECT_EQ(Tabs().GetTabText(answering), QStringLiteral("/answers/own name.txt"));
    EXPECT_EQ(Tabs().GetTabText(bare), QStringLiteral("/captions/caption.txt"));
    ASSERT_TRUE(WaitFor([&] { return Tabs().GetItemCount() == 2; }));
    EXPECT_EQ(Tabs().GetItemText(Tabs().FindTab(answering)), QStringLiteral("own name.txt"));
    EXPECT_EQ(Tabs().GetItemText(Tabs().FindTab(bare)), QStringLiteral("caption.txt"));

    // An answer of nothing falls back to the document's title.
    answering->m_strAnswer.clear();
    EXPECT_EQ(Tabs().GetTabText(answering), QStringLiteral("/logs/document.log"));
    // A null window gives a null text instead of failing.
    EXPECT_EQ(Tabs().GetTabText(nullptr), QString());
}

TEST_F(MdiTabStripTest, TooltipAddsTheNoteOfTheChildsView)
{
    auto doc = std::make_unique<CTestDoc>();
    doc->SetTitle(QStringLiteral("/var/log/x.log"));
    auto* view = new CNotingView;
    view->m_strNote = QStringLiteral("자동 (UTF-8)");
    view->AttachDocument(doc.get());
    auto* noted = new CTestChild;
    noted->SetView(view);
    m_docs.push_back(std::move(doc));
    m_pFrame->AddChild(noted);
    noted->ActivateFrame(SW_SHOWNORMAL);
    CTestChild* plain = OpenAndSettle(QStringLiteral("/var/log/plain.log"));

    ASSERT_TRUE(WaitFor([&] { return Tabs().FindTab(noted) >= 0; }));
    EXPECT_EQ(Tabs().GetTabBar()->tabToolTip(Tabs().FindTab(noted)),
              QStringLiteral("/var/log/x.log — 자동 (UTF-8)"));
    // A view without a note leaves the path alone.
    EXPECT_EQ(Tabs().GetTabBar()->tabToolTip(Tabs().FindTab(plain)), QStringLiteral("/var/log/plain.log"));

    // A note that changes (automatic decided again) reaches the tooltip on
    // a later pass; the tab's text stays the file name.
    view->m_strNote = QStringLiteral("자동 (CP949)");
    // The test posts no request here, so the new note has to be picked up by a pass that comes
    // without being asked for.
    EXPECT_TRUE(WaitFor([&] {
        return Tabs().GetTabBar()->tabToolTip(Tabs().FindTab(noted)) ==
               QStringLiteral("/var/log/x.log — 자동 (CP949)");
    }));
    EXPECT_EQ(Tabs().GetItemText(Tabs().FindTab(noted)), QStringLiteral("x.log"));
}

TEST_F(MdiTabStripTest, ChildrenWithTheSameIconShareOneImage)
{
    // The last case needs this: a child without an icon would otherwise use the frame's and get an
    // image after all.
    ASSERT_TRUE(m_pFrame->windowIcon().isNull());
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    const QIcon iconA(red);
    const QIcon iconB(blue);

    // The icon is set before the child joins the frame, so the first pass that sees the child
    // finds it. Returns the index of the tab's image.
    auto open = [&](const QString& title, const QIcon& icon) {
        CTestChild* child = MakeChild(title);
        child->setWindowIcon(icon);
        m_pFrame->AddChild(child);
        child->ActivateFrame(SW_SHOWNORMAL);
        EXPECT_TRUE(WaitFor([&] { return Tabs().FindTab(child) >= 0; }));
        return Tabs().GetItemImage(Tabs().FindTab(child));
    };
    const int a1 = open(QStringLiteral("/l/a1.log"), iconA);
    const int b = open(QStringLiteral("/l/b.log"), iconB);
    const int a2 = open(QStringLiteral("/l/a2.log"), iconA);
    const int none = open(QStringLiteral("/l/none.log"), QIcon());

    EXPECT_EQ(a1, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a2, 0);
    EXPECT_EQ(Tabs().GetImageList().size(), 2u);
    ASSERT_EQ(Tabs().GetIconHandles().size(), 2u);
    // Icons are told apart by their cache key. Copies of one QIcon share that key, which is why a1
    // and a2 get the same image 0 and the list holds two images for three children with icons.
    EXPECT_EQ(Tabs().GetIconHandles()[0], iconA.cacheKey());
    // No icon of its own and none from frame or application: no image.
    EXPECT_EQ(none, -1);
}

TEST_F(MdiTabStripTest, DoubleClickMaximisesThenRestores)
{
    CTestChild* one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    CTestChild* two = OpenAndSettle(QStringLiteral("/logs/two.log"));
    ASSERT_FALSE(one->isMaximized());

    // The first click selects and activates, the second maximises.
    DoubleClickTab(0);
    EXPECT_EQ(m_pFrame->MDIGetActive(), one);
    EXPECT_TRUE(one->isMaximized());

    DoubleClickTab(0);
    // The same gesture undoes itself, so its effect depends on the child's state and not on the
    // strip's.
    EXPECT_FALSE(one->isMaximized());
    EXPECT_EQ(m_pFrame->MDIGetActive(), one);
    EXPECT_EQ(Tabs().GetCurSel(), 0);
    EXPECT_FALSE(two->isMaximized());
}

TEST_F(MdiTabStripTest, DragAcrossTabsActivatesChildrenAndDropOpensNothing)
{
    CTestChild* one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    CTestChild* two = OpenAndSettle(QStringLiteral("/logs/two.log"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/dropped.log"))});
    // The drag events go to the strip, so a tab's centre has to be mapped from the bar's
    // coordinates to the strip's.
    const auto toStrip = [&](int nTab) { return Tabs().GetTabBar()->mapTo(&Tabs(), TabCenter(nTab)); };

    // The entry must be accepted, since Qt sends the moves of a real drag only to a widget that
    // accepted it.
    QDragEnterEvent enter(toStrip(1), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Tabs(), &enter);
    EXPECT_TRUE(enter.isAccepted());

    QDragMoveEvent overOne(toStrip(0), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Tabs(), &overOne);
    EXPECT_EQ(m_pFrame->MDIGetActive(), one);
    // The move does its work and is still refused: hovering switches children, but a tab is no
    // place to drop a file.
    EXPECT_FALSE(overOne.isAccepted());

    QDragMoveEvent overTwo(toStrip(1), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Tabs(), &overTwo);
    EXPECT_EQ(m_pFrame->MDIGetActive(), two);
    EXPECT_FALSE(overTwo.isAccepted());

    QDropEvent drop(QPointF(toStrip(1)), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Tabs(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    // The frame does take drops, so an empty list shows that the strip did not pass this one on.
    EXPECT_TRUE(m_pFrame->m_arrOpened.isEmpty());

    // The same file dropped on the MDI client does reach the frame.
    QWidget* viewport = Client()->viewport();
    QDragEnterEvent enterClient(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enterClient);
    EXPECT_TRUE(enterClient.isAccepted());
    QDropEvent dropClient(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    // Sent to the frame itself, whose dropEvent turns the url into a local path and notes it.
    QApplication::sendEvent(m_pFrame, &dropClient);
    EXPECT_EQ(m_pFrame->m_arrOpened, QStringList{QStringLiteral("/tmp/dropped.log")});
}

TEST_F(MdiTabStripTest, ResizeRecalculatesOnceMoreAndClearsThePendingLayout)
{
    OpenAndSettle(QStringLiteral("/logs/one.log"));
    m_pFrame->resize(640, 420);
    // Waits for both, since the strip may already have its new size while the extra layout is
    // still to come.
    ASSERT_TRUE(WaitFor([&] {
        return Tabs().geometry() == m_pFrame->GetClientArea()->rect() &&
               !m_pFrame->m_wndMdiHook.IsLayoutPending();
    }));
    const QRect area = Client()->geometry();
    EXPECT_LE(area.right(), Tabs().geometry().right() - 5);
    EXPECT_LE(area.bottom(), Tabs().geometry().bottom() - 5);

    // A resize of the client alone marks the layout pending; the pass lays
    // the frame out again, which puts the client back.
    Client()->resize(100, 100);
    // The mark must be set by the resize itself, before any pass has run; the pass then clears it.
    EXPECT_TRUE(m_pFrame->m_wndMdiHook.IsLayoutPending());
    ASSERT_TRUE(WaitFor([&] { return !m_pFrame->m_wndMdiHook.IsLayoutPending(); }));
    EXPECT_EQ(Client()->geometry(), area);
}

TEST_F(MdiTabStripTest, HidingTheMdiClientTakesTheStripOutOfTheLayout)
{
    const QRect withStrip = Client()->geometry();
    Client()->hide();
    // The style flag changes at once, while the layout follows later, so one is checked directly
    // and the other waited for.
    EXPECT_EQ(Tabs().GetStyle() & WS_VISIBLE, 0u);
    ASSERT_TRUE(WaitFor([&] { return Client()->geometry() == m_pFrame->GetClientArea()->rect(); }));
    EXPECT_FALSE(Tabs().isVisible());

    Client()->show();
    EXPECT_NE(Tabs().GetStyle() & WS_VISIBLE, 0u);
    // Showing the client again must give exactly the geometry from before, with the strip back in
    // its place.
    ASSERT_TRUE(WaitFor([&] { return Tabs().isVisible() && Client()->geometry() == withStrip; }));
}

TEST_F(MdiTabStripTest, InstallRefusesASecondTimeAndKeepsTheFirst)
{
    CMdiClientHook& hook = m_pFrame->m_wndMdiHook;
    // A refused call must leave the working installation untouched, as the checks that follow
    // confirm.
    EXPECT_FALSE(hook.Install(m_pFrame, TCS_HOTTRACK));
    EXPECT_EQ(hook.GetMainFrame(), m_pFrame.data());
    EXPECT_EQ(m_pFrame->GetLayoutHook(), &hook);
    EXPECT_TRUE(Tabs().IsWindowCreated());
    // Still working.
    OpenAndSettle(QStringLiteral("/logs/still.log"));
    EXPECT_EQ(TabTexts(), QStringList{QStringLiteral("still.log")});

    // A main window that is no MDI frame is refused and left as it is.
    CMdiClientHook other;
    QMainWindow plain;
    EXPECT_FALSE(other.Install(&plain, TCS_HOTTRACK));
    EXPECT_FALSE(other.Install(nullptr, TCS_HOTTRACK));
    EXPECT_EQ(other.GetMainFrame(), nullptr);
    // Install must turn the window down before creating the strip, or a strip without a frame
    // would be left over.
    EXPECT_FALSE(other.GetTabCtrl().IsWindowCreated());
    EXPECT_EQ(other.GetTabCtrl().parentWidget(), nullptr);
    // There is nothing to take out, since neither call installed anything.
    EXPECT_FALSE(other.Uninstall());
}

TEST_F(MdiTabStripTest, UninstallGivesTheClientTheWholeArea)
{
    OpenAndSettle(QStringLiteral("/logs/one.log"));
    CMdiClientHook& hook = m_pFrame->m_wndMdiHook;
    ASSERT_TRUE(hook.Uninstall());
    // The strip is a member of the hook, so Tabs() can still be asked after its window is gone.
    EXPECT_FALSE(Tabs().IsWindowCreated());
    EXPECT_EQ(Tabs().parentWidget(), nullptr);
    EXPECT_EQ(Tabs().GetItemCount(), 0);
    EXPECT_EQ(m_pFrame->GetLayoutHook(), nullptr);
    EXPECT_EQ(Client()->geometry(), m_pFrame->GetClientArea()->rect());
    // A second call reports false, as nothing is installed any more.
    EXPECT_FALSE(hook.Uninstall());

    // Installed again, it picks up the child that is open.
    ASSERT_TRUE(hook.Install(m_pFrame, TCS_HOTTRACK));
    // The child was opened before this installation, so its tab shows that the strip looks for
    // existing children and does not depend on seeing them created.
    ASSERT_TRUE(WaitFor([&] { return TabTexts() == QStringList{QStringLiteral("one.log")}; }));
}

TEST_F(MdiTabStripTest, StripIsNamedForAssistiveTechnology)
{
    EXPECT_EQ(Tabs().accessibleName(), QStringLiteral("열린 파일 탭"));
    EXPECT_FALSE(Tabs().GetTabBar()->accessibleName().isEmpty());
    // Masking first lets other style bits be set; these four must all be there, although Install
    // was given just TCS_HOTTRACK.
    EXPECT_EQ(Tabs().GetStyle() & (WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_HOTTRACK),
              WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_HOTTRACK);
}

TEST_F(MdiTabStripTest, UnknownWindowsHaveNoTab)
{
    CTestChild* one = OpenAndSettle(QStringLiteral("/logs/one.log"));
    QWidget stranger;
    EXPECT_EQ(Tabs().FindTab(nullptr), -1);
    EXPECT_EQ(Tabs().FindTab(&stranger), -1);
    // An unknown or null window is reported by the return value, and the tab that does exist keeps
    // its place.
    EXPECT_FALSE(Tabs().RemoveTab(&stranger));
    EXPECT_FALSE(Tabs().RemoveTab(nullptr));
    EXPECT_EQ(Tabs().FindTab(one), 0);
}

} // namespace

#include "MdiTabCtrlTest.moc"
