#pragma once

class CMDIFrameWnd;
class QToolBar;

// The main window's two toolbars in one row: "표준" with the commands' icons
// (open, bookmarks, start and stop, clear) and the one that holds the
// "Always on top" check box, which the frame adds itself.
class CFrameToolBars {
  public:
    static void Build(CMDIFrameWnd& frame, QToolBar& mainBar, QToolBar& topmostBar);
};
