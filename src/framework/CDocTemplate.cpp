/*
 * Opens files as sets of document, frame and view, and owns the open documents. OpenDocumentFile
 * normalizes the path and looks for it in m_docs; when it is not there, a new document loads the
 * file, joins the list and goes through CreateNewFrame and InitialUpdateFrame. SetMainFrame has to
 * come before any of this, as opening returns null without a main frame. A document leaves the
 * list when its last view goes.
 */
#include "framework/CDocTemplate.h"

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

CDocTemplate::CDocTemplate(int nIDResource, DocFactory makeDoc, FrameFactory makeFrame, ViewFactory makeView)
    : m_nIDResource(nIDResource), m_makeDoc(std::move(makeDoc)), m_makeFrame(std::move(makeFrame)),
      m_makeView(std::move(makeView))
{
}

CDocTemplate::~CDocTemplate()
{
    for (CDocument* doc : m_docs) {
        // Disconnected first, so that a lastViewRemoved during the deletion can't erase from
        // m_docs while this loop walks it.
        disconnect(doc, nullptr, this, nullptr);
        delete doc;
    }
}

QString CDocTemplate::NormalizePath(const QString& strPath)
{
    // Absolute and tidied, but links are not resolved: the user follows the
    // name, whatever it points at from one moment to the next.
    return QDir::cleanPath(QFileInfo(strPath).absoluteFilePath());
}

CDocument* CDocTemplate::FindDocument(const QString& strPath) const
{
    // Paths compare as the file system does: with case on Linux, without it
    // on Windows.
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    for (CDocument* doc : m_docs) {
        if (doc->GetPathName().compare(strPath, cs) == 0)
            return doc;
    }
    return nullptr;
}

CDocument* CDocTemplate::OpenDocumentFile(const QString& strPath, bool* pbCreated)
{
    if (pbCreated != nullptr)
        *pbCreated = false;
    if (strPath.isEmpty() || m_pMainFrame == nullptr)
        return nullptr;
    const QString path = NormalizePath(strPath);
    if (CDocument* open = FindDocument(path)) {
        for (CView* view : open->GetViews()) {
            if (CMDIChildWnd* frame = view->GetParentFrame()) {
                frame->ActivateFrame(-1);
                break;
            }
        }
        return open;
    }

    CDocument* doc = m_makeDoc();
    if (doc == nullptr)
        return nullptr;
    doc->SetDocTemplate(this);
    if (!doc->OnOpenDocument(path)) {
        delete doc;
        return nullptr;
    }
    // Recorded only after a successful load, so OnOpenDocument has to work from its argument, not
    // from GetPathName.
    doc->SetPathName(path);
    m_docs.push_back(doc);
    connect(doc, &CDocument::lastViewRemoved, this, [this](CDocument* d) {
        m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), d), m_docs.end());
        // The signal comes from inside the document's own RemoveView, so the deletion waits for
        // the event loop.
        d->deleteLater();
    });

    CMDIChildWnd* frame = CreateNewFrame(doc);
    if (frame == nullptr) {
        // The document is still the last entry: CreateNewFrame fails before it attaches a view, so
        // no lastViewRemoved has taken it out.
        m_docs.pop_back();
        delete doc;
        return nullptr;
    }
    InitialUpdateFrame(frame, doc);
    if (pbCreated != nullptr)
        *pbCreated = true;
    return doc;
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    if (pDoc == nullptr || m_pMainFrame == nullptr)
        return nullptr;
    CMDIChildWnd* frame = m_makeFrame();
    CView* view = m_makeView();
    if (frame == nullptr || view == nullptr) {
        // Deleting null does nothing, so this frees whichever of the two was made.
        delete frame;
        delete view;
        return nullptr;
    }
    // SetView connects to the signals of the view's document, so the document has to be attached
    // first.
    view->AttachDocument(pDoc);
    frame->SetView(view);
    m_pMainFrame->AddChild(frame);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument*)
{
    pFrame->ActivateFrame(-1);
    if (CView* view = pFrame->GetActiveView())
        view->OnInitialUpdate();
    m_pMainFrame->UpdateCommandUI();
}
