#include "frame/CMainFrame.h"

#include "frame/CPaneButton.h"
#include "frame/CPaneEdit.h"
#include "frame/CPaneSpinButton.h"
#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CProfileStore.h"
#include "settings/CProfileSchema.h"
#include "framework/CRecentFileList.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "tail/CTailReader.h"
#include "res/CMenuResource.h"
#include "tabs/TabStyles.h"
#include "res/CResourceIcons.h"
#include "res/CStringTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "res/resource.h"

namespace {

using Window = CProfileSchema::Window;
using StatusBar = CProfileSchema::StatusBar;

QString Str(int nID)
{
    return QString::fromStdString(CStringTable::Load(nID));
}

QString ToolTipOf(int nID)
{
    return QString::fromStdString(CStringTable::ToolTip(nID));
}

} // namespace

CMainFrame::CMainFrame()
    : m_wndStatusBar(this), m_wndMainBar(this), m_wndTopmostBar(this), m_btnAlwaysOnTop(&m_wndTopmostBar)
{
    setObjectName(QStringLiteral("CMainFrame"));
    // The frame goes away with its window, as frame windows do.
    setAttribute(Qt::WA_DeleteOnClose);
    MapCommand(ID_ALWAYS_ON_TOP, [this] { OnAlwaysOnTop(); });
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
    const auto useDefault = [this] {
        if (QScreen* pScreen = QGuiApplication::primaryScreen())
            resize(pScreen->availableSize() * 3 / 4);
        else
            resize(800, 600);
        return true;
    };
    CProfileStore* pProfile = Profile();
    const int nLeft = pProfile != nullptr ? Window::Left.Read(*pProfile) : Window::Left.nDefault;
    // First start, or the window was last closed against or beyond the
    // screen's left edge (maximized, minimized): the default placement.
    if (nLeft <= 0)
        return useDefault();
    const int x = nLeft;
    const int y = Window::Top.Read(*pProfile);
    const int cx = std::max(Window::Right.Read(*pProfile) - x, 1);
    const int cy = std::max(Window::Bottom.Read(*pProfile) - y, 1);
    // Closed on a monitor that is no longer there: the window would open
    // where nobody sees it. Any overlap with a screen is enough to reach it.
    if (!IsOnSomeScreen(QRect(x, y, cx, cy)))
        return useDefault();
    move(x, y);
    resize(cx, cy);
    m_bFitFrame = true;
    return true;
}

bool CMainFrame::IsOnSomeScreen(const QRect& rc)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&rc](const QScreen* pScreen) { return pScreen->availableGeometry().intersects(rc); });
}

int CMainFrame::OnCreate()
{
    if (!CreateToolBars())
        return -1;

    // The tab strip around the MDI client; without it the frame goes on
    // with the client alone.
    m_wndMdiClientHook.Install(this, TCS_HOTTRACK);

    setStatusBar(&m_wndStatusBar);
    m_wndStatusBar.setObjectName(QStringLiteral("statusBar"));
    m_wndStatusBar.setSizeGripEnabled(true);
    if (!m_wndStatusBar.SetIndicators(
            {ID_SEPARATOR, ID_INDICATOR_FILEINFO, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}))
        return -1;

    CProfileStore* pProfile = Profile();
    const auto read = [pProfile](const CProfileSchema::SInt& rule) {
        return pProfile != nullptr ? rule.Read(*pProfile) : rule.nDefault;
    };

    const int nTopmost = read(Window::AlwaysOnTop);
    if (nTopmost != 0)
        ApplyTopmost(true);

    m_btnAlwaysOnTop.setText(QStringLiteral("Always on top"));
    m_btnAlwaysOnTop.setObjectName(QStringLiteral("alwaysOnTop"));
    m_btnAlwaysOnTop.setAccessibleName(QStringLiteral("Always on top"));
    m_btnAlwaysOnTop.setChecked(nTopmost != 0);
    QAction* pTopmostAction = m_wndTopmostBar.addWidget(&m_btnAlwaysOnTop);
    pTopmostAction->setData(ID_ALWAYS_ON_TOP);
    connect(&m_btnAlwaysOnTop, &QCheckBox::clicked, this, [this] { OnAlwaysOnTop(); });

    CreateFilterControls();

    const int nFilterCheck = read(StatusBar::FilterCheck);
    const QString strFilter =
        pProfile != nullptr ? QString::fromStdString(StatusBar::FilterContent.Read(*pProfile)) : QString();
    const int nCount = read(StatusBar::FilterContentCount);
    if (m_pFilterCheck != nullptr)
        m_pFilterCheck->setChecked(nFilterCheck != 0);
    if (m_pFilterEdit != nullptr)
        m_pFilterEdit->setText(strFilter);
    if (m_pCountSpin != nullptr)
        m_pCountSpin->SetPos(static_cast<std::int16_t>(nCount & 0xFFFF));

    CreateMenus();
    ShowMenu(IDR_MAINFRAME);

    // The lock-key indicators show nothing until the platform tells a key
    // is on.
    connect(&m_lockKeys, &CLockKeyMonitor::changed, this,
            [this](const CIndicatorStrings::LockKeys& keys) { OnLockKeysChanged(keys); });
    OnLockKeysChanged(m_lockKeys.GetState());
    m_lockKeys.Start();

    // The accelerator table.
    const std::pair<QKeyCombination, int> accelerators[] = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_C), ID_EDIT_COPY},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), ID_EDIT_COPY},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), ID_EDIT_CUT},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_X), ID_EDIT_CUT},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_V), ID_EDIT_PASTE},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_O), ID_FILE_OPEN},
        {QKeyCombination(Qt::NoModifier, Qt::Key_F6), ID_NEXT_PANE},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F6), ID_PREV_PANE},
        // The keys of the window menu's next and previous window.
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F6), ID_WINDOW_NEXT},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F6), ID_WINDOW_PREV},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Tab), ID_WINDOW_NEXT},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab), ID_WINDOW_PREV},
        // Shift turns Tab into Backtab on most platforms.
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab), ID_WINDOW_PREV},
    };
    for (const auto& [key, nID] : accelerators)
        AddAccelerator(key, nID);

    UpdateCommandUI();
    return 0;
}

