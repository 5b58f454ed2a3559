/*
 * Starts the whole main frame on a prepared profile, works its widgets with clicks and keys, and
 * checks what it shows, what it answers its views and what it stores. Start takes the files to
 * open and a function that fills the profile first; Stop closes the frame. Profile() can be read
 * during a run as well as after it, which is how the tests tell a value stored at once from one
 * stored on closing. Where files are open, the views are CRecordingView objects that note each
 * reload and filter message, so the order of sending and storing can be checked.
 */
#include "AppFixture.h"

#include "frame/CPaneButton.h"
#include "frame/CPaneEdit.h"
#include "frame/CPaneSpinButton.h"
#include "frame/CStatusBarAccessible.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>

#include <optional>

#include "res/resource.h"

namespace {

const QString kWindow = QStringLiteral("윈도우");
// CRecordingView reads "Filter check" from this same section, so the name has to agree with the
// one there.
const QString kStatus = QStringLiteral("상태바");

// The profile holds the four edges of the window, while the expected rectangle is given as left,
// top, width and height. An edge without a value is not written to the profile at all.
struct PlacementCase {
    const char* name;
    std::optional<int> left, top, right, bottom;
    std::optional<QRect> expected; // none: the default placement
};

TEST_F(AppFixture, PlacementIsReadBeforeTheWindowShows)
{
    // In "left only" the missing edges count as top 10, right 800 and bottom 600, which gives a
    // width of 800 - 30 = 770 and a height of 600 - 10 = 590. A left edge of zero or less, or one
    // that is no number, gives the default placement whatever the others say. The last rows need a
    // screen that contains the point 600, 400 but not 5000, 4000.
    const PlacementCase cases[] = {
        {"empty profile", {}, {}, {}, {}, {}},
        {"stored", 100, 50, 900, 650, QRect(100, 50, 800, 600)},
        {"left only", 30, {}, {}, {}, QRect(30, 10, 770, 590)},
        {"left zero", 0, 50, 900, 650, {}},
        {"left negative (closed maximized)", -4, -4, 1284, 804, {}},
        // Closed on a monitor that is gone: nobody could reach it there.
        {"off every screen", 5000, 4000, 5400, 4300, {}},
        {"above every screen", 30, -900, 400, -700, {}},
        // A corner on the screen is enough to reach it.
        {"partly on the screen", 600, 400, 1400, 1000, QRect(600, 400, 800, 600)},
        {"garbage left", {}, 50, 900, 650, {}},
    };
    // The default window takes three quarters of the free screen each way. Only its size is
    // compared below, not its place.
    const QSize defaultSize = QGuiApplication::primaryScreen()->availableSize() * 3 / 4;
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The run before stored its own placement on closing. Left in the profile, it would fill
        // in the edges this row means to be missing.
        QFile::remove(m_strIni);
        Start({}, [&c](CProfileStore& p) {
            const auto put = [&p](const char* entry, std::optional<int> v) {
                if (v)
                    p.WriteProfileInt(kWindow, entry, *v);
            };
            put("LEFT", c.left);
            put("TOP", c.top);
            put("RIGHT", c.right);
            put("BOTTOM", c.bottom);
            // A number cannot stand for this row's value, so LEFT is left out of the row and
            // written here as text.
            if (std::string(c.name) == "garbage left")
                p.WriteProfileString(kWindow, "LEFT", "abc");
        });
        if (c.expected) {
            EXPECT_EQ(Frame()->frameGeometry(), *c.expected);
        } else {
            EXPECT_EQ(Frame()->size(), defaultSize);
        }
        Stop();
    }
}

