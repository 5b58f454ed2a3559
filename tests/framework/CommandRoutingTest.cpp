/*
 * Checks which target a frame window picks for a command and how its actions follow that choice.
 * The fixture nests a view in a child in a frame, with an application target behind them, and
 * gives them one shared log. Handlers write their name there, so a test routes an id through the
 * frame and reads who ran it. UpdateCommandUI asks the same chain to set the state of the actions.
 * The last test puts a focused edit in front of the chain.
 */
#include "FrameworkFixtures.h"

#include "framework/CMDIFrameWnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using RoutingFrame = Recording<CMDIFrameWnd>;

struct RoutingFixture : ::testing::Test {
    RoutingFrame frame;
    RecordingTarget app;
    // Raw pointers, since closing the child deletes it together with its view. A test that closes
    // it must not touch either pointer again.
    RecordingChild* child = new RecordingChild;
    RecordingView* view = new RecordingView;
    std::vector<std::string> log;

    void SetUp() override
    {
        frame.log = &log;
        app.log = &log;
        child->log = &log;
        view->log = &log;
        frame.SetAppTarget(&app);
        child->SetView(view);
        frame.AddChild(child);
        frame.resize(400, 300);
        frame.show();
        child->show();
        // The view and child take part in routing through the active child, so the tests need this
        // one active before they send a command.
        frame.MDIActivate(child);
    }
};

} // namespace

// Each row: which targets handle command 1000; the one that must run it.
TEST_F(RoutingFixture, TheInnermostHandlerRunsTheCommand)
{
    struct Row {
        bool inView, inChild, inFrame, inApp;
        const char* expected;
    };
    const Row rows[] = {
        {true, true, true, true, "view"},
        {false, true, true, true, "child"},
        {false, false, true, true, "frame"},
        {false, false, false, true, "app"},
    };
    int id = 1000;
    for (const Row& r : rows) {
        // A fresh id for each row, 1001 to 1004, because handlers mapped for earlier rows stay in
        // place. With one shared id the view's handler from the first row would answer the later
        // rows as well.
        ++id;
        if (r.inView)
            view->Handle(id, "view");
        if (r.inChild)
            child->Handle(id, "child");
        if (r.inFrame)
            frame.Handle(id, "frame");
        if (r.inApp)
            app.Handle(id, "app");
        log.clear();
        EXPECT_TRUE(frame.RouteCommand(id));
        // Exactly one entry shows that the outer handlers did not run as well, and makes the read
        // of log[0] valid.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], r.expected);
    }
}

TEST_F(RoutingFixture, AnUnhandledCommandIsDisabledAndDoesNothing)
{
    QAction* handled = frame.CommandAction(2001);
    // No target maps 2002, so the update pass has to grey this action while it leaves 2001
    // enabled.
    QAction* orphan = frame.CommandAction(2002);
    view->Handle(2001, "view");
    frame.UpdateCommandUI();
    EXPECT_TRUE(handled->isEnabled());
    EXPECT_FALSE(orphan->isEnabled());
    EXPECT_FALSE(frame.RouteCommand(2002));
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutingFixture, UpdateHandlersDecideEnabledAndChecked)
{
    bool running = true;
    view->Handle(2010, "start");
    // The lambda reads running by reference each time it is called, so flipping the variable below
    // changes the answer without mapping again.
    view->HandleUpdate(2010, [&](CCmdUI& ui) { ui.Enable(!running); });
    // 2011 has an update handler but no command handler, and its check mark must still be set.
    view->HandleUpdate(2011, [&](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(running ? 1 : 0);
    });
    QAction* start = frame.CommandAction(2010);
    QAction* check = frame.CommandAction(2011);
    frame.UpdateCommandUI();
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(check->isChecked());
    // A disabled command is not run even when asked directly.
    EXPECT_FALSE(frame.RouteCommand(2010));
    EXPECT_TRUE(log.empty());

    running = false;
    // The actions keep the state of the last update pass, so this must come before trigger(),
    // which does nothing on a disabled QAction.
    frame.UpdateCommandUI();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(check->isChecked());
    start->trigger();
    EXPECT_EQ(log, std::vector<std::string>{"start"});
}

TEST_F(RoutingFixture, WithNoChildTheViewCommandsAreDisabled)
{
    view->Handle(2020, "view");
    QAction* a = frame.CommandAction(2020);
    frame.UpdateCommandUI();
    EXPECT_TRUE(a->isEnabled());
    child->close(); // deletes child and view
    // The deletion is deferred and no event loop runs here to carry it out, so it is forced before
    // the frame is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.UpdateCommandUI();
    EXPECT_EQ(frame.MDIGetActive(), nullptr);
    // The action belongs to the frame's side and outlives the view, so its state has to drop once
    // nobody handles 2020.
    EXPECT_FALSE(a->isEnabled());
}

namespace {

// An edit of the frame's own (as in a bar) that handles commands itself.
class RecordingEdit : public QLineEdit, public CCmdTarget {
  public:
    std::vector<std::string>* log = nullptr;
    bool enabled = true;
    void Handle(int nID, std::string name)
    {
        MapCommand(nID, [this, name] {
            if (log)
                log->push_back(name);
        });
        // Reads enabled at each update, so a test can switch the command off without mapping it
        // again.
        MapUpdate(nID, [this](CCmdUI& ui) { ui.Enable(enabled); });
    }
};

} // namespace

TEST_F(RoutingFixture, TheFocusWidgetOfTheFrameIsAskedFirst)
{
    auto* edit = new RecordingEdit;
    edit->log = &log;
    edit->setParent(&frame);
    edit->show();
    edit->Handle(2030, "edit");
    view->Handle(2030, "view");
    view->Handle(2031, "view");
    view->setFocusPolicy(Qt::StrongFocus);
    frame.activateWindow();
    // Qt gives a widget keyboard focus only while its window is active, so the rows below depend
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    struct Row {
        QWidget* focus;
        bool editEnabled;
        int nID;
        bool handled;
        const char* expected; // nullptr: nobody runs it
    };
    const Row rows[] = {
        {edit, true, 2030, true, "edit"},
        // Disabled where the user is: not passed on to the view.
        {edit, false, 2030, false, nullptr},
        // Not the edit's command: the usual way.
        {edit, true, 2031, true, "view"},
        {view, true, 2030, true, "view"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected ? r.expected : "none");
        r.focus->setFocus(Qt::OtherFocusReason);
        // Focus may arrive late. Routing before it does would test the previous row's focus
        // widget.
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.focus->hasFocus(); }));
        edit->enabled = r.editEnabled;
        log.clear();
        EXPECT_EQ(frame.RouteCommand(r.nID), r.handled);
        if (r.expected) {
            EXPECT_EQ(log, std::vector<std::string>{r.expected});
        } else {
            EXPECT_TRUE(log.empty());
        }
    }

    // A focus widget in another window is not the frame's.
    RecordingEdit other;
    other.log = &log;
    other.Handle(2030, "other");
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.hasFocus(); }));
    log.clear();
    // The last row left the edit enabled and the focus on the view, so "view" shows that the
    // handler in the other window was passed over.
    EXPECT_TRUE(frame.RouteCommand(2030));
    EXPECT_EQ(log, std::vector<std::string>{"view"});
}
