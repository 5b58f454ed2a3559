/*
 * Holds a position within a range and moves it from arrow clicks, keys and the wheel. All three
 * end in Step, which clamps the move, announces it, stores it through SetPos and then reports the
 * result. SetPos also refreshes the buddy text and the arrows, but emits no signal when called
 * directly. Focus changes the button layout and the painted outline.
 */
#include "frame/CPaneSpinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

CPaneSpinButton::CPaneSpinButton(QWidget* parent) : QWidget(parent)
{
    // The control takes the keys itself; its arrows are for the mouse.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("값 조절"));

    m_pBtnUp = new QToolButton(this);
    m_pBtnUp->setArrowType(Qt::UpArrow);
    m_pBtnDown = new QToolButton(this);
    m_pBtnDown->setArrowType(Qt::DownArrow);
    const struct {
        QToolButton* pBtn;
        QString strName;
        int nSteps;
    } buttons[] = {{m_pBtnUp, QStringLiteral("값 올리기"), 1}, {m_pBtnDown, QStringLiteral("값 내리기"), -1}};
    for (const auto& b : buttons) {
        // Clicking an arrow must not take the focus, or the keys would stop reaching this widget.
        b.pBtn->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow down repeats the clicked signal, and with it the step.
        b.pBtn->setAutoRepeat(true);
        b.pBtn->setAutoRaise(false);
        b.pBtn->setToolTip(b.strName);
        b.pBtn->setAccessibleName(b.strName);
        // Captured by value, because the table is gone once the constructor returns.
        const int nSteps = b.nSteps;
        connect(b.pBtn, &QToolButton::clicked, this, [this, nSteps] { Step(nSteps); });
    }
    // At the initial position 0 of 0 to 100, the down arrow starts disabled.
    UpdateButtons();
}

void CPaneSpinButton::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    // Clamp reads both bounds, so they have to be stored first.
    m_nPos = Clamp(m_nPos);
    UpdateButtons();
}

void CPaneSpinButton::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CPaneSpinButton::SetPos(int nPos)
{
    const int nOld = m_nPos;
    m_nPos = Clamp(nPos);
    WriteBuddy();
    UpdateButtons();
    return nOld;
}

void CPaneSpinButton::SetBuddy(QLineEdit* pBuddy)
{
    m_pBuddy = pBuddy;
    WriteBuddy();
}

void CPaneSpinButton::Step(int nSteps)
{
    // In a range from 100 down to 0 the direction is -1, so one step up from 50 gives 49.
    const int nDirection = m_nUpper >= m_nLower ? 1 : -1;
    const int nNew = Clamp(m_nPos + nSteps * nDirection);
    // At the end of the range nothing moves and no signal goes out.
    if (nNew == m_nPos)
        return;
    // Reports the change after clamping: 5 steps up from 99 in 0 to 100 give a delta of 1.
    emit DeltaPos(m_nPos, nNew - m_nPos);
    SetPos(nNew);
    emit PosChanged(m_nPos);
}

QSize CPaneSpinButton::sizeHint() const
{
    return QSize(16, 20);
}

void CPaneSpinButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        Step(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        Step(-1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CPaneSpinButton::wheelEvent(QWheelEvent* event)
{
    const int nDelta = event->angleDelta().y();
    // An event without vertical movement is left for the parent widget.
    if (nDelta == 0) {
        event->ignore();
        return;
    }
    // Only the sign counts, so a large wheel delta still moves one step.
    Step(nDelta > 0 ? 1 : -1);
    event->accept();
}

void CPaneSpinButton::resizeEvent(QResizeEvent*)
{
    LayoutButtons();
}

void CPaneSpinButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    LayoutButtons();
}

void CPaneSpinButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    LayoutButtons();
}

void CPaneSpinButton::LayoutButtons()
{
    // Two arrows stacked, as a vertical up/down control; with the focus they
    // leave a pixel free all round for the focus outline.
    const QRect rc = hasFocus() ? rect().adjusted(1, 1, -1, -1) : rect();
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    const int cyUp = rc.height() / 2;
    m_pBtnUp->setGeometry(rc.left(), rc.top(), rc.width(), cyUp);
    m_pBtnDown->setGeometry(rc.left(), rc.top() + cyUp, rc.width(), rc.height() - cyUp);
    update();
}

void CPaneSpinButton::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    // Shows where the Up and Down keys go.
    QPainter painter(this);
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &painter, this);
}

int CPaneSpinButton::Clamp(int nPos) const
{
    // std::clamp needs its low bound first, and the range may be reversed.
    return std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

void CPaneSpinButton::WriteBuddy()
{
    if (m_pBuddy)
        m_pBuddy->setText(QString::number(m_nPos));
}

void CPaneSpinButton::UpdateButtons()
{
    // Comparing with the ends, not by size, also works for a reversed range. Equal bounds disable
    // both arrows.
    m_pBtnUp->setEnabled(m_nPos != m_nUpper);
    m_pBtnDown->setEnabled(m_nPos != m_nLower);
}
