#include "display/CAccessibilityThrottle.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessibleInterface>

CAccessibilityThrottle::CAccessibilityThrottle(QsciScintillaBase& sci) : m_sci(sci)
{
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

CAccessibilityThrottle::~CAccessibilityThrottle()
{
    QAccessible::removeActivationObserver(this);
}

void CAccessibilityThrottle::accessibilityActiveChanged(bool bActive)
{
    // The display itself watches no change notice: it styles what it paints.
    // The component passes on a notice when any of its bits is in the mask,
    // and insertions carry the "performed by" bits too, so the quiet mask is
    // empty.
    const long all = QsciScintillaBase::SC_MODEVENTMASKALL;
    const long mask = bActive ? all : 0l;
    m_sci.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
}

void CAccessibilityThrottle::DropUnheardInterface()
{
    if (QAccessible::isActive())
        return;
    if (QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(&m_sci))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pAcc));
}
