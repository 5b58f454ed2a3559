/*
 * Tests a spin button that keeps a position within a range and writes it as text into a buddy
 * edit. Position changes come in through SetPos, Step, mouse clicks on the two arrow buttons and
 * the arrow keys. The tests compare the position, the buddy's text and the DeltaPos signal after
 * each kind of change, and also cover a reversed range, a deleted buddy and accessible names.
 */
#include "frame/CPaneSpinButton.h"
#include "frame/CPaneEdit.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class PaneSpinButtonTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_pBuddy = new CPaneEdit(&m_window);
        m_pBuddy->setReadOnly(true);
        m_pSpin = new CPaneSpinButton(&m_window);
        m_pSpin->setGeometry(0, 0, 18, 20);
        m_pSpin->SetRange(0, 20);
        m_pSpin->SetPos(0);
        // The position was set while there was no buddy, so the "0" found later in the edit comes
        // from attaching it.
        m_pSpin->SetBuddy(m_pBuddy);
        m_window.show();
        const QList<QToolButton*> buttons = m_pSpin->findChildren<QToolButton*>();
        ASSERT_EQ(buttons.size(), 2);
        // Whatever is not an up arrow counts as down. Two buttons pointing the same way would
        // leave one pointer null, which the assertions below catch.
        for (QToolButton* pBtn : buttons)
            (pBtn->arrowType() == Qt::UpArrow ? m_pUp : m_pDown) = pBtn;
        ASSERT_NE(m_pUp, nullptr);
        ASSERT_NE(m_pDown, nullptr);
    }

    QWidget m_window;
    CPaneEdit* m_pBuddy = nullptr;
    CPaneSpinButton* m_pSpin = nullptr;
    QToolButton* m_pUp = nullptr;
    QToolButton* m_pDown = nullptr;
};

TEST_F(PaneSpinButtonTest, PositionIsClampedAndWrittenToTheBuddy)
{
    EXPECT_EQ(m_pBuddy->text(), QStringLiteral("0"));
    struct Case {
        int nSet;
        int nExpected;
    };
    // 65536 + 5 would turn into 5 if the position were cut to 16 bits; it must be clamped to 20
    // instead.
    const Case cases[] = {{7, 7}, {20, 20}, {21, 20}, {-3, 0}, {65536 + 5, 20}};
    int nPrevious = 0;
    for (const Case& c : cases) {
        // SetPos returns the old position as it was stored after clamping: the call after 21 gives
        // back 20.
        EXPECT_EQ(m_pSpin->SetPos(c.nSet), nPrevious);
        EXPECT_EQ(m_pSpin->GetPos(), c.nExpected);
        EXPECT_EQ(m_pBuddy->text(), QString::number(c.nExpected));
        nPrevious = c.nExpected;
    }
}

TEST_F(PaneSpinButtonTest, ArrowsAndKeysStepWithinTheRange)
{
    QSignalSpy spyDelta(m_pSpin, &CPaneSpinButton::DeltaPos);
    QTest::mouseClick(m_pUp, Qt::LeftButton);
    QTest::mouseClick(m_pUp, Qt::LeftButton);
    EXPECT_EQ(m_pSpin->GetPos(), 2);
    EXPECT_EQ(m_pBuddy->text(), QStringLiteral("2"));
    ASSERT_EQ(spyDelta.count(), 2);
    EXPECT_EQ(spyDelta.at(1).at(0).toInt(), 1); // position before the step
    EXPECT_EQ(spyDelta.at(1).at(1).toInt(), 1); // the step

    QTest::mouseClick(m_pDown, Qt::LeftButton);
    EXPECT_EQ(m_pSpin->GetPos(), 1);
    EXPECT_EQ(spyDelta.last().at(1).toInt(), -1);

    // Keys, for users without a mouse.
    QTest::keyClick(m_pSpin, Qt::Key_Up);
    EXPECT_EQ(m_pSpin->GetPos(), 2);
    QTest::keyClick(m_pSpin, Qt::Key_Down);
    QTest::keyClick(m_pSpin, Qt::Key_Down);
    QTest::keyClick(m_pSpin, Qt::Key_Down);
    // Three presses from 2 go 1, 0, 0: the last one stops at the lower end.
    EXPECT_EQ(m_pSpin->GetPos(), 0);
    EXPECT_EQ(m_pBuddy->text(), QStringLiteral("0"));

    // At an end nothing moves and nothing is announced.
    const int nSignals = spyDelta.count();
    m_pSpin->Step(-1);
    // Setting the position directly must not send DeltaPos either, since the count below is still
    // the old one.
    m_pSpin->SetPos(20);
    m_pSpin->Step(1);
    EXPECT_EQ(m_pSpin->GetPos(), 20);
    EXPECT_EQ(spyDelta.count(), nSignals);
    EXPECT_FALSE(m_pUp->isEnabled());
    EXPECT_TRUE(m_pDown->isEnabled());
}

TEST_F(PaneSpinButtonTest, InvertedRangeAndGoneBuddy)
{
    m_pSpin->SetRange(10, 0);
    m_pSpin->SetPos(5);
    m_pSpin->Step(1);
    // With the range given as 10 to 0, a step of +1 moves towards the second bound, so 5 becomes
    // 4.
    EXPECT_EQ(m_pSpin->GetPos(), 4);

    // Deleting the edit also takes it out of its parent, so the window will not delete it again.
    // SetPos must then work without writing to it.
    delete m_pBuddy;
    m_pSpin->SetPos(3);
    EXPECT_EQ(m_pSpin->GetPos(), 3);
    EXPECT_EQ(m_pSpin->GetBuddy(), nullptr);
}

TEST_F(PaneSpinButtonTest, EveryPartIsNamedAndReachable)
{
    EXPECT_FALSE(m_pSpin->accessibleName().isEmpty());
    EXPECT_FALSE(m_pUp->accessibleName().isEmpty());
    EXPECT_FALSE(m_pDown->accessibleName().isEmpty());
    EXPECT_NE(m_pUp->accessibleName(), m_pDown->accessibleName());
    EXPECT_EQ(m_pUp->accessibleName(), m_pUp->toolTip());
    // Tab focus lets keyboard users reach the control, where the Up and Down keys step it.
    EXPECT_TRUE(m_pSpin->focusPolicy() & Qt::TabFocus);
}

} // namespace
