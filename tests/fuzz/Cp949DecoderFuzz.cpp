// The code page 949 boundary: however the bytes are cut into appends, the
// text is the same as decoded in one piece, always valid UTF-8, and valid
// text survives the way there and back.
#include "CFuzzCheck.h"
#include "tail/CCp949Decoder.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Building the pair table costs some twenty thousand conversions: once per
// process, not once per input. Its only state is the held lead byte, which
// every use starts by resetting.
CCp949Decoder& SharedDecoder()
{
    static CCp949Decoder decoder;
    return decoder;
}

// Decode in appends at the given cut positions; the output as a final
// flush would leave it (a lead byte still held shows as U+FFFD).
std::string DecodeInPieces(std::string_view bytes, size_t cut1, size_t cut2)
{
    CCp949Decoder& decoder = SharedDecoder();
    decoder.Reset();
    std::string out;
    // Heap copies of exactly each piece, so a read past a piece is caught.
    const size_t cuts[] = {0, cut1, cut2, bytes.size()};
    for (int i = 0; i < 3; ++i) {
        const size_t n = cuts[i + 1] - cuts[i];
        std::unique_ptr<char[]> piece(new char[n]);
        std::memcpy(piece.get(), bytes.data() + cuts[i], n);
        decoder.Decode(piece.get(), n, out);
    }
    if (decoder.HasPendingByte())
        out.append(kReplacement);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    const CCp949Decoder& decoder = SharedDecoder();

    const std::string whole = decoder.DecodeAll(bytes);
    CFuzzCheck::Require(CFuzzCheck::IsValidUtf8(whole), "DecodeAll produced malformed UTF-8");

    // One append is the same as the whole.
    CFuzzCheck::RequireEqual(DecodeInPieces(bytes, nSize, nSize), whole, "one Decode differs from DecodeAll");

    // Two appends, cut at every position of a short input and at a spread of
    // positions (each with both neighbours) of a long one.
    if (nSize <= 512) {
        for (size_t cut = 0; cut <= nSize; ++cut)
            CFuzzCheck::RequireEqual(DecodeInPieces(bytes, cut, cut), whole,
                                     "two appends differ from the whole");
    } else {
        for (size_t k = 0; k <= 96; ++k) {
            const size_t cut = k * nSize / 96;
            for (size_t near = cut == 0 ? 0 : cut - 1; near <= cut + 1 && near <= nSize; ++near)
                CFuzzCheck::RequireEqual(DecodeInPieces(bytes, near, near), whole,
                                         "two appends differ from the whole");
        }
    }
    // Three appends with a one- or two-byte middle piece: a lead byte held
    // across an append of its own.
    for (size_t cut = 0; cut + 2 <= nSize && cut < 600; cut += 3) {
        CFuzzCheck::RequireEqual(DecodeInPieces(bytes, cut, cut + 1), whole,
                                 "three appends differ from the whole");
        CFuzzCheck::RequireEqual(DecodeInPieces(bytes, cut, cut + 2), whole,
                                 "three appends differ from the whole");
    }

    // Text without a bad byte goes back to the same bytes.
    const std::string encoded = decoder.Encode(whole);
    if (whole.find(kReplacement) == std::string::npos)
        CFuzzCheck::RequireEqual(encoded, bytes, "valid code page 949 text did not survive the round trip");

    // The same input read as UTF-8: what the encoder takes comes back as it
    // was, and a second pass changes nothing.
    if (CFuzzCheck::IsValidUtf8(bytes)) {
        const std::string back = decoder.DecodeAll(decoder.Encode(bytes));
        CFuzzCheck::Require(CFuzzCheck::IsValidUtf8(back), "Encode then DecodeAll produced malformed UTF-8");
        if (bytes.find('?') == std::string_view::npos && back.find('?') == std::string::npos)
            CFuzzCheck::RequireEqual(back, bytes,
                                     "UTF-8 that code page 949 holds did not survive the round trip");
        CFuzzCheck::RequireEqual(decoder.DecodeAll(decoder.Encode(back)), back,
                                 "a second round trip changed the text");
    }
    return 0;
}
