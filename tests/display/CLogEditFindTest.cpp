/*
 * Tests searching in the log display at three levels: FindNext called directly, the keys that
 * start or repeat a search, and the CDlgFind dialog itself. In the key tests events sent to the
 * control pass the filter installed on the application, and a runner set in SetUp stands in for
 * the dialog, so the answer given beforehand with Answer decides what Ctrl+F does. An accepted
 * text becomes the last search text, which F3 and Shift+F3 use again. The tests with a real dialog
 * arrange the user's actions before it opens, because exec blocks the caller until it closes.
 */
#include "DisplayTestSupport.h"

#include "display/CDlgFind.h"
#include "framework/CPreTranslateFilter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace {

using Sci = QsciScintillaBase;

// Selection as (start, end) in the component's positions.
std::pair<long, long> Selection(CLogEditCtrl& ctrl)
{
    long start = 0;
    long end = 0;
    ctrl.GetSelectionRange(start, end);
    return {start, end};
}

// ---- FindNext on its own ----------------------------------------------------

TEST_F(CDisplayFixture, FindNextCases)
{
    struct SCase {
        const char* name;
        std::string text;
        long caret;
        std::string find;
        bool found;
        long selStart;
        long selEnd;
    };
    // The two matches are at bytes 7 to 13 and 21 to 27. A caret at 8 is already inside the first,
    // so the second is the answer.
    const std::string korean = "접속 오류 다시 오류";
    const SCase cases[] = {
        {"not case-sensitive", "an ERROR here", 0, "error", true, 3, 8},
        {"from the caret on", "error a error b", 1, "error", true, 8, 13},
        {"wraps to a match at position 0", "error a error b", 14, "error", true, 0, 5},
        {"match at 0 with the caret behind it", "error x", 7, "error", true, 0, 5},
        {"match ending at the end of the text", "abc error", 0, "error", true, 4, 9},
        {"not whole-word", "errors", 0, "error", true, 0, 5},
        {"Korean, from the caret", korean, 8, "오류", true, 21, 27},
        {"absent", "abc def", 2, "zzz", false, 2, 2},
    };
    for (const SCase& c : cases) {
        m_ctrl.SetText(c.text.c_str());
        // SetText leaves the caret on the last line, so the starting point has to be set after it.
        Send(Sci::SCI_GOTOPOS, c.caret);
        EXPECT_EQ(m_ctrl.FindNext(c.find.c_str()), c.found) << c.name;
        EXPECT_EQ(Selection(m_ctrl), std::make_pair(c.selStart, c.selEnd)) << c.name;
        // The caret ends behind the match, which lets a repeated FindNext go on to the next one.
        EXPECT_EQ(Caret(), c.selEnd) << c.name;
    }
}

TEST_F(CDisplayFixture, FindNextWithEmptyTextDoesNothing)
{
    m_ctrl.SetText("abc abc");
    // A real selection is there first, so a call that moved the caret or dropped the selection
    // would show.
    m_ctrl.SetSelectionRange(1, 3);
    EXPECT_FALSE(m_ctrl.FindNext(""));
    EXPECT_FALSE(m_ctrl.FindNext(nullptr));
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(1l, 3l));
}

// ---- Find command and keys --------------------------------------------------

