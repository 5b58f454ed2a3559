#include "tail/ITailHost.h"

#include <cerrno>
#include <iconv.h>

std::string ITailHost::GetFilterTextUtf8() const
{
    const std::string cp949 = GetFilterText();
    std::string out;
    if (cp949.empty())
        return out;
    iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return out;
    char* pIn = const_cast<char*>(cp949.data());
    size_t nIn = cp949.size();
    char buffer[256];
    while (nIn > 0) {
        char* pOut = buffer;
        size_t nOut = sizeof buffer;
        const size_t rc = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        out.append(buffer, static_cast<size_t>(pOut - buffer));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // A byte that starts no character: it can match nothing in UTF-8
        // text either, and it stays a byte that is never valid UTF-8.
        out.push_back(static_cast<char>(0xFF));
        ++pIn;
        --nIn;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}
