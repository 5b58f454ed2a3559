#include "frame/CCtrlStatusBar.h"
#include "frame/CPaneButton.h"
#include "frame/CPaneEdit.h"
#include "frame/CPaneSpinButton.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<std::uint32_t> kFrameIndicators = {ID_SEPARATOR, ID_INDICATOR_FILEINFO, ID_INDICATOR_CAPS,
                                                     ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// A hosted widget is its pane's outline shrunk by one edge (2 px) all round.
QRect Inside(const QRect& rc)
{
    return rc.adjusted(2, 2, -2, -2);
}

class CtrlStatusBarTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_pBar = std::make_unique<CCtrlStatusBar>();
        m_pBar->resize(800, 26);
        m_pBar->show();
        ASSERT_TRUE(m_pBar->SetIndicators(kFrameIndicators));
    }

    // The frame's filter panes: check box, edit, count edit and spin, each
    // inserted in front, sized and attached with auto-destroy.
    void CreateFilterControls()
    {
        m_pCheck = new CPaneButton(QStringLiteral("Filter :"), m_pBar.get());
        m_pEdit = new CPaneEdit(m_pBar.get());
        m_pCount = new CPaneEdit(m_pBar.get());
        m_pCount->setText(QStringLiteral("0"));
        m_pCount->setReadOnly(true);
        m_pSpin = new CPaneSpinButton(m_pBar.get());
        const struct {
            QWidget* pWnd;
            std::uint32_t nPane;
            int nIndex;
            int cx;
        } table[] = {{m_pCheck, ID_PANE_FILTER_CHECK, 0, 50},
                     {m_pEdit, ID_PANE_FILTER_EDIT, 1, 300},
                     {m_pCount, ID_PANE_COUNT_EDIT, 2, 13},
                     {m_pSpin, ID_PANE_COUNT_SPIN, 3, 20}};
        for (const auto& row : table) {
            ASSERT_TRUE(m_pBar->InsertPane(row.nPane, row.nIndex));
            const int nIndex = m_pBar->CommandToIndex(row.nPane);
            ASSERT_EQ(nIndex, row.nIndex);
            m_pBar->SetPaneWidth(nIndex, row.cx);
            ASSERT_TRUE(m_pBar->AttachPaneControl(row.pWnd, row.nPane, true));
        }
    }

    std::unique_ptr<CCtrlStatusBar> m_pBar;
    QPointer<CPaneButton> m_pCheck;
    QPointer<CPaneEdit> m_pEdit;
    QPointer<CPaneEdit> m_pCount;
    QPointer<CPaneSpinButton> m_pSpin;
};

TEST_F(CtrlStatusBarTest, FilterControlsSitInTheirPanesAndFollowResizes)
{
    CreateFilterControls();
    const std::vector<QWidget*> widgets = {m_pCheck, m_pEdit, m_pCount, m_pSpin};
    const int widths[] = {50, 300, 13, 20};

    for (int nSize : {800, 1100, 640}) {
        m_pBar->resize(nSize, nSize == 1100 ? 32 : 26);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(widgets[i]->geometry(), Inside(m_pBar->GetItemRect(i)))
                << "pane " << i << " at " << nSize;
            EXPECT_EQ(widgets[i]->width(), widths[i] + 6 - 4);
            EXPECT_EQ(widgets[i]->height(), m_pBar->height() - 2 - 4);
            EXPECT_TRUE(widgets[i]->isVisible());
            EXPECT_EQ(widgets[i]->parentWidget(), m_pBar.get());
        }
        // The message pane (index 4) takes up what the panes right of it
        // leave, which end at the size grip.
        const QRect rcMsg = m_pBar->GetItemRect(4);
        int x = rcMsg.right() + 1;
        for (int i = 5; i < m_pBar->GetCount(); ++i) {
            std::uint32_t nID = 0;
            std::uint32_t nStyle = 0;
            int cx = 0;
            m_pBar->GetPaneInfo(i, nID, nStyle, cx);
            x += 2 + cx + 6;
        }
        EXPECT_EQ(x, nSize - m_pBar->GetMetrics().cxSmallIcon - m_pBar->GetMetrics().cxEdge) << nSize;
    }
    EXPECT_EQ(m_pBar->GetPaneText(5), QStringLiteral("파일정보"));
    EXPECT_EQ(m_pBar->GetPaneText(0), QStringLiteral("BUTTON"));
}

