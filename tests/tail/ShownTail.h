#pragma once

#include <cstddef>
#include <string>

// What a full load shows of a file: its last nReadLength bytes, from the
// first line that starts among them (all of them when no line starts there
// before the end).
inline std::string ShownTail(const std::string& content, std::size_t nReadLength)
{
    if (content.size() <= nReadLength)
        return content;
    const std::size_t start = content.size() - nReadLength;
    if (content[start - 1] == '\n')
        return content.substr(start);
    const std::size_t lf = content.find('\n', start);
    if (lf == std::string::npos || lf + 1 == content.size())
        return content.substr(start);
    return content.substr(lf + 1);
}
