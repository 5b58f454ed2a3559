/*
 * Connects the list's painting and sizing to the combo: paint translates the style's state bits
 * into the combo's own flags and lets it draw the row, while sizeHint reads the height stored with
 * the entry.
 */
#include "settings/CFontItemDelegate.h"

#include "settings/CFontPickerCombo.h"

// The combo is also the QObject parent, so it deletes this delegate along with itself.
CFontItemDelegate::CFontItemDelegate(CFontPickerCombo* pCombo) : QStyledItemDelegate(pCombo), m_pCombo(pCombo)
{
}

void CFontItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    unsigned nState = 0;
    if (option.state & QStyle::State_Selected)
        nState |= CFontPickerCombo::ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus)
        nState |= CFontPickerCombo::ODS_FOCUS;
    m_pCombo->DrawItem(painter, option.rect, index.row(), nState, option.palette);
}

QSize CFontItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An entry that was never measured keeps the list's default height.
    const QVariant height = index.data(CFontPickerCombo::ItemHeightRole);
    if (!height.isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    return QSize(option.rect.width(), height.toInt());
}
