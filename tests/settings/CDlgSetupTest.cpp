/*
 * Drives the setup dialog through its real controls and checks what it shows, refuses and stores.
 * Values go in through Change before the dialog is shown, because showing it is what loads and
 * first checks them; the tests then edit controls found by object name, press a button, and read
 * back GetSetup, result() and the recorded messages. A recording subclass stands in for the
 * message box, apart from the final test, which lets the real one appear and closes it from a
 * timer.
 */
#include "settings/CDlgSetup.h"
#include "QtPrinters.h"
#include "settings/CFontPickerCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Changes the values a dialog will show, as its caller does.
template <typename F> void Change(CDlgSetup& dlg, F&& fnChange)
{
    // Works on a copy and stores it whole, so the fields fnChange does not touch keep their
    // present values and successive calls add up.
    SSetup setup = dlg.GetSetup();
    fnChange(setup);
    dlg.SetSetup(setup);
}

// Keeps the messages instead of showing boxes.
class CRecordingDlgSetup : public CDlgSetup {
  public:
    QStringList m_messages;

  protected:
    // A real box would hold up the click that raised it until someone closed it, so the text is
    // kept and control returns at once.
    void ShowValidationMessage(const QString& strMessage) override { m_messages << strMessage; }
};

class DlgSetupTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The three seed values lie inside the accepted ranges, so a test that opens the dialog
        // sees no message unless it changed something itself.
        Change(m_dlg, [&](SSetup& s) { s.fInterval = 1.5f; });
        Change(m_dlg, [&](SSetup& s) { s.nBufferSize = 50000; });
        Change(m_dlg, [&](SSetup& s) { s.nFontSize = 9; });
    }
    void TearDown() override { m_dlg.hide(); }

    // Takes 1000 for the interval, 1001 for the buffer size and 1003 for the font size; 1002 and
    // 1004 name combo boxes. Callers use the result directly, so the number must be one of these
    // three.
    QLineEdit* Edit(int id) { return m_dlg.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id)); }
    QPushButton* Button(const char* name) { return m_dlg.findChild<QPushButton*>(QString::fromLatin1(name)); }
    CFontPickerCombo* Combo() { return m_dlg.findChild<CFontPickerCombo*>(QStringLiteral("IDC_1002")); }

    void Open()
    {
        m_dlg.show();
        m_dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
    }
    void SetFields(const QString& interval, const QString& buffer, const QString& font)
    {
        // setText bypasses the edits' validators, which lets tests supply text such as "abc" as a
        // buffer size, which the keyboard could not enter.
        Edit(1000)->setText(interval);
        Edit(1001)->setText(buffer);
        Edit(1003)->setText(font);
    }

    CRecordingDlgSetup m_dlg;
};

TEST_F(DlgSetupTest, OpensWithTheMembersInItsControlsAndFocusOnOk)
{
    Change(m_dlg, [&](SSetup& s) { s.fInterval = 2.25f; });
    Open();
    EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("환경 설정"));
    EXPECT_EQ(Edit(1000)->text(), QStringLiteral("2.25"));
    EXPECT_EQ(Edit(1001)->text(), QStringLiteral("50000"));
    EXPECT_EQ(Edit(1003)->text(), QStringLiteral("9"));
    // The dialog's own focusWidget() is used since it names the focused child even if the window
    // system has not activated the window.
    EXPECT_EQ(m_dlg.focusWidget(), Button("IDOK"));
    EXPECT_TRUE(Button("IDOK")->isDefault());
    EXPECT_EQ(Button("IDOK")->text(), QStringLiteral("확인"));
    EXPECT_EQ(Button("IDCANCEL")->text(), QStringLiteral("취소"));
    EXPECT_TRUE(m_dlg.m_messages.isEmpty());
    // The picker runs in mode 0 with 14-pixel fonts.
    EXPECT_EQ(Combo()->GetDisplayMode(), 0);
    EXPECT_EQ(Combo()->GetItemFontHeight(), 14);
    EXPECT_GT(Combo()->count(), 0);
}

