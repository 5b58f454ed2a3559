/*
 * Works out from style bits and two measurements where the tab strip and the MDI client go. Calc
 * gives the strip the whole area, takes the border off, then has DisplayRect take the row of tabs
 * off one side. TabRowRect cuts that row from a client rectangle by the same style tests.
 */
#include "tabs/CTabLayout.h"

#include "tabs/TabStyles.h"

namespace {

TabRect Inset(TabRect rc, int n)
{
    return {rc.left + n, rc.top + n, rc.right - n, rc.bottom - n};
}

} // namespace

TabRect CTabLayout::ShrinkByBorder(TabRect rc, int nBorder)
{
    // With a border of 5, a height of 11 leaves 1 and a height of 10 collapses, so a small side
    // never comes out inverted.
    if (rc.Height() > 2 * nBorder) {
        rc.top += nBorder;
        rc.bottom -= nBorder;
    } else {
        rc.top = rc.bottom;
    }
    if (rc.Width() > 2 * nBorder) {
        rc.left += nBorder;
        rc.right -= nBorder;
    } else {
        rc.left = rc.right;
    }
    return rc;
}

TabRect CTabLayout::DisplayRect(TabRect rcClient, unsigned dwStyle, const TabMetrics& metrics)
{
    const int nFrame = (dwStyle & TCS_BUTTONS) != 0 ? 0 : metrics.nPaneFrame;
    TabRect rc = Inset(rcClient, nFrame);
    // TCS_RIGHT and TCS_BOTTOM are the same bit; only testing TCS_VERTICAL first tells them apart.
    if ((dwStyle & TCS_VERTICAL) != 0) {
        if ((dwStyle & TCS_RIGHT) != 0)
            rc.right -= metrics.nRowHeight;
        else
            rc.left += metrics.nRowHeight;
    } else if ((dwStyle & TCS_BOTTOM) != 0) {
        rc.bottom -= metrics.nRowHeight;
    } else {
        rc.top += metrics.nRowHeight;
    }
    return rc;
}

TabRect CTabLayout::TabRowRect(TabRect rcClient, unsigned dwStyle, const TabMetrics& metrics)
{
    TabRect rc = rcClient;
    const int n = metrics.nRowHeight;
    if ((dwStyle & TCS_VERTICAL) != 0) {
        if ((dwStyle & TCS_RIGHT) != 0)
            rc.left = rc.right - n;
        else
            rc.right = rc.left + n;
    } else if ((dwStyle & TCS_BOTTOM) != 0) {
        rc.top = rc.bottom - n;
    } else {
        rc.bottom = rc.top + n;
    }
    return rc;
}

TabLayoutResult CTabLayout::Calc(TabRect rcLeftOver, unsigned dwStyle, int nBorder, const TabMetrics& metrics)
{
    TabLayoutResult result;
    TabRect r = rcLeftOver;
    if ((dwStyle & WS_VISIBLE) == 0) {
        result.rcClient = r;
        return result;
    }
    result.bPlaceStrip = true;
    result.rcStrip = r;

    const bool bButtons = (dwStyle & TCS_BUTTONS) != 0;
    const bool bVertical = (dwStyle & TCS_VERTICAL) != 0;
    if (!(bButtons && bVertical)) {
        r = ShrinkByBorder(r, nBorder);
        if (bButtons && (dwStyle & TCS_BOTTOM) != 0) {
            // The control sizes a row of buttons only above its display
            // area; measure it that way and move the row below instead.
            const int nTop = r.top;
            r = DisplayRect(r, dwStyle & ~TCS_BOTTOM, metrics);
            // With top 5, bottom 95 and a row of 20, the measured top is 25; the shift of 20 moves
            // to the bottom, giving 5 to 75.
            const int nShift = r.top - nTop;
            r.top = nTop;
            r.bottom -= nShift;
        } else {
            r = DisplayRect(r, dwStyle, metrics);
        }
    } else {
        // Vertical buttons: measure the control lying on its side (width and
        // height exchanged, horizontal style) and turn the answer back.
        const TabRect rcTurned{r.left, r.top, r.left + r.Height(), r.top + r.Width()};
        const TabRect q = Inset(rcTurned, nBorder);
        r = Inset(r, nBorder);
        unsigned dwFlat = dwStyle & ~TCS_VERTICAL;
        // Left set, this bit would read as TCS_BOTTOM once TCS_VERTICAL is gone.
        if ((dwStyle & TCS_RIGHT) != 0)
            dwFlat &= ~TCS_RIGHT;
        const TabRect q2 = DisplayRect(q, dwFlat, metrics);
        if ((dwStyle & TCS_RIGHT) == 0)
            r.left += q2.top - q.top;
        // A 100 by 200 area with border 5 and row 20 gives q2 a size of 190 by 70, so the client
        // is 70 wide and 190 high, starting at x 25, or at 5 with TCS_RIGHT.
        r.top += q2.left - q.left;
        r.bottom = r.top + q2.Width();
        r.right = r.left + q2.Height();
    }
    // Inset and DisplayRect do not clamp: a height of 12 less a row of 20 ends 8 above its top.
    if (r.IsInverted())
        r = TabRect{};
    result.rcClient = r;
    return result;
}
