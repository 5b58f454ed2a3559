#pragma once

#include <string>

// What a tail view asks of the main window: the filter state from the status
// bar, and a place to show the file size. The main frame answers these.
class ITailHost {
public:
    virtual ~ITailHost() = default;

    // Non-zero while the "Filter :" check box is ticked.
    virtual int IsFilterEnabled() const = 0;
    // The filter text as the code page 949 bytes of what the user typed.
    virtual std::string GetFilterText() const = 0;
    // The same text as UTF-8, for views that read their file as UTF-8. A
    // host that knows the typed characters answers with them; the default
    // converts GetFilterText, which loses what code page 949 cannot hold.
    virtual std::string GetFilterTextUtf8() const;
    // Number of context lines copied after each hit (0..20).
    virtual int GetFilterContextCount() const = 0;
    // Shows text in the file-information pane.
    virtual void SetFileSizeText(std::string text) = 0;
};
