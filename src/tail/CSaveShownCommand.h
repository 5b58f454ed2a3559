#pragma once

#include "tail/CShownTextSave.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class QsciScintillaBase;

// The command "표시 내용 저장...": asks where, takes the display's text (the
// selection when there is one), writes it in the view's encoding and tells
// the user what went wrong, if anything. The writing itself, and the refusal
// of followed files, is CShownTextSave's.
class CSaveShownCommand {
  public:
    // Asks for the file to write; empty when the user cancels.
    using PathAsker = std::function<QString(QWidget* pParent)>;
    // Tells the user why nothing was saved.
    using Messenger = std::function<void(QWidget* pParent, const QString& strText)>;

    // Tests answer the dialog and take the message.
    void SetPathAsker(PathAsker fn) { m_fnAskPath = std::move(fn); }
    void SetMessenger(Messenger fn) { m_fnTell = std::move(fn); }

    // True when a file was written.
    bool Run(QWidget* pParent, QsciScintillaBase& display, ESourceEncoding eEncoding,
             const std::vector<std::string>& followed);

    // The display's selection, or all its text when nothing is selected.
    static std::string ShownText(QsciScintillaBase& display);
    // What the user is told about an outcome other than Saved.
    static QString Message(const CShownTextSave::SOutcome& outcome, const QString& strPath);

  private:
    PathAsker m_fnAskPath;
    Messenger m_fnTell;
};
