#pragma once

#include <string_view>

// What the fuzzers check with. A failed check prints what broke and aborts,
// which libFuzzer reports as a crash and saves the input for.
class CFuzzCheck {
  public:
    static void Require(bool bCondition, const char* pWhat);
    // Prints both values (escaped) before aborting when they differ.
    static void RequireEqual(std::string_view actual, std::string_view expected, const char* pWhat);

    // Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
    static bool IsValidUtf8(std::string_view text);
};
