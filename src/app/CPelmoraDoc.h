#pragma once

#include "framework/CDocument.h"

// A followed file. It only carries the path: the view does all the reading,
// and nothing is ever written, so it is never modified.
class CPelmoraDoc : public CDocument {
    Q_OBJECT
  public:
    CPelmoraDoc();
    ~CPelmoraDoc() override;

    // The title is always the full path, whatever is passed in: the child's
    // caption shows where the file lives, the tab shows its name.
    void SetTitle(const QString& strTitle) override;
    // Succeeds without touching the file, which may not exist yet.
    bool OnOpenDocument(const QString& strPathName) override;
};
