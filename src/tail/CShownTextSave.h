#pragma once

#include "tail/CSourceEncoding.h"

#include <string>
#include <string_view>
#include <vector>

// Writes what a view shows into a file of the user's choosing. The display
// holds UTF-8; the file gets the view's encoding, so that what comes out
// reads like the followed file did.
//
// A followed file is never written to: a path that is one (itself, a
// symbolic link to it, a hard link to it, a path through a linked folder) is
// refused before anything is made. The bytes go into a temporary file beside
// the chosen one, which is renamed over it only once all of them are on disk:
// a failed write leaves neither a partial file nor a changed old one.
class CShownTextSave {
  public:
    enum class EResult {
        Saved,
        RefusedFollowed, // the path is, or resolves to, a followed file
        Failed,          // the system refused; nErrno tells why
    };
    struct SOutcome {
        EResult eResult = EResult::Failed;
        int nErrno = 0;
        std::string strFollowed; // the followed file a refusal is about
    };

    // UTF-8 display text in the given encoding (Cp949 or Utf8). A character
    // code page 949 has no bytes for comes out as '?'.
    static std::string Encode(std::string_view utf8, ESourceEncoding eEncoding);

    // True when writing to strPath would write to strFollowed: the same
    // device and inode when both exist, otherwise the same place once
    // folders and links are resolved (a followed file may be missing now and
    // come back). A followed pattern (see CFileFamily) takes in every name it
    // matches in its folder: such a file would be followed next.
    static bool ResolvesTo(const std::string& strPath, const std::string& strFollowed);

    // Writes bytes to strPath unless it resolves to one of the followed
    // paths.
    static SOutcome Save(const std::string& strPath, std::string_view bytes,
                         const std::vector<std::string>& followed);
};
