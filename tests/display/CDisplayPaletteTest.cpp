#include "display/CDisplayPalette.h"
#include "settings/SHighlightRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// WCAG AA for normal text.
constexpr double kMinContrast = 4.5;

struct SPair {
    std::string name;
    unsigned int nText;
    unsigned int nBack;
};

// Every text colour the display draws by default, on every background it
// can be drawn on: a style's own background, and the caret line's, which
// shows through a style that has the display's background.
std::vector<SPair> DrawnPairs(bool bDark)
{
    const SDisplayPalette& p = CDisplayPalette::Get(bDark);
    std::vector<SPair> pairs{
        {"text", p.nText, p.nBack},
        {"number", p.nNumber, p.nBack},
        {"filter", p.nFilter, p.nBack},
        {"text on the caret line", p.nText, p.nCaretLineBack},
        {"number on the caret line", p.nNumber, p.nCaretLineBack},
        {"filter on the caret line", p.nFilter, p.nCaretLineBack},
        {"selection", p.nSelectionText, p.nSelectionBack},
        {"line numbers", p.nMarginText, p.nMarginBack},
        {"brace partner", p.nText, p.nBraceBack},
    };
    for (const SHighlightRule& rule : CHighlightRules::Defaults()) {
        const unsigned int text = bDark ? CDisplayPalette::ForDark(rule.nText) : rule.nText;
        const unsigned int back = bDark ? CDisplayPalette::ForDark(rule.nBack) : rule.nBack;
        pairs.push_back({"rule " + rule.strPattern, text, back});
    }
    return pairs;
}

TEST(CDisplayPalette, EveryDefaultPairReadsAtLeastAtAA)
{
    for (bool dark : {false, true}) {
        for (const SPair& pair : DrawnPairs(dark)) {
            SCOPED_TRACE((dark ? "dark: " : "light: ") + pair.name);
            EXPECT_GE(CDisplayPalette::Contrast(pair.nText, pair.nBack), kMinContrast);
        }
    }
}

TEST(CDisplayPalette, ContrastIsTheWcagRatio)
{
    EXPECT_NEAR(CDisplayPalette::Contrast(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(CDisplayPalette::Contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(CDisplayPalette::Contrast(0x777777, 0x777777), 1.0, 1e-9);
    // Published figures: pure red and grey #767676 on white.
    EXPECT_NEAR(CDisplayPalette::Contrast(0xFF0000, 0xFFFFFF), 4.0, 0.01);
    EXPECT_NEAR(CDisplayPalette::Contrast(0x767676, 0xFFFFFF), 4.54, 0.01);
    // The colours the old C-source table drew on white fall short: they are
    // not carried over.
    for (unsigned int old : {0x00FF00u, 0x8E9C87u, 0x00FFFFu, 0x829179u, 0xFF0000u})
        EXPECT_LT(CDisplayPalette::Contrast(old, 0xFFFFFF), kMinContrast) << std::hex << old;
}

TEST(CDisplayPalette, DarkTurnsLightnessOverAndKeepsHue)
{
    struct Case {
        unsigned int light;
        unsigned int dark;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF},
        {0x808080, 0x7F7F7F}, {0xFF0000, 0xFF0000}, // full saturation at half lightness stays
        {0xFFE4E4, 0x1B0000}, {0xA00000, 0xFF5F5F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDisplayPalette::ForDark(c.light), c.dark) << std::hex << c.light;
}

} // namespace
