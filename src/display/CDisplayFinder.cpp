#include "display/CDisplayFinder.h"

#include "display/CDlgFind.h"
#include "display/CFindWrap.h"
#include "display/CLogEditCtrl.h"
#include "tail/CFindPattern.h"

bool CDisplayFinder::FindNext(const char* pszText)
{
    if (pszText == nullptr || *pszText == '\0')
        return false;
    using Sci = QsciScintillaBase;
    // The component's own find compares position by position through its
    // case folder; the same rule (ASCII letters in either case, every other
    // character as it is) over the text's bytes at once goes at memory
    // speed. The text is valid UTF-8, so a match always starts on a
    // character.
    const CFindPattern pattern(pszText, (m_nSearchFlags & Sci::SCFIND_MATCHCASE) != 0, ESourceEncoding::Utf8);
    const auto* text = static_cast<const char*>(m_ctrl.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    size_t nLength = 0;
    const long found = CFindWrap::Find(m_ctrl.SendScintilla(Sci::SCI_GETCURRENTPOS),
                                       m_ctrl.SendScintilla(Sci::SCI_GETLENGTH), [&](long nFrom, long nTo) {
                                           const char* hit =
                                               pattern.Find(text + nFrom, text + nTo, text + nTo, nLength);
                                           return hit == nullptr ? -1L : static_cast<long>(hit - text);
                                       });
    if (found < 0)
        return false;
    const CDisplayFollow::SMark before = m_ctrl.m_follow.Mark();
    m_ctrl.TakeFocus();
    m_ctrl.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(found));
    m_ctrl.SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(found),
                         found + static_cast<long>(nLength));
    m_ctrl.AfterJump(before);
    return true;
}

void CDisplayFinder::OnFind()
{
    // Owned by the main window, as a find box of the whole program is.
    CDlgFind dlg(m_ctrl.window());
    const std::string selected = m_ctrl.GetSelectedText();
    dlg.m_strFindText = QString::fromStdString(selected.empty() ? m_strLastSearch : selected);
    const int result = m_fnRunDialog ? m_fnRunDialog(dlg) : dlg.exec();
    if (result == QDialog::Accepted) {
        m_strLastSearch = dlg.m_strFindText.toStdString();
        FindNext(m_strLastSearch.c_str());
    }
    m_ctrl.TakeFocus();
}