TEST_F(DlgSetupTest, TabOrderStartsAtOk)
{
    Open();
    QStringList order;
    QWidget* w = Button("IDOK");
    // Seven stops and eight steps: the last entry must be IDOK again, which proves the chain
    // closes.
    for (int i = 0; i < 8; ++i) {
        order << w->objectName();
        // The focus chain also links labels, containers and the dialog itself, so widgets Tab
        // would not stop on are passed over. Moving before testing keeps the loop from staying on
        // the current stop.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled());
    }
    EXPECT_EQ(order, (QStringList{"IDOK", "IDCANCEL", "IDC_1000", "IDC_1001", "IDC_1002", "IDC_1003",
                                  "IDC_1004", "IDOK"}));

    // And the Tab key walks the same way.
    QTRY_VERIFY_WITH_TIMEOUT(m_dlg.isActiveWindow(), 5000);
    // The application has a focus widget only while one of its windows is active, which is why the
    // wait above comes before this first read.
    QStringList typed{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typed << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(typed, order);
}

TEST_F(DlgSetupTest, LabelsAreBuddiesAndControlsHaveNames)
{
    for (int id : {1000, 1001, 1003})
        EXPECT_FALSE(Edit(id)->accessibleName().isEmpty()) << id;
    EXPECT_EQ(Combo()->accessibleName(), QStringLiteral("폰트"));
    int buddies = 0;
    for (QLabel* label : m_dlg.findChildren<QLabel*>())
        if (label->buddy())
            ++buddies;
    EXPECT_EQ(buddies, 5);
}

TEST_F(DlgSetupTest, EncodingRowSitsBelowTheFontGroupAndExchangesItsRow)
{
    auto* combo = m_dlg.findChild<QComboBox*>(QStringLiteral("IDC_1004"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->accessibleName(), QStringLiteral("인코딩"));
    QLabel* label = nullptr;
    for (QLabel* l : m_dlg.findChildren<QLabel*>())
        if (l->buddy() == combo)
            label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("인코딩 :"));

    // The enum value doubles as the row number: 2 must select the third row, and row 1 chosen
    // below must come back as 1.
    Change(m_dlg, [&](SSetup& s) { s.eEncoding = static_cast<ESourceEncoding>(2); });
    Open();
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("CP949"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("UTF-8"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("자동"));
    EXPECT_EQ(combo->currentIndex(), 2);

    // Below the group box, its label lined up with the labels above it.
    auto* group = m_dlg.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    // geometry() is relative to the parent widget, so these comparisons mean something only while
    // the widgets compared share a parent.
    EXPECT_GE(combo->geometry().top(), group->geometry().bottom());
    EXPECT_LT(combo->geometry().bottom(), Button("IDOK")->geometry().top());
    for (QLabel* l : m_dlg.findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("갱신 주기 :")) {
            EXPECT_EQ(label->geometry().left(), l->geometry().left());
        }
    }

    // Read only when the fields before it pass.
    combo->setCurrentIndex(1);
    Edit(1000)->setText(QStringLiteral("99"));
    m_dlg.accept();
    // 99 is above the limit of 10, so accept() stopped at the interval: row 1 is already chosen in
    // the box but the stored value is still 2.
    EXPECT_EQ(static_cast<int>(m_dlg.GetSetup().eEncoding), 2);
    Edit(1000)->setText(QStringLiteral("2"));
    m_dlg.accept();
    EXPECT_EQ(static_cast<int>(m_dlg.GetSetup().eEncoding), 1);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
}

TEST_F(DlgSetupTest, EncodingRowOutOfRangeShowsCodePage949)
{
    Change(m_dlg, [&](SSetup& s) { s.eEncoding = static_cast<ESourceEncoding>(7); });
    Open();
    EXPECT_EQ(m_dlg.findChild<QComboBox*>(QStringLiteral("IDC_1004"))->currentIndex(), 0);
}

TEST_F(DlgSetupTest, OkChecksTheFieldsInOrder)
{
    struct SCase {
        QString interval, buffer, font;
        bool accepted;
        int badEdit; // 0 when accepted
        QString message;
    };
    const QString number = "Please enter a number.";
    const QString numberRange = "Please enter a number between 0.5 and 10.";
    const QString integer = "Please enter an integer.";
    const QString integerRange = "Please enter an integer between 1000 and 1000000.";
    const QString fontRange = "Please enter an integer between 1 and 500.";
    // Both ends of each range are accepted and values just outside are refused: 0.5 passes and
    // 0.49 does not, 1000000 passes and 1000001 does not. Text that holds no number gets a
    // different message from a number out of range, while "1.5s" passes on its leading number.
    const QList<SCase> cases = {
        {"0.5", "1000", "1", true, 0, ""},
        {"10", "1000000", "500", true, 0, ""},
        {"1.5s", "50000", "9", true, 0, ""},
        {"0.49", "50000", "9", false, 1000, numberRange},
        {"10.5", "50000", "9", false, 1000, numberRange},
        {"abc", "50000", "9", false, 1000, number},
        {"", "50000", "9", false, 1000, number},
        {"2", "999", "9", false, 1001, integerRange},
        {"2", "1000001", "9", false, 1001, integerRange},
        {"2", "", "9", false, 1001, integer},
        {"2", "50000", "", false, 1003, integer},
        {"2", "50000", "pt", false, 1003, integer},
        // The sizes the view would not take.
        {"2", "50000", "0", false, 1003, fontRange},
        {"2", "50000", "501", false, 1003, fontRange},
        {"2", "50000", "99999", false, 1003, fontRange},
        // Two bad fields: only the first is reported.
        {"10.5", "50000", "", false, 1000, numberRange},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE((c.interval + "|" + c.buffer + "|" + c.font).toStdString());
        CRecordingDlgSetup dlg;
        Change(dlg, [&](SSetup& s) { s.fInterval = 1.5f; });
        Change(dlg, [&](SSetup& s) { s.nBufferSize = 50000; });
        Change(dlg, [&](SSetup& s) { s.nFontSize = 9; });
        dlg.show();
        dlg.findChild<QLineEdit*>("IDC_1000")->setText(c.interval);
        dlg.findChild<QLineEdit*>("IDC_1001")->setText(c.buffer);
        dlg.findChild<QLineEdit*>("IDC_1003")->setText(c.font);
        dlg.findChild<QPushButton*>("IDOK")->click();
        // A dialog starts out with the result Rejected, so after a refused OK this shows only that
        // it was not accepted; the visibility check tells it apart from a closed one.
        EXPECT_EQ(dlg.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dlg.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(dlg.m_messages.isEmpty());
            continue;
        }
        EXPECT_EQ(dlg.m_messages, QStringList{c.message});
        auto* bad = dlg.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(c.badEdit));
        EXPECT_EQ(dlg.focusWidget(), bad);
        // The whole text is selected so that typing replaces it. For an empty field both sides are
        // empty.
        EXPECT_EQ(bad->selectedText(), bad->text());
        dlg.hide();
    }
}

