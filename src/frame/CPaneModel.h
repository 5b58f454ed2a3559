#pragma once

#include "frame/CPaneLayout.h"
#include "frame/PaneControlRecord.h"
#include "frame/PaneRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The status bar's panes in their order, each with id, text width, style,
// flags and text, and the widgets hosted in them. Knows no widgets: the bar
// hands in how wide a text is and what the hosted handles stand for.
class CPaneModel {
  public:
    using TextMeasure = std::function<int(const std::string&)>;
    using StringLookup = std::function<std::optional<std::string>(std::uint32_t)>;

    // Where one hosted widget goes after a layout pass.
    struct ControlPlacement {
        const void* hWnd = nullptr;
        int nIndex = -1; // pane position; -1 when no pane has the record's id
        PaneRect rect;
    };

    explicit CPaneModel(TextMeasure measure, StringLookup lookup = &CIndicatorStringsLookup);

    // Rebuilds all panes from ids: a pane gets the text for its id and that
    // text's width; id 0 is the message pane, showing the idle text, which
    // stretches and has no border when it stands first. False when an id has
    // no text (that pane starts empty); the panes are built all the same.
    bool SetIndicators(const std::vector<std::uint32_t>& arrIDs);

    // Inserts a pane with id nID before position nIndex (nIndex == count
    // appends). Fails with nothing changed for a negative index, one beyond
    // the count, or an id that already has a pane. The new pane starts like
    // a pane built by SetIndicators, style 0; every other pane keeps its id,
    // width, style, flags and text.
    bool InsertPane(std::uint32_t nID, int nIndex);

    int GetCount() const { return static_cast<int>(m_arrPanes.size()); }
    const std::vector<PaneRecord>& GetPanes() const { return m_arrPanes; }

    // Position of the pane with id nID, or -1.
    int CommandToIndex(std::uint32_t nID) const;
    // Id of the pane at nIndex, or 0 outside the panes.
    std::uint32_t GetItemID(int nIndex) const;

    bool GetPaneRecord(int nIndex, PaneRecord& record) const; // leaves record.nFlags alone
    bool SetPaneRecord(int nIndex, const PaneRecord& record); // id, style, width and text
    bool SetPaneWidth(int nIndex, int cx);

    bool GetPaneInfo(int nIndex, std::uint32_t& nID, std::uint32_t& nStyle, int& cxWidth) const;
    bool SetPaneInfo(int nIndex, std::uint32_t nID, std::uint32_t nStyle, int cxWidth);
    std::uint32_t GetPaneStyle(int nIndex) const;
    bool SetPaneStyle(int nIndex, std::uint32_t nStyle);
    std::string GetPaneText(int nIndex) const;
    bool SetPaneText(int nIndex, const std::string& strText);

    // Hosts hWnd in the pane with id nID. False when no pane has that id.
    // Neither the handle nor the pane is checked for an earlier attachment.
    bool AttachPaneControl(const void* hWnd, std::uint32_t nID, bool bAutoDestroy);
    const std::vector<PaneControlRecord>& GetControlRecords() const { return m_arrRecords; }

    std::vector<PaneRect> ItemRects(const CPaneLayout::Client& client, const StatusBarMetrics& metrics) const;
    // One placement per control record, in attachment order.
    std::vector<ControlPlacement> LayoutPaneControls(const CPaneLayout::Client& client,
                                                     const StatusBarMetrics& metrics) const;

  private:
    static std::optional<std::string> CIndicatorStringsLookup(std::uint32_t nID);
    PaneRecord MakePane(std::uint32_t nID, int nIndex, bool& bFound) const;
    bool IsValidIndex(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }

    TextMeasure m_fnMeasure;
    StringLookup m_fnLookup;
    std::vector<PaneRecord> m_arrPanes;
    std::vector<PaneControlRecord> m_arrRecords;
};
