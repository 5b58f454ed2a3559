#pragma once

#include "display/CLogEditCtrl.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <string>

// Lines long enough to wrap in a 640-pixel display, nWidth characters of
// words each (0: short lines), numbered from nFirst.
inline std::string LongLines(int nFirst, int nCount, int nWidth = 150)
{
    std::string text;
    for (int i = nFirst; i < nFirst + nCount; ++i) {
        text += "line " + std::to_string(i) + " ";
        for (int w = 0; w < nWidth; w += 10)
            text += "wwwwwwwww ";
        text += "wraps at word boundaries\n";
    }
    return text;
}

// Lets the display do what follows an append: paints, and the scrolls they
// may ask for.
inline void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// A display as it would be had every line been wrapped as soon as it came:
// the whole text set at once and every line laid out, then put where the
// caret of the display under test is. It takes no focus and leaves the
// active window as it was.
class CReference {
  public:
    CReference(const std::string& text, long nCaretLine, const char* pszHighlight = "")
    {
        using Sci = QsciScintillaBase;
        m_parent.resize(640, 400);
        m_parent.setAttribute(Qt::WA_ShowWithoutActivating);
        m_ctrl.Create(&m_parent, QRect(0, 0, 640, 400));
        m_ctrl.setFocusPolicy(Qt::NoFocus);
        m_ctrl.SetHighlightWords(pszHighlight);
        m_parent.show();
        m_bExposed = QTest::qWaitForWindowExposed(&m_parent);
        m_ctrl.SetText(text.c_str());
        // The scroll bar that came with the text narrows the screen, which
        // the display answers by showing its end again: done before the
        // caret is put where the display under test has it.
        Settle();
        const long lines = m_ctrl.SendScintilla(Sci::SCI_GETLINECOUNT);
        m_ctrl.SendScintilla(Sci::SCI_ENSUREVISIBLE, static_cast<unsigned long>(lines - 1));
        m_ctrl.SendScintilla(Sci::SCI_GOTOLINE, static_cast<unsigned long>(nCaretLine));
        Settle();
    }
    QImage Screen() { return m_bExposed ? m_ctrl.viewport()->grab().toImage() : QImage(); }

  private:
    bool m_bExposed = false;
    QWidget m_parent;
    CLogEditCtrl m_ctrl;
};