TEST_F(DlgSetupTest, AcceptedValuesReachTheMembers)
{
    Open();
    SetFields("1.5s", "10000", "12");
    Button("IDOK")->click();
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(m_dlg.GetSetup().fInterval, 1.5f);
    EXPECT_EQ(m_dlg.GetSetup().nBufferSize, 10000);
    EXPECT_EQ(m_dlg.GetSetup().nFontSize, 12);
}

TEST_F(DlgSetupTest, EachOkReportsOneFieldAndLeavesLaterMembers)
{
    Open();
    SetFields("10.5", "2000", "");
    Button("IDOK")->click();
    EXPECT_EQ(m_dlg.m_messages, QStringList{"Please enter a number between 0.5 and 10."});
    EXPECT_FLOAT_EQ(m_dlg.GetSetup().fInterval, 10.5f); // read, then refused
    EXPECT_EQ(m_dlg.GetSetup().nBufferSize, 50000);     // not reached
    EXPECT_EQ(Edit(1000)->selectedText(), QStringLiteral("10.5"));

    Edit(1000)->setText("3");
    Button("IDOK")->click();
    EXPECT_EQ(m_dlg.m_messages.size(), 2);
    EXPECT_EQ(m_dlg.m_messages.last(), QStringLiteral("Please enter an integer."));
    // The interval 3 passed this time, so the buffer size was read and stored before the empty
    // font size stopped the pass. A refused OK can therefore leave earlier fields changed.
    EXPECT_EQ(m_dlg.GetSetup().nBufferSize, 2000);
    EXPECT_EQ(m_dlg.focusWidget(), Edit(1003));
    EXPECT_TRUE(m_dlg.isVisible());
}