// A window with the display, a line edit beside it and the frame's copy
// accelerator, with the key filter installed as the application does.
class CFindKeysTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The filter is taken off again in TearDown, since the application object outlives this
        // fixture and its m_filter member.
        qApp->installEventFilter(&m_filter);
        // The widgets and actions made here have m_window as parent or ancestor, which deletes
        // them; the raw pointers below own nothing.
        auto* pLayout = new QVBoxLayout(&m_window);
        m_pHost = new QWidget(&m_window);
        pLayout->addWidget(m_pHost, 1);
        m_pOtherEdit = new QLineEdit(&m_window);
        pLayout->addWidget(m_pOtherEdit);
        m_pOtherButton = new QPushButton(QStringLiteral("다른 단추"), &m_window);
        pLayout->addWidget(m_pOtherButton);
        m_pCopyAction = new QAction(&m_window);
        m_pCopyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        // Added to the window, the action's shortcut works for a focus anywhere in it, the display
        // included, unless the focused widget claims the key first.
        m_window.addAction(m_pCopyAction);
        m_pCtrlF3Action = new QAction(&m_window);
        m_pCtrlF3Action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
        m_window.addAction(m_pCtrlF3Action);

        ASSERT_TRUE(m_ctrl.Create(m_pHost, QRect(0, 0, 500, 300)));
        // Each run is counted, the offered text is kept for the test, and the prepared answer is
        // written where the dialog would leave its text. The return value plays the part of exec's
        // result.
        m_ctrl.SetFindDialogRunner([this](CDlgFind& dlg) {
            ++m_nDialogRuns;
            m_strOffered = dlg.m_strFindText;
            dlg.m_strFindText = m_strAnswer;
            return m_nAnswerCode;
        });
        m_window.resize(600, 450);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_ctrl.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_ctrl.hasFocus(); }));
    }
    void TearDown() override { qApp->removeEventFilter(&m_filter); }

    void SetUtf8Text(const std::string& utf8) { m_ctrl.SetText(utf8.c_str()); }
    void GotoPos(long pos) { m_ctrl.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos)); }
    void Answer(const QString& text, int code)
    {
        m_strAnswer = text;
        m_nAnswerCode = code;
    }

    CPreTranslateFilter m_filter;
    QWidget m_window;
    QWidget* m_pHost = nullptr;
    QLineEdit* m_pOtherEdit = nullptr;
    QPushButton* m_pOtherButton = nullptr;
    QAction* m_pCopyAction = nullptr;
    QAction* m_pCtrlF3Action = nullptr;
    // Create makes this a child of m_pHost. Declared after m_window, it is destroyed first and
    // leaves its parent; the other way round the window would delete a member as its child.
    CLogEditCtrl m_ctrl;

    int m_nDialogRuns = 0;
    QString m_strOffered;
    QString m_strAnswer;
    int m_nAnswerCode = QDialog::Rejected;
};

TEST_F(CFindKeysTest, CtrlFOffersSelectionThenLastTextAndSearchesOnOk)
{
    SetUtf8Text("시작 오류 A\n다음 오류 B\n끝 오류 C\n");
    // Nothing selected, nothing searched yet: an empty edit.
    Answer(QString(), QDialog::Rejected);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(m_nDialogRuns, 1);
    EXPECT_EQ(m_strOffered, QString());

    // OK: the dialog's text becomes the last search text and is found.
    GotoPos(0);
    Answer(QStringLiteral("오류"), QDialog::Accepted);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(m_ctrl.GetLastSearchText(), "오류");
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(7l, 13l));
    EXPECT_TRUE(m_ctrl.hasFocus());

    // Without a selection the last search text is offered.
    GotoPos(0);
    // GotoPos has dropped the selected 오류, which would be offered as a selection and hide that the
    // last search text is used.
    Answer(QString(), QDialog::Rejected);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(m_strOffered, QStringLiteral("오류"));
    // Cancel keeps the last search text and runs no search.
    EXPECT_EQ(m_ctrl.GetLastSearchText(), "오류");
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(0l, 0l));
    EXPECT_TRUE(m_ctrl.hasFocus());

    // A selection over several lines is offered whole, line break included.
    m_ctrl.SetSelectionRange(7, 26);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(m_strOffered, QStringLiteral("오류 A\n다음 오"));
    EXPECT_EQ(m_nDialogRuns, 4);
}