TEST_F(AppFixture, PlacementIsWrittenWhenTheFrameCloses)
{
    Start();
    Frame()->setGeometry(120, 80, 640, 480);
    // The profile keeps the outer frame, which may be larger than the geometry just set, and it
    // has to be read before Stop closes the window.
    const QRect outer = Frame()->frameGeometry();
    Stop();
    std::unique_ptr<CProfileStore> p = Profile();
    // -99 is the answer for a missing entry, so an edge that was never written fails the
    // comparison.
    EXPECT_EQ(p->GetProfileInt(kWindow, "LEFT", -99), outer.left());
    EXPECT_EQ(p->GetProfileInt(kWindow, "TOP", -99), outer.top());
    // The stored edge is left plus width, one more than QRect::right() gives: a frame at 120 that
    // is 640 wide stores 760, where right() is 759.
    EXPECT_EQ(p->GetProfileInt(kWindow, "RIGHT", -99), outer.left() + outer.width());
    EXPECT_EQ(p->GetProfileInt(kWindow, "BOTTOM", -99), outer.top() + outer.height());

    // And the next start puts the window back there.
    Start();
    EXPECT_EQ(Frame()->frameGeometry(), outer);
}

TEST_F(AppFixture, StatusBarPanesInOrderWithTheirWidths)
{
    Start();
    CCtrlStatusBar& bar = Frame()->GetStatusBar();
    struct Pane {
        std::uint32_t id;
        int width; // -1: not checked
    };
    // Id 0 is the message pane and 130 the file size; the last three show the lock keys. The
    // filter edit sits in the pane at index 1 and the count edit in the one at index 2.
    const Pane panes[] = {{132, 50}, {131, 300},  {134, -1},   {133, 20},  {0, -1},
                          {130, -1}, {59137, -1}, {59138, -1}, {59139, -1}};
    // The loop below indexes both the bar and the table up to 9, so a wrong count ends the test
    // here.
    ASSERT_EQ(bar.GetCount(), 9);
    for (int i = 0; i < 9; ++i) {
        std::uint32_t id = 0, style = 0;
        int cx = 0;
        bar.GetPaneInfo(i, id, style, cx);
        EXPECT_EQ(id, panes[i].id) << i;
        if (panes[i].width >= 0) {
            EXPECT_EQ(cx, panes[i].width) << i;
        }
    }
    EXPECT_EQ(bar.GetPaneText(5), "파일정보");
    EXPECT_NE(bar.GetPaneStyle(4) & SBPS_STRETCH, 0u) << "the message pane takes the free width";

    // The controls sit in their panes.
    EXPECT_EQ(Frame()->GetFilterCheck()->text(), "Filter :");
    EXPECT_EQ(Frame()->GetFilterEdit()->text(), "");
    EXPECT_TRUE(Frame()->GetCountEdit()->isReadOnly());
    EXPECT_EQ(Frame()->GetCountEdit()->text(), "0");
    // Both start at a value the range does not have, so a call that fills in nothing fails.
    int lo = -1, hi = -1;
    Frame()->GetCountSpin()->GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 20);
    // The spin writes its value into its buddy, which is how the read-only count edit gets its
    // text.
    EXPECT_EQ(Frame()->GetCountSpin()->GetBuddy(), Frame()->GetCountEdit());
    EXPECT_TRUE(Frame()->GetCountSpin()->isVisible());
    EXPECT_TRUE(bar.GetItemRect(1).intersects(Frame()->GetFilterEdit()->geometry()));
}