TEST_F(DlgSetupTest, BadStoredValueIsReportedWhileOpening)
{
    Change(m_dlg, [&](SSetup& s) { s.fInterval = 20.0f; });
    Change(m_dlg, [&](SSetup& s) { s.nFontSize = -4; }); // checked only once the interval passes
    Open();
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_EQ(m_dlg.m_messages, QStringList{"Please enter a number between 0.5 and 10."});
    EXPECT_EQ(Edit(1000)->text(), QStringLiteral("20"));
    EXPECT_EQ(Edit(1003)->text(), QStringLiteral("-4")); // set despite the digits-only validator
    // Unlike a refused OK, a bad value found while opening does not move the focus to its field.
    EXPECT_EQ(m_dlg.focusWidget(), Button("IDOK"));
}

TEST_F(DlgSetupTest, FontSizeOutOfRangeIsRefusedWithTheFocusOnIt)
{
    Open();
    SetFields("2", "10000", "0");
    Button("IDOK")->click();
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_EQ(m_dlg.m_messages, QStringList{"Please enter an integer between 1 and 500."});
    EXPECT_EQ(m_dlg.focusWidget(), Edit(1003));
    EXPECT_EQ(Edit(1003)->selectedText(), QStringLiteral("0"));

    // Typed over the selection, a size in range goes through.
    QTest::keyClicks(Edit(1003), "14");
    EXPECT_EQ(Edit(1003)->text(), QStringLiteral("14"));
    Button("IDOK")->click();
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.GetSetup().nFontSize, 14);
    EXPECT_EQ(m_dlg.m_messages.size(), 1);
}

TEST_F(DlgSetupTest, CancelLeavesTheValues)
{
    Open();
    // "abc" would be refused by OK, so the empty message list below shows that Cancel does not
    // check the fields.
    SetFields("7", "abc", "33");
    Combo()->setFocus();
    QTest::keyClick(Combo(), Qt::Key_Down); // a font chosen by the user
    Button("IDCANCEL")->click();
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(m_dlg.isVisible());
    EXPECT_TRUE(m_dlg.m_messages.isEmpty());
    EXPECT_FLOAT_EQ(m_dlg.GetSetup().fInterval, 1.5f);
    EXPECT_EQ(m_dlg.GetSetup().nBufferSize, 50000);
    EXPECT_EQ(m_dlg.GetSetup().nFontSize, 9);
}

