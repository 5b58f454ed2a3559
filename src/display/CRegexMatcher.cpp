#include "display/CRegexMatcher.h"

#include <algorithm>
#include <vector>

namespace {

// Backtracking steps one search may take: plenty for any expression that
// reads a log line, and a few milliseconds at the most for one that would
// otherwise run for minutes ("(a+)+$" against a long run of a's).
constexpr char kBound[] = "(*LIMIT_MATCH=100000)(*LIMIT_DEPTH=10000)";

// For every UTF-16 unit of the text decoded from line, the byte it starts
// at; one more entry for the end. Empty when the line is not valid UTF-8
// (the display only holds valid UTF-8, so this is only a safeguard).
std::vector<std::size_t> Utf16ToByte(std::string_view line, qsizetype nUnits)
{
    std::vector<std::size_t> map;
    map.reserve(static_cast<std::size_t>(nUnits) + 1);
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    std::size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = p[i];
        const std::size_t len = c < 0x80           ? 1
                                : (c >> 5) == 0x6  ? 2
                                : (c >> 4) == 0xE  ? 3
                                : (c >> 3) == 0x1E ? 4
                                                   : 0;
        if (len == 0 || i + len > line.size())
            return {};
        map.push_back(i);
        if (len == 4)
            map.push_back(i); // the low surrogate of the same character
        i += len;
    }
    map.push_back(line.size());
    if (map.size() != static_cast<std::size_t>(nUnits) + 1)
        return {};
    return map;
}

} // namespace

CRegexMatcher::CRegexMatcher(const std::string& strPattern, bool bMatchCase)
{
    const QString pattern = QString::fromUtf8(strPattern.data(), static_cast<qsizetype>(strPattern.size()));
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!bMatchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    m_re = QRegularExpression(QLatin1String(kBound) + pattern, options);
    m_bValid = m_re.isValid();
    if (!m_bValid) {
        m_strError = m_re.errorString();
        const qsizetype prefix = static_cast<qsizetype>(sizeof(kBound) - 1);
        m_nErrorOffset = static_cast<int>(std::max<qsizetype>(0, m_re.patternErrorOffset() - prefix));
    } else {
        m_re.optimize();
    }
}

void CRegexMatcher::FindAll(std::string_view line, std::vector<SMatchSpan>& spans) const
{
    spans.clear();
    if (!m_bValid || line.empty())
        return;
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    const std::vector<std::size_t> map = Utf16ToByte(line, text.size());
    if (map.empty())
        return;
    qsizetype from = 0;
    while (from <= text.size() && static_cast<int>(spans.size()) < kMaxMatchesPerLine) {
        const QRegularExpressionMatch match = m_re.match(text, from);
        // Out of steps or simply no further match: neither colours anything
        // more on this line.
        if (!match.hasMatch())
            break;
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        if (end > start)
            spans.push_back({map[static_cast<std::size_t>(start)], map[static_cast<std::size_t>(end)]});
        from = end > start ? end : end + 1;
    }
}
