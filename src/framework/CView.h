#pragma once

#include "framework/CCmdTarget.h"

#include <QPointer>
#include <QWidget>

class CDocument;
class CMDIChildWnd;

// A view: the widget inside a child frame that shows a document.
class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
  public:
    explicit CView(QWidget* pParent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const;
    // Called by the template once the view and its frame exist.
    virtual void OnInitialUpdate();
    CMDIChildWnd* GetParentFrame() const;
    // Tells whoever shows this view's window as a tab that the tab's text,
    // tooltip or mark may have changed (posts WM_TABINFOCHANGED to the
    // frame).
    void NotifyTabInfoChanged();

    // Views route commands on to their document.
    bool OnCmdMsg(int nID, CCmdUI* pUI) override;

    // Used by the document template only.
    void AttachDocument(CDocument* pDocument);

  private:
    // Guarded: the template may delete its documents before the frames
    // that show them are gone.
    QPointer<CDocument> m_pDocument;
};
