#pragma once

#include "tail/CShownLineNumbers.h"
#include "tail/ILogDisplay.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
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

    // Letting go of the first lines: off unless a test turns it on. Lines
    // end as the component ends them: at a line feed, a carriage return and
    // line feed, or a carriage return alone.
    bool m_bReleases = false;
    // The first line that must stay (a bookmark, a selection); -1: none.
    long long m_nKeepLine = -1;
    long long ReleasableLines() override
    {
        if (!m_bReleases)
            return 0;
        const long long nLines = GetLineCount() - 1;
        return m_nKeepLine >= 0 ? std::min(nLines, m_nKeepLine) : nLines;
    }
    long long GetLineCount() override { return static_cast<long long>(LineStarts().size()); }
    long long GetLineStart(long long nLine) override
    {
        const std::vector<size_t> starts = LineStarts();
        return nLine >= 0 && nLine < static_cast<long long>(starts.size())
                   ? static_cast<long long>(starts[static_cast<size_t>(nLine)])
                   : -1;
    }
    void ReleaseFront(long long nLines) override
    {
        if (nLines <= 0 || nLines > ReleasableLines())
            return;
        m_calls.push_back("ReleaseFront");
        const size_t at = LineStarts()[static_cast<size_t>(nLines)];
        m_text.erase(0, at);
        m_numbers.DropFront(nLines);
        const auto n = static_cast<long>(at);
        m_selStart = std::max(0l, m_selStart - n);
        m_selEnd = std::max(0l, m_selEnd - n);
        if (m_nKeepLine >= 0)
            m_nKeepLine -= nLines;
        ++m_nReleases;
    }
    int m_nReleases = 0;
    // What Reserve asked for, with the text's length then.
    std::vector<std::pair<long long, long long>> m_reserved;
    void Reserve(long long nBytes) override { m_reserved.emplace_back(nBytes, GetTextLength()); }

  private:
    void CaretToEnd() { m_selStart = m_selEnd = static_cast<long>(m_text.size()); }
    std::vector<size_t> LineStarts() const
    {
        std::vector<size_t> starts{0};
        for (size_t i = 0; i < m_text.size(); ++i) {
            if (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n')
                ++i;
            if (m_text[i] == '\n' || m_text[i] == '\r')
                starts.push_back(i + 1);
        }
        return starts;
    }
};
