#include "tabs/CMdiClientHook.h"

#include "framework/CMDIFrameWnd.h"
#include "tabs/CTabLayout.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

TabRect FromQRect(const QRect& rc)
{
    return TabRect{rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height()};
}

QRect ToQRect(const TabRect& rc)
{
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

} // namespace

CMdiClientHook::CMdiClientHook() = default;

CMdiClientHook::~CMdiClientHook()
{
    // The frame outlives its members; it must not call back into a hook
    // that is gone.
    if (m_pMainFrame != nullptr && m_pMainFrame->GetLayoutHook() == this)
        m_pMainFrame->SetLayoutHook(nullptr);
}

CMDIFrameWnd* CMdiClientHook::GetMainFrame() const
{
    return m_pMainFrame;
}

bool CMdiClientHook::Install(QWidget* pFrame, unsigned dwExtraStyle)
{
    if (m_pMainFrame != nullptr)
        return false;
    auto* pMDIFrame = qobject_cast<CMDIFrameWnd*>(pFrame);
    if (pMDIFrame == nullptr)
        return false;
    QMdiArea* pClient = pMDIFrame->GetMDIClient();
    if (pClient == nullptr)
        return false;

    // Hook the client: its own events, its children coming and going, and
    // its activations.
    m_pMdiClient = pClient;
    pClient->installEventFilter(this);
    pClient->viewport()->installEventFilter(this);
    for (QMdiSubWindow* pChild : pClient->subWindowList())
        WatchChild(pChild);
    connect(pClient, &QMdiArea::subWindowActivated, this, &CMdiClientHook::OnMDIActivate);

    m_pMainFrame = pMDIFrame;
    m_wndTabs.SetOwner(this);
    if (!m_wndTabs.Create(WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | dwExtraStyle, pMDIFrame->GetClientArea(),
                          CMdiTabCtrl::kControlID)) {
        Uninstall();
        return false;
    }
    pMDIFrame->SetLayoutHook(this);
    pMDIFrame->RecalcLayout();
    m_wndTabs.UpdateTabs();
    return true;
}

bool CMdiClientHook::Uninstall()
{
    if (m_pMainFrame == nullptr)
        return false;
    if (m_wndTabs.IsWindowCreated())
        m_wndTabs.DestroyWindow();
    m_wndTabs.SetOwner(nullptr);
    if (m_pMdiClient != nullptr) {
        m_pMdiClient->removeEventFilter(this);
        m_pMdiClient->viewport()->removeEventFilter(this);
        for (QMdiSubWindow* pChild : m_pMdiClient->subWindowList())
            pChild->removeEventFilter(this);
        disconnect(m_pMdiClient, nullptr, this, nullptr);
    }
    m_pMdiClient = nullptr;
    if (m_pMainFrame->GetLayoutHook() == this)
        m_pMainFrame->SetLayoutHook(nullptr);
    m_pMainFrame->RecalcLayout();
    m_pMainFrame = nullptr;
    return true;
}

QRect CMdiClientHook::CalcWindowRect(const QRect& rcLeftOver)
{
    if (!m_wndTabs.IsWindowCreated())
        return rcLeftOver;
    const TabLayoutResult layout = CTabLayout::Calc(FromQRect(rcLeftOver), m_wndTabs.GetStyle(),
                                                    m_wndTabs.GetBorderWidth(), m_wndTabs.GetMetrics());
    if (layout.bPlaceStrip) {
        const QRect rcStrip = ToQRect(layout.rcStrip);
        if (m_wndTabs.geometry() != rcStrip)
            m_wndTabs.setGeometry(rcStrip);
        if (m_wndTabs.isHidden())
            m_wndTabs.show();
    }
    return ToQRect(layout.rcClient);
}

void CMdiClientHook::WatchChild(QMdiSubWindow* pChild)
{
    // Installing twice would only move the filter to the front.
    pChild->removeEventFilter(this);
    pChild->installEventFilter(this);
    connect(pChild, &QObject::destroyed, this, &CMdiClientHook::OnChildDestroyed, Qt::UniqueConnection);
}

bool CMdiClientHook::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (m_pMdiClient == nullptr || m_pMainFrame == nullptr)
        return QObject::eventFilter(pWatched, pEvent);
    const QEvent::Type type = pEvent->type();
    if (pWatched == m_pMdiClient) {
        if (type == QEvent::Resize)
            OnSize();
        else if (type == QEvent::Show)
            OnShowWindow(true);
        else if (type == QEvent::Hide)
            OnShowWindow(false);
    } else if (pWatched == m_pMdiClient->viewport()) {
        if (type == QEvent::ChildAdded) {
            if (auto* pChild = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(pEvent)->child()))
                OnMDICreate(pChild);
        } else if (type == QEvent::ChildRemoved) {
            // Sent by a child that is closing, while it is still whole, and
            // again when it is deleted.
            OnMDIDestroy(static_cast<QChildEvent*>(pEvent)->child());
        }
    } else if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowTitleChange ||
               type == static_cast<QEvent::Type>(WM_TABINFOCHANGED)) {
        // A child shown, hidden or retitled, or its view's note that its
        // tab reads differently now; the pass adds, drops or rewrites its
        // tab.
        m_wndTabs.PostUpdateRequest();
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void CMdiClientHook::OnMDICreate(QMdiSubWindow* pChild)
{
    WatchChild(pChild);
    // The new child's tab is added, then selected, by the passes to come.
    m_wndTabs.SetCurSel(-1);
    m_wndTabs.PostUpdateRequest();
}

void CMdiClientHook::OnMDIActivate(QMdiSubWindow* pChild)
{
    const int nIndex = m_wndTabs.FindTab(pChild);
    if (nIndex >= 0)
        m_wndTabs.SetCurSel(nIndex);
    m_wndTabs.PostUpdateRequest();
}

void CMdiClientHook::OnMDIDestroy(QObject* pChild)
{
    // The tab goes before its window does, so no tab points at a dead one.
    // A child already being deleted is no widget any more; its guard is
    // null and the pass drops the tab.
    if (pChild != nullptr && pChild->isWidgetType())
        m_wndTabs.RemoveTab(static_cast<QWidget*>(pChild));
    m_wndTabs.PostUpdateRequest();
}

void CMdiClientHook::OnChildDestroyed()
{
    m_wndTabs.PostUpdateRequest();
}

void CMdiClientHook::OnSize()
{
    m_bLayoutPending = true;
    m_wndTabs.PostUpdateRequest();
}

void CMdiClientHook::OnShowWindow(bool bShow)
{
    // Only a direct show or hide of the client moves the strip in or out;
    // the frame being minimised or restored leaves it alone.
    if (m_wndTabs.IsWindowCreated()) {
        if (bShow)
            m_wndTabs.ModifyStyle(0, WS_VISIBLE);
        else if (m_pMdiClient->isHidden())
            m_wndTabs.ModifyStyle(WS_VISIBLE, 0);
    }
    // The next pass lays the frame out, which shows the strip or gives the
    // client the whole area.
    m_bLayoutPending = true;
    m_wndTabs.PostUpdateRequest();
}
