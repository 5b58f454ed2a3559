#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

// State that an update handler gives a command before a menu or toolbar shows
// it. A command that no target handles stays disabled.
class CCmdUI {
  public:
    explicit CCmdUI(int nID) : m_nID(nID) {}

    void Enable(bool bOn = true) { m_bEnabled = bOn; }
    void SetCheck(int nCheck = 1)
    {
        m_nCheck = nCheck;
        m_bCheckable = true;
    }

    int m_nID;
    bool m_bEnabled = false;
    bool m_bCheckable = false;
    int m_nCheck = 0;
};

// Something that handles commands by id. The handlers registered with
// MapCommand/MapUpdate are the class's message map.
class CCmdTarget {
  public:
    virtual ~CCmdTarget() = default;

    // With pUI null: runs the command, true when this target handled it.
    // With pUI set: fills in the command's state, true when this target has
    // a handler for it (a command handler without an update handler means
    // enabled).
    virtual bool OnCmdMsg(int nID, CCmdUI* pUI);

  protected:
    void MapCommand(int nID, std::function<void()> handler);
    void MapCommandRange(int nFirst, int nLast, std::function<void(int)> handler);
    void MapUpdate(int nID, std::function<void(CCmdUI&)> handler);

  private:
    struct Range {
        int first;
        int last;
        std::function<void(int)> handler;
    };
    std::unordered_map<int, std::function<void()>> m_commands;
    std::unordered_map<int, std::function<void(CCmdUI&)>> m_updates;
    std::vector<Range> m_ranges;
};
