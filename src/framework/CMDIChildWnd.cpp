/*
 * Ties one view to an MDI child window and keeps the caption in step with the view's document.
 * SetView stores the view and connects to the document's title and view list signals, so the view
 * needs its document by then. Either signal rebuilds the whole caption through OnUpdateFrameTitle,
 * which asks GetWindowNumber for this window's place.
 */
#include "framework/CMDIChildWnd.h"

#include "framework/CDocument.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "res/resource.h"

CMDIChildWnd::CMDIChildWnd(QWidget* pParent) : QMdiSubWindow(pParent)
{
    // Closing deletes the frame and the view inside it, so pointers to either end there.
    setAttribute(Qt::WA_DeleteOnClose);
    MapCommand(ID_FILE_CLOSE, [this] { close(); });
}

CMDIChildWnd::~CMDIChildWnd()
{
    // The view is deleted later, by the widget base, and tells its document
    // so; this frame is half gone by then and must not hear of it. The
    // handles stay safe even when the document went first.
    disconnect(m_connTitle);
    disconnect(m_connViews);
}

void CMDIChildWnd::SetView(CView* pView)
{
    // Set before GetActiveDocument below, which reads the document through this member.
    m_pView = pView;
    setWidget(pView);
    if (CDocument* pDoc = GetActiveDocument()) {
        m_connTitle = connect(pDoc, &CDocument::titleChanged, this, [this] { OnUpdateFrameTitle(); });
        m_connViews = connect(pDoc, &CDocument::viewsChanged, this, [this] { OnUpdateFrameTitle(); });
    }
    OnUpdateFrameTitle();
}

CDocument* CMDIChildWnd::GetActiveDocument() const
{
    return m_pView != nullptr ? m_pView->GetDocument() : nullptr;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return qobject_cast<CMDIFrameWnd*>(window());
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    switch (nCmdShow) {
    case SW_HIDE:
        hide();
        // Hiding returns early, so a hidden frame is neither activated nor given the focus.
        return;
    case SW_SHOWMINIMIZED:
        showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        showMaximized();
        break;
    // Both -1 and SW_SHOWNORMAL end here.
    default:
        if (isMaximized() || isMinimized())
            showNormal();
        else
            show();
        break;
    }
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    if (m_pView != nullptr)
        m_pView->setFocus(Qt::OtherFocusReason);
}

void CMDIChildWnd::OnUpdateFrameTitle()
{
    CDocument* pDoc = GetActiveDocument();
    if (pDoc == nullptr)
        return;
    QString title = pDoc->GetTitle();
    // The number goes before the note: the second window of "a.log" with the note "old" reads
    // "a.log:2 — old".
    if (const int nWindow = GetWindowNumber(); nWindow > 0)
        title += QStringLiteral(":%1").arg(nWindow);
    if (!pDoc->GetTitleNote().isEmpty())
        title += QStringLiteral(" — ") + pDoc->GetTitleNote();
    setWindowTitle(title);
}

int CMDIChildWnd::GetWindowNumber() const
{
    CDocument* pDoc = GetActiveDocument();
    if (pDoc == nullptr)
        return 0;
    const auto& views = pDoc->GetViews();
    if (views.size() < 2)
        return 0;
    // Numbers follow the current list, so they shift: when the first of three views goes, window 2
    // becomes 1 and window 3 becomes 2.
    for (size_t i = 0; i < views.size(); ++i) {
        if (views[i] == m_pView)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void CMDIChildWnd::closeEvent(QCloseEvent* pEvent)
{
    // Documents are never modified, so a child closes without a question.
    pEvent->accept();
    QMdiSubWindow::closeEvent(pEvent);
}
