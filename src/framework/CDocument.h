#pragma once

#include "framework/CCmdTarget.h"

#include <QObject>
#include <QString>

#include <vector>

class CView;
class CDocTemplate;

// A document: what one opened file is to the program. It records its path and
// title and the views that show it.
class CDocument : public QObject, public CCmdTarget {
    Q_OBJECT
  public:
    CDocument();
    ~CDocument() override;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& strTitle);
    const QString& GetPathName() const { return m_strPathName; }
    // Records the path and gives the document the file's name as its title.
    virtual void SetPathName(const QString& strPathName);
    // A note that window captions show after the title, such as which file
    // a document that stands for several follows now; empty for none. The
    // tabs go on showing the title alone.
    const QString& GetTitleNote() const { return m_strTitleNote; }
    void SetTitleNote(const QString& strNote);
    // The title, and the note after it when there is one.
    QString GetCaption() const;

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& strPathName);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    const std::vector<CView*>& GetViews() const { return m_views; }
    void AddView(CView* pView);
    void RemoveView(CView* pView);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocTemplate* pTemplate) { m_pDocTemplate = pTemplate; }

  signals:
    // The title or its note changed.
    void titleChanged(const QString& strTitle);
    // A view was added or removed (window captions number themselves).
    void viewsChanged();
    // The last view went away; the template deletes the document.
    void lastViewRemoved(CDocument* pDoc);

  private:
    QString m_strTitle;
    QString m_strTitleNote;
    QString m_strPathName;
    bool m_bModified = false;
    std::vector<CView*> m_views;
    CDocTemplate* m_pDocTemplate = nullptr;
};
