#pragma once

#include "tail/CScanControl.h"
#include "tail/CSourceEncoding.h"
#include "tail/IFileAccess.h"
#include "tail/ISourceDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the text before what a view shows ("the history"): the earlier
// blocks of the followed file, filtered as following filters them when the
// filter is on, decoded into the UTF-8 the display draws. It works on a file
// access of its own and a copy of everything it needs, so it may run on a
// thread apart from the reader that asked for it; the reader puts the text
// above the shown one when it comes back (CTailReader::ApplyHistory).
class CHistoryRead {
  public:
    // About this much is read for one step back.
    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    // A line longer than this is cut into pieces of it.
    static constexpr std::size_t kMaxBlock = std::size_t{64} << 20;

    struct SRequest {
        std::string strPath;
        // The file the view follows: another one under the path (or this
        // one rewritten before the read position) is not read.
        IFileAccess::SInfo file;
        int64_t nReadPos = 0;
        std::string fingerprint; // the bytes just before nReadPos
        // Where the shown text begins: the text read ends here.
        int64_t nEnd = 0;
        // Cp949 or Utf8; Auto while the automatic choice has not decided
        // (the bytes read decide then).
        ESourceEncoding eEncoding = ESourceEncoding::Cp949;
        bool bFilter = false;
        std::string filterBytes; // the filter text in the file's encoding
        int nContext = 0;
        // With the filter on, blocks are read until they give this many
        // shown lines (or the file's start).
        std::size_t nMinLines = 1;
        // Everything back to the file's start, not one step.
        bool bToStart = false;
        // Blocks back until one begins at or before this offset (a line
        // start): the text from a find's hit on. -1: one step.
        int64_t nFrom = -1;
        // The UTF-8 bytes the display may still take; negative: no bound.
        int64_t nRoom = -1;
        // Which full load of the reader asked.
        uint64_t nGeneration = 0;
        std::size_t nBlock = kBlock;
    };

    enum class EState {
        Done,
        Cancelled, // the stop flag was raised
        Failed,    // the file could not be read
        OtherFile, // not the file the view follows any more
    };

    // Where a block of the text begins, in the file and in the text.
    struct SCut {
        int64_t nFileOffset = 0;
        std::size_t nTextOffset = 0;
        int64_t nLine = 0; // its first line among the lines read (0 = the line at nStart)
    };
    // A stretch of the lines read that the text holds, one after another:
    // the first counted among the lines read (0 = the line at nStart).
    struct SLines {
        int64_t nFirst = 0;
        int64_t nLines = 0;
    };

    struct SResult {
        EState eState = EState::Done;
        uint64_t nGeneration = 0;
        int64_t nEnd = 0;       // as asked
        int64_t nStart = 0;     // where the text read begins in the file
        std::string text;       // UTF-8, whole lines
        std::vector<SCut> cuts; // every block's start, first to last; cuts[0] is nStart
        // Reading stopped because one more block would not have fitted the
        // room.
        bool bBoundStop = false;
        // Which lines of the file the text's lines are (with the filter on,
        // with gaps), and how many line feeds the bytes read held: what the
        // margin numbers them with.
        std::vector<SLines> lines;
        int64_t nLineEnds = 0;
    };

    // Reads what the request asks, reporting the bytes read back from nEnd
    // of those before it.
    static void Run(IFileAccess& file, const SRequest& request, SResult& result,
                    const CScanControl& control = {});

  private:
    // The last whole lines of bytes whose UTF-8 form fits nRoom: where they
    // begin in bytes, and their UTF-8. False when not even one line fits.
    static bool FitTail(ISourceDecoder& decoder, std::string_view bytes, std::size_t nRoom, std::size_t& cut,
                        std::string& decoded);
    static bool IsSameFile(IFileAccess& file, const SRequest& request);
};
