#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a view reads its file's bytes. The numbers are also the rows of the
// settings dialog's combo box.
enum class ESourceEncoding {
    Cp949 = 0, // code page 949, what the program always read
    Utf8 = 1,
    Auto = 2, // decided from the bytes on every full load
};

// Names, the stored form and the automatic choice of a source encoding.
class CSourceEncoding {
  public:
    // The profile keeps a language-neutral token: "CP949", "UTF-8" or "AUTO".
    static const char* ToStored(ESourceEncoding eEncoding);
    // Reads a stored token, ignoring case and surrounding blanks; the Korean
    // "자동" is taken as AUTO too. Anything else (absent, empty, garbage) is
    // CP949, so profiles from before the choice existed keep their meaning.
    static ESourceEncoding FromStored(std::string_view strStored);

    // What the user sees: "CP949", "UTF-8", "자동" (UTF-8).
    static const char* DisplayName(ESourceEncoding eEncoding);
    // The choice with what it resolved to, for a view in automatic mode:
    // "자동 (UTF-8)". The fixed choices give their DisplayName.
    static std::string Describe(ESourceEncoding eChoice, ESourceEncoding eEffective);

    // The automatic choice for a loaded tail: UTF-8 when the bytes are valid
    // UTF-8 and hold at least one non-ASCII byte, otherwise CP949. When the
    // tail starts inside the file (bCutAtStart), up to three continuation
    // bytes at its start are the rest of a cut character and are skipped. A
    // character cut by the end (the writer is in the middle of it) does not
    // count against UTF-8 either.
    static ESourceEncoding Detect(std::string_view tail, bool bCutAtStart);
    // Strict UTF-8 with the allowances of Detect; sets bNonAscii when a
    // non-ASCII byte was seen past the skipped start.
    static bool IsUtf8(std::string_view bytes, bool bCutAtStart, bool& bNonAscii);
};
