/*
 * Keeps the ordered pane list and the list of hosted widgets, and joins the two only when a layout
 * is asked for. SetIndicators builds panes through MakePane, which draws on the lookup and measure
 * callbacks; InsertPane reuses that path and then restores the old panes. Widgets are recorded by
 * pane id, not position, so LayoutPaneControls finds them again after panes have moved. The
 * geometry itself comes from CPaneLayout.
 */
#include "frame/CPaneModel.h"

#include "frame/CIndicatorStrings.h"

#include <utility>

CPaneModel::CPaneModel(TextMeasure measure, StringLookup lookup)
    : m_fnMeasure(std::move(measure)), m_fnLookup(std::move(lookup))
{
}

std::optional<std::string> CPaneModel::CIndicatorStringsLookup(std::uint32_t nID)
{
    return CIndicatorStrings::Find(nID);
}

// Builds one pane without touching the model. A pane with id 0 keeps text width 0, as its text is
// not measured, and counts as found.
PaneRecord CPaneModel::MakePane(std::uint32_t nID, int nIndex, bool& bFound) const
{
    PaneRecord pane;
    pane.nID = nID;
    bFound = true;
    if (nID == 0) {
        // The message pane has no text of its own; it shows prompts, and the
        // idle text in between.
        pane.strText = CIndicatorStrings::IdleMessage();
        // Only the first position gets this style; id 0 elsewhere keeps style 0.
        if (nIndex == 0)
            pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        return pane;
    }
    // Without a lookup callback, an id other than 0 counts as not found.
    std::optional<std::string> text = m_fnLookup ? m_fnLookup(nID) : std::nullopt;
    if (!text) {
        bFound = false;
        return pane;
    }
    pane.strText = *text;
    pane.cxText = m_fnMeasure ? m_fnMeasure(pane.strText) : 0;
    return pane;
}

bool CPaneModel::SetIndicators(const std::vector<std::uint32_t>& arrIDs)
{
    bool bResult = true;
    std::vector<PaneRecord> arrPanes;
    arrPanes.reserve(arrIDs.size());
    for (std::size_t i = 0; i < arrIDs.size(); ++i) {
        bool bFound = false;
        arrPanes.push_back(MakePane(arrIDs[i], static_cast<int>(i), bFound));
        bResult = bResult && bFound;
    }
    // The list is swapped in only once complete, so the old panes stay if a callback throws. The
    // control records are left as they are and match the new panes by id.
    m_arrPanes = std::move(arrPanes);
    return bResult;
}

bool CPaneModel::InsertPane(std::uint32_t nID, int nIndex)
{
    if (nIndex < 0 || nIndex > GetCount() || CommandToIndex(nID) >= 0)
        return false;

    // Rebuilding every pane from its id and then putting the old ones back
    // leaves the same result as slotting the new pane in: only the new pane
    // takes its text and width from its id.
    std::vector<std::uint32_t> arrIDs;
    arrIDs.reserve(m_arrPanes.size() + 1);
    for (const PaneRecord& pane : m_arrPanes)
        arrIDs.push_back(pane.nID);
    arrIDs.insert(arrIDs.begin() + nIndex, nID);

    // SetIndicators replaces the list, so the old panes must be copied first.
    std::vector<PaneRecord> arrOld = m_arrPanes;
    SetIndicators(arrIDs); // a pane without text is still inserted
    // Needed for id 0 inserted at position 0, which MakePane would otherwise leave borderless and
    // stretching.
    m_arrPanes[nIndex].nStyle = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (i == nIndex)
            continue;
        // Panes behind the new one sit one place further on. Inserting at 1 into three panes fills
        // 0, 2 and 3 from old 0, 1 and 2.
        m_arrPanes[i] = arrOld[i < nIndex ? i : i - 1];
    }
    return true;
}

// Returns the first match. SetIndicators and SetPaneInfo accept repeated ids, and a later pane
// with the same id is not found from here.
int CPaneModel::CommandToIndex(std::uint32_t nID) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_arrPanes[i].nID == nID)
            return i;
    }
    return -1;
}

// The message pane also has id 0, so the result alone does not tell it from a bad index.
std::uint32_t CPaneModel::GetItemID(int nIndex) const
{
    return IsValidIndex(nIndex) ? m_arrPanes[nIndex].nID : 0;
}

