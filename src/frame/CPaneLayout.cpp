/*
 * Turns a pane list, a client size and the metrics into rectangles, in stages. ItemRects lays the
 * panes out from left to right, FrameRect corrects the outline of the last one, and ControlRect
 * shrinks that outline for a hosted widget. Nothing is kept between calls, so the item rectangle
 * passed to the later stages must come from the same list, index and client.
 */
#include "frame/CPaneLayout.h"

#include <algorithm>

std::vector<PaneRect> CPaneLayout::ItemRects(const std::vector<PaneRecord>& arrPanes, const Client& client,
                                             const StatusBarMetrics& metrics)
{
    std::vector<PaneRect> arrRects;
    if (arrPanes.empty())
        return arrRects;
    arrRects.reserve(arrPanes.size());

    const int cxPaneBorder = 3 * metrics.cxEdge;
    int cxInside = client.cx - metrics.cxLeftBorder - metrics.cxRightBorder;
    if (client.bSizeGrip)
        cxInside -= metrics.cxSmallIcon + metrics.cxEdge;

    // Width left over for the stretching panes once every pane has its own.
    int cxExtra = cxInside + metrics.cxGap;
    int nStretchy = 0;
    for (const PaneRecord& pane : arrPanes) {
        if (pane.nStyle & SBPS_STRETCH)
            ++nStretchy;
        // The one gap added above cancels the gap subtracted after the last pane. With default
        // metrics, a 200 pixel client with grip and text widths 0 and 40, this leaves 184 - 8 - 48
        // = 128 to share.
        cxExtra -= std::max(0, pane.cxText) + cxPaneBorder + metrics.cxGap;
    }

    const int top = metrics.cyTopBorder;
    const int bottom = std::max(top, client.cy - metrics.cyBottomBorder);
    int left = metrics.cxLeftBorder;
    for (const PaneRecord& pane : arrPanes) {
        int right = left + std::max(0, pane.cxText) + cxPaneBorder;
        if ((pane.nStyle & SBPS_STRETCH) && cxExtra > 0) {
            // Dividing what is left by the panes still waiting loses no pixel to rounding: 10 over
            // three panes gives 3, 3 and 4. The divisor can't be zero, since this pane is still
            // counted in it.
            const int cxAdd = cxExtra / nStretchy;
            right += cxAdd;
            cxExtra -= cxAdd;
            --nStretchy;
        }
        arrRects.push_back(PaneRect{left, top, right, bottom});
        left = right + metrics.cxGap;
    }

    PaneRect& rcLast = arrRects.back();
    rcLast.right = std::max(rcLast.left, client.cx - metrics.cxRightBorder);
    return arrRects;
}

PaneRect CPaneLayout::FrameRect(const std::vector<PaneRecord>& arrPanes, int nIndex, const PaneRect& rcItem,
                                const Client& client, const StatusBarMetrics& metrics)
{
    PaneRect rc = rcItem;
    if (nIndex < 0 || nIndex != static_cast<int>(arrPanes.size()) - 1)
        return rc;

    const PaneRecord& pane = arrPanes[nIndex];
    if (!(pane.nStyle & SBPS_STRETCH)) {
        rc.right = rc.left + pane.cxText + 3 * metrics.cxEdge;
    } else {
        rc.right = client.cx;
        if (client.bSizeGrip)
            rc.right -= metrics.cxSmallIcon + metrics.cxEdge;
    }
    return rc;
}

PaneRect CPaneLayout::ControlRect(const std::vector<PaneRecord>& arrPanes, int nIndex, const PaneRect& rcItem,
                                  const Client& client, const StatusBarMetrics& metrics)
{
    PaneRect rc = FrameRect(arrPanes, nIndex, rcItem, client, metrics);
    const int e = metrics.cxEdge;
    // An index outside the list counts as bordered, and the order of the tests keeps it from
    // reaching the array.
    const bool bBorders = nIndex < 0 || nIndex >= static_cast<int>(arrPanes.size()) ||
                          !(arrPanes[nIndex].nStyle & SBPS_NOBORDERS);
    if (bBorders) {
        rc.left += e;
        rc.top += e;
        rc.right -= e;
        rc.bottom -= e;
    } else {
        rc.left += e;
        rc.top += 1;
        rc.right -= e;
        rc.bottom -= 1;
    }
    return rc;
}

// With an edge of 2, a 50 pixel widget needs a text width of 48: the pane is then 54 wide and
// loses 4.
int CPaneLayout::TextWidthForControl(int cxControl, const StatusBarMetrics& metrics)
{
    // The pane is its text width and three edges wide; the widget loses one
    // edge on either side of it.
    return std::max(0, cxControl - metrics.cxEdge);
}
