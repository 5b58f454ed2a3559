#pragma once

#include "settings/SHighlightRule.h"

#include <functional>
#include <vector>

class CCmdUI;
class CDlgHighlightRules;
class CMDIFrameWnd;
class IProfile;

// The display colours from the frame's side: the "강조 규칙" dialog and the
// "어두운 화면" switch, both for every window at once. Each change is stored
// in the profile and every view is told to take it up (WM_DISPLAYLOOK).
class CFrameDisplayLook {
  public:
    // Runs the rules dialog modally and returns its result code.
    using DialogRunner = std::function<int(CDlgHighlightRules&)>;

    CFrameDisplayLook(CMDIFrameWnd& frame, std::function<IProfile*()> fnProfile)
        : m_frame(frame), m_fnProfile(std::move(fnProfile))
    {
    }

    // Every change in the dialog shows in every window while it is open;
    // cancelling puts the stored rules back.
    void OnHighlightRules();
    void OnDarkDisplay();
    void OnUpdateDarkDisplay(CCmdUI& ui);
    // Replaces the modal run of the dialog (tests answer it directly).
    void SetDialogRunner(DialogRunner fn) { m_fnRunDialog = std::move(fn); }

  private:
    // pRules null: every view reads the profile.
    void TellViews(const std::vector<SHighlightRule>* pRules);

    CMDIFrameWnd& m_frame;
    std::function<IProfile*()> m_fnProfile;
    DialogRunner m_fnRunDialog;
};
