#include "tail/CDisplayAppendTap.h"

void CDisplayAppendTap::AppendText(const char* text)
{
    m_display.AppendText(text);
    // An append of nothing (everything held back or filtered out) shows
    // nothing new.
    if (text != nullptr && *text != '\0' && m_fnAppended)
        m_fnAppended();
}
