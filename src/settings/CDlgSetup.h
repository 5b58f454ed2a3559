#pragma once

#include "settings/SSetup.h"

#include <QDialog>
#include <QString>

class CFontPickerCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings dialog: poll interval, length read first, display font and
// size, encoding. The caller hands it the values (SetSetup), runs exec() and,
// when it returns QDialog::Accepted, takes them back (GetSetup). The dialog
// never touches the profile itself; its ranges are the profile's own
// (CProfileSchema).
class CDlgSetup : public QDialog {
    Q_OBJECT
  public:
    enum { IDD = 130 };
    enum {
        IDC_INTERVAL = 1000,
        IDC_BUFFERSIZE = 1001,
        IDC_FONTNAME = 1002,
        IDC_FONTSIZE = 1003,
        IDC_ENCODING = 1004
    };

    explicit CDlgSetup(QWidget* parent = nullptr);
    ~CDlgSetup() override;

    // The values shown when the dialog opens.
    void SetSetup(const SSetup& setup) { m_setup = setup; }
    // The values as the user left them (as far as they were read back).
    const SSetup& GetSetup() const { return m_setup; }

    // Moves the values into the controls (false) or reads the controls back
    // with their checks (true). Reading stops at the first bad field: its
    // message is shown, the field gets the focus with its text selected, and
    // the values after it stay as they were. Returns false then.
    bool UpdateData(bool bSaveAndValidate);

    // OK: ends the dialog only when every field reads back cleanly.
    void accept() override;

  protected:
    // Fills the controls and the font list, then runs the same checks as OK
    // so a bad stored value is reported while the dialog opens.
    virtual void OnInitDialog();
    // Shows one validation message; the default is a warning box titled
    // with the application's name. Tests catch the messages here.
    virtual void ShowValidationMessage(const QString& strMessage);

    void showEvent(QShowEvent* event) override;

  private:
    void OnSelChangeFont(int nIndex);
    // Selects the face the display draws when the name matches no entry.
    void ShowDrawnFace();
    void FailOn(QLineEdit* pEdit, const QString& strMessage);

    CFontPickerCombo* m_pFontCombo;
    SSetup m_setup;

    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QLineEdit* m_pInterval;
    QLineEdit* m_pBufferSize;
    QLineEdit* m_pFontSize;
    QComboBox* m_pEncoding;
    bool m_bInitialised = false;
};
