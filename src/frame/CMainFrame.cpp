#include "frame/CMainFrame.h"

#include "frame/CEmptyClientHint.h"
#include "frame/CFrameAccelerators.h"
#include "frame/CFrameToolBars.h"

#include "frame/CPaneEdit.h"
#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CProfileStore.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "res/CResourceIcons.h"
#include "res/CStringTable.h"
#include "settings/CProfileSchema.h"
#include "settings/IProfile.h"
#include "tabs/CTabMark.h"
#include "tabs/TabStyles.h"
#include "tail/CTailReader.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "res/resource.h"

namespace {

using Window = CProfileSchema::Window;

QString Str(int nID)
{
    return QString::fromStdString(CStringTable::Load(nID));
}

} // namespace

CMainFrame::CMainFrame()
    : m_displayLook(*this, [] { return static_cast<IProfile*>(Profile()); }), m_wndStatusBar(this),
      m_wndMainBar(this), m_wndTopmostBar(this), m_btnAlwaysOnTop(&m_wndTopmostBar)
{
    setObjectName(QStringLiteral("CMainFrame"));
    // The frame goes away with its window, as frame windows do.
    setAttribute(Qt::WA_DeleteOnClose);
    MapCommand(ID_ALWAYS_ON_TOP, [this] { OnAlwaysOnTop(); });
    MapCommand(ID_HIGHLIGHT_RULES, [this] { m_displayLook.OnHighlightRules(); });
    MapCommand(ID_DARK_DISPLAY, [this] { m_displayLook.OnDarkDisplay(); });
    MapUpdate(ID_DARK_DISPLAY, [this](CCmdUI& ui) { m_displayLook.OnUpdateDarkDisplay(ui); });
}

CMainFrame::~CMainFrame()
{
    disconnect(m_titleConnection);
    // The child windows, and with them the views, go first, while the hook,
    // the bars and the controls they may talk to still exist (as a window
    // tree is torn down before the objects around it).
    if (QMdiArea* pClient = GetMDIClient()) {
        const QList<QMdiSubWindow*> children = pClient->subWindowList();
        for (QMdiSubWindow* pChild : children)
            delete pChild;
    }
}

CProfileStore* CMainFrame::Profile()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetProfile() : nullptr;
}

bool CMainFrame::LoadFrame(int nIDResource)
{
    if (nIDResource != IDR_MAINFRAME)
        return false;
    if (!PreCreateWindow())
        return false;
    setWindowIcon(CResourceIcons::AppIcon());
    if (OnCreate() != 0)
        return false;
    UpdateFrameTitle();
    return true;
}

void CMainFrame::DragAcceptFiles(bool bAccept)
{
    setAcceptDrops(bAccept);
}

bool CMainFrame::PreCreateWindow()
{
    m_placement.Restore(Profile());
    return true;
}

int CMainFrame::OnCreate()
{
    CFrameToolBars::Build(*this, m_wndMainBar, m_wndTopmostBar);

    // The tab strip around the MDI client; without it the frame goes on
    // with the client alone.
    m_wndMdiClientHook.Install(this, TCS_HOTTRACK);
    // What to do in an empty window, where the files will be.
    m_pEmptyHint = new CEmptyClientHint(GetMDIClient());

    setStatusBar(&m_wndStatusBar);
    m_wndStatusBar.setObjectName(QStringLiteral("statusBar"));
    m_wndStatusBar.setSizeGripEnabled(true);
    if (!m_wndStatusBar.SetIndicators(
            {ID_SEPARATOR, ID_INDICATOR_FILEINFO, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}))
        return -1;

    CProfileStore* pProfile = Profile();
    const int nTopmost =
        pProfile != nullptr ? Window::AlwaysOnTop.Read(*pProfile) : Window::AlwaysOnTop.nDefault;
    if (nTopmost != 0)
        ApplyTopmost(true);

    m_btnAlwaysOnTop.setText(QStringLiteral("Always on top"));
    m_btnAlwaysOnTop.setObjectName(QStringLiteral("alwaysOnTop"));
    m_btnAlwaysOnTop.setAccessibleName(QStringLiteral("Always on top"));
    m_btnAlwaysOnTop.setChecked(nTopmost != 0);
    QAction* pTopmostAction = m_wndTopmostBar.addWidget(&m_btnAlwaysOnTop);
    pTopmostAction->setData(ID_ALWAYS_ON_TOP);
    connect(&m_btnAlwaysOnTop, &QCheckBox::clicked, this, [this] { OnAlwaysOnTop(); });

    m_filterPanes.Create(m_wndStatusBar, this,
                         [this](CFilterPanes::EChange eChange) { OnFilterChange(eChange); });
    m_filterPanes.Load(pProfile);

    m_menus.Create();
    m_menus.Show(IDR_MAINFRAME);

    // The lock-key indicators show nothing until the platform tells a key
    // is on.
    connect(&m_lockKeys, &CLockKeyMonitor::changed, this,
            [this](const CIndicatorStrings::LockKeys& keys) { OnLockKeysChanged(keys); });
    OnLockKeysChanged(m_lockKeys.GetState());
    m_lockKeys.Start();

    CFrameAccelerators::Install(*this);

    UpdateCommandUI();
    return 0;
}

