#pragma once

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

// The document lines a paint of the component is about to draw: from the
// screen's top line to the last one the screen can reach. A line not yet
// wrapped counts as one display line, so this reaches at least as far down
// as the paint will.
struct CScreenLines {
    long nFirst = 0;
    long nLast = -1;

    static CScreenLines Of(const QsciScintillaBase& sci)
    {
        using Sci = QsciScintillaBase;
        const long lineCount = sci.SendScintilla(Sci::SCI_GETLINECOUNT);
        const long first = sci.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        const long lines = sci.SendScintilla(Sci::SCI_LINESONSCREEN);
        CScreenLines screen;
        screen.nFirst = sci.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first));
        screen.nLast =
            std::min(lineCount - 1, sci.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                                      static_cast<unsigned long>(first + lines + 1)));
        return screen;
    }
};
