#include "settings/CDlgSetup.h"

#include "settings/CFontPickerCombo.h"
#include "settings/CSetupFieldRules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An edit wide enough for the given number of digits.
QLineEdit* MakeEdit(QWidget* parent, int nId, int nDigits, const QString& strAccessibleName)
{
    auto* pEdit = new QLineEdit(parent);
    pEdit->setObjectName(QStringLiteral("IDC_%1").arg(nId));
    pEdit->setAccessibleName(strAccessibleName);
    const QFontMetrics fm(pEdit->font());
    pEdit->setFixedWidth(fm.horizontalAdvance(QString(nDigits, QLatin1Char('0'))) + 16);
    return pEdit;
}

// Typing and pasting give digits only; text set by the program is taken as
// it is, so the checks still see whatever the caller passed in.
void AcceptDigitsOnly(QLineEdit* pEdit)
{
    pEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pEdit));
}

QLabel* MakeLabel(const QString& strText, QWidget* pBuddy, QWidget* parent)
{
    auto* pLabel = new QLabel(strText, parent);
    if (pBuddy)
        pLabel->setBuddy(pBuddy);
    return pLabel;
}

} // namespace

CDlgSetup::CDlgSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgSetup"));
    setWindowTitle(QStringLiteral("환경 설정"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Created in tab order: the buttons first, so OK is the first stop.
    m_pOk = new QPushButton(QStringLiteral("확인"), this);
    m_pOk->setObjectName(QStringLiteral("IDOK"));
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("취소"), this);
    m_pCancel->setObjectName(QStringLiteral("IDCANCEL"));

    m_pInterval = MakeEdit(this, IDC_INTERVAL, 6, QStringLiteral("갱신 주기 (초)"));
    m_pBufferSize = MakeEdit(this, IDC_BUFFERSIZE, 8, QStringLiteral("처음 읽을 파일길이 (Bytes)"));
    AcceptDigitsOnly(m_pBufferSize);

    auto* pGroup = new QGroupBox(QStringLiteral("폰트정보"), this);
    m_pFontCombo = new CFontPickerCombo(pGroup);
    m_pFontCombo->setObjectName(QStringLiteral("IDC_%1").arg(IDC_FONTNAME));
    m_pFontCombo->setAccessibleName(QStringLiteral("폰트"));
    m_pFontSize = MakeEdit(pGroup, IDC_FONTSIZE, 4, QStringLiteral("폰트크기 (pt)"));
    AcceptDigitsOnly(m_pFontSize);

    // Below the font group: how the file's bytes are read.
    m_pEncoding = new QComboBox(this);
    m_pEncoding->setObjectName(QStringLiteral("IDC_%1").arg(IDC_ENCODING));
    m_pEncoding->setAccessibleName(QStringLiteral("인코딩"));
    // In the order of the encodings' numbers, which are the rows.
    for (const ESourceEncoding eEncoding :
         {ESourceEncoding::Cp949, ESourceEncoding::Utf8, ESourceEncoding::Auto})
        m_pEncoding->addItem(QString::fromUtf8(CSourceEncoding::DisplayName(eEncoding)));

    auto* pTop = new QGridLayout;
    pTop->addWidget(MakeLabel(QStringLiteral("갱신 주기 :"), m_pInterval, this), 0, 0);
    pTop->addWidget(m_pInterval, 0, 1);
    pTop->addWidget(MakeLabel(QStringLiteral("초"), nullptr, this), 0, 2);
    pTop->addWidget(MakeLabel(QStringLiteral("처음 읽을 파일길이 :"), m_pBufferSize, this), 1, 0);
    pTop->addWidget(m_pBufferSize, 1, 1);
    pTop->addWidget(MakeLabel(QStringLiteral("Bytes"), nullptr, this), 1, 2);
    pTop->setColumnStretch(3, 1);

    auto* pFont = new QGridLayout(pGroup);
    pFont->addWidget(MakeLabel(QStringLiteral("폰트 :"), m_pFontCombo, pGroup), 0, 0);
    pFont->addWidget(m_pFontCombo, 0, 1, 1, 3);
    pFont->addWidget(MakeLabel(QStringLiteral("폰트크기 :"), m_pFontSize, pGroup), 1, 0);
    pFont->addWidget(m_pFontSize, 1, 1);
    pFont->addWidget(MakeLabel(QStringLiteral("pt"), nullptr, pGroup), 1, 2);
    pFont->setColumnStretch(3, 1);

    // Laid out like the rows above the group, its label indented as theirs.
    auto* pEncodingRow = new QGridLayout;
    pEncodingRow->addWidget(MakeLabel(QStringLiteral("인코딩 :"), m_pEncoding, this), 0, 0);
    pEncodingRow->addWidget(m_pEncoding, 0, 1);
    pEncodingRow->setColumnStretch(2, 1);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(m_pOk);
    pButtons->addWidget(m_pCancel);
    pButtons->addStretch(1);

    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pTop);
    pMain->addWidget(pGroup);
    pMain->addLayout(pEncodingRow);
    pMain->addLayout(pButtons);
    pMain->setSizeConstraint(QLayout::SetFixedSize);

    QWidget::setTabOrder(m_pOk, m_pCancel);
    QWidget::setTabOrder(m_pCancel, m_pInterval);
    QWidget::setTabOrder(m_pInterval, m_pBufferSize);
    QWidget::setTabOrder(m_pBufferSize, m_pFontCombo);
    QWidget::setTabOrder(m_pFontCombo, m_pFontSize);
    QWidget::setTabOrder(m_pFontSize, m_pEncoding);

    connect(m_pOk, &QPushButton::clicked, this, &CDlgSetup::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgSetup::reject);
    // activated comes only from the user, never from filling the list.
    connect(m_pFontCombo, &QComboBox::activated, this, &CDlgSetup::OnSelChangeFont);
}

