#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where one highlight rule matches in a line: half-open byte ranges, in
// order, not overlapping.
struct SMatchSpan {
    std::size_t nStart;
    std::size_t nEnd;
};

// Finds a rule's matches in one line of UTF-8 text (its line end left off).
class ILineMatcher {
  public:
    virtual ~ILineMatcher() = default;
    virtual void FindAll(std::string_view line, std::vector<SMatchSpan>& spans) const = 0;
};

// A plain text rule: every occurrence, left to right, with or without case
// (case is folded for ASCII letters only: the other scripts of a log have no
// case, or none a log writer relies on).
class CTextMatcher : public ILineMatcher {
  public:
    CTextMatcher(std::string strText, bool bMatchCase)
        : m_strText(std::move(strText)), m_bMatchCase(bMatchCase)
    {
    }
    void FindAll(std::string_view line, std::vector<SMatchSpan>& spans) const override;

  private:
    std::string m_strText;
    bool m_bMatchCase;
};

// How the display colours a log line. Every line is read on its own: there
// are no comments, strings or other constructs that run on into the next
// line, so the colours of a line depend on that line and nothing else, and
// any line can be styled without those before it.
//
// In order of precedence, lowest first:
//  - numbers (a digit that does not continue a word, and the letters, digits
//    and points that follow it) in the number colour;
//  - the first whole-line rule that matches gives the whole line its colours
//    (numbers then take the line's colours too);
//  - match-only rules colour their matches, an earlier rule over a later one;
//  - the filter text, wherever it occurs, byte for byte and with case, as
//    the line filter compares: the user always sees why a line is shown.
class CLogLexer {
  public:
    // Style numbers. The component keeps 32 to 39 for its own use.
    static constexpr unsigned char kPlain = 0;
    static constexpr unsigned char kNumber = 1;
    static constexpr unsigned char kFilter = 2;
    static constexpr unsigned char kFirstRuleStyle = 40;
    // Two styles a rule: its whole-line style, then its match style.
    static constexpr int kMaxRules = 100;

    static constexpr unsigned char LineStyle(int nRule)
    {
        return static_cast<unsigned char>(kFirstRuleStyle + 2 * nRule);
    }
    static constexpr unsigned char MatchStyle(int nRule)
    {
        return static_cast<unsigned char>(kFirstRuleStyle + 2 * nRule + 1);
    }

    struct SRule {
        const ILineMatcher* pMatcher;
        bool bWholeLine;
    };

    // Writes line.size() styles and returns the style of the line's end: the
    // line style of the whole-line rule that coloured it, or plain. Rules past
    // kMaxRules are ignored.
    static unsigned char StyleLine(std::string_view line, std::string_view filter,
                                   std::span<const SRule> rules, unsigned char* styles);
    static std::vector<unsigned char> StyleLine(std::string_view line, std::string_view filter,
                                                std::span<const SRule> rules);
};
