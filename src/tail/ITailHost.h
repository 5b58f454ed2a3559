#pragma once

#include <string>

// What a tail view asks of the main window: the filter state from the status
// bar, and a place to show the file size. The main frame answers these.
class ITailHost {
  public:
    virtual ~ITailHost() = default;

    // Non-zero while the "Filter :" check box is ticked.
    virtual int IsFilterEnabled() const = 0;
    // The filter text as the user typed it, in UTF-8. The reader encodes it
    // into its file's encoding itself.
    virtual std::string GetFilterText() const = 0;
    // Number of context lines copied after each hit (0..20).
    virtual int GetFilterContextCount() const = 0;
    // Shows text in the file-information pane.
    virtual void SetFileSizeText(std::string text) = 0;
    // Tells the user something about the view in the status bar's message
    // pane; a host without one shows nothing.
    virtual void ShowStatusMessage(std::string /*text*/) {}
    // Tells whether the view the user looks at has stopped reading its file
    // (중지), so the status bar can say so while it lasts.
    virtual void ShowStopped(bool /*bStopped*/) {}
};
