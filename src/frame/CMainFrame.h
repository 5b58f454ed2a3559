#pragma once

#include "frame/CCtrlStatusBar.h"
#include "frame/CLockKeyMonitor.h"
#include "framework/CMDIFrameWnd.h"
#include "settings/CProfileSchema.h"
#include "tabs/CMdiClientHook.h"
#include "tail/ITailHost.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QString>
#include <QToolBar>

#include <map>
#include <string>

class CPaneButton;
class CPaneEdit;
class CPaneSpinButton;
class CProfileStore;
class QMenu;

// The program's top-level window: the MDI client with the two toolbars above
// it and the status bar below, whose left panes hold the filter controls. It
// remembers its placement, the always-on-top switch and the filter state in
// the profile, and answers the tail views' host requests.
class CMainFrame : public CMDIFrameWnd, public ITailHost {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Decides the placement and builds bars, menus and controls from
    // resource set nIDResource. False when the frame cannot be made; the
    // caller then deletes it.
    bool LoadFrame(int nIDResource);
    // Lets files dropped on the window open.
    void DragAcceptFiles(bool bAccept = true);

    // Host requests of the tail views.
    int IsFilterEnabled() const override;
    // The text as typed; each view encodes it into its file's encoding.
    std::string GetFilterText() const override;
    int GetFilterContextCount() const override;
    void SetFileSizeText(std::string text) override;

    CCtrlStatusBar& GetStatusBar() { return m_wndStatusBar; }
    QToolBar& GetMainBar() { return m_wndMainBar; }
    QToolBar& GetTopmostBar() { return m_wndTopmostBar; }
    CMdiClientHook& GetMdiClientHook() { return m_wndMdiClientHook; }
    QCheckBox& GetAlwaysOnTopButton() { return m_btnAlwaysOnTop; }
    CPaneEdit* GetFilterEdit() const { return m_pFilterEdit; }
    CPaneButton* GetFilterCheck() const { return m_pFilterCheck; }
    CPaneEdit* GetCountEdit() const { return m_pCountEdit; }
    CPaneSpinButton* GetCountSpin() const { return m_pCountSpin; }
    CLockKeyMonitor& GetLockKeyMonitor() { return m_lockKeys; }

    // The context-line counts the spin offers: the profile entry's range.
    static constexpr int kMinContextCount = CProfileSchema::StatusBar::FilterContentCount.nMin;
    static constexpr int kMaxContextCount = CProfileSchema::StatusBar::FilterContentCount.nMax;
    // The text-area width of the file-information pane once it shows a
    // size: the longest size text a view can report, in full.
    int GetFileInfoWidth() const;
    // The menu resource the menu bar shows: 128 without, 129 with a child.
    int GetMenuResource() const { return m_nMenuResource; }

    // The caption: the program's name, and the active document's title.
    QString ComposeTitle() const;


protected:
    bool PreCreateWindow();
    int OnCreate();
    // Stores the placement, then the filter text and count (OnDestroy).
    void DestroyWindow();
    void OnDestroy();
    void OnAlwaysOnTop();
    void OnFilterCheck();

    void OnActiveChildChanged(CMDIChildWnd* pChild) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    bool CreateToolBars();
    void CreateFilterControls();
    void CreateMenus();
    void ShowMenu(int nIDResource);
    void FillMenu(QMenu* pMenu, int nIDResource, int nPopup);
    void ApplyTopmost(bool bOn);
    // Shows each lock-key indicator's text while its key is on.
    void OnLockKeysChanged(const CIndicatorStrings::LockKeys& keys);
    // Whether the rectangle meets the usable area of any screen.
    static bool IsOnSomeScreen(const QRect& rc);
    void UpdateFrameTitle();
    static CProfileStore* Profile();

    // event() and changeEvent() read these while the bars below are being
    // built (each child added sends the frame an event), so they come first.
    // The stored rectangle is the outer one; the frame's decoration is only
    // known once the window manager has framed the window.
    bool m_bFitFrame = false;
    bool m_bDestroyed = false;

    CCtrlStatusBar m_wndStatusBar;
    QToolBar m_wndMainBar;
    QToolBar m_wndTopmostBar;
    QCheckBox m_btnAlwaysOnTop;
    CPaneEdit* m_pFilterEdit = nullptr;
    CPaneButton* m_pFilterCheck = nullptr;
    CPaneEdit* m_pCountEdit = nullptr;
    CPaneSpinButton* m_pCountSpin = nullptr;
    CMdiClientHook m_wndMdiClientHook;
    CLockKeyMonitor m_lockKeys;

    int m_nMenuResource = 0;
    std::map<int, std::vector<QMenu*>> m_menus; // menu resource -> its popups
    QMetaObject::Connection m_titleConnection;
};
