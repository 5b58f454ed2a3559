#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the program was asked to do by its arguments (the program's name not
// included). Options come before the files: "--help" (or "-h") and
// "--version" answer and end the program, "--" ends the options so that a
// file may start with '-', and a bare "-" stands for standard input, before
// or after "--". Anything else that starts with '-' is an unknown option.
class CCommandLine {
  public:
    enum class EAction {
        Run,     // open the files (and follow standard input when asked)
        Help,    // print the usage on standard output, end with 0
        Version, // print the version on standard output, end with 0
        Error    // print strError and the usage on standard error, end with 2
    };

    // The token that stands for standard input among the files.
    static constexpr std::string_view kStdin = "-";

    EAction eAction = EAction::Run;
    // The files in the order given; standard input stays as kStdin, once,
    // where it was first named.
    std::vector<std::string> files;
    bool bStdin = false;
    std::string strError;

    // Reads the arguments in order; the first option that decides (help,
    // version or an unknown one) wins.
    static CCommandLine Parse(const std::vector<std::string>& args);

    // The usage text, ending in a newline.
    static std::string Usage();
    // "Skarvo" and the version (1.0.0.1), then a newline.
    static std::string VersionText();
};
