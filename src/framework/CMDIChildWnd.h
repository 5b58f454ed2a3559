#pragma once

#include "framework/CCmdTarget.h"

#include <QMdiSubWindow>

class CDocument;
class CView;
class CMDIFrameWnd;

// Show commands as ActivateFrame takes them.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;

// An MDI child window holding one view. Its caption is its document's title.
class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
  public:
    explicit CMDIChildWnd(QWidget* pParent = nullptr);
    ~CMDIChildWnd() override;

    void SetView(CView* pView);
    CView* GetActiveView() const { return m_pView; }
    CDocument* GetActiveDocument() const;
    CMDIFrameWnd* GetMDIFrame() const;

    // Shows and activates the frame: -1 is the framework's default request,
    // 0 hide, 1 normal, 2 minimized, 3 maximized.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Sets the caption from the document's title (":n" when the document
    // has several windows).
    void OnUpdateFrameTitle();
    // Which of its document's windows this is, from 1; 0 while the
    // document has only this one.
    int GetWindowNumber() const;

  protected:
    void closeEvent(QCloseEvent* pEvent) override;

  private:
    CView* m_pView = nullptr;
    QMetaObject::Connection m_connTitle;
    QMetaObject::Connection m_connViews;
};
