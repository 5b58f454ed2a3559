#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The request a second start of the program sends to the running instance:
// the files to open and nothing else. On the wire:
//
//   "SKARVO-OPEN 1\n"                 magic line
//   u32 big-endian                    number of paths, 1..kMaxPaths
//   per path: u32 big-endian length,  1..kMaxPathLength
//             that many bytes         absolute path, UTF-8, no NUL
//
// and nothing after the last path. Whatever breaks a rule is refused whole,
// so a stray or hostile client can only get its connection dropped.
class COpenRequest {
  public:
    static constexpr std::string_view kMagic = "SKARVO-OPEN 1\n";
    static constexpr std::uint32_t kMaxPaths = 256;
    static constexpr std::uint32_t kMaxPathLength = 4096;
    static constexpr std::size_t kMaxRequestSize = 256 * 1024;

    enum class Status {
        Complete,   // a whole, valid request: paths are filled in
        Incomplete, // valid so far, more bytes are needed
        Invalid     // can never become a valid request
    };

    struct Result {
        Status eStatus = Status::Incomplete;
        std::vector<std::string> paths;
    };

    // Reads a request from the bytes received so far.
    static Result Parse(std::string_view data);

    // The request for these paths; empty when they break a rule (count,
    // length, total size, not absolute, NUL, not UTF-8).
    static std::string Encode(const std::vector<std::string>& paths);

    // Whether one path may travel in a request.
    static bool IsValidPath(std::string_view path);
};
