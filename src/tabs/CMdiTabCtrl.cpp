#include "tabs/CMdiTabCtrl.h"

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CView.h"
#include "tabs/CMdiClientHook.h"
#include "tabs/CTabMark.h"
#include "tabs/CTabTitle.h"
#include "tabs/TabStyles.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Width of the frame the strip draws round its display area.
constexpr int kPaneFrame = 2;

QRect ToQRect(const TabRect& rc)
{
    return QRect(rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()));
}

QTabBar::Shape ShapeOf(unsigned dwStyle)
{
    if ((dwStyle & TCS_VERTICAL) != 0)
        return (dwStyle & TCS_RIGHT) != 0 ? QTabBar::RoundedEast : QTabBar::RoundedWest;
    return (dwStyle & TCS_BOTTOM) != 0 ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
}

bool IsVerticalShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

} // namespace

CMdiTabCtrl::CMdiTabCtrl() : m_pTabBar(new QTabBar(this))
{
    setObjectName(QStringLiteral("mdiTabStrip"));
    // Clicking a tab must leave the keyboard in the window the user works in.
    setFocusPolicy(Qt::NoFocus);
    m_pTabBar->setFocusPolicy(Qt::NoFocus);
    for (QToolButton* button : m_pTabBar->findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("열린 파일 탭"));
    m_pTabBar->setAccessibleName(QStringLiteral("열린 파일 목록"));

    // Tabs keep the width of their names; a long row scrolls.
    m_pTabBar->setDrawBase(false);
    m_pTabBar->setExpanding(false);
    m_pTabBar->setUsesScrollButtons(true);
    m_pTabBar->setElideMode(Qt::ElideNone);
    const int nIcon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_pTabBar->setIconSize(QSize(nIcon, nIcon));
    m_pTabBar->installEventFilter(this);
    // Programmatic changes run with the bar's signals blocked, so this only
    // sees the user's choice.
    connect(m_pTabBar, &QTabBar::currentChanged, this, &CMdiTabCtrl::OnSelChange);
    // Each tab has a close box of its own.
    m_pTabBar->setTabsClosable(true);
    connect(m_pTabBar, &QTabBar::tabCloseRequested, this, &CMdiTabCtrl::CloseTab);
    hide();
}

CMdiTabCtrl::~CMdiTabCtrl() = default;

bool CMdiTabCtrl::Create(unsigned dwStyle, QWidget* pParent, int nID)
{
    if (m_bCreated || pParent == nullptr)
        return false;
    m_dwStyle = dwStyle;
    m_nID = nID;
    setParent(pParent);
    m_imageList.reserve(4);
    m_arrIconHandles.reserve(4);
    m_pTabBar->setAttribute(Qt::WA_Hover, (dwStyle & TCS_HOTTRACK) != 0);
    // Take every drag that comes over the strip, so that nothing behind it
    // (the frame opens dropped files) gets it; the drop itself is refused.
    setAcceptDrops(true);
    m_bCreated = true;
    m_nEmptyRowHeight = -1;
    LayoutTabBar();
    // The MDI client lies on top of the display area.
    lower();
    setVisible((dwStyle & WS_VISIBLE) != 0);
    return true;
}

void CMdiTabCtrl::DestroyWindow()
{
    if (!m_bCreated)
        return;
    QCoreApplication::removePostedEvents(this, static_cast<QEvent::Type>(WM_TABUPDATE));
    {
        const QSignalBlocker blocker(m_pTabBar);
        while (m_pTabBar->count() > 0)
            m_pTabBar->removeTab(m_pTabBar->count() - 1);
    }
    m_imageList.clear();
    m_arrIconHandles.clear();
    m_arrEntries.clear();
    m_bNoSelection = false;
    setAcceptDrops(false);
    hide();
    setParent(nullptr);
    m_bCreated = false;
}

void CMdiTabCtrl::ModifyStyle(unsigned dwRemove, unsigned dwAdd)
{
    const unsigned dwOld = m_dwStyle;
    m_dwStyle = (dwOld & ~dwRemove) | dwAdd;
    m_pTabBar->setAttribute(Qt::WA_Hover, (m_dwStyle & TCS_HOTTRACK) != 0);
    if (((dwOld ^ m_dwStyle) & (TCS_BOTTOM | TCS_VERTICAL | TCS_BUTTONS)) != 0)
        LayoutTabBar();
    if (m_bCreated && (m_dwStyle & WS_VISIBLE) == 0)
        hide();
}

