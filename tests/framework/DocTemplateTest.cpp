/*
 * Checks how a document template turns a path into a document with a child window and a view, and
 * when it lets the document go. The fixture's view factory notes each view it makes, so a test can
 * count them and inspect their state. Closing windows takes effect through deferred deletion,
 * which the tests flush by hand.
 */
#include "FrameworkFixtures.h"

#include "framework/CDocTemplate.h"
#include "framework/CMDIFrameWnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

struct DocTemplateFixture : ::testing::Test {
    CMDIFrameWnd frame;
    std::vector<RecordingView*> views;
    CDocTemplate tmpl{129, [] { return new CDocument; }, [] { return new CMDIChildWnd; },
                      [this] {
                          auto* v = new RecordingView;
                          // Kept for inspection only. The pointer dangles once the view's window
                          // has been closed and deleted.
                          views.push_back(v);
                          return v;
                      }};
    void SetUp() override
    {
        tmpl.SetMainFrame(&frame);
        frame.resize(600, 400);
        frame.show();
    }
};

} // namespace

TEST_F(DocTemplateFixture, OpeningMakesDocumentFrameAndViewOnce)
{
    CDocument* doc = tmpl.OpenDocumentFile("/var/log/../log/app.log");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), "/var/log/app.log");
    EXPECT_EQ(doc->GetTitle(), "app.log");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->initialUpdates, 1);
    EXPECT_EQ(views[0]->GetDocument(), doc);
    EXPECT_EQ(frame.GetMDIClient()->subWindowList().size(), 1);

    // The same path again only activates the open window.
    EXPECT_EQ(tmpl.OpenDocumentFile("/var/log/app.log"), doc);
    EXPECT_EQ(views.size(), 1u);
    EXPECT_EQ(frame.GetMDIClient()->subWindowList().size(), 1);
}

TEST_F(DocTemplateFixture, RelativePathsBecomeAbsolute)
{
    CDocument* doc = tmpl.OpenDocumentFile("some.log");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), QDir::cleanPath(QDir::currentPath() + "/some.log"));
}

TEST_F(DocTemplateFixture, ASecondWindowNumbersCaptionsAndClosingTheLastDropsTheDocument)
{
    CDocument* doc = tmpl.OpenDocumentFile("/tmp/a.log");
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* second = tmpl.CreateNewFrame(doc);
    ASSERT_NE(second, nullptr);
    // CreateNewFrame alone is half of the job. This second step completes the new window before
    // the captions are read.
    tmpl.InitialUpdateFrame(second, doc);
    auto frames = frame.GetMDIClient()->subWindowList();
    ASSERT_EQ(frames.size(), 2);
    QStringList titles{frames[0]->windowTitle(), frames[1]->windowTitle()};
    // Sorted so that the test does not depend on the order in which the area lists its windows.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"a.log:1", "a.log:2"}));

    frames[0]->close();
    // One of two windows is gone: the document stays, and the remaining caption loses its number.
    // The list is fetched anew below because frames still holds the deleted window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tmpl.GetDocuments().size(), 1u);
    EXPECT_EQ(frame.GetMDIClient()->subWindowList().first()->windowTitle(), "a.log");
    frame.GetMDIClient()->subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tmpl.GetDocuments().empty());
}
