/*
 * Checks that an editor's caret stops blinking when no input comes and blinks again on input,
 * judged by the period the component itself reports. The fixture shows a bare editor widget, and
 * each test then puts a CCaretBlinkRest on it.
 */
#include "display/CCaretBlinkRest.h"

#include <Qsci/qsciscintillabase.h>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Sci = QsciScintillaBase;

class CaretBlinkRestTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_sci.resize(300, 200);
        m_sci.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_sci));
    }
    long Period() { return m_sci.SendScintilla(Sci::SCI_GETCARETPERIOD); }
    // Both must hold: the object says it rests, and the component's period is 0, which to
    // Scintilla is a steady caret. False after five seconds.
    bool WaitForRest(const CCaretBlinkRest& rest)
    {
        return QTest::qWaitFor([&] { return rest.IsResting() && Period() == 0; }, 5000);
    }

    QsciScintillaBase m_sci;
};

TEST_F(CaretBlinkRestTest, BlinkingRestsWithoutInputAndEachKindOfInputWakesIt)
{
    // Read before the rest object exists, because resting sets the period to 0 and this value is
    // what waking must bring back.
    const long nBlink = Period();
    ASSERT_GT(nBlink, 0);
    CCaretBlinkRest rest(m_sci, 30);
    EXPECT_EQ(rest.BlinkPeriod(), nBlink);
    ASSERT_TRUE(WaitForRest(rest));

    struct Case {
        const char* name;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"key", [&] { QTest::keyClick(&m_sci, Qt::Key_Down); }},
        {"click", [&] { QTest::mouseClick(m_sci.viewport(), Qt::LeftButton, {}, QPoint(20, 20)); }},
        {"focus",
         [&] {
             QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
             QCoreApplication::sendEvent(&m_sci, &focus);
         }},
        {"wheel",
         [&] {
             QWheelEvent wheel(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(m_sci.viewport(), &wheel);
         }},
    };
    // Each case starts at rest because the one before it ended by waiting for that, so the wake
    // comes from its own input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.input();
        // Woken at once, with the period it had; and it rests again later.
        EXPECT_FALSE(rest.IsResting());
        EXPECT_EQ(Period(), nBlink);
        EXPECT_TRUE(WaitForRest(rest));
    }
}

TEST_F(CaretBlinkRestTest, ACaretThatNeverBlinkedStaysSteady)
{
    // Set before the rest object is built, so a zero period is what it finds.
    m_sci.SendScintilla(Sci::SCI_SETCARETPERIOD, 0);
    CCaretBlinkRest rest(m_sci, 30);
    QTest::keyClick(&m_sci, Qt::Key_Down);
    EXPECT_EQ(Period(), 0);
    EXPECT_FALSE(rest.IsResting());
}

} // namespace
