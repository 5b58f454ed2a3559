#include "display/CDisplayFinder.h"

#include "display/CDlgFind.h"
#include "display/CFindWrap.h"
#include "display/CLogEditCtrl.h"

namespace {

// The component's find request, laid out as its SCI_FINDTEXT expects.
struct STextToFind {
    long cpMin;
    long cpMax;
    const char* lpstrText;
    long cpMinFound;
    long cpMaxFound;
};

} // namespace

bool CDisplayFinder::FindNext(const char* pszText)
{
    if (pszText == nullptr || *pszText == '\0')
        return false;
    using Sci = QsciScintillaBase;
    STextToFind request{};
    request.lpstrText = pszText;
    const long found = CFindWrap::Find(m_ctrl.SendScintilla(Sci::SCI_GETCURRENTPOS),
                                       m_ctrl.SendScintilla(Sci::SCI_GETLENGTH), [&](long nFrom, long nTo) {
                                           request.cpMin = nFrom;
                                           request.cpMax = nTo;
                                           return m_ctrl.SendScintilla(
                                               Sci::SCI_FINDTEXT, static_cast<unsigned long>(m_nSearchFlags),
                                               static_cast<void*>(&request));
                                       });
    if (found < 0)
        return false;
    const CDisplayFollow::SMark before = m_ctrl.m_follow.Mark();
    m_ctrl.TakeFocus();
    m_ctrl.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(found));
    m_ctrl.SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(request.cpMinFound), request.cpMaxFound);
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
