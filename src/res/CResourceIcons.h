#pragma once

#include <QIcon>

// The program's icons, drawn as SVG and compiled into the binary. Each one
// is made once: the same icon is the same object wherever it is shown.
class CResourceIcons {
  public:
    // The application's icon (resource 128).
    static QIcon AppIcon();
    // The child windows' icon (resource 129).
    static QIcon DocumentIcon();
    // The toolbar image of a command, a null icon for a command without one.
    static QIcon CommandIcon(int nID);
};
