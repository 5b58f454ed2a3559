#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Qt's own texts in Korean: the buttons of every message box ("예", "아니요",
// "확인", "취소"), the open and save dialogs, the overwrite question. The
// program speaks Korean whatever the desktop's language, so the standard
// dialogs around it do too. Qt's translations come with the package (a copy
// beside the program) or from the system's Qt.
class CQtTranslations {
  public:
    // The base name of Qt's Korean catalogue.
    static constexpr const char* kCatalogue = "qtbase_ko";

    // Where the catalogue is looked for, in order: the package's own copy
    // (share/skarvo/translations beside the program's bin folder), then the
    // system Qt's translations folder.
    static QStringList SearchFolders();
    // Loads the catalogue from the first folder that has it and installs it
    // into the application. The folder it came from, or empty when none had
    // it: the program then runs on with Qt's English texts.
    static QString Install(QCoreApplication& app);
};
