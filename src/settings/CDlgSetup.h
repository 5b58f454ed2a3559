#pragma once

#include <QDialog>
#include <QString>

class CFontPickerCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings dialog: poll interval, length read first, display font and
// size. The caller fills the public members (the face name through
// SetFaceName), runs exec() and, when it returns QDialog::Accepted, reads
// them back (the face name through GetFaceName). The dialog never touches
// the profile itself.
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

    void SetFaceName(const QString& strName) { m_strFaceName = strName; }
    QString GetFaceName() const { return m_strFaceName; }

    // Seconds between two polls, 0.5 to 10.
    float m_fInterval = 0.0f;
    // Bytes read first and per read, 1000 to 1000000.
    int m_nBufferSize = 0;
    // Display font size in points, as far as the view takes it (1 to 500).
    int m_nFontSize = 9;
    // Row of the encoding combo: 0 "CP949", 1 "UTF-8", 2 "자동". Any other
    // value shows as CP949.
    int m_nEncoding = 0;

    // Moves the members into the controls (false) or reads the controls back
    // with their checks (true). Reading stops at the first bad field: its
    // message is shown, the field gets the focus with its text selected, and
    // the members after it keep their values. Returns false then.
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
    void FailOn(QLineEdit* pEdit, const QString& strMessage);

    CFontPickerCombo* m_pFontCombo;
    QString m_strFaceName;

    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QLineEdit* m_pInterval;
    QLineEdit* m_pBufferSize;
    QLineEdit* m_pFontSize;
    QComboBox* m_pEncoding;
    bool m_bInitialised = false;
};
