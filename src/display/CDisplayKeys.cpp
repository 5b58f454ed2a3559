/*
 * Turns a key press into one of the display's own actions, or None for the rest. Ctrl combinations
 * are settled first and go by letter, through LatinLetterKey; the function keys come after.
 */
#include "display/CDisplayKeys.h"

#include <QKeyEvent>

namespace {

// The physical keys of C and F (X11 and Wayland key codes), for layouts and
// input methods that report another symbol for them.
constexpr quint32 kScanCodeC = 54;
constexpr quint32 kScanCodeF = 41;

// The reported symbol wins when it is a Latin letter; the physical key is asked only otherwise.
// Off Windows just C and F are known by position, so another shortcut letter would need its scan
// code here.
int LatinLetterKey(const QKeyEvent* pEvent)
{
    const int key = pEvent->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
#if defined(Q_OS_WIN)
    const quint32 vk = pEvent->nativeVirtualKey();
    // Windows virtual key codes of letters equal their ASCII capitals: 'F' - 'A' is 5, which gives
    // Qt::Key_F.
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
#else
    switch (pEvent->nativeScanCode()) {
    case kScanCodeC:
        return Qt::Key_C;
    case kScanCodeF:
        return Qt::Key_F;
    default:
        break;
    }
#endif
    return key;
}

} // namespace

CDisplayKeys::EAction CDisplayKeys::Classify(const QKeyEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return EAction::None;
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    if ((modifiers & Qt::ControlModifier) != 0) {
        switch (LatinLetterKey(pEvent)) {
        case Qt::Key_C:
            return EAction::Copy;
        case Qt::Key_F:
            return EAction::Find;
        default:
            // Returns here for any other Ctrl key, so Ctrl+F3 never reaches the F3 case below.
            return EAction::None;
        }
    }
    if ((modifiers & Qt::AltModifier) != 0)
        return EAction::None; // a system key
    switch (pEvent->key()) {
    case Qt::Key_F2:
        return EAction::PrevBookmark;
    case Qt::Key_F3:
        return (modifiers & Qt::ShiftModifier) != 0 ? EAction::FindPrevious : EAction::FindNext;
    case Qt::Key_F4:
        return EAction::NextBookmark;
    default:
        return EAction::None;
    }
}
