#pragma once

#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <string>

// Log lines as followed files hold them: about 100 bytes each, code page 949,
// mostly ASCII with a Korean word in every line, numbers, brackets and quoted
// strings for the C-family lexer to colour.
class CLogText {
  public:
    // Code page 949 bytes of a UTF-8 text (glibc's converter).
    static std::string ToCp949(const std::string& utf8)
    {
        iconv_t cd = iconv_open("CP949", "UTF-8");
        std::string out(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        char* o = out.data();
        size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &o, &outLeft);
        iconv_close(cd);
        out.resize(out.size() - outLeft);
        return out;
    }

    // Whole lines adding up to at least nBytes, numbered from nFirstLine;
    // one line in nErrorEvery says ERROR.
    static std::string Lines(size_t nBytes, size_t nFirstLine = 0, size_t nErrorEvery = 50)
    {
        static const std::string words[] = {ToCp949("요청"), ToCp949("처리"), ToCp949("완료"),
                                            ToCp949("오류"), ToCp949("연결")};
        std::string text;
        text.reserve(nBytes + 200);
        char line[200];
        for (size_t i = nFirstLine; text.size() < nBytes; ++i) {
            const int n =
                std::snprintf(line, sizeof line,
                              "2024-05-01 12:%02zu:%02zu.%03zu [%s] worker-%02zu id=%07zu %s \"GET "
                              "/api/%zu\" took %zu ms status=200\n",
                              i / 60 % 60, i % 60, i % 1000, i % nErrorEvery == 0 ? "ERROR" : "INFO ", i % 16,
                              i, words[i % 5].c_str(), i % 977, i * 7 % 1000);
            text.append(line, static_cast<size_t>(n));
        }
        return text;
    }
};
