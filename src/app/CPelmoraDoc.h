#pragma once

#include "framework/CDocument.h"

#include <functional>

// A followed file. It only carries the path: the view does all the reading,
// and nothing is ever written, so it is never modified.
//
// A spool of standard input ("command | skarvo -", see CStdinSpool) is a
// followed file too, titled "표준 입력 (14:05:31)" after its command's start.
// The document watches its writer's lock, answers WM_GETINPUTSTATE with it,
// and when the last window goes removes the spool once its input has ended.
class CPelmoraDoc : public CDocument {
    Q_OBJECT
  public:
    // Told the path of a spool whose last window closed while its input
    // still came: someone has to remove it once the input ends.
    using SpoolHandler = std::function<void(const QString& strPath)>;

    // strSpoolFolder is where this user's spools live (empty: none are
    // recognised).
    explicit CPelmoraDoc(QString strSpoolFolder = QString(), SpoolHandler onSpoolStillWritten = {});
    ~CPelmoraDoc() override;

    // The title is always the full path, whatever is passed in: the child's
    // caption shows where the file lives, the tab shows its name. A spool is
    // "표준 입력" with its start time instead.
    void SetTitle(const QString& strTitle) override;
    // Succeeds without touching the file, which may not exist yet. A spool
    // is opened, to watch its writer's lock.
    bool OnOpenDocument(const QString& strPathName) override;

    bool IsStandardInput() const { return m_bStandardInput; }
    // Whether standard input has ended (checked now, until it has).
    bool IsInputEnded();

    // "표준 입력 (14:05:31)" for a spool's name.
    static QString StandardInputTitle(const QString& strStartTime);

  protected:
    bool event(QEvent* pEvent) override;

  private:
    QString m_strSpoolFolder;
    SpoolHandler m_onSpoolStillWritten;
    bool m_bStandardInput = false;
    bool m_bInputEnded = false;
    int m_nSpoolFd = -1;
};
