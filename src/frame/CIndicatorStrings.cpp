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
    default:
        return std::nullopt;
    }
}

std::string CIndicatorStrings::IdleMessage()
{
    return " ";
}
