/*
 * Encodes a list of paths into an open request and decodes one from the bytes received. Parse
 * keeps no state between calls: it takes everything received so far and starts again from the
 * magic line. It answers Invalid once a rule it can already test is broken, and Incomplete while
 * bytes are lacking. Both directions use IsValidPath and the same limits, so a non-empty result of
 * Encode parses as Complete.
 */
#include "app/COpenRequest.h"

#include <algorithm>

namespace {

// False means that the four bytes are not all there yet; value is then left alone. The bytes 00 00
// 01 02 give 258.
bool ReadU32(std::string_view data, std::size_t pos, std::uint32_t& value)
{
    if (data.size() < pos + 4)
        return false;
    value = 0;
    // Without the unsigned cast a byte from 0x80 up could be sign-extended and overwrite the
    // higher bits.
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(data[pos + i]);
    return true;
}

void AppendU32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        // The lead byte sets n, the number of continuation bytes. C0 and C1, which could only
        // start overlong forms, and F5 and up match no range.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size())
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Two-byte forms need no test for overlong ones, as their leads start at C2. E0 80 80
        // decodes to 0, below 0x800, and is refused.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace

bool COpenRequest::IsValidPath(std::string_view path)
{
    return !path.empty() && path.size() <= kMaxPathLength && path.front() == '/' &&
           path.find('\0') == std::string_view::npos && IsUtf8(path);
}

COpenRequest::Result COpenRequest::Parse(std::string_view data)
{
    Result result;
    const auto invalid = [&result] {
        result.eStatus = Status::Invalid;
        result.paths.clear();
        return result;
    };
    if (data.size() > kMaxRequestSize)
        return invalid();

    // The magic line, possibly still arriving.
    const std::size_t nMagic = std::min(data.size(), kMagic.size());
    // Compares only what has arrived: "SKAR" passes, "SKAX" is refused at once. After a partial
    // match pos lies beyond the data, so reading the count fails and the result stays Incomplete.
    if (data.substr(0, nMagic) != kMagic.substr(0, nMagic))
        return invalid();
    std::size_t pos = kMagic.size();

    std::uint32_t nCount = 0;
    if (!ReadU32(data, pos, nCount))
        return result;
    if (nCount == 0 || nCount > kMaxPaths)
        return invalid();
    pos += 4;

    for (std::uint32_t i = 0; i < nCount; ++i) {
        std::uint32_t nLength = 0;
        if (!ReadU32(data, pos, nLength)) {
            result.paths.clear();
            return result;
        }
        // Tested on the announced length, so an oversized path is refused before its bytes arrive.
        if (nLength == 0 || nLength > kMaxPathLength || pos + 4 + nLength > kMaxRequestSize)
            return invalid();
        pos += 4;
        if (data.size() < pos + nLength) {
            // Refuse a broken prefix of the path now rather than after the
            // client has made us wait for the rest.
            if (data.size() > pos && data[pos] != '/')
                return invalid();
            // Incomplete hands back no paths, not even those already read; the next call reads
            // them again.
            result.paths.clear();
            return result;
        }
        const std::string_view path = data.substr(pos, nLength);
        if (!IsValidPath(path))
            return invalid();
        result.paths.emplace_back(path);
        pos += nLength;
    }
    if (data.size() != pos)
        return invalid();
    result.eStatus = Status::Complete;
    return result;
}

std::string COpenRequest::Encode(const std::vector<std::string>& paths)
{
    if (paths.empty() || paths.size() > kMaxPaths)
        return std::string();
    std::string out(kMagic);
    AppendU32(out, static_cast<std::uint32_t>(paths.size()));
    for (const std::string& path : paths) {
        if (!IsValidPath(path))
            return std::string();
        AppendU32(out, static_cast<std::uint32_t>(path.size()));
        out += path;
        // Tested after each path, so the text outgrows the limit by one path at most before it is
        // dropped.
        if (out.size() > kMaxRequestSize)
            return std::string();
    }
    return out;
}
