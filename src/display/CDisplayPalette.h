#pragma once

// The colours the display draws with, as 0xRRGGBB, light and dark. Every
// text colour here is readable on every background it is drawn on (a
// contrast of at least 4.5:1): on the display's own background and on the
// caret line's.
struct SDisplayPalette {
    unsigned int nText;
    unsigned int nBack;
    unsigned int nNumber;
    unsigned int nFilter;
    unsigned int nCaretLineBack;
    unsigned int nSelectionText;
    unsigned int nSelectionBack;
    unsigned int nMarginText;
    unsigned int nMarginBack;
    unsigned int nBraceBack;
};

class CDisplayPalette {
  public:
    static const SDisplayPalette& Get(bool bDark);

    // A colour chosen for the light display as the dark display shows it:
    // the same hue and saturation, the lightness turned over (a pale
    // background becomes a deep one, a dark text a light one), so a pair that
    // read well on light reads about as well on dark.
    static unsigned int ForDark(unsigned int nRgb);

    // The contrast ratio of two colours, 1 to 21, as WCAG defines it.
    static double Contrast(unsigned int nRgbA, unsigned int nRgbB);
};
