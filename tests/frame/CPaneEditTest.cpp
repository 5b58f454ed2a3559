/*
 * Drives a pane edit with synthetic key events and checks which clipboard and undo keys it handles
 * itself and which go on to the window's accelerators. The fixture puts the edit in a window whose
 * actions share those shortcuts, and signal spies on the actions tell who got a key. Other tests
 * call the key classification directly, with and without scan codes, and check how typing and
 * pasting are limited when auto-scroll is off. Most results are read from the edit's text and the
 * system clipboard, which the tests share, so each must set the clipboard before relying on it.
 */
#include "frame/CPaneEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with a pane edit and the frame's clipboard accelerators, so that
// a key the edit does not keep visibly reaches them.
class PaneEditTest : public ::testing::Test {
  protected:
    // The order matters: the window must be active before the edit can take focus, and window
    // shortcuts fire only in an active window. If an assertion fails here, GoogleTest skips the
    // test body.
    void SetUp() override
    {
        auto* pLayout = new QVBoxLayout(&m_window);
        m_pEdit = new CPaneEdit(&m_window);
        pLayout->addWidget(m_pEdit);
        // Holds the addresses of the fixture's pointers, so that the loop below can create each
        // action and store it in its member.
        const struct {
            QAction** ppAction;
            QList<QKeySequence> keys;
        } accels[] = {
            {&m_pCopy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
            {&m_pCut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
            {&m_pPaste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        };
        for (const auto& accel : accels) {
            *accel.ppAction = new QAction(&m_window);
            (*accel.ppAction)->setShortcuts(accel.keys);
            // A shortcut works only once its action belongs to a widget. Being a child of the
            // window is not enough.
            m_window.addAction(*accel.ppAction);
        }
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_pEdit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_pEdit->hasFocus(); }));

        m_pEdit->setText(QStringLiteral("hello world"));
        m_pEdit->setSelection(6, 5); // "world"
        // Differs from the selected "world", so a copy or cut that should not happen shows up in
        // the clipboard.
        QApplication::clipboard()->setText(QStringLiteral("clip"));
    }

    // Press, held-key repeats, release: what a user holding the key sends.
    void HoldKey(Qt::Key key, int nRepeats)
    {
        QTest::keyPress(m_pEdit, key, Qt::ControlModifier);
        for (int i = 0; i < nRepeats; ++i) {
            // The last argument marks the event as an auto-repeat, which is how the edit can tell
            // it from a new press. sendEvent delivers it straight to the edit, without the
            // shortcut lookup that QTest key presses go through.
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::ControlModifier, QString(), true);
            QApplication::sendEvent(m_pEdit, &repeat);
        }
        QTest::keyRelease(m_pEdit, key, Qt::ControlModifier);
    }

    QString Clipboard() const { return QApplication::clipboard()->text(); }

    // Owns the edit and the actions through Qt's parent links, so the fixture needs no TearDown.
    QWidget m_window;
    CPaneEdit* m_pEdit = nullptr;
    QAction* m_pCopy = nullptr;
    QAction* m_pCut = nullptr;
    QAction* m_pPaste = nullptr;
};

TEST_F(PaneEditTest, ClipboardKeysActOnceAndNeverReachTheAccelerators)
{
    QSignalSpy spyCopy(m_pCopy, &QAction::triggered);
    QSignalSpy spyCut(m_pCut, &QAction::triggered);
    QSignalSpy spyPaste(m_pPaste, &QAction::triggered);

    QTest::keyClick(m_pEdit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("world"));
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("hello world"));

    // The copy above already left "world" in the clipboard, so here it is the shortened text that
    // proves the cut.
    QTest::keyClick(m_pEdit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("world"));
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("hello "));

    // Held down: one paste, however long the key repeats.
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    HoldKey(Qt::Key_V, 5);
    // The cut left the cursor after "hello ". If repeats counted, the press and its five repeats
    // would paste "ab" six times.
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("hello ab"));

    // One undo per press too: the paste goes, the cut stays.
    HoldKey(Qt::Key_Z, 3);
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("hello "));
    QTest::keyClick(m_pEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("hello world"));

    EXPECT_EQ(spyCopy.count(), 0);
    EXPECT_EQ(spyCut.count(), 0);
    EXPECT_EQ(spyPaste.count(), 0);
}