TEST_F(CtrlStatusBarTest, FilterCheckAnswersClicksAcrossItsPane)
{
    CreateFilterControls();
    QSignalSpy spyClicked(m_pCheck.data(), &QCheckBox::clicked);
    QTest::mouseClick(m_pCheck, Qt::LeftButton, Qt::NoModifier, QPoint(m_pCheck->width() - 2, 2));
    EXPECT_TRUE(m_pCheck->isChecked());
    QTest::mouseClick(m_pCheck, Qt::LeftButton, Qt::NoModifier, QPoint(1, m_pCheck->height() / 2));
    EXPECT_FALSE(m_pCheck->isChecked());
    EXPECT_EQ(spyClicked.count(), 2);
    EXPECT_EQ(m_pCheck->accessibleName(), QStringLiteral("Filter :"));
}

TEST_F(CtrlStatusBarTest, InsertKeepsOtherPanesAndTheirWidgets)
{
    CreateFilterControls();
    // A pane with its own record state, as after the first file-size report.
    const int nFile = m_pBar->CommandToIndex(ID_INDICATOR_FILEINFO);
    m_pBar->SetPaneInfo(nFile, ID_INDICATOR_FILEINFO, 0, 80);
    m_pBar->EnablePaneControl(nFile, true);
    m_pBar->SetPaneText(nFile, QStringLiteral("52311 bytes"));
    auto* pSize = new QLineEdit(m_pBar.get());
    ASSERT_TRUE(m_pBar->AttachPaneControl(pSize, ID_INDICATOR_FILEINFO, true));
    m_pBar->SetMessageText(QStringLiteral("기존 문서를 엽니다."));

    std::vector<PaneRecord> before(m_pBar->GetCount());
    for (int i = 0; i < m_pBar->GetCount(); ++i)
        ASSERT_TRUE(m_pBar->GetPaneRecord(i, before[i]));

    const int nInsert = 2; // between the filter edit and the count edit
    ASSERT_TRUE(m_pBar->InsertPane(ID_INDICATOR_NUM + 100, nInsert));
    ASSERT_EQ(m_pBar->GetCount(), static_cast<int>(before.size()) + 1);
    for (int i = 0; i < static_cast<int>(before.size()); ++i) {
        PaneRecord now;
        ASSERT_TRUE(m_pBar->GetPaneRecord(i < nInsert ? i : i + 1, now));
        EXPECT_EQ(now, before[i]) << "old pane " << i;
    }
    EXPECT_EQ(m_pBar->GetPaneText(nInsert + 3), QStringLiteral("기존 문서를 엽니다."));
    EXPECT_EQ(m_pBar->GetPaneStyle(nInsert + 3), SBPS_NOBORDERS | SBPS_STRETCH);

    // Widgets before the new pane stay, the others move one pane on.
    EXPECT_EQ(m_pCheck->geometry(), Inside(m_pBar->GetItemRect(0)));
    EXPECT_EQ(m_pEdit->geometry(), Inside(m_pBar->GetItemRect(1)));
    EXPECT_EQ(m_pCount->geometry(), Inside(m_pBar->GetItemRect(3)));
    EXPECT_EQ(m_pSpin->geometry(), Inside(m_pBar->GetItemRect(4)));
    EXPECT_EQ(pSize->geometry(), Inside(m_pBar->GetItemRect(m_pBar->CommandToIndex(ID_INDICATOR_FILEINFO))));
    EXPECT_EQ(pSize->width(), 80 + 6 - 4);

    // Failing inserts change nothing.
    const int nCount = m_pBar->GetCount();
    EXPECT_FALSE(m_pBar->InsertPane(ID_INDICATOR_CAPS + 500, nCount + 1));
    EXPECT_FALSE(m_pBar->InsertPane(ID_INDICATOR_CAPS + 500, -1));
    EXPECT_FALSE(m_pBar->InsertPane(ID_PANE_FILTER_EDIT, 0));
    EXPECT_EQ(m_pBar->GetCount(), nCount);
    ASSERT_TRUE(m_pBar->InsertPane(ID_INDICATOR_CAPS + 500, nCount));
    EXPECT_EQ(m_pBar->GetItemID(nCount), static_cast<std::uint32_t>(ID_INDICATOR_CAPS + 500));
}

