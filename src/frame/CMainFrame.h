#pragma once

#include "frame/CCtrlStatusBar.h"
#include "frame/CFilterPanes.h"
#include "frame/CFrameDisplayLook.h"
#include "frame/CFrameMenus.h"
#include "frame/CFramePlacement.h"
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

class CEmptyClientHint;
class CPaneButton;
class CPaneEdit;
class CPaneSpinButton;
class CProfileStore;
class QMenu;

// The program's top-level window: the MDI client with the two toolbars above
// it and the status bar below, whose left panes hold the filter controls. It
// remembers its placement, the always-on-top switch and the filter state in
// the profile, and answers the tail views' host requests. The placement, the
// toolbars, the menus, the filter panes and the accelerators are small parts
// of their own; the frame holds them and forwards to them.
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
    void ShowStatusMessage(std::string text) override;
    // While the active window is stopped the message pane says so whenever
    // nothing else stands there.
    void ShowStopped(bool bStopped) override;
    static constexpr const char* kStoppedNote = "중지됨 — 시작을 누르면 다시 따라갑니다";

    CCtrlStatusBar& GetStatusBar() { return m_wndStatusBar; }
    QToolBar& GetMainBar() { return m_wndMainBar; }
    QToolBar& GetTopmostBar() { return m_wndTopmostBar; }
    CMdiClientHook& GetMdiClientHook() { return m_wndMdiClientHook; }
    QCheckBox& GetAlwaysOnTopButton() { return m_btnAlwaysOnTop; }
    CPaneEdit* GetFilterEdit() const { return m_filterPanes.Edit(); }
    CPaneButton* GetFilterCheck() const { return m_filterPanes.Check(); }
    CFrameDisplayLook& GetDisplayLook() { return m_displayLook; }
    CPaneEdit* GetCountEdit() const { return m_filterPanes.CountEdit(); }
    CPaneSpinButton* GetCountSpin() const { return m_filterPanes.CountSpin(); }
    CLockKeyMonitor& GetLockKeyMonitor() { return m_lockKeys; }
    CEmptyClientHint* GetEmptyClientHint() const { return m_pEmptyHint; }

    // The context-line counts the spin offers.
    static constexpr int kMinContextCount = CFilterPanes::kMinContextCount;
    static constexpr int kMaxContextCount = CFilterPanes::kMaxContextCount;
    // The text-area width of the file-information pane once it shows a
    // size: the longest size text a view can report, in full.
    int GetFileInfoWidth() const;
    // The menu resource the menu bar shows: 128 without, 129 with a child.
    int GetMenuResource() const { return m_menus.GetResource(); }

    // The caption: the program's name, and the active document's title.
    QString ComposeTitle() const;

  protected:
    bool PreCreateWindow();
    int OnCreate();
    // Stores the placement, then the filter text and count (OnDestroy).
    void DestroyWindow();
    void OnDestroy();
    void OnAlwaysOnTop();
    void OnFilterChange(CFilterPanes::EChange eChange);

    void OnActiveChildChanged(CMDIChildWnd* pChild) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

  private:
    void ApplyTopmost(bool bOn);
    // Shows each lock-key indicator's text while its key is on.
    void OnLockKeysChanged(const CIndicatorStrings::LockKeys& keys);
    void UpdateFrameTitle();
    static CProfileStore* Profile();

    // event() and changeEvent() read these while the bars below are being
    // built (each child added sends the frame an event), so they come first.
    bool m_bDestroyed = false;
    CFramePlacement m_placement{*this};
    CFrameDisplayLook m_displayLook;

    CCtrlStatusBar m_wndStatusBar;
    QToolBar m_wndMainBar;
    QToolBar m_wndTopmostBar;
    QCheckBox m_btnAlwaysOnTop;
    CFilterPanes m_filterPanes;
    CMdiClientHook m_wndMdiClientHook;
    CLockKeyMonitor m_lockKeys;

    CFrameMenus m_menus{*this};
    QMetaObject::Connection m_titleConnection;
    bool m_bStoppedShown = false;
    // Owned by the MDI client's viewport.
    CEmptyClientHint* m_pEmptyHint = nullptr;
};
