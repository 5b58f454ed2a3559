#pragma once

#include <map>
#include <vector>

class CMDIFrameWnd;
class QMenu;

// The main window's two menu bars, from menu resources 128 (no file open)
// and 129 (a file open). Each popup is filled when it opens, so the recent
// files and the window menu's list of open windows are current and the items
// have their state from the command update.
class CFrameMenus {
  public:
    explicit CFrameMenus(CMDIFrameWnd& frame) : m_frame(frame) {}

    void Create();
    // Puts the popups of a menu resource into the menu bar.
    void Show(int nIDResource);
    int GetResource() const { return m_nResource; }

  private:
    void Fill(QMenu* pMenu, int nIDResource, int nPopup);
    // The window menu's list of open windows, after its last command.
    void AddWindowList(QMenu* pMenu);

    CMDIFrameWnd& m_frame;
    int m_nResource = 0;
    std::map<int, std::vector<QMenu*>> m_menus; // menu resource -> its popups
};
