/*
 * Copies each line that contains the text and the contextCount lines after it, walking the chunk
 * line by line with no state kept between calls.
 */
#include "CFilterReference.h"

std::string CFilterReference::Filter(std::string_view chunk, std::string_view text, int contextCount,
                                     std::vector<size_t>* pLines)
{
    // The text ends at a zero byte, as a C string would.
    text = text.substr(0, text.find('\0'));
    std::string result;
    int inContext = 0; // lines of the open window copied so far
    bool window = false;
    size_t pos = 0;
    bool finished = false;
    for (size_t index = 0; !finished; ++index) {
        const size_t lf = chunk.find('\n', pos);
        std::string_view line;
        bool hasLf = lf != std::string_view::npos;
        if (hasLf) {
            line = chunk.substr(pos, lf - pos);
            pos = lf + 1;
        } else {
            line = chunk.substr(pos);
            finished = true;
        }
        bool copy = false;
        // Lines in an open window are not searched, so a match there does not extend it: with
        // contextCount 1 and three matching lines, the second closes the window and the third
        // opens a new one.
        if (window) {
            copy = true;
            ++inContext;
            if (inContext == contextCount) {
                inContext = 0;
                window = false;
            }
        } else if (line.find(text) != std::string_view::npos) {
            copy = true;
            if (contextCount != 0)
                window = true;
        }
        // A chunk ending in a line feed leaves an empty piece after it, which must not count as a
        // line.
        if (copy && pLines != nullptr && (hasLf || !line.empty()))
            pLines->push_back(index);
        if (copy) {
            result.append(line);
            if (hasLf)
                result.push_back('\n');
        }
    }
    return result;
}
