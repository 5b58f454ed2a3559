/*
 * Edits a working copy of the rules, m_rules, in which a rule's index is also its row in the list.
 * Each handler writes the user's change into m_rules and then runs Changed, which checks the rules
 * and, if they all pass, hands them to the sample and the preview listener. FillList and ShowRule
 * carry data the other way, from m_rules to the controls, with m_bFilling set so that the signals
 * they cause are not taken for edits. Code that adds, removes or reorders rules must change
 * m_rules first, then call FillList, select the row and call Changed.
 */
#include "display/CDlgHighlightRules.h"

#include "display/CLogEditCtrl.h"
#include "display/CRegexMatcher.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lines the sample shows: the level words of the default rules and the
// things a log is full of.
constexpr const char kSampleText[] = "2026-12-17 10:00:01 INFO GET http://example.com/api 200\n"
                                     "2026-12-17 10:00:02 WARN can't connect to db, retrying\n"
                                     "2026-12-17 10:00:03 ERROR path /var/log/*.gz not rotated\n"
                                     "2026-12-17 10:00:04 경고 디스크 사용량 91%\n"
                                     "2026-12-17 10:00:05 오류 \"사용자 42\" 접속 실패\n"
                                     "2026-12-17 10:00:06 FATAL #3 shutting down\n"
                                     "2026-12-17 10:00:07 INFO done\n";

// Pads to six digits so that leading zeros stay: 0x0000FF gives "#0000FF", not "#FF".
QString ColourName(unsigned int nRgb)
{
    return QStringLiteral("#%1").arg(nRgb, 6, 16, QLatin1Char('0')).toUpper();
}

// A rule just added has no pattern yet; the placeholder keeps its row from looking blank.
QString RuleText(const SHighlightRule& rule)
{
    const QString pattern = QString::fromStdString(rule.strPattern);
    return pattern.isEmpty() ? QStringLiteral("(빈 규칙)") : pattern;
}

} // namespace

