#include "frame/CPaneButton.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

CPaneButton::CPaneButton(const QString& strText, QWidget* parent) : QCheckBox(strText, parent)
{
    setAccessibleName(strText);
}

QSize CPaneButton::sizeHint() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int cxBox = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    const int cyBox = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    const QSize sizeText = fontMetrics().size(Qt::TextShowMnemonic, text());
    return QSize(cxBox + kGap + sizeText.width() + 1, qMax(cyBox, sizeText.height()));
}

void CPaneButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);

    const int cxBox = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    const int cyBox = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    QStyleOptionButton box = opt;
    box.rect = QRect(0, (height() - cyBox) / 2, cxBox, cyBox);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

    const QRect rcText = rect().adjusted(cxBox + kGap, 0, 0, 0);
    const int nFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    painter.drawItemText(rcText, nFlags, opt.palette, isEnabled(), text(), QPalette::WindowText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()
                         ->itemTextRect(fontMetrics(), rcText, nFlags, isEnabled(), text())
                         .adjusted(-1, 0, 1, 0)
                         .intersected(rect());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool CPaneButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}