TabMetrics CMdiTabCtrl::GetMetrics() const
{
    TabMetrics metrics;
    metrics.nPaneFrame = kPaneFrame;
    if (m_pTabBar->count() > 0) {
        const QSize size = m_pTabBar->sizeHint();
        metrics.nRowHeight = IsVerticalShape(m_pTabBar->shape()) ? size.width() : size.height();
    } else {
        metrics.nRowHeight = EmptyRowHeight();
    }
    return metrics;
}

int CMdiTabCtrl::EmptyRowHeight() const
{
    // Without tabs the row keeps the room of one tab with an icon, so the
    // MDI client does not jump when the first file opens.
    if (m_nEmptyRowHeight < 0) {
        QTabBar probe;
        probe.setFont(m_pTabBar->font());
        probe.setShape(m_pTabBar->shape());
        probe.setIconSize(m_pTabBar->iconSize());
        QPixmap pixmap(m_pTabBar->iconSize());
        pixmap.fill(Qt::transparent);
        probe.addTab(QIcon(pixmap), QStringLiteral("Xg"));
        const QSize size = probe.sizeHint();
        m_nEmptyRowHeight = IsVerticalShape(probe.shape()) ? size.width() : size.height();
    }
    return m_nEmptyRowHeight;
}

void CMdiTabCtrl::LayoutTabBar()
{
    const QTabBar::Shape shape = ShapeOf(m_dwStyle);
    if (m_pTabBar->shape() != shape) {
        m_pTabBar->setShape(shape);
        m_nEmptyRowHeight = -1;
    }
    const TabRect rcClient = CTabLayout::ShrinkByBorder(TabRect{0, 0, width(), height()}, m_nBorderWidth);
    const TabRect rcRow = CTabLayout::TabRowRect(rcClient, m_dwStyle, GetMetrics());
    m_pTabBar->setGeometry(ToQRect(rcRow).intersected(ToQRect(rcClient)));
    update();
}

CMDIFrameWnd* CMdiTabCtrl::GetMainFrame() const
{
    return m_pOwner != nullptr ? m_pOwner->GetMainFrame() : nullptr;
}

int CMdiTabCtrl::GetCurSel() const
{
    return m_bNoSelection ? -1 : m_pTabBar->currentIndex();
}

void CMdiTabCtrl::SetCurSel(int nIndex)
{
    if (nIndex == -1) {
        m_bNoSelection = true;
        return;
    }
    if (nIndex < 0 || nIndex >= m_pTabBar->count())
        return;
    const QSignalBlocker blocker(m_pTabBar);
    m_pTabBar->setCurrentIndex(nIndex);
    m_bNoSelection = false;
}

int CMdiTabCtrl::GetItemCount() const
{
    return m_pTabBar->count();
}

QString CMdiTabCtrl::GetItemText(int nIndex) const
{
    return m_pTabBar->tabText(nIndex);
}

int CMdiTabCtrl::GetItemImage(int nIndex) const
{
    const QIcon icon = m_pTabBar->tabIcon(nIndex);
    if (icon.isNull())
        return -1;
    for (size_t i = 0; i < m_imageList.size(); ++i) {
        if (m_imageList[i].cacheKey() == icon.cacheKey())
            return static_cast<int>(i);
    }
    return -1;
}

void CMdiTabCtrl::PostUpdateRequest()
{
    QCoreApplication::postEvent(this, new CMessageEvent(WM_TABUPDATE, ID_TIMER_TABS, 0));
}

int CMdiTabCtrl::FindTab(const QWidget* pWnd) const
{
    if (pWnd == nullptr)
        return -1;
    // Compare the pointer first: a window being torn down must not be asked
    // for its class.
    for (size_t i = 0; i < m_arrEntries.size(); ++i) {
        const TabEntry& entry = m_arrEntries[i];
        if (entry.m_pWnd.data() == pWnd &&
            entry.m_strClassName == QLatin1String(pWnd->metaObject()->className()))
            return static_cast<int>(i);
    }
    return -1;
}

bool CMdiTabCtrl::RemoveTab(QWidget* pWnd)
{
    const int nIndex = FindTab(pWnd);
    if (nIndex < 0)
        return false;
    DeleteItem(nIndex);
    if (CMDIFrameWnd* pFrame = GetMainFrame())
        pFrame->RecalcLayout();
    return true;
}

void CMdiTabCtrl::DeleteItem(int nIndex)
{
    const bool bWasSelected = GetCurSel() == nIndex;
    {
        const QSignalBlocker blocker(m_pTabBar);
        m_pTabBar->removeTab(nIndex);
    }
    m_arrEntries.erase(m_arrEntries.begin() + nIndex);
    // The bar moves its selection to a neighbour; which tab is selected is
    // for the next pass to say.
    if (bWasSelected)
        m_bNoSelection = true;
}

