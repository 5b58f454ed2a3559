/*
 * Checks the path of a key press through an application-wide event filter: from the focused widget
 * outward through its parents, then to the frame's accelerators. A widget on the way may look at
 * the key and pass it on by returning false, or end the trip by returning true. The fixture logs
 * each stop in order, so a test clicks a key on the edit and compares the whole log. The last test
 * stands alone and covers a handler that loses the focus while it runs.
 */
#include "FrameworkFixtures.h"

#include "framework/CMDIFrameWnd.h"
#include "framework/CPreTranslateFilter.h"
#include "framework/IPreTranslateMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An edit that takes F9 for itself and watches Escape go by.
class ChainEdit : public QLineEdit, public IPreTranslateMessage {
  public:
    std::vector<std::string>* log = nullptr;
    bool PreTranslateMessage(QKeyEvent* e) override
    {
        // Compares the key without its modifiers, so Ctrl+F9 is taken here too, although the frame
        // has an accelerator for it.
        if (e->key() == Qt::Key_F9) {
            log->push_back("edit F9");
            return true;
        }
        if (e->key() == Qt::Key_Escape)
            log->push_back("edit saw Escape");
        return false;
    }
};

class ChainView : public RecordingView, public IPreTranslateMessage {
  public:
    bool PreTranslateMessage(QKeyEvent* e) override
    {
        // Logs and still returns false, so the key goes on outward from here.
        if (e->key() == Qt::Key_Escape)
            log->push_back("view Escape");
        return false;
    }
};

using ChainFrame = Recording<CMDIFrameWnd>;

struct KeyChain : ::testing::Test {
    CPreTranslateFilter filter;
    ChainFrame frame;
    RecordingChild* child = new RecordingChild;
    ChainView* view = new ChainView;
    ChainEdit* edit = new ChainEdit;
    std::vector<std::string> log;

    void SetUp() override
    {
        qApp->installEventFilter(&filter);
        frame.log = &log;
        view->log = &log;
        edit->log = &log;
        edit->setParent(view);
        child->SetView(view);
        frame.AddChild(child);
        frame.AddAccelerator(QKeyCombination(Qt::ControlModifier, Qt::Key_O), 57601);
        // Registered without a handler on purpose: one test needs an accelerator whose command
        // nobody runs.
        frame.AddAccelerator(QKeyCombination(Qt::ControlModifier, Qt::Key_V), 57637);
        frame.AddAccelerator(QKeyCombination(Qt::ControlModifier, Qt::Key_F9), 57680);
        frame.Handle(57601, "open");
        frame.Handle(57680, "next pane");
        frame.resize(400, 300);
        frame.show();
        child->showMaximized();
        QApplication::setActiveWindow(&frame);
        edit->setFocus();
        // The chain starts at the focus widget, so no test may send a key before the edit has the
        // focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
    }
    // Undoes the installation in SetUp, so the application does not keep a filter that goes away
    // with the fixture.
    void TearDown() override { qApp->removeEventFilter(&filter); }
};

} // namespace

TEST_F(KeyChain, InnerWidgetsSeeKeysFirstAndMayConsumeThem)
{
    QTest::keyClick(edit, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(log, std::vector<std::string>{"edit F9"}); // the accelerator never saw it
}

TEST_F(KeyChain, KeysPassOutwardOnceEach)
{
    QTest::keyClick(edit, Qt::Key_Escape);
    // Qt offers a key press that a widget ignores to its parent next, so an application filter can
    // meet the same press again. Comparing the full log catches a second round.
    EXPECT_EQ(log, (std::vector<std::string>{"edit saw Escape", "view Escape"}));
}

TEST_F(KeyChain, AcceleratorsRunTheirCommand)
{
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(log, std::vector<std::string>{"open"});
}

TEST_F(KeyChain, AnAcceleratorWithoutHandlerStillSwallowsItsKey)
{
    edit->setText("abc");
    // With everything selected, a paste that got through would replace "abc", so the text shows
    // whether the edit received the key.
    edit->selectAll();
    QApplication::clipboard();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(edit->text(), "abc"); // nothing was pasted over the selection
}

namespace {

// Opens and closes a window from inside the chain, as a find dialog does,
// so that for a moment no widget has the focus.
class DialogEdit : public QLineEdit, public IPreTranslateMessage {
  public:
    int opened = 0;
    int pressesSeen = 0;
    void keyPressEvent(QKeyEvent* e) override
    {
        // Counts presses that reach the edit as ordinary input, which a consumed key must not do.
        if (e->key() == Qt::Key_F)
            ++pressesSeen;
        QLineEdit::keyPressEvent(e);
    }
    bool PreTranslateMessage(QKeyEvent* e) override
    {
        if (e->key() != Qt::Key_F || !(e->modifiers() & Qt::ControlModifier))
            return false;
        ++opened;
        QWidget popup;
        popup.show();
        popup.activateWindow();
        popup.setFocus();
        // Runs the event loop inside the handler, so the focus changes are processed while the
        // filter is still waiting for the answer.
        QCoreApplication::processEvents();
        popup.close();
        // Leaves the edit without focus on return, so the filter cannot rely on the focus widget
        // being the same as before the call.
        clearFocus();
        return true;
    }
};

} // namespace

TEST(KeyChainDialog, AConsumedKeyStaysConsumedAfterADialogTookTheFocus)
{
    CPreTranslateFilter filter;
    qApp->installEventFilter(&filter);
    QWidget window;
    auto* edit = new DialogEdit;
    edit->setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    qApp->removeEventFilter(&filter);
    // One press must run the handler once, even though the focus moved in the meantime.
    EXPECT_EQ(edit->opened, 1);
    EXPECT_EQ(edit->pressesSeen, 0); // the key never arrived as typing
}
