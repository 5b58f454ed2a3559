#include "tail/CHistoryRead.h"
#include "tail/CLineCounter.h"

#include "tail/CBackwardFilter.h"
#include "tail/CBackwardReader.h"
#include "tail/CCp949Decoder.h"
#include "tail/CFileEncoding.h"
#include "tail/CUtf8Decoder.h"

#include <algorithm>
#include <memory>

namespace {

// The code page 949 table is built once; each read copies it (building it
// takes longer than decoding a block).
const CCp949Decoder& Cp949Table()
{
    static const CCp949Decoder decoder;
    return decoder;
}

// One block of the text, and where it begins. A block taken whole without
// the filter keeps only its size: its bytes are read and decoded again into
// the one text at the end, so that no block needs memory of its own.
struct SPiece {
    int64_t nStart = 0;
    int64_t nEnd = 0;
    std::size_t nTextSize = 0;
    bool bKept = false; // text holds it
    std::string text;
    // Its line feeds, and with the filter the stretches of its lines it
    // shows (counted from its first line); without it, all of them.
    int64_t nLineEnds = 0;
    std::vector<CLineFilter::SPassed> passed;
};

} // namespace

bool CHistoryRead::FitTail(ISourceDecoder& decoder, std::string_view bytes, std::size_t nRoom,
                           std::size_t& cut, std::string& decoded)
{
    // A UTF-8 text is at least as long as its file bytes: start with as many
    // and take fewer while the decoded lines are too long.
    std::size_t take = std::min(bytes.size(), nRoom);
    for (int i = 0; i < 8 && take > 0; ++i) {
        // The first line start in the bytes taken; a line feed is never part
        // of a character in either encoding.
        const std::size_t from = bytes.size() - take;
        const std::size_t lf = from == 0 ? std::string_view::npos : bytes.find('\n', from - 1);
        cut = from == 0 ? 0 : lf + 1;
        if (from > 0 && (lf == std::string_view::npos || cut >= bytes.size()))
            return false;
        decoded.clear();
        CFileEncoding::DecodeApart(decoder, bytes.substr(cut), decoded);
        if (decoded.size() <= nRoom)
            return true;
        take = static_cast<std::size_t>(static_cast<double>(bytes.size() - cut) * 0.95 *
                                        static_cast<double>(nRoom) / static_cast<double>(decoded.size()));
    }
    return false;
}

bool CHistoryRead::IsSameFile(IFileAccess& file, const SRequest& request)
{
    IFileAccess::SInfo info;
    if (!file.Open(request.strPath, info))
        return false;
    if (!info.SameFile(request.file) || info.size < request.nReadPos)
        return false;
    // The bytes before the read position are still those the reader read
    // there: the file was not written anew under the same identity.
    const std::size_t n = request.fingerprint.size();
    std::string now(n, '\0');
    return CBackwardReader::ReadAt(file, request.nReadPos - static_cast<int64_t>(n), now.data(), n) &&
           now == request.fingerprint;
}

