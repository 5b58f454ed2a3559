/*
 * Keeps a document's path, title, title note and views, and signals changes so that captions can
 * follow. SetPathName takes the title from the path's last part and sets it through SetTitle.
 * Setting an unchanged title or note, adding a listed view or removing an unknown one emits
 * nothing.
 */
#include "framework/CDocument.h"

#include <QFileInfo>

#include <algorithm>

CDocument::CDocument() = default;
CDocument::~CDocument() = default;

void CDocument::SetTitle(const QString& strTitle)
{
    if (m_strTitle == strTitle)
        return;
    m_strTitle = strTitle;
    emit titleChanged(m_strTitle);
}

void CDocument::SetTitleNote(const QString& strNote)
{
    if (m_strTitleNote == strNote)
        return;
    m_strTitleNote = strNote;
    // The signal carries the title even here; listeners fetch the note themselves.
    emit titleChanged(m_strTitle);
}

QString CDocument::GetCaption() const
{
    return m_strTitleNote.isEmpty() ? m_strTitle : m_strTitle + QStringLiteral(" — ") + m_strTitleNote;
}

void CDocument::SetPathName(const QString& strPathName)
{
    m_strPathName = strPathName;
    SetTitle(QFileInfo(strPathName).fileName());
}

bool CDocument::OnNewDocument()
{
    m_strPathName.clear();
    m_bModified = false;
    return true;
}

bool CDocument::OnOpenDocument(const QString&)
{
    m_bModified = false;
    return true;
}

void CDocument::AddView(CView* pView)
{
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end()) {
        m_views.push_back(pView);
        emit viewsChanged();
    }
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    emit viewsChanged();
    // With two views, the first removal sends only viewsChanged; the second sends this as well.
    if (m_views.empty())
        emit lastViewRemoved(this);
}
