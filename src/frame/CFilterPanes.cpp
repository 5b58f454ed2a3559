/*
 * Builds four controls in a status bar and holds the filter state the user sets with them.
 * Create() has to run before Load() for the loaded values to reach the controls. Changes by the
 * user go out through one callback: the check box and the spin report at once, the edit only when
 * CommitText() finds a text that differs from m_strText. The Store methods read the controls, not
 * the committed text.
 */
#include "frame/CFilterPanes.h"

#include "frame/CCtrlStatusBar.h"
#include "frame/CPaneButton.h"
#include "frame/CPaneEdit.h"
#include "frame/CPaneLayout.h"
#include "frame/CPaneSpinButton.h"
#include "res/CStringTable.h"
#include "settings/IProfile.h"

#include <QMessageBox>

#include <algorithm>
#include <cstdint>

#include "res/resource.h"

namespace {

using StatusBar = CProfileSchema::StatusBar;

} // namespace

void CFilterPanes::Create(CCtrlStatusBar& bar, QWidget* pMessageParent, std::function<void(EChange)> onChange)
{
    struct Control {
        QWidget* pWnd;
        int nPaneID;
        int nIndex;
        int nWidth;
    };

    m_pCheck = new CPaneButton(QStringLiteral("Filter :"), &bar);
    m_pCheck->setObjectName(QStringLiteral("filterCheck"));
    // Each connection below holds its own copy of this lambda and so of the callback. An empty
    // callback is skipped, so the controls also work with nobody listening.
    const auto tell = [fn = std::move(onChange)](EChange eChange) {
        if (fn)
            fn(eChange);
    };
    // QCheckBox emits clicked for the user's action but not for setChecked(), so Load() can set
    // the box without running the callback.
    QObject::connect(m_pCheck, &QCheckBox::clicked, &bar, [tell] { tell(EChange::Check); });

    m_pEdit = new CPaneEdit(&bar);
    m_pEdit->setObjectName(QStringLiteral("filterEdit"));
    m_pEdit->setAccessibleName(QStringLiteral("필터 내용"));
    // Enter, or the focus going elsewhere: a half-typed text filters nothing.
    QObject::connect(m_pEdit, &QLineEdit::editingFinished, &bar, [this, tell] {
        if (CommitText())
            tell(EChange::Text);
    });

    m_pCountEdit = new CPaneEdit(&bar);
    m_pCountEdit->setObjectName(QStringLiteral("countEdit"));
    m_pCountEdit->setAccessibleName(QStringLiteral("문맥 줄 수"));
    m_pCountEdit->setText(QStringLiteral("0"));
    m_pCountEdit->setReadOnly(true);

    // Wide enough for the widest count in the bar's font: the default pane
    // width cuts the second digit of "20".
    int cxCount = 0;
    for (int n = kMinContextCount; n <= kMaxContextCount; ++n)
        cxCount = std::max(cxCount, m_pCountEdit->WidthForText(QString::number(n)));
    // The text width is turned into a pane width with the bar's metrics; 13 is the floor when the
    // font needs less.
    const int cxCountPane = std::max(13, CPaneLayout::TextWidthForControl(cxCount, bar.GetMetrics()));

    m_pCountSpin = new CPaneSpinButton(&bar);
    m_pCountSpin->setObjectName(QStringLiteral("countSpin"));
    m_pCountSpin->setAccessibleName(QStringLiteral("문맥 줄 수 조절"));
    m_pCountSpin->hide();
    QObject::connect(m_pCountSpin, &CPaneSpinButton::PosChanged, &bar, [tell] { tell(EChange::Count); });

    const Control controls[] = {
        {m_pCheck, ID_PANE_FILTER_CHECK, 0, 50},
        {m_pEdit, ID_PANE_FILTER_EDIT, 1, 300},
        {m_pCountEdit, ID_PANE_COUNT_EDIT, 2, cxCountPane},
        {m_pCountSpin, ID_PANE_COUNT_SPIN, 3, 20},
    };
    for (const Control& c : controls) {
        // A refused pane leaves its control made but not attached, and the loop goes on with the
        // other panes.
        if (!bar.InsertPane(static_cast<std::uint32_t>(c.nPaneID), c.nIndex)) {
            QMessageBox::critical(
                pMessageParent, QString::fromStdString(CStringTable::Load(AFX_IDS_APP_TITLE)),
                QStringLiteral("Pane index out of range\nor pane with same ID already exists "
                               "in the status bar"));
            continue;
        }
        const int nIndex = bar.CommandToIndex(static_cast<std::uint32_t>(c.nPaneID));
        if (nIndex < 0)
            continue;
        // The spin gets its range, position and buddy only once its pane exists.
        if (c.pWnd == m_pCountSpin) {
            m_pCountSpin->SetRange(kMinContextCount, kMaxContextCount);
            m_pCountSpin->SetPos(0);
            m_pCountSpin->SetBuddy(m_pCountEdit);
        }
        bar.SetPaneWidth(nIndex, c.nWidth);
        bar.AttachPaneControl(c.pWnd, static_cast<std::uint32_t>(c.nPaneID), true);
    }
    // Tab goes through the filter controls left to right.
    QWidget::setTabOrder(m_pCheck, m_pEdit);
    QWidget::setTabOrder(m_pEdit, m_pCountSpin);
}

