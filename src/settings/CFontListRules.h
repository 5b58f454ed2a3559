#pragma once

#include <string>
#include <vector>

// What the font picker decides without drawing anything: the order of the
// face names, which entry a name selects, which display modes need fonts and
// measurements, and how wide the dropped list asks to be. Names are UTF-8;
// any byte sequence is accepted.
class CFontListRules {
  public:
    // Display modes of the font picker.
    enum EMode {
        ModeNameInFace = 0, // the face name drawn in that face
        ModeNamePlain = 1,  // the face name in the control's own font
        ModeNameThenSample = 2,
        ModeSampleThenName = 3,
        ModeSampleOnly = 4
    };

    // The entry a name selects: the first one whose text begins with the
    // name, compared without regard to case, searching from entry 1 to the
    // last and then entry 0. -1 when none matches or the name is empty.
    static int FindPrefixEntry(const std::vector<std::string>& entries, const std::string& name);

    // True when text begins with prefix, case ignored.
    static bool StartsWithNoCase(const std::string& text, const std::string& prefix);

    // The order in which the list keeps its entries, as indexes into names:
    // case ignored, code point order otherwise; equal names (duplicates too)
    // keep the order they came in.
    static std::vector<size_t> SortOrder(const std::vector<std::string>& names);
    // <0, 0, >0 as a compares to b, case ignored.
    static int CompareNoCase(const std::string& a, const std::string& b);

    // Whether a fill creates a drawing font per face (every mode but 1).
    static bool CachesFonts(int mode);
    // Whether measuring raises the widest name and sample widths; the modes
    // 0, 1 and 4 reset both to 0 instead.
    static bool MeasuresWidths(int mode);

    // The width the dropped list asks for: scroll bar + 15, plus the widest
    // name (modes 0 and 1), name + sample + 20 (modes 2 and 3), the widest
    // sample (mode 4), nothing more in any other mode.
    static int DroppedWidth(int mode, int scrollBarWidth, int widestName, int widestSample);

    // The text decoded to code points with simple case folding applied (Latin,
    // Greek, Cyrillic; scripts without case such as Hangul pass unchanged).
    // A byte that is not part of valid UTF-8 becomes a value above the
    // Unicode range of its own, so it still compares exactly.
    static std::vector<char32_t> Fold(const std::string& text);
    static char32_t FoldCodePoint(char32_t c);
};
