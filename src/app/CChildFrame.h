#pragma once

#include "framework/CMDIChildWnd.h"

// The child window of a followed file. It always comes up maximized.
class CChildFrame : public CMDIChildWnd {
    Q_OBJECT
  public:
    explicit CChildFrame(QWidget* pParent = nullptr);
    ~CChildFrame() override;

    // Only the low two bits of the request count: the framework's default
    // request -1 becomes 3 (maximized), 5 becomes 1.
    void ActivateFrame(int nCmdShow = -1) override;
};
