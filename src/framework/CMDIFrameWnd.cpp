#include "framework/CMDIFrameWnd.h"

#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CView.h"
#include "framework/ILayoutHook.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>

#include "res/resource.h"

CMDIFrameWnd::CMDIFrameWnd(QWidget* pParent)
    : QMainWindow(pParent), m_pClientArea(new QWidget(this)), m_pMdiClient(new QMdiArea(m_pClientArea))
{
    m_pClientArea->setObjectName(QStringLiteral("clientArea"));
    m_pMdiClient->setObjectName(QStringLiteral("mdiClient"));
    setCentralWidget(m_pClientArea);
    m_pClientArea->installEventFilter(this);
    // QMdiArea watches every key of the application for a Ctrl+Tab window
    // switcher of its own, ahead of the key chain. Next and previous window
    // are commands of the window menu here, on accelerators like any other
    // command; its watching children of its own stays.
    qApp->removeEventFilter(m_pMdiClient);
    connect(m_pMdiClient, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* w) { OnActiveChildChanged(qobject_cast<CMDIChildWnd*>(w)); });
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateCommandUI(); });

    // "New window": one more child frame and view on the active document.
    MapCommand(ID_WINDOW_NEW, [this] {
        CMDIChildWnd* active = MDIGetActive();
        CDocument* doc = active != nullptr ? active->GetActiveDocument() : nullptr;
        CDocTemplate* tmpl = doc != nullptr ? doc->GetDocTemplate() : nullptr;
        if (tmpl == nullptr)
            return;
        if (CMDIChildWnd* frame = tmpl->CreateNewFrame(doc))
            tmpl->InitialUpdateFrame(frame, doc);
    });
    MapUpdate(ID_WINDOW_NEW, [this](CCmdUI& ui) {
        CMDIChildWnd* active = MDIGetActive();
        ui.Enable(active != nullptr && active->GetActiveDocument() != nullptr);
    });
    MapCommand(ID_WINDOW_CASCADE, [this] { m_pMdiClient->cascadeSubWindows(); });
    MapCommand(ID_WINDOW_TILE_HORZ, [this] { m_pMdiClient->tileSubWindows(); });
    // Next and previous child, in the order the children were opened (the
    // order of their tabs), round the end.
    MapCommand(ID_WINDOW_NEXT, [this] { m_pMdiClient->activateNextSubWindow(); });
    MapCommand(ID_WINDOW_PREV, [this] { m_pMdiClient->activatePreviousSubWindow(); });
    const auto anyChild = [this](CCmdUI& ui) { ui.Enable(!m_pMdiClient->subWindowList().isEmpty()); };
    MapUpdate(ID_WINDOW_NEXT, anyChild);
    MapUpdate(ID_WINDOW_PREV, anyChild);
    MapCommand(ID_WINDOW_ARRANGE, [this] {
        // Line the minimized children up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* w : m_pMdiClient->subWindowList()) {
            if (!w->isMinimized())
                continue;
            const QSize s = w->size();
            w->move(x, m_pMdiClient->viewport()->height() - s.height());
            x += s.width();
        }
    });
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // The children go down with QWidget's destructor, after this part of the
    // object is gone; their activation signals must not reach it then.
    disconnect(m_pMdiClient, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
    m_pClientArea->removeEventFilter(this);
    m_pLayoutHook = nullptr;
}

void CMDIFrameWnd::SendMessageToViews(int nMessage, qintptr wParam, qintptr lParam) const
{
    const QList<QMdiSubWindow*> children = m_pMdiClient->subWindowList();
    for (QMdiSubWindow* pSub : children) {
        auto* pChild = dynamic_cast<CMDIChildWnd*>(pSub);
        if (CView* pView = pChild != nullptr ? pChild->GetActiveView() : nullptr)
            SendMessage(pView, nMessage, wParam, lParam);
    }
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(bool* pbMaximized) const
{
    auto* child = qobject_cast<CMDIChildWnd*>(m_pMdiClient->activeSubWindow());
    if (child == nullptr) {
        // While the main window is inactive QMdiArea reports no active
        // child; the current one is still the one on top.
        child = qobject_cast<CMDIChildWnd*>(m_pMdiClient->currentSubWindow());
    }
    if (pbMaximized != nullptr)
        *pbMaximized = child != nullptr && child->isMaximized();
    return child;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* pChild)
{
    if (pChild != nullptr)
        m_pMdiClient->setActiveSubWindow(pChild);
}

void CMDIFrameWnd::MDIMaximize(CMDIChildWnd* pChild)
{
    if (pChild != nullptr)
        pChild->showMaximized();
}

void CMDIFrameWnd::MDIRestore(CMDIChildWnd* pChild)
{
    if (pChild != nullptr)
        pChild->showNormal();
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* pChild)
{
    // A child that nobody sized gets the default size of a new MDI child, a
    // good part of the client. QMdiArea would size it to its widget's size
    // hint, and a view has none: a child shown maximised first would then
    // restore to its caption bar alone.
    if (!pChild->testAttribute(Qt::WA_Resized)) {
        const QSize client = m_pMdiClient->viewport()->size();
        pChild->resize(
            QSize(client.width() * 3 / 4, client.height() * 3 / 4).expandedTo(kMinDefaultChildSize));
    }
    m_pMdiClient->addSubWindow(pChild);
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? child->GetActiveView() : nullptr;
}

void CMDIFrameWnd::SetLayoutHook(ILayoutHook* pHook)
{
    m_pLayoutHook = pHook;
}

void CMDIFrameWnd::RecalcLayout()
{
    QRect r = m_pClientArea->rect();
    if (m_pLayoutHook != nullptr)
        r = m_pLayoutHook->CalcWindowRect(r);
    if (m_pMdiClient->geometry() != r)
        m_pMdiClient->setGeometry(r);
}

QAction* CMDIFrameWnd::CommandAction(int nID)
{
    auto it = m_actions.find(nID);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    action->setData(nID);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, nID] { RouteCommand(nID); });
    m_actions.emplace(nID, action);
    return action;
}

