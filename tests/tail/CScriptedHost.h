/*
 * Answers filter queries from public fields that a test can change between calls, and appends each
 * text it receives to a vector, so that a test can check the order of the texts as well as their
 * content.
 */
#pragma once

#include "tail/ITailHost.h"

#include <string>
#include <vector>

// A tail host whose answers the test sets, recording the size texts shown.
class CScriptedHost : public ITailHost {
  public:
    bool m_bFilter = false;
    std::string m_strFilter;
    int m_nContext = 0;
    std::vector<std::string> m_sizeTexts;
    std::vector<std::string> m_messages;

    int IsFilterEnabled() const override { return m_bFilter ? 1 : 0; }
    std::string GetFilterText() const override { return m_strFilter; }
    int GetFilterContextCount() const override { return m_nContext; }
    void SetFileSizeText(std::string text) override { m_sizeTexts.push_back(std::move(text)); }
    void ShowStatusMessage(std::string text) override { m_messages.push_back(std::move(text)); }
};
