#include "display/CDisplayFinder.h"

#include "display/CDlgFind.h"
#include "display/CFindWrap.h"
#include "display/CLogEditCtrl.h"
#include "tail/CFindPattern.h"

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

QString CDisplayFinder::NotFoundText(const QString& strText)
{
    return QStringLiteral("찾을 수 없음: ") + strText;
}

QString CDisplayFinder::WrappedText(bool bForward)
{
    return bForward ? QStringLiteral("끝까지 찾아서 처음부터 다시 찾음")
                    : QStringLiteral("처음까지 찾아서 끝부터 다시 찾음");
}

void CDisplayFinder::Answer(const QString& strText)
{
    if (strText.isEmpty() && !m_bAnswerShown)
        return;
    m_bAnswerShown = !strText.isEmpty();
    if (m_fnAnswer)
        m_fnAnswer(strText);
}

bool CDisplayFinder::Find(const char* pszText, bool bForward)
{
    if (pszText == nullptr || *pszText == '\0')
        return false;
    using Sci = QsciScintillaBase;
    long nFoundEnd = -1;
    // Forwards, the component's own rule (ASCII letters in either case,
    // every other character as it is) over the text's bytes at once goes at
    // memory speed; the text is valid UTF-8, so a match always starts on a
    // character. Backwards, a search of a moment, the component finds.
    const CFindPattern pattern(pszText, (m_nSearchFlags & Sci::SCFIND_MATCHCASE) != 0, ESourceEncoding::Utf8);
    const auto forward = [&](long nFrom, long nTo) {
        const auto* text =
            static_cast<const char*>(m_ctrl.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
        size_t nMatch = 0;
        const char* hit = pattern.Find(text + nFrom, text + nTo, text + nTo, nMatch);
        if (hit == nullptr)
            return -1L;
        nFoundEnd = static_cast<long>(hit - text) + static_cast<long>(nMatch);
        return static_cast<long>(hit - text);
    };
    STextToFind request{};
    request.lpstrText = pszText;
    const auto backward = [&](long nFrom, long nTo) {
        request.cpMin = nFrom;
        request.cpMax = nTo;
        const long nPos = m_ctrl.SendScintilla(Sci::SCI_FINDTEXT, static_cast<unsigned long>(m_nSearchFlags),
                                               static_cast<void*>(&request));
        nFoundEnd = request.cpMaxFound;
        return nPos;
    };
    const long nLength = m_ctrl.SendScintilla(Sci::SCI_GETLENGTH);
    // Backwards from the start of the selection: after a hit the caret
    // stands behind it, and the hit itself is not found again.
    const CFindWrap::SFound found =
        bForward
            ? CFindWrap::Find(m_ctrl.SendScintilla(Sci::SCI_GETCURRENTPOS), nLength, forward)
            : CFindWrap::FindBackward(m_ctrl.SendScintilla(Sci::SCI_GETSELECTIONSTART), nLength, backward);
    if (found.nPos < 0) {
        // The old selection is no hit of this search: only the caret stays.
        m_ctrl.SendScintilla(Sci::SCI_SETEMPTYSELECTION,
                             static_cast<unsigned long>(m_ctrl.SendScintilla(Sci::SCI_GETCURRENTPOS)));
        m_strFileSearch = pszText;
        if (!m_fnSearchFile ||
            !m_fnSearchFile(m_strFileSearch, (m_nSearchFlags & Sci::SCFIND_MATCHCASE) != 0))
            Answer(NotFoundText(QString::fromUtf8(pszText)));
        return false;
    }
    const bool bWasFollowing = m_ctrl.IsFollowing();
    SelectHit(found.nPos, nFoundEnd);
    if (found.bWrapped)
        Answer(WrappedText(bForward));
    else if (bWasFollowing == m_ctrl.IsFollowing())
        Answer(QString()); // the pane has told the change of following otherwise
    return true;
}

void CDisplayFinder::SelectHit(long nPos, long nEnd)
{
    using Sci = QsciScintillaBase;
    const CDisplayFollow::SMark before = m_ctrl.m_follow.Mark();
    m_ctrl.TakeFocus();
    m_ctrl.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(nPos));
    m_ctrl.SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(nPos), nEnd);
    m_ctrl.AfterJump(before);
}

bool CDisplayFinder::SelectLastMatchBefore(long nEnd)
{
    using Sci = QsciScintillaBase;
    if (m_strFileSearch.empty())
        return false;
    // The component searches backwards when the range runs from the end to
    // the start.
    STextToFind request{};
    request.lpstrText = m_strFileSearch.c_str();
    request.cpMin = nEnd;
    request.cpMax = 0;
    const long nPos = m_ctrl.SendScintilla(Sci::SCI_FINDTEXT, static_cast<unsigned long>(m_nSearchFlags),
                                           static_cast<void*>(&request));
    if (nPos < 0)
        return false;
    SelectHit(nPos, request.cpMaxFound);
    Answer(QString());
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