QString CMdiTabCtrl::GetTabText(QWidget* pWnd) const
{
    if (pWnd == nullptr)
        return {};
    // A window may name its own tab; none of ours does, so this normally
    // falls through to the document's title, which is the file's path.
    CMessageEvent query(WM_GETTABTEXT, 0, 0);
    QCoreApplication::sendEvent(pWnd, &query);
    QString strText;
    if (query.m_lResult != 0)
        strText = query.m_strResult;
    if (strText.isEmpty()) {
        if (auto* pChild = qobject_cast<CMDIChildWnd*>(pWnd)) {
            if (CDocument* pDoc = pChild->GetActiveDocument())
                strText = pDoc->GetTitle();
        }
    }
    if (strText.isEmpty())
        strText = pWnd->windowTitle();
    return strText;
}

QString CMdiTabCtrl::GetTabToolTip(QWidget* pWnd, const QString& strRaw) const
{
    if (pWnd == nullptr)
        return strRaw;
    // The view knows how it reads its file; the frame may speak for it.
    CMessageEvent query(WM_GETTABTIP, 0, 0);
    QCoreApplication::sendEvent(pWnd, &query);
    if (query.m_lResult == 0) {
        if (auto* pChild = qobject_cast<CMDIChildWnd*>(pWnd)) {
            if (QWidget* pView = pChild->GetActiveView())
                QCoreApplication::sendEvent(pView, &query);
        }
    }
    if (query.m_lResult == 0 || query.m_strResult.isEmpty())
        return strRaw;
    return strRaw + QStringLiteral(" — ") + query.m_strResult;
}

void CMdiTabCtrl::UpdateTabs()
{
    CMDIFrameWnd* pFrame = GetMainFrame();
    if (pFrame == nullptr || !m_bCreated)
        return;
    bool bChanged = m_pOwner->IsLayoutPending();
    int nActive = -1;

    // A child deleted outright (not closed) leaves a tab whose window is
    // gone; drop it before anything looks at the entries.
    for (int i = static_cast<int>(m_arrEntries.size()) - 1; i >= 0; --i) {
        if (m_arrEntries[static_cast<size_t>(i)].m_pWnd.isNull()) {
            DeleteItem(i);
            bChanged = true;
        }
    }

    bool bSelect = false;
    if (CMDIChildWnd* pActive = pFrame->MDIGetActive();
        pActive != nullptr && pActive->parentWidget() != nullptr) {
        // The children in the order they were opened: new tabs go at the
        // end in that order, however many a pass finds.
        const QList<QMdiSubWindow*> children = pFrame->GetMDIClient()->subWindowList(QMdiArea::CreationOrder);
        struct SChild {
            QMdiSubWindow* pWnd;
            QString strRaw;
        };
        std::vector<SChild> shown;
        std::vector<std::string> raws;
        // A hidden child has no tab. (Its own hidden flag, not whether the
        // frame shows yet.)
        for (int i = static_cast<int>(m_arrEntries.size()) - 1; i >= 0; --i) {
            if (m_arrEntries[static_cast<size_t>(i)].m_pWnd->isHidden()) {
                DeleteItem(i);
                bChanged = true;
            }
        }
        for (QMdiSubWindow* pWnd : children) {
            if (pWnd->isHidden())
                continue;
            shown.push_back({pWnd, GetTabText(pWnd)});
            raws.push_back(shown.back().strRaw.toStdString());
        }
        // Files of the same name show as much of their folders as tells
        // them apart.
        const std::vector<std::string> titles = CTabTitle::DistinctTitles(raws);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            QMdiSubWindow* pWnd = shown[i].pWnd;
            const QString& strRaw = shown[i].strRaw;
            const CTabMark::SState state = CTabMark::QueryState(pWnd);
            const QString strText =
                CTabMark::Text(WindowTitle(pWnd, QString::fromStdString(titles[i])), state);
            const int nIndex = FindTab(pWnd);
            if (nIndex >= 0) {
                if (pWnd == pActive)
                    nActive = nIndex;
                TabEntry& entry = m_arrEntries[static_cast<size_t>(nIndex)];
                if (entry.m_strText != strText) {
                    entry.m_strText = strText;
                    m_pTabBar->setTabText(nIndex, strText);
                    NameCloseBox(nIndex, strText);
                    bChanged = true;
                }
                // The full path, for telling files of the same name apart,
                // and how the file is read.
                const QString strTip = CTabMark::ToolTip(GetTabToolTip(pWnd, strRaw), state);
                if (m_pTabBar->tabToolTip(nIndex) != strTip)
                    m_pTabBar->setTabToolTip(nIndex, strTip);
            } else {
                if (pWnd->mdiArea() == pFrame->GetMDIClient())
                    InsertNewTab(pWnd, strText, strRaw);
                bChanged = true;
            }
        }
        bSelect = nActive >= 0 && nActive != GetCurSel();
        if (bSelect)
            SetCurSel(nActive);
    }
    if (!bSelect && !bChanged)
        return;
    pFrame->RecalcLayout();
    m_pOwner->SetLayoutPending(false);
}