TEST_F(CtrlStatusBarTest, DisabledStyleDisablesEveryWidgetOfThePane)
{
    CreateFilterControls();
    auto* pSecond = new QLineEdit(m_pBar.get());
    ASSERT_TRUE(m_pBar->AttachPaneControl(pSecond, ID_PANE_FILTER_EDIT, false));
    EXPECT_EQ(pSecond->geometry(), m_pEdit->geometry()); // one pane, one rectangle

    PaneRecord record;
    ASSERT_TRUE(m_pBar->GetPaneRecord(1, record));
    record.nStyle |= SBPS_DISABLED;
    ASSERT_TRUE(m_pBar->SetPaneRecord(1, record));
    EXPECT_FALSE(m_pEdit->isEnabled());
    EXPECT_FALSE(pSecond->isEnabled());
    EXPECT_TRUE(m_pCheck->isEnabled());
    EXPECT_TRUE(m_pCount->isEnabled());

    // Inserting a pane puts every old pane back with its style, and its
    // widgets' enabled state with it, even one changed behind the style.
    m_pBar->EnablePaneControl(0, false);
    ASSERT_FALSE(m_pCheck->isEnabled());
    ASSERT_TRUE(m_pBar->InsertPane(ID_INDICATOR_SCRL + 1, 0));
    EXPECT_FALSE(m_pEdit->isEnabled());
    EXPECT_TRUE(m_pCheck->isEnabled());

    const int nEdit = m_pBar->CommandToIndex(ID_PANE_FILTER_EDIT);
    record.nStyle &= ~SBPS_DISABLED;
    ASSERT_TRUE(m_pBar->SetPaneRecord(nEdit, record));
    EXPECT_TRUE(m_pEdit->isEnabled());
    EXPECT_TRUE(pSecond->isEnabled());

    // Changing the width keeps the style, so the widgets stay as they are.
    m_pBar->EnablePaneControl(nEdit, false);
    m_pBar->SetPaneWidth(nEdit, 200);
    EXPECT_TRUE(m_pEdit->isEnabled());
    EXPECT_EQ(m_pBar->GetPaneStyle(nEdit), record.nStyle);

    // An index outside the panes is not the message pane's id 0.
    auto* pMsg = new QLineEdit(m_pBar.get());
    ASSERT_TRUE(m_pBar->AttachPaneControl(pMsg, ID_SEPARATOR, true));
    m_pBar->EnablePaneControl(-1, false);
    m_pBar->EnablePaneControl(m_pBar->GetCount(), false);
    EXPECT_TRUE(pMsg->isEnabled());
}

TEST_F(CtrlStatusBarTest, LayoutWaitsForResizeAfterWidthChanges)
{
    CreateFilterControls();
    const QRect rcBefore = m_pEdit->geometry();
    m_pBar->SetPaneWidth(1, 150);
    EXPECT_EQ(m_pEdit->geometry(), rcBefore);
    m_pBar->resize(m_pBar->width() + 1, m_pBar->height());
    EXPECT_EQ(m_pEdit->width(), 150 + 6 - 4);
}

TEST_F(CtrlStatusBarTest, AttachNeedsAPane)
{
    auto* pEdit = new QLineEdit;
    EXPECT_FALSE(m_pBar->AttachPaneControl(pEdit, ID_PANE_FILTER_EDIT, true));
    EXPECT_EQ(pEdit->parentWidget(), nullptr);
    EXPECT_FALSE(pEdit->isVisible());
    delete pEdit;

    // A widget made elsewhere is taken into the bar.
    auto* pOther = new QLineEdit;
    ASSERT_TRUE(m_pBar->AttachPaneControl(pOther, ID_INDICATOR_FILEINFO, true));
    EXPECT_EQ(pOther->parentWidget(), m_pBar.get());
    EXPECT_TRUE(pOther->isVisible());
    // A null widget is recorded and skipped.
    EXPECT_TRUE(m_pBar->AttachPaneControl(nullptr, ID_INDICATOR_FILEINFO, true));
    m_pBar->LayoutPaneControls();
}

