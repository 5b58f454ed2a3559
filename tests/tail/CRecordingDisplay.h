#pragma once

#include "tail/CShownLineNumbers.h"
#include "tail/ILogDisplay.h"

#include <string>
#include <string_view>
#include <vector>

// A display that keeps its text and selection like the real one (setting or
// appending text puts the caret at the end) and records each call by name.
// It keeps the line numbers it is given and drops nothing.
class CRecordingDisplay : public ILogDisplay {
  public:
    std::string m_text;
    long m_selStart = 0;
    long m_selEnd = 0;
    std::string m_highlight;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_appended;
    CShownLineNumbers m_numbers;

    CShownLineNumbers* GetLineNumbers() override { return &m_numbers; }
    std::vector<std::string> m_prepended;

    void SetText(const char* text) override
    {
        m_calls.push_back("SetText");
        if (text == nullptr)
            return;
        m_text = text;
        CaretToEnd();
    }
    void AppendText(const char* text) override
    {
        m_calls.push_back("AppendText");
        if (text == nullptr)
            return;
        m_appended.push_back(text);
        m_text += text;
        CaretToEnd();
    }
    // Like the real display: the selection stays on its text.
    void PrependText(const char* text) override
    {
        m_calls.push_back("PrependText");
        if (text == nullptr)
            return;
        m_prepended.push_back(text);
        m_text.insert(0, text);
        const auto n = static_cast<long>(std::string_view(text).size());
        m_selStart += n;
        m_selEnd += n;
    }
    long long GetTextLength() override { return static_cast<long long>(m_text.size()); }
    void GetSelectionRange(long& start, long& end) override
    {
        m_calls.push_back("GetSelectionRange");
        start = m_selStart;
        end = m_selEnd;
    }
    void SetSelectionRange(long start, long end) override
    {
        m_calls.push_back("SetSelectionRange");
        m_selStart = start;
        m_selEnd = end;
    }
    void SetHighlightWords(const char* text) override
    {
        m_calls.push_back("SetHighlightWords");
        m_highlight = text ? text : "";
    }

  private:
    void CaretToEnd() { m_selStart = m_selEnd = static_cast<long>(m_text.size()); }
};
