#pragma once

#include <QStyledItemDelegate>

class CFontPickerCombo;

// Hands the drawing and sizing of the font picker's list entries back to the
// picker, so the dropped list and the selection field look alike.
class CFontItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit CFontItemDelegate(CFontPickerCombo* pCombo);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    CFontPickerCombo* m_pCombo;
};
