// The reader of shell open requests, which takes bytes from any local
// client: it never fails on them, a request it completes is exactly the one
// its paths encode to, and its verdict on a prefix never contradicts the
// verdict on the whole.
#include "CFuzzCheck.h"
#include "app/COpenRequest.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Status = COpenRequest::Status;

COpenRequest::Result ParseCopy(std::string_view data)
{
    // Exactly the bytes on the heap, so a read past them is caught.
    std::unique_ptr<char[]> copy(new char[data.size()]);
    std::memcpy(copy.get(), data.data(), data.size());
    return COpenRequest::Parse(std::string_view(copy.get(), data.size()));
}

void CheckComplete(std::string_view data, const COpenRequest::Result& result)
{
    CFuzzCheck::Require(!result.paths.empty() && result.paths.size() <= COpenRequest::kMaxPaths,
                        "a complete request with a bad path count");
    for (const std::string& path : result.paths)
        CFuzzCheck::Require(COpenRequest::IsValidPath(path), "a complete request carries an invalid path");
    CFuzzCheck::RequireEqual(COpenRequest::Encode(result.paths), data,
                             "a complete request is not the encoding of its paths");
}

// Bytes arrive in pieces: once a prefix is refused every longer one is, and
// every prefix of an acceptable request is still incomplete.
void CheckPrefixes(std::string_view data, Status whole)
{
    const size_t step = data.size() <= 1024 ? 1 : data.size() / 256;
    bool bRefused = false;
    for (size_t n = 0; n < data.size(); n += step) {
        const Status status = ParseCopy(data.substr(0, n)).eStatus;
        if (bRefused)
            CFuzzCheck::Require(status == Status::Invalid, "more bytes made a refused request acceptable");
        bRefused = status == Status::Invalid;
        if (whole != Status::Invalid)
            CFuzzCheck::Require(status == Status::Incomplete,
                                "a prefix of an acceptable request is not incomplete");
    }
    CFuzzCheck::Require(!bRefused || whole == Status::Invalid,
                        "more bytes made a refused request acceptable");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view data(reinterpret_cast<const char*>(pData), nSize);

    // The bytes as a request, and behind the magic line, so that the fuzzer
    // need not find the magic line first.
    const std::string framed = std::string(COpenRequest::kMagic) + std::string(data);
    for (const std::string_view request : {data, std::string_view(framed)}) {
        const COpenRequest::Result result = ParseCopy(request);
        if (result.eStatus == Status::Complete)
            CheckComplete(request, result);
        else
            CFuzzCheck::Require(result.paths.empty(), "paths handed out of an unfinished request");
        CheckPrefixes(request, result.eStatus);
        // What is refused stays refused whatever follows.
        if (result.eStatus == Status::Invalid)
            CFuzzCheck::Require(ParseCopy(std::string(request) + "/x").eStatus == Status::Invalid,
                                "more bytes made a refused request acceptable");
        // A complete request takes nothing more.
        if (result.eStatus == Status::Complete)
            CFuzzCheck::Require(ParseCopy(std::string(request) + "/").eStatus == Status::Invalid,
                                "bytes after a complete request were accepted");
    }

    // The bytes as paths (split at newlines) through the encoder and back.
    std::vector<std::string> paths;
    size_t pos = 0;
    while (pos <= data.size() && paths.size() <= COpenRequest::kMaxPaths + 1) {
        const size_t nl = data.find('\n', pos);
        const size_t stop = nl == std::string_view::npos ? data.size() : nl;
        paths.emplace_back(data.substr(pos, stop - pos));
        pos = stop + 1;
    }
    const std::string encoded = COpenRequest::Encode(paths);
    bool bAllValid = paths.size() <= COpenRequest::kMaxPaths;
    size_t nSizeNeeded = COpenRequest::kMagic.size() + 4;
    for (const std::string& path : paths) {
        bAllValid = bAllValid && COpenRequest::IsValidPath(path);
        nSizeNeeded += 4 + path.size();
    }
    bAllValid = bAllValid && nSizeNeeded <= COpenRequest::kMaxRequestSize;
    if (encoded.empty()) {
        CFuzzCheck::Require(!bAllValid, "Encode refused valid paths");
    } else {
        CFuzzCheck::Require(bAllValid, "Encode took an invalid path");
        const COpenRequest::Result back = ParseCopy(encoded);
        CFuzzCheck::Require(back.eStatus == Status::Complete && back.paths == paths,
                            "an encoded request does not read back to its paths");
    }
    return 0;
}