CDlgHighlightRules::CDlgHighlightRules(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("강조 규칙"));
    setAccessibleName(QStringLiteral("강조 규칙"));
    setModal(true);

    m_pList = new QListWidget(this);
    m_pList->setAccessibleName(QStringLiteral("규칙 목록"));
    m_pList->setAccessibleDescription(
        QStringLiteral("위에 있는 규칙이 먼저 적용됩니다. 체크를 해제하면 규칙을 끕니다."));
    m_pAdd = new QPushButton(QStringLiteral("추가(&A)"), this);
    m_pRemove = new QPushButton(QStringLiteral("삭제(&D)"), this);
    m_pUp = new QPushButton(QStringLiteral("위로(&U)"), this);
    m_pDown = new QPushButton(QStringLiteral("아래로(&N)"), this);
    auto* pListButtons = new QVBoxLayout;
    for (QPushButton* p : {m_pAdd, m_pRemove, m_pUp, m_pDown})
        pListButtons->addWidget(p);
    pListButtons->addStretch(1);
    auto* pListRow = new QHBoxLayout;
    pListRow->addWidget(m_pList, 1);
    pListRow->addLayout(pListButtons);

    m_pPattern = new QLineEdit(this);
    m_pPattern->setAccessibleName(QStringLiteral("찾을 텍스트 또는 정규식"));
    m_pRegex = new QCheckBox(QStringLiteral("정규식(&R)"), this);
    m_pCase = new QCheckBox(QStringLiteral("대/소문자 구분(&C)"), this);
    m_pScope = new QComboBox(this);
    m_pScope->addItem(QStringLiteral("줄 전체"));
    m_pScope->addItem(QStringLiteral("일치하는 부분만"));
    m_pScope->setAccessibleName(QStringLiteral("색칠할 범위"));
    // The two colour buttons get their text from UpdateColourButtons, first through ShowRule(-1)
    // at the end of the constructor.
    m_pText = new QPushButton(this);
    m_pBack = new QPushButton(this);
    m_pError = new QLabel(this);
    m_pError->setWordWrap(true);
    m_pError->setAccessibleName(QStringLiteral("규칙 오류"));
    m_pError->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    auto* pForm = new QFormLayout;
    auto* pPatternLabel = new QLabel(QStringLiteral("패턴(&P):"), this);
    pPatternLabel->setBuddy(m_pPattern);
    pForm->addRow(pPatternLabel, m_pPattern);
    auto* pChecks = new QHBoxLayout;
    pChecks->addWidget(m_pRegex);
    pChecks->addWidget(m_pCase);
    pChecks->addStretch(1);
    pForm->addRow(QString(), pChecks);
    auto* pScopeLabel = new QLabel(QStringLiteral("범위(&S):"), this);
    pScopeLabel->setBuddy(m_pScope);
    pForm->addRow(pScopeLabel, m_pScope);
    auto* pColours = new QHBoxLayout;
    pColours->addWidget(m_pText);
    pColours->addWidget(m_pBack);
    pColours->addStretch(1);
    pForm->addRow(QStringLiteral("색:"), pColours);
    pForm->addRow(m_pError);

    m_pSample = new CLogEditCtrl;
    auto* pSampleLabel = new QLabel(QStringLiteral("미리 보기:"), this);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = pButtons->button(QDialogButtonBox::Ok);
    m_pOk->setText(QStringLiteral("확인"));
    pButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pListRow, 1);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pSampleLabel);
    m_pSample->Create(this, QRect(0, 0, 560, 150));
    m_pSample->setMinimumSize(560, 150);
    pLayout->addWidget(m_pSample, 1);
    pLayout->addWidget(pButtons);
    m_pSample->setAccessibleName(QStringLiteral("미리 보기"));
    // Keeps the sample out of the tab order and stops clicks from taking the focus from the
    // fields.
    m_pSample->setFocusPolicy(Qt::NoFocus);
    m_pSample->SetHighlightWords("");
    m_pSample->SetText(kSampleText);
    pSampleLabel->setBuddy(m_pSample);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CDlgHighlightRules::accept);
    // Cancelling restores neither m_rules nor what the preview listener was last given; whoever
    // opened the dialog has to put the earlier rules back.
    connect(pButtons, &QDialogButtonBox::rejected, this, &CDlgHighlightRules::reject);

    connect(m_pList, &QListWidget::currentRowChanged, this, &CDlgHighlightRules::ShowRule);
    // itemChanged also fires for text, flags and colours set by code, hence the m_bFilling test;
    // what remains is the user ticking a row.
    connect(m_pList, &QListWidget::itemChanged, this, [this](QListWidgetItem* pItem) {
        if (m_bFilling)
            return;
        const int row = m_pList->row(pItem);
        if (row >= 0 && row < static_cast<int>(m_rules.size())) {
            m_rules[static_cast<std::size_t>(row)].bEnabled = pItem->checkState() == Qt::Checked;
            Changed();
        }
    });
    // textEdited stays silent on setText, but toggled and currentIndexChanged also fire when code
    // sets the control, so OnFieldsEdited still needs its m_bFilling test.
    connect(m_pPattern, &QLineEdit::textEdited, this, &CDlgHighlightRules::OnFieldsEdited);
    connect(m_pRegex, &QCheckBox::toggled, this, &CDlgHighlightRules::OnFieldsEdited);
    connect(m_pCase, &QCheckBox::toggled, this, &CDlgHighlightRules::OnFieldsEdited);
    connect(m_pScope, &QComboBox::currentIndexChanged, this, &CDlgHighlightRules::OnFieldsEdited);
    connect(m_pText, &QPushButton::clicked, this, [this] { PickColour(false); });
    connect(m_pBack, &QPushButton::clicked, this, [this] { PickColour(true); });
    // A new rule goes to the end, where it applies last. Its empty pattern passes Problem, so
    // adding one does not block OK.
    connect(m_pAdd, &QPushButton::clicked, this, [this] {
        SHighlightRule rule;
        rule.nText = 0x000000;
        rule.nBack = 0xCCE5FF;
        m_rules.push_back(rule);
        FillList();
        // Selecting the row runs ShowRule, which enables the pattern edit. This must come before
        // setFocus, as a disabled widget does not take the focus.
        m_pList->setCurrentRow(static_cast<int>(m_rules.size()) - 1);
        m_pPattern->setFocus(Qt::OtherFocusReason);
        Changed();
    });
    connect(m_pRemove, &QPushButton::clicked, this, [this] {
        const int row = m_pList->currentRow();
        if (row < 0 || row >= static_cast<int>(m_rules.size()))
            return;
        m_rules.erase(m_rules.begin() + row);
        FillList();
        // Selects the rule that moved into the gap, or the new last one: removing row 2 of 3 gives
        // min(2, 1) = 1, and removing the only rule gives min(0, -1) = -1, no selection.
        m_pList->setCurrentRow(std::min(row, static_cast<int>(m_rules.size()) - 1));
        Changed();
    });
    connect(m_pUp, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { Move(1); });

    setTabOrder(m_pList, m_pAdd);
    setTabOrder(m_pAdd, m_pRemove);
    setTabOrder(m_pRemove, m_pUp);
    setTabOrder(m_pUp, m_pDown);
    setTabOrder(m_pDown, m_pPattern);
    setTabOrder(m_pPattern, m_pRegex);
    setTabOrder(m_pRegex, m_pCase);
    setTabOrder(m_pCase, m_pScope);
    setTabOrder(m_pScope, m_pText);
    setTabOrder(m_pText, m_pBack);
    ShowRule(-1);
}