CDlgSetup::~CDlgSetup() = default;

bool CDlgSetup::UpdateData(bool bSaveAndValidate)
{
    if (!bSaveAndValidate) {
        m_pInterval->setText(QString::fromStdString(CSetupFieldRules::FormatInterval(m_setup.fInterval)));
        m_pBufferSize->setText(QString::number(m_setup.nBufferSize));
        m_pFontSize->setText(QString::number(m_setup.nFontSize));
        // The rows are the encodings' own numbers.
        const int nRow = static_cast<int>(m_setup.eEncoding);
        m_pEncoding->setCurrentIndex(nRow >= 0 && nRow < m_pEncoding->count() ? nRow : 0);
        return true;
    }

    const CSetupFieldRules::SValues current{m_setup.fInterval, m_setup.nBufferSize, m_setup.nFontSize};
    const CSetupFieldRules::SResult result =
        CSetupFieldRules::ReadAll(current, m_pInterval->text().toStdString(),
                                  m_pBufferSize->text().toStdString(), m_pFontSize->text().toStdString());
    m_setup.fInterval = result.values.fInterval;
    m_setup.nBufferSize = result.values.nBufferSize;
    m_setup.nFontSize = result.values.nFontSize;
    switch (result.eFailed) {
    case CSetupFieldRules::FieldNone:
        // A choice from a list cannot be wrong; it is read last, after the
        // fields that can.
        m_setup.eEncoding = static_cast<ESourceEncoding>(std::max(m_pEncoding->currentIndex(), 0));
        return true;
    case CSetupFieldRules::FieldInterval:
        FailOn(m_pInterval, QString::fromStdString(result.strMessage));
        break;
    case CSetupFieldRules::FieldBufferSize:
        FailOn(m_pBufferSize, QString::fromStdString(result.strMessage));
        break;
    case CSetupFieldRules::FieldFontSize:
        FailOn(m_pFontSize, QString::fromStdString(result.strMessage));
        break;
    }
    return false;
}

void CDlgSetup::FailOn(QLineEdit* pEdit, const QString& strMessage)
{
    ShowValidationMessage(strMessage);
    pEdit->setFocus(Qt::OtherFocusReason);
    pEdit->selectAll();
}

void CDlgSetup::ShowValidationMessage(const QString& strMessage)
{
    QString strTitle = QCoreApplication::applicationName();
    if (strTitle.isEmpty())
        strTitle = QStringLiteral("Skarvo");
    QMessageBox::warning(this, strTitle, strMessage, QMessageBox::Ok);
}

void CDlgSetup::accept()
{
    if (UpdateData(true))
        QDialog::accept();
}

void CDlgSetup::showEvent(QShowEvent* event)
{
    // Every opening starts from the members, as a freshly created dialog
    // would; a restore from minimised is not an opening.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void CDlgSetup::OnInitDialog()
{
    UpdateData(false);
    m_pFontCombo->SetItemFontHeight(14, false);
    m_pFontCombo->SetDisplayMode(0, true);
    m_pFontCombo->FillFontList(QString::fromStdString(m_setup.strFontName));
    ShowDrawnFace();
    // A stored value out of range is reported now; the dialog opens anyway
    // and, as always, with the focus on OK.
    UpdateData(true);
    m_pOk->setFocus(Qt::OtherFocusReason);
}

void CDlgSetup::ShowDrawnFace()
{
    // A face this machine lacks (the default one of a profile written on
    // Windows) matches no entry; the face the display draws instead is
    // shown, so the box is never empty. The name stays as it was unless
    // the user picks another.
    if (m_pFontCombo->currentIndex() >= 0 || m_setup.strFontName.empty())
        return;
    const QString strDrawn = QFontInfo(QFont(QString::fromStdString(m_setup.strFontName))).family();
    const int nIndex = m_pFontCombo->findText(strDrawn, Qt::MatchFixedString);
    if (nIndex >= 0)
        m_pFontCombo->setCurrentIndex(nIndex);
}

void CDlgSetup::OnSelChangeFont(int nIndex)
{
    if (nIndex >= 0)
        m_setup.strFontName = m_pFontCombo->itemText(nIndex).toStdString();
}