TEST_F(AppFixture, HostRequestsAnswerFromTheStatusBar)
{
    Start();
    CMainFrame* f = Frame();
    EXPECT_EQ(f->IsFilterEnabled(), 0);
    // setChecked does not emit clicked, so the answer has to come from the state of the box and
    // not from a click handler.
    f->GetFilterCheck()->setChecked(true);
    EXPECT_EQ(f->IsFilterEnabled(), 1);

    // The text as typed, once committed with Enter; each view encodes it
    // for its file. A text being typed is not taken yet.
    for (const QString& typed :
         {QStringLiteral("ERROR"), QStringLiteral("오류 발생 "), QStringLiteral("x😀y"), QString()}) {
        // This is the text committed in the round before, and it has to stay the answer until
        // Enter is pressed.
        const std::string before = f->GetFilterText();
        f->GetFilterEdit()->setText(typed);
        EXPECT_EQ(f->GetFilterText(), before);
        QTest::keyClick(f->GetFilterEdit(), Qt::Key_Return);
        // The text comes back unchanged as UTF-8: the space at the end of "오류 발생 " is kept, and an
        // empty text clears the filter.
        EXPECT_EQ(f->GetFilterText(), typed.toStdString());
    }

    f->GetCountSpin()->Step(3);
    EXPECT_EQ(f->GetFilterContextCount(), 3);
    EXPECT_EQ(f->GetCountEdit()->text(), "3");
    // Step adds to the current value, so 3 + 40 would be 43, and it stops at the top of the range,
    // 20.
    f->GetCountSpin()->Step(40);
    EXPECT_EQ(f->GetFilterContextCount(), 20);

    f->SetFileSizeText("12345 bytes");
    CCtrlStatusBar& bar = f->GetStatusBar();
    // Panes are known by id but read by index, so the id is turned into its place first.
    const int idx = bar.CommandToIndex(130);
    std::uint32_t id = 0, style = 0;
    int cx = 0;
    bar.GetPaneInfo(idx, id, style, cx);
    EXPECT_EQ(bar.GetPaneText(idx), "12345 bytes");
    EXPECT_EQ(id, 130u);
    EXPECT_EQ(style, 0u);
    // The pane's width can change with its text, so it is compared with what the frame reports and
    // not with a fixed number.
    EXPECT_EQ(cx, f->GetFileInfoWidth());
}

TEST_F(AppFixture, SizePaneAndCountEditShowTheirLongestTextsWhole)
{
    Start();
    CMainFrame* f = Frame();
    CCtrlStatusBar& bar = f->GetStatusBar();
    const QFontMetrics fm = bar.fontMetrics();
    const int e = bar.GetMetrics().cxEdge;
    const int idx = bar.CommandToIndex(130);
    // Sizes past 2 GiB and up to the largest a 64-bit size gets.
    for (const char* text : {"12345 bytes", "1234567900 bytes", "3221225472 bytes",
                             "9223372036854775807 bytes", "8888888888888888888 bytes"}) {
        SCOPED_TRACE(text);
        f->SetFileSizeText(text);
        std::uint32_t id = 0, style = 0;
        int cx = 0;
        bar.GetPaneInfo(idx, id, style, cx);
        // The pane draws its text one edge in from either side of its outline.
        const int cxTextArea = bar.GetItemRect(idx).width() - 2 * e;
        // The text is measured in the bar's own font, so the check holds whatever font the desktop
        // gives it.
        EXPECT_GE(cxTextArea, fm.horizontalAdvance(QString::fromLatin1(text)));
        EXPECT_GE(cx, 80) << "never narrower than before";
    }

    // Every count the spin gives fits the read-only edit, in the bar's font.
    CPaneEdit* count = f->GetCountEdit();
    EXPECT_EQ(count->font(), bar.font());
    for (int n = 0; n <= 20; ++n) {
        EXPECT_TRUE(count->FitsVisibleWidth(QString::number(n))) << n;
    }
    f->GetCountSpin()->Step(20);
    EXPECT_EQ(count->text(), "20");
    // The edit lies inside its pane and the spin button outside it, so the button cannot cover the
    // digits.
    EXPECT_TRUE(bar.GetItemRect(2).contains(count->geometry()));
    EXPECT_FALSE(bar.GetItemRect(2).intersects(f->GetCountSpin()->geometry()));
}

