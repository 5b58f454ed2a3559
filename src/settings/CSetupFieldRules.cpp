/*
 * Turns the texts of the interval, buffer size and font size fields into numbers and picks the
 * message for a text that gives none or one out of range. Each field's reader first parses the
 * number at the start of the text, a decimal for the interval and an integer for the other two,
 * and then checks the range. The combined read runs the three in that order and stops at the first
 * that fails.
 */
#include "settings/CSetupFieldRules.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

const char* const CSetupFieldRules::kMsgNumber = "Please enter a number.";
const char* const CSetupFieldRules::kMsgInteger = "Please enter an integer.";
// Built from the same limits the checks use, so message and check change together.
const std::string CSetupFieldRules::kMsgIntervalRange = NumberRangeMessage(kMinInterval, kMaxInterval);
const std::string CSetupFieldRules::kMsgBufferRange = IntegerRangeMessage(kMinBufferSize, kMaxBufferSize);
const std::string CSetupFieldRules::kMsgFontSizeRange = IntegerRangeMessage(kMinFontSize, kMaxFontSize);

std::string CSetupFieldRules::NumberRangeMessage(float fMin, float fMax)
{
    // FormatInterval drops trailing zeros; std::to_string would show 0.5 as 0.500000.
    return "Please enter a number between " + FormatInterval(fMin) + " and " + FormatInterval(fMax) + ".";
}

std::string CSetupFieldRules::IntegerRangeMessage(int nMin, int nMax)
{
    return "Please enter an integer between " + std::to_string(nMin) + " and " + std::to_string(nMax) + ".";
}

namespace {

// Compares plain characters, so the locale plays no part and the negative char values of UTF-8
// bytes do no harm, as they could with std::isspace.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SkipSpace(const std::string& text, size_t i)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i;
}

size_t SkipDigits(const std::string& text, size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

} // namespace

// Reads the number at the start of the text and ignores what follows it: " -2.5e1 s" gives -25. On
// failure value is left untouched.
bool CSetupFieldRules::ParseLeadingDecimal(const std::string& text, double& value)
{
    size_t i = SkipSpace(text, 0);
    bool bNegative = false;
    // The sign is taken off here because std::from_chars accepts no leading plus; it is put back
    // at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    // Only plain decimal notation counts: no "inf", "nan" or hexadecimal,
    // so a field of letters is never taken for a number.
    const size_t start = i;
    size_t end = SkipDigits(text, i);
    // Digits on one side of the point are enough: "5." and ".5" pass, "." alone does not.
    bool bDigits = end > start;
    if (end < text.size() && text[end] == '.') {
        const size_t frac = SkipDigits(text, end + 1);
        bDigits = bDigits || frac > end + 1;
        end = frac;
    }
    if (!bDigits)
        return false;
    const size_t mantissaEnd = end;
    long long exponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t e = end + 1;
        bool bNegativeExponent = false;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            bNegativeExponent = text[e] == '-';
            ++e;
        }
        const size_t expEnd = SkipDigits(text, e);
        // An exponent counts only when it has digits; "3e+" reads as 3, with the rest ignored.
        if (expEnd > e) {
            end = expEnd;
            // The bound stops the sum at ten digits at the most, so a long exponent cannot
            // overflow it.
            for (size_t k = e; k < expEnd && exponent < 1000000000; ++k)
                exponent = exponent * 10 + (text[k] - '0');
            if (bNegativeExponent)
                exponent = -exponent;
        }
    }
    double d = 0.0;
    const auto res = std::from_chars(text.data() + start, text.data() + end, d, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one follows from the
        // power of ten of the leading significant digit.
        long long magnitude = 0;
        // Finds the first significant digit and its distance from the point. "1e400" has magnitude
        // 0, and 0 + 400 gives infinity; "0.001e-400" has -3, and -403 gives 0.
        size_t k = start;
        while (k < mantissaEnd && (text[k] == '0' || text[k] == '.'))
            ++k;
        const size_t point = text.find('.', start);
        // A point behind the mantissa, as in "1e400.5", is not part of the number.
        const size_t pointPos = (point == std::string::npos || point >= mantissaEnd) ? mantissaEnd : point;
        if (k < pointPos)
            magnitude = static_cast<long long>(pointPos - k) - 1;
        else
            magnitude = -static_cast<long long>(k - pointPos);
        d = magnitude + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    value = bNegative ? -d : d;
    return true;
}

