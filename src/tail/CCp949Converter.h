#pragma once

#include <cstddef>
#include <string>

// The operating system's own conversion between code page 949 and UTF-8,
// one character at a time: glibc's iconv on POSIX, the code page 949 tables
// of Windows there. The decoder builds its pair table from it once; the
// encoder asks it for each character outside ASCII.
class CCp949Converter {
  public:
    CCp949Converter();
    ~CCp949Converter();
    CCp949Converter(const CCp949Converter&) = delete;
    CCp949Converter& operator=(const CCp949Converter&) = delete;

    // The UTF-8 bytes (2 or 3, written to out) of the character the pair
    // lead, trail stands for; 0 when the pair stands for no single
    // character or the system has no converter.
    std::size_t DecodePair(unsigned char lead, unsigned char trail, char out[3]);
    // Appends the code page 949 bytes of the one well-formed UTF-8 character
    // utf8[0..len); false, appending nothing, when it has none.
    bool EncodeChar(const char* utf8, std::size_t len, std::string& out);

  private:
    // The converters' handles, opened on first use (iconv_t on POSIX).
    void* m_pToUtf8 = nullptr;
    void* m_pFromUtf8 = nullptr;
};
