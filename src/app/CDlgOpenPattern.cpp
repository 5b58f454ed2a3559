/*
 * Asks for a folder and a wildcard name and offers them joined as one path. A change in either
 * field runs UpdatePreview, which puts the trimmed texts through Check and, if they pass, looks up
 * the newest matching file. OK runs the same Check in accept, and the dialog closes as accepted
 * only when it finds nothing wrong. The input lives in the two line edits alone: the getters read
 * them afresh at each call.
 */
#include "app/CDlgOpenPattern.h"

#include "res/CStringTable.h"
#include "tail/CFileFamily.h"
#include "tail/CSystemFileAccess.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "res/resource.h"

namespace {

QString Str(int nID)
{
    return QString::fromStdString(CStringTable::Load(nID));
}

} // namespace

CDlgOpenPattern::CDlgOpenPattern(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("CDlgOpenPattern"));
    setWindowTitle(Str(IDS_OPEN_PATTERN_TITLE));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_pFolder = new QLineEdit(this);
    m_pFolder->setAccessibleName(QStringLiteral("폴더"));
    m_pFolder->setMinimumWidth(360);
    auto* pBrowse = new QPushButton(QStringLiteral("찾아보기(&B)..."), this);
    pBrowse->setAccessibleName(QStringLiteral("폴더 찾아보기"));
    m_pPattern = new QLineEdit(this);
    m_pPattern->setAccessibleName(QStringLiteral("이름 패턴"));
    auto* pFolderLabel = new QLabel(QStringLiteral("폴더(&F):"), this);
    // The buddy makes the label's mnemonic, Alt+F, put the focus in the field.
    pFolderLabel->setBuddy(m_pFolder);
    auto* pPatternLabel = new QLabel(QStringLiteral("이름 패턴(&N):"), this);
    pPatternLabel->setBuddy(m_pPattern);
    auto* pHint = new QLabel(
        QStringLiteral("* 는 아무 글자들, ? 는 한 글자에 맞습니다. 예: app-*.log, server.log.?"), this);
    m_pPreview = new QLabel(this);
    m_pPreview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pOk = pButtons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    pButtons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CDlgOpenPattern::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pBrowse, &QPushButton::clicked, this, &CDlgOpenPattern::OnBrowse);
    connect(m_pFolder, &QLineEdit::textChanged, this, &CDlgOpenPattern::UpdatePreview);
    connect(m_pPattern, &QLineEdit::textChanged, this, &CDlgOpenPattern::UpdatePreview);

    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(pFolderLabel, 0, 0);
    pGrid->addWidget(m_pFolder, 0, 1);
    pGrid->addWidget(pBrowse, 0, 2);
    pGrid->addWidget(pPatternLabel, 1, 0);
    pGrid->addWidget(m_pPattern, 1, 1, 1, 2);
    pGrid->addWidget(pHint, 2, 1, 1, 2);
    pGrid->addWidget(m_pPreview, 3, 1, 1, 2);
    pGrid->addWidget(pButtons, 4, 0, 1, 3);
    setTabOrder(m_pFolder, pBrowse);
    setTabOrder(pBrowse, m_pPattern);
    // No textChanged has come yet. With both fields empty Check refuses the input, so the preview
    // starts blank.
    UpdatePreview();
}

void CDlgOpenPattern::SetFolder(const QString& strFolder)
{
    m_pFolder->setText(strFolder);
}

void CDlgOpenPattern::SetPattern(const QString& strPattern)
{
    m_pPattern->setText(strPattern);
}

QString CDlgOpenPattern::GetFolder() const
{
    return m_pFolder->text().trimmed();
}

QString CDlgOpenPattern::GetPattern() const
{
    return m_pPattern->text().trimmed();
}

QString CDlgOpenPattern::GetPath() const
{
    // Folder "/var/log/" and pattern "app-*.log" give "/var/log/app-*.log". absoluteFilePath
    // returns an absolute name unchanged, which would lose the folder; a pattern that passed Check
    // holds no '/' and cannot do that.
    return QDir::cleanPath(QDir(GetFolder()).absoluteFilePath(GetPattern()));
}

QString CDlgOpenPattern::Check(const QString& strFolder, const QString& strPattern)
{
    // The tests run in order and the first failure is the answer, so a missing folder hides a bad
    // pattern until it is corrected. The disk is asked at each call: a folder removed after the
    // preview is still refused at OK.
    if (strFolder.isEmpty() || !QFileInfo(strFolder).isDir())
        return QStringLiteral("폴더를 찾을 수 없습니다: %1").arg(strFolder);
    if (strPattern.contains(QLatin1Char('/')))
        return QStringLiteral("이름 패턴에는 폴더를 넣을 수 없습니다. 폴더는 위 칸에서 고르십시오.");
    if (!CFileFamily::IsPattern(strPattern.toStdString()))
        return QStringLiteral("이름 패턴에 * 또는 ? 를 넣으십시오. 예: app-*.log");
    return {};
}

QString CDlgOpenPattern::GetPreviewText() const
{
    return m_pPreview->text();
}

void CDlgOpenPattern::UpdatePreview()
{
    QString strText;
    // Half-typed input is not reported here: the preview goes blank, and the reason is told only
    // at OK.
    if (Check(GetFolder(), GetPattern()).isEmpty()) {
        // The search works on file names as bytes, hence encodeName on the way in and decodeName
        // before the name is shown.
        CSystemFileAccess access;
        const std::string strNewest =
            CFileFamily(QFile::encodeName(GetPath()).toStdString()).FindNewest(access);
        strText = strNewest.empty() ? Str(IDS_FAMILY_NO_MATCH)
                                    : QStringLiteral("따라갈 파일: %1")
                                          .arg(QFileInfo(QFile::decodeName(strNewest.c_str())).fileName());
    }
    m_pPreview->setText(strText);
    m_pPreview->setAccessibleName(strText);
}

void CDlgOpenPattern::OnBrowse()
{
    const QString strStart = GetFolder();
    const QString strFolder =
        m_fnAskFolder ? m_fnAskFolder(this, strStart)
                      : QFileDialog::getExistingDirectory(this, QStringLiteral("폴더 고르기"), strStart);
    // Empty means that no folder was chosen, and the typed one stays. A changed text fires
    // textChanged, which refreshes the preview.
    if (!strFolder.isEmpty())
        m_pFolder->setText(QDir::toNativeSeparators(strFolder));
}

void CDlgOpenPattern::accept()
{
    // A refusal returns without calling the base class, so the dialog stays open with its input
    // kept.
    const QString strWrong = Check(GetFolder(), GetPattern());
    if (strWrong.isEmpty()) {
        QDialog::accept();
        return;
    }
    if (m_fnTell)
        m_fnTell(this, strWrong);
    else
        QMessageBox::warning(this, windowTitle(), strWrong);
    // Back to the field that is wrong.
    QLineEdit* pWrong = QFileInfo(GetFolder()).isDir() ? m_pPattern : m_pFolder;
    // Check returns only a message, so the field was found by testing the folder again. Selecting
    // its text lets the next typing replace it.
    pWrong->setFocus();
    pWrong->selectAll();
}
