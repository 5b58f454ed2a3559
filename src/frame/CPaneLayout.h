#pragma once

#include "frame/PaneRecord.h"
#include "frame/PaneRect.h"
#include "frame/StatusBarMetrics.h"

#include <vector>

// Where the panes of a status bar and the widgets they host go. Pure
// arithmetic on the pane list, so the rules can be checked without a window.
class CPaneLayout {
  public:
    struct Client {
        int cx = 0;
        int cy = 0;
        bool bSizeGrip = false;
    };

    // Item rectangle of every pane: each pane is its text width plus three
    // edges wide, panes are a gap apart, the stretching panes share the width
    // nobody else uses (left of the size grip), and the last pane reaches the
    // bar's right edge, as a classic status bar draws it.
    static std::vector<PaneRect> ItemRects(const std::vector<PaneRecord>& arrPanes, const Client& client,
                                           const StatusBarMetrics& metrics);

    // The pane's visible outline. Equal to its item rectangle except for the
    // last pane, which ends after its own width, or left of the size grip
    // when it stretches.
    static PaneRect FrameRect(const std::vector<PaneRecord>& arrPanes, int nIndex, const PaneRect& rcItem,
                              const Client& client, const StatusBarMetrics& metrics);

    // The rectangle a hosted widget gets: the outline shrunk by one edge on
    // every side, or for a pane without border by one edge left and right
    // and one pixel at top and bottom.
    static PaneRect ControlRect(const std::vector<PaneRecord>& arrPanes, int nIndex, const PaneRect& rcItem,
                                const Client& client, const StatusBarMetrics& metrics);

    // The text-area width that gives a pane's hosted widget cxControl
    // pixels (a pane other than the last one, with or without border).
    static int TextWidthForControl(int cxControl, const StatusBarMetrics& metrics);
};
