#pragma once

// The measures a status bar is laid out with. The defaults are those of the
// classic Windows bar this one looks like.
struct StatusBarMetrics {
    int cxEdge = 2;         // width of a 3-D edge
    int cxSmallIcon = 16;   // the size grip takes this plus one edge
    int cxGap = 2;          // between two panes
    int cyTopBorder = 2;    // above the panes
    int cyBottomBorder = 0; // below the panes
    int cxLeftBorder = 0;   // before the first pane
    int cxRightBorder = 0;  // after the last pane
};
