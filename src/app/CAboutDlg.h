#pragma once

#include <QDialog>

// "Skarvo 정보": the program's icon, name, version and maker.
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* pParent = nullptr);
};