TEST_F(AppFixture, FilterStateComesFromTheProfileAndTextAndCountGoBackOnClose)
{
    Start({}, [](CProfileStore& p) {
        p.WriteProfileInt(kStatus, "Filter check", 1);
        p.WriteProfileString(kStatus, "Filter content", "경고");
        p.WriteProfileInt(kStatus, "Filter content count", 7);
    });
    EXPECT_EQ(Frame()->IsFilterEnabled(), 1);
    EXPECT_EQ(Frame()->GetFilterEdit()->text(), "경고");
    EXPECT_EQ(Frame()->GetFilterContextCount(), 7);
    EXPECT_EQ(Frame()->GetCountEdit()->text(), "7");

    // The text is put in without Enter, so it is not committed. Closing stores it all the same.
    Frame()->GetFilterEdit()->setText("timeout");
    // 7 - 2 = 5 is the count the profile has to hold after closing.
    Frame()->GetCountSpin()->Step(-2);
    // Typed text and count are not stored while the program runs.
    EXPECT_EQ(Profile()->GetProfileString(kStatus, "Filter content"), "경고");
    Stop();
    std::unique_ptr<CProfileStore> p = Profile();
    EXPECT_EQ(p->GetProfileString(kStatus, "Filter content"), "timeout");
    EXPECT_EQ(p->GetProfileInt(kStatus, "Filter content count", -1), 5);
    EXPECT_EQ(p->GetProfileInt(kStatus, "Filter check", -1), 1);
}

TEST_F(AppFixture, StoredCountOutsideTheRangeIsClamped)
{
    // The range is 0 to 20, and a value from the profile is held to it just as a step is.
    Start({}, [](CProfileStore& p) { p.WriteProfileInt(kStatus, "Filter content count", 99); });
    EXPECT_EQ(Frame()->GetFilterContextCount(), 20);
    EXPECT_EQ(Frame()->GetCountEdit()->text(), "20");
}

TEST_F(AppFixture, FilterClickReloadsEveryViewBeforeStoringTheState)
{
    Start({File("a.log"), File("b.log")});
    auto* active = qobject_cast<CRecordingView*>(Frame()->GetActiveView());
    ASSERT_NE(active, nullptr);
    // The window opened first is not the active one, which gives a second view to check. The
    // assertion below makes sure of that.
    auto* other = qobject_cast<CRecordingView*>(Children().front()->widget());
    ASSERT_NE(other, active);
    Frame()->activateWindow();

    QTest::mouseClick(Frame()->GetFilterCheck(), Qt::LeftButton);
    ASSERT_EQ(active->m_reloads.size(), 1u) << "sent, so done by the time the click returns";
    EXPECT_EQ(active->m_reloads[0].nFilterEnabled, 1) << "the view reloads with the new state";
    // -1 stands for an entry that does not exist: the profile started empty and the reload ran
    // before anything was written.
    EXPECT_EQ(active->m_reloads[0].nStoredFilterCheck, -1) << "stored only after the reload";
    ASSERT_EQ(other->m_reloads.size(), 1u) << "every window shows the one filter";
    EXPECT_EQ(other->m_reloads[0].nFilterEnabled, 1);
    EXPECT_EQ(other->m_reloads[0].nStoredFilterCheck, -1);
    EXPECT_EQ(Profile()->GetProfileInt(kStatus, "Filter check", -1), 1);
    // A click on the box hands the focus on to the filter edit, ready for typing.
    EXPECT_EQ(Frame()->focusWidget(), Frame()->GetFilterEdit());

    QTest::mouseClick(Frame()->GetFilterCheck(), Qt::LeftButton);
    ASSERT_EQ(active->m_reloads.size(), 2u);
    EXPECT_EQ(active->m_reloads[1].nFilterEnabled, 0);
    // The reload still finds the 1 stored by the first click, so the new 0 is written only after
    // the views are done.
    EXPECT_EQ(active->m_reloads[1].nStoredFilterCheck, 1);
    ASSERT_EQ(other->m_reloads.size(), 2u);
    EXPECT_EQ(other->m_reloads[1].nFilterEnabled, 0);
    EXPECT_EQ(Profile()->GetProfileInt(kStatus, "Filter check", -1), 0);
}

