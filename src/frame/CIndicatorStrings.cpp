/*
 * Maps pane ids to fixed texts and decides when a lock-key pane shows its own. LockIndicatorText()
 * picks the state of the key that belongs to the id, then takes the text from Find(), so each text
 * is written down once.
 */
#include "frame/CIndicatorStrings.h"

#include "res/resource.h"

std::optional<std::string> CIndicatorStrings::Find(std::uint32_t nID)
{
    switch (nID) {
    case ID_INDICATOR_FILEINFO:
        return std::string("파일정보");
    case ID_PANE_FILTER_EDIT:
        return std::string("EDIT");
    case ID_PANE_FILTER_CHECK:
        return std::string("BUTTON");
    case ID_PANE_COUNT_SPIN:
        return std::string("COMBOBOX");
    case ID_PANE_COUNT_EDIT:
        return std::string("SPIN EDIT");
    case ID_INDICATOR_CAPS:
        return std::string("CAP");
    case ID_INDICATOR_NUM:
        return std::string("NUM");
    case ID_INDICATOR_SCRL:
        return std::string("SCRL");
    case AFX_IDS_IDLEMESSAGE:
        return IdleMessage();
    // No value, rather than an empty string, lets a caller tell an id without a text from one that
    // has one.
    default:
        return std::nullopt;
    }
}

std::string CIndicatorStrings::IdleMessage()
{
    return " ";
}

bool CIndicatorStrings::IsLockIndicator(std::uint32_t nID)
{
    return nID == ID_INDICATOR_CAPS || nID == ID_INDICATOR_NUM || nID == ID_INDICATOR_SCRL;
}

std::string CIndicatorStrings::LockIndicatorText(std::uint32_t nID, const LockKeys& keys)
{
    std::optional<bool> bOn;
    switch (nID) {
    case ID_INDICATOR_CAPS:
        bOn = keys.bCaps;
        break;
    case ID_INDICATOR_NUM:
        bOn = keys.bNum;
        break;
    case ID_INDICATOR_SCRL:
        bOn = keys.bScroll;
        break;
    default:
        return std::string();
    }
    // An unknown state is folded into off: bCaps true gives "CAP", while false or unset gives an
    // empty string.
    return bOn.value_or(false) ? Find(nID).value_or(std::string()) : std::string();
}
