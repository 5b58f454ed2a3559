/*
 * Converts single characters between code page 949 and UTF-8 through two iconv descriptors, one
 * for each direction. Each is opened by the first call that needs it and kept until the
 * destructor, and a failed open is remembered, so later calls fail at once without trying again.
 */
#include "tail/CCp949Converter.h"

#include <iconv.h>

namespace {

const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

// Opens a converter on first use; a null handle stands for "not tried yet",
// kNone for "there is none".
iconv_t Handle(void*& slot, const char* to, const char* from)
{
    if (slot == nullptr)
        slot = reinterpret_cast<void*>(iconv_open(to, from));
    return reinterpret_cast<iconv_t>(slot);
}

void Release(void* slot)
{
    if (slot != nullptr && reinterpret_cast<iconv_t>(slot) != kNone)
        iconv_close(reinterpret_cast<iconv_t>(slot));
}

} // namespace

CCp949Converter::CCp949Converter() = default;

CCp949Converter::~CCp949Converter()
{
    Release(m_pToUtf8);
    Release(m_pFromUtf8);
}

std::size_t CCp949Converter::DecodePair(unsigned char lead, unsigned char trail, char out[3])
{
    const iconv_t cd = Handle(m_pToUtf8, "UTF-8", "CP949");
    if (cd == kNone)
        return 0;
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char outBuf[8] = {};
    char* pIn = in;
    char* pOut = outBuf;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof outBuf;
    // The call with null buffers returns the descriptor to its initial state, so a pair that
    // failed earlier cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == static_cast<std::size_t>(-1))
        return 0;
    const std::size_t len = sizeof outBuf - outLeft;
    // The upper bound also protects out, which has room for three bytes while outBuf has eight.
    if (inLeft != 0 || len < 2 || len > 3)
        return 0; // not one double-byte character
    for (std::size_t i = 0; i < len; ++i)
        out[i] = outBuf[i];
    return len;
}

bool CCp949Converter::EncodeChar(const char* utf8, std::size_t len, std::string& out)
{
    const iconv_t cd = Handle(m_pFromUtf8, "CP949", "UTF-8");
    // The length is checked before the copy because in holds four bytes.
    if (cd == kNone || len > 4)
        return false;
    char in[4];
    for (std::size_t i = 0; i < len; ++i)
        in[i] = utf8[i];
    char outBuf[4];
    char* pIn = in;
    char* pOut = outBuf;
    std::size_t inLeft = len;
    std::size_t outLeft = sizeof outBuf;
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == static_cast<std::size_t>(-1)) {
        // The descriptor outlives this call, so it is reset here for the next character; out has
        // not been touched yet.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    out.append(outBuf, sizeof outBuf - outLeft);
    return true;
}