TEST_F(AppFixture, ANewFilterTextOrCountIsAFullLoadOfEveryViewWhileTheFilterIsOn)
{
    Start({File("a.log"), File("b.log")});
    std::vector<CRecordingView*> views;
    for (QMdiSubWindow* pSub : Children())
        views.push_back(qobject_cast<CRecordingView*>(pSub->widget()));
    ASSERT_EQ(views.size(), 2u);
    // Counts the reload messages each view has had; told below counts the messages about a new
    // filter text. The two are kept apart because one commit leads to one or the other, depending
    // on whether the filter is on.
    const auto reloads = [&views] {
        return std::vector<size_t>{views[0]->m_reloads.size(), views[1]->m_reloads.size()};
    };
    const auto told = [&views] {
        return std::vector<size_t>{views[0]->m_filterTexts.size(), views[1]->m_filterTexts.size()};
    };
    CPaneEdit* edit = Frame()->GetFilterEdit();

    // Off: a committed text moves only the highlight; the count changes
    // nothing shown.
    edit->setText("ERR");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(reloads(), (std::vector<size_t>{0, 0}));
    EXPECT_EQ(told(), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(views[1]->m_filterTexts.back(), "ERR");
    Frame()->GetCountSpin()->Step(1);
    EXPECT_EQ(reloads(), (std::vector<size_t>{0, 0}));

    // Switching the filter on is itself a reload, so the counts below start from one.
    QTest::mouseClick(Frame()->GetFilterCheck(), Qt::LeftButton);
    EXPECT_EQ(reloads(), (std::vector<size_t>{1, 1}));
    // On: typing alone changes nothing; Enter, or the focus leaving the
    // edit, loads every window again; the same text again does not.
    edit->setFocus();
    edit->setText("WARN");
    EXPECT_EQ(reloads(), (std::vector<size_t>{1, 1}));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(reloads(), (std::vector<size_t>{2, 2}));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(reloads(), (std::vector<size_t>{2, 2}));
    // Typing replaces the selected "WARN", so the edit ends up with "FATAL" alone.
    edit->selectAll();
    QTest::keyClicks(edit, "FATAL");
    EXPECT_EQ(reloads(), (std::vector<size_t>{2, 2}));
    // The event is sent straight to the edit, so the result does not depend on the window system
    // moving the focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focusOut);
    EXPECT_EQ(reloads(), (std::vector<size_t>{3, 3})) << "the edit lost the focus";
    EXPECT_EQ(Frame()->GetFilterText(), "FATAL");
    const std::vector<size_t> before = reloads();
    // A step of two is one change of the count and so one reload, not two.
    Frame()->GetCountSpin()->Step(2);
    EXPECT_EQ(reloads(), (std::vector<size_t>{before[0] + 1, before[1] + 1}));
    EXPECT_EQ(told(), (std::vector<size_t>{1, 1})) << "a reload sets the highlight itself";
}

TEST_F(AppFixture, FilterClickWithoutAFileStillStoresTheState)
{
    // With no file there is no view to send the reload to, and storing must not depend on one.
    Start();
    QTest::mouseClick(Frame()->GetFilterCheck(), Qt::LeftButton);
    EXPECT_EQ(Profile()->GetProfileInt(kStatus, "Filter check", -1), 1);
}

TEST_F(AppFixture, AlwaysOnTopFromTheProfileAndStoredAtEachClick)
{
    Start();
    EXPECT_FALSE(Frame()->GetAlwaysOnTopButton().isChecked());
    EXPECT_FALSE(Frame()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // QWidget::setWindowFlags hides a window and can give it a new native one. The id and the
    // handle are noted before the click to show that the flag is changed on the window that is
    // already there.
    const WId id = Frame()->winId();
    QWindow* window = Frame()->windowHandle();
    QTest::mouseClick(&Frame()->GetAlwaysOnTopButton(), Qt::LeftButton);
    EXPECT_TRUE(Frame()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Frame()->isVisible());
    // The same window, told to stay on top, not a new one.
    EXPECT_EQ(Frame()->windowHandle(), window);
    EXPECT_EQ(Frame()->winId(), id);
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Read while the program runs: this setting is stored by the click itself, not on closing.
    EXPECT_EQ(Profile()->GetProfileInt(kWindow, "Always on Top", -1), 1);
    QTest::mouseClick(&Frame()->GetAlwaysOnTopButton(), Qt::LeftButton);
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Frame()->winId(), id);
    EXPECT_EQ(Profile()->GetProfileInt(kWindow, "Always on Top", -1), 0);
    // Leaves the setting on, so the next start has something to restore.
    QTest::mouseClick(&Frame()->GetAlwaysOnTopButton(), Qt::LeftButton);
    Stop();

    Start();
    EXPECT_TRUE(Frame()->GetAlwaysOnTopButton().isChecked());
    EXPECT_TRUE(Frame()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Frame()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint)) << "made with the flag";
    QTest::mouseClick(&Frame()->GetAlwaysOnTopButton(), Qt::LeftButton);
    EXPECT_FALSE(Frame()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Profile()->GetProfileInt(kWindow, "Always on Top", -1), 0);
}

