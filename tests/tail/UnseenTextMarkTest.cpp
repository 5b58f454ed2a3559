/*
 * Checks when a log view flags text that arrived while its window was in the background, and how
 * that flag reaches the window's tab. The fixture opens two real log files in two child windows of
 * one frame, and the tests then append to a file and call the view's poll or load directly, so no
 * timer is needed. Each outcome is read from the view itself and, in some tests, also through the
 * tab's query on its child window. A last test checks the marked strings without a fixture.
 */
#include "CScriptedHost.h"
#include "CViewHarness.h"
#include "TempDir.h"

#include "framework/CMDIChildWnd.h"
#include "framework/CProfileStore.h"
#include "tabs/CTabMark.h"
#include "tail/CCp949Decoder.h"
#include "tail/CPelmoraView.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "res/resource.h"

namespace {

// Two windows in one main window, each on a log of its own in a folder of
// the test's own; the second is the active one.
struct MarkFixture : ::testing::Test {
    // Declared first because members initialise in order: both log paths and the profile path
    // below are built from it, and it is destroyed after everything that uses them.
    TempDir dir;
    std::string frontPath = dir.file("front.log");
    std::string backPath = dir.file("back.log");
    std::unique_ptr<CProfileStore> profile =
        std::make_unique<CProfileStore>(QString::fromStdString(dir.file("Skarvo.conf")));
    CScriptedHost host;
    CDocument backDoc;
    CDocument frontDoc;
    CViewHarness harness;
    CPelmoraView* back = nullptr;
    CPelmoraView* front = nullptr;
    CMDIChildWnd* backChild = nullptr;
    CMDIChildWnd* frontChild = nullptr;

    void SetUp() override
    {
        TempDir::write(backPath, "back 1\n");
        TempDir::write(frontPath, "front 1\n");
        backDoc.SetPathName(QString::fromStdString(backPath));
        back = harness.Open(backDoc, &host, profile.get());
        // Taken now because the second window is built by hand, not through the harness.
        backChild = harness.child;

        frontDoc.SetPathName(QString::fromStdString(frontPath));
        front = new CPelmoraView;
        front->SetHost(&host);
        front->SetProfile(profile.get());
        front->AttachDocument(&frontDoc);
        frontChild = new CMDIChildWnd;
        frontChild->SetView(front);
        harness.frame.AddChild(frontChild);
        frontChild->showMaximized();
        harness.frame.MDIActivate(frontChild);
        front->OnInitialUpdate();
        // The tests rely on this: if the front window were not active, the back one would not
        // count as background.
        ASSERT_EQ(harness.frame.MDIGetActive(), frontChild);
    }
    // Runs before the members are destroyed, so the front view goes while its document, host,
    // profile and frame still exist.
    void TearDown() override { delete frontChild; }
};

} // namespace

TEST_F(MarkFixture, ABackgroundAppendMarksTheWindowAndActivatingItClearsTheMark)
{
    EXPECT_FALSE(back->HasUnseenText());
    EXPECT_FALSE(CTabMark::Query(backChild));
    TempDir::append(backPath, "back 2\n");
    back->PollTail();
    EXPECT_TRUE(back->HasUnseenText());
    EXPECT_TRUE(CTabMark::Query(backChild));

    harness.frame.MDIActivate(backChild);
    // Waits up to 2000 ms with events being processed, so the mark need not be gone as soon as
    // activation returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !back->HasUnseenText(); }, 2000));
    EXPECT_FALSE(CTabMark::Query(backChild));
}

TEST_F(MarkFixture, TheActiveWindowIsNeverMarked)
{
    TempDir::append(frontPath, "front 2\n");
    front->PollTail();
    // Proves the poll did read the new line; without this, a missing mark could just mean nothing
    // arrived.
    EXPECT_EQ(DisplayText(front->GetLogCtrl()), "front 1\nfront 2\n");
    EXPECT_FALSE(front->HasUnseenText());
    EXPECT_FALSE(CTabMark::Query(frontChild));
}

TEST_F(MarkFixture, AnAppendTheFilterHidesDoesNotMark)
{
    host.m_bFilter = true;
    host.m_strFilter = "오류";
    back->LoadTail(); // the filter switch reloads every view
    EXPECT_FALSE(back->HasUnseenText());
    TempDir::append(backPath, "back 2 ok\nback 3 ok\n");
    back->PollTail();
    // The file grew by two lines, yet none contains the filter text, so nothing new is displayed.
    EXPECT_EQ(DisplayText(back->GetLogCtrl()), "");
    EXPECT_FALSE(back->HasUnseenText());

    // A line the filter lets through does.
    TempDir::append(backPath, CCp949Decoder().Encode("back 4 오류\n"));
    back->PollTail();
    EXPECT_EQ(DisplayText(back->GetLogCtrl()), "back 4 오류\n");
    EXPECT_TRUE(back->HasUnseenText());
}

TEST_F(MarkFixture, ClearingStoppingAndFullLoadsDoNotMark)
{
    ASSERT_TRUE(back->OnCmdMsg(ID_VIEW_CLEAR, nullptr));
    ASSERT_TRUE(back->OnCmdMsg(ID_TAIL_STOP, nullptr));
    TempDir::append(backPath, "back 2\n");
    EXPECT_FALSE(back->IsRunning());
    back->LoadTail();
    EXPECT_FALSE(back->HasUnseenText());
    // Truncated and written again: a full load, shown from the start.
    TempDir::write(backPath, "new\n");
    // The file shrank from 14 bytes to 4, so this poll cannot simply continue from the old end.
    back->PollTail();
    EXPECT_EQ(DisplayText(back->GetLogCtrl()), "new\n");
    EXPECT_FALSE(back->HasUnseenText());
}

TEST(TabMark, TextAndToolTipCarryTheMarkOnlyWhenMarked)
{
    EXPECT_EQ(CTabMark::Text(QStringLiteral("app.log"), false), QStringLiteral("app.log"));
    EXPECT_EQ(CTabMark::Text(QStringLiteral("app.log"), true), QStringLiteral("● app.log"));
    EXPECT_EQ(CTabMark::ToolTip(QStringLiteral("/var/log/app.log — CP949"), false),
              QStringLiteral("/var/log/app.log — CP949"));
    EXPECT_EQ(CTabMark::ToolTip(QStringLiteral("/var/log/app.log — CP949"), true),
              QStringLiteral("/var/log/app.log — CP949 — 새 내용 있음"));
    // A window that does not answer is not marked.
    QWidget plain;
    EXPECT_FALSE(CTabMark::Query(&plain));
    EXPECT_FALSE(CTabMark::Query(nullptr));
}