CCmdTarget* CMDIFrameWnd::GetFocusTarget() const
{
    // Only a widget of this window that handles commands itself, such as an
    // edit in the status bar; the view and its frame come next anyway.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == this || focus->window() != this)
        return nullptr;
    auto* target = dynamic_cast<CCmdTarget*>(focus);
    if (target == nullptr || qobject_cast<CView*>(focus) != nullptr ||
        qobject_cast<CMDIChildWnd*>(focus) != nullptr)
        return nullptr;
    return target;
}

bool CMDIFrameWnd::RouteCommandUI(CCmdUI& ui)
{
    if (CCmdTarget* focus = GetFocusTarget(); focus != nullptr && focus->OnCmdMsg(ui.m_nID, &ui))
        return true;
    if (CMDIChildWnd* child = MDIGetActive()) {
        if (CView* view = child->GetActiveView(); view != nullptr && view->OnCmdMsg(ui.m_nID, &ui))
            return true;
        if (child->OnCmdMsg(ui.m_nID, &ui))
            return true;
    }
    if (OnCmdMsg(ui.m_nID, &ui))
        return true;
    return m_pAppTarget != nullptr && m_pAppTarget->OnCmdMsg(ui.m_nID, &ui);
}

bool CMDIFrameWnd::RouteCommand(int nID)
{
    // A command that is disabled right now is not run, as with a greyed item.
    CCmdUI ui(nID);
    bool handled = false;
    if (RouteCommandUI(ui) && ui.m_bEnabled) {
        if (CCmdTarget* focus = GetFocusTarget(); focus != nullptr && focus->OnCmdMsg(nID, nullptr))
            handled = true;
        else if (CMDIChildWnd* child = MDIGetActive()) {
            if (CView* view = child->GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nullptr))
                handled = true;
            else if (child->OnCmdMsg(nID, nullptr))
                handled = true;
        }
        if (!handled && OnCmdMsg(nID, nullptr))
            handled = true;
        if (!handled && m_pAppTarget != nullptr && m_pAppTarget->OnCmdMsg(nID, nullptr))
            handled = true;
    }
    UpdateCommandUI();
    return handled;
}

void CMDIFrameWnd::UpdateCommandUI()
{
    for (auto& [id, action] : m_actions) {
        CCmdUI ui(id);
        const bool handled = RouteCommandUI(ui);
        action->setEnabled(handled && ui.m_bEnabled);
        if (handled && ui.m_bCheckable) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
    }
}

void CMDIFrameWnd::OnActiveChildChanged(CMDIChildWnd* pChild)
{
    UpdateCommandUI();
    emit activeChildChanged(pChild);
}

bool CMDIFrameWnd::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pClientArea && (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::Show))
        RecalcLayout();
    return QMainWindow::eventFilter(pWatched, pEvent);
}

void CMDIFrameWnd::AddAccelerator(const QKeyCombination& key, int nID)
{
    m_accelerators[key.toCombined()] = nID;
}

int CMDIFrameWnd::AcceleratorCommand(const QKeyCombination& key) const
{
    auto it = m_accelerators.find(key.toCombined());
    return it != m_accelerators.end() ? it->second : 0;
}

bool CMDIFrameWnd::PreTranslateMessage(QKeyEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return false;
    // Keypad keys carry their own modifier; accelerators don't distinguish.
    const Qt::KeyboardModifiers mods =
        pEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int nID = AcceleratorCommand(QKeyCombination(mods, static_cast<Qt::Key>(pEvent->key())));
    if (nID == 0)
        return false;
    RouteCommand(nID);
    return true;
}
