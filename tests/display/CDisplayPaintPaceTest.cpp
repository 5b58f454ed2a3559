#include "DisplayTestSupport.h"
#include "ScreenTestSupport.h"

#include <QPaintEvent>
#include <QTest>

#include <cstdint>
#include <string>

namespace {

using Sci = QsciScintillaBase;

class CPaintPaceFixture : public CDisplayFixture {
  protected:
    void SetUp() override
    {
        CDisplayFixture::SetUp();
        m_parent.resize(640, 400);
        m_ctrl.setFocusPolicy(Qt::NoFocus);
        m_ctrl.SetPaintPace(true);
        m_ctrl.GetPaintPace().SetClock([this] { return m_nNowMs; });
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
        // Enough lines for the scroll bar: its coming would resize the
        // screen, which shows what waits at once.
        m_ctrl.SetText(LongLines(0, kFirst, 0).c_str());
        Settle();
        m_ctrl.viewport()->installEventFilter(&m_counter);
    }
    void Append(int nFirst, int nCount) { m_ctrl.AppendText(LongLines(nFirst, nCount, 0).c_str()); }
    // Paints of the display since the last call.
    int TakePaints()
    {
        Settle();
        const int n = m_counter.m_nPaints;
        m_counter.m_nPaints = 0;
        return n;
    }
    bool EndInView()
    {
        const long last = Send(Sci::SCI_GETLINECOUNT) - 1;
        const long y = Send(Sci::SCI_POINTYFROMPOSITION, 0, LineStart(last));
        return y >= 0 && y + Send(Sci::SCI_TEXTHEIGHT, last) <= m_ctrl.viewport()->height();
    }

    class CCounter : public QObject {
      public:
        int m_nPaints = 0;

      protected:
        bool eventFilter(QObject* pWatched, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::Paint)
                ++m_nPaints;
            return QObject::eventFilter(pWatched, pEvent);
        }
    };
    static constexpr int kFirst = 50;
    std::int64_t m_nNowMs = 10000;
    CCounter m_counter;
};

TEST_F(CPaintPaceFixture, ALineAfterAQuietSpellIsPaintedAtOnce)
{
    TakePaints();
    m_nNowMs += 5000;
    Append(kFirst, 1);
    EXPECT_FALSE(m_ctrl.GetPaintPace().IsHolding());
    EXPECT_EQ(TakePaints(), 1);
    EXPECT_TRUE(EndInView());
    // And the next one, a second later.
    m_nNowMs += 1000;
    Append(kFirst + 1, 1);
    EXPECT_EQ(TakePaints(), 1);
}

TEST_F(CPaintPaceFixture, AStreamIsPaintedOncePerPaceWithAllThatCame)
{
    m_nNowMs += 5000;
    Append(kFirst, 1);
    ASSERT_EQ(TakePaints(), 1);
    // Reads of a busy file 30 ms apart: the component has every line at
    // once, the screen waits for the end of the pace.
    int nNext = kFirst + 1;
    for (int i = 1; i <= 3; ++i) {
        m_nNowMs += 30;
        Append(nNext, 40);
        nNext += 40;
        EXPECT_TRUE(m_ctrl.GetPaintPace().IsHolding());
        EXPECT_EQ(TakePaints(), 0) << i;
    }
    EXPECT_EQ(Text(), LongLines(0, nNext, 0));
    EXPECT_EQ(m_ctrl.GetCaretLine(), nNext + 1);
    // The pace's timer, early by the clock, waits on.
    m_ctrl.GetPaintPace().Tick();
    EXPECT_EQ(TakePaints(), 0);
    m_nNowMs += 10;
    m_ctrl.GetPaintPace().Tick();
    EXPECT_FALSE(m_ctrl.GetPaintPace().IsHolding());
    EXPECT_EQ(TakePaints(), 1);
    EXPECT_TRUE(EndInView());
    CReference reference(LongLines(0, nNext, 0), nNext);
    EXPECT_TRUE(m_ctrl.viewport()->grab().toImage() == reference.Screen());
}

TEST_F(CPaintPaceFixture, MoreLinesThanAScreenBetweenPaintsArePaintedAtTheFloodsPace)
{
    m_nNowMs += 5000;
    const std::int64_t t0 = m_nNowMs;
    Append(kFirst, 1);
    ASSERT_EQ(TakePaints(), 1);
    int nNext = kFirst + 1;
    // nLines lines every 30 ms from the clock's time on, until nUntilMs.
    const auto stream = [&](int nLines, std::int64_t nUntilMs) {
        while (m_nNowMs + 30 <= nUntilMs) {
            m_nNowMs += 30;
            Append(nNext, nLines);
            nNext += nLines;
            m_ctrl.GetPaintPace().Tick();
        }
    };
    const auto tickAt = [&](std::int64_t nMs) {
        m_nNowMs = nMs;
        m_ctrl.GetPaintPace().Tick();
        return TakePaints();
    };
    // Forty lines every 30 ms, far more than the screen's twenty or so in a
    // pace: the first pace is the ordinary one, the next the flood's.
    stream(40, t0 + 90);
    EXPECT_EQ(tickAt(t0 + 100), 1);
    stream(40, t0 + 340);
    EXPECT_EQ(TakePaints(), 0) << "past the ordinary pace, within the flood's";
    const std::int64_t tFlood = t0 + 100 + CPaintPace::kFloodPaceMs;
    EXPECT_EQ(tickAt(tFlood), 1);
    EXPECT_TRUE(EndInView());
    // A line at a time again: one more pace at the flood's, then the
    // ordinary one.
    stream(1, tFlood + 30);
    EXPECT_EQ(tickAt(tFlood + CPaintPace::kFloodPaceMs - 10), 0);
    EXPECT_EQ(tickAt(tFlood + CPaintPace::kFloodPaceMs), 1);
    stream(1, tFlood + CPaintPace::kFloodPaceMs + 30);
    EXPECT_EQ(tickAt(tFlood + CPaintPace::kFloodPaceMs + CPaintPace::kPaceMs), 1);
    EXPECT_TRUE(EndInView());
}

TEST_F(CPaintPaceFixture, TheUsersInputAndANewTextShowAtOnce)
{
    const struct {
        const char* pszCase;
        std::function<void(CLogEditCtrl&)> fnAct;
    } table[] = {
        {"a key",
         [](CLogEditCtrl& ctrl) { QTest::keyClick(ctrl.viewport(), Qt::Key_End, Qt::ControlModifier); }},
        {"a click", [](CLogEditCtrl& ctrl) { QTest::mouseClick(ctrl.viewport(), Qt::LeftButton); }},
        {"a resize", [](CLogEditCtrl& ctrl) { ctrl.resize(ctrl.width() - 20, ctrl.height()); }},
        {"new text", [](CLogEditCtrl& ctrl) { ctrl.SetText(LongLines(0, 3, 0).c_str()); }},
        {"the pace turned off", [](CLogEditCtrl& ctrl) { ctrl.SetPaintPace(false); }},
    };
    for (const auto& row : table) {
        m_ctrl.SetPaintPace(true);
        m_nNowMs += 5000;
        Append(kFirst, 1);
        TakePaints();
        m_nNowMs += 10;
        Append(kFirst + 1, 1);
        ASSERT_TRUE(m_ctrl.GetPaintPace().IsHolding()) << row.pszCase;
        row.fnAct(m_ctrl);
        EXPECT_FALSE(m_ctrl.GetPaintPace().IsHolding()) << row.pszCase;
        EXPECT_GE(TakePaints(), 1) << row.pszCase;
    }
}

} // namespace