TEST_F(CFindKeysTest, F3RepeatsTheSearchAndMovesOn)
{
    SetUtf8Text("error one\nERROR two\nerror three\n");
    // F3 before any find: nothing happens.
    GotoPos(0);
    QTest::keyClick(&m_ctrl, Qt::Key_F3);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(0l, 0l));

    Answer(QStringLiteral("error"), QDialog::Accepted);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    // The first two lines are 10 bytes each, so the matches begin at 0, 10 and 20; the second
    // differs in case and is still found.
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(0l, 5l));
    QTest::keyClick(&m_ctrl, Qt::Key_F3);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(10l, 15l));
    QTest::keyClick(&m_ctrl, Qt::Key_F3);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(20l, 25l));
    QTest::keyClick(&m_ctrl, Qt::Key_F3); // wraps to the first
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(0l, 5l));
    // Shift+F3 goes back, round the start to the last one.
    QTest::keyClick(&m_ctrl, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(20l, 25l));
    EXPECT_EQ(m_ctrl.SendScintilla(Sci::SCI_GETCURRENTPOS), 25l);
    // With the caret at 25 a search back from the caret would meet the same match again, as it
    // ends there. The expected 10 shows that going back starts from the selection's start, 20.
    QTest::keyClick(&m_ctrl, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(10l, 15l));
    QTest::keyClick(&m_ctrl, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(0l, 5l));

    // Ctrl+F3 is not the display's: it reaches the frame's accelerator.
    QSignalSpy ctrlF3(m_pCtrlF3Action, &QAction::triggered);
    QTest::keyClick(&m_ctrl, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(0l, 5l));
    EXPECT_EQ(ctrlF3.count(), 1);

    // OK on an empty edit empties the last search text; F3 then does nothing.
    Answer(QString(), QDialog::Accepted);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(m_ctrl.GetLastSearchText(), "");
    // Position 3 lies inside the first match, where no search here ends, so an F3 that did
    // anything would show.
    GotoPos(3);
    QTest::keyClick(&m_ctrl, Qt::Key_F3);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(3l, 3l));
}

TEST_F(CFindKeysTest, EverySearchAnswersInTheMessagePane)
{
    // Matches at 0, 10 and 20.
    SetUtf8Text("error one\nERROR two\nerror three\n");
    QSignalSpy answers(&m_ctrl, &CLogEditCtrl::findAnswered);
    // Gives the text of the newest findAnswered signal; "(none)" keeps no signal at all apart from
    // an empty answer, which takes an earlier one back.
    const auto lastAnswer = [&] {
        return answers.isEmpty() ? QStringLiteral("(none)") : answers.last()[0].toString();
    };

    GotoPos(0);
    Answer(QStringLiteral("error"), QDialog::Accepted);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(answers.count(), 0); // a plain hit has nothing to add

    // The selection leaves the caret at 25 behind the last match, so F3 has to go round to 0.
    m_ctrl.SetSelectionRange(20, 25);
    QTest::keyClick(&m_ctrl, Qt::Key_F3);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(0l, 5l));
    EXPECT_EQ(lastAnswer(), QStringLiteral("끝까지 찾아서 처음부터 다시 찾음"));
    // The next plain hit takes the answer back.
    QTest::keyClick(&m_ctrl, Qt::Key_F3);
    EXPECT_EQ(lastAnswer(), QString());
    const int nAfterTakeBack = answers.count();
    QTest::keyClick(&m_ctrl, Qt::Key_F3);
    // The answer is already taken back, so another plain hit, here at 20, sends no signal.
    EXPECT_EQ(answers.count(), nAfterTakeBack);

    m_ctrl.SetSelectionRange(0, 5);
    QTest::keyClick(&m_ctrl, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(20l, 25l));
    EXPECT_EQ(lastAnswer(), QStringLiteral("처음까지 찾아서 끝부터 다시 찾음"));

    // Nothing found: said so, and the old hit is no longer selected as if
    // it were one; the caret stays where it was.
    Answer(QStringLiteral("없는말"), QDialog::Accepted);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(lastAnswer(), QStringLiteral("찾을 수 없음: 없는말"));
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(25l, 25l));
    QTest::keyClick(&m_ctrl, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(lastAnswer(), QStringLiteral("찾을 수 없음: 없는말"));
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(25l, 25l));
}

TEST(CDlgFind, TellsTheCaseRuleOfFindAndFilter)
{
    CDlgFind dlg;
    ASSERT_NE(dlg.GetCaseNote(), nullptr);
    EXPECT_EQ(dlg.GetCaseNote()->text(),
              QStringLiteral("대소문자를 가리지 않고 찾습니다. 필터는 대소문자를 가립니다."));
    // The note is tied to the edit as its description, so a screen reader can tell the rule when
    // the edit gets focus.
    EXPECT_EQ(dlg.GetFindEdit()->accessibleDescription(), dlg.GetCaseNote()->text());
}

