#pragma once

#include "tabs/TabRect.h"

// What the strip's control contributes to the layout: the thickness of its
// row of tabs, and the frame drawn around the display area of a control with
// tabs (a control with buttons draws none).
struct TabMetrics {
    int nRowHeight = 0;
    int nPaneFrame = 0;
};

struct TabLayoutResult {
    // False while the strip is hidden: it is left where it is.
    bool bPlaceStrip = false;
    TabRect rcStrip;
    // Where the MDI client goes.
    TabRect rcClient;
};

// Places the tab strip and the MDI client in the area the bars leave over.
// Pure arithmetic on rectangles, so every style can be checked without a
// window.
class CTabLayout {
  public:
    // The strip's client area: the rectangle shrunk by the border on every
    // side. A side of no more than twice the border collapses to nothing
    // (top onto bottom, left onto right).
    static TabRect ShrinkByBorder(TabRect rc, int nBorder);

    // The display area the control leaves below (or beside) its row of tabs
    // inside a client rectangle.
    static TabRect DisplayRect(TabRect rcClient, unsigned dwStyle, const TabMetrics& metrics);

    // Where the row of tabs lies inside a client rectangle.
    static TabRect TabRowRect(TabRect rcClient, unsigned dwStyle, const TabMetrics& metrics);

    // The strip covers the whole left-over area and the MDI client gets the
    // display area inside it; an inverted result becomes the empty rectangle
    // at the origin. A strip without WS_VISIBLE leaves everything to the MDI
    // client.
    static TabLayoutResult Calc(TabRect rcLeftOver, unsigned dwStyle, int nBorder, const TabMetrics& metrics);
};
