#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class CDocument;
class CMDIChildWnd;
class CMDIFrameWnd;
class CView;

// Binds one document type to its child frame and view: makes the three
// together when a file is opened and keeps the list of open documents.
class CDocTemplate : public QObject {
    Q_OBJECT
  public:
    using DocFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    using ViewFactory = std::function<CView*()>;

    CDocTemplate(int nIDResource, DocFactory makeDoc, FrameFactory makeFrame, ViewFactory makeView);
    ~CDocTemplate() override;

    int GetResourceID() const { return m_nIDResource; }
    void SetMainFrame(CMDIFrameWnd* pFrame) { m_pMainFrame = pFrame; }

    // Opens a path: activates the window of a document that has it already,
    // otherwise makes document, frame and view. Null when it fails.
    // *pbCreated tells whether a new document was made.
    CDocument* OpenDocumentFile(const QString& strPath, bool* pbCreated = nullptr);
    // One more frame and view on an open document ("new window").
    CMDIChildWnd* CreateNewFrame(CDocument* pDoc);
    // Shows the frame and runs the view's initial update.
    void InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDoc);

    CDocument* FindDocument(const QString& strPath) const;
    const std::vector<CDocument*>& GetDocuments() const { return m_docs; }

    // The form under which paths are recorded and compared.
    static QString NormalizePath(const QString& strPath);

  private:
    int m_nIDResource;
    DocFactory m_makeDoc;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    CMDIFrameWnd* m_pMainFrame = nullptr;
    std::vector<CDocument*> m_docs;
};
