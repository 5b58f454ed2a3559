#pragma once

#include "framework/ILayoutHook.h"
#include "tabs/CMdiTabCtrl.h"
#include "tabs/TabStyles.h"

#include <QObject>
#include <QPointer>

class CMDIFrameWnd;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Hooks the main frame's MDI client: owns the tab strip, places strip and
// client whenever the frame lays out its client area, and turns the client's
// events (a child made, activated, closed, shown or hidden; the client
// resized, shown or hidden) into update requests for the strip.
//
// The main frame keeps one hook as a member and installs it once while it is
// being created:
//     m_wndMdiHook.Install(this, TCS_HOTTRACK);
// The hook must not outlive the frame's windows, which a member never does.
class CMdiClientHook : public QObject, public ILayoutHook {
    Q_OBJECT
  public:
    CMdiClientHook();
    ~CMdiClientHook() override;

    // Hooks the MDI client of pFrame, which must be a CMDIFrameWnd, and
    // makes the strip with the extra style (TCS_HOTTRACK and the like). False
    // when the hook is installed already, the frame is no MDI frame or the
    // strip cannot be made; then nothing is changed.
    bool Install(QWidget* pFrame, unsigned dwExtraStyle);
    // Takes strip and hook away again and lets the frame give the MDI client
    // the whole area. False when the hook is not installed.
    bool Uninstall();

    // The frame's layout of its left-over area: places the strip there and
    // returns the display area inside it for the MDI client.
    QRect CalcWindowRect(const QRect& rcLeftOver) override;

    CMdiTabCtrl& GetTabCtrl() { return m_wndTabs; }
    CMDIFrameWnd* GetMainFrame() const;
    bool IsLayoutPending() const { return m_bLayoutPending; }
    void SetLayoutPending(bool bPending) { m_bLayoutPending = bPending; }

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    void WatchChild(QMdiSubWindow* pChild);
    void OnMDICreate(QMdiSubWindow* pChild);
    void OnMDIActivate(QMdiSubWindow* pChild);
    void OnMDIDestroy(QObject* pChild);
    void OnChildDestroyed();
    void OnSize();
    void OnShowWindow(bool bShow);

    CMdiTabCtrl m_wndTabs;
    QPointer<CMDIFrameWnd> m_pMainFrame;
    bool m_bLayoutPending = false;
    QPointer<QMdiArea> m_pMdiClient;
};
