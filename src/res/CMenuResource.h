#pragma once

#include <string>
#include <vector>

// A menu resource: the bar's popups with their items, texts in UTF-8.
class CMenuResource {
  public:
    struct Item {
        std::string strText; // "\t" separates the shortcut text
        int nID = 0;         // 0 is a separator
    };
    struct Popup {
        std::string strTitle;
        std::vector<Item> items;
    };

    // The menu of resource nID (128 without, 129 with a child window); empty
    // for any other number.
    static std::vector<Popup> Load(int nID);
};
