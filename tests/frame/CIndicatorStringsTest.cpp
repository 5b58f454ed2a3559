/*
 * Checks two calculations that need no window: the text a status bar lock pane shows for given key
 * states, and the text width that makes a hosted widget come out at a wanted width. The second is
 * checked as a round trip, from wanted width through item and control rectangles back to a width.
 */
#include "frame/CIndicatorStrings.h"
#include "frame/CPaneLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "res/resource.h"

namespace {

using Keys = CIndicatorStrings::LockKeys;

TEST(IndicatorStrings, LockIndicatorShowsItsTextOnlyWhileItsKeyIsKnownToBeOn)
{
    struct Row {
        std::uint32_t nID;
        Keys keys;
        const char* expected;
    };
    // In the on and off rows the other two keys are set the opposite way, so reading the wrong key
    // fails a row.
    const std::vector<Row> rows = {
        {ID_INDICATOR_CAPS, {true, false, false}, "CAP"},
        {ID_INDICATOR_CAPS, {false, true, true}, ""},
        {ID_INDICATOR_CAPS, {std::nullopt, true, true}, ""},
        {ID_INDICATOR_NUM, {false, true, false}, "NUM"},
        {ID_INDICATOR_NUM, {true, false, true}, ""},
        {ID_INDICATOR_NUM, {true, std::nullopt, true}, ""},
        {ID_INDICATOR_SCRL, {false, false, true}, "SCRL"},
        {ID_INDICATOR_SCRL, {true, true, false}, ""},
        {ID_INDICATOR_SCRL, {}, ""},
        // Other panes are no lock indicators, whatever the keys.
        {ID_INDICATOR_FILEINFO, {true, true, true}, ""},
        {0, {true, true, true}, ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CIndicatorStrings::LockIndicatorText(r.nID, r.keys), r.expected) << r.nID;
        EXPECT_EQ(CIndicatorStrings::IsLockIndicator(r.nID),
                  r.nID == ID_INDICATOR_CAPS || r.nID == ID_INDICATOR_NUM || r.nID == ID_INDICATOR_SCRL);
    }
}

TEST(PaneLayout, TextWidthForControlGivesTheHostedWidgetThatWidth)
{
    StatusBarMetrics metrics;
    const CPaneLayout::Client client{600, 24, true};
    for (std::uint32_t nStyle : {0u, static_cast<std::uint32_t>(SBPS_NOBORDERS)}) {
        for (int cxControl : {1, 2, 15, 23, 40}) {
            const int cxText = CPaneLayout::TextWidthForControl(cxControl, metrics);
            // The stretching pane stands behind because a last item ends at the client edge,
            // whatever its own width.
            const std::vector<PaneRecord> panes = {PaneRecord{134, cxText, nStyle, 0, ""},
                                                   PaneRecord{0, 0, SBPS_NOBORDERS | SBPS_STRETCH, 0, ""}};
            const std::vector<PaneRect> items = CPaneLayout::ItemRects(panes, client, metrics);
            const PaneRect rc = CPaneLayout::ControlRect(panes, 0, items[0], client, metrics);
            // A wanted 23 needs text width 21: the item is 21 + 6 = 27 wide, less 2 on either
            // side. A wanted 1 stops at text width 0, which still gives 2.
            EXPECT_EQ(rc.Width(), std::max(cxControl, metrics.cxEdge)) << nStyle << " " << cxControl;
        }
    }
    EXPECT_EQ(CPaneLayout::TextWidthForControl(0, metrics), 0);
}

} // namespace