bool CMainFrame::CreateToolBars()
{
    static constexpr int kButtons[] = {ID_FILE_OPEN,        0,           ID_BOOKMARK_SET, ID_BOOKMARK_PREV,
                                       ID_BOOKMARK_NEXT,    ID_BOOKMARK_DELETE, ID_BOOKMARK_DELETE_ALL, 0,
                                       ID_TAIL_START,       ID_TAIL_STOP, 0,              ID_VIEW_CLEAR};
    m_wndMainBar.setObjectName(QStringLiteral("mainToolBar"));
    m_wndMainBar.setWindowTitle(QStringLiteral("표준"));
    m_wndMainBar.setIconSize(QSize(20, 15));
    m_wndMainBar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int nID : kButtons) {
        if (nID == 0) {
            m_wndMainBar.addSeparator();
            continue;
        }
        QAction* pAction = CommandAction(nID);
        const QString strTip = ToolTipOf(nID);
        pAction->setIcon(CResourceIcons::CommandIcon(nID));
        if (pAction->text().isEmpty())
            pAction->setText(strTip);
        pAction->setToolTip(strTip);
        pAction->setStatusTip(QString::fromStdString(CStringTable::Prompt(nID)));
        m_wndMainBar.addAction(pAction);
        if (QWidget* pButton = m_wndMainBar.widgetForAction(pAction))
            pButton->setAccessibleName(strTip);
    }
    addToolBar(Qt::TopToolBarArea, &m_wndMainBar);

    // The second bar joins the main bar's row, right after it.
    m_wndTopmostBar.setObjectName(QStringLiteral("topmostToolBar"));
    m_wndTopmostBar.setWindowTitle(QStringLiteral("Always on top"));
    addToolBar(Qt::TopToolBarArea, &m_wndTopmostBar);
    return true;
}

