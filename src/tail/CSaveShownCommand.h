#pragma once

#include "tail/CShownTextSave.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class QsciScintillaBase;

// The command "표시 내용 저장...": asks where (suggesting a name beside the
// followed file), takes the display's text (the selection when there is
// one), writes it in the view's encoding and tells the user where it went or
// what went wrong. A followed file is refused before anything else is asked,
// and the dialog comes back for another name; an existing file is replaced
// only when the user says so. The writing itself, and what counts as a
// followed file, is CShownTextSave's.
class CSaveShownCommand {
  public:
    // Asks for the file to write, starting at strSuggested; empty when the
    // user cancels.
    using PathAsker = std::function<QString(QWidget* pParent, const QString& strSuggested)>;
    // Asks whether an existing file may be replaced.
    using OverwriteAsker = std::function<bool(QWidget* pParent, const QString& strPath)>;
    // Tells the user why nothing was saved.
    using Messenger = std::function<void(QWidget* pParent, const QString& strText)>;
    // Tells the user where the text went.
    using Reporter = std::function<void(const QString& strText)>;

    // Tests answer the dialogs and take the messages.
    void SetPathAsker(PathAsker fn) { m_fnAskPath = std::move(fn); }
    void SetOverwriteAsker(OverwriteAsker fn) { m_fnAskOverwrite = std::move(fn); }
    void SetMessenger(Messenger fn) { m_fnTell = std::move(fn); }
    void SetReporter(Reporter fn) { m_fnReport = std::move(fn); }

    // True when a file was written.
    bool Run(QWidget* pParent, QsciScintillaBase& display, ESourceEncoding eEncoding,
             const std::vector<std::string>& followed, const QString& strSuggested = QString());

    // The name offered for what a window on strFollowed shows: beside it,
    // its name without the last extension and "-shown.txt" ("app.log" ->
    // "app-shown.txt").
    static QString SuggestedPath(const QString& strFollowed);
    // What the message pane says after a save.
    static QString SavedText(const QString& strPath);

    // The display's selection, or all its text when nothing is selected.
    static std::string ShownText(QsciScintillaBase& display);
    // What the user is told about an outcome other than Saved.
    static QString Message(const CShownTextSave::SOutcome& outcome, const QString& strPath);

  private:
    PathAsker m_fnAskPath;
    OverwriteAsker m_fnAskOverwrite;
    Messenger m_fnTell;
    Reporter m_fnReport;
};
