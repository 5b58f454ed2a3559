#pragma once

#include "display/CLogLexer.h"

#include <QRegularExpression>
#include <QString>

#include <string>

// A regular-expression rule (Perl syntax). The expression runs with a bound
// on its backtracking, so however it is written it gives up on a line within
// a bounded time and counts as not matching there, instead of freezing the
// display.
class CRegexMatcher : public ILineMatcher {
  public:
    CRegexMatcher(const std::string& strPattern, bool bMatchCase);

    bool IsValid() const { return m_bValid; }
    // Why it did not compile, and where: a character offset into the
    // expression as the user wrote it.
    QString ErrorText() const { return m_strError; }
    int ErrorOffset() const { return m_nErrorOffset; }

    void FindAll(std::string_view line, std::vector<SMatchSpan>& spans) const override;
    // The most matches coloured in one line.
    static constexpr int kMaxMatchesPerLine = 1000;

  private:
    QRegularExpression m_re;
    bool m_bValid = false;
    QString m_strError;
    int m_nErrorOffset = -1;
};