TEST_F(DlgSetupTest, FaceNameChangesOnlyThroughTheUser)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_GE(families.size(), 2);

    // A face that no entry matches, as the default "굴림체" on a machine
    // without Windows' fonts: the box shows the face drawn in its place,
    // never nothing, and the name is kept.
    Change(m_dlg, [&](SSetup& s) { s.strFontName = QStringLiteral("굴림체").toStdString(); });
    Open();
    ASSERT_GE(Combo()->currentIndex(), 0);
    // QFontInfo reports the family really used for drawing, and case is dropped because installed
    // names may be spelled differently.
    EXPECT_EQ(Combo()->currentText().toLower(),
              QFontInfo(QFont(QStringLiteral("굴림체"))).family().toLower());
    Button("IDOK")->click();
    // OK must not store the substitute that the box displays; otherwise opening and confirming
    // would change the font name.
    EXPECT_EQ(QString::fromStdString(m_dlg.GetSetup().strFontName), QStringLiteral("굴림체"));

    // An installed face is selected; the user's choice replaces the name.
    CRecordingDlgSetup dlg;
    Change(dlg, [&](SSetup& s) { s.fInterval = 1.5f; });
    Change(dlg, [&](SSetup& s) { s.nBufferSize = 50000; });
    Change(dlg, [&](SSetup& s) { s.strFontName = families.first().toStdString(); });
    dlg.show();
    auto* combo = dlg.findChild<CFontPickerCombo*>("IDC_1002");
    ASSERT_GE(combo->currentIndex(), 0);
    // A prefix is enough here: matching starts after entry 0 and takes the first entry that begins
    // with the name, which may be a longer one.
    EXPECT_TRUE(combo->currentText().startsWith(families.first(), Qt::CaseInsensitive));
    EXPECT_EQ(QString::fromStdString(dlg.GetSetup().strFontName), families.first());
    // Wraps to 0 at the end of the list, so the index is valid and, with two or more entries,
    // differs from the current one.
    const int next = combo->currentIndex() + 1 < combo->count() ? combo->currentIndex() + 1 : 0;
    combo->setCurrentIndex(next); // by the program: no change of the name
    EXPECT_EQ(QString::fromStdString(dlg.GetSetup().strFontName), families.first());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up); // by the user
    EXPECT_EQ(QString::fromStdString(dlg.GetSetup().strFontName), combo->currentText());
    EXPECT_NE(QString::fromStdString(dlg.GetSetup().strFontName), combo->itemText(next));
    dlg.hide();
}

TEST_F(DlgSetupTest, SizeEditsTakeDigitsOnlyFromTheKeyboard)
{
    Open();
    for (int id : {1001, 1003}) {
        QLineEdit* e = Edit(id);
        e->clear();
        e->setFocus();
        // Letters, the minus and the point are dropped one key at a time: 1, 2, 3 and 5 remain.
        QTest::keyClicks(e, "12a-3.5");
        EXPECT_EQ(e->text(), QStringLiteral("1235")) << id;
        e->setText("-7x"); // the program may still set anything
        EXPECT_EQ(e->text(), QStringLiteral("-7x")) << id;
    }
    QLineEdit* interval = Edit(1000);
    interval->clear();
    QTest::keyClicks(interval, "1.5s");
    EXPECT_EQ(interval->text(), QStringLiteral("1.5s"));
}

TEST(DlgSetupMessage, WarningBoxTitledWithTheApplicationName)
{
    // The application name is shared by the whole process, so it is saved and put back for the
    // tests that follow.
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Skarvo"));
    CDlgSetup dlg;
    Change(dlg, [&](SSetup& s) { s.fInterval = 1.5f; });
    Change(dlg, [&](SSetup& s) { s.nBufferSize = 50000; });
    dlg.show();
    dlg.findChild<QLineEdit*>("IDC_1000")->setText("x");
    QString title, text;
    int boxes = 0;
    // The box runs its own loop; look for it from a timer and close it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // The click hides the box, so a later tick finds it invisible and does not count
                // it twice.
                ++boxes;
                title = box->windowTitle();
                text = box->text();
                EXPECT_EQ(box->icon(), QMessageBox::Warning);
                box->button(QMessageBox::Ok)->click();
            }
    });
    poll.start(20);
    // Blocks in the box's loop, where the timer fires, until the click ends it; the timer must
    // therefore be running first. False means the controls were refused.
    EXPECT_FALSE(dlg.UpdateData(true));
    poll.stop();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(title, QStringLiteral("Skarvo"));
    EXPECT_EQ(text, QStringLiteral("Please enter a number."));
    dlg.hide();
    QCoreApplication::setApplicationName(oldName);
}

} // namespace
