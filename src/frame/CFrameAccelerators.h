#pragma once

class CMDIFrameWnd;

// The main window's accelerator table: the clipboard keys, Ctrl+O, the pane
// keys and the keys of the window menu's next and previous window.
class CFrameAccelerators {
  public:
    static void Install(CMDIFrameWnd& frame);
};
