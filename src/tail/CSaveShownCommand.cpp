#include "tail/CSaveShownCommand.h"

#include "res/CStringTable.h"
#include "res/resource.h"
#include "tail/CFileFamily.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <Qsci/qsciscintillabase.h>

#include <cstring>

bool CSaveShownCommand::Run(QWidget* pParent, QsciScintillaBase& display, ESourceEncoding eEncoding,
                            const std::vector<std::string>& followed)
{
    const QString strPath =
        m_fnAskPath
            ? m_fnAskPath(pParent)
            : QFileDialog::getSaveFileName(pParent,
                                           QString::fromStdString(CStringTable::Load(IDS_SAVE_SHOWN_TITLE)),
                                           QString(), QStringLiteral("모든 파일 (*)"));
    if (strPath.isEmpty())
        return false;

    const std::string bytes = CShownTextSave::Encode(ShownText(display), eEncoding);
    const CShownTextSave::SOutcome outcome =
        CShownTextSave::Save(QFile::encodeName(strPath).toStdString(), bytes, followed);
    if (outcome.eResult == CShownTextSave::EResult::Saved)
        return true;

    const QString strText = Message(outcome, strPath);
    if (m_fnTell)
        m_fnTell(pParent, strText);
    else
        QMessageBox::warning(pParent, QString::fromStdString(CStringTable::Load(AFX_IDS_APP_TITLE)), strText);
    return false;
}

std::string CSaveShownCommand::ShownText(QsciScintillaBase& display)
{
    const long nStart = display.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long nEnd = display.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const bool bSimple = display.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS) <= 1 &&
                         display.SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE) == 0;
    if (nEnd > nStart && !bSimple) {
        // Several pieces or a block: the component joins them itself.
        const long nNeed =
            display.SendScintilla(QsciScintillaBase::SCI_GETSELTEXT, 0ul, static_cast<void*>(nullptr));
        std::string text(static_cast<std::size_t>(nNeed) + 1, '\0');
        display.SendScintilla(QsciScintillaBase::SCI_GETSELTEXT, 0ul, static_cast<void*>(text.data()));
        text.resize(std::strlen(text.c_str()));
        return text;
    }
    // One range, or all: read in place, NUL bytes and all, without a copy
    // through the component's message buffers.
    const long nFrom = nEnd > nStart ? nStart : 0;
    const long nLength =
        nEnd > nStart ? nEnd - nStart : display.SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH);
    if (nLength <= 0)
        return {};
    const auto* p = reinterpret_cast<const char*>(display.SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(nFrom), nLength));
    return p != nullptr ? std::string(p, static_cast<std::size_t>(nLength)) : std::string();
}

QString CSaveShownCommand::Message(const CShownTextSave::SOutcome& outcome, const QString& strPath)
{
    if (outcome.eResult == CShownTextSave::EResult::RefusedFollowed) {
        // A pattern's window would follow a file saved under a name it
        // matches.
        const int nID = CFileFamily::IsPattern(outcome.strFollowed) ? IDS_SAVE_SHOWN_REFUSED_FAMILY
                                                                    : IDS_SAVE_SHOWN_REFUSED;
        return QString::fromStdString(CStringTable::Load(nID))
            .arg(strPath, QFile::decodeName(outcome.strFollowed.c_str()));
    }
    return QString::fromStdString(CStringTable::Load(IDS_SAVE_SHOWN_FAILED))
        .arg(strPath, QString::fromLocal8Bit(std::strerror(outcome.nErrno)));
}
