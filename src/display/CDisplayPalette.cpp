#include "display/CDisplayPalette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SDisplayPalette kLight{
    0x000000, // text
    0xFFFFFF, // background
    0x6900D2, // numbers: purple
    0xC80000, // the filter's matches: red, dark enough to read on white
    0xE0EEFF, // caret line
    0xA00000, // selected text
    0xF7E64D, // selection
    0x006060, // line numbers
    0xEFEFEF, // margins
    0xD2D2D2, // the brace partner's background
};

constexpr SDisplayPalette kDark{
    0xDCDCDC, 0x1E1E1E, 0xC8A0FF, 0xFF6464, 0x262A33, 0xFFFFFF, 0x264F78, 0xA0A0A0, 0x252526, 0x4A4A4A,
};

double Linear(unsigned int nChannel)
{
    const double c = nChannel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(unsigned int nRgb)
{
    return 0.2126 * Linear((nRgb >> 16) & 0xFF) + 0.7152 * Linear((nRgb >> 8) & 0xFF) +
           0.0722 * Linear(nRgb & 0xFF);
}

} // namespace

const SDisplayPalette& CDisplayPalette::Get(bool bDark)
{
    return bDark ? kDark : kLight;
}

unsigned int CDisplayPalette::ForDark(unsigned int nRgb)
{
    const int r = static_cast<int>((nRgb >> 16) & 0xFF);
    const int g = static_cast<int>((nRgb >> 8) & 0xFF);
    const int b = static_cast<int>(nRgb & 0xFF);
    // Lightness is (max + min) / 2 and chroma does not change when it turns
    // over, so every channel moves by the same amount.
    const int shift = 255 - std::max({r, g, b}) - std::min({r, g, b});
    auto channel = [shift](int c) { return static_cast<unsigned int>(std::clamp(c + shift, 0, 255)); };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

double CDisplayPalette::Contrast(unsigned int nRgbA, unsigned int nRgbB)
{
    const double a = Luminance(nRgbA);
    const double b = Luminance(nRgbB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