TEST_F(AppFixture, LockKeyIndicatorsShowOnlyWhileTheirKeyIsOn)
{
    Start();
    CCtrlStatusBar& bar = Frame()->GetStatusBar();
    CLockKeyMonitor& keys = Frame()->GetLockKeyMonitor();
    const auto shown = [&bar] {
        // These are the panes for Caps Lock, Num Lock and Scroll Lock, in the order of the
        // expected texts.
        return QStringList{bar.GetPaneText(6), bar.GetPaneText(7), bar.GetPaneText(8)};
    };
    // The widths stay those of their texts, so the panes keep their places.
    const int cxCap = bar.GetItemRect(6).width();

    struct Row {
        std::optional<bool> caps, num, scroll;
        QStringList expected;
    };
    const Row rows[] = {
        {false, false, false, {"", "", ""}},
        {true, false, false, {"CAP", "", ""}},
        {true, true, false, {"CAP", "NUM", ""}},
        {false, true, true, {"", "NUM", "SCRL"}},
        {true, true, true, {"CAP", "NUM", "SCRL"}},
        // A key the platform says nothing about shows nothing.
        {std::nullopt, true, std::nullopt, {"", "NUM", ""}},
        {false, false, false, {"", "", ""}},
    };
    for (const Row& r : rows) {
        // All rows run on one frame, so each also checks that the texts of the row before go away:
        // CAP has to vanish between the third row and the fourth. In the row with unknown keys,
        // CAP and SCRL vanish although no key was reported as off.
        keys.Report({r.caps, r.num, r.scroll});
        EXPECT_EQ(shown(), r.expected);
        EXPECT_EQ(bar.GetItemRect(6).width(), cxCap);
    }
}

