#pragma once

#include "settings/SHighlightRule.h"

#include <QDialog>

#include <functional>
#include <vector>

class CLogEditCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "강조 규칙": the ordered highlight rules. Every change shows at once in the
// dialog's own sample and is handed to the preview listener (the program
// shows it in every open window); a regular expression that does not compile
// is refused with its message and position, and is neither previewed nor
// accepted.
class CDlgHighlightRules : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgHighlightRules(QWidget* pParent = nullptr);
    ~CDlgHighlightRules() override;

    void SetRules(const std::vector<SHighlightRule>& rules);
    // The rules as edited.
    const std::vector<SHighlightRule>& GetRules() const { return m_rules; }
    void SetDark(bool bDark);
    // Called with the rules after every change that leaves them all valid.
    void SetPreviewListener(std::function<void(const std::vector<SHighlightRule>&)> fn)
    {
        m_fnPreview = std::move(fn);
    }

    // The message for a rule that cannot be used, or empty.
    static QString Problem(const SHighlightRule& rule);

    // The controls, for tests and for assistive technology's sake named.
    QListWidget* List() const { return m_pList; }
    QLineEdit* PatternEdit() const { return m_pPattern; }
    QCheckBox* RegexCheck() const { return m_pRegex; }
    QCheckBox* CaseCheck() const { return m_pCase; }
    QComboBox* ScopeCombo() const { return m_pScope; }
    QLabel* ErrorLabel() const { return m_pError; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* AddButton() const { return m_pAdd; }
    QPushButton* RemoveButton() const { return m_pRemove; }
    CLogEditCtrl* Sample() const { return m_pSample; }

    void accept() override;

  private:
    void FillList();
    void ShowRule(int nRow);
    void OnFieldsEdited();
    void Changed();
    void PickColour(bool bBack);
    void Move(int nBy);
    void UpdateColourButtons();

    std::vector<SHighlightRule> m_rules;
    std::function<void(const std::vector<SHighlightRule>&)> m_fnPreview;
    bool m_bFilling = false;

    QListWidget* m_pList = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pUp = nullptr;
    QPushButton* m_pDown = nullptr;
    QLineEdit* m_pPattern = nullptr;
    QCheckBox* m_pRegex = nullptr;
    QCheckBox* m_pCase = nullptr;
    QComboBox* m_pScope = nullptr;
    QPushButton* m_pText = nullptr;
    QPushButton* m_pBack = nullptr;
    QLabel* m_pError = nullptr;
    CLogEditCtrl* m_pSample = nullptr;
    QPushButton* m_pOk = nullptr;
};