void CMdiTabCtrl::InsertNewTab(QMdiSubWindow* pWnd, const QString& strText, const QString& strRaw)
{
    const int nImage = ImageIndexFor(pWnd);
    const int nIndex = static_cast<int>(m_arrEntries.size());
    {
        const QSignalBlocker blocker(m_pTabBar);
        m_pTabBar->insertTab(nIndex, nImage >= 0 ? m_imageList[static_cast<size_t>(nImage)] : QIcon(),
                             strText);
    }
    m_pTabBar->setTabToolTip(nIndex, GetTabToolTip(pWnd, strRaw));
    NameCloseBox(nIndex, strText);
    m_arrEntries.push_back(TabEntry{strText, QString::fromLatin1(pWnd->metaObject()->className()), pWnd});
}

void CMdiTabCtrl::NameCloseBox(int nIndex, const QString& strText)
{
    // Read out as what it closes; its tooltip says what it does.
    if (QWidget* pBox = m_pTabBar->tabButton(nIndex, QTabBar::RightSide)) {
        pBox->setAccessibleName(strText + QStringLiteral(" 닫기"));
        pBox->setToolTip(QStringLiteral("창 닫기"));
    }
}

QString CMdiTabCtrl::WindowTitle(QWidget* pWnd, const QString& strTitle)
{
    // A second window on one file says which it is, as its caption does.
    auto* pChild = qobject_cast<CMDIChildWnd*>(pWnd);
    const int nWindow = pChild != nullptr ? pChild->GetWindowNumber() : 0;
    return nWindow > 0 ? strTitle + QStringLiteral(":%1").arg(nWindow) : strTitle;
}

void CMdiTabCtrl::CloseTab(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrEntries.size()))
        return;
    // Closed as by its close box: the tab goes with the window.
    if (QWidget* pWnd = m_arrEntries[static_cast<size_t>(nIndex)].m_pWnd)
        pWnd->close();
}

int CMdiTabCtrl::ImageIndexFor(const QWidget* pWnd)
{
    // The window's own icon, else the one it shares with its kind (the
    // frame's or the application's).
    const QIcon icon = pWnd->windowIcon();
    if (icon.isNull())
        return -1;
    // Children showing the same icon share one image.
    const qint64 nHandle = icon.cacheKey();
    auto it = std::find(m_arrIconHandles.begin(), m_arrIconHandles.end(), nHandle);
    if (it != m_arrIconHandles.end())
        return static_cast<int>(it - m_arrIconHandles.begin());
    m_imageList.push_back(icon);
    m_arrIconHandles.push_back(nHandle);
    return static_cast<int>(m_arrIconHandles.size()) - 1;
}

void CMdiTabCtrl::ActivateChild(QWidget* pWnd)
{
    CMDIFrameWnd* pFrame = GetMainFrame();
    auto* pChild = qobject_cast<QMdiSubWindow*>(pWnd);
    if (pFrame != nullptr && pChild != nullptr)
        pFrame->GetMDIClient()->setActiveSubWindow(pChild);
}

void CMdiTabCtrl::OnSelChange(int)
{
    m_bNoSelection = false;
    const int nSel = GetCurSel();
    if (nSel >= 0 && nSel < static_cast<int>(m_arrEntries.size())) {
        if (QWidget* pWnd = m_arrEntries[static_cast<size_t>(nSel)].m_pWnd)
            ActivateChild(pWnd);
    }
    if (CMDIFrameWnd* pFrame = GetMainFrame())
        pFrame->RecalcLayout();
}

