#pragma once

#include "tail/CTailProfile.h"

#include <string>

// The rules behind the four fields of the settings dialog, kept apart from the
// widgets so they can be checked on plain strings. Texts come in as UTF-8; no
// input, however odd, makes these functions fail.
class CSetupFieldRules {
public:
    // Allowed ranges, both ends included.
    static constexpr float kMinInterval = 0.5f;
    static constexpr float kMaxInterval = 10.0f;
    static constexpr int kMinBufferSize = 1000;
    static constexpr int kMaxBufferSize = 1000000;
    // The sizes the view takes from the profile; outside them it falls back
    // to its default, so the dialog never stores one.
    static constexpr int kMinFontSize = CTailProfile::kFontSizeMin;
    static constexpr int kMaxFontSize = CTailProfile::kFontSizeMax;

    // The fields in the order they are read; a check stops at the first one
    // that fails.
    enum EField { FieldNone = -1, FieldInterval = 0, FieldBufferSize = 1, FieldFontSize = 2 };

    struct SValues {
        float fInterval = 0.0f;
        int nBufferSize = 0;
        int nFontSize = 9;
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
    static const char* const kMsgIntervalRange;
    static const char* const kMsgInteger;
    static const char* const kMsgBufferRange;
    // "Please enter an integer between 1 and 500.", from the range above.
    static const std::string kMsgFontSizeRange;

    // The framework's range prompt for an integer field.
    static std::string IntegerRangeMessage(int nMin, int nMax);
};