TEST_F(CtrlStatusBarTest, StretchingLastPaneStopsLeftOfTheGrip)
{
    m_pBar->SetIndicators({ID_PANE_FILTER_CHECK, ID_INDICATOR_FILEINFO});
    PaneRecord record;
    ASSERT_TRUE(m_pBar->GetPaneRecord(1, record));
    record.nStyle = SBPS_STRETCH;
    ASSERT_TRUE(m_pBar->SetPaneRecord(1, record));
    auto* pWnd = new QLineEdit(m_pBar.get());
    ASSERT_TRUE(m_pBar->AttachPaneControl(pWnd, ID_INDICATOR_FILEINFO, true));

    const int e = m_pBar->GetMetrics().cxEdge;
    const int cxGrip = m_pBar->GetMetrics().cxSmallIcon + e;
    EXPECT_EQ(pWnd->geometry().right() + 1, 800 - cxGrip - e);
    // The platform's item rectangle of the last pane reaches the edge.
    EXPECT_EQ(m_pBar->GetItemRect(1).right() + 1, 800);

    m_pBar->setSizeGripEnabled(false);
    m_pBar->resize(700, 26);
    EXPECT_EQ(pWnd->geometry().right() + 1, 700 - e);
}

// Notes, when it is destroyed, whether it was hidden and whether the status
// bar was still running its own destructor body (the widget then still sees
// its parent as a CCtrlStatusBar; once the base class tears down the
// children, it does not).
class Probe : public QWidget {
  public:
    struct Log {
        bool bDestroyed = false;
        bool bHidden = false;
        bool bByBarBody = false;
    };
    Probe(QWidget* parent, Log& log) : QWidget(parent), m_log(log) {}
    ~Probe() override
    {
        m_log.bDestroyed = true;
        m_log.bHidden = isHidden();
        m_log.bByBarBody = qobject_cast<CCtrlStatusBar*>(parentWidget()) != nullptr;
    }

  private:
    Log& m_log;
};

TEST_F(CtrlStatusBarTest, DestructorHidesAllAndDestroysOnlyAutoDestroyWidgets)
{
    Probe::Log logAuto, logKeep, logTwice, logEarly, logUnattached;
    (new Probe(m_pBar.get(), logUnattached))->show(); // a child, never attached
    auto* pAuto = new Probe(m_pBar.get(), logAuto);
    auto* pKeep = new Probe(m_pBar.get(), logKeep);
    auto* pTwice = new Probe(m_pBar.get(), logTwice);
    auto* pEarly = new Probe(m_pBar.get(), logEarly);
    ASSERT_TRUE(m_pBar->AttachPaneControl(pAuto, ID_INDICATOR_FILEINFO, true));
    ASSERT_TRUE(m_pBar->AttachPaneControl(pKeep, ID_INDICATOR_FILEINFO, false));
    ASSERT_TRUE(m_pBar->AttachPaneControl(pTwice, ID_INDICATOR_CAPS, true));
    ASSERT_TRUE(m_pBar->AttachPaneControl(pTwice, ID_INDICATOR_NUM, true));
    ASSERT_TRUE(m_pBar->AttachPaneControl(pEarly, ID_INDICATOR_SCRL, true));
    delete pEarly;
    ASSERT_TRUE(logEarly.bDestroyed);
    m_pBar->resize(900, 26); // a layout with a widget gone

    m_pBar.reset();
    for (const Probe::Log* pLog : {&logAuto, &logKeep, &logTwice, &logUnattached})
        EXPECT_TRUE(pLog->bDestroyed);
    EXPECT_TRUE(logAuto.bHidden);
    EXPECT_TRUE(logAuto.bByBarBody);
    EXPECT_TRUE(logTwice.bByBarBody);
    // Not auto-destroyed: hidden by the bar, then gone with it as its child.
    EXPECT_TRUE(logKeep.bHidden);
    EXPECT_FALSE(logKeep.bByBarBody);
    // The bar hides only what it hosts.
    EXPECT_FALSE(logUnattached.bHidden);
    EXPECT_FALSE(logUnattached.bByBarBody);
}

