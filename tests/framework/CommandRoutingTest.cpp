#include "FrameworkFixtures.h"

#include "framework/CMDIFrameWnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

using RoutingFrame = Recording<CMDIFrameWnd>;

struct RoutingFixture : ::testing::Test {
    RoutingFrame frame;
    RecordingTarget app;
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
        {true, true, true, true, "view"},   {false, true, true, true, "child"},
        {false, false, true, true, "frame"}, {false, false, false, true, "app"},
    };
    int id = 1000;
    for (const Row& r : rows) {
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
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], r.expected);
    }
}

TEST_F(RoutingFixture, AnUnhandledCommandIsDisabledAndDoesNothing)
{
    QAction* handled = frame.CommandAction(2001);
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
    view->HandleUpdate(2010, [&](CCmdUI& ui) { ui.Enable(!running); });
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.UpdateCommandUI();
    EXPECT_EQ(frame.MDIGetActive(), nullptr);
    EXPECT_FALSE(a->isEnabled());
}
