#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A small up/down control with a range and a position, which writes its
// position as decimal text into a buddy edit. The arrows, the Up/Down and
// Page keys and the mouse wheel move it one step at a time, without wrapping.
class CPaneSpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit CPaneSpinButton(QWidget* parent = nullptr);

    // nLower may be above nUpper; the up arrow always moves towards nUpper.
    void SetRange(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Clamped to the range; returns the previous position.
    int SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    // The edit that shows the position; null detaches.
    void SetBuddy(QLineEdit* pBuddy);
    QLineEdit* GetBuddy() const { return m_pBuddy.data(); }

    // One step towards the upper (nSteps > 0) or lower end.
    void Step(int nSteps);

    QSize sizeHint() const override;

  signals:
    // Before the position changes through the control itself: the position
    // and the change about to happen.
    void DeltaPos(int nPos, int nDelta);
    // After the position changed through the control itself.
    void PosChanged(int nPos);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int Clamp(int nPos) const;
    void WriteBuddy();
    void UpdateButtons();
    void LayoutButtons();

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    QPointer<QLineEdit> m_pBuddy;
    QToolButton* m_pBtnUp = nullptr;
    QToolButton* m_pBtnDown = nullptr;
};