CDlgHighlightRules::~CDlgHighlightRules() = default;

// Loads the rules without going through Changed, so the preview listener is not called.
void CDlgHighlightRules::SetRules(const std::vector<SHighlightRule>& rules)
{
    m_rules = rules;
    FillList();
    m_pList->setCurrentRow(m_rules.empty() ? -1 : 0);
    // setCurrentRow signals only a change of row; with an empty list it can stay at -1, so the
    // fields are brought up to date here in any case.
    ShowRule(m_pList->currentRow());
    m_pSample->SetHighlightRules(m_rules);
}

void CDlgHighlightRules::SetDark(bool bDark)
{
    m_pSample->SetDark(bDark);
}

// Only a non-empty regular expression can be refused; plain text and an empty pattern pass.
QString CDlgHighlightRules::Problem(const SHighlightRule& rule)
{
    if (!rule.bRegex || rule.strPattern.empty())
        return {};
    const CRegexMatcher matcher(rule.strPattern, rule.bMatchCase);
    if (matcher.IsValid())
        return {};
    // The offset counts the characters before the fault: one past the last
    // is the end of the expression (a group never closed, say).
    const qsizetype length = QString::fromStdString(rule.strPattern).size();
    // Both sides count from 0 while the message counts from 1: offset 1 in a pattern of 3 is
    // reported as character 2, and offset 3 as the end. The length is taken from the QString
    // because strPattern.size() counts UTF-8 bytes, three for a Hangul syllable.
    const QString where = matcher.ErrorOffset() < length
                              ? QStringLiteral("%1번째 글자").arg(matcher.ErrorOffset() + 1)
                              : QStringLiteral("식의 끝");
    // One arg call with both values fills them in a single pass, so a "%2" inside the error text
    // is not replaced.
    return QStringLiteral("정규식 오류: %1 (%2)").arg(matcher.ErrorText(), where);
}

void CDlgHighlightRules::FillList()
{
    // The items belong to the list from their construction, so setFlags already fires itemChanged
    // while the check state still reads as unchecked. Without the flag, the handler would switch
    // off the very rule being listed.
    m_bFilling = true;
    // Read before clear(), which loses the current row.
    const int row = m_pList->currentRow();
    m_pList->clear();
    for (const SHighlightRule& rule : m_rules) {
        auto* pItem = new QListWidgetItem(RuleText(rule), m_pList);
        pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
        pItem->setCheckState(rule.bEnabled ? Qt::Checked : Qt::Unchecked);
        pItem->setForeground(QColor::fromRgb(rule.nText));
        pItem->setBackground(QColor::fromRgb(rule.nBack));
    }
    // Has to follow the filling loop: selecting a row runs ShowRule, which sets m_bFilling back to
    // false when it ends. A row past the new end is not restored; the caller picks one.
    if (row >= 0 && row < m_pList->count())
        m_pList->setCurrentRow(row);
    m_bFilling = false;
}

// Shows the rule at nRow in the fields, or disables them when there is none. Add is not in the
// list below, so it works with no rule selected.
void CDlgHighlightRules::ShowRule(int nRow)
{
    const bool valid = nRow >= 0 && nRow < static_cast<int>(m_rules.size());
    for (QWidget* p : std::initializer_list<QWidget*>{m_pPattern, m_pRegex, m_pCase, m_pScope, m_pText,
                                                      m_pBack, m_pRemove, m_pUp, m_pDown})
        p->setEnabled(valid);
    if (!valid) {
        UpdateColourButtons();
        return;
    }
    // Without the flag, setChecked on the regex box would run OnFieldsEdited, which would copy the
    // case and scope still showing from the previous rule into this one.
    m_bFilling = true;
    const SHighlightRule& rule = m_rules[static_cast<std::size_t>(nRow)];
    m_pPattern->setText(QString::fromStdString(rule.strPattern));
    m_pRegex->setChecked(rule.bRegex);
    m_pCase->setChecked(rule.bMatchCase);
    m_pScope->setCurrentIndex(rule.bWholeLine ? 0 : 1);
    // Narrows the enabling above: with 3 rules, row 0 cannot go up and row 2 cannot go down; a
    // single rule can do neither.
    m_pUp->setEnabled(nRow > 0);
    m_pDown->setEnabled(nRow + 1 < static_cast<int>(m_rules.size()));
    m_bFilling = false;
    UpdateColourButtons();
}

