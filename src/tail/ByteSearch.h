#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Byte searches the C library has as GNU extensions: glibc's memrchr and
// memmem where there are (they scan many bytes at a time), portable loops
// elsewhere.

// The last c among the n bytes at p, or null.
inline const char* LastByte(const char* p, std::size_t n, char c)
{
#if defined(__GLIBC__)
    return static_cast<const char*>(::memrchr(p, c, n));
#else
    for (std::size_t i = n; i > 0; --i) {
        if (p[i - 1] == c)
            return p + i - 1;
    }
    return nullptr;
#endif
}

// The first place needle starts among the n bytes at p, or null.
inline const char* FindBytes(const char* p, std::size_t n, std::string_view needle)
{
#if defined(__GLIBC__)
    return static_cast<const char*>(::memmem(p, n, needle.data(), needle.size()));
#else
    const std::size_t at = std::string_view(p, n).find(needle);
    return at == std::string_view::npos ? nullptr : p + at;
#endif
}

// How many of the n bytes at p are c.
inline std::size_t CountByte(const char* p, std::size_t n, char c)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        count += p[i] == c ? 1 : 0;
    return count;
}
