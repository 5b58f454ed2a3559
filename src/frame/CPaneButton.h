#pragma once

#include <QCheckBox>

// Check box for a status-bar pane. Panes are sized in pixels for a classic
// compact check box (a small box, a narrow gap, the caption), so it draws
// itself that way whatever the style would space out, and the whole pane
// answers a click. Owned by its parent widget like any child; the bar it is
// attached to may delete it earlier.
class CPaneButton : public QCheckBox {
    Q_OBJECT
  public:
    explicit CPaneButton(const QString& strText, QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    static constexpr int kGap = 3; // between box and caption
};
