#pragma once

#include "settings/CProfileSchema.h"

#include <functional>
#include <string>

class CCtrlStatusBar;
class CPaneButton;
class CPaneEdit;
class CPaneSpinButton;
class IProfile;
class QWidget;

// The filter controls in the status bar's first four panes: the "Filter :"
// check box, the filter text, the context-line count and its spin. They
// answer the views' filter requests and keep their state in the profile's
// "상태바" entries.
//
// The text the views filter by is the one last committed (Enter, or the edit
// losing the focus), not the one being typed: every window filters by the
// same text, and changes it only with a full load.
class CFilterPanes {
  public:
    // The context-line counts the spin offers: the profile entry's range.
    static constexpr int kMinContextCount = CProfileSchema::StatusBar::FilterContentCount.nMin;
    static constexpr int kMaxContextCount = CProfileSchema::StatusBar::FilterContentCount.nMax;

    // What of the filter the user changed.
    enum class EChange {
        Check, // the check box
        Text,  // a new text committed
        Count, // the context count
    };
    // Makes the controls in the bar's panes; onChange runs after the user
    // changed the filter. A pane that cannot be inserted is reported in a
    // message box over pMessageParent and left out.
    void Create(CCtrlStatusBar& bar, QWidget* pMessageParent, std::function<void(EChange)> onChange);
    // The state stored by the last run.
    void Load(const IProfile* pProfile);
    void StoreCheck(IProfile& profile) const;
    // The text and the count, stored when the program ends.
    void StoreTextAndCount(IProfile& profile) const;

    int IsEnabled() const;
    // The text as last committed, spaces and all.
    std::string Text() const { return m_strText; }
    int ContextCount() const;

    CPaneButton* Check() const { return m_pCheck; }
    CPaneEdit* Edit() const { return m_pEdit; }
    CPaneEdit* CountEdit() const { return m_pCountEdit; }
    CPaneSpinButton* CountSpin() const { return m_pCountSpin; }

  private:
    // Takes the edit's text; true when it differs from the one before.
    bool CommitText();

    std::string m_strText;
    CPaneButton* m_pCheck = nullptr;
    CPaneEdit* m_pEdit = nullptr;
    CPaneEdit* m_pCountEdit = nullptr;
    CPaneSpinButton* m_pCountSpin = nullptr;
};