void CMainFrame::CreateFilterControls()
{
    struct Control {
        QWidget* pWnd;
        int nPaneID;
        int nIndex;
        int nWidth;
    };

    m_pFilterCheck = new CPaneButton(QStringLiteral("Filter :"), &m_wndStatusBar);
    m_pFilterCheck->setObjectName(QStringLiteral("filterCheck"));
    connect(m_pFilterCheck, &QCheckBox::clicked, this, [this] { OnFilterCheck(); });

    m_pFilterEdit = new CPaneEdit(&m_wndStatusBar);
    m_pFilterEdit->setObjectName(QStringLiteral("filterEdit"));
    m_pFilterEdit->setAccessibleName(QStringLiteral("필터 내용"));

    m_pCountEdit = new CPaneEdit(&m_wndStatusBar);
    m_pCountEdit->setObjectName(QStringLiteral("countEdit"));
    m_pCountEdit->setAccessibleName(QStringLiteral("문맥 줄 수"));
    m_pCountEdit->setText(QStringLiteral("0"));
    m_pCountEdit->setReadOnly(true);

    // Wide enough for the widest count in the bar's font: the default pane
    // width cuts the second digit of "20".
    int cxCount = 0;
    for (int n = kMinContextCount; n <= kMaxContextCount; ++n)
        cxCount = std::max(cxCount, m_pCountEdit->WidthForText(QString::number(n)));
    const int cxCountPane = std::max(13, CPaneLayout::TextWidthForControl(cxCount, m_wndStatusBar.GetMetrics()));

    m_pCountSpin = new CPaneSpinButton(&m_wndStatusBar);
    m_pCountSpin->setObjectName(QStringLiteral("countSpin"));
    m_pCountSpin->setAccessibleName(QStringLiteral("문맥 줄 수 조절"));
    m_pCountSpin->hide();

    const Control controls[] = {
        {m_pFilterCheck, ID_PANE_FILTER_CHECK, 0, 50},
        {m_pFilterEdit, ID_PANE_FILTER_EDIT, 1, 300},
        {m_pCountEdit, ID_PANE_COUNT_EDIT, 2, cxCountPane},
        {m_pCountSpin, ID_PANE_COUNT_SPIN, 3, 20},
    };
    for (const Control& c : controls) {
        if (!m_wndStatusBar.InsertPane(static_cast<std::uint32_t>(c.nPaneID), c.nIndex)) {
            QMessageBox::critical(this, Str(AFX_IDS_APP_TITLE),
                                  QStringLiteral("Pane index out of range\nor pane with same ID already exists "
                                                 "in the status bar"));
            continue;
        }
        const int nIndex = m_wndStatusBar.CommandToIndex(static_cast<std::uint32_t>(c.nPaneID));
        if (nIndex < 0)
            continue;
        if (c.pWnd == m_pCountSpin) {
            m_pCountSpin->SetRange(kMinContextCount, kMaxContextCount);
            m_pCountSpin->SetPos(0);
            m_pCountSpin->SetBuddy(m_pCountEdit);
        }
        m_wndStatusBar.SetPaneWidth(nIndex, c.nWidth);
        m_wndStatusBar.AttachPaneControl(c.pWnd, static_cast<std::uint32_t>(c.nPaneID), true);
    }
    // Tab goes through the filter controls left to right.
    setTabOrder(m_pFilterCheck, m_pFilterEdit);
    setTabOrder(m_pFilterEdit, m_pCountSpin);
}

void CMainFrame::CreateMenus()
{
    for (int nIDResource : {IDR_MAINFRAME, IDR_PELMORATYPE}) {
        const std::vector<CMenuResource::Popup> popups = CMenuResource::Load(nIDResource);
        std::vector<QMenu*>& menus = m_menus[nIDResource];
        for (std::size_t i = 0; i < popups.size(); ++i) {
            auto* pMenu = new QMenu(QString::fromStdString(popups[i].strTitle), this);
            const int nPopup = static_cast<int>(i);
            // Filled when it opens: the recent files change, and the items
            // get their state from the command update first.
            connect(pMenu, &QMenu::aboutToShow, this,
                    [this, pMenu, nIDResource, nPopup] { FillMenu(pMenu, nIDResource, nPopup); });
            FillMenu(pMenu, nIDResource, nPopup);
            menus.push_back(pMenu);
        }
    }
}

void CMainFrame::FillMenu(QMenu* pMenu, int nIDResource, int nPopup)
{
    const std::vector<CMenuResource::Popup> popups = CMenuResource::Load(nIDResource);
    if (nPopup < 0 || nPopup >= static_cast<int>(popups.size()))
        return;
    // Deletes the separators and placeholders the menu owns; the command
    // actions belong to the frame and stay.
    pMenu->clear();

    for (const CMenuResource::Item& item : popups[static_cast<std::size_t>(nPopup)].items) {
        if (item.nID == 0) {
            pMenu->addSeparator();
            continue;
        }
        if (item.nID == ID_FILE_MRU_FILE1) {
            CWinApp* pApp = AfxGetApp();
            CRecentFileList* pList = pApp != nullptr ? pApp->GetRecentFileList() : nullptr;
            if (pList == nullptr || pList->GetCount() == 0) {
                auto* pEmpty = new QAction(QString::fromStdString(item.strText), pMenu);
                pEmpty->setEnabled(false);
                pEmpty->setData(item.nID);
                pMenu->addAction(pEmpty);
                continue;
            }
            for (int i = 0; i < pList->GetCount() && ID_FILE_MRU_FILE1 + i <= ID_FILE_MRU_LAST; ++i) {
                QAction* pAction = CommandAction(ID_FILE_MRU_FILE1 + i);
                QString strPath = (*pList)[i];
                pAction->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(strPath.replace(QLatin1Char('&'),
                                                                                           QStringLiteral("&&"))));
                pAction->setStatusTip(QString::fromStdString(CStringTable::Prompt(ID_FILE_MRU_FILE1 + i)));
                pMenu->addAction(pAction);
            }
            continue;
        }
        QAction* pAction = CommandAction(item.nID);
        pAction->setText(QString::fromStdString(item.strText));
        pAction->setStatusTip(QString::fromStdString(CStringTable::Prompt(item.nID)));
        const QString strTip = ToolTipOf(item.nID);
        if (!strTip.isEmpty())
            pAction->setToolTip(strTip);
        pMenu->addAction(pAction);
    }
    UpdateCommandUI();
}

