#pragma once

class IProfile;

#include <string>

// Every profile value the program keeps, one table per section: where it is
// stored, its default and, for numbers, the range the program holds it to.
// The sections, entry names and stored forms are those every earlier version
// wrote, so existing profiles read exactly as before. Nothing else in the
// program writes a key, a default or a range of its own.
class CProfileSchema {
  public:
    // What a number outside its range becomes when it is read.
    enum class EOutside {
        Keep,    // taken as it is (the range only guides editing)
        Clamp,   // held to the nearer end
        Default, // garbage, not a wish: the default
    };

    struct SInt {
        const char* pszSection;
        const char* pszEntry;
        int nDefault;
        int nMin;
        int nMax;
        EOutside eOutside;

        bool InRange(long long nValue) const { return nValue >= nMin && nValue <= nMax; }
        // The stored value by the rule above.
        int Read(const IProfile& profile) const;
        bool Write(IProfile& profile, int nValue) const;
    };

    struct SText {
        const char* pszSection;
        const char* pszEntry;
        const char* pszDefault;

        // The stored text; absent or empty gives the default.
        std::string Read(const IProfile& profile) const;
        bool Write(IProfile& profile, const std::string& strValue) const;
    };

    static constexpr int kAnyInt = 0x7FFFFFFF;

    // "SETUP": how each view polls, reads and draws its file.
    struct Setup {
        static constexpr char kSection[] = "SETUP";
        // Milliseconds between two polls.
        static constexpr SInt Interval{kSection, "INTERVAL", 1500, 500, 10000, EOutside::Clamp};
        // Bytes of the first tail, and of each read of a poll.
        static constexpr SInt BufferSize{kSection, "BUFFERSIZE", 50000, 1000, 1000000, EOutside::Clamp};
        static constexpr SText FontName{kSection, "FONTNAME", "굴림체"};
        // Points.
        static constexpr SInt FontSize{kSection, "FONTSIZE", 9, 1, 500, EOutside::Default};
        // "CP949", "UTF-8" or "AUTO"; absent or empty is AUTO (a code page
        // 949 log still reads as such), anything else reads as CP949.
        static constexpr SText Encoding{kSection, "ENCODING", "AUTO"};
        // MB of text a view holds at the most before it drops its oldest
        // lines; 0: no bound.
        static constexpr SInt TextBound{kSection, "TEXTBOUND", 256, 0, 1 << 20, EOutside::Clamp};
    };

    // "윈도우": the main window's outer rectangle and the always-on-top switch.
    struct Window {
        static constexpr char kSection[] = "윈도우";
        // -1: never stored, the default placement.
        static constexpr SInt Left{kSection, "LEFT", -1, -kAnyInt, kAnyInt, EOutside::Keep};
        static constexpr SInt Top{kSection, "TOP", 10, -kAnyInt, kAnyInt, EOutside::Keep};
        static constexpr SInt Right{kSection, "RIGHT", 800, -kAnyInt, kAnyInt, EOutside::Keep};
        static constexpr SInt Bottom{kSection, "BOTTOM", 600, -kAnyInt, kAnyInt, EOutside::Keep};
        static constexpr SInt AlwaysOnTop{kSection, "Always on Top", 0, 0, 1, EOutside::Keep};
    };

    // "상태바": the filter controls in the status bar.
    struct StatusBar {
        static constexpr char kSection[] = "상태바";
        static constexpr SInt FilterCheck{kSection, "Filter check", 0, 0, 1, EOutside::Keep};
        static constexpr SText FilterContent{kSection, "Filter content", ""};
        // Context lines after each hit; the spin button holds it to the range.
        static constexpr SInt FilterContentCount{kSection, "Filter content count", 0, 0, 20, EOutside::Keep};
    };

    // "강조 규칙": the highlight rules, in order. Each rule's entries are the
    // fields below under the rule's number from 1 ("1 PATTERN"). A list never
    // stored is the default list; a stored count out of range is garbage and
    // reads as never stored.
    struct Highlight {
        static constexpr char kSection[] = "강조 규칙";
        static constexpr SInt Count{kSection, "COUNT", -1, -1, 100, EOutside::Default};
        static constexpr SText Pattern{kSection, "PATTERN", ""};
        static constexpr SInt Regex{kSection, "REGEX", 0, 0, 1, EOutside::Default};
        static constexpr SInt MatchCase{kSection, "CASE", 0, 0, 1, EOutside::Default};
        static constexpr SInt WholeLine{kSection, "LINE", 1, 0, 1, EOutside::Default};
        // 0xRRGGBB.
        static constexpr SInt Text{kSection, "TEXT", 0x000000, 0, 0xFFFFFF, EOutside::Default};
        static constexpr SInt Back{kSection, "BACK", 0xFFFFFF, 0, 0xFFFFFF, EOutside::Default};
        static constexpr SInt Enabled{kSection, "ON", 1, 0, 1, EOutside::Default};
    };

    // "화면": how every display draws.
    struct Display {
        static constexpr char kSection[] = "화면";
        // 1: dark, 0: light; -1 (never chosen): as the desktop's colour scheme.
        static constexpr SInt Dark{kSection, "DARK", -1, -1, 1, EOutside::Default};
    };
};
