#pragma once

#include "tail/ILogDisplay.h"

#include <functional>

// Stands between the reader and the display and tells when an append put
// text on the display. The reader only appends what is shown (with the
// filter on, the lines it let through), so this is "new text arrived" as the
// user sees it: the window's tab can say so until the user looks. Full loads
// and clearing are not appends and tell nothing.
class CDisplayAppendTap : public ILogDisplay {
  public:
    CDisplayAppendTap(ILogDisplay& display, std::function<void()> fnAppended)
        : m_display(display), m_fnAppended(std::move(fnAppended))
    {
    }

    void SetText(const char* text) override { m_display.SetText(text); }
    void AppendText(const char* text) override;
    // Earlier text is no news: it tells nothing.
    void PrependText(const char* text) override { m_display.PrependText(text); }
    long long GetTextLength() override { return m_display.GetTextLength(); }
    void GetSelectionRange(long& start, long& end) override { m_display.GetSelectionRange(start, end); }
    void SetSelectionRange(long start, long end) override { m_display.SetSelectionRange(start, end); }
    void SetHighlightWords(const char* text) override { m_display.SetHighlightWords(text); }
    CShownLineNumbers* GetLineNumbers() override { return m_display.GetLineNumbers(); }
    long long ReleasableLines() override { return m_display.ReleasableLines(); }
    long long GetLineCount() override { return m_display.GetLineCount(); }
    long long GetLineStart(long long nLine) override { return m_display.GetLineStart(nLine); }
    // Letting go of lines read before is no news either.
    void ReleaseFront(long long nLines) override { m_display.ReleaseFront(nLines); }
    void Reserve(long long nBytes) override { m_display.Reserve(nBytes); }

  private:
    ILogDisplay& m_display;
    std::function<void()> m_fnAppended;
};
