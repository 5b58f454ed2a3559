#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The small modal find dialog: one edit, the default button "찾기" and a line
// that tells find's case rule beside the filter's. There is no Cancel
// button; Esc and the close box cancel. The caller writes m_strFindText
// before the dialog runs and reads it after it was accepted.
class CDlgFind : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgFind(QWidget* pParent = nullptr);

    QString m_strFindText;

    QLineEdit* GetFindEdit() const { return m_pEdit; }
    QPushButton* GetFindButton() const { return m_pFindButton; }
    QLabel* GetCaseNote() const { return m_pCaseNote; }
    // The line under the edit: find ignores case, the filter does not.
    static QString CaseNote();

    // Takes the edit's text into m_strFindText and closes with Accepted.
    void accept() override;

  protected:
    void showEvent(QShowEvent* pEvent) override;

  private:
    // bSave: edit -> member; otherwise member -> edit.
    void UpdateData(bool bSave);

    QLineEdit* m_pEdit = nullptr;
    QPushButton* m_pFindButton = nullptr;
    QLabel* m_pCaseNote = nullptr;
};