void CMainFrame::ApplyTopmost(bool bOn)
{
    Qt::WindowFlags flags = windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == bOn)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, bOn);
    QWindow* pWindow = windowHandle();
    if (pWindow == nullptr) {
        // No native window yet: it is made with the flag.
        setWindowFlags(flags);
        return;
    }
    // setWindowFlags would take the native window down and make a new one
    // (it flickers, may lose the focus and move). The window itself is
    // told instead (on X11 the window manager's "above" state), and the
    // widget only records the flags.
    overrideWindowFlags(flags);
    pWindow->setFlags(flags);
}

void CMainFrame::OnLockKeysChanged(const CIndicatorStrings::LockKeys& keys)
{
    for (std::uint32_t nID : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        const int nIndex = m_wndStatusBar.CommandToIndex(nID);
        if (nIndex >= 0)
            m_wndStatusBar.SetPaneText(
                nIndex, QString::fromStdString(CIndicatorStrings::LockIndicatorText(nID, keys)));
    }
}

void CMainFrame::OnAlwaysOnTop()
{
    const int nCheck = m_btnAlwaysOnTop.isChecked() ? 1 : 0;
    ApplyTopmost(nCheck != 0);
    if (CProfileStore* pProfile = Profile())
        Window::AlwaysOnTop.Write(*pProfile, nCheck);
}

void CMainFrame::OnFilterChange(CFilterPanes::EChange eChange)
{
    const bool bCheck = eChange == CFilterPanes::EChange::Check;
    if (bCheck) {
        if (CPaneEdit* pEdit = m_filterPanes.Edit())
            pEdit->setFocus(Qt::OtherFocusReason);
    }
    // One filter for every window: each loads its file again under it. With
    // the filter off a new text only moves the highlight, and the count
    // changes nothing shown.
    if (bCheck || m_filterPanes.IsEnabled() != 0)
        SendMessageToViews(WM_RELOAD_TAIL);
    else if (eChange == CFilterPanes::EChange::Text)
        SendMessageToViews(WM_FILTERTEXT);
    // Sent, not posted: the views have reloaded before the state is stored.
    if (CProfileStore* pProfile = Profile(); pProfile != nullptr && bCheck)
        m_filterPanes.StoreCheck(*pProfile);
}

void CMainFrame::DestroyWindow()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    if (CProfileStore* pProfile = Profile())
        m_placement.Store(*pProfile);
    OnDestroy();
}

void CMainFrame::OnDestroy()
{
    if (CProfileStore* pProfile = Profile()) {
        m_filterPanes.StoreTextAndCount(*pProfile);
        pProfile->Flush();
    }
}

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    // Nothing is ever modified, so closing asks nothing.
    DestroyWindow();
    CMDIFrameWnd::closeEvent(pEvent);
    pEvent->accept();
}

int CMainFrame::IsFilterEnabled() const
{
    return m_filterPanes.IsEnabled();
}

std::string CMainFrame::GetFilterText() const
{
    return m_filterPanes.Text();
}