// The counterpart of the test above: the same three commands on their older keys must trigger the
// actions and leave the edit alone.
TEST_F(PaneEditTest, InsertAndDeleteClipboardKeysAreLeftToTheFrame)
{
    QSignalSpy spyCopy(m_pCopy, &QAction::triggered);
    QSignalSpy spyCut(m_pCut, &QAction::triggered);
    QSignalSpy spyPaste(m_pPaste, &QAction::triggered);

    QTest::keyClick(m_pEdit, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(m_pEdit, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(m_pEdit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(spyCopy.count(), 1);
    EXPECT_EQ(spyCut.count(), 1);
    EXPECT_EQ(spyPaste.count(), 1);
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("hello world"));
    // The actions have no slots connected, so a changed clipboard or text could only come from the
    // edit acting as well.
    EXPECT_EQ(Clipboard(), QStringLiteral("clip"));

    // Without accelerators they still do nothing in the edit.
    for (QAction* pAction : m_window.actions())
        m_window.removeAction(pAction);
    // Qt's own line edits take these as standard clipboard keys on Windows and Linux, so doing
    // nothing here is a behaviour the edit has to provide.
    QTest::keyClick(m_pEdit, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(m_pEdit, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(m_pEdit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("hello world"));
    EXPECT_EQ(Clipboard(), QStringLiteral("clip"));
}

TEST_F(PaneEditTest, ReadOnlyEditOnlyCopies)
{
    m_pEdit->setReadOnly(true);
    QTest::keyClick(m_pEdit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(m_pEdit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(m_pEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("hello world"));
    EXPECT_EQ(Clipboard(), QStringLiteral("clip"));
    // Copy comes last because it replaces "clip", which the checks above need to show that the cut
    // did nothing.
    QTest::keyClick(m_pEdit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("world"));
}

// Keys are known by position where the platform gives a scan code: the key
// left of X is Z even where the layout calls it Y, and the key that says Z on
// such a layout is not.
TEST(PaneEditKeyTest, ScanCodeDecidesWhenThereIsOne)
{
    using Key = CPaneEdit::ClipboardKey;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        quint32 nScanCode;
        Key expected;
    };
    // Scan code 0 stands for none, and then the Qt key decides. Otherwise the code wins: Key_Y
    // with 52 is Undo, while Key_Z with 29 is None. Ctrl is required, Shift may be added, and Alt
    // rules the key out.
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 0, Key::Undo},
        {Qt::Key_X, Qt::ControlModifier, 0, Key::Cut},
        {Qt::Key_C, Qt::ControlModifier, 0, Key::Copy},
        {Qt::Key_V, Qt::ControlModifier, 0, Key::Paste},
        {Qt::Key_Y, Qt::ControlModifier, 52, Key::Undo},
        {Qt::Key_Z, Qt::ControlModifier, 29, Key::None},
        {Qt::Key_unknown, Qt::ControlModifier, 53, Key::Cut},
        {Qt::Key_unknown, Qt::ControlModifier, 54, Key::Copy},
        {Qt::Key_unknown, Qt::ControlModifier, 55, Key::Paste},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 54, Key::Copy},
        {Qt::Key_C, Qt::NoModifier, 54, Key::None},
        {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, 54, Key::None},
        {Qt::Key_Insert, Qt::ControlModifier, 0, Key::None},
        {Qt::Key_A, Qt::ControlModifier, 0, Key::None},
    };
    for (const Case& c : cases) {
        // This constructor takes the native scan code. The two zeros after it are the native
        // virtual key and native modifiers.
        QKeyEvent event(QEvent::KeyPress, c.key, c.mods, c.nScanCode, 0, 0);
        EXPECT_EQ(CPaneEdit::ClassifyKey(event), c.expected) << c.key << " scan " << c.nScanCode;
    }
}

// Runs the scan code path through real event delivery. The event is built by hand because QTest's
// key functions take no scan code.
TEST_F(PaneEditTest, ScanCodeKeyPressActs)
{
    // The copy position with a layout that reports another key there.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::ControlModifier, 54, 0, 0);
    QApplication::sendEvent(m_pEdit, &press);
    EXPECT_EQ(Clipboard(), QStringLiteral("world"));
}

} // namespace

namespace {

// Needs no parent window or accelerators, so it builds a bare edit 60 pixels wide.
TEST(PaneEditWidthTest, WithoutAutoScrollTextStopsAtTheVisibleWidth)
{
    CPaneEdit edit;
    edit.resize(60, 20);
    edit.show();
    edit.SetAutoHScroll(false);
    QTest::keyClicks(&edit, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    const QString strTyped = edit.text();
    EXPECT_FALSE(strTyped.isEmpty());
    EXPECT_LT(strTyped.size(), 20);
    EXPECT_TRUE(edit.FitsVisibleWidth(strTyped));
    // How many letters fit depends on the font, so no count is expected. Instead the typed text
    // must fit and one more W must not, which makes it the longest that fits.
    EXPECT_FALSE(edit.FitsVisibleWidth(strTyped + QLatin1Char('W')));

    // A paste that would not fit is refused whole.
    edit.clear();
    QApplication::clipboard()->setText(QStringLiteral("a much longer text than sixty pixels"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(edit.text().isEmpty());

    // With auto-scroll on again, the edit takes all of it.
    edit.SetAutoHScroll(true);
    // Pastes the same clipboard text that was refused above, so only the auto-scroll setting
    // differs.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("a much longer text than sixty pixels"));
}

} // namespace