void CMdiTabCtrl::OnLButtonDblClk()
{
    CMDIFrameWnd* pFrame = GetMainFrame();
    const int nSel = GetCurSel();
    if (pFrame == nullptr || nSel < 0 || nSel >= static_cast<int>(m_arrEntries.size()))
        return;
    auto* pChild = qobject_cast<QMdiSubWindow*>(m_arrEntries[static_cast<size_t>(nSel)].m_pWnd.data());
    if (pChild == nullptr)
        return;
    bool bMaximized = false;
    CMDIChildWnd* pActive = pFrame->MDIGetActive(&bMaximized);
    if (pChild == pActive && bMaximized)
        pFrame->MDIRestore(pActive);
    else
        pChild->showMaximized();
}

void CMdiTabCtrl::OnDragOver(const QPoint& point)
{
    const int nIndex = m_pTabBar->tabAt(m_pTabBar->mapFrom(this, point));
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrEntries.size()))
        return;
    if (QWidget* pWnd = m_arrEntries[static_cast<size_t>(nIndex)].m_pWnd)
        ActivateChild(pWnd);
}

void CMdiTabCtrl::OnTimer(int nIDEvent)
{
    if (nIDEvent == ID_TIMER_TABS)
        UpdateTabs();
}

bool CMdiTabCtrl::event(QEvent* pEvent)
{
    if (pEvent->type() == static_cast<QEvent::Type>(WM_TABUPDATE)) {
        OnTimer(static_cast<int>(static_cast<CMessageEvent*>(pEvent)->m_wParam));
        return true;
    }
    return QWidget::event(pEvent);
}

void CMdiTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect rc = rect();
    painter.fillRect(rc, palette().brush(backgroundRole()));

    // Round the display area, the frame a tab widget draws round its page.
    if ((m_dwStyle & TCS_BUTTONS) == 0) {
        const TabRect rcClient = CTabLayout::ShrinkByBorder(TabRect{0, 0, width(), height()}, m_nBorderWidth);
        TabRect rcPane = CTabLayout::DisplayRect(rcClient, m_dwStyle, GetMetrics());
        rcPane = TabRect{rcPane.left - kPaneFrame, rcPane.top - kPaneFrame, rcPane.right + kPaneFrame,
                         rcPane.bottom + kPaneFrame};
        if (!rcPane.IsInverted()) {
            QStyleOptionTabWidgetFrame option;
            option.initFrom(this);
            option.rect = ToQRect(rcPane);
            option.shape = m_pTabBar->shape();
            option.lineWidth = kPaneFrame;
            option.tabBarSize = m_pTabBar->sizeHint();
            option.tabBarRect = m_pTabBar->geometry();
            option.selectedTabRect =
                m_pTabBar->tabRect(m_pTabBar->currentIndex()).translated(m_pTabBar->pos());
            style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
        }
    }

    // A sunken line along the outer edge: shadow above and left, light
    // below and right.
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    painter.setPen(shadow);
    painter.drawLine(rc.left(), rc.top(), rc.right() - 1, rc.top());
    painter.drawLine(rc.left(), rc.top(), rc.left(), rc.bottom() - 1);
    painter.setPen(light);
    painter.drawLine(rc.left(), rc.bottom(), rc.right(), rc.bottom());
    painter.drawLine(rc.right(), rc.top(), rc.right(), rc.bottom());
}

void CMdiTabCtrl::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    LayoutTabBar();
}

void CMdiTabCtrl::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) {
        m_nEmptyRowHeight = -1;
        LayoutTabBar();
    }
    QWidget::changeEvent(pEvent);
}

void CMdiTabCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonDblClk();
    pEvent->accept();
}

bool CMdiTabCtrl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A double click on the bar acts on the selected tab and goes no
    // further: the bar would take it for a second press.
    if (pWatched == m_pTabBar && pEvent->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        OnLButtonDblClk();
        return true;
    }
    // The middle button closes the tab under it, as in a browser.
    if (pWatched == m_pTabBar && pEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(pEvent)->button() == Qt::MiddleButton) {
        CloseTab(m_pTabBar->tabAt(static_cast<QMouseEvent*>(pEvent)->position().toPoint()));
        return true;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CMdiTabCtrl::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // Taken, so the strip follows the drag; whether anything may be dropped
    // is answered by every move, and the answer is always no.
    pEvent->accept();
}

void CMdiTabCtrl::dragMoveEvent(QDragMoveEvent* pEvent)
{
    OnDragOver(pEvent->position().toPoint());
    pEvent->setDropAction(Qt::IgnoreAction);
    pEvent->ignore();
}

void CMdiTabCtrl::dropEvent(QDropEvent* pEvent)
{
    pEvent->setDropAction(Qt::IgnoreAction);
    pEvent->ignore();
}
