#pragma once

#include <QIcon>

// The program's icons, drawn as SVG and compiled into the binary.
class CResourceIcons {
public:
    // The application's icon (resource 128).
    static QIcon AppIcon();
    // The child windows' icon (resource 129).
    static QIcon DocumentIcon();
    // The toolbar image of a command, a null icon for a command without one.
    static QIcon CommandIcon(int nID);
};
