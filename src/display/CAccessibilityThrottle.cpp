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
    // The display itself only watches restyling. The component passes on a
    // notice when any of its bits is in the mask, and insertions carry the
    // "performed by" bits too, so the quiet mask is restyling alone.
    const long all = QsciScintillaBase::SC_MODEVENTMASKALL;
    const long mask = bActive ? all : static_cast<long>(QsciScintillaBase::SC_MOD_CHANGESTYLE);
    m_sci.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
}

void CAccessibilityThrottle::DropUnheardInterface()
{
    if (QAccessible::isActive())
        return;
    if (QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(&m_sci))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pAcc));
}