void CMainFrame::ShowMenu(int nIDResource)
{
    if (m_nMenuResource == nIDResource)
        return;
    m_nMenuResource = nIDResource;
    QMenuBar* pBar = menuBar();
    pBar->clear();
    for (QMenu* pMenu : m_menus[nIDResource])
        pBar->addMenu(pMenu);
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
            m_wndStatusBar.SetPaneText(nIndex, QString::fromStdString(CIndicatorStrings::LockIndicatorText(nID, keys)),
                                       false);
    }
}

void CMainFrame::OnAlwaysOnTop()
{
    const int nCheck = m_btnAlwaysOnTop.isChecked() ? 1 : 0;
    ApplyTopmost(nCheck != 0);
    if (CProfileStore* pProfile = Profile())
        Window::AlwaysOnTop.Write(*pProfile, nCheck);
}

void CMainFrame::OnFilterCheck()
{
    const int nCheck = IsFilterEnabled();
    if (m_pFilterEdit != nullptr)
        m_pFilterEdit->setFocus(Qt::OtherFocusReason);
    // Sent, not posted: the view has reloaded before the state is stored.
    if (CView* pView = GetActiveView())
        SendMessage(pView, WM_RELOAD_TAIL);
    if (CProfileStore* pProfile = Profile())
        StatusBar::FilterCheck.Write(*pProfile, nCheck);
}

void CMainFrame::DestroyWindow()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    // The outer rectangle in whatever state the window is in: a maximized
    // window stores its left edge at or beyond the screen's, and the next
    // start uses the default placement.
    const QRect rc = frameGeometry();
    if (CProfileStore* pProfile = Profile()) {
        Window::Left.Write(*pProfile, rc.left());
        Window::Top.Write(*pProfile, rc.top());
        Window::Right.Write(*pProfile, rc.left() + rc.width());
        Window::Bottom.Write(*pProfile, rc.top() + rc.height());
    }
    OnDestroy();
}

void CMainFrame::OnDestroy()
{
    if (CProfileStore* pProfile = Profile()) {
        if (m_pFilterEdit != nullptr)
            StatusBar::FilterContent.Write(*pProfile, m_pFilterEdit->text().toStdString());
        StatusBar::FilterContentCount.Write(*pProfile, GetFilterContextCount());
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
    return m_pFilterCheck != nullptr && m_pFilterCheck->isChecked() ? 1 : 0;
}

std::string CMainFrame::GetFilterText() const
{
    return m_pFilterEdit != nullptr ? m_pFilterEdit->text().toStdString() : std::string();
}

int CMainFrame::GetFilterContextCount() const
{
    return m_pCountSpin != nullptr ? m_pCountSpin->GetPos() : 0;
}

void CMainFrame::SetFileSizeText(std::string text)
{
    const int nIndex = m_wndStatusBar.CommandToIndex(ID_INDICATOR_FILEINFO);
    if (nIndex < 0)
        return;
    m_wndStatusBar.SetPaneInfo(nIndex, ID_INDICATOR_FILEINFO, 0, GetFileInfoWidth());
    m_wndStatusBar.EnablePaneControl(nIndex, true);
    m_wndStatusBar.SetPaneText(nIndex, QString::fromStdString(text), true);
}

int CMainFrame::GetFileInfoWidth() const
{
    // The largest size a view reports, every digit drawn as the widest one,
    // so no size can come out wider.
    QString strLongest = QString::fromStdString(CTailReader::FormatFileSize(std::numeric_limits<std::int64_t>::max()));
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
            strTitle += QStringLiteral(" - ") + pDoc->GetTitle();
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
    ShowMenu(MDIGetActive() != nullptr ? IDR_PELMORATYPE : IDR_MAINFRAME);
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
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && m_bFitFrame) {
        const QSize extra = frameGeometry().size() - size();
        if (extra.width() > 0 || extra.height() > 0) {
            // The stored size was the outer one; take the decoration off once.
            m_bFitFrame = false;
            resize(size() - extra);
        }
    }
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