void CFilterPanes::Load(const IProfile* pProfile)
{
    const auto read = [pProfile](const CProfileSchema::SInt& rule) {
        // Without a profile the rule's default is used, so the controls are set the same way in
        // both cases.
        return pProfile != nullptr ? rule.Read(*pProfile) : rule.nDefault;
    };
    const int nCheck = read(StatusBar::FilterCheck);
    const QString strText =
        pProfile != nullptr ? QString::fromStdString(StatusBar::FilterContent.Read(*pProfile)) : QString();
    const int nCount = read(StatusBar::FilterContentCount);
    if (m_pCheck != nullptr)
        m_pCheck->setChecked(nCheck != 0);
    if (m_pEdit != nullptr)
        m_pEdit->setText(strText);
    // Committed together with the edit: if the user then leaves the edit without typing,
    // CommitText() finds no difference and no change is reported.
    m_strText = strText.toStdString();
    // The cast keeps the low 16 bits and reads them as signed: 20 stays 20, while 65535 would
    // become -1.
    if (m_pCountSpin != nullptr)
        m_pCountSpin->SetPos(static_cast<std::int16_t>(nCount & 0xFFFF));
}

void CFilterPanes::StoreCheck(IProfile& profile) const
{
    StatusBar::FilterCheck.Write(profile, IsEnabled());
}

void CFilterPanes::StoreTextAndCount(IProfile& profile) const
{
    // As the edit holds it: a text typed but not yet committed is what the
    // next start filters by.
    if (m_pEdit != nullptr)
        StatusBar::FilterContent.Write(profile, m_pEdit->text().toStdString());
    // Written even when there is no spin; ContextCount() then gives 0.
    StatusBar::FilterContentCount.Write(profile, ContextCount());
}

int CFilterPanes::IsEnabled() const
{
    return m_pCheck != nullptr && m_pCheck->isChecked() ? 1 : 0;
}

bool CFilterPanes::CommitText()
{
    std::string strText = m_pEdit != nullptr ? m_pEdit->text().toStdString() : std::string();
    // One edit can finish twice, on Enter and again when the focus leaves. The second time the
    // texts are equal, so the views are not told to filter again. A missing edit counts as an
    // empty text.
    if (strText == m_strText)
        return false;
    m_strText = std::move(strText);
    return true;
}

int CFilterPanes::ContextCount() const
{
    return m_pCountSpin != nullptr ? m_pCountSpin->GetPos() : 0;
}