void CDlgHighlightRules::UpdateColourButtons()
{
    const int row = m_pList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rules.size())) {
        m_pText->setText(QStringLiteral("글자색(&T)"));
        m_pBack->setText(QStringLiteral("배경색(&B)"));
        return;
    }
    const SHighlightRule& rule = m_rules[static_cast<std::size_t>(row)];
    m_pText->setText(QStringLiteral("글자색(&T) %1").arg(ColourName(rule.nText)));
    m_pBack->setText(QStringLiteral("배경색(&B) %1").arg(ColourName(rule.nBack)));
    // The accessible names leave out the "(&T)" and "(&B)" shortcut marks that the button texts
    // carry.
    m_pText->setAccessibleName(QStringLiteral("글자색 %1").arg(ColourName(rule.nText)));
    m_pBack->setAccessibleName(QStringLiteral("배경색 %1").arg(ColourName(rule.nBack)));
}

void CDlgHighlightRules::OnFieldsEdited()
{
    if (m_bFilling)
        return;
    const int row = m_pList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rules.size()))
        return;
    SHighlightRule& rule = m_rules[static_cast<std::size_t>(row)];
    rule.strPattern = m_pPattern->text().toStdString();
    rule.bRegex = m_pRegex->isChecked();
    rule.bMatchCase = m_pCase->isChecked();
    rule.bWholeLine = m_pScope->currentIndex() == 0;
    if (QListWidgetItem* pItem = m_pList->item(row)) {
        // Setting the text fires itemChanged; the flag keeps that from running Changed a second
        // time.
        m_bFilling = true;
        pItem->setText(RuleText(rule));
        m_bFilling = false;
    }
    Changed();
}

void CDlgHighlightRules::PickColour(bool bBack)
{
    const int row = m_pList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rules.size()))
        return;
    SHighlightRule& rule = m_rules[static_cast<std::size_t>(row)];
    // A reference into m_rules that is written after the colour dialog closes, so the vector must
    // not be resized while that dialog is open.
    unsigned int& colour = bBack ? rule.nBack : rule.nText;
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(colour), this,
                                                 bBack ? QStringLiteral("배경색") : QStringLiteral("글자색"));
    if (!chosen.isValid())
        return;
    // rgb() has the alpha in its top byte, while rules hold plain 0xRRGGBB: 0xFFCCE5FF becomes
    // 0xCCE5FF.
    colour = chosen.rgb() & 0xFFFFFF;
    FillList();
    UpdateColourButtons();
    Changed();
}

void CDlgHighlightRules::Move(int nBy)
{
    const int row = m_pList->currentRow();
    const int to = row + nBy;
    // The test of row matters with nothing selected: moving down from -1 gives 0, which would pass
    // the other two tests.
    if (row < 0 || to < 0 || to >= static_cast<int>(m_rules.size()))
        return;
    std::swap(m_rules[static_cast<std::size_t>(row)], m_rules[static_cast<std::size_t>(to)]);
    FillList();
    // FillList selected the old row again, which now holds the neighbour; this follows the moved
    // rule and lets ShowRule reset the up and down buttons.
    m_pList->setCurrentRow(to);
    Changed();
}

void CDlgHighlightRules::Changed()
{
    // The first rule that cannot be used is named; until it is mended
    // nothing is previewed or accepted.
    QString problem;
    for (std::size_t i = 0; i < m_rules.size() && problem.isEmpty(); ++i) {
        const QString p = Problem(m_rules[i]);
        if (!p.isEmpty())
            problem = QStringLiteral("규칙 %1: %2").arg(i + 1).arg(p);
    }
    m_pError->setText(problem);
    m_pError->setAccessibleDescription(problem);
    m_pPattern->setAccessibleDescription(problem);
    m_pOk->setEnabled(problem.isEmpty());
    // While a rule is faulty, the sample and the listener keep the last set that passed.
    if (!problem.isEmpty())
        return;
    m_pSample->SetHighlightRules(m_rules);
    if (m_fnPreview)
        m_fnPreview(m_rules);
}

void CDlgHighlightRules::accept()
{
    // Checks again rather than relying on the disabled OK button, since accept is public and can
    // be called directly. On a faulty rule the dialog stays open.
    for (const SHighlightRule& rule : m_rules) {
        if (!Problem(rule).isEmpty())
            return;
    }
    QDialog::accept();
}