TEST_F(AppFixture, StatusBarTextsAreReadableByAssistiveTechnology)
{
    Start();
    CMainFrame* f = Frame();
    CCtrlStatusBar& bar = f->GetStatusBar();
    // Qt keeps the interface in its own cache and owns it, so it is not deleted here.
    QAccessibleInterface* pBar = QAccessible::queryAccessibleInterface(&bar);
    // Qt would answer with an interface of its own for a widget without a special one, so the type
    // is checked and not just that there is an answer.
    ASSERT_NE(dynamic_cast<CStatusBarAccessible*>(pBar), nullptr);
    EXPECT_EQ(pBar->role(), QAccessible::StatusBar);

    // Collects the texts of the children with the static text role, which leaves out the hosted
    // controls. On the way it checks that child, index and parent agree, as a screen reader walks
    // the tree by all three.
    const auto paneTexts = [pBar] {
        QStringList texts;
        for (int i = 0; i < pBar->childCount(); ++i) {
            QAccessibleInterface* pChild = pBar->child(i);
            if (pChild != nullptr && pChild->role() == QAccessible::StaticText) {
                EXPECT_EQ(pBar->indexOfChild(pChild), i);
                EXPECT_EQ(pChild->parent(), pBar);
                texts << pChild->text(QAccessible::Name);
            }
        }
        return texts;
    };
    // The message pane (idle: nothing to read), the size, the indicators.
    EXPECT_EQ(paneTexts(), (QStringList{"", "파일정보", "", "", ""}));

    // The hosted controls are there as themselves, by name.
    QStringList names;
    for (int i = 0; i < pBar->childCount(); ++i) {
        if (QAccessibleInterface* pChild = pBar->child(i))
            names << pChild->text(QAccessible::Name);
    }
    EXPECT_TRUE(names.contains("필터 내용"));
    EXPECT_TRUE(names.contains("Filter :"));

    // Kept current, and each change told once (the platform passes the
    // notice on to a screen reader when one listens).
    QSignalSpy spy(&bar, &CCtrlStatusBar::paneTextChanged);
    f->SetFileSizeText("3221225472 bytes");
    f->SetFileSizeText("3221225472 bytes"); // unchanged: nothing to tell
    f->GetLockKeyMonitor().Report({true, false, false});
    bar.SetMessageText("기존 문서를 엽니다.");
    EXPECT_EQ(paneTexts(), (QStringList{"기존 문서를 엽니다.", "3221225472 bytes", "CAP", "", ""}));
    QList<std::uint32_t> told;
    for (const QList<QVariant>& args : spy)
        told << args.at(0).value<std::uint32_t>();
    // Five calls or key states come down to three notices, in the order they happened: the size
    // once for two equal calls, Caps Lock alone out of the three keys, and then the message pane
    // with id 0.
    EXPECT_EQ(told, (QList<std::uint32_t>{130, ID_INDICATOR_CAPS, 0}));

    // The pane's place on the screen is the pane's.
    QAccessibleInterface* pSize = nullptr;
    // The index among the accessible children also counts the hosted controls and need not match
    // the pane index, so the size pane is looked up by its text.
    for (int i = 0; i < pBar->childCount(); ++i) {
        QAccessibleInterface* pChild = pBar->child(i);
        if (pChild != nullptr && pChild->text(QAccessible::Name) == "3221225472 bytes")
            pSize = pChild;
    }
    ASSERT_NE(pSize, nullptr);
    const QRect rc = bar.GetItemRect(bar.CommandToIndex(130));
    // Accessible rectangles are in screen coordinates and GetItemRect is in the bar's own, so the
    // corner is mapped before comparing.
    EXPECT_EQ(pSize->rect(), QRect(bar.mapToGlobal(rc.topLeft()), rc.size()));
    // The way back has to work too: the point in the middle of the pane leads to the same child.
    EXPECT_EQ(pBar->childAt(pSize->rect().center().x(), pSize->rect().center().y()), pSize);
}

