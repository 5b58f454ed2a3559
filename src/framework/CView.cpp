/*
 * Ties a view widget to its document and its enclosing child frame. AttachDocument registers the
 * view with the document, and the destructor undoes that if the document still exists.
 */
#include "framework/CView.h"

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMessageEvent.h"

#include <QCoreApplication>

#include "res/resource.h"

CView::CView(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
}

CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

CDocument* CView::GetDocument() const
{
    return m_pDocument;
}

void CView::OnInitialUpdate() {}

CMDIChildWnd* CView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CMDIChildWnd*>(w))
            return frame;
    }
    return nullptr;
}

void CView::NotifyTabInfoChanged()
{
    // Posted, not sent: the frame handles it from the event loop, after the caller has returned.
    // Without a frame nothing happens.
    if (CMDIChildWnd* pFrame = GetParentFrame())
        QCoreApplication::postEvent(pFrame, new CMessageEvent(WM_TABINFOCHANGED, 0, 0));
}

bool CView::OnCmdMsg(int nID, CCmdUI* pUI)
{
    // The view's own handlers come first, so they win over the document's for the same ID.
    if (CCmdTarget::OnCmdMsg(nID, pUI))
        return true;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, pUI);
}

void CView::AttachDocument(CDocument* pDocument)
{
    m_pDocument = pDocument;
    if (pDocument != nullptr)
        pDocument->AddView(this);
}