// Takes leading digits only, so "12.7" gives 12. Without a digit it returns false and leaves value
// untouched.
bool CSetupFieldRules::ParseLeadingInteger(const std::string& text, int& value)
{
    size_t i = SkipSpace(text, 0);
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    const size_t end = SkipDigits(text, i);
    if (end == i)
        return false;
    // Accumulate wide, stop once past the int range, then clamp.
    long long n = 0;
    for (size_t k = i; k < end; ++k) {
        n = n * 10 + (text[k] - '0');
        // The bound is one above INT_MAX so that -2147483648 is still read exactly. "99999999999"
        // stops at 9999999999 and is then clamped to 2147483647.
        if (n > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (bNegative)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    if (n < INT_MIN)
        n = INT_MIN;
    value = static_cast<int>(n);
    return true;
}

CSetupFieldRules::SReading<float> CSetupFieldRules::ReadInterval(const std::string& text)
{
    SReading<float> r;
    double d = 0.0;
    if (!ParseLeadingDecimal(text, d)) {
        r.strMessage = kMsgNumber;
        return r;
    }
    r.bParsed = true;
    // The member is single precision; beyond its range it becomes infinite
    // rather than undefined, and fails the range check like any large value.
    if (d > FLT_MAX)
        r.value = std::numeric_limits<float>::infinity();
    else if (d < -FLT_MAX)
        r.value = -std::numeric_limits<float>::infinity();
    else
        r.value = static_cast<float>(d);
    // Judges the value after rounding to float, the one the result carries. Written as a negation,
    // the test would also turn down a NaN.
    if (!(r.value >= kMinInterval && r.value <= kMaxInterval))
        r.strMessage = kMsgIntervalRange;
    return r;
}

// A number out of range still comes back as parsed, with its value beside the range message; only
// a text without a number gets the integer message.
CSetupFieldRules::SReading<int> CSetupFieldRules::ReadBufferSize(const std::string& text)
{
    SReading<int> r;
    if (!ParseLeadingInteger(text, r.value)) {
        r.strMessage = kMsgInteger;
        return r;
    }
    r.bParsed = true;
    if (r.value < kMinBufferSize || r.value > kMaxBufferSize)
        r.strMessage = kMsgBufferRange;
    return r;
}

CSetupFieldRules::SReading<int> CSetupFieldRules::ReadFontSize(const std::string& text)
{
    SReading<int> r;
    // A number too long for an int arrives clamped, so it is judged by the range and not reported
    // as no integer.
    if (!ParseLeadingInteger(text, r.value)) {
        r.strMessage = kMsgInteger;
        return r;
    }
    r.bParsed = true;
    if (r.value < kMinFontSize || r.value > kMaxFontSize)
        r.strMessage = kMsgFontSizeRange;
    return r;
}

// Starts from the current values and stores each parsed number before looking at its range. If the
// buffer size is out of range, the result holds the new interval, the rejected buffer size and the
// current font size, so the values count as accepted only when no field failed.
CSetupFieldRules::SResult CSetupFieldRules::ReadAll(const SValues& current, const std::string& interval,
                                                    const std::string& bufferSize,
                                                    const std::string& fontSize)
{
    SResult result;
    result.values = current;

    const SReading<float> i = ReadInterval(interval);
    if (i.bParsed)
        result.values.fInterval = i.value;
    if (!i.Ok()) {
        result.eFailed = FieldInterval;
        result.strMessage = i.strMessage;
        return result;
    }

    const SReading<int> b = ReadBufferSize(bufferSize);
    if (b.bParsed)
        result.values.nBufferSize = b.value;
    if (!b.Ok()) {
        result.eFailed = FieldBufferSize;
        result.strMessage = b.strMessage;
        return result;
    }

    const SReading<int> f = ReadFontSize(fontSize);
    if (f.bParsed)
        result.values.nFontSize = f.value;
    if (!f.Ok()) {
        result.eFailed = FieldFontSize;
        result.strMessage = f.strMessage;
    }
    return result;
}

// Six significant digits hide the rounding of a float: 0.1 widened to double is slightly more than
// 0.1 but prints as "0.1". Large values turn to exponent form, 1234567 to "1.23457e+06".
std::string CSetupFieldRules::FormatInterval(float value)
{
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 6);
    if (res.ec != std::errc())
        return std::string();
    return std::string(buf, res.ptr);
}
