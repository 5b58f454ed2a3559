#pragma once

#include <string>

// The program's string table: texts by resource number, UTF-8. A command's
// string holds its status-bar prompt, a line break and its tooltip.
class CStringTable {
  public:
    // The text of nID, empty when the table has none.
    static std::string Load(int nID);
    // The part before the line break: the status-bar prompt.
    static std::string Prompt(int nID);
    // The part after the line break: the tooltip (empty when there is none).
    static std::string ToolTip(int nID);
};