void CHistoryRead::Run(IFileAccess& file, const SRequest& request, SResult& result,
                       const CScanControl& control)
{
    result = SResult{};
    result.nGeneration = request.nGeneration;
    result.nEnd = request.nEnd;
    result.nStart = request.nEnd;
    if (!IsSameFile(file, request)) {
        file.Close();
        result.eState = EState::OtherFile;
        return;
    }

    // The blocks from the last (nearest to nEnd) to the first, decoded.
    std::vector<SPiece> pieces;
    CCp949Decoder cp949 = Cp949Table();
    CUtf8Decoder utf8;
    ISourceDecoder* pDecoder = nullptr;
    ESourceEncoding eCut =
        request.eEncoding == ESourceEncoding::Utf8 ? ESourceEncoding::Utf8 : ESourceEncoding::Cp949;
    int64_t nStart = request.nEnd;
    std::size_t nText = 0;
    CBackwardReader::SBlock block;
    CBackwardFilter::SResult filtered;
    std::string decoded;
    EState eState = EState::Done;
    while (nStart > 0 &&
           (request.bToStart || pieces.empty() || (request.nFrom >= 0 && nStart > request.nFrom))) {
        if (control.IsStopped()) {
            eState = EState::Cancelled;
            break;
        }
        const char* pBytes = nullptr;
        std::size_t nBytes = 0;
        int64_t nPieceStart = 0;
        if (request.bFilter) {
            // Back to Ctrl+Home's file start, one shown line at a time is
            // enough for each call: the loop goes on.
            const std::size_t nMin = request.bToStart || request.nFrom >= 0 ? 1 : request.nMinLines;
            const EScanResult r = CBackwardFilter::ReadBefore(
                file, nStart, request.nBlock, request.filterBytes, request.nContext, nMin, filtered,
                control.Part(request.nEnd - nStart, request.nEnd));
            if (r != EScanResult::Done) {
                eState = r == EScanResult::Cancelled ? EState::Cancelled : EState::Failed;
                break;
            }
            pBytes = filtered.shown.data();
            nBytes = filtered.shown.size();
            nPieceStart = filtered.nStart;
        } else {
            if (!CBackwardReader::ReadBlockBefore(file, nStart, request.nBlock, kMaxBlock, eCut, block)) {
                eState = EState::Failed;
                break;
            }
            pBytes = block.bytes.data();
            nBytes = block.bytes.size();
            nPieceStart = block.nStart;
        }
        if (!pDecoder) {
            // An automatic choice still undecided decides on the first
            // block read back.
            ESourceEncoding eDecode = request.eEncoding;
            if (eDecode == ESourceEncoding::Auto)
                eDecode = CSourceEncoding::Detect(std::string_view(pBytes, nBytes), false);
            eCut = eDecode;
            pDecoder = eDecode == ESourceEncoding::Utf8 ? static_cast<ISourceDecoder*>(&utf8) : &cp949;
        }
        decoded.clear();
        CFileEncoding::DecodeApart(*pDecoder, std::string_view(pBytes, nBytes), decoded);
        if (request.nRoom >= 0 && static_cast<int64_t>(nText + decoded.size()) > request.nRoom) {
            result.bBoundStop = true;
            // The block's last lines, as many as fit (the filter's lines
            // have no offsets of their own to start from: not those).
            const auto nLeft = static_cast<std::size_t>(request.nRoom - static_cast<int64_t>(nText));
            std::size_t cut = 0;
            if (!request.bFilter &&
                FitTail(*pDecoder, std::string_view(pBytes, nBytes), nLeft, cut, decoded)) {
                nText += decoded.size();
                const auto nLineEnds =
                    static_cast<int64_t>(CLineCounter::CountInBuffer(pBytes + cut, nBytes - cut));
                pieces.push_back({nPieceStart + static_cast<int64_t>(cut),
                                  nStart,
                                  decoded.size(),
                                  true,
                                  decoded,
                                  nLineEnds,
                                  {}});
                nStart = nPieceStart + static_cast<int64_t>(cut);
            }
            break;
        }
        nText += decoded.size();
        if (request.bFilter)
            pieces.push_back(
                {nPieceStart, nStart, decoded.size(), true, decoded, filtered.nLineEnds, filtered.passed});
        else
            pieces.push_back({nPieceStart,
                              nStart,
                              decoded.size(),
                              false,
                              {},
                              static_cast<int64_t>(CLineCounter::CountInBuffer(pBytes, nBytes)),
                              {}});
        nStart = nPieceStart;
        control.Report(request.nEnd - nStart, request.nEnd);
    }
    result.eState = eState;
    if (eState != EState::Done) {
        file.Close();
        return;
    }
    result.nStart = nStart;
    // One text, first block first: the display takes it in one insert.
    result.text.reserve(nText);
    std::string raw;
    int64_t nLine = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        result.cuts.push_back({it->nStart, result.text.size(), nLine});
        if (request.bFilter) {
            for (const CLineFilter::SPassed& passed : it->passed)
                result.lines.push_back({nLine + static_cast<int64_t>(passed.nFirstLine),
                                        static_cast<int64_t>(passed.nLineEnds)});
        } else if (it->nLineEnds > 0) {
            result.lines.push_back({nLine, it->nLineEnds});
        }
        nLine += it->nLineEnds;
        result.nLineEnds = nLine;
        if (it->bKept) {
            result.text += it->text;
            continue;
        }
        raw.resize(static_cast<std::size_t>(it->nEnd - it->nStart));
        if (!CBackwardReader::ReadAt(file, it->nStart, raw.data(), raw.size())) {
            result = SResult{};
            result.eState = EState::Failed;
            file.Close();
            return;
        }
        CFileEncoding::DecodeApart(*pDecoder, raw, result.text);
    }
    file.Close();
}
