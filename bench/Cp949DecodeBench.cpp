// Code page 949 to UTF-8 at the display's boundary, per MB of file bytes,
// against glibc's iconv converting the same buffer, both measured in this run.

#include "CLogText.h"
#include "CStopwatch.h"
#include "tail/CCp949Decoder.h"

#include <algorithm>
#include <cstdio>
#include <iconv.h>
#include <string>

namespace {

constexpr size_t kChunk = 50000; // the default read length, as the reader hands it over

} // namespace

int main()
{
    const std::string text = CLogText::Lines(16u << 20);
    const double mb = static_cast<double>(text.size()) / (1 << 20);

    CCp949Decoder decoder;
    std::string out;
    out.reserve(text.size() * 2);
    auto decode = [&] {
        out.clear();
        decoder.Reset();
        for (size_t at = 0; at < text.size(); at += kChunk)
            decoder.Decode(text.data() + at, std::min(kChunk, text.size() - at), out);
    };

    iconv_t cd = iconv_open("UTF-8", "CP949");
    std::string conv(text.size() * 2, '\0');
    size_t convLen = 0;
    auto iconvAll = [&] {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* o = conv.data();
        size_t outLeft = conv.size();
        iconv(cd, &in, &inLeft, &o, &outLeft);
        convLen = conv.size() - outLeft;
    };

    // Alternate the two and keep each one's best round.
    double bestDecode = 1e30;
    double bestIconv = 1e30;
    for (int round = 0; round < 7; ++round) {
        CStopwatch a;
        decode();
        bestDecode = std::min(bestDecode, a.Seconds());
        CStopwatch b;
        iconvAll();
        bestIconv = std::min(bestIconv, b.Seconds());
    }
    iconv_close(cd);

    const bool same = out.size() == convLen && out.compare(0, convLen, conv, 0, convLen) == 0;
    std::printf("Code page 949 to UTF-8, %.0f MB of log lines in %zu-byte chunks (best of 7)\n", mb, kChunk);
    std::printf("  glibc iconv floor:   %8.2f ms/MB\n", bestIconv * 1e3 / mb);
    std::printf("  display decoder:     %8.2f ms/MB\n", bestDecode * 1e3 / mb);
    std::printf("  ratio to floor:      %8.2f\n", bestDecode / bestIconv);
    std::printf("  same UTF-8 as iconv: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
