/*
 * Changes the highlight rules and the dark setting and passes each change to the views through
 * TellViews(). A null pointer sends the views to the profile, so a stored change has to be written
 * before they are told.
 */
#include "frame/CFrameDisplayLook.h"

#include "display/CDisplayLook.h"
#include "display/CDlgHighlightRules.h"
#include "framework/CCmdTarget.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CView.h"
#include "res/resource.h"
#include "settings/CProfileSchema.h"
#include "settings/IProfile.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void CFrameDisplayLook::OnHighlightRules()
{
    IProfile* pProfile = m_fnProfile();
    CDlgHighlightRules dlg(&m_frame);
    dlg.SetRules(CDisplayLook::Rules(pProfile));
    dlg.SetDark(CDisplayLook::IsDark(pProfile));
    dlg.SetPreviewListener([this](const std::vector<SHighlightRule>& rules) { TellViews(&rules); });
    const int result = m_fnRunDialog ? m_fnRunDialog(dlg) : dlg.exec();
    if (result == QDialog::Accepted && pProfile != nullptr)
        CHighlightRules::Save(*pProfile, dlg.GetRules());
    // Null serves both a save and a cancel, as the profile then holds the rules to show. Accepted
    // rules are handed over directly only when there was no profile to store them in.
    TellViews(result == QDialog::Accepted && pProfile == nullptr ? &dlg.GetRules() : nullptr);
}

void CFrameDisplayLook::OnDarkDisplay()
{
    IProfile* pProfile = m_fnProfile();
    if (pProfile == nullptr)
        return;
    CProfileSchema::Display::Dark.Write(*pProfile, CDisplayLook::IsDark(pProfile) ? 0 : 1);
    TellViews(nullptr);
}

void CFrameDisplayLook::OnUpdateDarkDisplay(CCmdUI& ui)
{
    ui.Enable(m_fnProfile() != nullptr);
    ui.SetCheck(CDisplayLook::IsDark(m_fnProfile()) ? 1 : 0);
}

void CFrameDisplayLook::TellViews(const std::vector<SHighlightRule>* pRules)
{
    // The rules travel as a bare address and remain the caller's; the dialog's own end with
    // OnHighlightRules().
    m_frame.SendMessageToViews(WM_DISPLAYLOOK, 0, reinterpret_cast<qintptr>(pRules));
}
