#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

// "패턴으로 열기": a folder, chosen in a file dialog or typed, and a name
// pattern with '*' or '?'. The window it opens follows the newest file of
// the folder whose name matches. The dialog shows which file that is now.
class CDlgOpenPattern : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgOpenPattern(QWidget* pParent = nullptr);

    void SetFolder(const QString& strFolder);
    void SetPattern(const QString& strPattern);
    QString GetFolder() const;
    QString GetPattern() const;
    // The path to open: the folder, then the pattern as its last part.
    QString GetPath() const;

    // What is wrong with a folder and pattern, in the words the user is
    // told; empty when they can be opened. Wildcards go in the name only:
    // the folder is one folder, chosen above.
    static QString Check(const QString& strFolder, const QString& strPattern);

    // Replaces the folder dialog of the browse button (tests answer it).
    using FolderAsker = std::function<QString(QWidget* pParent, const QString& strStart)>;
    void SetFolderAsker(FolderAsker fn) { m_fnAskFolder = std::move(fn); }
    // Replaces the message box of a refused OK (tests take the text).
    using Messenger = std::function<void(QWidget* pParent, const QString& strText)>;
    void SetMessenger(Messenger fn) { m_fnTell = std::move(fn); }

    // The text under the fields: the newest matching file now.
    QString GetPreviewText() const;

    void accept() override;

  private:
    void OnBrowse();
    void UpdatePreview();

    QLineEdit* m_pFolder = nullptr;
    QLineEdit* m_pPattern = nullptr;
    QLabel* m_pPreview = nullptr;
    FolderAsker m_fnAskFolder;
    Messenger m_fnTell;
};