bool CPaneModel::GetPaneRecord(int nIndex, PaneRecord& record) const
{
    if (!IsValidIndex(nIndex))
        return false;
    const PaneRecord& pane = m_arrPanes[nIndex];
    record.nID = pane.nID;
    record.nStyle = pane.nStyle;
    record.cxText = pane.cxText;
    record.strText = pane.strText;
    return true;
}

bool CPaneModel::SetPaneRecord(int nIndex, const PaneRecord& record)
{
    if (!IsValidIndex(nIndex))
        return false;
    // The index is already checked, so neither setter can fail and leave the record half written.
    // The flags in the record are ignored.
    SetPaneInfo(nIndex, record.nID, record.nStyle, record.cxText);
    SetPaneText(nIndex, record.strText);
    return true;
}

bool CPaneModel::SetPaneWidth(int nIndex, int cx)
{
    PaneRecord record;
    if (!GetPaneRecord(nIndex, record))
        return false;
    // Stored as given, even when negative; CPaneLayout::ItemRects counts a negative width as 0.
    record.cxText = cx;
    return SetPaneRecord(nIndex, record);
}

bool CPaneModel::GetPaneInfo(int nIndex, std::uint32_t& nID, std::uint32_t& nStyle, int& cxWidth) const
{
    if (!IsValidIndex(nIndex))
        return false;
    nID = m_arrPanes[nIndex].nID;
    nStyle = m_arrPanes[nIndex].nStyle;
    cxWidth = m_arrPanes[nIndex].cxText;
    return true;
}

bool CPaneModel::SetPaneInfo(int nIndex, std::uint32_t nID, std::uint32_t nStyle, int cxWidth)
{
    if (!IsValidIndex(nIndex))
        return false;
    PaneRecord& pane = m_arrPanes[nIndex];
    // Control records are not renamed along with the pane. A widget attached under the old id gets
    // position -1 in the next layout unless another pane has that id.
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = cxWidth;
    return true;
}

std::uint32_t CPaneModel::GetPaneStyle(int nIndex) const
{
    return IsValidIndex(nIndex) ? m_arrPanes[nIndex].nStyle : 0;
}

bool CPaneModel::SetPaneStyle(int nIndex, std::uint32_t nStyle)
{
    if (!IsValidIndex(nIndex))
        return false;
    m_arrPanes[nIndex].nStyle = nStyle;
    return true;
}

std::string CPaneModel::GetPaneText(int nIndex) const
{
    return IsValidIndex(nIndex) ? m_arrPanes[nIndex].strText : std::string();
}

bool CPaneModel::SetPaneText(int nIndex, const std::string& strText)
{
    if (!IsValidIndex(nIndex))
        return false;
    // The width is not measured again, so a longer text keeps the old pane width.
    m_arrPanes[nIndex].strText = strText;
    return true;
}

bool CPaneModel::AttachPaneControl(const void* hWnd, std::uint32_t nID, bool bAutoDestroy)
{
    if (CommandToIndex(nID) < 0)
        return false;
    m_arrRecords.push_back(PaneControlRecord{hWnd, nID, bAutoDestroy});
    return true;
}

std::vector<PaneRect> CPaneModel::ItemRects(const CPaneLayout::Client& client,
                                            const StatusBarMetrics& metrics) const
{
    return CPaneLayout::ItemRects(m_arrPanes, client, metrics);
}

std::vector<CPaneModel::ControlPlacement>
CPaneModel::LayoutPaneControls(const CPaneLayout::Client& client, const StatusBarMetrics& metrics) const
{
    const std::vector<PaneRect> arrItems = ItemRects(client, metrics);
    std::vector<ControlPlacement> arrPlacements;
    arrPlacements.reserve(m_arrRecords.size());
    for (const PaneControlRecord& record : m_arrRecords) {
        ControlPlacement placement;
        placement.hWnd = record.hWnd;
        placement.nIndex = CommandToIndex(record.nID);
        if (placement.nIndex >= 0)
            placement.rect = CPaneLayout::ControlRect(m_arrPanes, placement.nIndex,
                                                      arrItems[placement.nIndex], client, metrics);
        // Added even without a pane, with an empty rectangle, so that placements and control
        // records line up by position.
        arrPlacements.push_back(placement);
    }
    return arrPlacements;
}