TEST_F(CtrlStatusBarTest, MessagePaneShowsPromptsAndIdleText)
{
    const int nMsg = m_pBar->CommandToIndex(ID_SEPARATOR);
    EXPECT_EQ(m_pBar->GetPaneText(nMsg), QStringLiteral(" "));
    m_pBar->showMessage(QStringLiteral("기존 문서를 엽니다."));
    EXPECT_EQ(m_pBar->GetPaneText(nMsg), QStringLiteral("기존 문서를 엽니다."));
    m_pBar->clearMessage();
    EXPECT_EQ(m_pBar->GetPaneText(nMsg), QStringLiteral(" "));
    m_pBar->SetMessageText(QStringLiteral("준비"));
    EXPECT_EQ(m_pBar->GetPaneText(nMsg), QStringLiteral("준비"));
    m_pBar->SetMessageText(QString());
    EXPECT_EQ(m_pBar->GetPaneText(nMsg), QStringLiteral(" "));
}

TEST_F(CtrlStatusBarTest, PanesDrawTheirTextUnlessDisabled)
{
    const int nCaps = m_pBar->CommandToIndex(ID_INDICATOR_CAPS);
    const QRect rc = m_pBar->GetItemRect(nCaps);
    auto paneImage = [&] { return m_pBar->grab(rc).toImage(); };

    const QImage withText = paneImage();
    m_pBar->SetPaneText(nCaps, QString());
    const QImage empty = paneImage();
    EXPECT_NE(withText, empty);

    m_pBar->SetPaneText(nCaps, QStringLiteral("CAP"));
    m_pBar->SetPaneStyle(nCaps, SBPS_DISABLED);
    EXPECT_EQ(paneImage(), empty);
    m_pBar->SetPaneStyle(nCaps, 0);
    EXPECT_EQ(paneImage(), withText);
}

// Counts the paints a widget gets and the region they covered.
class CPaintCounter : public QObject {
  public:
    explicit CPaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    int m_nPaints = 0;
    QRegion m_painted;

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint) {
            ++m_nPaints;
            m_painted += static_cast<QPaintEvent*>(pEvent)->region();
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

TEST_F(CtrlStatusBarTest, PaneTextIsDrawnWithTheNextPaintAndOnlyWhenItChanged)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pBar.get()));
    QCoreApplication::processEvents();
    const int nFile = m_pBar->CommandToIndex(ID_INDICATOR_FILEINFO);
    m_pBar->SetPaneInfo(nFile, ID_INDICATOR_FILEINFO, 0, 120);
    QCoreApplication::processEvents();
    CPaintCounter counter(m_pBar.get());
    QSignalSpy spyText(m_pBar.get(), &CCtrlStatusBar::paneTextChanged);

    // A busy file's size, reported with every read: nothing is painted
    // there and then, and the next paint draws the last of them.
    for (const char* pszSize : {"1,000 bytes", "2,000 bytes", "3,000 bytes"})
        m_pBar->SetPaneText(nFile, QString::fromUtf8(pszSize));
    EXPECT_EQ(counter.m_nPaints, 0);
    EXPECT_EQ(spyText.count(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.m_nPaints, 1);
    EXPECT_TRUE(counter.m_painted.contains(m_pBar->GetItemRect(nFile)));
    EXPECT_EQ(m_pBar->GetPaneText(nFile), QStringLiteral("3,000 bytes"));

    // The same size and width again, as a poll that found nothing new
    // reports them: nothing to draw, nothing to tell.
    counter.m_nPaints = 0;
    m_pBar->SetPaneInfo(nFile, ID_INDICATOR_FILEINFO, 0, 120);
    m_pBar->SetPaneText(nFile, QStringLiteral("3,000 bytes"));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.m_nPaints, 0);
    EXPECT_EQ(spyText.count(), 3);
}

} // namespace
