/*
 * Routes a command id to its mapped handler, or answers whether the command is available. With a
 * pUI, an update handler goes first; failing that, a mapped command or range is enabled without
 * being run. Without one, the handler runs. False means that nothing here maps the id.
 */
#include "framework/CCmdTarget.h"

bool CCmdTarget::OnCmdMsg(int nID, CCmdUI* pUI)
{
    if (pUI != nullptr) {
        if (auto it = m_updates.find(nID); it != m_updates.end()) {
            it->second(*pUI);
            return true;
        }
    }
    if (auto it = m_commands.find(nID); it != m_commands.end()) {
        if (pUI != nullptr)
            pUI->Enable(true);
        else
            it->second();
        return true;
    }
    // Both ends are included, and where ranges overlap the one mapped first wins.
    for (const Range& r : m_ranges) {
        if (nID >= r.first && nID <= r.last) {
            if (pUI != nullptr)
                pUI->Enable(true);
            else
                r.handler(nID);
            return true;
        }
    }
    return false;
}

void CCmdTarget::MapCommand(int nID, std::function<void()> handler)
{
    m_commands[nID] = std::move(handler);
}

void CCmdTarget::MapCommandRange(int nFirst, int nLast, std::function<void(int)> handler)
{
    m_ranges.push_back({nFirst, nLast, std::move(handler)});
}

void CCmdTarget::MapUpdate(int nID, std::function<void(CCmdUI&)> handler)
{
    m_updates[nID] = std::move(handler);
}