TEST_F(CFindKeysTest, F2AndF4VisitBookmarks)
{
    std::string text;
    for (int i = 1; i <= 8; ++i)
        text += "line " + std::to_string(i) + "\n";
    SetUtf8Text(text);
    m_ctrl.AddBookmark(2);
    m_ctrl.AddBookmark(5);
    m_ctrl.SendScintilla(Sci::SCI_GOTOLINE, 0ul);
    QTest::keyClick(&m_ctrl, Qt::Key_F4);
    EXPECT_EQ(m_ctrl.GetCaretLine(), 2);
    QTest::keyClick(&m_ctrl, Qt::Key_F4);
    EXPECT_EQ(m_ctrl.GetCaretLine(), 5);
    QTest::keyClick(&m_ctrl, Qt::Key_F2);
    EXPECT_EQ(m_ctrl.GetCaretLine(), 2);
    // With Ctrl these keys are not the display's.
    QTest::keyClick(&m_ctrl, Qt::Key_F4, Qt::ControlModifier);
    QTest::keyClick(&m_ctrl, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(m_ctrl.GetCaretLine(), 2);
}

TEST_F(CFindKeysTest, CtrlCCopiesAndKeepsTheFrameAcceleratorAway)
{
    QSignalSpy copyAction(m_pCopyAction, &QAction::triggered);
    SetUtf8Text("복사할 로그 줄\n");
    m_ctrl.SetSelectionRange(0, 9);
    QApplication::clipboard()->clear();
    QTest::keyClick(&m_ctrl, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("복사할"));
    EXPECT_EQ(copyAction.count(), 0);

    // The same key elsewhere in the window does reach the accelerator.
    m_pOtherButton->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_pOtherButton->hasFocus(); }));
    // A button has no use for Ctrl+C, so the shortcut fires; a QLineEdit would claim the key for
    // its own copying.
    QTest::keyClick(m_pOtherButton, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copyAction.count(), 1);
}

TEST_F(CFindKeysTest, KeysTypedElsewhereNeverReachTheDisplay)
{
    SetUtf8Text("find me find me\n");
    Answer(QStringLiteral("find"), QDialog::Accepted);
    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    const auto before = Selection(m_ctrl);
    m_pOtherEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_pOtherEdit->hasFocus(); }));
    QTest::keyClick(m_pOtherEdit, Qt::Key_F3);
    QTest::keyClick(m_pOtherEdit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Selection(m_ctrl), before);
    EXPECT_EQ(m_nDialogRuns, 1);
}

TEST_F(CFindKeysTest, PhysicalKeysCountUnderANonLatinLayout)
{
    SetUtf8Text("한글 자판\n");
    m_ctrl.SetSelectionRange(0, 6);
    QApplication::clipboard()->clear();
    // The window system asks about a key before it delivers it, with the
    // key's native codes: here Ctrl plus the keys C and F while a Cyrillic
    // layout reports other letters, or an input method reports no key.
    QKeyEvent copy(QEvent::ShortcutOverride, 0x0441, Qt::ControlModifier, 54, 0, 0, QStringLiteral("\x03"));
    // The event goes out as not accepted, so isAccepted afterwards shows that a handler claimed
    // the key. A claimed ShortcutOverride stops Qt from firing a shortcut for it.
    copy.ignore();
    QApplication::sendEvent(&m_ctrl, &copy);
    EXPECT_TRUE(copy.isAccepted());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("한글"));

    Answer(QString(), QDialog::Rejected);
    QKeyEvent find(QEvent::ShortcutOverride, Qt::Key_unknown, Qt::ControlModifier, 41, 0, 0);
    find.ignore();
    QApplication::sendEvent(&m_ctrl, &find);
    EXPECT_TRUE(find.isAccepted());
    // The override event alone already ran the command, as no key press has been sent; the
    // clipboard above was filled the same way.
    EXPECT_EQ(m_nDialogRuns, 1);

    // The key press itself is recognised the same way.
    QKeyEvent press(QEvent::KeyPress, 0x3131, Qt::ControlModifier, 41, 0, 0);
    // Called directly here: true means the control took the key, false further down that it left
    // it to others.
    EXPECT_TRUE(m_ctrl.PreTranslateMessage(&press));
    EXPECT_EQ(m_nDialogRuns, 2);

    // Another physical key with a non-Latin letter is left alone.
    QKeyEvent other(QEvent::KeyPress, 0x0444, Qt::ControlModifier, 38, 0, 0);
    EXPECT_FALSE(m_ctrl.PreTranslateMessage(&other));
    EXPECT_EQ(m_nDialogRuns, 2);
}

// ---- The real dialog ----------------------------------------------------------

