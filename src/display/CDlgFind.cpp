#include "display/CDlgFind.h"

#include "res/resource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr int kIdOk = 1; // the framework's OK button id
}

CDlgFind::CDlgFind(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::number(IDD_FIND));
    setWindowTitle(QStringLiteral("Find"));
    setModal(true);

    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QString::number(IDC_FIND_TEXT));
    m_pEdit->setAccessibleName(QStringLiteral("찾을 내용"));
    m_pEdit->setMinimumWidth(174);

    m_pFindButton = new QPushButton(QStringLiteral("찾기"), this);
    m_pFindButton->setObjectName(QString::number(kIdOk));
    m_pFindButton->setDefault(true);
    connect(m_pFindButton, &QPushButton::clicked, this, &CDlgFind::accept);

    // Find and filter match differently; the user is told here which is
    // which, so "error" finding "ERROR" that the filter leaves out is no
    // surprise.
    m_pCaseNote = new QLabel(CaseNote(), this);
    m_pCaseNote->setObjectName(QStringLiteral("caseNote"));
    m_pEdit->setAccessibleDescription(CaseNote());

    auto* pRow = new QHBoxLayout;
    pRow->addWidget(m_pEdit, 1);
    pRow->addWidget(m_pFindButton);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pRow);
    pLayout->addWidget(m_pCaseNote);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(m_pEdit, m_pFindButton);
}

QString CDlgFind::CaseNote()
{
    return QStringLiteral("대소문자를 가리지 않고 찾습니다. 필터는 대소문자를 가립니다.");
}

void CDlgFind::UpdateData(bool bSave)
{
    if (bSave)
        m_strFindText = m_pEdit->text();
    else
        m_pEdit->setText(m_strFindText);
}

void CDlgFind::showEvent(QShowEvent* pEvent)
{
    if (!pEvent->spontaneous()) {
        UpdateData(false);
        // The edit comes first in tab order and takes the focus with its text
        // selected, so typing replaces the offered text.
        m_pEdit->setFocus(Qt::TabFocusReason);
        m_pEdit->selectAll();
    }
    QDialog::showEvent(pEvent);
}

void CDlgFind::accept()
{
    UpdateData(true);
    QDialog::accept();
}
