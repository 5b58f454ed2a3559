#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Turns the bytes of a followed file into the UTF-8 the display component
// draws, and display text back into file bytes. Files arrive in arbitrary
// chunks, so a character cut at the end of one chunk is held back and joined
// with the start of the next. Bytes that do not form a character of the
// source encoding come out as U+FFFD and never swallow the text after them.
class ISourceDecoder {
  public:
    virtual ~ISourceDecoder() = default;

    // Forgets a partial character held back from the previous Decode; a full
    // reload starts clean.
    virtual void Reset() = 0;
    // Appends the UTF-8 form of n bytes to out.
    virtual void Decode(const char* pBytes, std::size_t n, std::string& out) = 0;
    // Decodes a complete text on its own, without touching the held-back
    // state; a character cut at its end shows as U+FFFD.
    virtual std::string DecodeAll(std::string_view bytes) const = 0;
    // UTF-8 back into the source encoding. Characters the source encoding
    // cannot hold (U+FFFD among them) become '?', malformed UTF-8 too.
    virtual std::string Encode(std::string_view utf8) const = 0;
};