int CMainFrame::GetFilterContextCount() const
{
    return m_filterPanes.ContextCount();
}

void CMainFrame::SetFileSizeText(std::string text)
{
    const int nIndex = m_wndStatusBar.CommandToIndex(ID_INDICATOR_FILEINFO);
    if (nIndex < 0)
        return;
    m_wndStatusBar.SetPaneInfo(nIndex, ID_INDICATOR_FILEINFO, 0, GetFileInfoWidth());
    m_wndStatusBar.EnablePaneControl(nIndex, true);
    m_wndStatusBar.SetPaneText(nIndex, QString::fromStdString(text));
}

void CMainFrame::ShowStatusMessage(std::string text)
{
    m_wndStatusBar.showMessage(QString::fromStdString(text));
}

void CMainFrame::ShowStopped(bool bStopped)
{
    if (bStopped == m_bStoppedShown)
        return;
    m_bStoppedShown = bStopped;
    m_wndStatusBar.SetIdleText(bStopped ? QString::fromUtf8(kStoppedNote) : QString());
    // Said now, over whatever the pane held.
    m_wndStatusBar.clearMessage();
}

int CMainFrame::GetFileInfoWidth() const
{
    // The largest size a view reports, every digit drawn as the widest one,
    // so no size can come out wider.
    QString strLongest =
        QString::fromStdString(CTailReader::FormatFileSize(std::numeric_limits<std::int64_t>::max()));
    const QFontMetrics fm = m_wndStatusBar.fontMetrics();
    QChar chWidest = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c) {
        if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(chWidest))
            chWidest = QLatin1Char(c);
    }
    for (QChar& ch : strLongest) {
        if (ch.isDigit())
            ch = chWidest;
    }
    // Never narrower than it was before sizes grew past 32 bits.
    return std::max(80, fm.horizontalAdvance(strLongest));
}

QString CMainFrame::ComposeTitle() const
{
    QString strTitle = Str(IDR_MAINFRAME);
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild != nullptr) {
        if (CDocument* pDoc = pChild->GetActiveDocument())
            strTitle += QStringLiteral(" - ") + pDoc->GetCaption();
    }
    return strTitle;
}

void CMainFrame::UpdateFrameTitle()
{
    const QString strTitle = ComposeTitle();
    if (windowTitle() != strTitle)
        setWindowTitle(strTitle);
}

void CMainFrame::OnActiveChildChanged(CMDIChildWnd* pChild)
{
    disconnect(m_titleConnection);
    if (pChild != nullptr) {
        if (CDocument* pDoc = pChild->GetActiveDocument())
            m_titleConnection = connect(pDoc, &CDocument::titleChanged, this, [this] { UpdateFrameTitle(); });
    }
    // A child closing reports no active child while others remain; the one
    // on top is still there.
    m_menus.Show(MDIGetActive() != nullptr ? IDR_PELMORATYPE : IDR_MAINFRAME);
    ShowStopped(CTabMark::QueryState(MDIGetActive()).bStopped);
    UpdateFrameTitle();
    CMDIFrameWnd::OnActiveChildChanged(pChild);
}

void CMainFrame::changeEvent(QEvent* pEvent)
{
    // A maximized MDI child writes its own caption into the main window's;
    // ours stays "Skarvo - <document>".
    if (pEvent->type() == QEvent::WindowTitleChange && !m_bDestroyed)
        UpdateFrameTitle();
    CMDIFrameWnd::changeEvent(pEvent);
}

bool CMainFrame::event(QEvent* pEvent)
{
    // The type first: a deferred delete (the frame closes with
    // WA_DeleteOnClose) ends in the base's handler with this frame gone.
    const QEvent::Type type = pEvent->type();
    const bool bResult = CMDIFrameWnd::event(pEvent);
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)
        m_placement.OnGeometryChanged();
    return bResult;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !pEvent->mimeData()->hasUrls())
        return;
    pEvent->acceptProposedAction();
    // One after another, as if each had been opened by hand.
    for (const QUrl& url : pEvent->mimeData()->urls()) {
        if (url.isLocalFile())
            pApp->OpenDocumentFile(url.toLocalFile());
    }
    activateWindow();
}