TEST_F(AppFixture, CopyActsOnTheWidgetWithTheFocus)
{
    Start({File("a.log")});
    CMainFrame* f = Frame();
    auto* view = qobject_cast<CRecordingView*>(f->GetActiveView());
    ASSERT_NE(view, nullptr);
    f->activateWindow();
    // A widget only gets the keyboard focus in an active window, and activation can come later
    // than the request for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));

    CPaneEdit* edit = f->GetFilterEdit();
    edit->setText("timeout 오류");
    edit->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }));
    // A known text to start from, so the first copy shows as a change.
    QApplication::clipboard()->setText("before");

    struct Step {
        QWidget* focus;
        std::function<void()> select;
        QKeyCombination key;
        QString clipboard;
        int viewCopies;
        QString editText;
    };
    // The steps build on each other and cannot be reordered. In "timeout 오류" the last word starts
    // at character 8, so cutting two characters from there leaves "timeout " and puts "오류" on the
    // clipboard, and the next step pastes it back. In the view only the counter goes up, so the
    // clipboard keeps "오류" to the end.
    const Step steps[] = {
        // Ctrl+Insert in the filter edit copies the edit's selection.
        {edit, [edit] { edit->setSelection(0, 7); }, QKeyCombination(Qt::ControlModifier, Qt::Key_Insert),
         "timeout", 0, "timeout 오류"},
        // Nothing selected there: nothing copied, and not the log either.
        {edit, [edit] { edit->deselect(); }, QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), "timeout",
         0, "timeout 오류"},
        // Shift+Delete and Shift+Insert cut and paste in the edit.
        {edit, [edit] { edit->setSelection(8, 2); }, QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete),
         "오류", 0, "timeout "},
        {edit, [edit] { edit->end(false); }, QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), "오류", 0,
         "timeout 오류"},
        // In the view, the view copies (its display's selection).
        {view, [] {}, QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), "오류", 1, "timeout 오류"},
        {view, [] {}, QKeyCombination(Qt::ControlModifier, Qt::Key_C), "오류", 2, "timeout 오류"},
    };
    for (const Step& step : steps) {
        step.focus->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&step] { return step.focus->hasFocus(); }));
        step.select();
        QTest::keyClick(step.focus, step.key.key(), step.key.keyboardModifiers());
        EXPECT_EQ(QApplication::clipboard()->text(), step.clipboard);
        // The counter is never reset, so the column holds the total so far: 0 while the edit has
        // the focus, then 1 and 2.
        EXPECT_EQ(view->m_nCopies, step.viewCopies);
        EXPECT_EQ(edit->text(), step.editText);
    }
}

TEST_F(AppFixture, ToolbarsCarryTheCommandsTooltipsAndIcons)
{
    Start();
    QToolBar& bar = Frame()->GetMainBar();
    // Each entry is the command id with its tooltip; a separator is written as 0 with an empty
    // text, so the grouping is compared as well as the order.
    std::vector<std::pair<int, QString>> buttons;
    for (QAction* a : bar.actions())
        buttons.emplace_back(a->isSeparator() ? 0 : a->data().toInt(),
                             a->isSeparator() ? QString() : a->toolTip());
    const std::vector<std::pair<int, QString>> expected = {
        {57601, "열기"},
        {0, ""},
        {32771, "북마크 설정"},
        {32772, "이전 북마크로 이동"},
        {32774, "다음 북마크로 이동"},
        {32773, "북마크 삭제"},
        {32784, "모든 북마크를 지운다."},
        {0, ""},
        {32786, "시작"},
        {32787, "중지"},
        {0, ""},
        {32780, "화면을 지운다.(ESC)"},
    };
    EXPECT_EQ(buttons, expected);
    for (QAction* a : bar.actions()) {
        if (a->isSeparator())
            continue;
        // An icon that failed to load gives a null pixmap, while the action itself would still
        // look complete.
        EXPECT_FALSE(a->icon().pixmap(20, 15).isNull()) << a->data().toInt();
        // The buttons show icons, so the tooltip's text is also given as the name a screen reader
        // reads.
        EXPECT_EQ(bar.widgetForAction(a)->accessibleName(), a->toolTip());
    }
    EXPECT_EQ(bar.actions().front()->statusTip(), "기존 문서를 엽니다.");

    // The second bar sits on the same row, right of the main bar.
    QToolBar& top = Frame()->GetTopmostBar();
    EXPECT_EQ(Frame()->toolBarArea(&top), Qt::TopToolBarArea);
    // No break before the second bar means it does not start a new row; the geometry below
    // confirms it.
    EXPECT_FALSE(Frame()->toolBarBreak(&top));
    EXPECT_EQ(top.geometry().top(), bar.geometry().top());
    EXPECT_GT(top.geometry().left(), bar.geometry().left());
    EXPECT_EQ(Frame()->GetAlwaysOnTopButton().text(), "Always on top");
    EXPECT_EQ(Frame()->GetAlwaysOnTopButton().parentWidget(), &top);

    // Without a view, its commands are disabled; with one, they route to it.
    EXPECT_FALSE(bar.actions()[2]->isEnabled());
    EXPECT_TRUE(bar.actions()[0]->isEnabled());
}

} // namespace
