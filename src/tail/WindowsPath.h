#pragma once

#include <string>

// UTF-8 paths of the core as the wide paths of the Windows file calls, and
// back. Only the Windows implementations include this.
namespace WindowsPath {

// The wide form of a UTF-8 path. An absolute path too long for the classic
// limit gets the "\\?\" form, which takes no '/' and no "." or "..", so it
// is made of backslashes and normalised first.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide);

} // namespace WindowsPath
