#pragma once

#include "settings/CProfileSchema.h"
#include "tail/CTailProfile.h"

#include <string>

// The rules behind the four fields of the settings dialog, kept apart from the
// widgets so they can be checked on plain strings. Texts come in as UTF-8; no
// input, however odd, makes these functions fail.
class CSetupFieldRules {
  public:
    // Allowed ranges, both ends included: the ones the view reads the
    // profile with. The interval is typed in seconds and stored in ms.
    static constexpr float kMinInterval = CTailProfile::IntervalSeconds(CProfileSchema::Setup::Interval.nMin);
    static constexpr float kMaxInterval = CTailProfile::IntervalSeconds(CProfileSchema::Setup::Interval.nMax);
    static constexpr int kMinBufferSize = CProfileSchema::Setup::BufferSize.nMin;
    static constexpr int kMaxBufferSize = CProfileSchema::Setup::BufferSize.nMax;
    // Outside these the view would fall back to its default, so the dialog
    // never stores such a size.
    static constexpr int kMinFontSize = CProfileSchema::Setup::FontSize.nMin;
    static constexpr int kMaxFontSize = CProfileSchema::Setup::FontSize.nMax;

    // The fields in the order they are read; a check stops at the first one
    // that fails.
    enum EField { FieldNone = -1, FieldInterval = 0, FieldBufferSize = 1, FieldFontSize = 2 };

    struct SValues {
        float fInterval = 0.0f;
        int nBufferSize = 0;
        int nFontSize = CProfileSchema::Setup::FontSize.nDefault;
    };

    // One field read from its text. bParsed tells whether a value could be
    // taken at all; strMessage is empty when the field passed every check.
    // A value outside its range is still parsed (the member takes it before
    // the range is checked).
    template <typename T> struct SReading {
        bool bParsed = false;
        T value{};
        std::string strMessage;
        bool Ok() const { return strMessage.empty(); }
    };

    struct SResult {
        EField eFailed = FieldNone;
        std::string strMessage;
        SValues values;
        bool Ok() const { return eFailed == FieldNone; }
    };

    // The decimal number at the start of the text ("1.5s" gives 1.5), then
    // the range check.
    static SReading<float> ReadInterval(const std::string& text);
    // An integer at the start of the text, then the range check.
    static SReading<int> ReadBufferSize(const std::string& text);
    // An integer at the start of the text, then the range check.
    static SReading<int> ReadFontSize(const std::string& text);

    // Reads the three fields in order into a copy of current. The values of
    // the fields before the failing one are taken, the failing field keeps
    // what it could parse, and the fields after it keep their current values.
    static SResult ReadAll(const SValues& current, const std::string& interval, const std::string& bufferSize,
                           const std::string& fontSize);

    // The interval as the dialog shows it: at most six significant digits,
    // trailing zeros dropped, as printf's %g does; never locale dependent.
    static std::string FormatInterval(float value);

    // Lower-level readers, exposed for the checks above and their tests.
    // They return false when the text does not begin with a number.
    static bool ParseLeadingDecimal(const std::string& text, double& value);
    static bool ParseLeadingInteger(const std::string& text, int& value);

    static const char* const kMsgNumber;
    static const char* const kMsgInteger;
    // The range prompts, from the ranges above: "Please enter a number
    // between 0.5 and 10.", "Please enter an integer between 1000 and
    // 1000000.", "Please enter an integer between 1 and 500.".
    static const std::string kMsgIntervalRange;
    static const std::string kMsgBufferRange;
    static const std::string kMsgFontSizeRange;

    // The framework's range prompts for a number and an integer field.
    static std::string NumberRangeMessage(float fMin, float fMax);
    static std::string IntegerRangeMessage(int nMin, int nMax);
};