// Answers the next find dialog once it is up and visible.
void WhenDialogOpens(const std::function<void(CDlgFind&)>& fnAct)
{
    // On the heap because it outlives this call: it polls every 10 ms inside the dialog's event
    // loop, so this function has to run before exec. The timer is deleted once the dialog is up.
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    // fnAct is captured by value, as the caller's function may be a temporary that is gone by the
    // time the timer fires.
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, fnAct] {
        auto* pDlg = qobject_cast<CDlgFind*>(QApplication::activeModalWidget());
        if (pDlg == nullptr || !pDlg->isVisible())
            return;
        // Stopped before fnAct runs, which may itself process events while waiting and would
        // otherwise be entered a second time.
        pTimer->stop();
        pTimer->deleteLater();
        fnAct(*pDlg);
    });
    pTimer->start();
}

TEST(CDlgFind, EditHasFocusAndOkTakesItsText)
{
    CDlgFind dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Find"));
    EXPECT_EQ(dlg.GetFindButton()->text(), QStringLiteral("찾기"));
    EXPECT_TRUE(dlg.GetFindButton()->isDefault());
    EXPECT_EQ(dlg.findChildren<QPushButton*>().size(), 1); // no Cancel
    EXPECT_FALSE(dlg.GetFindEdit()->accessibleName().isEmpty());

    dlg.m_strFindText = QStringLiteral("첫 줄\n둘째");
    bool bChecked = false;
    WhenDialogOpens([&](CDlgFind& d) {
        EXPECT_EQ(d.GetFindEdit()->text(), QStringLiteral("첫 줄\n둘째"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.GetFindEdit()->hasFocus(); }));
        // Selected text is replaced by the first key typed, so "timeout" ends up alone in the edit
        // and Return presses the default button.
        EXPECT_TRUE(d.GetFindEdit()->hasSelectedText());
        QTest::keyClicks(d.GetFindEdit(), QStringLiteral("timeout"));
        QTest::keyClick(d.GetFindEdit(), Qt::Key_Return);
        bChecked = true;
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    // Guards against a dialog that closed without the callback, whose checks would then have gone
    // unnoticed.
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(dlg.m_strFindText, QStringLiteral("timeout"));
}

TEST(CDlgFind, EscapeCancelsAndKeepsTheMember)
{
    CDlgFind dlg;
    dlg.m_strFindText = QStringLiteral("keep");
    WhenDialogOpens([](CDlgFind& d) {
        QTest::keyClicks(d.GetFindEdit(), QStringLiteral("changed"));
        QTest::keyClick(d.GetFindEdit(), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    // The edit's text goes into m_strFindText on OK, not while typing, so a cancel leaves the
    // caller's text.
    EXPECT_EQ(dlg.m_strFindText, QStringLiteral("keep"));
}

TEST(CDlgFind, CloseBoxCancels)
{
    CDlgFind dlg;
    dlg.m_strFindText = QStringLiteral("keep");
    WhenDialogOpens([](CDlgFind& d) {
        QTest::keyClicks(d.GetFindEdit(), QStringLiteral("changed"));
        d.close();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(dlg.m_strFindText, QStringLiteral("keep"));
}

TEST_F(CFindKeysTest, CtrlFRunsTheRealDialogModally)
{
    // Without a runner the control opens its own CDlgFind, so the answer has to come through
    // WhenDialogOpens.
    m_ctrl.SetFindDialogRunner(nullptr);
    SetUtf8Text("alpha beta\nbeta gamma\n");
    GotoPos(0);
    WhenDialogOpens([](CDlgFind& d) {
        QTest::keyClicks(d.GetFindEdit(), QStringLiteral("GAMMA"));
        QTest::keyClick(d.GetFindEdit(), Qt::Key_Return);
    });

    QTest::keyClick(&m_ctrl, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(m_ctrl.GetLastSearchText(), "GAMMA");
    // The first line is 11 bytes and "beta " 5 more, so gamma starts at 16; GAMMA finds it, as
    // case does not count.
    EXPECT_EQ(Selection(m_ctrl), std::make_pair(16l, 21l));
    EXPECT_EQ(m_ctrl.GetSelectedText(), "gamma"); // the key itself typed nothing
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_ctrl.hasFocus(); }));
}

} // namespace
