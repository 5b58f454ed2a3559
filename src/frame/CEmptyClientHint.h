#pragma once

#include <QLabel>

class QMdiArea;

// The line in the middle of an empty main window that says what to do
// there: "파일을 열거나 여기로 끌어 놓으세요" (open a file or drop one here).
// It lies over the MDI client's area while no window is open, lets the
// mouse and drops through to the frame, and goes when the first window
// comes.
class CEmptyClientHint : public QLabel {
    Q_OBJECT
  public:
    explicit CEmptyClientHint(QMdiArea* pClient);

    static constexpr const char* kText = "파일을 열거나 여기로 끌어 놓으세요";

    // Shown exactly while the client holds no window.
    void Update();

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    QMdiArea* m_pClient;
};
