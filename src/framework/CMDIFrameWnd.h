#pragma once

#include "framework/CCmdTarget.h"
#include "framework/IPreTranslateMessage.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QSize>

#include <map>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class CMDIChildWnd;
class CView;
class ILayoutHook;

// The multiple-document main window. Its central area holds the MDI client
// (a QMdiArea) and whatever a layout hook places around it. Commands come in
// as actions, one per command id, and are routed to the active view, its
// document, its child frame, this frame and the application, in that order.
// A widget with the keyboard focus that handles commands itself (an edit in
// a bar) comes before all of them: the clipboard commands act where the user
// is typing.
//
// Accelerators are translated here, last in the key chain: a key of the table
// is consumed and its command routed even when nobody handles the command, so
// such keys never reach a window as typing.
class CMDIFrameWnd : public QMainWindow, public CCmdTarget, public IPreTranslateMessage {
    Q_OBJECT
  public:
    explicit CMDIFrameWnd(QWidget* pParent = nullptr);
    ~CMDIFrameWnd() override;

    QMdiArea* GetMDIClient() const { return m_pMdiClient; }
    // The widget whose area is shared out by RecalcLayout.
    QWidget* GetClientArea() const { return m_pClientArea; }

    CMDIChildWnd* MDIGetActive(bool* pbMaximized = nullptr) const;
    // Sends a message to the active view of every child window, in the
    // order of the windows.
    void SendMessageToViews(int nMessage, qintptr wParam = 0, qintptr lParam = 0) const;
    void MDIActivate(CMDIChildWnd* pChild);
    void MDIMaximize(CMDIChildWnd* pChild);
    void MDIRestore(CMDIChildWnd* pChild);
    // Takes a child into the MDI client. One that has no size yet gets three
    // quarters of the client, and never less than kMinDefaultChildSize.
    void AddChild(CMDIChildWnd* pChild);
    static constexpr QSize kMinDefaultChildSize{320, 240};
    CView* GetActiveView() const;

    void SetLayoutHook(ILayoutHook* pHook);
    ILayoutHook* GetLayoutHook() const { return m_pLayoutHook; }
    // Places the MDI client (and the hook's windows) in the client area now.
    virtual void RecalcLayout();

    // The action of a command id, made on first use.
    QAction* CommandAction(int nID);
    bool HasCommandAction(int nID) const { return m_actions.count(nID) != 0; }
    // Runs a command through the routing; false when nobody handles it.
    bool RouteCommand(int nID);
    // Asks the routing for a command's state.
    bool RouteCommandUI(CCmdUI& ui);
    // Refreshes the enabled and checked state of every action.
    void UpdateCommandUI();

    void AddAccelerator(const QKeyCombination& key, int nID);
    // The command of a key, or 0.
    int AcceleratorCommand(const QKeyCombination& key) const;
    bool PreTranslateMessage(QKeyEvent* pEvent) override;

    // The application, last in the routing (set by the application).
    void SetAppTarget(CCmdTarget* pApp) { m_pAppTarget = pApp; }

  signals:
    void activeChildChanged(CMDIChildWnd* pChild);

  protected:
    // Called whenever the active child changes (also to none).
    virtual void OnActiveChildChanged(CMDIChildWnd* pChild);
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    // The focus widget when it is a command target of this window other
    // than a view or child frame, else null.
    CCmdTarget* GetFocusTarget() const;

    QWidget* m_pClientArea;
    QMdiArea* m_pMdiClient;
    ILayoutHook* m_pLayoutHook = nullptr;
    CCmdTarget* m_pAppTarget = nullptr;
    std::map<int, QAction*> m_actions;
    std::map<int, int> m_accelerators; // key combination -> command
};
