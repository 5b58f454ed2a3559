#include "FrameworkFixtures.h"

#include "framework/CMDIFrameWnd.h"

#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A frame on screen with one child holding a view that has no size hint,
// as the program's views are.
struct ChildSizeFixture : ::testing::Test {
    CMDIFrameWnd frame;
    RecordingChild* child = new RecordingChild;

    void SetUp() override
    {
        child->SetView(new RecordingView);
        frame.resize(800, 600);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    QSize Client() const { return frame.GetMDIClient()->viewport()->size(); }
};

} // namespace

TEST_F(ChildSizeFixture, AChildShownMaximisedFirstRestoresToTheDefaultSize)
{
    frame.AddChild(child);
    child->ActivateFrame(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(QTest::qWaitFor([&] { return child->isMaximized(); }));
    frame.MDIRestore(child);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isMaximized(); }));
    EXPECT_EQ(child->size(), QSize(Client().width() * 3 / 4, Client().height() * 3 / 4));
    // The view inside has room to show its text, not the caption bar alone.
    EXPECT_GT(child->GetActiveView()->height(), Client().height() / 2);
}

TEST_F(ChildSizeFixture, DefaultSizeCases)
{
    struct Case {
        const char* name;
        QSize frameSize;
        QSize given; // invalid: the child is not sized before it is added
        QSize expected;
    };
    const Case cases[] = {
        {"a child sized by its owner keeps that size", {800, 600}, {300, 200}, {300, 200}},
        {"a tiny client still gives a usable child", {200, 150}, {}, CMDIFrameWnd::kMinDefaultChildSize},
    };
    for (const Case& c : cases) {
        auto* pChild = new RecordingChild;
        pChild->SetView(new RecordingView);
        frame.resize(c.frameSize);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.size() == c.frameSize; })) << c.name;
        if (c.given.isValid())
            pChild->resize(c.given);
        frame.AddChild(pChild);
        pChild->ActivateFrame(SW_SHOWNORMAL);
        EXPECT_EQ(pChild->size(), c.expected) << c.name;
        delete pChild;
    }
    delete child;
}
