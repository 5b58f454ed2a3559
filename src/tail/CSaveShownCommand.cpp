/*
 * Saves what a display shows to a file the user picks. Run repeats the path question until it has
 * a name that is no followed file and that may be written, then reads the text with ShownText,
 * encodes it and hands the bytes to CShownTextSave::Save. Questions and warnings go through a
 * function member when one is set and through a Qt dialog otherwise; the report of success has no
 * such fallback and is dropped.
 */
#include "tail/CSaveShownCommand.h"

#include "res/CStringTable.h"
#include "res/resource.h"
#include "tail/CFileFamily.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <cstring>

// The display is read after the last answer, so what gets saved is its text at that moment, not at
// the start of the command. Cancelling and a failed save both return false; only the failure is
// told to the user.
bool CSaveShownCommand::Run(QWidget* pParent, QsciScintillaBase& display, ESourceEncoding eEncoding,
                            const std::vector<std::string>& followed, const QString& strSuggested)
{
    const QString strTitle = QString::fromStdString(CStringTable::Load(IDS_SAVE_SHOWN_TITLE));
    const auto tell = [&](const QString& strText) {
        if (m_fnTell)
            m_fnTell(pParent, strText);
        else
            QMessageBox::warning(pParent, QString::fromStdString(CStringTable::Load(AFX_IDS_APP_TITLE)),
                                 strText);
    };
    QString strPath = strSuggested;
    // strPath carries over from turn to turn, so after a refusal or a "No" the question starts at
    // the name last chosen, not at strSuggested.
    for (;;) {
        // The question of replacing a file is the program's own, asked only
        // once the name is known not to be a followed file.
        strPath = m_fnAskPath ? m_fnAskPath(pParent, strPath)
                              : QFileDialog::getSaveFileName(pParent, strTitle, strPath,
                                                             QStringLiteral("모든 파일 (*)"), nullptr,
                                                             QFileDialog::DontConfirmOverwrite);
        if (strPath.isEmpty())
            return false;
        const std::string strNative = QFile::encodeName(strPath).toStdString();
        const auto hit = std::find_if(followed.begin(), followed.end(), [&](const std::string& strFollowed) {
            return CShownTextSave::ResolvesTo(strNative, strFollowed);
        });
        // The outcome is built by hand so that this early refusal reads the same as one that comes
        // from Save.
        if (hit != followed.end()) {
            // Another name, then: the dialog comes back where it was.
            tell(Message(CShownTextSave::SOutcome{CShownTextSave::EResult::RefusedFollowed, 0, *hit},
                         strPath));
            continue;
        }
        if (QFileInfo::exists(strPath)) {
            const bool bReplace =
                m_fnAskOverwrite
                    ? m_fnAskOverwrite(pParent, strPath)
                    : QMessageBox::question(
                          pParent, strTitle,
                          QString::fromStdString(CStringTable::Load(IDS_SAVE_SHOWN_OVERWRITE)).arg(strPath),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
            // "No" leads back to the path question instead of ending the command.
            if (!bReplace)
                continue;
        }
        break;
    }

    // Save checks the followed files again, so a refusal is still possible here, for instance when
    // a link changed while a question was open.
    const std::string bytes = CShownTextSave::Encode(ShownText(display), eEncoding);
    const CShownTextSave::SOutcome outcome =
        CShownTextSave::Save(QFile::encodeName(strPath).toStdString(), bytes, followed);
    if (outcome.eResult == CShownTextSave::EResult::Saved) {
        if (m_fnReport)
            m_fnReport(SavedText(QFileInfo(strPath).absoluteFilePath()));
        return true;
    }
    tell(Message(outcome, strPath));
    return false;
}

// "app.1.log" gives "app.1-shown.txt". A name such as ".log" has an empty base name, so the whole
// file name is used: ".log-shown.txt".
QString CSaveShownCommand::SuggestedPath(const QString& strFollowed)
{
    if (strFollowed.isEmpty())
        return {};
    const QFileInfo info(strFollowed);
    QString strBase = info.completeBaseName();
    if (strBase.isEmpty())
        strBase = info.fileName();
    return QDir(info.absolutePath()).filePath(strBase + QStringLiteral("-shown.txt"));
}

QString CSaveShownCommand::SavedText(const QString& strPath)
{
    return QString::fromStdString(CStringTable::Load(IDS_SAVE_SHOWN_DONE)).arg(strPath);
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
        // The call with a null pointer only asks for the length. One byte more leaves room for the
        // closing NUL whether or not that length counts it; strlen then finds the real end.
        std::string text(static_cast<std::size_t>(nNeed) + 1, '\0');
        display.SendScintilla(QsciScintillaBase::SCI_GETSELTEXT, 0ul, static_cast<void*>(text.data()));
        text.resize(std::strlen(text.c_str()));
        return text;
    }
    // One range, or all: read in place, NUL bytes and all, without a copy
    // through the component's message buffers.
    const long nFrom = nEnd > nStart ? nStart : 0;
    // A selection from 10 to 25 reads 15 bytes from 10; without a selection the range starts at 0
    // and covers the whole text.
    const long nLength =
        nEnd > nStart ? nEnd - nStart : display.SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH);
    if (nLength <= 0)
        return {};
    // The pointer leads into the component's own buffer and holds only until the text changes, so
    // the bytes are copied out at once.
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
        // Both values go into one arg call: chained calls would take a "%2" inside the first file
        // name for a place to fill.
        return QString::fromStdString(CStringTable::Load(nID))
            .arg(strPath, QFile::decodeName(outcome.strFollowed.c_str()));
    }
    // strerror answers in the encoding of the locale, hence fromLocal8Bit. A path that is a folder
    // arrives here as EISDIR from Save.
    return QString::fromStdString(CStringTable::Load(IDS_SAVE_SHOWN_FAILED))
        .arg(strPath, QString::fromLocal8Bit(std::strerror(outcome.nErrno)));
}
